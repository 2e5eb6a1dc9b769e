// PushAwayFromSurface: the operator "PushAwayFromSurface". It moves strand points out of a set of collision meshes,
// merged into one signed-distance tree, until every point but the root lies at least a distance outside them;
// the rest of the strand is carried along, segment lengths can be kept, pushed strands are smoothed and their
// length corrected, and with kept state a pushed strand recovers its input shape over later evaluations.
#pragma once

#include "Core/OperatorDefinition.h"
#include "NativeTools/Span.h"
#include "Private/Hair/HairSelectionStatus.h"
#include "Private/Hair/IHair.h"
#include "Private/Hair/StrandOffsets.h"
#include "Private/IFunction.h"
#include "Private/Mesh/IPolygonMeshSA.h"
#include "Private/Mesh/PolygonMeshWithTransform.h"
#include "Private/StrandGroupApplicationTester.h"

#include <memory>
#include <string>
#include <vector>

namespace Zantiv
{
namespace Geometry
{
struct SignedDistanceTree;
} // namespace Geometry

namespace Hirsuvel
{

class StrandPoints;

class PushAwayFromSurface
{
public:
    static constexpr Core::OperatorType OperatorId = 19;

    // Parameter indices of the definition "PushAwayFromSurface".
    enum Parameter
    {
        Parameter_StrandGroup = 0,       // int 0
        Parameter_Distance = 1,          // float 0.1, a world distance
        Parameter_StrandGroupPattern = 2 // wide string ""
    };

    // One strand's state between evaluations.
    struct StrandPushState
    {
        std::vector<Vector3> points;         // the strand as last computed, object space
        std::vector<Vector3> recoverySource; // the shape a recovery starts from
        std::vector<Vector3> recoveryTarget; // the shape a recovery goes to
        StrandTransform strandToObjectTransform = StrandTransform::Identity();
        float restLength = 0.0f;
        float recoveryProgress = 0.0f;
        float maxDisplacement = 0.0f;
        bool pushed = false;
    };

    PushAwayFromSurface();
    ~PushAwayFromSurface();
    PushAwayFromSurface(const PushAwayFromSurface&) = delete;
    PushAwayFromSurface& operator=(const PushAwayFromSurface&) = delete;

    static const Core::OperatorDefinition& GetDefinition();

    // Merges the targets into one signed-distance tree. distributionMeshIndex names the target that is the
    // distribution mesh, or -1. Targets without triangles are skipped. A null mesh is reported
    // ("targetCollisionObject.mesh != nullptr") and leaves no tree, as does a set without triangles.
    void SetTargetCollisionObjects(Span<const PolygonMeshWithTransform> targets, int distributionMeshIndex);

    // Pushes the hair's strands out of the targets (the hair ends in object space). False, with the hair
    // unchanged, when there is no tree. The hair must be a hair base object for its strand transforms to be
    // brought up to date first.
    bool Apply(IHair& hair, const IPolygonMeshSA* distributionMesh);

    bool HasTargets() const { return tree_ != nullptr; }
    const std::vector<StrandPushState>& GetStrandStates() const { return states_; }

    // Settings the host copies in before each evaluation.
    bool selectedStrandsOnly_ = false;
    float distance_ = 0.1f;
    bool preserveState_ = false;
    int iterationCount_ = 3;
    float smoothing_ = 0.4f;
    float lengthCorrection_ = 0.00001f;
    bool preserveSegmentsLength_ = true;
    float recoveryRate_ = 0.02f;
    float plasticity_ = 0.0f;
    bool forceZeroDistanceToDistMesh_ = false;
    std::string strandGroupPattern_;
    // Scales the required distance along the strand (argument 0 at the root, 1 at the tip); not owned, may be
    // null; evaluated from several threads at once.
    const IFunction<float, float>* amountFunction_ = nullptr;

private:
    struct Query;

    void PushStrand(int strand, const StrandTransform& transform, StrandPoints& strands, Query& query);
    void RefreshState(StrandPushState& state, StrandSlice<const Vector3> input, const StrandTransform& transform);
    void Recover(StrandPushState& state) const;
    void PushPoints(StrandPushState& state, Query& query) const;
    void CorrectLength(StrandPushState& state) const;
    void KeepPlasticity(StrandPushState& state, StrandSlice<const Vector3> input) const;

    IHair* hair_ = nullptr;
    int distributionMeshFirstFace_ = 0;
    int distributionMeshEndFace_ = 0;
    StrandGroupApplicationTester tester_;
    HairSelectionStatus selectionStatus_;
    std::unique_ptr<Geometry::SignedDistanceTree> tree_;
    std::vector<StrandPushState> states_;
};

} // namespace Hirsuvel
} // namespace Zantiv
