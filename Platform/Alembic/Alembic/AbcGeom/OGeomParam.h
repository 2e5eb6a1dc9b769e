// Geometry parameters being written: an array of values with a scope, stored plainly (an array property) or
// indexed (a compound holding ".vals" and ".indices").
#pragma once

#include <numeric>

#include "Alembic/AbcGeom/Foundation.h"

namespace Alembic
{
namespace AbcGeom
{

// Metadata of a geometry parameter: scope, "isGeomParam", POD name and extents, interpretation when the type has
// one, over the argument metadata.
template <class TRAITS>
MetaData GeomParamMetaData(const MetaData& base, GeometryScope scope, std::size_t arrayExtent)
{
    MetaData md = base;
    SetGeometryScope(md, scope);
    md.set("isGeomParam", "true");
    md.set("podName", Util::PODName(TRAITS::pod_traits::pod_enum));
    md.set("podExtent", std::to_string(TRAITS::extent));
    md.set("arrayExtent", std::to_string(arrayExtent));
    if (std::string(TRAITS::interpretation()).size())
    {
        md.set("interpretation", TRAITS::interpretation());
    }
    return md;
}

template <class TRAITS>
class OTypedGeomParam
{
public:
    typedef typename TRAITS::value_type value_type;
    typedef OTypedArrayProperty<TRAITS> prop_type;

    // The values of one sample, with their scope and, for indexed parameters, their indices.
    class Sample
    {
    public:
        typedef TypedArraySample<TRAITS> samp_type;

        Sample() = default;
        Sample(const samp_type& vals, GeometryScope scope)
            : vals_(vals)
            , scope_(scope)
        {
        }
        Sample(const samp_type& vals, const UInt32ArraySample& indices, GeometryScope scope)
            : vals_(vals)
            , indices_(indices)
            , scope_(scope)
            , isIndexed_(true)
        {
        }

        void setVals(const samp_type& vals) { vals_ = vals; }
        void setIndices(const UInt32ArraySample& indices)
        {
            indices_ = indices;
            isIndexed_ = true;
        }
        void setScope(GeometryScope scope) { scope_ = scope; }

        const samp_type& getVals() const { return vals_; }
        const UInt32ArraySample& getIndices() const { return indices_; }
        GeometryScope getScope() const { return scope_; }
        bool isIndexed() const { return isIndexed_; }

        void reset()
        {
            vals_ = samp_type();
            indices_ = UInt32ArraySample();
            scope_ = kUnknownScope;
            isIndexed_ = false;
        }
        bool valid() const { return vals_.valid(); }

    private:
        samp_type vals_;
        UInt32ArraySample indices_;
        GeometryScope scope_ = kUnknownScope;
        bool isIndexed_ = false;
    };

    typedef Sample sample_type;

    OTypedGeomParam() = default;
    // Creates the parameter named name in parent: an array property, or for isIndexed a compound with ".vals" and
    // ".indices". Arguments: metadata, time sampling, error policy. Fails like the property constructors.
    OTypedGeomParam(const OCompoundProperty& parent, const std::string& name, bool isIndexed, GeometryScope scope,
                    std::size_t arrayExtent, const Argument& a0 = Argument(), const Argument& a1 = Argument(),
                    const Argument& a2 = Argument())
        : name_(name)
        , isIndexed_(isIndexed)
    {
        const Arguments args = GetArguments(parent.getErrorHandlerPolicy(), a0, a1, a2);
        const MetaData md = GeomParamMetaData<TRAITS>(args.getMetaData(), scope, arrayExtent);
        const uint32_t ts = parent.getPtr() ? GetTimeSamplingIndex(args, parent.getPtr()->getArchive()) : 0;
        const ErrorHandler::Policy policy = args.getErrorHandlerPolicy();
        if (isIndexed)
        {
            compound_ = OCompoundProperty(parent, name, md, policy);
            valueProperty_ = prop_type(compound_, ".vals", md, ts, policy);
            indexProperty_ = OUInt32ArrayProperty(compound_, ".indices", ts, policy);
        }
        else
        {
            valueProperty_ = prop_type(parent, name, md, ts, policy);
        }
    }

    // Appends a sample. A plain parameter stores the values only; an indexed one stores values and indices (0 … n-1
    // when the sample has none). Failures follow the policy.
    void set(const Sample& sample)
    {
        valueProperty_.set(sample.getVals());
        if (isIndexed_)
        {
            if (sample.isIndexed())
            {
                indexProperty_.set(sample.getIndices());
            }
            else
            {
                std::vector<uint32_t> indices(sample.getVals().size());
                std::iota(indices.begin(), indices.end(), 0u);
                indexProperty_.set(UInt32ArraySample(indices));
            }
        }
    }
    void setFromPrevious()
    {
        valueProperty_.setFromPrevious();
        if (isIndexed_)
        {
            indexProperty_.setFromPrevious();
        }
    }
    void setTimeSampling(uint32_t index)
    {
        valueProperty_.setTimeSampling(index);
        if (isIndexed_)
        {
            indexProperty_.setTimeSampling(index);
        }
    }

    std::size_t getNumSamples() const { return valueProperty_.getNumSamples(); }
    bool isIndexed() const { return isIndexed_; }
    const std::string& getName() const { return name_; }
    prop_type getValueProperty() const { return valueProperty_; }
    OUInt32ArrayProperty getIndexProperty() const { return indexProperty_; }

    bool valid() const
    {
        return valueProperty_.valid() && (!isIndexed_ || (compound_.valid() && indexProperty_.valid()));
    }
    explicit operator bool() const { return valid(); }
    void reset()
    {
        valueProperty_.reset();
        indexProperty_.reset();
        compound_.reset();
    }

private:
    std::string name_;
    bool isIndexed_ = false;
    // Declared so that the value and index properties are released before their compound.
    OCompoundProperty compound_;
    prop_type valueProperty_;
    OUInt32ArrayProperty indexProperty_;
};

typedef OTypedGeomParam<BooleanTPTraits> OBoolGeomParam;
typedef OTypedGeomParam<Uint8TPTraits> OUcharGeomParam;
typedef OTypedGeomParam<Int16TPTraits> OInt16GeomParam;
typedef OTypedGeomParam<Uint32TPTraits> OUInt32GeomParam;
typedef OTypedGeomParam<Int32TPTraits> OInt32GeomParam;
typedef OTypedGeomParam<Uint64TPTraits> OUInt64GeomParam;
typedef OTypedGeomParam<Int64TPTraits> OInt64GeomParam;
typedef OTypedGeomParam<Float16TPTraits> OHalfGeomParam;
typedef OTypedGeomParam<Float32TPTraits> OFloatGeomParam;
typedef OTypedGeomParam<Float64TPTraits> ODoubleGeomParam;
typedef OTypedGeomParam<StringTPTraits> OStringGeomParam;
typedef OTypedGeomParam<V2fTPTraits> OV2fGeomParam;
typedef OTypedGeomParam<V2dTPTraits> OV2dGeomParam;
typedef OTypedGeomParam<V3fTPTraits> OV3fGeomParam;
typedef OTypedGeomParam<V3dTPTraits> OV3dGeomParam;
typedef OTypedGeomParam<P3fTPTraits> OP3fGeomParam;
typedef OTypedGeomParam<N3fTPTraits> ON3fGeomParam;
typedef OTypedGeomParam<Box3dTPTraits> OBox3dGeomParam;
typedef OTypedGeomParam<M44dTPTraits> OM44dGeomParam;
typedef OTypedGeomParam<C3fTPTraits> OC3fGeomParam;
typedef OTypedGeomParam<C4fTPTraits> OC4fGeomParam;

} // namespace AbcGeom
} // namespace Alembic
