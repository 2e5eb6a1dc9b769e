// The transform schema being written ("AbcGeom_Xform_v3"): per sample the operation values and the inherit flag,
// with the operation layout stored once.
#pragma once

#include "Alembic/AbcGeom/SchemaInfoDeclarations.h"
#include "Alembic/AbcGeom/XformSample.h"

namespace Alembic
{
namespace AbcGeom
{

class OXformSchema : public OSchema<XformSchemaInfo>
{
public:
    typedef XformSample sample_type;

    OXformSchema() = default;
    // Creates the ".xform" compound in parent. Arguments: time sampling, error policy. Fails like OSchema.
    OXformSchema(const OCompoundProperty& parent, const std::string& name = XformSchemaInfo::defaultName(),
                 const Argument& a0 = Argument(), const Argument& a1 = Argument(), const Argument& a2 = Argument(),
                 const Argument& a3 = Argument());

    // Appends a sample. Every sample must have the operation layout (types and hints) of the first; otherwise,
    // and on I/O errors, the error follows the policy.
    void set(const XformSample& sample);
    void setFromPrevious();
    std::size_t getNumSamples() const;

    // Created on first request.
    OCompoundProperty getArbGeomParams();
    OCompoundProperty getUserProperties();

    void reset() override;
    bool valid() const override { return OSchema<XformSchemaInfo>::valid() && data_ != nullptr; }

private:
    // Creates the properties the first sample needs, in the order readers list them.
    void createProperties(const XformSample& sample, const std::vector<double>& values);

    struct Data;
    Util::shared_ptr<Data> data_;
};

typedef OSchemaObject<OXformSchema> OXform;

} // namespace AbcGeom
} // namespace Alembic
