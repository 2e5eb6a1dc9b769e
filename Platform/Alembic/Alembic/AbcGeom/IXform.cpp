#include "Alembic/AbcGeom/IXform.h"

#include "Alembic/Abc/IArchive.h"
#include "Alembic/Abc/IObject.h"

namespace Alembic
{
namespace AbcGeom
{

IXformSchema::IXformSchema(const ICompoundProperty& parent, const std::string& name, const Argument& a0,
                           const Argument& a1)
    : ISchema<XformSchemaInfo>(parent, name, a0, a1)
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("IXformSchema::IXformSchema()");
    if (property_)
    {
        init();
    }
    ALEMBIC_ABC_SAFE_CALL_END_RESET();
}

void IXformSchema::init()
{
    const ErrorHandler::Policy policy = ErrorHandler::kThrowPolicy;
    OpenOptional(inherits_, *this, ".inherits", policy);
    const PropertyHeader* ops = getPropertyHeader(".ops");
    if (ops && ops->isScalar() && ops->getDataType().getPod() == kUint8POD)
    {
        IScalarProperty opsProperty(*this, ".ops", policy);
        if (opsProperty.getNumSamples() > 0)
        {
            std::vector<uint8_t> encodings(ops->getDataType().getExtent());
            opsProperty.get(encodings.data(), ISampleSelector(index_t(0)));
            for (uint8_t e : encodings)
            {
                ops_.emplace_back(e);
                numChannels_ += ops_.back().getNumChannels();
            }
        }
    }
    const PropertyHeader* vals = getPropertyHeader(".vals");
    if (vals && vals->getDataType().getPod() == kFloat64POD)
    {
        if (vals->isScalar())
        {
            if (vals->getDataType().getExtent() != numChannels_)
            {
                ABC_THROW("Transform \"" << getObject().getFullName() << "\" stores "
                                         << int(vals->getDataType().getExtent()) << " values for operations of "
                                         << numChannels_ << " channels");
            }
            vals_ = IScalarProperty(*this, ".vals", policy);
        }
        else if (vals->isArray() && vals->getDataType().getExtent() == 1)
        {
            valsArray_ = IDoubleArrayProperty(*this, ".vals", policy, kNoMatching);
        }
    }
    else if (numChannels_ > 0)
    {
        ABC_THROW("Transform \"" << getObject().getFullName() << "\" has operations but no values");
    }
    constantIdentity_ = getPropertyHeader("isNotConstantIdentity") == nullptr;
    OpenOptional(arbGeomParams_, *this, ".arbGeomParams", getErrorHandlerPolicy());
    OpenOptional(userProperties_, *this, ".userProperties", getErrorHandlerPolicy());
    const ErrorHandler::Policy own = getErrorHandlerPolicy();
    inherits_.getErrorHandler().setPolicy(own);
    vals_.getErrorHandler().setPolicy(own);
    valsArray_.getErrorHandler().setPolicy(own);
}

void IXformSchema::reset()
{
    ops_.clear();
    numChannels_ = 0;
    constantIdentity_ = true;
    inherits_.reset();
    vals_.reset();
    valsArray_.reset();
    arbGeomParams_.reset();
    userProperties_.reset();
    ISchema<XformSchemaInfo>::reset();
}

std::size_t IXformSchema::getNumSamples() const
{
    std::size_t n = inherits_.valid() ? inherits_.getNumSamples() : 0;
    if (vals_.valid())
    {
        n = std::max(n, vals_.getNumSamples());
    }
    if (valsArray_.valid())
    {
        n = std::max(n, valsArray_.getNumSamples());
    }
    return n;
}

bool IXformSchema::isConstant() const
{
    return (!inherits_.valid() || inherits_.isConstant()) && (!vals_.valid() || vals_.isConstant()) &&
           (!valsArray_.valid() || valsArray_.isConstant());
}

TimeSamplingPtr IXformSchema::getTimeSampling() const
{
    if (inherits_.valid())
    {
        return inherits_.getTimeSampling();
    }
    if (vals_.valid())
    {
        return vals_.getTimeSampling();
    }
    if (valsArray_.valid())
    {
        return valsArray_.getTimeSampling();
    }
    // A transform that was never given a sample stores no property to take the sampling from.
    return getPtr() ? getObject().getArchive().getTimeSampling(0) : TimeSamplingPtr();
}

bool IXformSchema::getInheritsXforms(const ISampleSelector& selector) const
{
    XformSample sample;
    get(sample, selector);
    return sample.getInheritsXforms();
}

void IXformSchema::get(XformSample& sample, const ISampleSelector& selector) const
{
    sample.reset();
    ALEMBIC_ABC_SAFE_CALL_BEGIN("IXformSchema::get()");
    const std::size_t numSamples = getNumSamples();
    if (numSamples == 0)
    {
        return;
    }
    index_t index = selector.getIndex(getTimeSampling(), static_cast<index_t>(numSamples));
    index = std::max<index_t>(0, std::min<index_t>(index, static_cast<index_t>(numSamples) - 1));
    auto clamp = [index](std::size_t n) { return std::min<index_t>(index, static_cast<index_t>(n) - 1); };

    std::vector<double> values(numChannels_, 0.0);
    if (vals_.valid() && vals_.getNumSamples() > 0 && numChannels_ > 0)
    {
        vals_.getPtr()->getSample(clamp(vals_.getNumSamples()), values.data());
    }
    else if (valsArray_.valid() && valsArray_.getNumSamples() > 0)
    {
        ArraySamplePtr untyped;
        valsArray_.getPtr()->getSample(clamp(valsArray_.getNumSamples()), untyped);
        if (untyped->size() != numChannels_)
        {
            ABC_THROW("Transform \"" << getObject().getFullName() << "\" stores " << untyped->size()
                                     << " values for operations of " << numChannels_ << " channels");
        }
        const double* v = static_cast<const double*>(untyped->getData());
        values.assign(v, v + numChannels_);
    }
    std::size_t channel = 0;
    for (XformOp op : ops_)
    {
        for (std::size_t c = 0; c < op.getNumChannels(); ++c)
        {
            op.setChannelValue(c, values[channel++]);
        }
        sample.addOp(op);
    }
    if (inherits_.valid() && inherits_.getNumSamples() > 0)
    {
        bool_t inherits = true;
        inherits_.getPtr()->getSample(clamp(inherits_.getNumSamples()), &inherits);
        sample.setInheritsXforms(inherits);
    }
    return;
    ALEMBIC_ABC_SAFE_CALL_END();
    sample.reset();
}

} // namespace AbcGeom
} // namespace Alembic
