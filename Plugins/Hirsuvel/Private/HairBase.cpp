// HairBase: construction, copying, the older-interface operations it implements itself and the texture
// coordinates of strand points.
#include "Plugins/Hirsuvel/Private/HairBase.h"

#include "NativeTools/Assert.h"
#include "Private/IPolygonMeshSA.h"
#include "Private/ITextureMapSA.h"

#include <cmath>
#include <limits>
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

namespace
{
const HairBase::Vector3 Zero(0.0f, 0.0f, 0.0f);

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

// Copying --------------------------------------------------------------------------------------------------------

void HairBase::CopyFrom(const IHair& source, bool copyVertices, bool copyTopology, bool copySelection,
                        bool copyTextureCoordinates, bool copyChannels)
{
    const HairBase& other = dynamic_cast<const HairBase&>(source);
    if (&other != this)
    {
        distributionMesh_ = other.distributionMesh_;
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
        GetTextureCoordinates(0, vertexIndex, 1, &value, StrandDataType::PerVertex);
        return value;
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
