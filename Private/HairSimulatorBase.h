// HairSimulatorBase: the base of the hair simulators: the hair being simulated, the collision meshes and force
// fields the host connects, and whether the hair's topology changed since the last step.
#pragma once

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
class IPolygonMeshSA;

/// Hosts rebuild the collision meshes and the force fields before a step; the simulator reads them during it.
class HairSimulatorBase
{
public:
    virtual ~HairSimulatorBase() = default;

    /// Stores the hair (not owned) and sets the topology-changed flag when its strand or vertex count differs from
    /// the previous call's.
    virtual void SetHair(IHair* hair);
    /// Whether recorded states can be played back; the base has none.
    virtual bool HasRecordedData() const { return false; }
    /// Whether a simulation is running; the base runs none.
    virtual bool IsSimulating() const { return false; }
    /// The simulator's state in chunk streams; the base keeps nothing and answers true.
    virtual bool LoadState(IChunkInputStream& stream);
    virtual bool SaveState(IChunkOutputStream& stream) const;

    IHair* GetHair() const { return hair_; }
    bool IsTopologyChanged() const { return topologyChanged_; }
    void SetTopologyChanged(bool changed) { topologyChanged_ = changed; }

    /// Collision meshes and force fields, shared with the host.
    std::vector<std::shared_ptr<const IPolygonMeshSA>>& CollisionMeshes() { return collisionMeshes_; }
    std::vector<std::shared_ptr<const IForceField>>& ForceFields() { return forceFields_; }
    const std::vector<std::shared_ptr<const IForceField>>& ForceFields() const { return forceFields_; }

protected:
    IHair* hair_ = nullptr;
    std::shared_ptr<void> sharedReference_;
    std::vector<std::shared_ptr<const IPolygonMeshSA>> collisionMeshes_;
    std::vector<std::shared_ptr<const IForceField>> forceFields_;
    bool topologyChanged_ = true;
    int lastStrandCount_ = -1;
    int lastVertexCount_ = -1;
};

} // namespace Hirsuvel
} // namespace Zantiv
