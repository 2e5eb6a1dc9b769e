#include "Private/Operators/Generators/GuidesFromCurvesGenerator.h"

#include "Core/TransformHelpers.h"
#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Private/Hair/IHair.h"
#include "Private/ICurves.h"
#include "Private/Operators/Generators/GuideOutputPreparation.h"

#include <limits>
#include <stdexcept>

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

using Zantiv::Hirsuvel::CoordinateSpace_Strand;
using Zantiv::Hirsuvel::IHair;
using Zantiv::Hirsuvel::MeshSurfacePosition;
using Zantiv::Hirsuvel::StrandTopology;
using Zantiv::Hirsuvel::StrandTransform;
using Zantiv::Hirsuvel::Vector3;

namespace
{

bool IsNurbsCurve(GuidesFromCurvesGenerator::CurveObject curve)
{
    return curve != nullptr && curve->GetCurveCount() > 0;
}

// A translation to the point at the start of the curve's knot domain, without rotation.
StrandTransform GetSplineStartTransform(GuidesFromCurvesGenerator::CurveObject curve)
{
    StrandTransform transform = StrandTransform::Identity();
    if (IsNurbsCurve(curve))
    {
        transform.setColumn(3, curve->EvaluatePosition(0, 0.0f, true));
    }
    return transform;
}

// The point at normalised parameter t of the knot domain, in the curve's own coordinates.
Vector3 EvaluateSpline(GuidesFromCurvesGenerator::CurveObject curve, float t)
{
    return IsNurbsCurve(curve) ? curve->EvaluatePosition(0, t, true) : Vector3(0.0f, 0.0f, 0.0f);
}

} // namespace

GuidesFromCurvesGenerator::GuidesFromCurvesGenerator(IHair* guides, int pointCount)
    : curvesToObject_(StrandTransform::Identity())
    , guides_(guides)
    , pointCount_(pointCount)
{
    ZANTIV_REQUIRE_MSG(guides_ != nullptr, std::invalid_argument, "guides");
}

const Core::OperatorDefinition& GuidesFromCurvesGenerator::GetDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "GuidesFromCurves", OperatorType_GuidesFromCurves,
        {ParameterDefinition("pointCount", ParameterType_Int, ParameterValue(10), ParameterKind_Count)});
    return definition;
}

bool GuidesFromCurvesGenerator::UpdateState()
{
    if (!ZANTIV_CHECK(guides_ != nullptr) || !ZANTIV_CHECK(curves_ != nullptr))
    {
        return false;
    }
    const int pointCount = pointCount_;
    if (pointCount < 2)
    {
        ZANTIV_LOG_ERROR("Guides from curves need at least 2 points per guide, {} given", pointCount);
        return false;
    }

    std::vector<CurveObject> readable;
    for (CurveObject curve : *curves_)
    {
        if (IsNurbsCurve(curve))
        {
            readable.push_back(curve);
        }
    }
    const int guideCount = int(readable.size());
    const std::int64_t vertexCount = std::int64_t(guideCount) * pointCount;
    if (vertexCount > std::int64_t(std::numeric_limits<int>::max()))
    {
        ZANTIV_LOG_ERROR("Too many guide points: {} curves of {} points", guideCount, pointCount);
        return false;
    }

    IHair& guides = *guides_;
    // The arrays written below must exist in the guides.
    Zantiv::Hirsuvel::PrepareGuideOutput(guides);
    guides.SetStrandCount(guideCount);
    guides.SetGlobalStrandPointCount(pointCount);
    guides.SetVertexCount(int(vertexCount));
    guides.SetUsesStrandIds(true);

    std::vector<unsigned> ids(static_cast<std::size_t>(guideCount));
    std::vector<StrandTopology> topologies(static_cast<std::size_t>(guideCount));
    std::vector<Vector3> points(std::size_t(vertexCount), Vector3(0.0f, 0.0f, 0.0f));
    std::vector<StrandTransform> transforms(static_cast<std::size_t>(guideCount));
    const float step = 1.0f / float(pointCount - 1);

    // One curve after another: curve objects are not evaluated from several threads at once.
    for (int c = 0; c < guideCount; ++c)
    {
        const CurveObject curve = readable[std::size_t(c)];
        topologies[std::size_t(c)] = StrandTopology{c * pointCount, pointCount};
        const StrandTransform start = GetSplineStartTransform(curve);
        StrandTransform startInverse;
        Zantiv::Plugins::InvertTransform(startInverse, start, true);
        const StrandTransform toStrand = startInverse * curvesToObject_;
        for (int i = 0; i < pointCount; ++i)
        {
            points[std::size_t(c) * std::size_t(pointCount) + std::size_t(i)] =
                toStrand.transformPoint(EvaluateSpline(curve, float(i) * step));
        }
        transforms[std::size_t(c)] = start;
        ids[std::size_t(c)] = unsigned(c);
    }

    if (guides.GetStrandChannelCount(IHair::StrandDataType::PerStrand) > 0 && guideCount > 0)
    {
        const std::vector<float> zeros(std::size_t(guideCount), 0.0f);
        guides.SetStrandChannelData(IHair::StrandDataType::PerStrand, 0, 0, guideCount, zeros.data());
    }

    if (guideCount > 0)
    {
        const std::vector<MeshSurfacePosition> positions(std::size_t(guideCount),
                                                         MeshSurfacePosition{0, Vector3(0.0f, 0.0f, 0.0f)});
        guides.SetStrandIds(0, guideCount, ids.data());
        guides.SetStrandTopologies(0, guideCount, topologies.data());
        guides.SetSurfaceDependencies(0, guideCount, positions.data());
        guides.SetStrandToObjectTransforms(0, guideCount, transforms.data());
        guides.SetVertices(0, int(vertexCount), points.data(), guides.GetCoordinateSpace());
    }
    guides.ValidateVertexStrandIndices();
    // The bounding box follows the new vertices.
    guides.InvalidateCaches();
    return true;
}

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
