#include "Private/Operators/GuideClusterer.h"

#include "Core/TransformHelpers.h"
#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "NativeTools/Random.h"
#include "Private/HairBaseSA.h"
#include "Private/IHair.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <cmath>

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

using Zantiv::Hirsuvel::CoordinateSpace_Strand;
using Zantiv::Hirsuvel::GetStrandToObjectTransform;
using Zantiv::Hirsuvel::GuideDependency;
using Zantiv::Hirsuvel::HairBaseSA;
using Zantiv::Hirsuvel::IHair;
using Zantiv::Hirsuvel::IPolygonMeshSA;
using Zantiv::Hirsuvel::StrandTransform;
using Zantiv::Hirsuvel::Vector3;

namespace
{

StrandTransform Inverse(const StrandTransform& transform)
{
    StrandTransform inverse;
    InvertTransform(inverse, transform, true);
    return inverse;
}

} // namespace

const Core::OperatorDefinition& GuideClusterer::GetDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "GuideCluster", OperatorType_GuideCluster,
        {
            ParameterDefinition("clusterAmount", ParameterType_Float, ParameterValue(GuideClusterDefaultClusterAmount),
                                ParameterKind_Amount),
            ParameterDefinition("twistAmount", ParameterType_Float, ParameterValue(GuideClusterDefaultTwistAmount),
                                ParameterKind_Amount),
            ParameterDefinition("wispAmount", ParameterType_Float, ParameterValue(GuideClusterDefaultWispAmount),
                                ParameterKind_Amount),
            ParameterDefinition("wispOffset", ParameterType_Float, ParameterValue(GuideClusterDefaultWispOffset),
                                ParameterKind_Distance),
            ParameterDefinition("isUsingWisps", ParameterType_Bool, ParameterValue(GuideClusterDefaultIsUsingWisps),
                                ParameterKind_None),
            ParameterDefinition("clusterCurve", ParameterType_FloatArray, ParameterValue(), ParameterKind_None),
            ParameterDefinition("twistCurve", ParameterType_FloatArray, ParameterValue(), ParameterKind_None),
            ParameterDefinition("strandGroup", ParameterType_Int, ParameterValue(0), ParameterKind_None),
        });
    return definition;
}

void GuideClusterer::SetValue(int index, int value)
{
    if (index == 7)
    {
        strandGroup_ = value;
    }
}

float GuideClusterer::GetStrandRandomNumber(unsigned strandIdOrIndex)
{
    static const RandomSeed seed(3, OperatorType_GuideCluster, 0, 0);
    RandomEngine engine(seed);
    engine.Seek(strandIdOrIndex);
    engine.NextFloat();
    return engine.NextFloat();
}

bool GuideClusterer::Apply(const IPolygonMeshSA* mesh)
{
    if (!ZANTIV_CHECK(hair_ != nullptr))
    {
        return false;
    }
    IHair& hair = *hair_;
    // 1 to 3. Hair made from guides, with its guides.
    if (!hair.HasGuideDependency())
    {
        ZANTIV_LOG_WARNING("Cannot apply guide clustering without guide dependency info. Make sure you apply this "
                           "operator to hair, not guides.");
        return false;
    }
    const int strandCount = hair.GetStrandCount();
    if (strandCount <= 0)
    {
        return true;
    }
    if (!ZANTIV_CHECK(guideHair_ != nullptr))
    {
        return false;
    }

    // 4 to 8. Texture coordinates, maps and value sources.
    textureCoordinates_.assign(std::size_t(strandCount), Vector3(0.0f, 0.0f, 0.0f));
    if (hair.GetTextureCoordinateChannelCount() > 0)
    {
        hair.GetTextureCoordinates(0, 0, strandCount, textureCoordinates_.data(), IHair::StrandDataType::PerStrand);
    }
    const Span<const Vector3> coordinates(textureCoordinates_.data(), int(textureCoordinates_.size()));
    if (isUsingWisps_)
    {
        wispMap_.PrepareForSurfacePositions(coordinates);
    }
    twistActive_ = twistAmount_ > 0.001f || twistAmount_ < -0.001f;
    if (twistActive_)
    {
        twistMap_.PrepareForSurfacePositions(coordinates);
    }
    clusterMap_.PrepareForSurfacePositions(coordinates);
    clusterSource_.Prepare(mesh);
    twistSource_.Prepare(mesh);
    wispSource_.Prepare(mesh);

    // 9. The guides' per-vertex frames for the twist.
    auto* guidesBase = dynamic_cast<HairBaseSA*>(guideHair_);
    if (std::abs(twistAmount_) > 0.00001f && guidesBase != nullptr)
    {
        guidesBase->UpdateVertexToObjectTransforms(mesh);
    }
    if (twistActive_ && guidesBase == nullptr)
    {
        // The frames along the guides are kept by the hair base only.
        twistActive_ = false;
    }

    // 10. One random number per strand, drawn at its id.
    randomNumbers_.resize(std::size_t(strandCount));
    std::vector<unsigned> ids(static_cast<std::size_t>(strandCount));
    if (!IHair::GetStrandIds(hair, 0, strandCount, ids.data()))
    {
        for (int s = 0; s < strandCount; ++s)
        {
            ids[std::size_t(s)] = unsigned(s);
        }
    }
    for (int s = 0; s < strandCount; ++s)
    {
        randomNumbers_[std::size_t(s)] = GetStrandRandomNumber(ids[std::size_t(s)]);
    }

    // 11. Strand transforms of guides and hair.
    if (guidesBase != nullptr)
    {
        guidesBase->UpdateStrandTransformationsIfNeeded(mesh, true);
    }
    if (auto* hairBase = dynamic_cast<HairBaseSA*>(&hair))
    {
        hairBase->UpdateStrandTransformationsIfNeeded(mesh, true);
    }

    // 12 and 13. The strands; the vertex array is made unshared here, so that the parallel writes never clone it.
    Vector3 vertex(0.0f, 0.0f, 0.0f);
    if (hair.GetVertices(0, 1, &vertex, hair.GetCoordinateSpace()))
    {
        hair.SetVertices(0, 1, &vertex, hair.GetCoordinateSpace());
    }
    tester_.Set(&hair);
    tester_.SetAllowedGroup(strandGroup_);
    Zantiv::Hirsuvel::ParallelFor(0, strandCount, [&](int first, int last) { ClusterStrands(mesh, first, last); });

    // 14.
    hair.InvalidateCaches();
    clusterMap_.Clear();
    wispMap_.Clear();
    twistMap_.Clear();
    return true;
}

void GuideClusterer::ClusterStrands(const IPolygonMeshSA* mesh, int first, int last) const
{
    IHair& hair = *hair_;
    const IHair& guides = *guideHair_;
    const auto* guidesBase = dynamic_cast<const HairBaseSA*>(guideHair_);
    const int guideCount = guides.GetStrandCount();
    std::vector<Vector3> points;
    std::vector<Vector3> guidePoints;

    for (int s = first; s < last; ++s)
    {
        // 1 and 2. The strand's guide.
        if (!tester_.IsOperatorApplicableToStrand(s))
        {
            continue;
        }
        GuideDependency dependency{{-1, -1, -1}, {0.0f, 0.0f, 0.0f}};
        if (!hair.GetGuideDependencies(s, 1, &dependency))
        {
            continue;
        }
        int guide = dependency.guideIndices[0];
        if (guides.HasStrandIds())
        {
            const unsigned id = unsigned(dependency.guideIndices[0]);
            if (!guides.GetStrandIndices(&id, 1, &guide))
            {
                continue;
            }
        }
        if (guide < 0 || guide >= guideCount)
        {
            continue;
        }

        // 3 to 5. Transforms and points.
        const StrandTransform H = GetStrandToObjectTransform(hair, s);
        const StrandTransform Hinv = Inverse(H);
        int n = 0;
        int m = 0;
        if (!hair.GetStrandPointCounts(s, 1, &n) || !guides.GetStrandPointCounts(guide, 1, &m) || n < 2 || m < 2)
        {
            continue;
        }
        points.resize(std::size_t(n));
        guidePoints.resize(std::size_t(m));
        if (!hair.GetStrandPoints(s, 0, n, points.data(), CoordinateSpace_Strand) ||
            !guides.GetStrandPoints(guide, 0, m, guidePoints.data(), CoordinateSpace_Strand))
        {
            continue;
        }
        const StrandTransform G = GetStrandToObjectTransform(guides, guide);
        const StrandTransform Ginv = Inverse(G);
        const float e = 1.0f / float(n - 1);

        // 6. Twist transforms between the two strand spaces.
        bool twist = twistActive_;
        int guideFirstVertex = -1;
        if (twist && !guides.GetStrandFirstVertexIndices(guide, 1, &guideFirstVertex))
        {
            twist = false;
        }
        const StrandTransform A = Hinv * G;
        const StrandTransform B = Ginv * H;

        // 7 and 8. Wisp scale, random phase and wisp distance.
        float W = wispAmount_;
        if (isUsingWisps_ && wispMap_.IsConnected())
        {
            W *= wispMap_.GetValue(s, 0.0f, 1.0f);
        }
        const float r = randomNumbers_.empty() ? 0.0f : randomNumbers_[std::size_t(s) % randomNumbers_.size()];
        const float twistPhase = r * twistAmount_;
        const float D = (1.0f - r) * wispOffset_;

        // 9. Every point.
        for (int k = 0; k < n; ++k)
        {
            const float t = float(k) * e;
            const float x = float(m - 1) * t;
            const int j = std::min(std::max(int(std::floor(x)), 0), m - 1);
            const Vector3 g =
                j == m - 1 ? guidePoints[std::size_t(m - 1)]
                           : guidePoints[std::size_t(j)] +
                                 (guidePoints[std::size_t(j + 1)] - guidePoints[std::size_t(j)]) * (x - float(j));
            const Vector3 Go = G.transformPoint(g);
            const Vector3 Po = H.transformPoint(points[std::size_t(k)]);

            float a = (1.0f - (clusterCurve_ != nullptr ? clusterCurve_->Evaluate(t) : 0.0f)) *
                      clusterMap_.GetValue(s, t, 1.0f) * clusterAmount_;
            float sourceValue = 1.0f;
            if (clusterSource_.GetValue(guides, guide, j, mesh, sourceValue))
            {
                a *= sourceValue;
            }

            if (!isUsingWisps_)
            {
                points[std::size_t(k)] += Hinv.transformVector(Go - Po) * a;
            }
            else
            {
                const Vector3 u = (Po - Go).Normalized();
                float wisp = W;
                if (wispSource_.GetValue(guides, guide, j, mesh, sourceValue))
                {
                    wisp *= sourceValue;
                }
                const Vector3 target = Go + u * (wisp * D);
                const float clamped = std::min(std::max(a, 0.0f), 1.0f);
                points[std::size_t(k)] =
                    points[std::size_t(k)] * (1.0f - clamped) + Hinv.transformPoint(target) * clamped;
            }

            if (twist)
            {
                float T = twistAmount_;
                if (twistMap_.IsConnected())
                {
                    T *= twistMap_.GetValue(s, t, 1.0f);
                }
                // The twist amount enters once.
                float rate = (1.0f - (twistCurve_ != nullptr ? twistCurve_->Evaluate(t) : 0.0f)) * T;
                if (twistSource_.GetValue(guides, guide, j, mesh, sourceValue))
                {
                    rate *= sourceValue;
                }
                const float angle = rate * t + twistPhase;
                const StrandTransform F = guidesBase->GetVertexToObjectTransform(guideFirstVertex + j);
                const StrandTransform Finv = Inverse(F);
                const StrandTransform Rz = Geometry::MakeRotationAboutZ(angle);
                points[std::size_t(k)] = (A * F * Rz * Finv * B).transformPoint(points[std::size_t(k)]);
            }
        }

        // 10.
        hair.SetStrandPoints(s, 0, n, points.data(), CoordinateSpace_Strand);
    }
}

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
