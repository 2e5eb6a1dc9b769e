// Where each strand's points lie in the hair's per-vertex arrays: the first vertex and point count of every strand,
// read from the hair once, so that a strand's points, widths or frames are a slice of one array instead of a copy
// made per strand.
#pragma once

#include "Private/Hair/UnsetVector.h"

#include <cstddef>
#include <memory>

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
    // The three per-strand arrays, shared by copies of the offsets until one of them marks a strand unreadable.
    struct Table
    {
        UnsetVector<int> firstVertices;
        UnsetVector<int> pointCounts;
        UnsetVector<unsigned char> readable;
    };

    StrandOffsets() = default;
    // The first vertex and point count of every strand of the hair. The project's own hair keeps the table of its
    // current layout and shares it with every reader until the layout changes (see CommonHairSA); any other hair is
    // read as by Read. Propagates allocation failures.
    explicit StrandOffsets(const IHair& hair);
    // Shares a table read before (null: no strands).
    explicit StrandOffsets(std::shared_ptr<const Table> table);

    // Reads the first vertex and point count of every strand of the hair (two calls per block of strands, blocks in
    // parallel). A strand whose range the hair cannot give, or whose range does not lie within the hair's vertices,
    // is unreadable: its slices are empty. A read that throws is reported and leaves every strand unreadable; read
    // tells which (false after a throw).
    static std::shared_ptr<const Table> Read(const IHair& hair, bool& read);

    int GetStrandCount() const { return strandCount_; }
    // First vertex and point count of a strand as the hair gives them (0 where the hair cannot give them).
    int GetFirstVertex(int strand) const { return firstVertices_[strand]; }
    int GetPointCount(int strand) const { return pointCounts_[strand]; }
    // Whether the strand's range could be read and lies within the hair's vertices.
    bool IsReadable(int strand) const { return readable_[strand] != 0; }
    // Every strand's first vertex and point count, strand by strand (null without strands).
    const int* GetFirstVertices() const { return firstVertices_; }
    const int* GetPointCounts() const { return pointCounts_; }

    // Makes a strand unreadable (its points could not be read after all). The first call on offsets that share
    // their table with others copies it (these offsets only change); call MakeOwn first before marking strands
    // from several threads at once.
    void MarkUnreadable(int strand);
    // Gives these offsets a table of their own (a copy when another holder shares it), so that marking strands
    // changes no other offsets. Propagates allocation failures.
    void MakeOwn();
    // Whether both offsets read one table (a snapshot; for tests and diagnostics).
    bool SharesTableWith(const StrandOffsets& other) const { return table_ != nullptr && table_ == other.table_; }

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
    void Point(const Table* table);

    std::shared_ptr<const Table> table_;
    // The table's arrays.
    const int* firstVertices_ = nullptr;
    const int* pointCounts_ = nullptr;
    const unsigned char* readable_ = nullptr;
    int strandCount_ = 0;
};

} // namespace Hirsuvel
} // namespace Zantiv
