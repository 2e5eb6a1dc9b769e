// Geometry parameters open for reading, plain or indexed, with their values as stored or expanded through the
// indices.
#pragma once

#include <cstdlib>
#include <numeric>

#include "Alembic/AbcGeom/Foundation.h"

namespace Alembic
{
namespace AbcGeom
{

// Reads a geometry parameter stored in one of two layouts: a plain array property, or a compound
// holding ".vals" and ".indices". The constructor detects the layout from the header, and the read
// methods hide the difference: getIndexed supplies indices for both, getExpanded supplies one
// value per index for both. Sample selection follows the values' time sampling, and the indices
// are read at the same index, clamped to their own count.
template <class TRAITS>
class ITypedGeomParam
{
public:
    typedef typename TRAITS::value_type value_type;
    typedef ITypedArrayProperty<TRAITS> prop_type;
    typedef TypedArraySample<TRAITS> samp_type;
    typedef Util::shared_ptr<samp_type> samp_ptr_type;

    // The values of one sample with their indices (for indexed reads) and scope.
    class Sample
    {
    public:
        Sample() = default;

        samp_ptr_type getVals() const { return vals_; }
        // Null after an expanded read.
        UInt32ArraySamplePtr getIndices() const { return indices_; }
        GeometryScope getScope() const { return scope_; }
        // Tells how the sample was read, not how the parameter is stored: getIndexed sets it for
        // plain parameters as well.
        bool isIndexed() const { return isIndexed_; }
        void reset()
        {
            vals_.reset();
            indices_.reset();
            scope_ = kUnknownScope;
            isIndexed_ = false;
        }
        bool valid() const { return vals_ != nullptr; }

    private:
        friend class ITypedGeomParam;
        samp_ptr_type vals_;
        UInt32ArraySamplePtr indices_;
        GeometryScope scope_ = kUnknownScope;
        bool isIndexed_ = false;
    };

    typedef Sample sample_type;

    // True for a plain parameter (an array of this type) or an indexed one (a compound whose metadata names this
    // POD and extent); strict matching also compares the interpretation.
    static bool matches(const PropertyHeader& header, SchemaInterpMatching matching = kStrictMatching)
    {
        if (header.isCompound())
        {
            const MetaData& md = header.getMetaData();
            // A missing "podExtent" converts to 0, so it cannot match a type with one or more
            // components. A V2f parameter, for example, needs the extent 2.
            return md.get("podName") == Util::PODName(TRAITS::pod_traits::pod_enum) &&
                   std::atoi(md.get("podExtent").c_str()) == TRAITS::extent &&
                   MatchesInterpretation<TRAITS>(md, matching);
        }
        return prop_type::matches(header, matching);
    }

    ITypedGeomParam() = default;
    // Opens the parameter named name in parent. A missing parameter, another type (see matches) and damaged data
    // follow the policy.
    ITypedGeomParam(const ICompoundProperty& parent, const std::string& name, const Argument& a0 = Argument(),
                    const Argument& a1 = Argument())
        : name_(name)
    {
        const Arguments args = GetArguments(parent.getErrorHandlerPolicy(), a0, a1);
        ErrorHandler handler(args.getErrorHandlerPolicy());
        try
        {
            // The header decides the layout, so it is looked up and checked before any property is
            // opened.
            const PropertyHeader* header = parent.getPropertyHeader(name);
            if (!header)
            {
                ABC_THROW("Nonexistent geometry parameter: " << name);
            }
            if (!matches(*header, args.getSchemaInterpMatching()))
            {
                ABC_THROW("Incorrect match of geometry parameter type: " << name);
            }
            const ErrorHandler::Policy policy = args.getErrorHandlerPolicy();
            if (header->isCompound())
            {
                isIndexed_ = true;
                compound_ = ICompoundProperty(parent, name, policy);
                // The interpretation was already compared, as strictly as requested, against the
                // compound's metadata; the inner array is therefore opened without comparing it
                // again.
                valueProperty_ = prop_type(compound_, ".vals", policy, kNoMatching);
                indexProperty_ = IUInt32ArrayProperty(compound_, ".indices", policy);
                scope_ = GetGeometryScope(header->getMetaData());
            }
            else
            {
                valueProperty_ = prop_type(parent, name, policy, kNoMatching);
                scope_ = GetGeometryScope(header->getMetaData());
            }
            // Under a policy that does not throw, opening a property can fail quietly. The reset
            // avoids a half-open parameter, such as values without their indices.
            if (!valueProperty_.valid() || (isIndexed_ && !indexProperty_.valid()))
            {
                reset();
            }
        }
        catch (const std::exception& e)
        {
            // Comes before the handler, which may throw; if it returns instead, the object is
            // already invalid. The name is kept.
            reset();
            handler(e, "ITypedGeomParam::ITypedGeomParam()");
        }
    }

    // Values as stored with their indices (0 … n-1 for a plain parameter). A bad index or damaged data follows the
    // policy; the sample is then reset.
    void getIndexed(Sample& sample, const ISampleSelector& selector = ISampleSelector()) const
    {
        sample.reset();
        if (!valid())
        {
            return;
        }
        // Turned into a plain index once, so that values and indices are taken for the same sample
        // even when the caller asked by time.
        const ISampleSelector resolved = resolve(selector);
        sample.vals_ = valueProperty_.getValue(resolved);
        if (isIndexed_)
        {
            // With 10 value samples and a single index sample, a request for sample 7 reads index
            // sample 0.
            sample.indices_ = indexProperty_.getValue(clamped(resolved, indexProperty_.getNumSamples()));
        }
        else if (sample.vals_)
        {
            // A plain parameter gets identity indices, so callers can treat both layouts alike:
            // four values give 0, 1, 2, 3.
            auto indices = std::make_shared<std::vector<uint32_t>>(sample.vals_->size());
            std::iota(indices->begin(), indices->end(), 0u);
            // Ties the array sample to the vector it was built from, so that both live equally
            // long.
            struct Holder
            {
                UInt32ArraySample typed;
                std::shared_ptr<std::vector<uint32_t>> keep;
            };
            auto holder = std::make_shared<Holder>(Holder{UInt32ArraySample(*indices), indices});
            // The returned pointer addresses the typed member but shares ownership of the whole
            // holder, which keeps the vector alive until the last user lets go.
            sample.indices_ = UInt32ArraySamplePtr(holder, &holder->typed);
        }
        sample.scope_ = scope_;
        sample.isIndexed_ = true;
        if (!sample.vals_)
        {
            // Without values the indices and scope mean nothing, so the sample is cleared as a
            // whole.
            sample.reset();
        }
    }

    // Values expanded through the indices (as stored for plain parameters, or when the indices sample is empty).
    // An index past the values is an error (per policy); the sample is then reset.
    void getExpanded(Sample& sample, const ISampleSelector& selector = ISampleSelector()) const
    {
        sample.reset();
        if (!valid())
        {
            return;
        }
        const ISampleSelector resolved = resolve(selector);
        samp_ptr_type vals = valueProperty_.getValue(resolved);
        if (!vals)
        {
            return;
        }
        sample.scope_ = scope_;
        sample.isIndexed_ = false;
        if (!isIndexed_)
        {
            // Already one value per element, so the stored sample is handed out without building a
            // new array.
            sample.vals_ = vals;
            return;
        }
        const UInt32ArraySamplePtr indices = indexProperty_.getValue(clamped(resolved, indexProperty_.getNumSamples()));
        if (!indices || indices->size() == 0)
        {
            sample.vals_ = vals;
            return;
        }
        // Owns the expanded values together with the array sample made from them; the caller's
        // pointer keeps both alive.
        struct Holder
        {
            std::vector<value_type> values;
            samp_type typed;
        };
        auto holder = std::make_shared<Holder>();
        // Sized once before the array sample is made, so the storage does not move afterwards.
        holder->values.resize(indices->size());
        for (std::size_t i = 0; i < indices->size(); ++i)
        {
            const uint32_t index = (*indices)[i];
            // Checked before the lookup, since indices come from the file. With 3 values the
            // largest valid index is 2.
            if (index >= vals->size())
            {
                ErrorHandler handler(valueProperty_.getErrorHandlerPolicy());
                handler(Util::Exception("Geometry parameter \"" + name_ + "\": index " + std::to_string(index) +
                                        " is past its " + std::to_string(vals->size()) + " values"),
                        "ITypedGeomParam::getExpanded()");
                // Reached only when the handler does not throw; the values expanded so far are
                // dropped with the holder.
                sample.reset();
                return;
            }
            // Values a, b, c with indices 2, 0, 2 expand to c, a, c.
            holder->values[i] = (*vals)[index];
        }
        // Made after the loop, when the values are complete.
        holder->typed = samp_type(holder->values);
        sample.vals_ = samp_ptr_type(holder, &holder->typed);
    }

    Sample getIndexedValue(const ISampleSelector& selector = ISampleSelector()) const
    {
        Sample s;
        getIndexed(s, selector);
        return s;
    }
    Sample getExpandedValue(const ISampleSelector& selector = ISampleSelector()) const
    {
        Sample s;
        getExpanded(s, selector);
        return s;
    }

    // Counts the samples of the values; the indices may have a different number.
    std::size_t getNumSamples() const { return valueProperty_.getNumSamples(); }
    // An indexed parameter also varies when only its indices change.
    bool isConstant() const { return valueProperty_.isConstant() && (!isIndexed_ || indexProperty_.isConstant()); }
    bool isIndexed() const { return isIndexed_; }
    GeometryScope getScope() const { return scope_; }
    // The number of stored elements that make up one logical value, taken from the metadata of the
    // value array; absent text means 1.
    std::size_t getArrayExtent() const
    {
        const std::string e = valueProperty_.getMetaData().get("arrayExtent");
        return e.empty() ? 1 : static_cast<std::size_t>(std::atoi(e.c_str()));
    }
    std::string getInterpretation() const { return valueProperty_.getMetaData().get("interpretation"); }
    TimeSamplingPtr getTimeSampling() const { return valueProperty_.getTimeSampling(); }
    const std::string& getName() const { return name_; }
    // For an indexed parameter this is the compound's header, which carries the parameter's own
    // name and scope, rather than that of ".vals".
    const PropertyHeader& getHeader() const { return isIndexed_ ? compound_.getHeader() : valueProperty_.getHeader(); }
    prop_type getValueProperty() const { return valueProperty_; }
    IUInt32ArrayProperty getIndexProperty() const { return indexProperty_; }

    bool valid() const { return valueProperty_.valid() && (!isIndexed_ || indexProperty_.valid()); }
    explicit operator bool() const { return valid(); }
    // Returns everything but the name to the unopened state, so messages and getName still work
    // afterwards.
    void reset()
    {
        valueProperty_.reset();
        indexProperty_.reset();
        compound_.reset();
        isIndexed_ = false;
        scope_ = kUnknownScope;
    }

private:
    // The sample index selector picks among the values' samples.
    ISampleSelector resolve(const ISampleSelector& selector) const
    {
        return ISampleSelector(
            selector.getIndex(valueProperty_.getTimeSampling(), static_cast<index_t>(valueProperty_.getNumSamples())));
    }
    // Expects a selector produced by resolve, because it reads the requested index and ignores any
    // time. Zero samples give index 0.
    static ISampleSelector clamped(const ISampleSelector& s, std::size_t n)
    {
        const index_t i = s.getRequestedIndex();
        return ISampleSelector(n == 0 ? index_t(0) : std::min<index_t>(i, static_cast<index_t>(n) - 1));
    }

    std::string name_;
    bool isIndexed_ = false;
    GeometryScope scope_ = kUnknownScope;
    // Set only for an indexed parameter, as is indexProperty_; a plain one uses valueProperty_
    // alone.
    ICompoundProperty compound_;
    prop_type valueProperty_;
    IUInt32ArrayProperty indexProperty_;
};

typedef ITypedGeomParam<BooleanTPTraits> IBoolGeomParam;
typedef ITypedGeomParam<Uint8TPTraits> IUcharGeomParam;
typedef ITypedGeomParam<Int16TPTraits> IInt16GeomParam;
typedef ITypedGeomParam<Uint32TPTraits> IUInt32GeomParam;
typedef ITypedGeomParam<Int32TPTraits> IInt32GeomParam;
typedef ITypedGeomParam<Uint64TPTraits> IUInt64GeomParam;
typedef ITypedGeomParam<Int64TPTraits> IInt64GeomParam;
typedef ITypedGeomParam<Float16TPTraits> IHalfGeomParam;
typedef ITypedGeomParam<Float32TPTraits> IFloatGeomParam;
typedef ITypedGeomParam<Float64TPTraits> IDoubleGeomParam;
typedef ITypedGeomParam<StringTPTraits> IStringGeomParam;
typedef ITypedGeomParam<V2fTPTraits> IV2fGeomParam;
typedef ITypedGeomParam<V2dTPTraits> IV2dGeomParam;
// V3f, P3f and N3f share the same POD and extent, so only strict matching, which compares the
// interpretation, tells them apart.
typedef ITypedGeomParam<V3fTPTraits> IV3fGeomParam;
typedef ITypedGeomParam<V3dTPTraits> IV3dGeomParam;
typedef ITypedGeomParam<P3fTPTraits> IP3fGeomParam;
typedef ITypedGeomParam<N3fTPTraits> IN3fGeomParam;
typedef ITypedGeomParam<Box3dTPTraits> IBox3dGeomParam;
typedef ITypedGeomParam<M44dTPTraits> IM44dGeomParam;
typedef ITypedGeomParam<C3fTPTraits> IC3fGeomParam;
typedef ITypedGeomParam<C4fTPTraits> IC4fGeomParam;

} // namespace AbcGeom
} // namespace Alembic
