// What every geometry schema open for reading has: self bounds, arbitrary geometry parameters and user
// properties (the last two may be absent).
#pragma once

#include "Alembic/AbcGeom/Foundation.h"

namespace Alembic
{
namespace AbcGeom
{

template <class INFO>
class IGeomBaseSchema : public ISchema<INFO>
{
public:
    IGeomBaseSchema() = default;
    IGeomBaseSchema(const ICompoundProperty& parent, const std::string& name, const Argument& a0 = Argument(),
                    const Argument& a1 = Argument())
        : ISchema<INFO>(parent, name, a0, a1)
    {
    }

    // Invalid when the file has none.
    ICompoundProperty getArbGeomParams() const { return arbGeomParams_; }
    ICompoundProperty getUserProperties() const { return userProperties_; }
    IBox3dProperty getSelfBoundsProperty() const { return selfBoundsProperty_; }

    void reset() override
    {
        selfBoundsProperty_.reset();
        arbGeomParams_.reset();
        userProperties_.reset();
        ISchema<INFO>::reset();
    }

protected:
    // Opens ".selfBnds" (required: an error per policy when missing) and the two optional compounds.
    void initBase(SchemaInterpMatching matching)
    {
        const ErrorHandler::Policy policy = this->getErrorHandlerPolicy();
        selfBoundsProperty_ = IBox3dProperty(*this, ".selfBnds", policy, matching);
        OpenOptional(arbGeomParams_, *this, ".arbGeomParams", policy);
        OpenOptional(userProperties_, *this, ".userProperties", policy);
    }

    IBox3dProperty selfBoundsProperty_;
    ICompoundProperty arbGeomParams_;
    ICompoundProperty userProperties_;
};

} // namespace AbcGeom
} // namespace Alembic
