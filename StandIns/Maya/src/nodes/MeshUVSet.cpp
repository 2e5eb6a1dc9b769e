// A UV set of a mesh.
#include "StandIns/Maya/src/nodes/MeshUVSet.h"

#include <utility>

namespace MayaHost
{

UVSet::UVSet(std::string setName)
    : name(std::move(setName))
    , offsets_(std::make_shared<const OnceValue<std::vector<int>>>())
{
}

UVSet::UVSet(UVSet&& other)
    : name(std::move(other.name))
    , u(std::move(other.u))
    , v(std::move(other.v))
    , ids(std::move(other.ids))
    , counts_(std::move(other.counts_))
    , offsets_(std::move(other.offsets_))
{
    other.counts_.clear();
    other.offsets_ = std::make_shared<const OnceValue<std::vector<int>>>();
}

UVSet& UVSet::operator=(UVSet&& other)
{
    if (this != &other)
    {
        name = std::move(other.name);
        u = std::move(other.u);
        v = std::move(other.v);
        ids = std::move(other.ids);
        counts_ = std::move(other.counts_);
        offsets_ = std::move(other.offsets_);
        other.counts_.clear();
        other.offsets_ = std::make_shared<const OnceValue<std::vector<int>>>();
    }
    return *this;
}

std::vector<int>& UVSet::editCounts()
{
    if (offsets_.use_count() > 1 || offsets_->ready())
        offsets_ = std::make_shared<const OnceValue<std::vector<int>>>();
    return counts_;
}

const std::vector<int>& UVSet::idOffsets() const
{
    return offsets_->get(
        [this]
        {
            std::vector<int> offsets(counts_.size());
            int running = 0;
            for (std::size_t p = 0; p < counts_.size(); ++p)
            {
                offsets[p] = running;
                running += counts_[p];
            }
            return offsets;
        });
}

} // namespace MayaHost
