// What the scalar and array properties open for reading share: data type, time sampling, sample count, constancy
// and the sample a selector picks.
#pragma once

#include "Alembic/Abc/BaseProperty.h"
#include "Alembic/Abc/ISampleSelector.h"

namespace Alembic
{
namespace Abc
{

template <class PROP_PTR>
class ISimplePropertyT : public BasePropertyT<PROP_PTR>
{
public:
    const DataType& getDataType() const { return this->getHeader().getDataType(); }
    TimeSamplingPtr getTimeSampling() const { return this->getHeader().getTimeSampling(); }
    std::size_t getNumSamples() const { return this->property_ ? this->property_->getNumSamples() : 0; }
    bool isConstant() const { return this->property_ ? this->property_->isConstant() : true; }

protected:
    using BasePropertyT<PROP_PTR>::BasePropertyT;

    // The index of the sample selector picks among this property's samples.
    index_t selectedIndex(const ISampleSelector& selector) const
    {
        return selector.getIndex(getTimeSampling(), static_cast<index_t>(getNumSamples()));
    }
};

} // namespace Abc
} // namespace Alembic
