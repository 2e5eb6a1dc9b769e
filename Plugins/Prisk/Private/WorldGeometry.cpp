// The world geometry: geometries, playback, transforms, recording, processors and state chunks.
#include "Plugins/Prisk/Private/WorldGeometry.h"

#include "Plugins/Prisk/Private/IMaterialProcessor.h"
#include "Plugins/Prisk/Private/IProcessors.h"
#include "Plugins/Prisk/Private/Library.h"
#include "Plugins/Prisk/Private/MaterialValues.h"
#include "Plugins/Prisk/Private/ParticlesToMesh.h"
#include "Plugins/Prisk/Private/ParticlesToMesh2.h"
#include "Plugins/Prisk/Private/PxgGeometryFilePersister.h"
#include "Plugins/Prisk/Private/SharedClone.h"
#include "Plugins/Prisk/Public/IModel.h"

#include "Geometry/Native/Box3Geometry.h"
#include "Geometry/Native/ChunkValueIO.h"
#include "Geometry/Native/HairGeometry.h"
#include "Geometry/Native/Particles.h"
#include "Geometry/Native/PolylineMesh.h"
#include "Geometry/Native/RegularDiscreetParticlesFunction1.h"
#include "Geometry/Native/RegularDiscreetPolygonMeshFunction1.h"
#include "Geometry/Native/RegularDiscreetPolylineMeshFunction1.h"
#include "Geometry/Native/Sphere.h"
#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"

#include <atomic>
#include <cmath>

namespace Zantiv::Plugins::Prisk
{

using namespace Geometry;

namespace
{

constexpr auto NoGeometryType = static_cast<GeometryType>(0);

/// The next free world-geometry id of this library.
std::int32_t TakeNextId()
{
    static std::atomic<std::int32_t> nextId{0};
    return nextId.fetch_add(1);
}

} // namespace

WorldGeometry::WorldGeometry(const Library& library, void* processorContext, std::int32_t id)
    : materialProcessorDescriptors_(library.GetMaterialProcessorDescriptors())
    , geometryProcessorDescriptors_(library.GetGeometryProcessorDescriptors())
    , material_(library)
    , id_(id == -1 ? TakeNextId() : id)
    , processorContext_(processorContext)
{
}

WorldGeometry::~WorldGeometry()
{
    materialProcessors_.clear();
    geometryProcessors_.clear();
}

std::shared_ptr<IGeometry> WorldGeometry::CreateGeometry(GeometryType type)
{
    switch (type)
    {
    case GeometryType_PolygonMesh:
        return std::make_shared<PolygonMesh>();
    case GeometryType_Box3:
        return std::make_shared<Box3Geometry>();
    case GeometryType_Sphere:
        return std::make_shared<Sphere>();
    case GeometryType_Particles:
        return std::make_shared<Particles>();
    case GeometryType_PolylineMesh:
        return std::make_shared<PolylineMesh>();
    case GeometryType_HairGeometry:
        return std::make_shared<HairGeometry>();
    default:
        return nullptr;
    }
}

std::shared_ptr<RegularDiscreetGeometryFunction1> WorldGeometry::CreateRecordedGeometry(GeometryType type)
{
    switch (type)
    {
    case GeometryType_PolygonMesh:
        return std::make_shared<RegularDiscreetPolygonMeshFunction1>();
    case GeometryType_Particles:
        return std::make_shared<RegularDiscreetParticlesFunction1>();
    case GeometryType_PolylineMesh:
        return std::make_shared<RegularDiscreetPolylineMeshFunction1>();
    default:
        return nullptr;
    }
}

void WorldGeometry::SetGeometryType(GeometryType type)
{
    geometry_ = CreateGeometry(type);
    if (!ZANTIV_CHECK(geometry_ != nullptr))
    {
        return;
    }
    recordedGeometry_ = CreateRecordedGeometry(type);
}

void WorldGeometry::SetOutputGeometryType(GeometryType type, bool recreateRecording)
{
    outputGeometryType_ = type;
    if (outputGeometry_ != nullptr && outputGeometry_->GetType() != type)
    {
        outputGeometry_.reset();
    }
    ValidateOutputGeometry(recreateRecording);
}

void WorldGeometry::ValidateOutputGeometry(bool recreateRecording)
{
    if (outputGeometryType_ == NoGeometryType || (geometry_ != nullptr && geometry_->GetType() == outputGeometryType_))
    {
        return;
    }
    outputGeometry_ = CreateGeometry(outputGeometryType_);
    if (!ZANTIV_CHECK(outputGeometry_ != nullptr))
    {
        return;
    }
    if (recreateRecording)
    {
        recordedGeometry_ = CreateRecordedGeometry(outputGeometryType_);
    }
}

const IGeometry* WorldGeometry::GetOutputGeometry(double time, GeometryType requestedType, bool* isOutsideRecording)
{
    if (!GetIsSimulated() && HasRecordedGeometry())
    {
        return GetPlaybackGeometry(time, requestedType, isOutsideRecording);
    }
    return GetLiveGeometry(requestedType);
}

const IGeometry* WorldGeometry::GetPlaybackGeometry(double time, GeometryType requestedType, bool* isOutsideRecording)
{
    const IGeometry* result = nullptr;
    if (!ZANTIV_CHECK(recordedGeometry_->Evaluate(time, result)))
    {
        return nullptr;
    }
    if (isOutsideRecording != nullptr)
    {
        const double start = recordedGeometry_->GetCoordinateStart();
        const double end = start + recordedGeometry_->GetSampleCount() * recordedGeometry_->GetCoordinateDelta();
        *isOutsideRecording = time < start || time >= end;
    }
    if (recordedGeometry_->GetGeometryType() == GeometryType_Particles &&
        (outputGeometryType_ == GeometryType_PolygonMesh || requestedType == GeometryType_PolygonMesh))
    {
        if (!ParticlesToMesh2({this}).GetPolygonMesh(time, *this, playbackMesh_))
        {
            ZANTIV_LOG_WARNING("World geometry {}: no particles to mesh at time {}", id_, time);
            playbackMesh_.Clear();
        }
        result = &playbackMesh_;
    }
    if (requestedType != NoGeometryType && result != nullptr && result->GetType() != requestedType)
    {
        return nullptr;
    }
    return result;
}

const IGeometry* WorldGeometry::GetLiveGeometry(GeometryType requestedType)
{
    if (requestedType == NoGeometryType)
    {
        return outputGeometry_.get();
    }
    IGeometry* geometry = outputGeometry_ != nullptr ? outputGeometry_.get() : geometry_.get();
    if (geometry == nullptr)
    {
        return nullptr;
    }
    if (geometry->GetType() == requestedType)
    {
        return geometry;
    }
    if (geometry->GetType() == GeometryType_Particles && requestedType == GeometryType_PolygonMesh)
    {
        return ConvertParticlesToPolygonMesh(*geometry);
    }
    return outputGeometry_.get();
}

PolygonMesh* WorldGeometry::ConvertParticlesToPolygonMesh(const IGeometry& particles)
{
    if (static_cast<const IPointCloud&>(particles).GetVertexCount() == 0)
    {
        liveMesh_.Clear();
        return &liveMesh_;
    }
    const float voxelSize = ReadSingleFloat(material_, 264, 1.0f);
    const float radius = ReadSingleFloat(material_, 267, 1.0f);
    const std::int32_t nearCount = ReadSingleInt(material_, 293, 3);
    if (!GetOutputParticlesAsPolygonMesh({&particles}, voxelSize, radius, nearCount, liveMesh_, nullptr))
    {
        ZANTIV_LOG_WARNING("World geometry {}: its particles could not be meshed", id_);
    }
    return &liveMesh_;
}

bool WorldGeometry::GetOutputParticlesAsPolygonMesh(const std::vector<const IGeometry*>& particlesList,
                                                    float metaballsVoxelSize, float radius,
                                                    std::int32_t metaballsTextureNearParticleCount, PolygonMesh& result,
                                                    const std::vector<Transform>* transforms)
{
    if (!ZANTIV_CHECK_MSG(metaballsTextureNearParticleCount >= 1, "nearCount >= 1"))
    {
        return false;
    }
    std::vector<std::uint64_t> counts;
    std::vector<const Vector3*> positions;
    std::vector<Transform> usedTransforms;
    const Particles* single = nullptr;
    for (std::size_t k = 0; k < particlesList.size(); ++k)
    {
        const auto* particles = dynamic_cast<const Particles*>(particlesList[k]);
        if (particles == nullptr || particles->GetVertexCount() == 0)
        {
            continue;
        }
        counts.push_back(particles->GetVertexCount());
        positions.push_back(particles->GetPositions().data());
        if (transforms != nullptr && k < transforms->size())
        {
            usedTransforms.push_back((*transforms)[k]);
        }
        single = particles;
    }
    if (counts.empty())
    {
        return true;
    }
    const bool withTransforms = transforms != nullptr && usedTransforms.size() == counts.size();
    ParticlesToMesh mesher(1.0f);
    mesher.Compute(counts.size(), counts.data(), positions.data(), nullptr, nullptr, radius, metaballsVoxelSize, 1.0f,
                   withTransforms ? usedTransforms.data() : nullptr);
    // The second per-particle array stands for texture coordinates when one geometry is meshed.
    const Vector3* values = particlesList.size() == 1 && single != nullptr && single->HasVelocities()
                                ? single->GetVelocities().data()
                                : nullptr;
    return mesher.GetPolygonMesh(result, values, static_cast<std::uint32_t>(metaballsTextureNearParticleCount),
                                 nullptr);
}

Transform WorldGeometry::GetObjectToWorldTransform(double time)
{
    if (GetIsSimulated() || recordedTransform_.GetSampleCount() == 0)
    {
        return objectToWorldTransform_;
    }
    // Outside the recording the nearest end sample holds.
    Transform result = objectToWorldTransform_;
    recordedTransform_.EvaluateClamped(time, result);
    return result;
}

void WorldGeometry::SetObjectToWorldTransform(const Transform& transform)
{
    objectToWorldTransform_ = transform;
}

void WorldGeometry::ClearRecording()
{
    if (recordedGeometry_ != nullptr)
    {
        recordedGeometry_->Clear();
    }
    material_.ClearRecordedMaps();
    recordedTransform_.Clear();
}

bool WorldGeometry::HasRecordedGeometry() const
{
    return recordedGeometry_ != nullptr && recordedGeometry_->GetSampleCount() > 0;
}

GeometryType WorldGeometry::GetRecordedGeometryType() const
{
    return recordedGeometry_ != nullptr ? recordedGeometry_->GetGeometryType() : NoGeometryType;
}

void WorldGeometry::SetIsSimulated(bool isSimulated)
{
    isSimulated_ = isSimulated;
    if (isSimulated)
    {
        ClearRecording();
    }
}

bool WorldGeometry::IsRecordable()
{
    if (geometry_ != nullptr && geometry_->GetType() == GeometryType_PolylineMesh)
    {
        return true;
    }
    if (material_.GetMap(256) == nullptr)
    {
        return false;
    }
    const std::int32_t kind = ReadSingleInt(material_, 256, 0);
    return kind != 5 && kind != 6 && kind != 7;
}

void WorldGeometry::RecordFrame(double time)
{
    if (!GetIsSimulated() || !IsRecordable())
    {
        return;
    }
    if (recordedTransform_.GetSampleCount() == 0)
    {
        if (recordedGeometry_ != nullptr)
        {
            recordedGeometry_->SetCoordinateStart(time);
            recordedGeometry_->SetCoordinateDelta(timeStep_);
        }
        recordedTransform_.SetCoordinateStart(time);
        recordedTransform_.SetCoordinateDelta(timeStep_);
    }
    if (timeStep_ > 0.0)
    {
        if (recordedTransform_.GetCoordinateDelta() == 0.0)
        {
            recordedTransform_.SetCoordinateDelta(timeStep_);
        }
        if (recordedGeometry_ != nullptr && recordedGeometry_->GetCoordinateDelta() == 0.0)
        {
            recordedGeometry_->SetCoordinateDelta(timeStep_);
        }
    }
    // A recording without a geometry to sample (after an unsupported type) leaves this frame out.
    const IGeometry* sample = outputGeometry_ != nullptr ? outputGeometry_.get() : geometry_.get();
    if (recordedGeometry_ != nullptr && sample != nullptr)
    {
        recordedGeometry_->AddSample(sample);
    }
    material_.RecordMaps(time, timeStep_);
    recordedTransform_.AddSample(objectToWorldTransform_);
}

void WorldGeometry::RecordIfOnTimeStep(double time)
{
    const double tolerance = static_cast<double>(5e-5f);
    const double remainder = std::fmod(time, timeStep_);
    if (remainder < tolerance || remainder > timeStep_ - tolerance)
    {
        RecordFrame(time);
    }
}

void WorldGeometry::CreateProcessors()
{
    for (IMaterialProcessorDescriptor* descriptor : materialProcessorDescriptors_)
    {
        MaterialProcessorRecord record;
        record.processor.reset(descriptor->CreateMaterialProcessor());
        std::vector<std::int32_t> inputTypes, outputTypes;
        descriptor->GetInputMapTypes(inputTypes);
        descriptor->GetOutputMapTypes(outputTypes);
        for (const std::int32_t type : inputTypes)
        {
            record.inputs.push_back(material_.GetMap(type));
        }
        for (const std::int32_t type : outputTypes)
        {
            record.outputs.push_back(material_.GetMap(type));
        }
        materialProcessors_.push_back(std::move(record));
    }
    for (IGeometryProcessorDescriptor* descriptor : geometryProcessorDescriptors_)
    {
        geometryProcessors_.emplace_back(descriptor->CreateGeometryProcessor());
    }
    processorsCreated_ = true;
}

void WorldGeometry::RunMaterialProcessors(double time)
{
    if (!processorsCreated_)
    {
        CreateProcessors();
    }
    for (MaterialProcessorRecord& record : materialProcessors_)
    {
        if (record.processor != nullptr)
        {
            record.processor->Process(time, record.inputs.empty() ? nullptr : record.inputs.data(),
                                      record.outputs.empty() ? nullptr : record.outputs.data(), processorContext_);
        }
    }
}

void WorldGeometry::RunGeometryProcessors(double time, IModel* model)
{
    if (!processorsCreated_)
    {
        CreateProcessors();
    }
    auto* writable = dynamic_cast<IWritableModel*>(model);
    for (const std::unique_ptr<IGeometryProcessor>& processor : geometryProcessors_)
    {
        if (processor != nullptr)
        {
            processor->Process(time, this, writable);
        }
    }
}

bool WorldGeometry::ApplyEngineState(IModel* model)
{
    if (engineState_ == nullptr)
    {
        return true;
    }
    // A state without an engine to take it is a failed restore.
    if (model == nullptr || model->GetPhysicsEngineCount() == 0)
    {
        return false;
    }
    IPhysicsEngineAdapter* engine = model->GetPhysicsEngine(0);
    return engine != nullptr && engine->LoadGeometryState(this, engineState_);
}

void WorldGeometry::SetGeometry(const IGeometry& source)
{
    geometry_ = CloneShared(source);
}

void WorldGeometry::StoreGeometrySnapshot()
{
    if (geometry_ != nullptr)
    {
        geometrySnapshot_ = CloneShared(*geometry_);
    }
}

bool WorldGeometry::Save(IChunkOutputStream& stream)
{
    const std::int32_t version = 2;
    bool ok = WriteChunk(stream, 0, version);
    if (recordedTransform_.GetSampleCount() > 0)
    {
        const std::shared_ptr<IOutputChunk> chunk = stream.BeginChunk(1);
        if (chunk == nullptr || !recordedTransform_.SaveChunks(stream))
        {
            return false;
        }
    }
    if (HasRecordedGeometry())
    {
        const auto type = static_cast<std::int32_t>(recordedGeometry_->GetGeometryType());
        if (!WriteChunk(stream, 2, type))
        {
            return false;
        }
        const std::shared_ptr<IOutputChunk> chunk = stream.BeginChunk(3);
        if (chunk == nullptr || !recordedGeometry_->SaveChunks(stream))
        {
            return false;
        }
    }
    {
        const std::shared_ptr<IOutputChunk> chunk = stream.BeginChunk(4);
        ok = ok && chunk != nullptr && material_.Save(stream);
    }
    return ok && !stream.HasError();
}

bool WorldGeometry::LoadRecordedGeometryType(IInputChunk& chunk)
{
    std::int32_t type = 0;
    if (!ChunkValueReader(chunk).Read(type))
    {
        return false;
    }
    const auto geometryType = static_cast<GeometryType>(type);
    // Only the kinds that have a recording can be read into one.
    if (CreateRecordedGeometry(geometryType) == nullptr)
    {
        ZANTIV_LOG_WARNING("World geometry {}: a saved recording of geometry type {} cannot be restored", id_, type);
        return false;
    }
    outputGeometryType_ = geometryType;
    ValidateOutputGeometry(true);
    return recordedGeometry_ != nullptr && recordedGeometry_->GetGeometryType() == geometryType;
}

bool WorldGeometry::Load(IChunkInputStream& stream)
{
    for (;;)
    {
        const std::shared_ptr<IInputChunk> chunk = stream.BeginChunk();
        if (chunk == nullptr)
        {
            return !stream.HasError();
        }
        bool ok = true;
        switch (chunk->GetId())
        {
        case 0:
        {
            std::int32_t version = 2;
            ChunkValueReader(*chunk).Read(version);
            break;
        }
        case 1:
            ok = recordedTransform_.Load(stream);
            break;
        case 2:
            ok = LoadRecordedGeometryType(*chunk);
            break;
        case 3:
            if (recordedGeometry_ == nullptr)
            {
                ZANTIV_LOG_WARNING("World geometry {}: a saved recording has no recorded geometry to go into", id_);
                ok = false;
            }
            else
            {
                ok = recordedGeometry_->Load(stream);
            }
            break;
        case 4:
            ok = material_.Load(stream);
            break;
        default:
            break;
        }
        if (!ok || stream.HasError())
        {
            return false;
        }
    }
}

bool WorldGeometry::LoadGeometryFile(const wchar_t* path)
{
    return PxgGeometryFilePersister::GetInstance().Load(*this, path);
}

} // namespace Zantiv::Plugins::Prisk
