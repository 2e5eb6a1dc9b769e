/*
 * Creates an untyped array property under a compound and forwards samples, repeats and
 * time-sampling changes to the writer in property_. Construction goes through init, which settles
 * the error policy before anything can fail under it and then assigns property_. The other methods
 * test property_ first: appending to an invalid property is an error, while queries fall back to
 * empty values and time-sampling changes are ignored.
 */
#include "Alembic/Abc/OArrayProperty.h"

namespace Alembic
{
namespace Abc
{

namespace
{
// The static object outlives the call, so getHeader can return a reference even when there is no
// writer to ask.
const PropertyHeader& EmptyPropertyHeader()
{
    static const PropertyHeader empty;
    return empty;
}

MetaData WithInterpretation(const Arguments& args, const std::string& interpretation)
{
    // Works on a copy, so the entry added below does not reach the caller's arguments.
    MetaData md = args.getMetaData();
    if (!interpretation.empty())
    {
        md.setUnique("interpretation", interpretation);
    }
    return md;
}

uint32_t ResolveTimeSampling(const Arguments& args, const OCompoundProperty& parent)
{
    // Time-sampling indices belong to an archive, so the index is resolved in the parent's. The
    // parent pointer is dereferenced here unchecked; init must test it first.
    return GetTimeSamplingIndex(args, parent.getPtr()->getArchive());
}
} // namespace

OArrayProperty::OArrayProperty(const OCompoundProperty& parent, const std::string& name, const DataType& dataType,
                               const Argument& a0, const Argument& a1, const Argument& a2)
{
    init(parent, name, dataType, std::string(), a0, a1, a2);
}

void OArrayProperty::init(const OCompoundProperty& parent, const std::string& name, const DataType& dataType,
                          const std::string& interpretation, const Argument& a0, const Argument& a1, const Argument& a2)
{
    const Arguments args = GetArguments(parent.getErrorHandlerPolicy(), a0, a1, a2);
    // Set before the guarded block, so that a failure inside it is handled under the requested
    // policy.
    errorHandler_.setPolicy(args.getErrorHandlerPolicy());
    ALEMBIC_ABC_SAFE_CALL_BEGIN("OArrayProperty::OArrayProperty()");
    if (!parent.getPtr())
    {
        ABC_THROW("Cannot create array property \"" << name << "\" in an invalid parent");
    }
    // Both helper calls finish before createArrayProperty starts, so a time sampling that throws
    // leaves no property created in the parent.
    property_ = parent.getPtr()->createArrayProperty(name, WithInterpretation(args, interpretation), dataType,
                                                     ResolveTimeSampling(args, parent));
    ALEMBIC_ABC_SAFE_CALL_END_RESET();
}

const PropertyHeader& OArrayProperty::getHeader() const
{
    return property_ ? property_->getHeader() : EmptyPropertyHeader();
}

std::size_t OArrayProperty::getNumSamples() const
{
    return property_ ? property_->getNumSamples() : 0;
}

void OArrayProperty::set(const ArraySample& sample)
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("OArrayProperty::set()");
    if (!property_)
    {
        ABC_THROW("OArrayProperty::set(): invalid property");
    }
    property_->setSample(sample);
    ALEMBIC_ABC_SAFE_CALL_END();
}

void OArrayProperty::setFromPrevious()
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("OArrayProperty::setFromPrevious()");
    if (!property_)
    {
        ABC_THROW("OArrayProperty::setFromPrevious(): invalid property");
    }
    property_->setFromPreviousSample();
    ALEMBIC_ABC_SAFE_CALL_END();
}

void OArrayProperty::setTimeSampling(uint32_t index)
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("OArrayProperty::setTimeSampling()");
    if (property_)
    {
        property_->setTimeSamplingIndex(index);
    }
    ALEMBIC_ABC_SAFE_CALL_END();
}

void OArrayProperty::setTimeSampling(const TimeSamplingPtr& timeSampling)
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("OArrayProperty::setTimeSampling()");
    if (property_ && timeSampling)
    {
        // The archive turns the sampling into an index first; if it returns 2, the property then
        // refers to index 2.
        property_->setTimeSamplingIndex(property_->getArchive()->addTimeSampling(*timeSampling));
    }
    ALEMBIC_ABC_SAFE_CALL_END();
}

OObject OArrayProperty::getObject() const
{
    // Passes on this property's policy, since the wrapping constructor would otherwise default to
    // throwing.
    return property_ ? OObject(property_->getObject(), kWrapExisting, getErrorHandlerPolicy()) : OObject();
}

OCompoundProperty OArrayProperty::getParent() const
{
    return property_ ? OCompoundProperty(property_->getParent(), kWrapExisting, getErrorHandlerPolicy())
                     : OCompoundProperty();
}

} // namespace Abc
} // namespace Alembic
