// The stand-in engine's strands: a polyline world geometry simulated as chains of particles in world space. Each
// strip keeps its segment lengths, bends back with the geometry's stiffness and falls under the engine's gravity
// with damping, drag and lift; the points nearest its root are held and follow the strip's first two points as the
// host moves them before a step.
//
// The material maps it reads (single values unless said otherwise): 332 the held fraction of each strip (a point l
// of n is held while l / (n - 1) is below it), 8 density (drag and lift act less on denser strands), 257 bending
// stiffness (0 to 1), 311 spacing offset (added to the collision radius), 336 group stiffness with its per-strip
// weights 334 (per element, one per strip), pulling the points up to the place 335 along each strip back towards
// their prepared shape, and 271 (per element, three components) the particle velocities, which the host may change
// between steps. After each step it publishes the velocities (271) and the world positions (299).
#pragma once

#include "StandIns/PhysicsAdapter/Colliders.h"
#include "StandIns/PhysicsAdapter/StrandGroupStep.h"

#include "Geometry/Native/Matrix.h"

#include <vector>

namespace Zantiv::Plugins::Prisk
{
class IWorldGeometry;
}

namespace Zantiv::Geometry
{
class IPolylineMesh;
}

namespace Zantiv::PhysicsAdapter
{

/// The engine settings a step reads, from the engine's parameters.
struct StrandStepSettings
{
    Geometry::Vector3 gravity = Geometry::Vector3(0.0f, 0.0f, 0.0f);
    Geometry::Vector3 wind = Geometry::Vector3(0.0f, 0.0f, 0.0f);
    float damping = 0.0f;
    float drag = 0.0f;
    float lift = 0.0f;
    float particleRadius = 0.0f;
    /// Speeds are limited to it unless automaticMaximumVelocity is set.
    float maximumVelocity = 0.0f;
    bool automaticMaximumVelocity = true;
    int subStepCount = 1;
    int iterationCount = 1;
};

class StrandSimulation
{
public:
    /// Takes the geometry's strips as the prepared (rest) shape, at rest. The geometry must hold a polyline mesh.
    explicit StrandSimulation(Plugins::Prisk::IWorldGeometry& geometry);

    /// Moves the strands by timeStep seconds, writes them into the geometry's polyline mesh (in its object space)
    /// and publishes maps 271 and 299. A geometry whose strips no longer match the prepared ones is left alone.
    void Step(Plugins::Prisk::IWorldGeometry& geometry, const StrandStepSettings& settings,
              const std::vector<const Collider*>& colliders, float timeStep);
    /// Back to the prepared shape, at rest, written into the geometry.
    void Reset(Plugins::Prisk::IWorldGeometry& geometry);

    std::size_t GetParticleCount() const { return positions_.size(); }

private:
    /// The per-step values of the geometry's maps.
    struct MaterialSettings
    {
        float heldFraction = 0.0f;
        float density = 1.0f;
        float stiffness = 0.0f;
        float spacingOffset = 0.0f;
        float groupStiffness = 0.0f;
        float groupExtent = 1.0f;
        const float* groupWeights = nullptr;
        const float* velocities = nullptr;
    };

    /// Neighbouring strips of one point count, stepped side by side.
    struct Group
    {
        int firstStrip = 0;
        int stripCount = 0;
        int pointCount = 0;
    };

    static Geometry::IPolylineMesh* GetPolyline(Plugins::Prisk::IWorldGeometry& geometry);
    bool MatchesStrips(const Geometry::IPolylineMesh& mesh) const;
    MaterialSettings ReadMaterial(Plugins::Prisk::IWorldGeometry& geometry) const;
    /// Where the strip's points go when they keep their prepared shape: the rest shape moved as its first segment
    /// moved (the first two points are the mesh's own).
    void ShapeTargets(int strip, const Geometry::IPolylineMesh& mesh, const Geometry::Transform& toWorld,
                      Geometry::Vector3* targets) const;
    void StepGroup(const Group& group, const Geometry::IPolylineMesh& mesh, const Geometry::Transform& toWorld,
                   const MaterialSettings& material, StrandGroupStep::Settings settings,
                   const std::vector<const Collider*>& colliders, StrandGroupStep& stepper,
                   std::vector<Geometry::Vector3>& targets);
    void Publish(Plugins::Prisk::IWorldGeometry& geometry, Geometry::IPolylineMesh& mesh,
                 const Geometry::Transform& toWorld) const;

    std::vector<int> offsets_;
    std::vector<int> counts_;
    std::vector<Geometry::Vector3> restPositions_;
    std::vector<Geometry::Vector3> positions_;
    std::vector<Geometry::Vector3> velocities_;
    std::vector<float> restLengths_;
    std::vector<float> bendLengths_;
    std::vector<Group> groups_;
};

} // namespace Zantiv::PhysicsAdapter
