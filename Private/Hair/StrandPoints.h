// The points of every strand of a hair in one coordinate space, as slices of one array: the hair's own vertex array
// when it stores that space (no copy at all), else one copy read strand by strand up front. This is how generators
// and operators read and write whole strands; single points (a root, a tip) are still read through IHair.
#pragma once

#include "Private/Hair/HairRecords.h"
#include "Private/Hair/StrandOffsets.h"

#include <cstddef>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class IHair;

class StrandPoints
{
public:
    // Selects the read-write constructor.
    struct WritableAccess
    {
    };
    static constexpr WritableAccess Writable{};

    // Read-only access to the hair's points in the space (CoordinateSpace_Strand or CoordinateSpace_Object). The
    // hair must not be changed while the access is in use.
    StrandPoints(const IHair& hair, int space);
    // Read-write access: the hair's vertex array is made its own (cloned when it is shared with a copy), so that
    // strands may be changed in place, from parallel loops over distinct strands. Call Store after changing a
    // strand; the hair's caches are not invalidated (the caller does that once, as after SetStrandPoints).
    StrandPoints(IHair& hair, int space, WritableAccess);

    StrandPoints(const StrandPoints&) = delete;
    StrandPoints& operator=(const StrandPoints&) = delete;

    int GetStrandCount() const { return offsets_.GetStrandCount(); }
    const StrandOffsets& GetOffsets() const { return offsets_; }
    int GetPointCount(int strand) const { return offsets_.GetPointCount(strand); }

    // The points of a strand; empty for a strand whose points the hair cannot give.
    StrandSlice<const Vector3> operator[](int strand) const { return offsets_.Slice(readable_, strand); }
    // The same for changing them in place (read-write access only, else empty).
    StrandSlice<Vector3> GetWritable(int strand)
    {
        return writable_ != nullptr ? offsets_.Slice(writable_, strand) : StrandSlice<Vector3>();
    }

    // Asks the processor to start loading a strand's points for writing (a hint: nothing happens for a strand that
    // cannot be written; never fails). A loop over strands calls it a few strands ahead. Always inlined: a call to
    // a function whose only work is prefetching counts to GCC as a call without effects, and it drops the call.
    __attribute__((always_inline)) void PrefetchForWriting(int strand) const
    {
        if (writable_ == nullptr || strand < 0 || strand >= offsets_.GetStrandCount())
        {
            return;
        }
        const StrandSlice<Vector3> points = offsets_.Slice(writable_, strand);
        const char* bytes = reinterpret_cast<const char*>(points.data());
        const std::size_t size = std::size_t(points.size()) * sizeof(Vector3);
        if (size == 0)
        {
            return;
        }
        for (std::size_t offset = 0; offset < size; offset += 64)
        {
            __builtin_prefetch(bytes + offset, 1);
        }
        // The line of the last byte, which the steps above miss when the points do not start on a line.
        __builtin_prefetch(bytes + size - 1, 1);
    }

    // Makes the changes of a strand's points part of the hair. Nothing to do when the access works on the hair's
    // own array; otherwise the strand is written back through SetStrandPoints. False when the hair refuses the
    // points or the access is read-only.
    bool Store(int strand);

private:
    void ReadCopy(const IHair& hair);

    IHair* target_ = nullptr;
    int space_ = CoordinateSpace_Strand;
    StrandOffsets offsets_;
    std::vector<Vector3> copy_;
    const Vector3* readable_ = nullptr;
    Vector3* writable_ = nullptr;
    bool direct_ = false;
};

} // namespace Hirsuvel
} // namespace Zantiv
