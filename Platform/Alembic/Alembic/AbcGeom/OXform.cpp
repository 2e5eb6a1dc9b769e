#include "Alembic/AbcGeom/OXform.h"

namespace Alembic
{
namespace AbcGeom
{

// The writing state shared by the copies of one schema; it adds ".animChans" when the last copy goes away.
struct OXformSchema::Data
{
    OCompoundProperty compound;
    uint32_t timeSampling = 0;
    ErrorHandler::Policy policy = ErrorHandler::kThrowPolicy;
    std::size_t numSamples = 0;
    XformSample layout;
    std::vector<uint8_t> encodings;
    std::vector<double> firstValues;
    std::vector<bool> animated;

    // Declaration order fixes the release order (and so the block order of the file): the identity flag, the
    // inherit flag, the values, the operations.
    OScalarProperty ops;
    OScalarProperty vals;
    ODoubleArrayProperty valsArray;
    OBoolProperty inherits;
    OBoolProperty notConstantIdentity;
    OCompoundProperty arbGeomParams;
    OCompoundProperty userProperties;

    ~Data()
    {
        try
        {
            std::vector<uint32_t> channels;
            for (std::size_t i = 0; i < animated.size(); ++i)
            {
                if (animated[i])
                {
                    channels.push_back(static_cast<uint32_t>(i));
                }
            }
            if (!channels.empty() && compound.valid())
            {
                OUInt32ArrayProperty animChans(compound, ".animChans", timeSampling, ErrorHandler::kQuietNoopPolicy);
                animChans.set(UInt32ArraySample(channels));
            }
        }
        catch (...)
        {
        }
    }
};

OXformSchema::OXformSchema(const OCompoundProperty& parent, const std::string& name, const Argument& a0,
                           const Argument& a1, const Argument& a2, const Argument& a3)
    : OSchema<XformSchemaInfo>(parent, name, a0, a1, a2, a3)
{
    if (!OSchema<XformSchemaInfo>::valid())
    {
        return;
    }
    data_ = std::make_shared<Data>();
    data_->compound = OCompoundProperty(getPtr(), kWrapExisting, getErrorHandlerPolicy());
    data_->timeSampling = getTimeSamplingIndex();
    data_->policy = getErrorHandlerPolicy();
}

void OXformSchema::reset()
{
    data_.reset();
    OSchema<XformSchemaInfo>::reset();
}

std::size_t OXformSchema::getNumSamples() const
{
    return data_ ? data_->numSamples : 0;
}

void OXformSchema::createProperties(const XformSample& sample, const std::vector<double>& values)
{
    const std::size_t numChannels = values.size();
    Data& d = *data_;
    if (sample.getNumOps() > 255)
    {
        ABC_THROW("A transform sample may hold at most 255 operations, got " << sample.getNumOps());
    }
    d.layout = sample;
    d.encodings.clear();
    for (const XformOp& op : sample.getOps())
    {
        d.encodings.push_back(op.getOpEncoding());
    }
    d.firstValues = values;
    d.animated.assign(numChannels, false);
    d.inherits = OBoolProperty(d.compound, ".inherits", d.timeSampling, ErrorHandler::kThrowPolicy);
    if (d.encodings.empty())
    {
        return;
    }
    // The operation layout is on the default sampling; its values on the transform's.
    d.ops = OScalarProperty(d.compound, ".ops", DataType(kUint8POD, static_cast<uint8_t>(d.encodings.size())),
                            ErrorHandler::kThrowPolicy);
    if (numChannels <= 255)
    {
        d.vals = OScalarProperty(d.compound, ".vals", DataType(kFloat64POD, static_cast<uint8_t>(numChannels)),
                                 d.timeSampling, ErrorHandler::kThrowPolicy);
    }
    else
    {
        d.valsArray = ODoubleArrayProperty(d.compound, ".vals", d.timeSampling, ErrorHandler::kThrowPolicy);
    }
}

void OXformSchema::set(const XformSample& sample)
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("OXformSchema::set()");
    if (!data_)
    {
        ABC_THROW("OXformSchema::set(): invalid schema");
    }
    Data& d = *data_;
    const OCompoundProperty& compound = d.compound;
    std::vector<double> values;
    values.reserve(sample.getNumOpChannels());
    for (const XformOp& op : sample.getOps())
    {
        for (std::size_t c = 0; c < op.getNumChannels(); ++c)
        {
            values.push_back(op.getChannelValue(c));
        }
    }

    if (d.numSamples == 0)
    {
        createProperties(sample, values);
    }
    else if (!sample.isTopologyEqual(d.layout))
    {
        ABC_THROW("Transform sample " << d.numSamples << " has another operation layout than the first sample");
    }

    // Every property gets a sample per transform sample, the operations too (their repeats are not stored).
    d.inherits.set(bool_t(sample.getInheritsXforms()));
    if (d.vals.valid())
    {
        d.vals.set(values.data());
    }
    else if (d.valsArray.valid())
    {
        d.valsArray.set(DoubleArraySample(values));
    }
    if (d.ops.valid())
    {
        d.ops.set(d.encodings.data());
    }
    if (!d.notConstantIdentity.valid() && sample.getMatrix() != M44d())
    {
        d.notConstantIdentity = OBoolProperty(compound, "isNotConstantIdentity", ErrorHandler::kThrowPolicy);
        d.notConstantIdentity.set(bool_t(true));
    }
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        if (values[i] != d.firstValues[i])
        {
            d.animated[i] = true;
        }
    }
    ++d.numSamples;
    ALEMBIC_ABC_SAFE_CALL_END();
}

void OXformSchema::setFromPrevious()
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("OXformSchema::setFromPrevious()");
    if (!data_ || data_->numSamples == 0)
    {
        ABC_THROW("OXformSchema::setFromPrevious(): there is no previous sample");
    }
    data_->inherits.setFromPrevious();
    if (data_->vals.valid())
    {
        data_->vals.setFromPrevious();
    }
    else if (data_->valsArray.valid())
    {
        data_->valsArray.setFromPrevious();
    }
    if (data_->ops.valid())
    {
        data_->ops.setFromPrevious();
    }
    ++data_->numSamples;
    ALEMBIC_ABC_SAFE_CALL_END();
}

OCompoundProperty OXformSchema::getArbGeomParams()
{
    if (data_ && !data_->arbGeomParams.valid())
    {
        data_->arbGeomParams = OCompoundProperty(data_->compound, ".arbGeomParams", data_->policy);
    }
    return data_ ? data_->arbGeomParams : OCompoundProperty();
}

OCompoundProperty OXformSchema::getUserProperties()
{
    if (data_ && !data_->userProperties.valid())
    {
        data_->userProperties = OCompoundProperty(data_->compound, ".userProperties", data_->policy);
    }
    return data_ ? data_->userProperties : OCompoundProperty();
}

} // namespace AbcGeom
} // namespace Alembic
