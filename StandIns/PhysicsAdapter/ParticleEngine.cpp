// The stand-in engine: geometries, particle motion, collisions, states and the call log.
#include "StandIns/PhysicsAdapter/ParticleEngine.h"

#include "StandIns/PhysicsAdapter/MaterialMaps.h"

#include "Plugins/Prisk/Public/IMaterial.h"
#include "Plugins/Prisk/Public/IModel.h"
#include "Plugins/Prisk/Public/IWorldGeometry.h"

#include "Geometry/Native/IParticles.h"
#include "Geometry/Native/IPolygonMesh.h"
#include "Geometry/Native/Sphere.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Zantiv::PhysicsAdapter
{

using namespace Geometry;
using Plugins::Prisk::IWorldGeometry;

namespace
{

int GetInt(const Core::ParameterContainer& parameters, const char* name, int fallback)
{
    const int index = parameters.GetParameterIndex(name);
    int value = fallback;
    if (index >= 0)
    {
        parameters.GetInt(index, value);
    }
    return value;
}

float GetFloat(const Core::ParameterContainer& parameters, const char* name, float fallback)
{
    const int index = parameters.GetParameterIndex(name);
    float value = fallback;
    if (index >= 0)
    {
        parameters.GetFloat(index, value);
    }
    return value;
}

bool GetBool(const Core::ParameterContainer& parameters, const char* name, bool fallback)
{
    const int index = parameters.GetParameterIndex(name);
    bool value = fallback;
    if (index >= 0)
    {
        parameters.GetBool(index, value);
    }
    return value;
}

bool IsPolyline(IWorldGeometry& geometry)
{
    IGeometry* shape = geometry.GetGeometry();
    return shape != nullptr && shape->GetType() == GeometryType_PolylineMesh;
}

/// Whether the material type (map 256) makes a polygon-mesh geometry a collider: collision, convex or signed
/// distance; 7 marks one that moves.
int ColliderMeshKind(IWorldGeometry& geometry)
{
    IGeometry* shape = geometry.GetGeometry();
    if (shape == nullptr || shape->GetType() != GeometryType_PolygonMesh)
    {
        return 0;
    }
    const std::int32_t kind = ReadSingleInt(*geometry.GetMaterial(), 256, 0);
    return kind == 5 || kind == 6 || kind == 7 ? kind : 0;
}

} // namespace

ParticleEngine::ParticleEngine(Plugins::Prisk::IModel* model, const Core::OperatorDefinition& settings,
                               const MessageIds& messageIds)
    : model_(model)
    , parameters_(settings)
    , messageIds_(messageIds)
{
}

ParticleEngine::~ParticleEngine() = default;

template <typename... Args>
void ParticleEngine::Record(const char* call, const Args&... arguments)
{
    std::ostringstream line;
    line << call;
    ((line << ' ' << arguments), ...);
    callLog_ += line.str();
    callLog_ += '\n';
}

IParticles* ParticleEngine::GetSimulatedParticles(IWorldGeometry& geometry)
{
    if (!geometry.GetIsSimulated() || geometry.GetIsStatic())
    {
        return nullptr;
    }
    const IGeometry* output = geometry.GetOutputGeometry(0.0, static_cast<GeometryType>(0), nullptr);
    IGeometry* candidate = output != nullptr ? const_cast<IGeometry*>(output) : geometry.GetGeometry();
    if (candidate == nullptr || candidate->GetType() != GeometryType_Particles)
    {
        return nullptr;
    }
    return static_cast<IParticles*>(candidate);
}

void ParticleEngine::Take(IWorldGeometry* geometry)
{
    if (std::find(geometries_.begin(), geometries_.end(), geometry) == geometries_.end())
    {
        geometries_.push_back(geometry);
    }
    if (IParticles* particles = GetSimulatedParticles(*geometry))
    {
        particles->SetHasVelocities(true);
        preparedStates_[geometry] = Capture(*particles);
    }
    if (IsPolyline(*geometry) && !geometry->GetIsStatic())
    {
        strands_.insert_or_assign(geometry, StrandSimulation(*geometry));
    }
    TakeMeshCollider(geometry);
}

void ParticleEngine::TakeMeshCollider(IWorldGeometry* geometry)
{
    if (ColliderMeshKind(*geometry) == 0)
    {
        meshColliders_.erase(geometry);
        return;
    }
    meshColliders_[geometry] = MeshCollider::Create(*static_cast<IPolygonMesh*>(geometry->GetGeometry()),
                                                    geometry->GetObjectToWorldTransform(0.0));
}

bool ParticleEngine::Prepare(std::int32_t* messageId)
{
    Record("Prepare", messageId != nullptr ? "id" : "null");
    geometries_.clear();
    preparedStates_.clear();
    strands_.clear();
    meshColliders_.clear();
    for (std::uint32_t k = 0; model_ != nullptr && k < model_->GetWorldGeometryCount(); ++k)
    {
        if (IWorldGeometry* geometry = model_->GetWorldGeometry(k))
        {
            Take(geometry);
        }
    }
    return true;
}

bool ParticleEngine::PrepareFinal()
{
    Record("PrepareFinal");
    return true;
}

void ParticleEngine::Notify()
{
    Record("Notify");
}

void ParticleEngine::Reset()
{
    Record("Reset");
    for (const auto& [geometry, state] : preparedStates_)
    {
        if (std::find(geometries_.begin(), geometries_.end(), geometry) == geometries_.end())
        {
            continue;
        }
        if (IParticles* particles = GetSimulatedParticles(*geometry))
        {
            Restore(*particles, state);
        }
    }
    for (auto& [geometry, strands] : strands_)
    {
        strands.Reset(*geometry);
    }
}

void ParticleEngine::Step(double timeStep, bool flag)
{
    Record("Step", timeStep, flag ? 1 : 0);
    const int subSteps = std::max(1, GetInt(parameters_, "subStepCount", 1));
    std::vector<std::unique_ptr<Collider>> shapes;
    const std::vector<const Collider*> colliders = GatherColliders(shapes);
    for (IWorldGeometry* geometry : geometries_)
    {
        if (IParticles* particles = GetSimulatedParticles(*geometry))
        {
            StepParticles(*geometry, *particles, static_cast<float>(timeStep), subSteps, colliders);
            PublishMaps(*geometry, *particles);
        }
    }
    const StrandStepSettings settings = GetStrandSettings();
    for (auto& [geometry, strands] : strands_)
    {
        strands.Step(*geometry, settings, colliders, static_cast<float>(timeStep));
    }
}

StrandStepSettings ParticleEngine::GetStrandSettings() const
{
    StrandStepSettings settings;
    settings.gravity = Vector3(GetFloat(parameters_, "gravityX", 0.0f), GetFloat(parameters_, "gravityY", 0.0f),
                               GetFloat(parameters_, "gravityZ", 0.0f));
    settings.wind = Vector3(GetFloat(parameters_, "windX", 0.0f), GetFloat(parameters_, "windY", 0.0f),
                            GetFloat(parameters_, "windZ", 0.0f));
    settings.damping = std::max(GetFloat(parameters_, "damping", 0.0f), 0.0f);
    settings.drag = std::max(GetFloat(parameters_, "drag", 0.0f), 0.0f);
    settings.lift = std::max(GetFloat(parameters_, "lift", 0.0f), 0.0f);
    settings.particleRadius = std::max(GetFloat(parameters_, "radiusManual", 0.0f), 0.0f);
    settings.maximumVelocity = GetFloat(parameters_, "maxParticlesVelocity", 0.0f);
    settings.automaticMaximumVelocity = GetBool(parameters_, "automaticMaxParticlesVelocity", true);
    settings.subStepCount = std::max(1, GetInt(parameters_, "subStepCount", 1));
    settings.iterationCount = std::max(1, GetInt(parameters_, "iterationCount", 1));
    return settings;
}

std::vector<const Collider*> ParticleEngine::GatherColliders(std::vector<std::unique_ptr<Collider>>& shapes)
{
    std::vector<const Collider*> colliders;
    for (IWorldGeometry* geometry : geometries_)
    {
        IGeometry* shape = geometry->GetGeometry();
        if (shape == nullptr || !geometry->GetIsActive())
        {
            continue;
        }
        const Transform toWorld = geometry->GetObjectToWorldTransform(0.0);
        if (shape->GetType() == GeometryType_Box3)
        {
            // Boxes are placed by their translation; their extent is axis-aligned in world space.
            Box<3, float> box = shape->GetBoundingBox();
            box.min() += toWorld.column(3);
            box.max() += toWorld.column(3);
            shapes.push_back(std::make_unique<BoxCollider>(box));
            colliders.push_back(shapes.back().get());
            continue;
        }
        if (shape->GetType() == GeometryType_Sphere)
        {
            shapes.push_back(
                std::make_unique<SphereCollider>(toWorld.column(3), static_cast<ISphere*>(shape)->GetRadius()));
            colliders.push_back(shapes.back().get());
            continue;
        }
        if (ColliderMeshKind(*geometry) == 7)
        {
            TakeMeshCollider(geometry);
        }
        const auto mesh = meshColliders_.find(geometry);
        if (mesh != meshColliders_.end() && mesh->second != nullptr)
        {
            colliders.push_back(mesh->second.get());
        }
    }
    return colliders;
}

void ParticleEngine::StepParticles(IWorldGeometry& geometry, IParticles& particles, float timeStep, int subSteps,
                                   const std::vector<const Collider*>& colliders)
{
    const Vector3 gravity(GetFloat(parameters_, "gravityX", 0.0f), GetFloat(parameters_, "gravityY", 0.0f),
                          GetFloat(parameters_, "gravityZ", 0.0f));
    float radius = ReadSingleFloat(*geometry.GetMaterial(), 267, GetFloat(parameters_, "radiusManual", 0.0f));
    radius = std::isfinite(radius) && radius > 0.0f ? radius : 0.0f;
    const Transform toWorld = geometry.GetObjectToWorldTransform(0.0);
    Transform toObject;
    InvertTransform(toObject, toWorld, true);
    particles.SetHasVelocities(true);
    const float h = timeStep / static_cast<float>(subSteps);
    for (unsigned k = 0; k < particles.GetVertexCount(); ++k)
    {
        Vector3 position = toWorld.transformPoint(particles.GetVertex(k));
        Vector3 velocity = toWorld.transformVector(particles.GetVelocity(k));
        for (int step = 0; step < subSteps; ++step)
        {
            velocity += gravity * h;
            position += velocity * h;
            CollideWithAll(colliders, position, velocity, radius);
        }
        particles.SetVertex(k, toObject.transformPoint(position));
        particles.SetVelocity(k, toObject.transformVector(velocity));
    }
}

void ParticleEngine::PublishMaps(IWorldGeometry& geometry, IParticles& particles)
{
    const std::int32_t count = static_cast<std::int32_t>(particles.GetVertexCount());
    std::vector<float> positions(static_cast<std::size_t>(count) * 3), velocities(positions.size());
    for (std::int32_t k = 0; k < count; ++k)
    {
        const Vector3& position = particles.GetVertex(static_cast<unsigned>(k));
        const Vector3& velocity = particles.GetVelocity(static_cast<std::uint32_t>(k));
        std::copy(position.data(), position.data() + 3, positions.begin() + k * 3);
        std::copy(velocity.data(), velocity.data() + 3, velocities.begin() + k * 3);
    }
    Plugins::Prisk::IMaterial* material = geometry.GetMaterial();
    material->SetFloatMap(299, MapStructureType_PerElement, &count, positions.data());
    material->SetFloatMap(271, MapStructureType_PerElement, &count, velocities.data());
}

Plugins::Prisk::GeometryAddResult ParticleEngine::AddGeometry(IWorldGeometry* geometry)
{
    Record("AddGeometry");
    if (geometry == nullptr)
    {
        return {false, messageIds_.unsupportedGeometry};
    }
    Take(geometry);
    return {true, 0};
}

void ParticleEngine::RemoveGeometry(IWorldGeometry* geometry)
{
    Record("RemoveGeometry");
    geometries_.erase(std::remove(geometries_.begin(), geometries_.end(), geometry), geometries_.end());
    preparedStates_.erase(geometry);
    strands_.erase(geometry);
    meshColliders_.erase(geometry);
}

void ParticleEngine::Cleanup()
{
    Record("Cleanup");
    geometries_.clear();
    preparedStates_.clear();
    strands_.clear();
    meshColliders_.clear();
}

ParticleEngine::ParticleState ParticleEngine::Capture(IParticles& particles)
{
    ParticleState state;
    for (unsigned k = 0; k < particles.GetVertexCount(); ++k)
    {
        state.positions.push_back(particles.GetVertex(k));
        state.velocities.push_back(particles.HasVelocities() ? particles.GetVelocity(k) : Vector3(0, 0, 0));
    }
    return state;
}

void ParticleEngine::Restore(IParticles& particles, const ParticleState& state)
{
    particles.SetVertexCount(static_cast<unsigned>(state.positions.size()));
    particles.SetHasVelocities(true);
    for (unsigned k = 0; k < state.positions.size(); ++k)
    {
        particles.SetVertex(k, state.positions[k]);
        particles.SetVelocity(k, state.velocities[k]);
    }
}

bool ParticleEngine::SaveGeometryState(IWorldGeometry* geometry, void** state)
{
    Record("SaveGeometryState");
    IParticles* particles = geometry != nullptr ? GetSimulatedParticles(*geometry) : nullptr;
    if (particles == nullptr || state == nullptr)
    {
        return false;
    }
    savedStates_.push_back(std::make_unique<ParticleState>(Capture(*particles)));
    *state = savedStates_.back().get();
    return true;
}

bool ParticleEngine::LoadGeometryState(IWorldGeometry* geometry, void* state)
{
    Record("LoadGeometryState");
    const auto saved =
        std::find_if(savedStates_.begin(), savedStates_.end(),
                     [state](const std::unique_ptr<ParticleState>& entry) { return entry.get() == state; });
    IParticles* particles = geometry != nullptr ? GetSimulatedParticles(*geometry) : nullptr;
    if (saved == savedStates_.end() || particles == nullptr)
    {
        return false;
    }
    Restore(*particles, **saved);
    return true;
}

} // namespace Zantiv::PhysicsAdapter
