// HairBase: construction, copying, the older-interface operations it implements itself and the texture
// coordinates of strand points.
#include "Plugins/Hirsuvel/Private/HairBase.h"

#include "NativeTools/Assert.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"
#include "Private/Maps/ITextureMapSA.h"
#include "Private/Mesh/IPolygonMeshSA.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <typeinfo>

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

using Autodesk::Maya::ToMMatrix;
using Autodesk::Maya::ToMPoint;
using Autodesk::Maya::ToVector3;
using Autodesk::Maya::ToXform3;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::CoordinateSpace_Strand;
using Zantiv::Hirsuvel::GuideDependency;
using Zantiv::Hirsuvel::MeshSurfacePosition;

namespace
{
const HairBase::Vector3 Zero(0.0f, 0.0f, 0.0f);

// The vertex of a strand's point from the strand's first vertex; -1 when the strand has none (0xFFFFFFFF) or the
// sum leaves the range of vertex indices, so that such points are refused instead of wrapping onto another vertex.
int StrandPointVertex(unsigned firstVertex, int pointIndex)
{
    if (firstVertex == 0xFFFFFFFFu)
    {
        return -1;
    }
    const std::int64_t vertex = std::int64_t(firstVertex) + pointIndex;
    return vertex >= 0 && vertex <= INT_MAX ? int(vertex) : -1;
}

// A surface position that names a base strand: finite or -infinite components, the third below -0.5.
bool HangsOnStrand(const MeshSurfacePosition& position)
{
    for (int k = 0; k < 3; ++k)
    {
        const float value = position.barycentricCoordinate[k];
        if (std::isnan(value) || value == std::numeric_limits<float>::infinity())
        {
            return false;
        }
    }
    return position.barycentricCoordinate[2] < -0.5f && position.faceIndex != -1;
}
} // namespace

HairBase::HairBase() = default;

HairBase::~HairBase() = default;

// Distribution mesh -----------------------------------------------------------------------------------------------

void HairBase::SetDistributionMesh(const DistributionMeshSlot& mesh)
{
    // The slot may be this hair's own (GetDistributionMesh): take the pointer before the owner can change.
    IPolygonMeshSA* const given = mesh;
    if (given == distributionMesh_)
    {
        return;
    }
    distributionMeshOwner_ = given != nullptr ? ShareDistributionMesh(*given) : nullptr;
    distributionMesh_ = distributionMeshOwner_ != nullptr ? distributionMeshOwner_.get() : given;
}

std::shared_ptr<Zantiv::Hirsuvel::IPolygonMeshSA> HairBase::ShareDistributionMesh(const IPolygonMeshSA&) const
{
    return nullptr;
}

void HairBase::CopyDistributionMesh(const HairBase& source)
{
    if (source.distributionMeshOwner_ != nullptr)
    {
        distributionMeshOwner_ = source.distributionMeshOwner_;
        distributionMesh_ = source.distributionMesh_;
        return;
    }
    SetDistributionMesh(source.distributionMesh_);
}

// Copying --------------------------------------------------------------------------------------------------------

void HairBase::CopyFrom(const IHair& source, bool copyVertices, bool copyTopology, bool copySelection,
                        bool copyTextureCoordinates, bool copyChannels)
{
    const HairBase& other = dynamic_cast<const HairBase&>(source);
    if (&other != this)
    {
        CopyDistributionMesh(other);
        SetGuides(other.GetGuides());
    }
    CommonHairSA::CopyFrom(source, copyVertices, copyTopology, copySelection, copyTextureCoordinates, copyChannels);
    if (copyVertices || copyTopology)
    {
        vertexLookupTableValid_.store(false);
    }
}

void HairBase::CopyFrom(const IHair__deprecated& other, bool copyVertices, bool copyTopology, bool copySelection,
                        bool copyChannels)
{
    const IHair& source = dynamic_cast<const IHair&>(other);
    CopyFrom(source, copyVertices, copyTopology, copySelection, false, copyChannels);
}

IHair__deprecated* HairBase::Clone(bool copyVertices, bool copyTopology, bool copySelection, bool copyChannels) const
{
    std::unique_ptr<HairBaseSA> created(CreateNew());
    HairBase* hair = dynamic_cast<HairBase*>(created.get());
    if (!ZANTIV_CHECK(hair != nullptr))
    {
        return nullptr;
    }
    hair->CopyFrom(static_cast<const IHair__deprecated&>(*this), copyVertices, copyTopology, copySelection,
                   copyChannels);
    created.release();
    return hair;
}

// Older interface ------------------------------------------------------------------------------------------------

void HairBase::UpdateStrandTransformationsFromDistributionMesh__deprecated()
{
    RaiseAssertFailure<std::logic_error>(nullptr, "Assert failed", ZANTIV_LOCATION);
}

void HairBase::ValidateStrandTransforms__deprecated()
{
    RaiseAssertFailure<std::logic_error>(nullptr, "Assert failed", ZANTIV_LOCATION);
}

bool HairBase::GetTextureCoordinates__deprecated2()
{
    ReportCheckFailure(ZANTIV_LOCATION, nullptr, nullptr);
    return false;
}

float HairBase::GetPointData__deprecated()
{
    ReportCheckFailure(ZANTIV_LOCATION, nullptr, nullptr);
    return 0.0f;
}

void HairBase::SetUsesVertexLookupTable(bool on)
{
    usesVertexLookupTable_ = on;
    vertexLookupTableValid_.store(false);
}

void HairBase::EnsureVertexLookupTable()
{
    if (!vertexLookupTableValid_.load())
    {
        UpdateVertexLookupTable();
        vertexLookupTableValid_.store(true);
    }
}

void HairBase::UpdateBoundingBox()
{
    boundingBoxValid_.store(false);
    HairBaseSA::GetBoundingBox();
}

const HairBase::StrandTransform* HairBase::GetVertexToObjectTransform(int vertexIndex)
{
    const std::vector<StrandTransform>& frames = vertexToObjectTransforms_.Read();
    if (vertexIndex < 0 || std::size_t(vertexIndex) >= frames.size())
    {
        RaiseAssertFailure<std::out_of_range>("vertexIndex < int( vertexToObjectTransforms_.Read().size() )", "",
                                              ZANTIV_LOCATION);
    }
    return &frames[std::size_t(vertexIndex)];
}

void HairBase::UpdateVertexToObjectTransforms()
{
    HairBaseSA::UpdateVertexToObjectTransforms(distributionMesh_);
}

// Older interface: host values --------------------------------------------------------------------------------

MMatrix HairBase::GetStrandTransform(int strandIndex) const
{
    if (!ZANTIV_CHECK(strandIndex >= 0 && strandIndex < GetStrandCount()))
    {
        return MMatrix();
    }
    return ToMMatrix(GetStrandToObjectTransform(strandIndex));
}

void HairBase::SetStrandTransform(int strandIndex, const MMatrix& transform)
{
    SetStrandTransforms(&transform, 1, strandIndex);
}

void HairBase::SetStrandTransforms(const MMatrix* transforms, int count, int firstStrand)
{
    if (!ZANTIV_CHECK(UsesPerStrandTransformations()) || !ZANTIV_CHECK(count == 0 || transforms != nullptr) ||
        !ZANTIV_CHECK(firstStrand >= 0 && count >= 0 &&
                      std::int64_t(firstStrand) + count <= std::int64_t(strandToObjectTransforms_.Read().size())))
    {
        return;
    }
    std::vector<StrandTransform> converted(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        converted[std::size_t(i)] = ToXform3(transforms[i]);
    }
    SetStrandToObjectTransforms(firstStrand, count, converted.data());
}

const MPoint& HairBase::GetVertex__deprecated(int vertexIndex) const
{
    thread_local MPoint record;
    const int vertexCount = GetVertexCount();
    if (vertexIndex < 0 || vertexIndex >= vertexCount)
    {
        RaiseAssertFailure<std::out_of_range>("int( vertexIndex ) < vertexCount", "", ZANTIV_LOCATION);
    }
    Vector3 point = Zero;
    GetVertices(vertexIndex, 1, &point, CoordinateSpace_Strand);
    record = ToMPoint(point);
    return record;
}

void HairBase::SetVertex(int vertexIndex, const MPoint& point)
{
    if (!ZANTIV_CHECK(vertexIndex >= 0 && vertexIndex < GetVertexCount()))
    {
        return;
    }
    const Vector3 value = ToVector3(point);
    SetVertices(vertexIndex, 1, &value, CoordinateSpace_Strand);
}

MPoint HairBase::GetStrandPoint(int strandIndex, int pointIndex) const
{
    return GetVertex__deprecated(StrandPointVertex(GetFirstVertexIndex(strandIndex), pointIndex));
}

void HairBase::SetStrandPoint(int strandIndex, int pointIndex, const MPoint& point)
{
    SetVertex(StrandPointVertex(GetFirstVertexIndex(strandIndex), pointIndex), point);
}

MPoint HairBase::GetStrandPointInObjectCoordinates(int strandIndex, int pointIndex) const
{
    // A point outside its strand is reported by the strand read itself.
    Vector3 point = Zero;
    if (!ZANTIV_CHECK(strandIndex >= 0 && strandIndex < GetStrandCount()) ||
        !GetStrandPoints(strandIndex, pointIndex, 1, &point, CoordinateSpace_Object))
    {
        return MPoint(0.0, 0.0, 0.0, 1.0);
    }
    return ToMPoint(point);
}

MBoundingBox HairBase::GetBoundingBox()
{
    const Geometry::Box<3, float> box = HairBaseSA::GetBoundingBox();
    if (box.isEmpty())
    {
        return MBoundingBox();
    }
    return MBoundingBox(ToMPoint(box.min()), ToMPoint(box.max()));
}

MPoint HairBase::GetDefaultVertexTextureCoordinate(int vertexIndex) const
{
    Vector3 value = Zero;
    if (GetTextureCoordinateChannelCount() > 0)
    {
        GetTextureCoordinates(0, vertexIndex, 1, &value, StrandDataType::PerVertex);
    }
    return ToMPoint(value);
}

MPoint HairBase::GetVertexTextureCoordinate(int vertexIndex, int channel) const
{
    return ToMPoint(ComputeVertexTextureCoordinate(vertexIndex, channel));
}

MPoint HairBase::GetTextureCoordinate(int strandIndex, int pointIndex, int channel) const
{
    return ToMPoint(ComputeTextureCoordinate(strandIndex, pointIndex, channel));
}

void HairBase::SetTextureCoordinate(int strandIndex, int pointIndex, const MPoint& value)
{
    const int vertex = StrandPointVertex(GetFirstVertexIndex(strandIndex), pointIndex);
    if (!ZANTIV_CHECK(GetTextureCoordinateChannelCount() > 0) ||
        !ZANTIV_CHECK(vertex >= 0 && vertex < GetVertexCount()))
    {
        return;
    }
    if (GetTextureCoordinateChannelDataType(0) == StrandDataType::PerStrand)
    {
        // Writing one vertex would otherwise retype the channel under values stored per strand: every vertex
        // first takes its strand's value.
        const int vertexCount = GetVertexCount();
        std::vector<Vector3> perVertex(std::size_t(vertexCount), Zero);
        if (!ZANTIV_CHECK(GetTextureCoordinates(0, 0, vertexCount, perVertex.data(), StrandDataType::PerVertex)))
        {
            return;
        }
        SetTextureCoordinates(0, 0, vertexCount, perVertex.data(), StrandDataType::PerVertex);
    }
    const Vector3 converted = ToVector3(value);
    SetTextureCoordinates(0, vertex, 1, &converted, StrandDataType::PerVertex);
}

void HairBase::SetRootOffsetMap(std::shared_ptr<Zantiv::Hirsuvel::ITextureMapSA> map)
{
    rootOffsetMapOwner_ = std::move(map);
    rootOffsetMap_ = rootOffsetMapOwner_.get();
    InvalidateCaches();
}

// Texture coordinates --------------------------------------------------------------------------------------------

HairBase::Vector3 HairBase::ComputeTextureCoordinate(int strandIndex, int pointIndex, int channel) const
{
    return ComputeTextureCoordinate(strandIndex, pointIndex, channel, 0);
}

HairBase::Vector3 HairBase::ComputeVertexTextureCoordinate(int vertexIndex, int channel) const
{
    return ComputeVertexTextureCoordinate(vertexIndex, channel, 0);
}

HairBase::Vector3 HairBase::ComputeTextureCoordinate(int strandIndex, int pointIndex, int channel, int depth) const
{
    const int channelCount = GetTextureCoordinateChannelCount();
    if (channel >= 0 && channel < channelCount)
    {
        Vector3 value = Zero;
        if (pointIndex == 0)
        {
            GetTextureCoordinates(channel, strandIndex, 1, &value, StrandDataType::PerStrand);
        }
        else
        {
            int firstVertex = -1;
            GetStrandFirstVertexIndices(strandIndex, 1, &firstVertex);
            GetTextureCoordinates(channel, firstVertex + pointIndex, 1, &value, StrandDataType::PerVertex);
        }
        return value;
    }
    if (channelCount > 0)
    {
        return ComputeVertexTextureCoordinate(int(GetFirstVertexIndex(strandIndex)) + pointIndex, channel, depth);
    }
    const IPolygonMeshSA* mesh = distributionMesh_;
    if (mesh == nullptr)
    {
        return Zero;
    }
    if (HasSurfaceDependency() && channel >= 0 && channel < mesh->GetTextureCoordinateChannelCount())
    {
        MeshSurfacePosition position{-1, Zero};
        GetSurfaceDependencies(strandIndex, 1, &position);
        if (HangsOnStrand(position))
        {
            // The chain of base strands is followed a bounded number of times, which also ends cycles.
            if (!ZANTIV_CHECK_MSG(depth < MaximumHangingDepth && position.faceIndex != strandIndex,
                                  "hanging strands form a cycle or too long a chain"))
            {
                return Zero;
            }
            return ComputeTextureCoordinate(position.faceIndex, 0, channel, depth + 1);
        }
        if (position.faceIndex >= 0 && position.faceIndex < mesh->GetTriangleCount())
        {
            int corners[3] = {-1, -1, -1};
            mesh->GetTriangleTextureCoordinateIndices(corners, channel, position.faceIndex);
            const int coordinateCount = mesh->GetTextureCoordinateCount(channel);
            Vector3 result = Zero;
            for (int k = 0; k < 3; ++k)
            {
                if (corners[k] < 0 || corners[k] >= coordinateCount)
                {
                    return Zero;
                }
                Vector3 uv;
                mesh->GetTextureCoordinates(channel, corners[k], 1, &uv);
                result += uv * position.barycentricCoordinate[k];
            }
            int pointCount = 0;
            GetStrandPointCounts(strandIndex, 1, &pointCount);
            // A one-point strand has its only point at the root.
            result[2] = pointCount > 1 ? float(pointIndex) / float(pointCount - 1) : 0.0f;
            return result;
        }
        return Zero;
    }
    const std::shared_ptr<HairBase> guides = GetGuides();
    if (HasGuideDependency() && guides != nullptr)
    {
        GuideDependency dependency{{-1, -1, -1}, {0.0f, 0.0f, 0.0f}};
        GetGuideDependencies(strandIndex, 1, &dependency);
        int guideIndex = dependency.guideIndices[0];
        if (guides->HasStrandIds())
        {
            const unsigned id = unsigned(guideIndex);
            int found = -1;
            guides->GetStrandIndices(&id, 1, &found);
            guideIndex = found;
        }
        if (!ZANTIV_CHECK_MSG(depth < MaximumHangingDepth && guides.get() != this,
                              "guides form a cycle or too long a chain"))
        {
            return Zero;
        }
        return guides->ComputeTextureCoordinate(guideIndex, pointIndex, 0, depth + 1);
    }
    if (HasStrandToObjectTransforms())
    {
        const StrandTransform transform = GetStrandToObjectTransform(strandIndex);
        return Vector3(transform(0, 3), transform(1, 3), transform(2, 3));
    }
    Vector3 point = Zero;
    if (!GetStrandPoints(strandIndex, pointIndex, 1, &point, Zantiv::Hirsuvel::CoordinateSpace_Strand))
    {
        return Zero;
    }
    return point;
}

HairBase::Vector3 HairBase::ComputeVertexTextureCoordinate(int vertexIndex, int channel, int depth) const
{
    const int channelCount = GetTextureCoordinateChannelCount();
    Vector3 value = Zero;
    if (channel >= 0 && channel < channelCount)
    {
        GetTextureCoordinates(channel, vertexIndex, 1, &value, StrandDataType::PerVertex);
        return value;
    }
    if (channelCount > 0)
    {
        return ToVector3(GetDefaultVertexTextureCoordinate(vertexIndex));
    }
    const unsigned strand = GetVertexStrandIndex(vertexIndex);
    if (strand == 0xFFFFFFFFu)
    {
        return Zero;
    }
    const int firstVertex = int(GetFirstVertexIndex(int(strand)));
    return ComputeTextureCoordinate(int(strand), vertexIndex - firstVertex, channel, depth);
}

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
