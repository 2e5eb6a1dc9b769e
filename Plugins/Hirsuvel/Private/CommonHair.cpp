// CommonHair: copying by groups and the older-interface operations over the arrays of CommonHairSA.
#include "Plugins/Hirsuvel/Private/CommonHair.h"

#include "NativeTools/Assert.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"

#include <climits>
#include <cstdint>

#include <stdexcept>
#include <typeinfo>

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

using Zantiv::Hirsuvel::GuideDependency;
using Zantiv::Hirsuvel::MeshSurfacePosition;
using Zantiv::Hirsuvel::StrandTopology;
using Zantiv::Hirsuvel::UnsetVector;

namespace
{
constexpr unsigned NoIndex = 0xFFFFFFFFu;

bool IsIndexBelow(int index, std::size_t size)
{
    return index >= 0 && std::size_t(index) < size;
}
} // namespace

CommonHair::CommonHair() = default;

CommonHair::~CommonHair() = default;

void CommonHair::CopyFrom(const IHair& source, bool copyVertices, bool copyTopology, bool copySelection,
                          bool copyTextureCoordinates, bool copyChannels)
{
    // Only another CommonHair has the arrays to share; the cast fails before anything is copied.
    static_cast<void>(dynamic_cast<const CommonHair&>(source));
    HairBase::CopyFrom(source, copyVertices, copyTopology, copySelection, copyTextureCoordinates, copyChannels);
}

void CommonHair::Clear()
{
    surfaceDependencies_.Clear();
    oldGuideDependency_.Clear();
    {
        std::lock_guard<std::mutex> guard(guideDependency2Mutex_);
        guideDependency2Indices_.Clear();
        guideDependency2Guides_.Clear();
    }
    textureCoordinates_.Clear();
    perStrandRotationAngles_.Clear();
    perVertexData_.Clear();
    perStrandData_.Clear();
    vertexWidths_.Clear();
    strandIds_.Clear();
    strandIdsToIndices_.Clear();
    selectedStrandIds_.Clear();
    hiddenStrandIds_.Clear();
    frozenStrandIds_.Clear();
    strandGroups_.Clear();
    vertices_.Clear();
    strandTopologies_.Clear();
    strandToObjectTransforms_.Clear();
    appliedRotationAngles_.Clear();
    InvalidateVertexStrandIndices();
    InvalidateCaches();
}

const StrandTopology& CommonHair::GetStrandTopology(int strandIndex) const
{
    const UnsetVector<StrandTopology>& topologies = strandTopologies_.Read();
    if (!IsIndexBelow(strandIndex, topologies.size()))
    {
        RaiseAssertFailure<std::out_of_range>("strandIndex < strandTopologies_.Read().size()", "", ZANTIV_LOCATION);
    }
    return topologies[std::size_t(strandIndex)];
}

void CommonHair::SetStrandTopology(int strandIndex, const StrandTopology& topology)
{
    if (!IsIndexBelow(strandIndex, strandTopologies_.Read().size()))
    {
        ReportCheckFailure(ZANTIV_LOCATION, "strandIndex < strandTopologies_.Read().size()", nullptr);
        return;
    }
    strandTopologies_.Write()[std::size_t(strandIndex)] = topology;
    InvalidateVertexStrandIndices();
}

const SurfaceDependency* CommonHair::GetSurfaceDependency__deprecated(int strandIndex) const
{
    thread_local SurfaceDependency record{0, -1, {0.0, 0.0, 0.0, 1.0}};
    const std::size_t surfaceDependencySize = surfaceDependencies_.Read().size();
    if (!IsIndexBelow(strandIndex, surfaceDependencySize))
    {
        RaiseAssertFailure<std::out_of_range>("int( strandIndex ) < surfaceDependencySize", "", ZANTIV_LOCATION);
    }
    MeshSurfacePosition position;
    if (GetSurfaceDependencies(strandIndex, 1, &position))
    {
        record = ToSurfaceDependency(position);
    }
    return &record;
}

void CommonHair::SetSurfaceDependency__deprecated(int strandIndex, const SurfaceDependency& dependency)
{
    if (!IsIndexBelow(strandIndex, surfaceDependencies_.Read().size()))
    {
        ReportCheckFailure(ZANTIV_LOCATION, "strandIndex < surfaceDependencies_.Read().size()", nullptr);
        return;
    }
    surfaceDependencies_.Write()[std::size_t(strandIndex)] = ToMeshSurfacePosition(dependency);
    InvalidateCaches();
}

void CommonHair::SetSurfaceDependencies(const SurfaceDependency* source, int count, int destinationStartIndex)
{
    if (source == nullptr)
    {
        ReportCheckFailure(ZANTIV_LOCATION, "source != nullptr", nullptr);
        return;
    }
    if (!KeepsSurfaceDependency())
    {
        return;
    }
    const std::size_t size = surfaceDependencies_.Read().size();
    if (destinationStartIndex < 0 || count < 0 ||
        std::uint64_t(destinationStartIndex) + std::uint64_t(count) > std::uint64_t(size))
    {
        ReportCheckFailure(ZANTIV_LOCATION, "destinationStartIndex + count <= surfaceDependencies_.Read().size()",
                           nullptr);
        return;
    }
    if (count == 0)
    {
        return;
    }
    // The records overwrite their range only: the dependencies after it belong to other strands and stay.
    UnsetVector<MeshSurfacePosition>& positions = surfaceDependencies_.Write();
    for (int i = 0; i < count; ++i)
    {
        positions[std::size_t(destinationStartIndex + i)] = ToMeshSurfacePosition(source[i]);
    }
    InvalidateCaches();
}

const GuideDependency* CommonHair::GetGuideDependency__deprecated(int strandIndex)
{
    if (!IsIndexBelow(strandIndex, guideDependency2Indices_.Read().size()))
    {
        RaiseAssertFailure<std::out_of_range>("strandIndex < guideDependency2Indices_.Read().size()", "",
                                              ZANTIV_LOCATION);
    }
    GuideDependency record{{-1, -1, -1}, {0.0f, 0.0f, 0.0f}};
    GetGuideDependencies(strandIndex, 1, &record);
    UnsetVector<GuideDependency>& records = oldGuideDependency_.Write();
    if (records.size() < std::size_t(strandIndex) + 1)
    {
        records.resize(std::size_t(strandIndex) + 1, GuideDependency{{0, 0, 0}, {0.0f, 0.0f, 0.0f}});
    }
    records[std::size_t(strandIndex)] = record;
    return &records[std::size_t(strandIndex)];
}

void CommonHair::SetGuideDependency__deprecated(int strandIndex, const GuideDependency& dependency)
{
    if (!IsIndexBelow(strandIndex, guideDependency2Indices_.Read().size()))
    {
        ReportCheckFailure(ZANTIV_LOCATION, "strandIndex < guideDependency2Indices_.Read().size()", nullptr);
        return;
    }
    SetGuideDependencies(strandIndex, 1, &dependency);
}

// Vertices -------------------------------------------------------------------------------------------------------

void CommonHair::AddVertices(const MPoint* points, int count)
{
    const int oldCount = GetVertexCount();
    if (!ZANTIV_CHECK(count >= 0 && (count == 0 || points != nullptr)) ||
        !ZANTIV_CHECK(std::int64_t(oldCount) + count <= INT_MAX))
    {
        return;
    }
    if (count > 0)
    {
        std::vector<Vector3> converted(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
        {
            converted[std::size_t(i)] = Autodesk::Maya::ToVector3(points[i]);
        }
        SetVertexCount(oldCount + count);
        SetVertices(oldCount, count, converted.data(), Zantiv::Hirsuvel::CoordinateSpace_Strand);
    }
    InvalidateVertexStrandIndices();
    UpdateVertexLookupTable();
    UpdateBoundingBox();
}

// Vertex-to-strand look-up ---------------------------------------------------------------------------------------

bool CommonHair::UpdateVertexLookupTable()
{
    return UsesVertexLookupTable() ? ValidateVertexStrandIndices() : false;
}

bool CommonHair::BuildVertexLookupTable()
{
    SetUsesVertexLookupTable(true);
    UpdateVertexLookupTable();
    return true;
}

unsigned CommonHair::GetFirstVertexIndex(int strandIndex) const
{
    if (HairBaseSA::UsesStrandTopology())
    {
        const UnsetVector<StrandTopology>& topologies = strandTopologies_.Read();
        return IsIndexBelow(strandIndex, topologies.size())
                   ? unsigned(topologies[std::size_t(strandIndex)].firstVertexIndex)
                   : NoIndex;
    }
    if (usesGlobalStrandPointCount_)
    {
        return strandIndex >= 0 ? unsigned(strandIndex) * unsigned(globalStrandPointCount_) : NoIndex;
    }
    return 0;
}

unsigned CommonHair::GetVertexStrandIndex(int vertexIndex) const
{
    if (usesGlobalStrandPointCount_)
    {
        if (globalStrandPointCount_ <= 0 || vertexIndex < 0)
        {
            return NoIndex;
        }
        return unsigned(vertexIndex / globalStrandPointCount_);
    }
    if (!usesVertexLookupTable_)
    {
        return NoIndex;
    }
    if (!const_cast<CommonHair*>(this)->ValidateVertexStrandIndices())
    {
        ReportCheckFailure(ZANTIV_LOCATION, "const_cast<CommonHair*>( this )->ValidateVertexStrandIndices()", nullptr);
        return NoIndex;
    }
    int strand = -1;
    if (!GetVertexStrandIndices(vertexIndex, 1, &strand) || strand < 0)
    {
        return NoIndex;
    }
    return unsigned(strand);
}

bool CommonHair::TryGetVertexStrandIndex(int vertexIndex, int& strandIndex) const
{
    if (usesVertexLookupTable_)
    {
        // The table is built first when it is stale, and the vertex must lie within it.
        if (!const_cast<CommonHair*>(this)->ValidateVertexStrandIndices())
        {
            return false;
        }
        int strand = -1;
        if (!GetVertexStrandIndices(vertexIndex, 1, &strand))
        {
            return false;
        }
        strandIndex = strand;
        return true;
    }
    if (usesGlobalStrandPointCount_ && globalStrandPointCount_ > 0 && vertexIndex >= 0)
    {
        strandIndex = vertexIndex / globalStrandPointCount_;
        return true;
    }
    return false;
}

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
