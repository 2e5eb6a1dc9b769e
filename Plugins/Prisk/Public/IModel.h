// The model interfaces: one simulation scene of world geometries stepped through a physics engine, as the host
// reads it (IReadableModel), drives it (IModel) and edits its geometries (IWritableModel).
#pragma once

#include "Plugins/Prisk/Public/IPhysicsEngineAdapter.h"

#include "Geometry/Native/Matrix.h"

#include <cstdint>
#include <vector>

namespace Zantiv::Geometry
{
class PolygonMesh;
}

namespace Zantiv::Plugins::Prisk
{

class ISolidMaterialPallette;
class IWorldGeometry;

/// How a world geometry's own time follows the model time (kept by the caller): through samples (one per step
/// from start), else reversed or not over frameCount frames of step from start.
struct TimeMapping
{
    double start = 0.0;
    bool reversed = false;
    std::vector<double> samples;
    double step = 1.0;
    std::uint32_t frameCount = 0;

    /// The mapped time of time t: the samples blended at (t - start) / step (the first before them, the last
    /// after them); without samples frameCount · step + start - t when reversed, else t.
    double Evaluate(double t) const;
};

/// Slot order fixed: the host calls these across the library boundary. No virtual destructors: a model is
/// destroyed only through DeleteModel.
class IReadableModel
{
public:
    virtual std::uint32_t GetWorldGeometryCount() = 0;
    /// The index-th active geometry; null (reported) for an index at or past the count.
    virtual IWorldGeometry* GetWorldGeometry(std::uint32_t index) = 0;
    /// The first geometry with the id among the active ones, then the added ones (when includeAdded), then the
    /// inactive ones; null when none.
    virtual IWorldGeometry* FindWorldGeometry(const std::int32_t& id, bool includeAdded) = 0;
    virtual ISolidMaterialPallette* GetMaterialPallette() = 0;

protected:
    ~IReadableModel() = default;
};

class IEditableModel : public IReadableModel
{
protected:
    ~IEditableModel() = default;
};

class IModel : public IEditableModel
{
public:
    /// Prepares the engines and geometries for a simulation from time; false when an engine refuses. A failed
    /// restore of a geometry's engine state stores the restore-error message id in messageId (may be null).
    virtual bool Prepare(double time, std::int32_t* messageId) = 0;
    virtual void NotifyPhysicsEngines() = 0;
    /// Drops the geometries added since Prepare from the simulation and restores the prepared shapes.
    virtual void Reset() = 0;
    /// Hands the geometries added to a prepared model to the engines.
    virtual GeometryAddResult PrepareAddedGeometries() = 0;
    /// Records a frame of every active geometry whose time step time lies on.
    virtual void RecordWorldGeometries(double time) = 0;
    /// Steps the engines by toTime - fromTime, runs the geometry processors, and sets the time to toTime.
    virtual void Step(double fromTime, double toTime, bool flag) = 0;
    virtual void SetTime(double time) = 0;
    virtual double GetTime() = 0;
    /// Stops the simulation: the engines forget their geometries; active and added geometries (and the inactive
    /// ones when clearInactive) leave the model.
    virtual void Cleanup(bool clearInactive) = 0;
    /// Finds where the two geometries touch near point, looking along direction (unit length), and writes the
    /// contacts into their contact maps 2 and 3. Answers 0.
    virtual double RenderContact(IWorldGeometry* first, IWorldGeometry* second, const Geometry::Vector3& point,
                                 const Geometry::Vector3& direction) = 0;
    /// Makes the engine of the adapter named engineName; false when enable is false, the model has an engine, no
    /// adapter has that name or the adapter made none.
    virtual bool EnablePhysics(const char* engineName, bool enable) = 0;
    /// The first engine's settings; null without an engine.
    virtual Core::IParameterContainer* GetActivePhysicsParameters() = 0;
    virtual std::uint32_t GetPhysicsEngineCount() = 0;
    /// The index-th engine; null (reported) for an index at or past the count.
    virtual IPhysicsEngineAdapter* GetPhysicsEngine(std::uint32_t index) = 0;
    /// Meshes the particles of the geometries at time (each through its time mapping, entries may be null).
    virtual void GetPolygonMeshFromParticles(double time, const std::vector<IWorldGeometry*>& worldGeometries,
                                             const std::vector<TimeMapping*>& timeMappings, float metaballsVoxelSize,
                                             std::int32_t metaballsTextureNearParticleCount,
                                             Geometry::PolygonMesh& result) = 0;

protected:
    ~IModel() = default;
};

class IWritableModel
{
public:
    /// A new world geometry with the id (-1: the next free id); it waits in the added list while the model is
    /// prepared.
    virtual IWorldGeometry* AddWorldGeometry(std::int32_t id) = 0;
    /// Removes an active geometry (one with a recording stays, inactive); false when it is not active.
    virtual bool RemoveWorldGeometry(IWorldGeometry* geometry) = 0;
    /// Takes an active geometry back to the added list, its maps cleared; false when it is not active.
    virtual bool RequeueWorldGeometry(IWorldGeometry* geometry) = 0;
    /// Moves a geometry between the active or added list and the inactive list.
    virtual bool SetWorldGeometryActive(IWorldGeometry* geometry, bool active) = 0;

protected:
    ~IWritableModel() = default;
};

} // namespace Zantiv::Plugins::Prisk
