#include "Zuvo/solver/SolverManager.h"

#include "NativeTools/Log.h"
#include "Zuvo/solver/CollisionDetection.h"
#include "Zuvo/solver/GlobalId.h"
#include "Zuvo/solver/OpenCLAdapter.h"
#include "Zuvo/solver/OpenCLKernel.h"

#include <stdexcept>
#include <string>

namespace Zantiv
{
namespace Zuvo
{

const Zuvo_VisualizerSettings Zuvo_DefaultVisualizerSettings = {{{0.0f, 1.0f, 1.0f}},
                                                                {{1.0f, 0.0f, 0.0f}},
                                                                {{0.0f, 0.0f, 1.0f}},
                                                                {{1.0f, 1.0f, 0.0f}},
                                                                {{1.0f, 0.5f, 0.5f}},
                                                                {{0.0f, 0.5f, 0.0f}},
                                                                {{0.5f, 0.0f, 0.0f}},
                                                                0.1f,
                                                                0.1f,
                                                                1.0f,
                                                                0.5f,
                                                                VisualizerMode_Default};

namespace
{

[[noreturn]] void RefuseSolverRequest(const char* logText, const char* errorText)
{
    ZANTIV_LOG_ERROR("{}", logText);
    throw std::runtime_error(errorText);
}

} // namespace

SolverManager& SolverOfHandle(const char* entry, Zuvo_SolverManager* handle)
{
    if (handle == nullptr)
    {
        throw std::invalid_argument(std::string(entry) + ": null solver handle");
    }
    return *static_cast<SolverManager*>(handle);
}

SolverManager::SolverManager()
    : openCLAdapter_(&OpenCLAdapter::GetInstance())
    , collisionDetection_(std::make_unique<CollisionDetection>(*this))
    , parameters_(std::make_shared<Zuvo_SolverParams>(DefaultParameters()))
{
    parameters_->hasOpenCL = openCLAdapter_->IsInitialized();
    factory_.SetParameters(parameters_);
    collisionDetection_->Initialize(openCLAdapter_);
}

SolverManager::~SolverManager()
{
    collisionDetection_.reset();
    allConstraints_.Clear();
    allParticles_.Clear();
    constraintSets_.clear();
    particleSets_.clear();
}

Zuvo_SolverParams SolverManager::DefaultParameters()
{
    return Zuvo_SolverParams{5, 5, 5, 600.0f, 1e-6f, 0.1f, 100.0f, 1.0f, false, 0.0f, 0.0f};
}

void SolverManager::SetParameters(const Zuvo_SolverParams* parameters)
{
    *parameters_ = parameters != nullptr ? *parameters : DefaultParameters();
    parameters_->hasOpenCL = openCLAdapter_->IsInitialized();
    factory_.SetParameters(parameters_);
}

std::uint32_t SolverManager::GetSolverIdByDescription(const Zuvo_ParticleDescription& description,
                                                      std::uint32_t mask) const
{
    if ((mask & ParticleInformation_Type) == 0)
    {
        return PbdEngineId;
    }
    switch (description.type)
    {
    case ParticleType_PBD_Particle:
    case ParticleType_PBD_Elaston:
    case ParticleType_PBD_ElastonEllipsoid:
        return PbdEngineId;
    case ParticleType_CollisionSphere:
    case ParticleType_CollisionMesh:
    case ParticleType_CollisionPlane:
        return ColliderEngineId;
    default:
        RefuseSolverRequest("Requested solver engine for unknown particle type",
                            "Requested solver engine for unknown particle type.");
    }
}

std::uint32_t SolverManager::GetSolverIdByDescription(const Zuvo_ConstraintDescription& description,
                                                      std::uint32_t mask) const
{
    if ((mask & ConstraintInformation_Type) == 0)
    {
        return PbdEngineId;
    }
    if (description.type == ConstraintType_ColliderCapsule)
    {
        return ColliderEngineId;
    }
    if (description.type < ConstraintType_PBD_Distance || description.type > ConstraintType_PBD_ElastonStretchShear2)
    {
        RefuseSolverRequest("Requested solver engine for unknown constraint type",
                            "Requested solver engine for unknown constraint type.");
    }
    return PbdEngineId;
}

std::shared_ptr<OpenCLKernel> SolverManager::CreateKernel(const char* source, const char* kernelName,
                                                          bool includeBasicTypes)
{
    try
    {
        return openCLAdapter_->CreateKernel(source != nullptr ? source : "", kernelName != nullptr ? kernelName : "",
                                            includeBasicTypes);
    }
    catch (const std::exception& error)
    {
        ZANTIV_LOG_ERROR("Error during OpenCL kernel creation: {}", error.what());
    }
    catch (...)
    {
        ZANTIV_LOG_ERROR("Error during OpenCL kernel creation");
    }
    return nullptr;
}

void SolverManager::AddCollidingGroupPair(Zuvo_CollisionGroup a, Zuvo_CollisionGroup b)
{
    collisionDetection_->AddCollidingGroupPair(a, b);
}

void SolverManager::RemoveCollidingGroupPair(Zuvo_CollisionGroup a, Zuvo_CollisionGroup b)
{
    collisionDetection_->RemoveCollidingGroupPair(a, b);
}

void SolverManager::Clear()
{
    particleSets_.clear();
    constraintSets_.clear();
    allParticles_.Clear();
    allConstraints_.Clear();
    collisionDetection_->Clear();
    for (std::size_t position = factory_.Begin(); position < factory_.End(); position = factory_.Next(position + 1))
    {
        factory_.At(position).Clear();
    }
}

void SolverManager::Step(float dt)
{
    const auto eachEngine = [&](auto&& action)
    {
        for (std::size_t position = factory_.Begin(); position < factory_.End(); position = factory_.Next(position + 1))
        {
            action(factory_.At(position));
        }
    };
    eachEngine([&](ISolverEngine& engine) { engine.StepPositions(dt); });
    collisionDetection_->DetectCollisions();
    collisionDetection_->ResolvePenetrations(dt);
    eachEngine([&](ISolverEngine& engine) { engine.PrepareVelocitySolve(dt); });
    for (std::int32_t pass = 0; pass < parameters_->contactIterCount; ++pass)
    {
        eachEngine([](ISolverEngine& engine) { engine.SolveVelocities(); });
        collisionDetection_->SolveContactConstraints();
    }
}

void SolverManager::Visualize(IVisualizer* visualizer, const Zuvo_VisualizerSettings* settings)
{
    if (visualizer == nullptr)
    {
        return;
    }
    const Zuvo_VisualizerSettings& used = settings != nullptr ? *settings : Zuvo_DefaultVisualizerSettings;
    for (std::size_t position = factory_.Begin(); position < factory_.End(); position = factory_.Next(position + 1))
    {
        factory_.At(position).Visualize(*visualizer, used, this);
    }
    collisionDetection_->Visualize(*visualizer, used);
}

ISolverEngine* SolverManager::ParticleEngine(Zuvo_GlobalId id)
{
    ISolverEngine* engine = factory_.FindSolver(GetEngineId(id));
    if (engine == nullptr || !engine->ContainsParticle(GetLocalId(id)))
    {
        ZANTIV_LOG_WARNING("Invalid particle id: {}", id);
        return nullptr;
    }
    return engine;
}

ISolverEngine* SolverManager::ConstraintEngine(Zuvo_GlobalId id)
{
    ISolverEngine* engine = factory_.FindSolver(GetEngineId(id));
    if (engine == nullptr || !engine->ContainsConstraint(GetLocalId(id)))
    {
        ZANTIV_LOG_WARNING("Invalid constraint id: {}", id);
        return nullptr;
    }
    return engine;
}

ParticleStore SolverManager::GetParticleStore(std::uint32_t engineId)
{
    ISolverEngine* engine = factory_.FindSolver(engineId);
    return engine != nullptr ? engine->GetParticleStore() : ParticleStore{};
}

Zuvo_Vector3 SolverManager::GetParticlePosition(Zuvo_GlobalId id)
{
    ISolverEngine* engine = ParticleEngine(id);
    return engine != nullptr ? engine->GetPosition(GetLocalId(id)) : Zuvo_Vector3{};
}

void SolverManager::SetParticlePosition(Zuvo_GlobalId id, const Zuvo_Vector3& position)
{
    if (ISolverEngine* engine = ParticleEngine(id))
    {
        engine->SetPosition(GetLocalId(id), position);
    }
}

Zuvo_Vector3 SolverManager::GetParticlePreviousPosition(Zuvo_GlobalId id)
{
    ISolverEngine* engine = ParticleEngine(id);
    return engine != nullptr ? engine->GetPreviousPosition(GetLocalId(id)) : Zuvo_Vector3{};
}

Zuvo_Vector3 SolverManager::GetParticleVelocity(Zuvo_GlobalId id)
{
    ISolverEngine* engine = ParticleEngine(id);
    return engine != nullptr ? engine->GetVelocity(GetLocalId(id)) : Zuvo_Vector3{};
}

void SolverManager::SetParticleVelocity(Zuvo_GlobalId id, const Zuvo_Vector3& velocity)
{
    if (ISolverEngine* engine = ParticleEngine(id))
    {
        engine->SetVelocity(GetLocalId(id), velocity);
    }
}

Zuvo_Quaternion SolverManager::GetParticleRotation(Zuvo_GlobalId id)
{
    ISolverEngine* engine = ParticleEngine(id);
    return engine != nullptr ? engine->GetRotation(GetLocalId(id)) : Zuvo_Quaternion{{0, 0, 0, 1}};
}

void SolverManager::SetParticleRotation(Zuvo_GlobalId id, const Zuvo_Quaternion& rotation)
{
    if (ISolverEngine* engine = ParticleEngine(id))
    {
        engine->SetRotation(GetLocalId(id), rotation);
    }
}

Zuvo_Quaternion SolverManager::GetParticlePreviousRotation(Zuvo_GlobalId id)
{
    ISolverEngine* engine = ParticleEngine(id);
    return engine != nullptr ? engine->GetPreviousRotation(GetLocalId(id)) : Zuvo_Quaternion{{0, 0, 0, 1}};
}

Zuvo_Vector3 SolverManager::GetParticleAngularVelocity(Zuvo_GlobalId id)
{
    ISolverEngine* engine = ParticleEngine(id);
    return engine != nullptr ? engine->GetAngularVelocity(GetLocalId(id)) : Zuvo_Vector3{};
}

void SolverManager::SetParticleAngularVelocity(Zuvo_GlobalId id, const Zuvo_Vector3& angularVelocity)
{
    if (ISolverEngine* engine = ParticleEngine(id))
    {
        engine->SetAngularVelocity(GetLocalId(id), angularVelocity);
    }
}

float SolverManager::GetParticleInverseMass(Zuvo_GlobalId id)
{
    ISolverEngine* engine = ParticleEngine(id);
    return engine != nullptr ? engine->GetInverseMass(GetLocalId(id)) : 0.0f;
}

Zuvo_CollisionGroup SolverManager::GetParticleCollisionGroup(Zuvo_GlobalId id)
{
    ISolverEngine* engine = ParticleEngine(id);
    return engine != nullptr ? engine->GetCollisionGroup(GetLocalId(id)) : 0u;
}

Zuvo_Vector3 SolverManager::GetParticleRadius(Zuvo_GlobalId id)
{
    ISolverEngine* engine = ParticleEngine(id);
    return engine != nullptr ? engine->GetRadius(GetLocalId(id)) : Zuvo_Vector3{};
}

bool SolverManager::GetParticleDescription(Zuvo_GlobalId id, Zuvo_ParticleDescription& description, std::uint32_t mask)
{
    ISolverEngine* engine = ParticleEngine(id);
    return engine != nullptr && engine->GetDescription(GetLocalId(id), description, mask);
}

bool SolverManager::SetParticleDescription(Zuvo_GlobalId id, const Zuvo_ParticleDescription& description,
                                           std::uint32_t mask, bool resetPrevious)
{
    ISolverEngine* engine = ParticleEngine(id);
    return engine != nullptr && engine->SetDescription(GetLocalId(id), description, mask, resetPrevious);
}

bool SolverManager::GetConstraintDescription(Zuvo_GlobalId id, Zuvo_ConstraintDescription& description,
                                             std::uint32_t mask)
{
    ISolverEngine* engine = ConstraintEngine(id);
    return engine != nullptr && engine->GetDescription(GetLocalId(id), description, mask);
}

bool SolverManager::SetConstraintDescription(Zuvo_GlobalId id, const Zuvo_ConstraintDescription& description,
                                             std::uint32_t mask)
{
    ISolverEngine* engine = ConstraintEngine(id);
    return engine != nullptr && engine->SetDescription(GetLocalId(id), description, mask);
}

Zuvo_CollisionGroup SolverManager::GetConstraintCollisionGroup(Zuvo_GlobalId id)
{
    Zuvo_ConstraintDescription description{};
    GetConstraintDescription(id, description, ConstraintInformation_CollisionGroup);
    return description.collisionGroup;
}

std::vector<Zuvo_GlobalId> SolverManager::GetConstraintParticleIds(Zuvo_GlobalId id)
{
    Zuvo_ConstraintDescription description{};
    if (!GetConstraintDescription(id, description, ConstraintInformation_Type | ConstraintInformation_ParticleIds))
    {
        return {};
    }
    const std::uint32_t count = GetConstraintParticleCount(description.type);
    return std::vector<Zuvo_GlobalId>(description.particleIds.data, description.particleIds.data + count);
}

bool SolverManager::ContainsParticle(Zuvo_GlobalId id)
{
    ISolverEngine* engine = factory_.FindSolver(GetEngineId(id));
    return engine != nullptr && engine->ContainsParticle(GetLocalId(id));
}

bool SolverManager::ContainsConstraint(Zuvo_GlobalId id)
{
    ISolverEngine* engine = factory_.FindSolver(GetEngineId(id));
    return engine != nullptr && engine->ContainsConstraint(GetLocalId(id));
}

bool SolverManager::IsParticleConstrained(Zuvo_GlobalId id)
{
    for (std::uint32_t i = 0; i < allConstraints_.Count(); ++i)
    {
        for (const Zuvo_GlobalId particle : GetConstraintParticleIds(allConstraints_.At(i)))
        {
            if (particle == id)
            {
                return true;
            }
        }
    }
    return false;
}

} // namespace Zuvo
} // namespace Zantiv
