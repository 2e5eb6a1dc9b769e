// A UV set of a mesh: its UVs, which polygons it maps and the UV id of each mapped corner, with where each polygon's
// UV ids start kept until the mapping changes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "StandIns/Maya/src/nodes/OnceValue.h"

namespace MayaHost
{

class UVSet
{
public:
    explicit UVSet(std::string setName = {});
    UVSet(const UVSet&) = default;
    UVSet& operator=(const UVSet&) = default;
    /// The moved-from set starts over: its counts are no longer those the offsets came from.
    UVSet(UVSet&& other);
    UVSet& operator=(UVSet&& other);

    std::string name;
    std::vector<float> u;
    std::vector<float> v;
    /// UV id of each assigned corner, polygon after polygon.
    std::vector<int> ids;

    /// UVs assigned to each polygon: 0 or the polygon's corner count.
    const std::vector<int>& counts() const { return counts_; }
    /// The counts to change; drops the offsets. Change them through the reference before the next query.
    std::vector<int>& editCounts();
    /// The position of each polygon's first UV id in ids; computed once per counts (also when threads ask at the
    /// same time).
    const std::vector<int>& idOffsets() const;

private:
    std::vector<int> counts_;
    /// Shared by copies while they hold the same counts.
    std::shared_ptr<const OnceValue<std::vector<int>>> offsets_;
};

} // namespace MayaHost
