#include "Private/Operators/Strands/GuideClusterer.h"

#include "Core/TransformHelpers.h"
#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "NativeTools/Random.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/IHair.h"
#include "Private/Hair/StrandPoints.h"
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
using Zantiv::Hirsuvel::StrandPoints;
using Zantiv::Hirsuvel::StrandSlice;
using Zantiv::Hirsuvel::StrandTransform;
using Zantiv::Hirsuvel::Vector3;

namespace
{

StrandTransform InverseOfFrame(const StrandTransform& transform)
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

GuideClusterer::GuideClusterer()
    : ParameterContainer(GetDefinition())
{
}

void GuideClusterer::ReadSettings()
{
    clusterAmount_ = GetFloatValue(Parameter_ClusterAmount);
    twistAmount_ = GetFloatValue(Parameter_TwistAmount);
    wispAmount_ = GetFloatValue(Parameter_WispAmount);
    wispOffset_ = GetFloatValue(Parameter_WispOffset);
    isUsingWisps_ = GetBoolValue(Parameter_IsUsingWisps);
    strandGroup_ = GetIntValue(Parameter_StrandGroup);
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
    ReadSettings();
    IHair& hair = *hair_;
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
    PrepareValueSources(mesh, strandCount);
    const bool framed = PrepareGuideFrames(mesh);
    DrawRandomNumbers(strandCount);
    UpdateStrandTransforms(mesh);
    const bool clustered = ClusterStrands(mesh) && framed;
    hair.InvalidateCaches();
    clusterMap_.Clear();
    wispMap_.Clear();
    twistMap_.Clear();
    return clustered;
}

void GuideClusterer::PrepareValueSources(const IPolygonMeshSA* mesh, int strandCount)
{
    const IHair& hair = *hair_;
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
}

bool GuideClusterer::PrepareGuideFrames(const IPolygonMeshSA* mesh)
{
    auto* guidesBase = dynamic_cast<HairBaseSA*>(guideHair_);
    bool framed = true;
    if (std::abs(twistAmount_) > 0.00001f && guidesBase != nullptr)
    {
        framed = guidesBase->UpdateVertexToObjectTransforms(mesh);
    }
    if (twistActive_ && guidesBase == nullptr)
    {
        // The frames along the guides are kept by the hair base only.
        twistActive_ = false;
    }
    return framed;
}

void GuideClusterer::DrawRandomNumbers(int strandCount)
{
    randomNumbers_.resize(std::size_t(strandCount));
    std::vector<unsigned> ids(static_cast<std::size_t>(strandCount));
    if (!IHair::GetStrandIds(*hair_, 0, strandCount, ids.data()))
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
}

void GuideClusterer::UpdateStrandTransforms(const IPolygonMeshSA* mesh)
{
    if (auto* guidesBase = dynamic_cast<HairBaseSA*>(guideHair_))
    {
        guidesBase->UpdateStrandTransformationsIfNeeded(mesh, true);
    }
    if (auto* hairBase = dynamic_cast<HairBaseSA*>(hair_))
    {
        hairBase->UpdateStrandTransformationsIfNeeded(mesh, true);
    }
}

bool GuideClusterer::ClusterStrands(const IPolygonMeshSA* mesh)
{
    IHair& hair = *hair_;
    tester_.Set(&hair);
    tester_.SetAllowedGroup(strandGroup_);
    // The vertex array is made unshared here, so that strands written back from the parallel loop never clone it.
    Vector3 vertex(0.0f, 0.0f, 0.0f);
    if (hair.GetVertices(0, 1, &vertex, hair.GetCoordinateSpace()))
    {
        hair.SetVertices(0, 1, &vertex, hair.GetCoordinateSpace());
    }
    StrandPoints points(hair, CoordinateSpace_Strand, StrandPoints::Writable);
    const StrandPoints guidePoints(*guideHair_, CoordinateSpace_Strand);
    return Zantiv::Hirsuvel::ParallelFor(0, points.GetStrandCount(),
                                         [&](int first, int last)
                                         {
                                             for (int s = first; s < last; ++s)
                                             {
                                                 if (ClusterStrand(mesh, s, points, guidePoints))
                                                 {
                                                     points.Store(s);
                                                 }
                                             }
                                         });
}

int GuideClusterer::FindGuide(int strand) const
{
    const IHair& guides = *guideHair_;
    GuideDependency dependency{{-1, -1, -1}, {0.0f, 0.0f, 0.0f}};
    if (!hair_->GetGuideDependencies(strand, 1, &dependency))
    {
        return -1;
    }
    int guide = dependency.guideIndices[0];
    if (guides.HasStrandIds())
    {
        const unsigned id = unsigned(dependency.guideIndices[0]);
        if (!guides.GetStrandIndices(&id, 1, &guide))
        {
            return -1;
        }
    }
    return guide >= 0 && guide < guides.GetStrandCount() ? guide : -1;
}

bool GuideClusterer::ClusterStrand(const IPolygonMeshSA* mesh, int s, StrandPoints& points,
                                   const StrandPoints& guidePoints) const
{
    if (!tester_.IsOperatorApplicableToStrand(s))
    {
        return false;
    }
    const int guide = FindGuide(s);
    if (guide < 0)
    {
        return false;
    }
    const StrandSlice<Vector3> strand = points.GetWritable(s);
    const StrandSlice<const Vector3> guideStrand = guidePoints[guide];
    if (strand.size() < 2 || guideStrand.size() < 2)
    {
        return false;
    }

    StrandFrame frame;
    frame.strand = s;
    frame.guide = guide;
    frame.H = GetStrandToObjectTransform(*hair_, s);
    frame.Hinv = InverseOfFrame(frame.H);
    frame.G = GetStrandToObjectTransform(*guideHair_, guide);
    const StrandTransform Ginv = InverseOfFrame(frame.G);
    // Twist transforms between the two strand spaces.
    frame.twist = twistActive_;
    frame.guideFirstVertex = guidePoints.GetOffsets().GetFirstVertex(guide);
    frame.A = frame.Hinv * frame.G;
    frame.B = Ginv * frame.H;
    // Wisp scale, random phase and wisp distance.
    frame.W = wispAmount_;
    if (isUsingWisps_ && wispMap_.IsConnected())
    {
        frame.W *= wispMap_.GetValue(s, 0.0f, 1.0f);
    }
    const float r = randomNumbers_.empty() ? 0.0f : randomNumbers_[std::size_t(s) % randomNumbers_.size()];
    frame.twistPhase = r * twistAmount_;
    frame.D = (1.0f - r) * wispOffset_;

    const int n = strand.size();
    const int m = guideStrand.size();
    const float e = 1.0f / float(n - 1);
    for (int k = 0; k < n; ++k)
    {
        // The guide point at the same fraction of the guide.
        const float t = float(k) * e;
        const float x = float(m - 1) * t;
        const int j = std::min(std::max(int(std::floor(x)), 0), m - 1);
        const Vector3 g =
            j == m - 1 ? guideStrand[m - 1] : guideStrand[j] + (guideStrand[j + 1] - guideStrand[j]) * (x - float(j));
        ClusterPoint(mesh, frame, t, j, frame.G.transformPoint(g), strand[k]);
        if (frame.twist)
        {
            TwistPoint(mesh, frame, t, j, strand[k]);
        }
    }
    return true;
}

void GuideClusterer::ClusterPoint(const IPolygonMeshSA* mesh, const StrandFrame& frame, float t, int j,
                                  const Vector3& Go, Vector3& point) const
{
    const Vector3 Po = frame.H.transformPoint(point);
    float a = (1.0f - (clusterCurve_ != nullptr ? clusterCurve_->Evaluate(t) : 0.0f)) *
              clusterMap_.GetValue(frame.strand, t, 1.0f) * clusterAmount_;
    float sourceValue = 1.0f;
    if (clusterSource_.GetValue(*guideHair_, frame.guide, j, mesh, sourceValue))
    {
        a *= sourceValue;
    }
    if (!isUsingWisps_)
    {
        point += frame.Hinv.transformVector(Go - Po) * a;
        return;
    }
    // A wisp: towards a point at the wisp distance from the guide, on the strand's side.
    const Vector3 u = (Po - Go).Normalized();
    float wisp = frame.W;
    if (wispSource_.GetValue(*guideHair_, frame.guide, j, mesh, sourceValue))
    {
        wisp *= sourceValue;
    }
    const Vector3 target = Go + u * (wisp * frame.D);
    const float clamped = std::min(std::max(a, 0.0f), 1.0f);
    point = point * (1.0f - clamped) + frame.Hinv.transformPoint(target) * clamped;
}

void GuideClusterer::TwistPoint(const IPolygonMeshSA* mesh, const StrandFrame& frame, float t, int j,
                                Vector3& point) const
{
    float T = twistAmount_;
    if (twistMap_.IsConnected())
    {
        T *= twistMap_.GetValue(frame.strand, t, 1.0f);
    }
    // The twist amount enters once.
    float rate = (1.0f - (twistCurve_ != nullptr ? twistCurve_->Evaluate(t) : 0.0f)) * T;
    float sourceValue = 1.0f;
    if (twistSource_.GetValue(*guideHair_, frame.guide, j, mesh, sourceValue))
    {
        rate *= sourceValue;
    }
    const float angle = rate * t + frame.twistPhase;
    const auto* guidesBase = static_cast<const HairBaseSA*>(guideHair_);
    const StrandTransform F = guidesBase->GetVertexToObjectTransform(frame.guideFirstVertex + j);
    const StrandTransform Finv = InverseOfFrame(F);
    const StrandTransform Rz = Geometry::MakeRotationAboutZ(angle);
    point = (frame.A * F * Rz * Finv * frame.B).transformPoint(point);
}

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
