// Which slots of one kind of object (particles, orientations, constraints) are live: one bit per slot. A new
// object takes the lowest free slot.
#pragma once

#include <cstdint>
#include <vector>

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

class ValidIdsMap
{
public:
    /// Sets or clears the bit of the id. Throws std::out_of_range "id < idsMap_.size()" (after reporting it to
    /// the assertion manager) for an id not below the size.
    void Set(std::uint32_t id, bool valid);
    /// The lowest id whose bit is clear; when every bit is set, one clear bit is appended first and the previous
    /// size returned. The bit is not set here.
    std::uint32_t AllocateId();
    bool IsValid(std::uint32_t id) const { return id < idsMap_.size() && idsMap_[id]; }
    std::uint32_t Size() const { return static_cast<std::uint32_t>(idsMap_.size()); }
    void Clear();

private:
    std::vector<bool> idsMap_;
    // No clear bit lies below this index.
    std::uint32_t firstFree_ = 0;
};

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
