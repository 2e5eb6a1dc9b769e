// The transform schema open for reading ("AbcGeom_Xform_v3"): samples as operation stacks and matrices, and the
// inherit flag. A transform without samples reads as identity.
#pragma once

#include "Alembic/AbcGeom/SchemaInfoDeclarations.h"
#include "Alembic/AbcGeom/XformSample.h"

namespace Alembic
{
namespace AbcGeom
{

class IXformSchema : public ISchema<XformSchemaInfo>
{
public:
    typedef XformSample sample_type;

    IXformSchema() = default;
    // Opens the ".xform" compound of parent. Operations of an unknown type, a value count that does not fit the
    // operations, and damaged data follow the policy (the schema is then invalid).
    IXformSchema(const ICompoundProperty& parent, const std::string& name = XformSchemaInfo::defaultName(),
                 const Argument& a0 = Argument(), const Argument& a1 = Argument());

    // The selected sample (index or time; clamped to the stored samples). Errors follow the policy; the sample is
    // then reset.
    void get(XformSample& sample, const ISampleSelector& selector = ISampleSelector()) const;
    XformSample getValue(const ISampleSelector& selector = ISampleSelector()) const
    {
        XformSample s;
        get(s, selector);
        return s;
    }
    bool getInheritsXforms(const ISampleSelector& selector = ISampleSelector()) const;

    std::size_t getNumSamples() const;
    std::size_t getNumOps() const { return ops_.size(); }
    bool isConstant() const;
    // True when no sample differs from the identity.
    bool isConstantIdentity() const { return constantIdentity_; }
    // The sampling of the inherit flag (or of the values); the archive's default sampling (index 0) for a
    // transform without samples; null only for an invalid schema.
    TimeSamplingPtr getTimeSampling() const;

    ICompoundProperty getArbGeomParams() const { return arbGeomParams_; }
    ICompoundProperty getUserProperties() const { return userProperties_; }

    void reset() override;

private:
    void init();

    std::vector<XformOp> ops_;
    std::size_t numChannels_ = 0;
    bool constantIdentity_ = true;
    IBoolProperty inherits_;
    IScalarProperty vals_;
    IDoubleArrayProperty valsArray_;
    ICompoundProperty arbGeomParams_;
    ICompoundProperty userProperties_;
};

typedef ISchemaObject<IXformSchema> IXform;

} // namespace AbcGeom
} // namespace Alembic
