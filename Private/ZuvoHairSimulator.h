// ZuvoHairSimulator: the hair simulator that the physics script drives. It steps nothing itself: over the hair,
// meshes and force fields of the simulator base it keeps the hair's object-to-world transform, one solver mesh per
// simulator mesh with its substeps, and offers the script the hair's strands in strand, object or world space,
// their orientations, surface dependencies and groups, and the forces of the fields.
#pragma once

#include "NativeTools/Assert.h"
#include "NativeTools/Span.h"
#include "Private/Hair/IHair.h"
#include "Private/HairSimulatorBase.h"
#include "Private/PolygonMeshWrapper.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

// The methods that read the hair require one: without it they report "GetHair() != nullptr" and raise
// std::logic_error with that text. A refused read gives the neutral value each method names. Copies share their
// wrappers' solver meshes but have wrappers of their own; a move takes the wrappers over. One caller at a time.
class ZuvoHairSimulator : public HairSimulatorBase
{
public:
    using MeshWrapperPointer = std::shared_ptr<PolygonMeshWrapper>;

    /// The spaces of points: strand space (relative to each strand's strand-to-object transform) and object space,
    /// as the hair takes them, and world space through the object transform.
    enum class CoordinateSpace : int
    {
        Strand = 0,
        Object = 1,
        World = 2,
    };

    ZuvoHairSimulator() = default;
    ZuvoHairSimulator(const ZuvoHairSimulator& other);
    ZuvoHairSimulator& operator=(const ZuvoHairSimulator& other);
    ZuvoHairSimulator(ZuvoHairSimulator&& other) = default;
    ZuvoHairSimulator& operator=(ZuvoHairSimulator&& other) = default;
    ~ZuvoHairSimulator() override;

    // The transform from the hair's object space to the world, the one before the last change and the inverse
    // (inverted in full when its axes are scaled). With resetPrevious the previous transform is the new one too.
    void SetObjectTransform(const StrandTransform& transform, bool resetPrevious);
    const StrandTransform& GetObjectTransform() const { return objectTransform_; }
    const StrandTransform& GetPreviousObjectTransform() const { return previousObjectTransform_; }
    const StrandTransform& GetInverseObjectTransform() const { return inverseObjectTransform_; }

    // The simulator's initial state: no solver meshes, identity transforms, no substeps and no hair.
    void ClearPolygonMeshes();
    // New solver meshes, entry 0 reset from the base mesh and entry k + 1 from collision mesh k (an empty entry
    // of the list gets a mesh that stays empty). Nothing happens without a base mesh. Throws as PolygonMeshWrapper
    // does ("Library not loaded", "Unsupported version", "Mesh creation failed", the solver's text); the meshes
    // are then released.
    void ResetPolygonMeshes();
    // Follows every mesh by its animation type; false, with nothing changed, when the solver meshes are not one
    // more than the collision meshes (the mesh set changed: a reset is due). Throws the solver's text when it
    // refuses new vertices.
    bool UpdatePolygonMeshes();
    // The solver meshes, entry 0 for the base mesh, entry k + 1 for collision mesh k. Each is held by shared
    // pointer, so a holder keeps its wrapper (and the solver mesh) when the simulator rebuilds its meshes.
    const std::vector<MeshWrapperPointer>& GetPolygonMeshes() const { return polygonMeshes_; }

    // Substeps of every solver mesh from its previous state to its current one: a count below 1 counts as 1, and
    // substep 0 is selected. Never fails.
    void SetSubstepCount(int count);
    // Moves every solver mesh to the substep, clamped to 0..count - 1; meshes without that substep (made since
    // the count was set) are left as they are, and so is everything while the count is 0. Throws the solver's text
    // when it refuses the vertices.
    void SelectSubstep(int index);
    int GetSubstepCount() const { return substepCount_; }
    int GetSelectedSubstep() const { return selectedSubstep_; }

    // One point in the space asked (World through the object transform). Requires a hair; a refused read gives
    // (0, 0, 0).
    Vector3 GetStrandPoint(int strandIndex, int pointIndex, CoordinateSpace space) const;
    // Writes one point given in the space asked, after marking the hair's caches stale. Requires a hair; the
    // hair's refusal is not reported.
    void SetStrandPoint(int strandIndex, int pointIndex, const Vector3& position, CoordinateSpace space);

    // The strand's points in world space; empty when the hair refuses the read. Requires a hair; a strand the hair
    // gives no point count for throws std::length_error.
    std::vector<Vector3> GetStrandPointsInWorldCoordinates(unsigned strandIndex) const;
    // Points firstPoint (at least 0) to endPoint - 1 of every strand listed, strand after strand, in world space;
    // a strand contributes the points it has of that range, one the hair refuses nothing. Empty without a hair.
    std::vector<Vector3> GetStrandsPointsInWorldCoordinates(const std::vector<int>& strandIndices, int firstPoint,
                                                            int endPoint) const;
    // Writes world-space points as points firstPoint (at least 0) and on of the strand: as many as the strand,
    // the range and the list all have. Nothing without a hair. The hair's caches are marked stale by
    // FlushPointWrites, once, not on every write.
    void SetStrandPointsInWorldCoordinates(unsigned strandIndex, int firstPoint, int endPoint,
                                           Span<const Vector3> points);
    // Marks the hair's caches (bounding box, strand transforms) stale when world-space writes changed its points
    // since the last call. The script context calls it when the script returns.
    void FlushPointWrites();

    // The rotation (x, y, z, w) taking +Z onto the strand's first segment in world space; for a strand of fewer than
    // two points the rotation of its strand-to-object transform (the identity when the hair has none) followed by
    // the object transform. A segment of length 0 gives the identity. Requires a hair: without one it reports
    // "hair != nullptr" and raises std::logic_error.
    std::array<float, 4> GetStrandOrientationQuaternion(int strandIndex) const;

    int GetStrandCount() const
    {
        ZANTIV_REQUIRE(GetHair() != nullptr, std::logic_error);
        return hair_->GetStrandCount();
    }

    // 0 without a hair.
    int GetVertexCount() const { return hair_ != nullptr ? hair_->GetVertexCount() : 0; }

    // -1 when refused.
    int GetStrandPointCount(int strandIndex) const
    {
        ZANTIV_REQUIRE(GetHair() != nullptr, std::logic_error);
        int count = -1;
        return hair_->GetStrandPointCounts(strandIndex, 1, &count) ? count : -1;
    }

    // -1 when refused.
    int GetFirstVertexIndex(int strandIndex) const
    {
        ZANTIV_REQUIRE(GetHair() != nullptr, std::logic_error);
        int first = -1;
        return hair_->GetStrandFirstVertexIndices(strandIndex, 1, &first) ? first : -1;
    }

    bool IsUsingPerStrandRotationAngles() const
    {
        ZANTIV_REQUIRE(GetHair() != nullptr, std::logic_error);
        return hair_->IsUsingPerStrandRotationAngles();
    }

    // 0 when refused.
    float GetPerStrandRotationAngle(int strandIndex) const
    {
        ZANTIV_REQUIRE(GetHair() != nullptr, std::logic_error);
        float angle = 0.0f;
        return hair_->GetPerStrandRotationAngles(strandIndex, 1, &angle) ? angle : 0.0f;
    }

    // The first axis of the strand's frame in world space (strand transform, identity when refused, then the
    // object transform), without translation.
    Vector3 GetStrandLatticeOffset(int strandIndex) const
    {
        ZANTIV_REQUIRE(GetHair() != nullptr, std::logic_error);
        StrandTransform strandTransform;
        if (!hair_->GetStrandToObjectTransforms(strandIndex, 1, &strandTransform))
        {
            strandTransform = StrandTransform::Identity();
        }
        const StrandTransform combined = objectTransform_ * strandTransform;
        return combined.transformVector(Vector3(1.0f, 0.0f, 0.0f));
    }

    bool HasStrandGroups() const
    {
        ZANTIV_REQUIRE(GetHair() != nullptr, std::logic_error);
        return hair_->HasStrandGroups();
    }

    // 0 when nothing was read.
    int GetStrandGroup(int strandIndex) const
    {
        ZANTIV_REQUIRE(GetHair() != nullptr, std::logic_error);
        int group = 0;
        hair_->GetStrandGroups(strandIndex, 1, &group);
        return group;
    }

    bool KeepsSurfaceDependency() const
    {
        ZANTIV_REQUIRE(GetHair() != nullptr, std::logic_error);
        return hair_->HasSurfaceDependency();
    }

    // Face index -1 when nothing was read.
    MeshSurfacePosition GetSurfaceDependency(unsigned strandIndex) const
    {
        ZANTIV_REQUIRE(GetHair() != nullptr, std::logic_error);
        MeshSurfacePosition position{-1, Vector3(0.0f, 0.0f, 0.0f)};
        hair_->GetSurfaceDependencies(int(strandIndex), 1, &position);
        return position;
    }

    bool HasExternalForces() const { return !forceFields_.empty(); }

    // The sum of every field's forces at the positions, one per position (empty without fields); velocities of
    // another count than the positions count as none. Empty entries of the field list are skipped.
    std::vector<Vector3> GetExternalForces(const std::vector<Vector3>& positions,
                                           const std::vector<Vector3>& velocities, double step, double time) const
    {
        std::vector<Vector3> forces;
        for (const std::shared_ptr<const IForceField>& field : forceFields_)
        {
            if (field != nullptr)
            {
                field->GetForcesCumulative(forces, positions, velocities, step, time);
            }
        }
        return forces;
    }

    // The same for particles with masses.
    std::vector<Vector3> GetExternalForces(const std::vector<Vector3>& positions,
                                           const std::vector<Vector3>& velocities, const std::vector<float>& masses,
                                           double step, double time) const
    {
        std::vector<Vector3> forces;
        for (const std::shared_ptr<const IForceField>& field : forceFields_)
        {
            if (field != nullptr)
            {
                field->GetForcesCumulative(forces, positions, velocities, masses, step, time);
            }
        }
        return forces;
    }

private:
    std::vector<MeshWrapperPointer> polygonMeshes_;
    StrandTransform objectTransform_ = StrandTransform::Identity();
    StrandTransform previousObjectTransform_ = StrandTransform::Identity();
    StrandTransform inverseObjectTransform_ = StrandTransform::Identity();
    int substepCount_ = 0;
    int selectedSubstep_ = 0;
    bool pointsWritten_ = false;
};

} // namespace Hirsuvel
} // namespace Zantiv
