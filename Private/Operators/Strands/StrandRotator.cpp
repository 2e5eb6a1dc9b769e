#include "Private/Operators/Strands/StrandRotator.h"

#include "NativeTools/Log.h"
#include "NativeTools/Random.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Operators/Strands/OperatorUtilities.h"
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
constexpr float RotatorPi = 3.14159265358979323846f;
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

// One Apply: the settings, the usable channels and maps, then every admitted strand's new angle in parallel.
struct StrandRotator::Pass
{
    Pass(StrandRotator& rotator, IHair& rotated, HairBaseSA& base, const IPolygonMeshSA* mesh)
        : op(rotator)
        , hair(rotated)
        , hairBase(base)
        , distributionMesh(mesh)
    {
    }

    void PrepareTester();
    void ReadSettings();
    void PrepareChannels();
    void SampleMaps();
    bool RotateStrands();
    float StrandAngle(int s, bool usesAngles, RandomEngine& engine) const;
    bool ShapeAngle(int s, float& turn) const;

    StrandRotator& op;
    IHair& hair;
    HairBaseSA& hairBase;
    const IPolygonMeshSA* distributionMesh;

    StrandGroupApplicationTester tester;
    bool mapsUsed = false;
    std::vector<Vector3> coordinates;
    float globalAngle = 0.0f;
    float globalChaos = 0.0f;
    bool orientBasedOnStrandShape = false;
    bool faceCoordinate = false;
    bool useLastPoint = true;
    int pointIndex = 3;
    RandomSeed randomSeed{3, OperatorId, 0, 1};
    StrandChannelSelector angleChannel{StrandChannelSelector::Type_None, 0};
    StrandChannelSelector chaosChannel{StrandChannelSelector::Type_None, 0};
};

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
    Pass pass(*this, hair, *hairBase, distributionMesh);
    pass.PrepareTester();
    pass.ReadSettings();
    pass.PrepareChannels();
    pass.SampleMaps();
    PrepareRotationAnglesForWriting(hair);
    const bool done = pass.RotateStrands();

    angleMultiplier_.Reset();
    chaosMultiplier_.Reset();
    hair.InvalidateCaches();
    hairBase->UpdateStrandTransformationsIfNeeded(distributionMesh, false);
    return done;
}

void StrandRotator::Pass::PrepareTester()
{
    tester.Set(&hair);
    const wchar_t* pattern = nullptr;
    op.GetString(Parameter_StrandGroupPattern, pattern);
    tester.SetAllowedGroupSet(ToNarrowPattern(pattern).c_str());
}

// The parameters; "faceCoordinate" without a target point is left out with a warning.
void StrandRotator::Pass::ReadSettings()
{
    mapsUsed = op.angleMultiplier_.HasMap() || op.chaosMultiplier_.HasMap();
    if (mapsUsed && distributionMesh != nullptr && !distributionMesh->IsTextureCoordinateChannelValid(0))
    {
        ZANTIV_LOG_WARNING("Mesh doesn't have mapping channel {}", 0);
    }
    int seed = 1;
    op.GetFloat(Parameter_GlobalAngle, globalAngle);
    op.GetFloat(Parameter_GlobalChaos, globalChaos);
    op.GetInt(Parameter_RandomSeed, seed);
    op.GetBool(Parameter_OrientBasedOnStrandShape, orientBasedOnStrandShape);
    op.GetBool(Parameter_FaceCoordinate, faceCoordinate);
    op.GetBool(Parameter_UseLastPointForStrandVector, useLastPoint);
    op.GetInt(Parameter_PointIndexForStrandVector, pointIndex);
    if (faceCoordinate && !op.hasFaceCoordinateTarget_)
    {
        ZANTIV_LOG_WARNING("RotateStrands: no point to face is set, so the strands are not turned to face it");
        faceCoordinate = false;
    }
    randomSeed = RandomSeed(3, OperatorId, 0, std::uint32_t(seed));
}

// The channels the hair (or mesh) can give; the others are ignored with a warning.
void StrandRotator::Pass::PrepareChannels()
{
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
    angleChannel = usable(op.angleChannel_, "angle");
    chaosChannel = usable(op.chaosChannel_, "chaos");
}

// The maps under every strand's root, fetched here, on the caller's thread, in one batch per map: the host may
// evaluate a map's texture only there, never from the parallel loop.
void StrandRotator::Pass::SampleMaps()
{
    const int strandCount = hair.GetStrandCount();
    if (!mapsUsed || strandCount <= 0)
    {
        return;
    }
    coordinates.assign(std::size_t(strandCount), Vector3(0.0f, 0.0f, 0.0f));
    hair.GetTextureCoordinates(0, 0, strandCount, coordinates.data(), IHair::StrandDataType::PerStrand);
    op.angleMultiplier_.SetStrandCoordinates(MakeSpan(coordinates));
    op.chaosMultiplier_.SetStrandCoordinates(MakeSpan(coordinates));
}

bool StrandRotator::Pass::RotateStrands()
{
    return ParallelFor(0, hair.GetStrandCount(),
                       [&](int first, int last)
                       {
                           RandomEngine engine(randomSeed);
                           const bool usesAngles = hair.IsUsingPerStrandRotationAngles();
                           for (int s = first; s < last; ++s)
                           {
                               if (!tester.IsOperatorApplicableToStrand(s))
                               {
                                   continue;
                               }
                               const float angle = StrandAngle(s, usesAngles, engine);
                               hair.SetPerStrandRotationAngles(s, 1, &angle);
                           }
                       });
}

// The strand's new angle: the global angle added to its own, scaled by the angle map and channel, turned by its
// shape or towards the target point, then a random turn scaled by the chaos, its map and channel.
float StrandRotator::Pass::StrandAngle(int s, bool usesAngles, RandomEngine& engine) const
{
    const float w = coordinates.empty() ? 0.0f : coordinates[std::size_t(s)][2];
    float angle = globalAngle;
    float current = 0.0f;
    if (usesAngles && hair.GetPerStrandRotationAngles(s, 1, &current))
    {
        angle += current;
    }
    if (op.angleMultiplier_.HasMap())
    {
        const float m = op.angleMultiplier_.GetValue(s, w, 1.0f);
        angle *= op.invertAngleMultiplier_ ? 1.0f - m : m;
    }
    if (angleChannel.type != StrandChannelSelector::Type_None)
    {
        angle *= hairBase.GetPointData(angleChannel.type, angleChannel.index, s, 0, distributionMesh);
    }
    float turn = 0.0f;
    if ((faceCoordinate || orientBasedOnStrandShape) && ShapeAngle(s, turn))
    {
        angle += turn;
    }
    float chaos = globalChaos;
    if (op.chaosMultiplier_.HasMap())
    {
        const float k = op.chaosMultiplier_.GetValue(s, w, 1.0f);
        chaos *= op.invertChaosMultiplier_ ? 1.0f - k : k;
    }
    if (chaosChannel.type != StrandChannelSelector::Type_None)
    {
        chaos *= hairBase.GetPointData(chaosChannel.type, chaosChannel.index, s, 0, distributionMesh);
    }
    if (chaos >= 0.00001f)
    {
        engine.Seek(GetStrandRandomKey(hair, s));
        const float r = engine.NextSignedFloat();
        angle += r * chaos * RotatorPi;
    }
    return angle;
}

// The turn that points the strand's second axis along its shape (root to a point) or towards the target; false for
// a strand whose root cannot be read.
bool StrandRotator::Pass::ShapeAngle(int s, float& turn) const
{
    int count = 0;
    Vector3 root(0.0f, 0.0f, 0.0f);
    if (!hair.GetStrandPointCounts(s, 1, &count) || count <= 0 ||
        !hair.GetStrandPoints(s, 0, 1, &root, CoordinateSpace_Object))
    {
        return false;
    }
    Vector3 v(0.0f, 0.0f, 0.0f);
    if (faceCoordinate)
    {
        v = op.faceCoordinateTarget_ - root;
    }
    else
    {
        const int k = useLastPoint ? count - 1 : std::max(0, std::min(count - 1, pointIndex));
        Vector3 point = root;
        hair.GetStrandPoints(s, k, 1, &point, CoordinateSpace_Object);
        v = point - root;
    }
    turn = GetStrandRotationAngle(hair, s, v) + 0.5f * RotatorPi;
    return true;
}

} // namespace Hirsuvel
} // namespace Zantiv
