// ResolveCollisions: the operator "ResolveCollisions". It keeps strands from passing through collision meshes,
// found by ray queries: it turns whole strands about their roots (Stiff and Bend) or bends them joint by joint
// (Soft). Per-strand state can survive between evaluations, so that strands stay deflected while an obstacle stays
// and recover afterwards at a set rate, partly or fully by a plasticity setting and an optional recovery curve.
#pragma once

#include "Core/ParameterContainer.h"
#include "NativeTools/Span.h"
#include "Private/Hair/HairSelectionStatus.h"
#include "Private/Hair/IHair.h"
#include "Private/IFunction.h"
#include "Private/Mesh/IPolygonMeshSA.h"
#include "Private/Mesh/PolygonMeshWithTransform.h"
#include "Private/StrandGroupApplicationTester.h"

#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

namespace ResolveCollisionsDetail
{
struct Settings;
} // namespace ResolveCollisionsDetail

class ResolveCollisions : public Core::ParameterContainer
{
public:
    static constexpr Core::OperatorType OperatorId = 31;

    // Parameter indices of the definition "ResolveCollisions". Angles are in radians.
    enum Parameter
    {
        Parameter_StrandGroup = 0,          // int 0 (the host's; not read here)
        Parameter_ResolveMode = 1,          // enumeration "Stiff", "Bend", "Soft"; 0
        Parameter_AngleStep = 2,            // float 0.25°
        Parameter_AngleMax = 3,             // float 180°
        Parameter_AngleMaxBackward = 4,     // float 15°
        Parameter_AngleSegmentMax = 5,      // float 20°
        Parameter_Plasticity = 6,           // float 0
        Parameter_RecoveryRate = 7,         // float 0.02
        Parameter_AffectedSegmentCount = 8, // int 4
        Parameter_AffectedFalloff = 9,      // float 0.75
        Parameter_ScaleMinimum = 10,        // float 1
        Parameter_ScaleAngle = 11,          // float 90°
        Parameter_PreserveRotations = 12,   // bool true
        Parameter_StrandGroupPattern = 13   // wide string ""
    };

    enum ResolveMode : int
    {
        ResolveMode_Stiff = 0,
        ResolveMode_Bend = 1,
        ResolveMode_Soft = 2
    };

    // One strand's state; the per-segment records of Soft mode use the first three fields. A new state has every
    // number zero (the transform too), empty shapes and recoveryDone set.
    struct StrandCollisionState
    {
        Vector3 rotationAxis{0.0f, 0.0f, 0.0f};
        float angle = 0.0f;
        float maxAngle = 0.0f;
        float recoveryProgress = 0.0f;
        float collisionAngle = 0.0f;
        StrandTransform strandToObjectTransform = StrandTransform::Zero();
        std::vector<Vector3> resolvedShape;
        std::vector<Vector3> currentShape;
        bool recoveryDone = true;
    };

    ResolveCollisions();
    ~ResolveCollisions() override;

    static const Core::OperatorDefinition& GetDefinition();

    // Not owned; evaluated from several threads at once; null: the recovery follows its progress linearly.
    void SetRecoveryFunction(const IFunction<float, float>* function) { recoveryFunction_ = function; }

    // Resolves the collisions of the hair's strands with the targets; the hair ends in object space. False, with
    // the hair unchanged, after an Error message when the hair keeps no surface dependency ("Strands should keep
    // surface dependency") or no strand transforms ("Strands should use per strand transformations"), when the
    // distribution mesh (which gives the root normals) is missing, when "angleStep" is not above 0, "angleMax" is
    // not a number or, in Soft mode, "affectedSegmentCount" is below 1, and when the ray scene cannot be built
    // (see CollisionRayScene::Build). A strand whose surface position names no triangle of the distribution mesh
    // keeps its points.
    bool Apply(IHair& hair, Span<const PolygonMeshWithTransform> targets, const IPolygonMeshSA* distributionMesh);

    const std::vector<StrandCollisionState>& GetStrandStates() const { return states_; }

    // The turning rule of the rigid modes: every segment of points turned about the unit axis (all by angle for
    // Stiff, segment k of c points by angle · k / c for Bend), scaled by scale, rebuilt from the root into out.
    static void RotateStrand(const std::vector<Vector3>& points, const Vector3& axis, float angle, float scale,
                             bool bend, std::vector<Vector3>& out);

private:
    // False, after an Error message naming the parameter, for settings the searches cannot work with.
    bool ReadSettings(ResolveCollisionsDetail::Settings& settings) const;
    // Apply's checks of the hair, the settings and the mesh, each failure logged as an Error.
    bool CheckApplyInputs(const IHair& hair, const IPolygonMeshSA* distributionMesh,
                          ResolveCollisionsDetail::Settings& settings) const;
    // What one Apply shares with its ranges of strands.
    struct ApplyPass;
    // Resolves strands first .. last - 1 (those the tester, visibility and freezing let through).
    void ResolveStrands(const ApplyPass& pass, int first, int last);

    HairSelectionStatus selectionStatus_;
    StrandGroupApplicationTester tester_;
    std::vector<StrandCollisionState> states_;
    int storedMode_ = 0;
    const IFunction<float, float>* recoveryFunction_ = nullptr;
};

} // namespace Hirsuvel
} // namespace Zantiv
