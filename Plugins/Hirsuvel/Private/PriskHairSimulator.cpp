#include "Plugins/Hirsuvel/Private/PriskHairSimulator.h"

#include "Plugins/Hirsuvel/Private/HairPolylineExchange.h"
#include "Plugins/Hirsuvel/Private/IHair__deprecated.h"
#include "Plugins/Prisk/Public/ILibrary.h"
#include "Plugins/Prisk/Public/IMaterial.h"
#include "Plugins/Prisk/Public/IModel.h"
#include "Plugins/Prisk/Public/IStringRegistry.h"
#include "Plugins/Prisk/Public/IWorldGeometry.h"

#include "Core/IParameterContainer.h"
#include "Geometry/Native/IMap.h"
#include "Geometry/Native/PolygonMesh.h"
#include "Geometry/Native/PolylineMesh.h"
#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "NativeTools/StringTools.h"
#include "Private/Hair/IHair.h"
#include "Private/StrandGroupApplicationTester.h"

#include <exception>

namespace Zantiv::Plugins::Hirsuvel
{

using Geometry::Transform;
using Geometry::Vector3;
using Prisk::IWorldGeometry;
using ::Zantiv::Hirsuvel::AnimatedPolygonMesh;
using ::Zantiv::Hirsuvel::MeshAnimationType;

namespace
{

constexpr Core::OperatorType DynamicsOperatorType = 22;

Core::ParameterDefinition Parameter(const char* name, Core::ParameterType type, Core::ParameterValue value,
                                    Core::ParameterKind kind = Core::ParameterKind_None)
{
    return Core::ParameterDefinition(name, type, std::move(value), kind);
}

void SetSingleFloat(Prisk::IMaterial& material, std::int32_t map, float value)
{
    material.SetFloatMap(map, Geometry::MapStructureType_SingleValue, nullptr, &value);
}

void SetSingleInt(Prisk::IMaterial& material, std::int32_t map, std::int32_t value)
{
    material.SetIntegerMap(map, Geometry::MapStructureType_SingleValue, nullptr, &value);
}

Geometry::PolylineMesh* PolylineOf(IWorldGeometry* geometry)
{
    Geometry::IGeometry* shape = geometry != nullptr ? geometry->GetGeometry() : nullptr;
    return shape != nullptr && shape->GetType() == Geometry::GeometryType_PolylineMesh
               ? static_cast<Geometry::PolylineMesh*>(shape)
               : nullptr;
}

/// Runs a step of the simulation, logging what it throws under the operation's name.
template <class Body>
void Guarded(const char* operation, Body&& body)
{
    try
    {
        body();
    }
    catch (const std::exception& error)
    {
        ZANTIV_LOG_ERROR("Prisk simulation: {} failed: {}", operation, error.what());
    }
}

} // namespace

const Core::OperatorDefinition& PriskHairSimulator::GetDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "HairDynamics", DynamicsOperatorType,
        {Parameter("strandGroup", ParameterType_Int, ParameterValue(0)),
         Parameter("randomSeed", ParameterType_Int, ParameterValue(1), ParameterKind_RandomSeed),
         Parameter("collideWithSurface", ParameterType_Bool, ParameterValue(false)),
         Parameter("surfaceSdfResolution", ParameterType_Int, ParameterValue(64)),
         Parameter("damping", ParameterType_Float, ParameterValue(0.0f)),
         Parameter("particleRadius", ParameterType_Float, ParameterValue(0.0f), ParameterKind_Distance),
         Parameter("subStepCount", ParameterType_Int, ParameterValue(10)),
         Parameter("iterationCount", ParameterType_Int, ParameterValue(5)),
         Parameter("stiffness", ParameterType_Float, ParameterValue(0.5f)),
         Parameter("spacingOffset", ParameterType_Float, ParameterValue(0.0f)),
         Parameter("useAutomaticMaximumVelocity", ParameterType_Bool, ParameterValue(false)),
         Parameter("maximumVelocity", ParameterType_Float, ParameterValue(600.0f)),
         Parameter("latticeCount", ParameterType_Int, ParameterValue(1)),
         Parameter("latticeSize", ParameterType_Float, ParameterValue(0.0f)),
         Parameter("groupStiffness", ParameterType_Float, ParameterValue(0.0f)),
         Parameter("groupHolderGridPosition", ParameterType_Float, ParameterValue(1.0f)),
         Parameter("holderParticlePosition", ParameterType_Float, ParameterValue(0.15f)),
         Parameter("strandGroupPattern", ParameterType_String, ParameterValue(L""))});
    return definition;
}

PriskHairSimulator::PriskHairSimulator(std::wstring_view folder)
    : Host(0, folder)
{
}

PriskHairSimulator::~PriskHairSimulator() = default;

IHair__deprecated* PriskHairSimulator::GetOlderHair() const
{
    return dynamic_cast<IHair__deprecated*>(hair_);
}

Transform PriskHairSimulator::GetHairToWorld() const
{
    return baseMesh_ != nullptr ? coordinateSystemTransform * baseMesh_->transform : coordinateSystemTransform;
}

void PriskHairSimulator::SetFloatParameter(int index, float value)
{
    floatParameters_.insert_or_assign(index, value);
    changedFloatParameters_.insert(index);
}

void PriskHairSimulator::SetIntParameter(int index, int value)
{
    intParameters_.insert_or_assign(index, value);
    changedIntParameters_.insert(index);
}

void PriskHairSimulator::HandOverParameters(bool all)
{
    Prisk::IModel* model = GetModel();
    Core::IParameterContainer* parameters =
        model != nullptr && model->GetPhysicsEngineCount() > 0 ? model->GetActivePhysicsParameters() : nullptr;
    if (parameters != nullptr)
    {
        for (const auto& [index, value] : floatParameters_)
        {
            if (all || changedFloatParameters_.count(index) != 0)
            {
                parameters->SetFloat(index, value);
            }
        }
        for (const auto& [index, value] : intParameters_)
        {
            if (all || changedIntParameters_.count(index) != 0)
            {
                parameters->SetInt(index, value);
            }
        }
        changedFloatParameters_.clear();
        changedIntParameters_.clear();
    }
    if (hairGeometry_ != nullptr && (all || settings.density != handedDensity_))
    {
        SetSingleFloat(*hairGeometry_->GetMaterial(), 8, settings.density);
        handedDensity_ = settings.density;
    }
}

void PriskHairSimulator::Start(double time)
{
    Guarded("start",
            [&]
            {
                Prisk::IModel* model = GetModel();
                if (model == nullptr || model->GetPhysicsEngineCount() == 0)
                {
                    return;
                }
                if (!ZANTIV_CHECK(model->GetActivePhysicsParameters() != nullptr))
                {
                    return;
                }
                HandOverParameters(true);
                if (hair_ != nullptr)
                {
                    BuildGeometries();
                }
                PrepareModel(time);
            });
}

void PriskHairSimulator::BuildGeometries()
{
    IHair__deprecated* older = GetOlderHair();
    auto* writable = dynamic_cast<Prisk::IWritableModel*>(GetModel());
    if (!ZANTIV_CHECK(older != nullptr) || !ZANTIV_CHECK(writable != nullptr))
    {
        return;
    }
    CreateHairGeometry();
    hairGeometry_->SetIsSimulated(GetIsSimulated());
    hairGeometry_->SetObjectToWorldTransform(GetHairToWorld());
    if (Geometry::PolylineMesh* mesh = PolylineOf(hairGeometry_))
    {
        HairToPolylineMesh(*older, *mesh, -1, settings.strandGroupPattern.c_str(), nullptr);
    }
    SetHairMaps();
    SetGroupMap();
    if (settings.collideWithSurface)
    {
        baseMeshGeometry_ = CreateMeshWorldGeometry(baseMesh_);
    }
    for (const std::shared_ptr<AnimatedPolygonMesh>& mesh : collisionMeshes_)
    {
        collisionGeometries_.push_back(CreateMeshWorldGeometry(mesh));
    }
}

void PriskHairSimulator::SetHairMaps()
{
    Prisk::IMaterial& material = *hairGeometry_->GetMaterial();
    SetSingleFloat(material, 332, settings.holderParticlePosition);
    SetSingleFloat(material, 8, settings.density);
    handedDensity_ = settings.density;
    SetSingleFloat(material, 257, settings.stiffness);
    SetSingleFloat(material, 311, settings.spacingOffset);
    SetSingleInt(material, 305, 1);
    SetSingleFloat(material, 306, 0.0f);
    SetSingleInt(material, 313, settings.randomSeed);
    SetSingleFloat(material, 336, settings.groupStiffness);
    SetSingleFloat(material, 335, settings.groupHolderGridPosition);
}

void PriskHairSimulator::SetGroupMap()
{
    using StrandDataType = ::Zantiv::Hirsuvel::IHair::StrandDataType;
    IHair__deprecated* older = GetOlderHair();
    const MeshValueSource& channel = settings.groupChannel;
    if (older == nullptr || older->GetGuidesInterface() == nullptr || channel.type != MeshValueSource::Type_PerStrand ||
        channel.index < 0 || channel.index >= hair_->GetStrandChannelCount(StrandDataType::PerStrand) ||
        !(settings.groupStiffness > 0.0f))
    {
        return;
    }
    // One value per strand the hair geometry holds: those the pattern admits, in strand order.
    ::Zantiv::Hirsuvel::StrandGroupApplicationTester admitted;
    admitted.Set(hair_);
    admitted.SetAllowedGroupSet(settings.strandGroupPattern.c_str());
    const int strandCount = hair_->GetStrandCount();
    std::vector<float> all(std::size_t(std::max(strandCount, 0)), 0.0f);
    if (strandCount > 0 &&
        !hair_->GetStrandChannelData(StrandDataType::PerStrand, channel.index, 0, strandCount, all.data()))
    {
        return;
    }
    std::vector<float> values;
    for (int strand = 0; strand < strandCount; ++strand)
    {
        if (admitted.IsOperatorApplicableToStrand(strand))
        {
            values.push_back(all[std::size_t(strand)]);
        }
    }
    const auto count = std::int32_t(values.size());
    hairGeometry_->GetMaterial()->SetFloatMap(334, Geometry::MapStructureType_PerElement, &count, values.data());
}

void PriskHairSimulator::PrepareModel(double time)
{
    std::int32_t messageId = -1;
    if (GetModel()->Prepare(time, &messageId))
    {
        // A probe without a hair prepares the engine but starts nothing.
        started_ = hairGeometry_ != nullptr;
        failed_ = false;
        return;
    }
    auto* registry = dynamic_cast<Prisk::IStringRegistry*>(GetLibrary());
    const wchar_t* text = registry != nullptr && messageId >= 0 ? registry->GetString(messageId) : nullptr;
    if (text != nullptr)
    {
        ZANTIV_LOG_WARNING("{}", ToNarrowString(std::wstring_view(text)));
    }
    else
    {
        ZANTIV_LOG_WARNING("Prisk simulation has failed to initialize");
    }
    failed_ = true;
}

void PriskHairSimulator::CreateHairGeometry()
{
    auto* writable = dynamic_cast<Prisk::IWritableModel*>(GetModel());
    if (writable == nullptr)
    {
        return;
    }
    hairGeometry_ = writable->AddWorldGeometry(-1);
    if (hairGeometry_ == nullptr)
    {
        return;
    }
    hairGeometry_->SetGeometryType(Geometry::GeometryType_PolylineMesh);
    started_ = true;
}

void PriskHairSimulator::Cleanup()
{
    Guarded("clean-up",
            [&]
            {
                if (Prisk::IModel* model = GetModel())
                {
                    model->Cleanup(true);
                }
            });
    hairGeometry_ = nullptr;
    baseMeshGeometry_ = nullptr;
    collisionGeometries_.clear();
    started_ = false;
}

void PriskHairSimulator::Step(double from, double to)
{
    if (!started_ || failed_ || hairGeometry_ == nullptr || GetModel() == nullptr)
    {
        return;
    }
    Guarded("step",
            [&]
            {
                Geometry::PolylineMesh* mesh = PolylineOf(hairGeometry_);
                if (!ZANTIV_CHECK(mesh != nullptr))
                {
                    return;
                }
                if (baseMesh_ != nullptr && baseMesh_->animationType == MeshAnimationType::Animated)
                {
                    hairGeometry_->SetObjectToWorldTransform(GetHairToWorld());
                }
                UpdateMeshes();
                HandOverParameters(false);
                RefreshRoots(*mesh);
                ApplyForces(from, to - from);
                GetModel()->Step(from, to, true);
                if (GetIsSimulated())
                {
                    hairGeometry_->SetTimeStep(to - from);
                    GetModel()->RecordWorldGeometries(from);
                }
                WriteBack(*mesh);
            });
}

void PriskHairSimulator::UpdateMeshes()
{
    if (baseMeshGeometry_ != nullptr)
    {
        UpdateMeshWorldGeometry(baseMesh_, baseMeshGeometry_);
    }
    const std::size_t pairs = std::min(collisionMeshes_.size(), collisionGeometries_.size());
    for (std::size_t k = 0; k < pairs; ++k)
    {
        UpdateMeshWorldGeometry(collisionMeshes_[k], collisionGeometries_[k]);
    }
}

void PriskHairSimulator::RefreshRoots(Geometry::PolylineMesh& mesh)
{
    IHair__deprecated* older = GetOlderHair();
    if (older == nullptr)
    {
        return;
    }
    // Only the roots are taken from the hair: every other point keeps the simulated position it has.
    Geometry::PolylineMesh roots;
    HairToPolylineMesh(*older, roots, 1, settings.strandGroupPattern.c_str(), nullptr);
    if (roots.GetStripCount() != mesh.GetStripCount())
    {
        return;
    }
    const std::vector<Vector3>& source = roots.Vertices();
    Vector3* target = mesh.GetVertices();
    for (unsigned strip = 0; strip < mesh.GetStripCount(); ++strip)
    {
        const int count = mesh.GetStripVertexCount(strip);
        if (roots.GetStripVertexCount(strip) != count)
        {
            continue;
        }
        const int from = roots.GetStripOffset(strip);
        const int to = mesh.GetStripOffset(strip);
        for (int point = 0; point < std::min(count, 2); ++point)
        {
            target[to + point] = source[std::size_t(from + point)];
        }
    }
}

void PriskHairSimulator::WriteBack(const Geometry::PolylineMesh& mesh)
{
    if (IHair__deprecated* older = GetOlderHair())
    {
        PolylineMeshToHair(mesh, *older, settings.strandGroupPattern.c_str(), settings.holderParticlePosition, nullptr);
    }
}

void PriskHairSimulator::ApplyForces(double time, double stepSeconds)
{
    if (!ZANTIV_CHECK(hairGeometry_ != nullptr))
    {
        return;
    }
    if (forceFields_.empty())
    {
        return;
    }
    Prisk::IMaterial& material = *hairGeometry_->GetMaterial();
    Geometry::IMap* velocityMap = material.GetMap(271);
    if (velocityMap == nullptr)
    {
        return;
    }
    if (velocityMap->GetType() != Geometry::MapStructureType_PerElement ||
        velocityMap->GetDataType() != Geometry::MapDataType_Float || velocityMap->GetComponentCount() != 3)
    {
        ZANTIV_FAIL("velocityMap->GetType");
        return;
    }
    auto& velocities = *static_cast<Geometry::IPerElementMap<float>*>(velocityMap);
    const std::int32_t count = velocities.GetElementCount();

    // The fields are the host's: they are asked in its space, and their forces turned into the library's.
    Transform toHost;
    Geometry::InvertTransform(toHost, coordinateSystemTransform, true);
    std::vector<Vector3> positions;
    Geometry::IMap* positionMap = material.GetMap(299);
    auto* worldPositions = positionMap != nullptr && positionMap->GetType() == Geometry::MapStructureType_PerElement &&
                                   positionMap->GetDataType() == Geometry::MapDataType_Float &&
                                   positionMap->GetComponentCount() == 3
                               ? static_cast<Geometry::IPerElementMap<float>*>(positionMap)
                               : nullptr;
    if (worldPositions != nullptr && worldPositions->GetElementCount() == count)
    {
        for (std::int32_t k = 0; k < count; ++k)
        {
            const float* p = worldPositions->GetValue(std::uint32_t(k));
            positions.push_back(toHost.transformPoint(Vector3(p[0], p[1], p[2])));
        }
    }
    else
    {
        const Geometry::PolylineMesh* mesh = PolylineOf(hairGeometry_);
        if (mesh == nullptr || mesh->GetVertexCount() == 0)
        {
            ZANTIV_CHECK_MSG(mesh != nullptr && mesh->GetVertexCount() > 0,
                             "No particles present in recorded geometry");
            return;
        }
        const Transform toHostWorld = baseMesh_ != nullptr ? baseMesh_->transform : Transform::Identity();
        const std::int32_t available = std::min(count, std::int32_t(mesh->GetVertexCount()));
        for (std::int32_t k = 0; k < available; ++k)
        {
            positions.push_back(toHostWorld.transformPoint(mesh->Vertices()[std::size_t(k)]));
        }
    }
    std::vector<Vector3> hostVelocities;
    hostVelocities.reserve(positions.size());
    for (std::size_t k = 0; k < positions.size(); ++k)
    {
        const float* v = velocities.GetValue(std::uint32_t(k));
        hostVelocities.push_back(toHost.transformVector(Vector3(v[0], v[1], v[2])));
    }
    std::vector<Vector3> forces;
    for (const std::shared_ptr<const ::Zantiv::Hirsuvel::IForceField>& field : forceFields_)
    {
        if (field != nullptr)
        {
            field->GetForcesCumulative(forces, positions, hostVelocities, stepSeconds, time);
        }
    }
    if (forces.size() != positions.size())
    {
        return;
    }
    for (std::size_t k = 0; k < positions.size(); ++k)
    {
        float* v = velocities.GetValue(std::uint32_t(k));
        const Vector3 added = Vector3(v[0], v[1], v[2]) + coordinateSystemTransform.transformVector(forces[k]);
        velocities.SetValue(std::uint32_t(k), added.data());
    }
}

void PriskHairSimulator::Playback(double time)
{
    if (GetModel() == nullptr || hairGeometry_ == nullptr)
    {
        return;
    }
    Guarded("playback",
            [&]
            {
                const Geometry::IGeometry* output =
                    hairGeometry_->GetOutputGeometry(time, Geometry::GeometryType(0), nullptr);
                if (output != nullptr && output->GetType() == Geometry::GeometryType_PolylineMesh)
                {
                    WriteBack(*static_cast<const Geometry::PolylineMesh*>(output));
                }
            });
}

IWorldGeometry* PriskHairSimulator::CreateMeshWorldGeometry(const std::shared_ptr<AnimatedPolygonMesh>& mesh)
{
    auto* writable = dynamic_cast<Prisk::IWritableModel*>(GetModel());
    if (mesh == nullptr || writable == nullptr)
    {
        return nullptr;
    }
    IWorldGeometry* geometry = writable->AddWorldGeometry(-1);
    if (geometry == nullptr)
    {
        return nullptr;
    }
    geometry->SetGeometryType(Geometry::GeometryType_PolygonMesh);
    Geometry::IGeometry* shape = geometry->GetGeometry();
    if (shape != nullptr && shape->GetType() == Geometry::GeometryType_PolygonMesh)
    {
        *static_cast<Geometry::PolygonMesh*>(shape) = mesh->mesh;
    }
    geometry->SetObjectToWorldTransform(coordinateSystemTransform * mesh->transform);
    Prisk::IMaterial& material = *geometry->GetMaterial();
    if (mesh->animationType == MeshAnimationType::Static)
    {
        SetSingleInt(material, 256, 5);
    }
    else
    {
        SetSingleInt(material, 280, 1);
        SetSingleInt(material, 275, settings.surfaceResolution);
        SetSingleInt(material, 256, 7);
    }
    return geometry;
}

void PriskHairSimulator::UpdateMeshWorldGeometry(const std::shared_ptr<AnimatedPolygonMesh>& mesh,
                                                 IWorldGeometry* geometry)
{
    if (mesh == nullptr || geometry == nullptr || mesh->animationType == MeshAnimationType::Static)
    {
        return;
    }
    geometry->SetObjectToWorldTransform(coordinateSystemTransform * mesh->transform);
    Geometry::IGeometry* shape = geometry->GetGeometry();
    if (shape != nullptr && shape->GetType() == Geometry::GeometryType_PolygonMesh)
    {
        *static_cast<Geometry::PolygonMesh*>(shape) = mesh->mesh;
    }
}

void PriskHairSimulator::SetIsSimulated(bool isSimulated)
{
    if (hairGeometry_ != nullptr)
    {
        hairGeometry_->SetIsSimulated(isSimulated);
    }
    Host::SetIsSimulated(isSimulated);
}

void PriskHairSimulator::ClearRecordedData()
{
    if (hairGeometry_ != nullptr)
    {
        hairGeometry_->ClearRecording();
    }
}

bool PriskHairSimulator::HasRecordedData() const
{
    return hairGeometry_ != nullptr && hairGeometry_->HasRecordedGeometry();
}

bool PriskHairSimulator::LoadState(IChunkInputStream& stream)
{
    if (GetModel() == nullptr)
    {
        return false;
    }
    bool loaded = false;
    Guarded("state load",
            [&]
            {
                CreateHairGeometry();
                loaded = hairGeometry_ != nullptr && hairGeometry_->Load(stream);
            });
    if (!loaded)
    {
        // Nothing half-read stays behind to be played back.
        Cleanup();
    }
    return loaded;
}

bool PriskHairSimulator::SaveState(IChunkOutputStream& stream) const
{
    if (hairGeometry_ == nullptr)
    {
        return false;
    }
    bool saved = false;
    Guarded("state save", [&] { saved = hairGeometry_->Save(stream); });
    return saved;
}

} // namespace Zantiv::Plugins::Hirsuvel
