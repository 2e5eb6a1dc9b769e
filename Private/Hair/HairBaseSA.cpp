#include "Private/Hair/HairBaseSA.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Private/Frames/PointTransforms.h"
#include "Private/Frames/StrandSpaceConversions.h"
#include "Private/Hair/StrandOffsets.h"
#include "Private/Hair/Utilities.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <stdexcept>
#include <typeinfo>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
bool IsConvertibleSpace(int space)
{
    return space == CoordinateSpace_Strand || space == CoordinateSpace_Object;
}

Geometry::Box<3, float> ZeroBox()
{
    return Geometry::Box<3, float>(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f));
}

// Maps the points of count strands (stored from firstVertices, pointCounts each) into space by what
// GetSpaceConversion gives for each transform: into strand space through inverses worked out a batch of strands at a
// time, into object space by each frame where it lies (a copy only to repair a zero axis).
void ConvertStrandsWhereStored(Vector3* stored, const StrandTransform* transforms, const int* firstVertices,
                               const int* pointCounts, int count, int space)
{
    if (space != CoordinateSpace_Strand)
    {
        for (int k = 0; k < count; ++k)
        {
            StrandTransform repaired;
            TransformPoints(GetObjectSpaceConversion(transforms[k], repaired), stored + firstVertices[k],
                            pointCounts[k]);
        }
        return;
    }
    constexpr int batch = 64;
    StrandTransform conversions[batch];
    for (int first = 0; first < count; first += batch)
    {
        const int n = std::min(batch, count - first);
        GetStrandSpaceConversions(transforms + first, n, conversions);
        for (int j = 0; j < n; ++j)
        {
            TransformPoints(conversions[j], stored + firstVertices[first + j], pointCounts[first + j]);
        }
    }
}
} // namespace

HairBaseSA::HairBaseSA()
    : boundingBox_(ZeroBox())
{
}

HairBaseSA::~HairBaseSA() = default;

// Copying --------------------------------------------------------------------------------------------------------

void HairBaseSA::CopyFrom(const IHair& source, bool copyVertices, bool copyTopology, bool, bool, bool copyChannels)
{
    const HairBaseSA& other = dynamic_cast<const HairBaseSA&>(source);
    if (copyTopology)
    {
        SetHasStrandToObjectTransforms(other.hasStrandToObjectTransforms_);
        SetUsesStrandTopology(other.usesStrandTopology_);
        SetHasSurfaceDependency(other.hasSurfaceDependency_);
        SetHasGuideDependency(other.hasGuideDependency_);
        SetUsesStrandIds(other.hasStrandIds_);
        globalStrandPointCount_ = other.globalStrandPointCount_;
        usesTopologyOrientation_ = other.usesTopologyOrientation_;
        SetUsingPerStrandRotationAngles(other.usesPerStrandRotationAngles_);
        appliedRotationAngles_.Assign(other.appliedRotationAngles_);
    }
    if (copyVertices)
    {
        SetCoordinateSpaceValue(other.coordinateSpace_);
        usesTopologyOrientation_ = other.usesTopologyOrientation_;
        usesFixedFrameUpVector_ = other.usesFixedFrameUpVector_;
        vertexToObjectTransforms_.Assign(other.vertexToObjectTransforms_);
        strandTransformsValid_.store(other.strandTransformsValid_.load());
        strandTransformsComputed_.store(other.strandTransformsComputed_.load());
        SetHasWidths(other.hasWidths_);
        SetUsingPerStrandRotationAngles(other.usesPerStrandRotationAngles_);
        // The box travels with its valid flag: a box copied without it could be taken for this hair's own.
        std::lock_guard<std::mutex> guard(other.boundingBoxMutex_);
        boundingBox_ = other.boundingBox_;
        boundingBoxValid_.store(other.boundingBoxValid_.load());
    }
    if (copyChannels)
    {
        SetHasStrandGroups(other.hasStrandGroups_);
    }
}

// Flags ----------------------------------------------------------------------------------------------------------

void HairBaseSA::SetUsesStrandTopology(bool on)
{
    usesStrandTopology_ = on;
    usesGlobalStrandPointCount_ = !on;
}

void HairBaseSA::ValidateStrandToObjectTransforms__deprecated()
{
    ZANTIV_FAIL("ValidateStrandToObjectTransforms__deprecated is not supported");
    throw std::logic_error("Assert failed");
}

void HairBaseSA::InvalidateCaches()
{
    strandTransformsValid_.store(false);
    boundingBoxValid_.store(false);
}

// Strand points --------------------------------------------------------------------------------------------------

StrandTransform HairBaseSA::GetStrandToObjectTransform(int strand) const
{
    return Hirsuvel::GetStrandToObjectTransform(*this, strand);
}

bool HairBaseSA::GetStrandPointRange(int strand, int firstPoint, int count, int& firstVertex) const
{
    if (strand < 0 || strand >= GetStrandCount())
    {
        return false;
    }
    int pointCount = 0;
    if (!GetStrandFirstVertexIndices(strand, 1, &firstVertex) || !GetStrandPointCounts(strand, 1, &pointCount))
    {
        return false;
    }
    return ZANTIV_CHECK(firstPoint >= 0 && count >= 0 && firstPoint + count <= pointCount);
}

bool HairBaseSA::GetStrandPoints(int strand, int firstPoint, int count, Vector3* out, int space) const
{
    int firstVertex = 0;
    if (!GetStrandPointRange(strand, firstPoint, count, firstVertex))
    {
        return false;
    }
    const int storedSpace = coordinateSpace_;
    if (!GetVertices(firstVertex + firstPoint, count, out, storedSpace))
    {
        return false;
    }
    if (space == storedSpace || !hasStrandToObjectTransforms_)
    {
        return true;
    }
    if (!ZANTIV_CHECK(IsConvertibleSpace(space) && IsConvertibleSpace(storedSpace)))
    {
        return false;
    }
    TransformPoints(GetSpaceConversion(GetStrandToObjectTransform(strand), space), out, count);
    return true;
}

bool HairBaseSA::SetStrandPoints(int strand, int firstPoint, int count, const Vector3* values, int space)
{
    int firstVertex = 0;
    if (!GetStrandPointRange(strand, firstPoint, count, firstVertex))
    {
        return false;
    }
    const int storedSpace = coordinateSpace_;
    if (space == storedSpace || !hasStrandToObjectTransforms_)
    {
        return SetVertices(firstVertex + firstPoint, count, values, space);
    }
    if (!ZANTIV_CHECK(IsConvertibleSpace(space) && IsConvertibleSpace(storedSpace)))
    {
        return false;
    }
    const StrandTransform conversion = GetSpaceConversion(GetStrandToObjectTransform(strand), storedSpace);
    // Converted in blocks on the stack: no allocation per strand.
    constexpr int blockSize = 64;
    Vector3 converted[blockSize];
    for (int start = 0; start < count; start += blockSize)
    {
        const int blockCount = std::min(blockSize, count - start);
        std::copy_n(values + start, blockCount, converted);
        TransformPoints(conversion, converted, blockCount);
        if (!SetVertices(firstVertex + firstPoint + start, blockCount, converted, storedSpace))
        {
            return false;
        }
    }
    return true;
}

bool HairBaseSA::StrandIdsToIndices(const unsigned* values, int count, int* out) const
{
    if (count <= 0)
    {
        return true;
    }
    if (hasStrandIds_)
    {
        return GetStrandIndices(values, count, out);
    }
    for (int i = 0; i < count; ++i)
    {
        out[i] = int(values[i]);
    }
    return true;
}

// Bounding box ---------------------------------------------------------------------------------------------------

Geometry::Box<3, float> HairBaseSA::GetBoundingBox() const
{
    if (boundingBoxValid_.load(std::memory_order_acquire))
    {
        return boundingBox_;
    }
    std::lock_guard<std::mutex> guard(boundingBoxMutex_);
    if (boundingBoxValid_.load(std::memory_order_relaxed))
    {
        return boundingBox_;
    }
    const int vertexCount = GetVertexCount();
    if (GetStrandCount() <= 0 || vertexCount <= 0)
    {
        boundingBox_ = ZeroBox();
        boundingBoxValid_.store(true, std::memory_order_release);
        return boundingBox_;
    }

    // The box is taken over the vertices read in object space; the stored vertices are left as they are.
    Vector3 first;
    GetVertices(0, 1, &first, CoordinateSpace_Object); // builds the look-up tables ahead of the parallel reads
    constexpr int blockSize = 4096;
    const int blockCount = (vertexCount + blockSize - 1) / blockSize;
    std::vector<Geometry::Box<3, float>> partial(static_cast<std::size_t>(blockCount),
                                                 Geometry::Box<3, float>::makeEmpty());
    const UpdateWorkLink* const work = CurrentUpdateWork();
    const bool measured = ParallelFor(0, blockCount,
                                      [&](int firstBlock, int lastBlock)
                                      {
                                          const UpdateWorkScope scope(work);
                                          std::vector<Vector3> buffer(static_cast<std::size_t>(blockSize));
                                          for (int block = firstBlock; block < lastBlock; ++block)
                                          {
                                              const int start = block * blockSize;
                                              const int count = std::min(blockSize, vertexCount - start);
                                              if (!GetVertices(start, count, buffer.data(), CoordinateSpace_Object))
                                              {
                                                  continue;
                                              }
                                              Geometry::Box<3, float>& box = partial[std::size_t(block)];
                                              for (int i = 0; i < count; ++i)
                                              {
                                                  box.expand(buffer[std::size_t(i)]);
                                              }
                                          }
                                      });
    Geometry::Box<3, float> box(Vector3(FLT_MAX, FLT_MAX, FLT_MAX), Vector3(-FLT_MAX, -FLT_MAX, -FLT_MAX));
    for (const Geometry::Box<3, float>& part : partial)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            box.min()[axis] = std::min(box.min()[axis], part.min()[axis]);
            box.max()[axis] = std::max(box.max()[axis], part.max()[axis]);
        }
    }
    for (int axis = 0; axis < 3; ++axis)
    {
        if (box.max()[axis] - box.min()[axis] > 9999999.0f)
        {
            ZANTIV_LOG_ERROR("Warning: Hirsuvel hair bounding box is too big");
            break;
        }
    }
    boundingBox_ = box;
    // A box missing a block that threw (reported) is given but not kept: the next call measures again.
    boundingBoxValid_.store(measured, std::memory_order_release);
    return boundingBox_;
}

// Coordinate space -----------------------------------------------------------------------------------------------

void HairBaseSA::SetCoordinateSpace(int space)
{
    if (BeginCoordinateSpaceChange(space))
    {
        ConvertStrandBlocks(GetStrandCount(), GetVertexCount(), space);
    }
}

bool HairBaseSA::BeginCoordinateSpaceChange(int space)
{
    if (space == coordinateSpace_)
    {
        return false;
    }
    const int strandCount = GetStrandCount();
    if (strandCount <= 0)
    {
        SetCoordinateSpaceValue(space);
        return false;
    }
    if (!hasStrandToObjectTransforms_)
    {
        return false;
    }
    if (!ZANTIV_CHECK(IsConvertibleSpace(space) && IsConvertibleSpace(coordinateSpace_)))
    {
        return false;
    }
    // Brings the transforms up to date and checks that every strand's transform and point range can be read (the
    // reads are of whole arrays, so the last strand's read stands for all of them): the conversion then reads and
    // converts without a whole-hair copy and cannot fail part way.
    StrandTransform probe;
    try
    {
        if (!GetStrandToObjectTransforms(0, 1, &probe) || !GetStrandToObjectTransforms(strandCount - 1, 1, &probe))
        {
            return false;
        }
    }
    catch (const std::exception&)
    {
        return false;
    }
    if (space == coordinateSpace_)
    {
        return false;
    }
    int probeValue = 0;
    if (!GetStrandFirstVertexIndices(strandCount - 1, 1, &probeValue) ||
        !GetStrandPointCounts(strandCount - 1, 1, &probeValue))
    {
        return false;
    }
    SetCoordinateSpaceValue(space);
    const int vertexCount = GetVertexCount();
    if (vertexCount <= 0)
    {
        return false;
    }
    // Unshares the vertex array on this thread so that no clone happens while strands are converted.
    Vector3 vertex;
    GetVertices(0, 1, &vertex, space);
    SetVertices(0, 1, &vertex, space);
    return true;
}

void HairBaseSA::ConvertStoredStrands(int firstStrand, int lastStrand, int space)
{
    ConversionBuffers buffers;
    ConvertStrands(firstStrand, lastStrand, GetVertexCount(), space, buffers);
}

void HairBaseSA::ConvertStoredStrands(int firstStrand, int lastStrand, int space, const StrandOffsets& offsets)
{
    ConversionBuffers buffers;
    ConvertStrands(firstStrand, lastStrand, GetVertexCount(), space, buffers, &offsets);
}

void HairBaseSA::ConvertStrands(int firstStrand, int lastStrand, int vertexCount, int space, ConversionBuffers& buffers,
                                const StrandOffsets* offsets)
{
    // The range's transforms (where they lie when the hair allows it) and point ranges are read in one call each
    // (the caller's probes make the reads succeed); a range that cannot be read is left as stored.
    const int strands = lastStrand - firstStrand;
    if (strands <= 0)
    {
        return;
    }
    const StrandTransform* transforms = GetStrandToObjectTransformsInPlace(firstStrand, strands);
    if (transforms == nullptr)
    {
        buffers.transforms.resize(std::size_t(strands));
        if (!GetStrandToObjectTransforms(firstStrand, strands, buffers.transforms.data()))
        {
            return;
        }
        transforms = buffers.transforms.data();
    }
    if (offsets != nullptr && firstStrand >= 0 && lastStrand <= offsets->GetStrandCount())
    {
        buffers.rangeFirstVertices = offsets->GetFirstVertices() + firstStrand;
        buffers.rangePointCounts = offsets->GetPointCounts() + firstStrand;
    }
    else
    {
        buffers.firstVertices.resize(std::size_t(strands));
        buffers.pointCounts.resize(std::size_t(strands));
        if (!GetStrandFirstVertexIndices(firstStrand, strands, buffers.firstVertices.data()) ||
            !GetStrandPointCounts(firstStrand, strands, buffers.pointCounts.data()))
        {
            return;
        }
        buffers.rangeFirstVertices = buffers.firstVertices.data();
        buffers.rangePointCounts = buffers.pointCounts.data();
    }
    const int* const firstVertices = buffers.rangeFirstVertices;
    const int* const pointCounts = buffers.rangePointCounts;
    const auto readable = [&](int k)
    {
        const std::int64_t first = firstVertices[k];
        const int count = pointCounts[k];
        return count > 0 && first >= 0 && first + count <= vertexCount;
    };
    // Strands whose points follow one another are read and written back together, up to a block of points.
    constexpr int blockPoints = 4096;
    int k = 0;
    while (k < strands)
    {
        if (!readable(k))
        {
            ++k;
            continue;
        }
        const int first = firstVertices[k];
        int end = k + 1;
        int count = pointCounts[k];
        while (end < strands && readable(end) && firstVertices[end] == first + count &&
               count + pointCounts[end] <= blockPoints)
        {
            count += pointCounts[end];
            ++end;
        }
        ConvertFollowingStrands(k, end, space, transforms, buffers);
        k = end;
    }
}

void HairBaseSA::ConvertFollowingStrands(int begin, int end, int space, const StrandTransform* transforms,
                                         ConversionBuffers& buffers)
{
    if (Vector3* stored = GetVerticesForConversion())
    {
        ConvertStrandsWhereStored(stored, transforms + begin, buffers.rangeFirstVertices + begin,
                                  buffers.rangePointCounts + begin, end - begin, space);
        return;
    }
    const int first = buffers.rangeFirstVertices[begin];
    const int count = buffers.rangeFirstVertices[end - 1] + buffers.rangePointCounts[end - 1] - first;
    std::vector<Vector3>& points = buffers.points;
    points.resize(std::size_t(count));
    // A block the hair will not give or take as a whole is done strand by strand, as each strand alone would be.
    const bool wholeRead = GetVertices(first, count, points.data(), space);
    for (int k = begin; k < end; ++k)
    {
        const int strandFirst = buffers.rangeFirstVertices[k];
        const int strandCount = buffers.rangePointCounts[k];
        Vector3* strandPoints = points.data() + (strandFirst - first);
        if (!wholeRead && !GetVertices(strandFirst, strandCount, strandPoints, space))
        {
            continue;
        }
        TransformPoints(GetSpaceConversion(transforms[k], space), strandPoints, strandCount);
        if (!wholeRead)
        {
            SetVertices(strandFirst, strandCount, strandPoints, space);
        }
    }
    if (wholeRead && !SetVertices(first, count, points.data(), space))
    {
        for (int k = begin; k < end; ++k)
        {
            const int strandFirst = buffers.rangeFirstVertices[k];
            SetVertices(strandFirst, buffers.rangePointCounts[k], points.data() + (strandFirst - first), space);
        }
    }
}

void HairBaseSA::ConvertStrandBlocks(int strandCount, int vertexCount, int space)
{
    // Strands go in blocks of this many, each block's transforms and point ranges read into buffers of its own.
    constexpr int blockSize = 1024;
    const int blockCount = (strandCount + blockSize - 1) / blockSize;
    // The caller's probes make every read below succeed, so a block can only throw for want of memory; the loop
    // reports that, and the space has no way back to the caller (SetCoordinateSpace gives no result).
    const UpdateWorkLink* const work = CurrentUpdateWork();
    static_cast<void>(ParallelFor(0, blockCount,
                                  [&](int firstBlock, int lastBlock)
                                  {
                                      const UpdateWorkScope scope(work);
                                      ConversionBuffers buffers;
                                      for (int block = firstBlock; block < lastBlock; ++block)
                                      {
                                          const int blockFirst = block * blockSize;
                                          ConvertStrands(blockFirst, std::min(strandCount, blockFirst + blockSize),
                                                         vertexCount, space, buffers);
                                      }
                                  }));
}

// Generic strand data --------------------------------------------------------------------------------------------

bool HairBaseSA::GetStrandData(int kind, int firstStrand, int count, void* data) const
{
    switch (kind)
    {
    case StrandDataKind_GuideEntryCount:
        return data != nullptr && GetGuideDependencyEntryCount(firstStrand, count, static_cast<int*>(data));
    case StrandDataKind_GuideEntries:
    {
        if (data == nullptr)
        {
            return false;
        }
        const auto& record = *static_cast<const GuideDependencyEntriesOutput*>(data);
        return GetGuideDependencyEntries(firstStrand, count, record.offsets, record.capacity, record.pairs);
    }
    case StrandDataKind_RootPositions:
        return data != nullptr && GetRootPositions(firstStrand, count, static_cast<Vector3*>(data));
    default:
        return false;
    }
}

bool HairBaseSA::SetStrandData(int kind, int firstStrand, int count, const void* data)
{
    if (kind != StrandDataKind_SetGuideEntries || data == nullptr)
    {
        return false;
    }
    const auto& record = *static_cast<const GuideDependencyEntriesInput*>(data);
    return SetGuideDependencyEntries(firstStrand, count, record.offsets, record.pairCount, record.pairs);
}

} // namespace Hirsuvel
} // namespace Zantiv
