// Where each strand's points lie in the hair's per-vertex arrays: the first vertex and point count of every strand,
// read from the hair once, so that a strand's points, widths or frames are a slice of one array instead of a copy
// made per strand.
#pragma once

#include "Private/UnsetVector.h"

#include <cstddef>

namespace Zantiv
{
namespace Hirsuvel
{

class IHair;

// A strand's part of a per-vertex array: a pointer and a count, unchecked indexing. Valid while the array is
// neither resized nor released.
template <typename T>
class StrandSlice
{
public:
    StrandSlice() = default;
    StrandSlice(T* data, int count)
        : data_(data)
        , size_(count)
    {
    }

    T& operator[](int index) const { return data_[index]; }
    int size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() const { return data_; }
    T* begin() const { return data_; }
    T* end() const { return data_ + size_; }
    T& front() const { return data_[0]; }
    T& back() const { return data_[size_ - 1]; }

private:
    T* data_ = nullptr;
    int size_ = 0;
};

class StrandOffsets
{
public:
    StrandOffsets() = default;
    // Reads the first vertex and point count of every strand of the hair (two calls per block of strands, blocks in
    // parallel). A strand whose range the hair cannot give, or whose range does not lie within the hair's vertices,
    // is unreadable: its slices are empty. A read that throws is reported and leaves every strand unreadable.
    explicit StrandOffsets(const IHair& hair);

    int GetStrandCount() const { return int(firstVertices_.size()); }
    // First vertex and point count of a strand as the hair gives them (0 where the hair cannot give them).
    int GetFirstVertex(int strand) const { return firstVertices_[std::size_t(strand)]; }
    int GetPointCount(int strand) const { return pointCounts_[std::size_t(strand)]; }
    // Whether the strand's range could be read and lies within the hair's vertices.
    bool IsReadable(int strand) const { return readable_[std::size_t(strand)] != 0; }

    // Makes a strand unreadable (its points could not be read after all).
    void MarkUnreadable(int strand) { readable_[std::size_t(strand)] = 0; }

    // The strand's part of an array with one element per vertex of the hair (empty for an unreadable strand).
    template <typename T>
    StrandSlice<T> Slice(T* perVertex, int strand) const
    {
        if (!IsReadable(strand))
        {
            return StrandSlice<T>();
        }
        return StrandSlice<T>(perVertex + GetFirstVertex(strand), GetPointCount(strand));
    }

private:
    UnsetVector<int> firstVertices_;
    UnsetVector<int> pointCounts_;
    UnsetVector<unsigned char> readable_;
};

} // namespace Hirsuvel
} // namespace Zantiv
