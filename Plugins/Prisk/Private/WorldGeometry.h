// The world geometry: one object of a simulation with its geometry, output geometry, recording, transform over
// time, material, flags and settings, processors, and a pending physics-engine state.
#pragma once

#include "Plugins/Prisk/Private/Material.h"
#include "Plugins/Prisk/Public/IWorldGeometry.h"

#include "Geometry/Native/GenericRegularDiscreetFunction1.h"
#include "Geometry/Native/PolygonMesh.h"
#include "Geometry/Native/RegularDiscreetGeometryFunction1.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Zantiv::Plugins::Prisk
{

class IGeometryProcessor;
class IGeometryProcessorDescriptor;
class IMaterialProcessor;
class IMaterialProcessorDescriptor;
class IModel;
class Library;

/// Made and owned by a model; used by one thread at a time.
class WorldGeometry : public IWorldGeometry
{
public:
    using RecordedTransform = Geometry::GenericRegularDiscreetFunction1<Geometry::Transform, 2>;

    /// id -1 takes the next value of the library's id counter (which explicit ids do not advance).
    WorldGeometry(const Library& library, void* processorContext, std::int32_t id);
    ~WorldGeometry() override;

    WorldGeometry(const WorldGeometry&) = delete;
    WorldGeometry& operator=(const WorldGeometry&) = delete;

    // IChunkable --------------------------------------------------------------------------------------------------
    /// Chunk 0: version (int32, 2); 1: the recorded transform (when it has samples); 2: the recorded geometry's
    /// type and 3: its chunks (when it has samples); 4: the material. False when a part cannot be written.
    bool Save(IChunkOutputStream& stream) override;
    /// Reads what Save wrote, in any order, skipping other ids. Chunk 2 makes the output (and recording) of its
    /// type; chunk 3 needs a recorded geometry to read into. Short reads, failed parts and stream errors fail
    /// the load; what was read before stays.
    bool Load(IChunkInputStream& stream) override;

    // IWorldGeometry ----------------------------------------------------------------------------------------------
    Geometry::IGeometry* GetGeometry() override { return geometry_.get(); }
    const std::int32_t& GetId() const override { return id_; }
    void SetGeometryType(Geometry::GeometryType type) override;
    const Geometry::IGeometry* GetOutputGeometry(double time, Geometry::GeometryType requestedType,
                                                 bool* isOutsideRecording) override;
    void SetOutputGeometryType(Geometry::GeometryType type, bool recreateRecording) override;
    Geometry::Transform GetObjectToWorldTransform(double time) override;
    void SetObjectToWorldTransform(const Geometry::Transform& transform) override;
    bool GetIsStatic() const override { return isStatic_; }
    void SetIsStatic(bool isStatic) override { isStatic_ = isStatic; }
    bool GetIsActive() const override { return isActive_; }
    void SetIsActive(bool isActive) override { isActive_ = isActive; }
    std::int32_t GetPreparePriority() const override { return preparePriority_; }
    void SetPreparePriority(std::int32_t priority) override { preparePriority_ = priority; }
    IMaterial* GetMaterial() override { return &material_; }
    void ClearRecording() override;
    bool HasRecordedGeometry() const override;
    Geometry::GeometryType GetRecordedGeometryType() const override;
    void SetIsSimulated(bool isSimulated) override;
    bool GetIsSimulated() const override { return isSimulated_; }
    void SetTimeStep(double timeStep) override { timeStep_ = timeStep; }
    void RecordFrame(double time) override;
    void SetEngineState(void* state) override { engineState_ = state; }
    void ClearEngineState() override { engineState_ = nullptr; }
    bool HasEngineState() const override { return engineState_ != nullptr; }
    bool LoadGeometryFile(const wchar_t* path) override;

    // Model-side operations ---------------------------------------------------------------------------------------
    /// A new empty geometry of the type, or null for a type without one.
    static std::shared_ptr<Geometry::IGeometry> CreateGeometry(Geometry::GeometryType type);
    /// A new empty recording for geometries of the type, or null for a type without one.
    static std::shared_ptr<Geometry::RegularDiscreetGeometryFunction1>
    CreateRecordedGeometry(Geometry::GeometryType type);

    /// Meshes the particles of the list (transforms, when given, one per list entry) with voxel size, radius and
    /// near count into result; true with result untouched when no geometry has particles. A near count below 1
    /// is reported ("nearCount >= 1") and gives false; so does a failed meshing.
    static bool GetOutputParticlesAsPolygonMesh(const std::vector<const Geometry::IGeometry*>& particlesList,
                                                float metaballsVoxelSize, float radius,
                                                std::int32_t metaballsTextureNearParticleCount,
                                                Geometry::PolygonMesh& result,
                                                const std::vector<Geometry::Transform>* transforms);

    /// Records a frame when time lies within 5e-5 of a multiple of the time step.
    void RecordIfOnTimeStep(double time);
    /// The geometry is recorded unless the material's map 256 holds 5, 6 or 7 (polyline meshes always are).
    bool IsRecordable();
    /// Runs every material processor over its maps (processors are made on first use).
    void RunMaterialProcessors(double time);
    /// Runs every geometry processor (processors are made on first use).
    void RunGeometryProcessors(double time, IModel* model);
    /// Hands a pending engine state to engine 0 of the model; true without a pending state, false when the
    /// model has no engine or the engine refuses the state.
    bool ApplyEngineState(IModel* model);
    /// Installs a fresh copy of source as the geometry (an uncopyable source leaves no geometry).
    void SetGeometry(const Geometry::IGeometry& source);
    void StoreGeometrySnapshot();
    void ClearGeometrySnapshot() { geometrySnapshot_.reset(); }
    const Geometry::IGeometry* GetGeometrySnapshot() const { return geometrySnapshot_.get(); }

    Material& GetMaterialObject() { return material_; }
    Geometry::RegularDiscreetGeometryFunction1* GetRecordedGeometry() { return recordedGeometry_.get(); }
    RecordedTransform& GetRecordedTransform() { return recordedTransform_; }
    double GetTimeStep() const { return timeStep_; }
    Geometry::GeometryType GetOutputGeometryType() const { return outputGeometryType_; }

private:
    struct MaterialProcessorRecord
    {
        std::unique_ptr<IMaterialProcessor> processor;
        std::vector<const Geometry::IMap*> inputs;
        std::vector<Geometry::IMap*> outputs;
    };

    void ValidateOutputGeometry(bool recreateRecording);
    void CreateProcessors();
    const Geometry::IGeometry* GetPlaybackGeometry(double time, Geometry::GeometryType requestedType,
                                                   bool* isOutsideRecording);
    const Geometry::IGeometry* GetLiveGeometry(Geometry::GeometryType requestedType);
    /// Meshes live particles into this geometry's live buffer.
    Geometry::PolygonMesh* ConvertParticlesToPolygonMesh(const Geometry::IGeometry& particles);
    bool LoadRecordedGeometryType(IInputChunk& chunk);

    bool isStatic_ = false;
    bool processorsCreated_ = false;
    const std::vector<IMaterialProcessorDescriptor*>& materialProcessorDescriptors_;
    const std::vector<IGeometryProcessorDescriptor*>& geometryProcessorDescriptors_;
    std::vector<MaterialProcessorRecord> materialProcessors_;
    std::vector<std::unique_ptr<IGeometryProcessor>> geometryProcessors_;
    Material material_;
    Geometry::Transform objectToWorldTransform_ = Geometry::Transform::Identity();
    RecordedTransform recordedTransform_;
    std::int32_t id_;
    std::shared_ptr<Geometry::IGeometry> geometry_;
    std::shared_ptr<Geometry::IGeometry> geometrySnapshot_;
    std::shared_ptr<Geometry::RegularDiscreetGeometryFunction1> recordedGeometry_;
    std::shared_ptr<Geometry::IGeometry> outputGeometry_;
    void* engineState_ = nullptr;
    Geometry::GeometryType outputGeometryType_ = static_cast<Geometry::GeometryType>(0);
    void* processorContext_;
    bool isSimulated_ = false;
    bool isActive_ = true;
    /// 1/30 rounded to single precision.
    double timeStep_ = static_cast<double>(1.0f / 30.0f);
    std::int32_t preparePriority_ = 0;
    /// Meshed particles handed out by GetOutputGeometry: played back and live, one buffer each per world geometry.
    Geometry::PolygonMesh playbackMesh_;
    Geometry::PolygonMesh liveMesh_;
};

} // namespace Zantiv::Plugins::Prisk
