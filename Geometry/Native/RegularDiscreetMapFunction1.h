// The base of recorded material maps: a map sampled at regular times, evaluated to a map owned by the function.
#pragma once

#include "Geometry/Native/IMap.h"
#include "Geometry/Native/RegularDiscreetFunction1.h"

namespace Zantiv::Geometry
{

class RegularDiscreetMapFunction1 : public RegularDiscreetFunction1<const IMap*>
{
public:
    /// The structure type of the samples (MapStructureType).
    virtual std::int32_t GetSampleStructureType() const = 0;
    /// The data type of the samples (MapDataType).
    virtual std::int32_t GetSampleDataType() const = 0;

protected:
    ~RegularDiscreetMapFunction1() override = default;
};

} // namespace Zantiv::Geometry
