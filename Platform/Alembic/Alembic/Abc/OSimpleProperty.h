// What the scalar and array properties being written share: creation in a compound, data type, time sampling,
// sample count, repeats of the previous sample and the choice of time sampling.
#pragma once

#include "Alembic/Abc/BaseProperty.h"
#include "Alembic/Abc/OCompoundProperty.h"

namespace Alembic
{
namespace Abc
{

template <class PROP_PTR>
class OSimplePropertyT : public BasePropertyT<PROP_PTR>
{
public:
    const DataType& getDataType() const { return this->getHeader().getDataType(); }
    TimeSamplingPtr getTimeSampling() const { return this->getHeader().getTimeSampling(); }
    std::size_t getNumSamples() const { return this->property_ ? this->property_->getNumSamples() : 0; }

    // Appends a repeat of the previous sample; an error (per policy) when there is none.
    void setFromPrevious()
    {
        ALEMBIC_ABC_SAFE_CALL_BEGIN(this->context("setFromPrevious()"));
        this->checkedPtr("setFromPrevious()")->setFromPreviousSample();
        ALEMBIC_ABC_SAFE_CALL_END();
    }
    // Nothing happens for an invalid property; a bad index follows the policy.
    void setTimeSampling(uint32_t index)
    {
        ALEMBIC_ABC_SAFE_CALL_BEGIN(this->context("setTimeSampling()"));
        if (this->property_)
        {
            this->property_->setTimeSamplingIndex(index);
        }
        ALEMBIC_ABC_SAFE_CALL_END();
    }
    // Adds the sampling to the archive (or finds an equal one) and uses it; nothing happens for a null sampling.
    void setTimeSampling(const TimeSamplingPtr& timeSampling)
    {
        ALEMBIC_ABC_SAFE_CALL_BEGIN(this->context("setTimeSampling()"));
        if (this->property_ && timeSampling)
        {
            this->property_->setTimeSamplingIndex(this->property_->getArchive()->addTimeSampling(*timeSampling));
        }
        ALEMBIC_ABC_SAFE_CALL_END();
    }

protected:
    using BasePropertyT<PROP_PTR>::BasePropertyT;

    // Creates the property in parent with interpretation added to the argument metadata (when not empty).
    // Arguments: metadata, time sampling (index or value), error policy (default the parent's). Fails (per policy)
    // for an invalid parent, a bad or used name, a bad data type or time sampling.
    void init(const OCompoundProperty& parent, const std::string& name, const DataType& dataType,
              const std::string& interpretation, const Argument& a0, const Argument& a1, const Argument& a2)
    {
        typedef typename BasePropertyT<PROP_PTR>::traits_type traits_type;
        const Arguments args = GetArguments(parent.getErrorHandlerPolicy(), a0, a1, a2);
        this->errorHandler_.setPolicy(args.getErrorHandlerPolicy());
        ALEMBIC_ABC_SAFE_CALL_BEGIN(this->constructorContext());
        if (!parent.getPtr())
        {
            ABC_THROW("Cannot create " << traits_type::kind() << " property \"" << name << "\" in an invalid parent");
        }
        MetaData md = args.getMetaData();
        if (!interpretation.empty())
        {
            md.setUnique("interpretation", interpretation);
        }
        this->property_ = traits_type::create(*parent.getPtr(), name, md, dataType,
                                              GetTimeSamplingIndex(args, parent.getPtr()->getArchive()));
        ALEMBIC_ABC_SAFE_CALL_END_RESET();
    }
};

} // namespace Abc
} // namespace Alembic
