#include "Private/Operators/Generators/Braider.h"

#include "NativeTools/Assert.h"
#include "Private/Hair/IHair.h"
#include "Private/Operators/OperatorLimits.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Zantiv
{
namespace Hirsuvel
{

const Core::OperatorDefinition& Braider::GetDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "Braider", OperatorId,
        {ParameterDefinition("length", ParameterType_Float, ParameterValue(10.0f), ParameterKind_Distance),
         ParameterDefinition("pointCount", ParameterType_Int, ParameterValue(50), ParameterKind_None),
         ParameterDefinition("frequency", ParameterType_Float, ParameterValue(0.5f), ParameterKind_None),
         ParameterDefinition("scale", ParameterType_Float, ParameterValue(1.0f), ParameterKind_None),
         ParameterDefinition("verticalScale", ParameterType_Float, ParameterValue(0.5f), ParameterKind_None),
         ParameterDefinition("phase", ParameterType_Float, ParameterValue(0.0f), ParameterKind_None)});
    return definition;
}

Braider::Braider()
    : ParameterContainer(GetDefinition())
    , strands_{{0.0f, 1.57f, 5.0f, 1.0f}}
{
}

void Braider::SetPreset(int preset)
{
    strands_.clear();
    switch (preset)
    {
    case Curl:
        strands_ = {{0.0f, 1.57f, 5.0f, 1.0f}};
        break;
    case Pigtail:
        strands_ = {{0.0f, 0.0f, 5.0f, 2.0f}, {2.15984f, 4.71f, 5.0f, 2.0f}, {-1.9635f, 2.36f, 5.0f, 2.0f}};
        break;
    case Swirl3:
    {
        // x phases 0, 2 pi / 3 and 4 pi / 3; each y phase is r times the x phase plus pi / 2, r = 1; all in float.
        const float halfPi = 1.5707964f;
        const float phases[3] = {0.0f, 2.0943952f, 4.1887903f};
        for (float phase : phases)
        {
            strands_.push_back({phase, 1.0f * phase + halfPi, 5.0f, 1.0f});
        }
        break;
    }
    case Braid5:
        strands_ = {{0.0f, 1.57f, 2.0f, 1.0f},
                    {3.1f, 2.37f, 1.2f, 1.182f},
                    {-8.2f, 6.4f, 1.551f, 1.2f},
                    {2.6f, 4.23f, 1.856f, 1.182f},
                    {0.9f, 1.4f, 1.197f, 2.2f}};
        break;
    case Braid6:
        strands_ = {{0.0f, 0.0f, 5.0f, 2.0f},   {1.04f, 2.09f, 5.0f, 2.0f},  {2.09f, 4.18f, 5.0f, 2.0f},
                    {3.14f, 5.23f, 5.0f, 2.0f}, {4.18f, 1.633f, 5.0f, 2.0f}, {5.23f, 3.35f, 5.0f, 2.0f}};
        break;
    default:
        ZANTIV_RAISE(std::logic_error, "Assert failed");
    }
}

std::string Braider::FindExcessiveCount() const
{
    int pointCount = 0;
    GetInt(PointCount, pointCount);
    const double strands = double(strands_.size());
    const std::string reason = CheckHairSize(strands, strands * double(std::max(pointCount, 2)));
    return reason.empty() ? reason : DescribeExcess("pointCount", pointCount, reason);
}

bool Braider::Apply(IHair& hair) const
{
    float length = 0.0f;
    int pointCount = 0;
    float frequency = 0.0f;
    float scale = 0.0f;
    float verticalScale = 0.0f;
    float phase = 0.0f;
    GetFloat(Length, length);
    GetInt(PointCount, pointCount);
    GetFloat(Frequency, frequency);
    GetFloat(Scale, scale);
    GetFloat(VerticalScale, verticalScale);
    GetFloat(Phase, phase);
    if (pointCount < 2 || !FindExcessiveCount().empty())
    {
        return false;
    }

    const int n = int(strands_.size());
    hair.SetHasSurfaceDependency(false);
    // The strands are written with topologies and transforms, so the hair keeps both before it is sized.
    hair.SetUsesStrandTopology(true);
    hair.SetHasStrandToObjectTransforms(true);
    hair.SetStrandCount(n);
    hair.SetVertexCount(n * pointCount);
    const std::vector<StrandTransform> identities(std::size_t(n), StrandTransform::Identity());
    std::vector<StrandTopology> topologies(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        topologies[std::size_t(i)] = StrandTopology{i * pointCount, pointCount};
    }
    if (n > 0)
    {
        hair.SetStrandToObjectTransforms(0, n, identities.data());
        hair.SetStrandTopologies(0, n, topologies.data());
    }

    const double pi = 3.141592653589793;
    std::vector<Vector3> points(static_cast<std::size_t>(pointCount));
    for (int i = 0; i < n; ++i)
    {
        const BraidStrand& strand = strands_[std::size_t(i)];
        const double g = double(strand.frequencyMultiplier) * pi * double(frequency);
        for (int j = 0; j < pointCount; ++j)
        {
            const float o = float(j) / float(pointCount - 1);
            float s = scale;
            if (scaleRamp != nullptr)
            {
                s *= scaleRamp->Evaluate(o);
            }
            float q = phase;
            if (phaseRamp != nullptr)
            {
                q *= phaseRamp->Evaluate(o);
            }
            const double t = double(q + o) * g;
            const float x = float(std::sin(double(strand.xPhase) + t)) * s;
            const float y =
                float(std::sin(double(strand.yFrequencyRatio) * t + double(strand.yPhase))) * s * verticalScale;
            const float z = length * o;
            points[std::size_t(j)] = Vector3(x, y, z);
        }
        hair.SetStrandPoints(i, 0, pointCount, points.data(), CoordinateSpace_Strand);
    }
    return true;
}

} // namespace Hirsuvel
} // namespace Zantiv
