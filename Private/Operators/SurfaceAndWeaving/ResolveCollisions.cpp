#include "Private/Operators/SurfaceAndWeaving/ResolveCollisions.h"

#include "NativeTools/Log.h"
#include "Private/Frames/AxisAngleRotation.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/StrandPoints.h"
#include "Private/Mesh/TrianglePolygonNormals.h"
#include "Private/Operators/Strands/OperatorUtilities.h"
#include "Private/Operators/SurfaceAndWeaving/ResolveCollisionsDetail.h"
#include "Private/ParallelFor.h"

#include <algorithm>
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
    s.mode = GetIntValue(Parameter_ResolveMode);
    s.angleStep = GetFloatValue(Parameter_AngleStep);
    s.angleMax = GetFloatValue(Parameter_AngleMax);
    s.angleMaxBackward = GetFloatValue(Parameter_AngleMaxBackward);
    s.angleSegmentMax = GetFloatValue(Parameter_AngleSegmentMax);
    s.plasticity = GetFloatValue(Parameter_Plasticity);
    s.recoveryRate = GetFloatValue(Parameter_RecoveryRate);
    s.affectedSegmentCount = GetIntValue(Parameter_AffectedSegmentCount);
    s.affectedFalloff = GetFloatValue(Parameter_AffectedFalloff);
    s.scaleMinimum = GetFloatValue(Parameter_ScaleMinimum);
    s.scaleAngle = GetFloatValue(Parameter_ScaleAngle);
    s.preserveRotations = GetBoolValue(Parameter_PreserveRotations);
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

struct ResolveCollisions::ApplyPass
{
    IHair& hair;
    StrandPoints& strands;
    const CollisionRayScene& scene;
    const Settings& settings;
    const std::vector<Vector3>& rootNormals;
    int triangleCount;
    // Strands whose surface position names no triangle.
    std::atomic<int>& unplaced;
};

bool ResolveCollisions::Apply(IHair& hair, Span<const PolygonMeshWithTransform> targets,
                              const IPolygonMeshSA* distributionMesh)
{
    Settings settings;
    if (!CheckApplyInputs(hair, distributionMesh, settings))
    {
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
    const std::vector<Vector3> rootNormals = GetTrianglePolygonNormals(*distributionMesh);
    std::atomic<int> unplaced{0};
    StrandPoints strands(hair, CoordinateSpace_Object, StrandPoints::Writable);
    const ApplyPass pass{hair, strands, scene, settings, rootNormals, distributionMesh->GetTriangleCount(), unplaced};
    const bool done = ParallelFor(0, n, [&](int first, int last) { ResolveStrands(pass, first, last); });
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

bool ResolveCollisions::CheckApplyInputs(const IHair& hair, const IPolygonMeshSA* distributionMesh,
                                         Settings& settings) const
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
    if (!ReadSettings(settings))
    {
        return false;
    }
    if (distributionMesh == nullptr)
    {
        ZANTIV_LOG_ERROR("Resolve collisions needs the distribution mesh, whose normals the strands are turned by");
        return false;
    }
    return true;
}

void ResolveCollisions::ResolveStrands(const ApplyPass& pass, int first, int last)
{
    const int count = last - first;
    std::vector<MeshSurfacePosition> surface(std::size_t(count), MeshSurfacePosition{-1, Vector3()});
    std::vector<StrandTransform> transforms(std::size_t(count), StrandTransform::Identity());
    pass.hair.GetSurfaceDependencies(first, count, surface.data());
    if (!pass.hair.GetStrandToObjectTransforms(first, count, transforms.data()))
    {
        transforms.assign(std::size_t(count), StrandTransform::Identity());
    }
    std::vector<Vector3> p;
    std::vector<Vector3> q;
    for (int i = first; i < last; ++i)
    {
        const int id = selectionStatus_.GetStrandId(i);
        const StrandSlice<Vector3> points = pass.strands.GetWritable(i);
        if (!tester_.IsOperatorApplicableToStrand(i) || selectionStatus_.IsStrandHidden(id) ||
            selectionStatus_.IsStrandFrozen(id) || points.empty())
        {
            continue;
        }
        const int face = surface[std::size_t(i - first)].faceIndex;
        if (face < 0 || face >= pass.triangleCount)
        {
            ++pass.unplaced;
            continue;
        }
        p.assign(points.begin(), points.end());
        const StrandQuery query{pass.scene, pass.settings, recoveryFunction_, pass.rootNormals[std::size_t(face)]};
        StrandCollisionState& state = states_[std::size_t(i)];
        if (pass.settings.mode == ResolveMode_Soft)
        {
            ResolveCollisionsDetail::ResolveSoft(query, state, transforms[std::size_t(i - first)], p, q);
        }
        else
        {
            ResolveCollisionsDetail::ResolveRigid(query, state, p, q);
        }
        std::copy_n(q.begin(), std::min(int(q.size()), points.size()), points.begin());
        pass.strands.Store(i);
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
