#include "Private/Operators/Strands/Gravity.h"

#include "NativeTools/Log.h"
#include "Private/CurveTable.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/StrandPoints.h"
#include "Private/Operators/Strands/OperatorUtilities.h"
#include "Private/ParallelFor.h"
#include "Private/StrandGroupApplicationTester.h"

#include <cmath>
#include <limits>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

const Core::OperatorDefinition& Gravity::GetDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "Gravity", OperatorId,
        {ParameterDefinition("strandGroup", ParameterType_Int, ParameterValue(0), ParameterKind_None),
         ParameterDefinition("force", ParameterType_Float, ParameterValue(1.0f), ParameterKind_Distance),
         ParameterDefinition("repel", ParameterType_Float, ParameterValue(1.0f), ParameterKind_Distance),
         ParameterDefinition("amountCurve", ParameterType_FloatArray, ParameterValue(), ParameterKind_None),
         ParameterDefinition("strandGroupPattern", ParameterType_String, ParameterValue(L""), ParameterKind_None)});
    return definition;
}

Gravity::Gravity(IHair& hair, const IFunction<float, float>* amountCurve)
    : ParameterContainer(GetDefinition())
    , hair_(&hair)
    , amountCurve_(amountCurve)
{
}

Vector3 Gravity::GetDirectionFromRotation(const Vector3& angles)
{
    Vector3 d(0.0f, -1.0f, 0.0f);
    // About X.
    {
        const float c = std::cos(angles[0]);
        const float s = std::sin(angles[0]);
        d = Vector3(d[0], c * d[1] - s * d[2], s * d[1] + c * d[2]);
    }
    // About Z.
    {
        const float c = std::cos(angles[2]);
        const float s = std::sin(angles[2]);
        d = Vector3(c * d[0] - s * d[1], s * d[0] + c * d[1], d[2]);
    }
    // About Y.
    {
        const float c = std::cos(angles[1]);
        const float s = std::sin(angles[1]);
        d = Vector3(c * d[0] + s * d[2], d[1], -s * d[0] + c * d[2]);
    }
    return d;
}

namespace
{

// One Apply's bending: each strand's points turned, segment by segment, from their own direction towards gravity
// in the strand's space by the weight the amount ramp, the map and the channel give at the point, each segment
// keeping its length.
struct GravityBend
{
    const IHair& hair;
    const HairBaseSA& hairBase;
    const StrandMapSampler& sampler;
    const StrandChannelSelector& channel;
    const IPolygonMeshSA* distributionMesh;
    const IFunction<float, float>* curve;
    Vector3 gravity;

    // False, changing nothing, for a strand of fewer than two points.
    bool BendStrand(int s, StrandSlice<Vector3> points, CurveTable& table) const
    {
        const int count = points.size();
        if (count < 2)
        {
            return false;
        }
        StrandTransform transform = StrandTransform::Identity();
        if (!hair.GetStrandToObjectTransforms(s, 1, &transform))
        {
            transform = StrandTransform::Identity();
        }
        StrandTransform inverse;
        Geometry::InvertTransform(inverse, transform, true);
        const Vector3 strandGravity = inverse.transformVector(gravity);
        const std::vector<float>* amounts = curve != nullptr ? &table.For(*curve, count) : nullptr;
        Vector3 previous = points[0];
        Vector3 newPrevious = points[0];
        for (int i = 1; i < count; ++i)
        {
            const Vector3 old = points[i];
            const Vector3 d = old - previous;
            const float t = float(std::sqrt(double(d.lengthSquared())));
            if (t <= 0.00001f)
            {
                // A zero-length segment stays one: the point follows its predecessor, and the next segment is
                // measured from the last old point that was processed.
                points[i] = newPrevious;
                continue;
            }
            const float w = Weight(s, i, count, amounts);
            Vector3 g = strandGravity;
            if (channel.type != StrandChannelSelector::Type_None)
            {
                g = g * hairBase.GetPointData(channel.type, channel.index, s, i, distributionMesh);
            }
            Vector3 n = (d / t) * (1.0f - w) + g * w;
            previous = old;
            const float length = n.length();
            if (length == 0.0f || !std::isfinite(length))
            {
                n = Vector3(1.0f, 0.0f, 0.0f);
            }
            else
            {
                n = n / length;
            }
            const Vector3 moved = newPrevious + n * t;
            points[i] = moved;
            newPrevious = moved;
        }
        return true;
    }

    // One less the amount ramp at point i, times the map along the strand.
    float Weight(int s, int i, int count, const std::vector<float>* amounts) const
    {
        const float v = float(i) / float(count - 1);
        float w = amounts != nullptr ? 1.0f - (*amounts)[std::size_t(i)] : 1.0f;
        if (sampler.HasMap())
        {
            w = w * sampler.GetValue(s, v, 1.0f);
        }
        return w;
    }
};

} // namespace

bool Gravity::Apply(const IPolygonMeshSA* distributionMesh)
{
    const float force = GetFloatValue(Parameter_Force);
    if (force < 0.00001f)
    {
        return true;
    }
    IHair& hair = *hair_;
    HairBaseSA* hairBase = AsHairBase(hair);
    if (hairBase == nullptr)
    {
        ZANTIV_LOG_WARNING("Gravity: the hair cannot be bent because it is not a hair base object");
        return true;
    }
    std::vector<Vector3> coordinates;
    PrepareForceMap(hair, coordinates);
    hairBase->UpdateStrandTransformationsIfNeeded(distributionMesh, true);
    const StrandChannelSelector channel = UsableForceChannel(hair, distributionMesh);

    StrandGroupApplicationTester tester;
    tester.Set(&hair);
    const wchar_t* pattern = nullptr;
    GetString(Parameter_StrandGroupPattern, pattern);
    tester.SetAllowedGroupSet(ToNarrowPattern(pattern).c_str());

    StrandMapSampler& sampler = forceMultiplier_.sampler;
    const GravityBend bend{hair, *hairBase, sampler, channel, distributionMesh, amountCurve_, direction_ * force};
    StrandPoints strands(hair, CoordinateSpace_Strand, StrandPoints::Writable);
    const bool done = ParallelFor(0, hair.GetStrandCount(),
                                  [&](int first, int last)
                                  {
                                      CurveTable table;
                                      for (int s = first; s < last; ++s)
                                      {
                                          if (tester.IsOperatorApplicableToStrand(s) &&
                                              bend.BendStrand(s, strands.GetWritable(s), table))
                                          {
                                              strands.Store(s);
                                          }
                                      }
                                  });
    sampler.Reset();
    hair.InvalidateCaches();
    return done;
}

void Gravity::PrepareForceMap(const IHair& hair, std::vector<Vector3>& coordinates)
{
    const int strandCount = hair.GetStrandCount();
    if (strandCount <= 0)
    {
        return;
    }
    coordinates.assign(std::size_t(strandCount), Vector3(0.0f, 0.0f, 0.0f));
    hair.GetTextureCoordinates(forceMultiplier_.textureChannel, 0, strandCount, coordinates.data(),
                               IHair::StrandDataType::PerStrand);
    forceMultiplier_.sampler.SetStrandCoordinates(Span<const Vector3>(coordinates.data(), strandCount));
}

StrandChannelSelector Gravity::UsableForceChannel(const IHair& hair, const IPolygonMeshSA* distributionMesh)
{
    if (distributionMesh != nullptr)
    {
        forceChannel_.PrepareMesh(distributionMesh);
    }
    StrandChannelSelector channel = forceChannel_;
    std::string reason;
    if (channel.type != StrandChannelSelector::Type_None && hair.GetStrandCount() > 0 &&
        !IsChannelUsable(channel, hair, distributionMesh, reason))
    {
        ZANTIV_LOG_WARNING("Gravity: the force channel is ignored because {}", reason);
        channel.type = StrandChannelSelector::Type_None;
    }
    return channel;
}

} // namespace Hirsuvel
} // namespace Zantiv
