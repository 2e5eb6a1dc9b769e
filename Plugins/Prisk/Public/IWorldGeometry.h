// The world-geometry interface: one object taking part in a simulation (hair, collision mesh, particle system,
// box or sphere collider) with its geometry, output geometry, recording, transform over time, material and the
// settings that the model and the physics engine read.
#pragma once

#include "Plugins/Prisk/Public/IChunkable.h"

#include "Geometry/Native/IGeometry.h"

#include <cstdint>

namespace Zantiv::Plugins::Prisk
{

class IMaterial;

/// Slot order fixed: the host calls it across the library boundary. Geometry pointers handed out stay valid until
/// that geometry is replaced or the world geometry is destroyed; the model owns the world geometry.
class IWorldGeometry : public IChunkable
{
public:
    /// The geometry; null before a type was set.
    virtual Geometry::IGeometry* GetGeometry() = 0;
    virtual const std::int32_t& GetId() const = 0;
    /// Replaces the geometry with an empty one of the type (and the recording with an empty one of its kind);
    /// a type without a geometry kind is reported ("geometry_ != nullptr") and leaves no geometry.
    virtual void SetGeometryType(Geometry::GeometryType type) = 0;
    /// The geometry to show at time: the recording played back when not simulated, else the live output or
    /// geometry; requestedType 0 takes what there is, another type asks for that type (particles may be meshed
    /// for type 1). isOutsideRecording (may be null) tells whether time lies outside the recording.
    virtual const Geometry::IGeometry* GetOutputGeometry(double time, Geometry::GeometryType requestedType,
                                                         bool* isOutsideRecording) = 0;
    virtual void SetOutputGeometryType(Geometry::GeometryType type, bool recreateRecording) = 0;
    /// The recorded transform at time when one is recorded and the geometry is not simulated (the nearest end
    /// sample outside the recording), else the current transform.
    virtual Geometry::Transform GetObjectToWorldTransform(double time) = 0;
    virtual void SetObjectToWorldTransform(const Geometry::Transform& transform) = 0;
    virtual bool GetIsStatic() const = 0;
    virtual void SetIsStatic(bool isStatic) = 0;
    virtual bool GetIsActive() const = 0;
    virtual void SetIsActive(bool isActive) = 0;
    virtual std::int32_t GetPreparePriority() const = 0;
    virtual void SetPreparePriority(std::int32_t priority) = 0;
    virtual IMaterial* GetMaterial() = 0;
    /// Drops the recorded geometry's samples, the recorded maps and the transform samples.
    virtual void ClearRecording() = 0;
    /// A recorded geometry exists and holds at least one sample.
    virtual bool HasRecordedGeometry() const = 0;
    /// The geometry type of the recording; 0 without one.
    virtual Geometry::GeometryType GetRecordedGeometryType() const = 0;
    /// true also empties the recording.
    virtual void SetIsSimulated(bool isSimulated) = 0;
    virtual bool GetIsSimulated() const = 0;
    /// The spacing of recorded samples.
    virtual void SetTimeStep(double timeStep) = 0;
    /// Records one frame (geometry, maps, transform) when simulated and recordable.
    virtual void RecordFrame(double time) = 0;
    /// A pending physics-engine state (not owned) that the model hands to the engine when it prepares.
    virtual void SetEngineState(void* state) = 0;
    virtual void ClearEngineState() = 0;
    virtual bool HasEngineState() const = 0;
    /// Reads a chunk-stream geometry file (UTF-8 on this platform) into this world geometry; false when it
    /// cannot be opened or read.
    virtual bool LoadGeometryFile(const wchar_t* path) = 0;
    virtual ~IWorldGeometry() = default;
};

} // namespace Zantiv::Plugins::Prisk
