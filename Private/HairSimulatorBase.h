// HairSimulatorBase: the base of the hair simulators: the hair being simulated, the base mesh it grows on, the
// collision meshes and force fields the host connects, and whether the hair's topology changed.
#pragma once

#include "Private/AnimatedPolygonMesh.h"
#include "Private/IForceField.h"

#include <memory>
#include <vector>

namespace Zantiv
{
class IChunkInputStream;
class IChunkOutputStream;

namespace Hirsuvel
{

class IHair;

/// Hosts set the base mesh, the collision meshes (in connection order) and the force fields before a step; the
/// simulator reads them during it. Copies share the meshes and fields with their source. One caller at a time.
class HairSimulatorBase
{
public:
    using MeshPointer = std::shared_ptr<AnimatedPolygonMesh>;
    using FieldPointer = std::shared_ptr<const IForceField>;

    HairSimulatorBase() = default;
    HairSimulatorBase(const HairSimulatorBase&) = default;
    HairSimulatorBase& operator=(const HairSimulatorBase&) = default;
    virtual ~HairSimulatorBase() = default;

    /// Stores the hair (not owned; null allowed) and raises the topology-changed flag when its strand or vertex
    /// count (0 and 0 without a hair) differs from the previous call's; otherwise the flag keeps its value.
    virtual void SetHair(IHair* hair);
    /// Whether recorded states can be played back; the base has none.
    virtual bool HasRecordedData() const { return false; }
    /// Whether a simulation is running; the base runs none.
    virtual bool IsSimulating() const { return false; }
    /// The simulator's state in chunk streams; the base keeps nothing, reads and writes nothing, and answers true.
    virtual bool LoadState(IChunkInputStream& stream);
    virtual bool SaveState(IChunkOutputStream& stream) const;

    IHair* GetHair() const { return hair_; }
    /// Raised at construction and by SetHair; only the simulator's owner clears it, once it has rebuilt its state.
    bool IsTopologyChanged() const { return topologyChanged_; }
    void SetTopologyChanged(bool changed) { topologyChanged_ = changed; }

    /// The distribution mesh, null until the host sets one.
    const MeshPointer& GetBaseMesh() const { return baseMesh_; }
    void SetBaseMesh(MeshPointer mesh) { baseMesh_ = std::move(mesh); }

    /// Collision meshes and force fields, in connection order; entries may be null and are then skipped.
    std::vector<MeshPointer>& CollisionMeshes() { return collisionMeshes_; }
    const std::vector<MeshPointer>& CollisionMeshes() const { return collisionMeshes_; }
    std::vector<FieldPointer>& ForceFields() { return forceFields_; }
    const std::vector<FieldPointer>& ForceFields() const { return forceFields_; }

protected:
    IHair* hair_ = nullptr;
    MeshPointer baseMesh_;
    std::vector<MeshPointer> collisionMeshes_;
    std::vector<FieldPointer> forceFields_;
    bool topologyChanged_ = true;
    int strandCount_ = 0;
    int vertexCount_ = 0;
};

} // namespace Hirsuvel
} // namespace Zantiv
