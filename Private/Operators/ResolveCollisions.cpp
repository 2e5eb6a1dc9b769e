#include "Private/Operators/ResolveCollisions.h"

#include "NativeTools/Log.h"
#include "Private/AxisAngleRotation.h"
#include "Private/HairBaseSA.h"
#include "Private/Operators/OperatorUtilities.h"
#include "Private/Operators/ResolveCollisionsDetail.h"
#include "Private/ParallelFor.h"
#include "Private/TrianglePolygonNormals.h"

#include <atomic>
#include <cmath>

namespace Zantiv
{
namespace Hirsuvel
{

using ResolveCollisionsDetail::Settings;
using ResolveCollisionsDetail::StrandQuery;

float Settings::Scale(float angle) const
{
    const float a = std::fabs(angle);
    if (!(scaleAngle > 0.0f) || a >= scaleAngle)
    {
        return scaleMinimum;
    }
    const float share = a / scaleAngle;
    return scaleMinimum * share + (1.0f - share);
}

const Core::OperatorDefinition& ResolveCollisions::GetDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "ResolveCollisions", OperatorId,
        {ParameterDefinition("strandGroup", ParameterType_Int, ParameterValue(0), ParameterKind_None),
         ParameterDefinition("resolveMode", 0, {L"Stiff", L"Bend", L"Soft"}),
         ParameterDefinition("angleStep", ParameterType_Float, ParameterValue(0.0043633231f), ParameterKind_Angle),
         ParameterDefinition("angleMax", ParameterType_Float, ParameterValue(3.1415927f), ParameterKind_Angle),
         ParameterDefinition("angleMaxBackward", ParameterType_Float, ParameterValue(0.2617994f), ParameterKind_Angle),
         ParameterDefinition("angleSegmentMax", ParameterType_Float, ParameterValue(0.34906584f), ParameterKind_Angle),
         ParameterDefinition("plasticity", ParameterType_Float, ParameterValue(0.0f), ParameterKind_Amount),
         ParameterDefinition("recoveryRate", ParameterType_Float, ParameterValue(0.02f), ParameterKind_Amount),
         ParameterDefinition("affectedSegmentCount", ParameterType_Int, ParameterValue(4), ParameterKind_None),
         ParameterDefinition("affectedFalloff", ParameterType_Float, ParameterValue(0.75f), ParameterKind_Amount),
         ParameterDefinition("scaleMinimum", ParameterType_Float, ParameterValue(1.0f), ParameterKind_Amount),
         ParameterDefinition("scaleAngle", ParameterType_Float, ParameterValue(1.5707964f), ParameterKind_Angle),
         ParameterDefinition("preserveRotations", ParameterType_Bool, ParameterValue(true), ParameterKind_None),
         ParameterDefinition("strandGroupPattern", ParameterType_String, ParameterValue(L""), ParameterKind_None)});
    return definition;
}

ResolveCollisions::ResolveCollisions()
    : ParameterContainer(GetDefinition())
{
}

ResolveCollisions::~ResolveCollisions() = default;

void ResolveCollisions::RotateStrand(const std::vector<Vector3>& points, const Vector3& axis, float angle, float scale,
                                     bool bend, std::vector<Vector3>& out)
{
    const std::size_t count = points.size();
    out.resize(count);
    if (count == 0)
    {
        return;
    }
    out[0] = points[0];
    for (std::size_t k = 1; k < count; ++k)
    {
        const float turn = bend ? angle * float(k) / float(count) : angle;
        out[k] = out[k - 1] + AxisAngleRotationMatrix(points[k] - points[k - 1], axis, turn) * scale;
    }
}

bool ResolveCollisions::ReadSettings(Settings& s) const
{
    GetInt(Parameter_ResolveMode, s.mode);
    GetFloat(Parameter_AngleStep, s.angleStep);
    GetFloat(Parameter_AngleMax, s.angleMax);
    GetFloat(Parameter_AngleMaxBackward, s.angleMaxBackward);
    GetFloat(Parameter_AngleSegmentMax, s.angleSegmentMax);
    GetFloat(Parameter_Plasticity, s.plasticity);
    GetFloat(Parameter_RecoveryRate, s.recoveryRate);
    GetInt(Parameter_AffectedSegmentCount, s.affectedSegmentCount);
    GetFloat(Parameter_AffectedFalloff, s.affectedFalloff);
    GetFloat(Parameter_ScaleMinimum, s.scaleMinimum);
    GetFloat(Parameter_ScaleAngle, s.scaleAngle);
    GetBool(Parameter_PreserveRotations, s.preserveRotations);
    const wchar_t* pattern = nullptr;
    GetString(Parameter_StrandGroupPattern, pattern);
    s.strandGroupPattern = ToNarrowPattern(pattern);
    if (!(s.angleStep > 0.0f) || !std::isfinite(s.angleStep))
    {
        ZANTIV_LOG_ERROR("Resolve collisions: \"angleStep\" must be a positive angle, not {}", s.angleStep);
        return false;
    }
    if (std::isnan(s.angleMax))
    {
        ZANTIV_LOG_ERROR("Resolve collisions: \"angleMax\" must be an angle");
        return false;
    }
    if (s.mode == ResolveMode_Soft && s.affectedSegmentCount < 1)
    {
        ZANTIV_LOG_ERROR("Resolve collisions: \"affectedSegmentCount\" must be at least 1, not {}",
                         s.affectedSegmentCount);
        return false;
    }
    return true;
}

bool ResolveCollisions::Apply(IHair& hair, Span<const PolygonMeshWithTransform> targets,
                              const IPolygonMeshSA* distributionMesh)
{
    if (!hair.HasSurfaceDependency())
    {
        ZANTIV_LOG_ERROR("Strands should keep surface dependency");
        return false;
    }
    if (!hair.HasStrandToObjectTransforms())
    {
        ZANTIV_LOG_ERROR("Strands should use per strand transformations");
        return false;
    }
    Settings settings;
    if (!ReadSettings(settings))
    {
        return false;
    }
    if (distributionMesh == nullptr)
    {
        ZANTIV_LOG_ERROR("Resolve collisions needs the distribution mesh, whose normals the strands are turned by");
        return false;
    }
    if (!settings.preserveRotations || settings.mode != storedMode_)
    {
        states_.clear();
    }
    storedMode_ = settings.mode;

    CollisionRayScene scene;
    tester_.Set(&hair);
    tester_.SetAllowedGroupSet(settings.strandGroupPattern.c_str());
    selectionStatus_.Update(hair, true, true, true);
    if (!scene.Build(targets))
    {
        return false;
    }
    if (HairBaseSA* hairBase = AsHairBase(hair))
    {
        hairBase->UpdateStrandTransformationsIfNeeded(distributionMesh, true);
    }
    const int n = hair.GetStrandCount();
    if (int(states_.size()) != n)
    {
        states_.assign(std::size_t(std::max(n, 0)), StrandCollisionState());
    }
    hair.SetCoordinateSpace(CoordinateSpace_Object);
    const int triangleCount = distributionMesh->GetTriangleCount();
    const std::vector<Vector3> rootNormals = GetTrianglePolygonNormals(*distributionMesh);

    std::atomic<int> unplaced{0};
    PrepareVerticesForWriting(hair);
    const bool done = ParallelFor(
        0, n,
        [&](int first, int last)
        {
            const int count = last - first;
            std::vector<MeshSurfacePosition> surface(std::size_t(count), MeshSurfacePosition{-1, Vector3()});
            std::vector<StrandTransform> transforms(std::size_t(count), StrandTransform::Identity());
            hair.GetSurfaceDependencies(first, count, surface.data());
            if (!hair.GetStrandToObjectTransforms(first, count, transforms.data()))
            {
                transforms.assign(std::size_t(count), StrandTransform::Identity());
            }
            std::vector<Vector3> p;
            std::vector<Vector3> q;
            for (int i = first; i < last; ++i)
            {
                const int id = selectionStatus_.GetStrandId(i);
                int pointCount = 0;
                if (!tester_.IsOperatorApplicableToStrand(i) || selectionStatus_.IsStrandHidden(id) ||
                    selectionStatus_.IsStrandFrozen(id) || !hair.GetStrandPointCounts(i, 1, &pointCount) ||
                    pointCount <= 0)
                {
                    continue;
                }
                const int face = surface[std::size_t(i - first)].faceIndex;
                if (face < 0 || face >= triangleCount)
                {
                    ++unplaced;
                    continue;
                }
                p.resize(std::size_t(pointCount));
                if (!hair.GetStrandPoints(i, 0, pointCount, p.data(), CoordinateSpace_Object))
                {
                    continue;
                }
                const StrandQuery query{scene, settings, recoveryFunction_, rootNormals[std::size_t(face)]};
                StrandCollisionState& state = states_[std::size_t(i)];
                if (settings.mode == ResolveMode_Soft)
                {
                    ResolveCollisionsDetail::ResolveSoft(query, state, transforms[std::size_t(i - first)], p, q);
                }
                else
                {
                    ResolveCollisionsDetail::ResolveRigid(query, state, p, q);
                }
                hair.SetStrandPoints(i, 0, int(q.size()), q.data(), CoordinateSpace_Object);
            }
        });
    if (unplaced.load() > 0)
    {
        ZANTIV_LOG_WARNING("Resolve collisions: {} strands keep their shape because their surface position names no "
                           "triangle of the distribution mesh",
                           unplaced.load());
    }
    if (!done)
    {
        ZANTIV_LOG_WARNING("Resolve collisions: some strands could not be resolved");
    }
    hair.InvalidateCaches();
    return true;
}

} // namespace Hirsuvel
} // namespace Zantiv
