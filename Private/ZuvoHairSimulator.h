// ZuvoHairSimulator: the hair simulator that the physics script drives. Over the hair and force fields of the
// simulator base it keeps the object-to-world transform, and offers the script read access to the hair's strands,
// surface dependencies, groups and the forces of the fields.
#pragma once

#include "NativeTools/Assert.h"
#include "Private/Hair/IHair.h"
#include "Private/HairSimulatorBase.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

// The methods that read the hair require one: without it they report "GetHair() != nullptr" and raise
// std::logic_error with that text. A refused read gives the neutral value each method names.
class ZuvoHairSimulator : public HairSimulatorBase
{
public:
    /// The spaces of points: strand space (relative to each strand's strand-to-object transform) and object space,
    /// as the hair takes them, and world space through the object transform.
    enum class CoordinateSpace : int
    {
        Strand = 0,
        Object = 1,
        World = 2,
    };

    // The transform from the hair's object space to the world.
    const StrandTransform& GetObjectTransform() const { return objectTransform_; }
    void SetObjectTransform(const StrandTransform& transform) { objectTransform_ = transform; }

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
    StrandTransform objectTransform_ = StrandTransform::Identity();
};

} // namespace Hirsuvel
} // namespace Zantiv
