// What every geometry schema being written has: self bounds, and on request the arbitrary geometry parameters
// (".arbGeomParams") and user properties (".userProperties") compounds.
#pragma once

#include "Alembic/AbcGeom/Foundation.h"

namespace Alembic
{
namespace AbcGeom
{

template <class INFO>
class OGeomBaseSchema : public OSchema<INFO>
{
public:
    OGeomBaseSchema() = default;
    OGeomBaseSchema(const OCompoundProperty& parent, const std::string& name, const Argument& a0 = Argument(),
                    const Argument& a1 = Argument(), const Argument& a2 = Argument(), const Argument& a3 = Argument())
        : OSchema<INFO>(parent, name, a0, a1, a2, a3)
    {
        if (this->valid())
        {
            selfBoundsProperty_ =
                OBox3dProperty(*this, ".selfBnds", this->getTimeSamplingIndex(), this->getErrorHandlerPolicy());
        }
    }

    // The ".arbGeomParams" compound, created on first request.
    OCompoundProperty getArbGeomParams()
    {
        if (!arbGeomParams_ && this->valid())
        {
            arbGeomParams_ = OCompoundProperty(*this, ".arbGeomParams", this->getErrorHandlerPolicy());
        }
        return arbGeomParams_;
    }
    // The ".userProperties" compound, created on first request.
    OCompoundProperty getUserProperties()
    {
        if (!userProperties_ && this->valid())
        {
            userProperties_ = OCompoundProperty(*this, ".userProperties", this->getErrorHandlerPolicy());
        }
        return userProperties_;
    }

    OBox3dProperty getSelfBoundsProperty() const { return selfBoundsProperty_; }

    void reset() override
    {
        userProperties_.reset();
        arbGeomParams_.reset();
        selfBoundsProperty_.reset();
        OSchema<INFO>::reset();
    }

protected:
    // Declaration order fixes the release order: user properties, then arbitrary parameters, then bounds.
    OBox3dProperty selfBoundsProperty_;
    OCompoundProperty arbGeomParams_;
    OCompoundProperty userProperties_;
};

} // namespace AbcGeom
} // namespace Alembic
