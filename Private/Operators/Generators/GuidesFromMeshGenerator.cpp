#include "Private/Operators/Generators/GuidesFromMeshGenerator.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Mesh/IPolygonMeshSA.h"
#include "Private/Operators/OperatorLimits.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
IHair* RequireGuides(IHair* guides)
{
    IHair* guides_ = guides;
    ZANTIV_REQUIRE_MSG(guides_ != nullptr, std::invalid_argument, "guides");
    return guides_;
}
} // namespace

const Core::OperatorDefinition& GuidesFromMeshGenerator::GetDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "GuidesFromMesh", OperatorId,
        {
            ParameterDefinition(
                "distribution", 7,
                {L"Uniform", L"RandomUV", L"RandomArea", L"RandomFace", L"Vertex", L"Unused", L"FaceCenter", L"Even"}),
            ParameterDefinition("count", ParameterType_Int, ParameterValue(300), ParameterKind_None),
            ParameterDefinition("length", ParameterType_Float, ParameterValue(50.0f), ParameterKind_Distance),
            ParameterDefinition("lengthRandomness", ParameterType_Float, ParameterValue(0.2f), ParameterKind_Amount),
            ParameterDefinition("pointCount", ParameterType_Int, ParameterValue(10), ParameterKind_Count),
            ParameterDefinition("randomSeed", ParameterType_Int, ParameterValue(1), ParameterKind_RandomSeed),
            ParameterDefinition("topologyBasedOrientation", ParameterType_Int, ParameterValue(1), ParameterKind_None),
            ParameterDefinition("detachRoots", ParameterType_Int, ParameterValue(0), ParameterKind_None),
            ParameterDefinition("detachedRootPositions", ParameterType_Vector3Array, ParameterValue(),
                                ParameterKind_None),
            ParameterDefinition("detachedRootDirections", ParameterType_Vector3Array, ParameterValue(),
                                ParameterKind_None),
            ParameterDefinition("rememberRoots", ParameterType_Int, ParameterValue(0), ParameterKind_None),
        });
    return definition;
}

GuidesFromMeshGenerator::GuidesFromMeshGenerator(IHair* guides)
    : RootGenerator(OperatorId, GetDefinition())
    , guides_(RequireGuides(guides))
{
    generationMethod_ = RandomUV;
    useMaterialId_ = false;
    rootCount_ = 300;
}

GuidesFromMeshGenerator::~GuidesFromMeshGenerator() = default;

void GuidesFromMeshGenerator::ThrowNoUVs()
{
    ZANTIV_LOG_ERROR("Mesh doesn't have UV coordinates.\n Please switch to a non-UV dependent method and try again");
}

bool GuidesFromMeshGenerator::GetDistributionValue(const Vector3& textureCoordinate,
                                                   const MeshSurfacePosition& position, float& value,
                                                   float threshold) const
{
    value = 1.0f;
    const bool colourSource = distributionChannel_.type == Plugins::MeshValueSource::Type_VertexColor;
    if (!distributionMapSampler_.HasMap() && !colourSource)
    {
        return true;
    }
    if (distributionMapSampler_.HasMap())
    {
        value = SampleDistributionMap(distributionMapSampler_, textureCoordinate, position);
    }
    if (colourSource && distributionMesh_ != nullptr)
    {
        const IPolygonMeshSA& mesh = *distributionMesh_;
        float mean = 0.0f;
        if (position.faceIndex >= 0 && position.faceIndex < mesh.GetTriangleCount() &&
            distributionChannel_.index >= 0 && distributionChannel_.index < mesh.GetVertexColorChannelCount())
        {
            Vector3 colours[3] = {Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f)};
            mesh.GetVertexColors(position.faceIndex, distributionChannel_.index, 0, 3, colours);
            const Vector3& b = position.barycentricCoordinate;
            const Vector3 colour = b[0] * colours[0] + b[1] * colours[1] + b[2] * colours[2];
            mean = (colour[0] + colour[1] + colour[2]) / 3.0f;
        }
        value = value * mean;
    }
    return threshold <= value;
}

bool GuidesFromMeshGenerator::GenRoots()
{
    if (distributionMesh_ == nullptr)
    {
        return true;
    }
    IPolygonMeshSA& mesh = *distributionMesh_;
    IHair& guides = *guides_;
    if (mesh.GetPolygonCount() <= 0 || mesh.GetVertexCount() <= 0)
    {
        return true;
    }
    if ((generationMethod_ == Uniform || generationMethod_ == RandomUV) &&
        !mesh.IsTextureCoordinateChannelValid(textureChannel_))
    {
        ThrowNoUVs();
        return true;
    }
    guides.SetStrandCount(0);
    guides.SetVertexCount(0);
    ResetRandomGenerator(2048);
    distributionMapSampler_.PrepareContext();
    distributionChannel_.Prepare(&mesh);

    RootList list;
    const bool generated = GenerateRoots(generationMethod_, list);
    distributionMapSampler_.Reset();
    if (!generated)
    {
        return false;
    }
    if (generationMethod_ != GuidesAsHair)
    {
        const int count = int(list.size());
        guides.SetHasSurfaceDependency(true);
        if (guides.GetStrandCount() != count)
        {
            guides.SetStrandCount(count);
        }
        if (count > 0)
        {
            // Fresh ids: the old ones are dropped before the roots' ids are written.
            guides.SetUsesStrandIds(false);
            guides.SetUsesStrandIds(true);
            WriteRootsToHair(list, guides);
        }
    }
    HairBaseSA* base = dynamic_cast<HairBaseSA*>(&guides);
    if (base == nullptr || !base->GenerateTextureCoordinatesFromMesh(mesh))
    {
        ZANTIV_LOG_ERROR("Cannot set texture coordinates from mesh");
    }
    if (guides.GetStrandCount() == 0)
    {
        guides.SetStrandChannelCount(IHair::StrandDataType::PerStrand,
                                     guides.GetStrandChannelCount(IHair::StrandDataType::PerStrand));
    }
    return true;
}

std::string GuidesFromMeshGenerator::FindExcessiveCount(bool rootsToMake) const
{
    const int pointCount = std::max(GetIntValue(Parameter_PointCount), 0);
    if (rootsToMake)
    {
        if (std::string atTwo = FindExcessiveRoots(2.0); !atTwo.empty())
        {
            const bool meshGiven = generationMethod_ == Vertex || generationMethod_ == FaceCenter;
            return meshGiven ? DescribeExcess("distribution", double(generationMethod_), atTwo)
                             : DescribeExcess("count", double(GetRootCount()), atTwo);
        }
        const std::string reason = FindExcessiveRoots(double(pointCount));
        return reason.empty() ? reason : DescribeExcess("pointCount", pointCount, reason);
    }
    const double strands = guides_ != nullptr ? double(std::max(guides_->GetStrandCount(), 0)) : 0.0;
    const std::string reason = CheckHairSize(strands, strands * double(pointCount));
    return reason.empty() ? reason : DescribeExcess("pointCount", pointCount, reason);
}

bool GuidesFromMeshGenerator::UpdateState()
{
    IHair* guides = guides_;
    if (!ZANTIV_CHECK(guides != nullptr))
    {
        return false;
    }
    const int strandCount = std::max(guides->GetStrandCount(), 0);
    const int pointCount = std::max(GetIntValue(Parameter_PointCount), 0);
    const float length = GetFloatValue(Parameter_Length);
    const float lengthRandomness = GetFloatValue(Parameter_LengthRandomness);
    guides->SetVertexCount(int(std::min<long long>((long long)strandCount * pointCount, 0x7FFFFFFF)));
    guides->SetGlobalStrandPointCount(pointCount);

    // The template strand: a straight line along +Z from the root.
    std::vector<Vector3> shape(static_cast<std::size_t>(pointCount), Vector3(0.0f, 0.0f, 0.0f));
    for (int i = 1; i < pointCount; ++i)
    {
        shape[std::size_t(i)] = Vector3(0.0f, 0.0f, float(i) * (1.0f / float(pointCount - 1)) * length);
    }
    if (guides->UsesStrandTopology() && strandCount > 0)
    {
        std::vector<StrandTopology> topologies(static_cast<std::size_t>(strandCount));
        for (int a = 0; a < strandCount; ++a)
        {
            topologies[std::size_t(a)] = StrandTopology{a * pointCount, pointCount};
        }
        guides->SetStrandTopologies(0, strandCount, topologies.data());
    }
    std::vector<unsigned> ids(static_cast<std::size_t>(strandCount));
    if (strandCount > 0)
    {
        IHair::GetStrandIds(*guides, 0, strandCount, ids.data());
    }
    const RandomSeed seed(3, 6, 2049, std::uint32_t(randomSeed_));
    const bool randomLength = std::abs(lengthRandomness) > 1e-5f;

    bool shaped = true;
    if (pointCount > 0)
    {
        shaped =
            ParallelFor(0, strandCount,
                        [&](int first, int last)
                        {
                            std::vector<Vector3> points(shape.size());
                            for (int a = first; a < last; ++a)
                            {
                                if (!randomLength)
                                {
                                    guides->SetStrandPoints(a, 0, pointCount, shape.data(), CoordinateSpace_Strand);
                                    continue;
                                }
                                const float factor = 1.0f - seed.GetFloatAt(ids[std::size_t(a)]) * lengthRandomness;
                                for (std::size_t k = 0; k < shape.size(); ++k)
                                {
                                    points[k] = shape[k] * factor;
                                }
                                guides->SetStrandPoints(a, 0, pointCount, points.data(), CoordinateSpace_Strand);
                            }
                        });
    }
    if (guides->GetVertexCount() == 0)
    {
        guides->SetStrandChannelCount(IHair::StrandDataType::PerVertex,
                                      guides->GetStrandChannelCount(IHair::StrandDataType::PerVertex));
    }
    IPolygonMeshSA* mesh = distributionMesh_;
    HairBaseSA* base = dynamic_cast<HairBaseSA*>(guides);
    if (mesh != nullptr && base != nullptr && generationMethod_ != GuidesAsHair && strandCount > 0 &&
        mesh->GetTriangleCount() > 0 && mesh->GetVertexCount() > 0)
    {
        // The guides stand on their roots through their strand-to-object transforms.
        guides->SetHasStrandToObjectTransforms(true);
        guides->SetStrandCount(strandCount);
        base->UpdateStrandTransformationsFromDistributionMesh(mesh, 0, -1, true, true);
    }
    guides->InvalidateCaches();
    return shaped;
}

} // namespace Hirsuvel
} // namespace Zantiv
