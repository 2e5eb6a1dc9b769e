#include "Private/Operators/StrandRotator.h"

#include "NativeTools/Log.h"
#include "NativeTools/Random.h"
#include "Private/HairBaseSA.h"
#include "Private/Operators/OperatorUtilities.h"
#include "Private/ParallelFor.h"
#include "Private/StrandGroupApplicationTester.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
constexpr float Pi = 3.14159265358979323846f;
} // namespace

const Core::OperatorDefinition& StrandRotator::GetDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "RotateStrands", OperatorId,
        {ParameterDefinition("globalAngle", ParameterType_Float, ParameterValue(0.0f), ParameterKind_Angle),
         ParameterDefinition("globalChaos", ParameterType_Float, ParameterValue(0.0f), ParameterKind_Amount),
         ParameterDefinition("faceCoordinate", ParameterType_Bool, ParameterValue(false), ParameterKind_None),
         ParameterDefinition("randomSeed", ParameterType_Int, ParameterValue(1), ParameterKind_RandomSeed),
         ParameterDefinition("strandGroup", ParameterType_Int, ParameterValue(0), ParameterKind_None),
         ParameterDefinition("orientBasedOnStrandShape", ParameterType_Bool, ParameterValue(false), ParameterKind_None),
         ParameterDefinition("strandGroupPattern", ParameterType_String, ParameterValue(L""), ParameterKind_None),
         ParameterDefinition("useLastPointForStrandVector", ParameterType_Bool, ParameterValue(true),
                             ParameterKind_None),
         ParameterDefinition("pointIndexForStrandVector", ParameterType_Int, ParameterValue(3), ParameterKind_None)});
    return definition;
}

StrandRotator::StrandRotator()
    : ParameterContainer(GetDefinition())
{
}

float GetStrandRotationAngle(const IHair& hair, int strand, const Vector3& v)
{
    StrandTransform transform = StrandTransform::Identity();
    if (!hair.GetStrandToObjectTransforms(strand, 1, &transform))
    {
        transform = StrandTransform::Identity();
    }
    const Vector3 y = transform.column(1);
    const Vector3 z = transform.column(2);
    const Vector3 n = (v - z * z.dot(v)).Normalized();
    float x = y.dot(n) / (n.length() * y.length());
    if (!(x < 1.0f))
    {
        x = 1.0f;
    }
    if (!(x > -1.0f))
    {
        x = -1.0f;
    }
    const float angle = std::acos(x);
    return y.cross(n).dot(z) > 0.0f ? -angle : angle;
}

bool StrandRotator::Apply(IHair& hair, const IPolygonMeshSA* distributionMesh)
{
    HairBaseSA* hairBase = AsHairBase(hair);
    if (hairBase == nullptr)
    {
        ZANTIV_LOG_WARNING("RotateStrands: the strands cannot be rotated because the hair is not a hair base object");
        return true;
    }
    hairBase->UpdateStrandTransformationsIfNeeded(distributionMesh, true);
    hair.SetCoordinateSpace(CoordinateSpace_Object);
    hair.SetUsingPerStrandRotationAngles(true);

    if (distributionMesh != nullptr)
    {
        angleChannel_.PrepareMesh(distributionMesh);
        chaosChannel_.PrepareMesh(distributionMesh);
    }
    angleMultiplier_.PrepareContext();
    chaosMultiplier_.PrepareContext();

    StrandGroupApplicationTester tester;
    tester.Set(&hair);
    const wchar_t* pattern = nullptr;
    GetString(Parameter_StrandGroupPattern, pattern);
    tester.SetAllowedGroupSet(ToNarrowPattern(pattern).c_str());

    const bool mapsUsed = angleMultiplier_.HasMap() || chaosMultiplier_.HasMap();
    if (mapsUsed && distributionMesh != nullptr && !distributionMesh->IsTextureCoordinateChannelValid(0))
    {
        ZANTIV_LOG_WARNING("Mesh doesn't have mapping channel {}", 0);
    }

    float globalAngle = 0.0f;
    float globalChaos = 0.0f;
    int seed = 1;
    bool orientBasedOnStrandShape = false;
    bool faceCoordinate = false;
    bool useLastPoint = true;
    int pointIndex = 3;
    GetFloat(Parameter_GlobalAngle, globalAngle);
    GetFloat(Parameter_GlobalChaos, globalChaos);
    GetInt(Parameter_RandomSeed, seed);
    GetBool(Parameter_OrientBasedOnStrandShape, orientBasedOnStrandShape);
    GetBool(Parameter_FaceCoordinate, faceCoordinate);
    GetBool(Parameter_UseLastPointForStrandVector, useLastPoint);
    GetInt(Parameter_PointIndexForStrandVector, pointIndex);
    if (faceCoordinate && !hasFaceCoordinateTarget_)
    {
        ZANTIV_LOG_WARNING("RotateStrands: no point to face is set, so the strands are not turned to face it");
        faceCoordinate = false;
    }
    const RandomSeed randomSeed(3, OperatorId, 0, std::uint32_t(seed));

    const auto usable = [&](StrandChannelSelector selector, const char* name)
    {
        std::string reason;
        if (selector.type != StrandChannelSelector::Type_None &&
            !IsChannelUsable(selector, hair, distributionMesh, reason))
        {
            ZANTIV_LOG_WARNING("RotateStrands: the {} channel is ignored because {}", name, reason);
            selector.type = StrandChannelSelector::Type_None;
        }
        return selector;
    };
    const StrandChannelSelector angleChannel = usable(angleChannel_, "angle");
    const StrandChannelSelector chaosChannel = usable(chaosChannel_, "chaos");

    const int strandCount = hair.GetStrandCount();
    PrepareRotationAnglesForWriting(hair);
    const bool done = ParallelFor(
        0, strandCount,
        [&](int first, int last)
        {
            RandomEngine engine(randomSeed);
            std::vector<Vector3> coordinates;
            if (mapsUsed)
            {
                coordinates.assign(std::size_t(last - first), Vector3(0.0f, 0.0f, 0.0f));
                hair.GetTextureCoordinates(0, first, last - first, coordinates.data(),
                                           IHair::StrandDataType::PerStrand);
            }
            const bool usesAngles = hair.IsUsingPerStrandRotationAngles();
            for (int s = first; s < last; ++s)
            {
                if (!tester.IsOperatorApplicableToStrand(s))
                {
                    continue;
                }
                float angle = globalAngle;
                float current = 0.0f;
                if (usesAngles && hair.GetPerStrandRotationAngles(s, 1, &current))
                {
                    angle += current;
                }
                const Vector3 c = mapsUsed ? coordinates[std::size_t(s - first)] : Vector3(0.0f, 0.0f, 0.0f);
                if (angleMultiplier_.HasMap())
                {
                    const float m = angleMultiplier_.Sample(c, nullptr);
                    angle *= invertAngleMultiplier_ ? 1.0f - m : m;
                }
                if (angleChannel.type != StrandChannelSelector::Type_None)
                {
                    angle *= hairBase->GetPointData(angleChannel.type, angleChannel.index, s, 0, distributionMesh);
                }
                if (faceCoordinate || orientBasedOnStrandShape)
                {
                    int count = 0;
                    Vector3 root(0.0f, 0.0f, 0.0f);
                    if (hair.GetStrandPointCounts(s, 1, &count) && count > 0 &&
                        hair.GetStrandPoints(s, 0, 1, &root, CoordinateSpace_Object))
                    {
                        Vector3 v(0.0f, 0.0f, 0.0f);
                        if (faceCoordinate)
                        {
                            v = faceCoordinateTarget_ - root;
                        }
                        else
                        {
                            const int k = useLastPoint ? count - 1 : std::max(0, std::min(count - 1, pointIndex));
                            Vector3 point = root;
                            hair.GetStrandPoints(s, k, 1, &point, CoordinateSpace_Object);
                            v = point - root;
                        }
                        angle += GetStrandRotationAngle(hair, s, v) + 0.5f * Pi;
                    }
                }
                float chaos = globalChaos;
                if (chaosMultiplier_.HasMap())
                {
                    const float k = chaosMultiplier_.Sample(c, nullptr);
                    chaos *= invertChaosMultiplier_ ? 1.0f - k : k;
                }
                if (chaosChannel.type != StrandChannelSelector::Type_None)
                {
                    chaos *= hairBase->GetPointData(chaosChannel.type, chaosChannel.index, s, 0, distributionMesh);
                }
                if (chaos >= 0.00001f)
                {
                    engine.Seek(GetStrandRandomKey(hair, s));
                    const float r = engine.NextSignedFloat();
                    angle += r * chaos * Pi;
                }
                hair.SetPerStrandRotationAngles(s, 1, &angle);
            }
        });

    angleMultiplier_.Reset();
    chaosMultiplier_.Reset();
    hair.InvalidateCaches();
    hairBase->UpdateStrandTransformationsIfNeeded(distributionMesh, false);
    return done;
}

} // namespace Hirsuvel
} // namespace Zantiv
