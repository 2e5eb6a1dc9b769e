// The model: geometry lists, preparation, stepping, engines, particle meshing and contact pairs.
#include "Plugins/Prisk/Private/Model.h"

#include "Plugins/Prisk/Private/IProcessors.h"
#include "Plugins/Prisk/Private/Library.h"
#include "Plugins/Prisk/Private/MaterialValues.h"
#include "Plugins/Prisk/Private/PriskOperatorDefinitions.h"
#include "Plugins/Prisk/Private/SharedClone.h"
#include "Plugins/Prisk/Private/WorldGeometry.h"

#include "NativeTools/Assert.h"

#include <algorithm>
#include <cstring>

namespace Zantiv::Plugins::Prisk
{

using namespace Geometry;

Model::Model(Library& library)
    : library_(library)
    , restoreErrorMessageId_(library.RegisterString(L"Error restoring initial state for one of the geometries"))
{
    for (IWorldProcessorDescriptor* descriptor : library.GetWorldProcessorDescriptors())
    {
        worldProcessors_.emplace_back(descriptor->CreateWorldProcessor());
    }
}

Model::~Model() = default;

Model::GeometryList::iterator Model::Find(GeometryList& list, const IWorldGeometry* geometry)
{
    return std::find_if(list.begin(), list.end(),
                        [geometry](const std::shared_ptr<WorldGeometry>& entry) { return entry.get() == geometry; });
}

void Model::SortByPreparePriority(GeometryList& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const std::shared_ptr<WorldGeometry>& a, const std::shared_ptr<WorldGeometry>& b)
                     { return a->GetPreparePriority() > b->GetPreparePriority(); });
}

std::uint32_t Model::GetWorldGeometryCount()
{
    return static_cast<std::uint32_t>(activeGeometries_.size());
}

IWorldGeometry* Model::GetWorldGeometry(std::uint32_t index)
{
    if (!ZANTIV_CHECK(index < activeGeometries_.size()))
    {
        return nullptr;
    }
    return activeGeometries_[index].get();
}

std::shared_ptr<WorldGeometry> Model::FindWorldGeometryHandle(std::int32_t id, bool includeAdded) const
{
    for (const GeometryList* list :
         {&activeGeometries_, includeAdded ? &addedGeometries_ : nullptr, &inactiveGeometries_})
    {
        if (list == nullptr)
        {
            continue;
        }
        for (const std::shared_ptr<WorldGeometry>& geometry : *list)
        {
            if (geometry->GetId() == id)
            {
                return geometry;
            }
        }
    }
    return nullptr;
}

IWorldGeometry* Model::FindWorldGeometry(const std::int32_t& id, bool includeAdded)
{
    return FindWorldGeometryHandle(id, includeAdded).get();
}

bool Model::Prepare(double time, std::int32_t* messageId)
{
    restoreFailed_ = false;
    SortByPreparePriority(activeGeometries_);
    for (const std::shared_ptr<IPhysicsEngineAdapter>& engine : engines_)
    {
        if (!engine->Prepare(messageId))
        {
            return false;
        }
    }
    for (const std::shared_ptr<WorldGeometry>& geometry : activeGeometries_)
    {
        if (!geometry->ApplyEngineState(this))
        {
            restoreFailed_ = true;
            if (messageId != nullptr)
            {
                *messageId = restoreErrorMessageId_;
            }
        }
    }
    for (const std::shared_ptr<IPhysicsEngineAdapter>& engine : engines_)
    {
        if (!engine->PrepareFinal())
        {
            return ReportCheckFailure(ZANTIV_LOCATION, "physicsEngine->PrepareFinal()", nullptr);
        }
    }
    StoreInitialGeometries();
    preparedGeometryCount_ = static_cast<std::uint32_t>(activeGeometries_.size());
    time_ = time;
    prepared_ = true;
    return true;
}

void Model::StoreInitialGeometries()
{
    for (const std::shared_ptr<WorldGeometry>& geometry : activeGeometries_)
    {
        if (geometry->GetIsSimulated() || geometry->GetGeometry() == nullptr ||
            initialGeometries_.count(geometry->GetId()) != 0)
        {
            continue;
        }
        std::shared_ptr<IGeometry> copy = CloneShared(*geometry->GetGeometry());
        if (copy != nullptr)
        {
            initialGeometries_.emplace(geometry->GetId(), std::move(copy));
        }
    }
}

void Model::NotifyPhysicsEngines()
{
    for (const std::shared_ptr<IPhysicsEngineAdapter>& engine : engines_)
    {
        engine->Notify();
    }
}

void Model::Reset()
{
    // Geometries added since Prepare leave the simulation but stay owned (inactive): the host keeps their pointers.
    const std::size_t keep = std::min<std::size_t>(preparedGeometryCount_, activeGeometries_.size());
    for (std::size_t k = keep; k < activeGeometries_.size(); ++k)
    {
        activeGeometries_[k]->SetIsActive(false);
        inactiveGeometries_.push_back(activeGeometries_[k]);
    }
    activeGeometries_.resize(keep);
    for (const std::shared_ptr<WorldGeometry>& geometry : activeGeometries_)
    {
        const auto initial = initialGeometries_.find(geometry->GetId());
        if (initial != initialGeometries_.end())
        {
            geometry->SetGeometry(*initial->second);
        }
    }
    for (const std::shared_ptr<IPhysicsEngineAdapter>& engine : engines_)
    {
        engine->Reset();
    }
}

GeometryAddResult Model::PrepareAddedGeometries()
{
    GeometryAddResult result{true, 0};
    SortByPreparePriority(addedGeometries_);
    std::size_t handed = 0;
    while (handed < addedGeometries_.size() && result.success)
    {
        const std::shared_ptr<WorldGeometry>& geometry = addedGeometries_[handed++];
        activeGeometries_.push_back(geometry);
        for (const std::shared_ptr<IPhysicsEngineAdapter>& engine : engines_)
        {
            result = engine->AddGeometry(geometry.get());
            if (!result.success)
            {
                break;
            }
        }
    }
    // The geometries after a refused one were not handed over: they stay queued.
    addedGeometries_.erase(addedGeometries_.begin(), addedGeometries_.begin() + static_cast<std::ptrdiff_t>(handed));
    return result;
}

void Model::RecordWorldGeometries(double time)
{
    for (const std::shared_ptr<WorldGeometry>& geometry : activeGeometries_)
    {
        if (geometry->GetIsActive())
        {
            geometry->RecordIfOnTimeStep(time);
        }
    }
}

void Model::Step(double fromTime, double toTime, bool flag)
{
    for (const std::shared_ptr<IPhysicsEngineAdapter>& engine : engines_)
    {
        engine->Step(toTime - fromTime, flag);
    }
    for (const std::shared_ptr<WorldGeometry>& geometry : activeGeometries_)
    {
        if (geometry->GetIsActive())
        {
            geometry->RunGeometryProcessors(toTime, this);
        }
    }
    time_ = toTime;
}

void Model::Cleanup(bool clearInactive)
{
    for (const std::shared_ptr<IPhysicsEngineAdapter>& engine : engines_)
    {
        engine->Cleanup();
    }
    const auto forget = [this](const GeometryList& list)
    {
        for (const std::shared_ptr<WorldGeometry>& geometry : list)
        {
            contactRenderer_.ForgetGeometry(geometry.get());
        }
    };
    forget(activeGeometries_);
    forget(addedGeometries_);
    activeGeometries_.clear();
    addedGeometries_.clear();
    contactPairs_.clear();
    initialGeometries_.clear();
    if (clearInactive)
    {
        forget(inactiveGeometries_);
        inactiveGeometries_.clear();
    }
    prepared_ = false;
}

double Model::RenderContact(IWorldGeometry* first, IWorldGeometry* second, const Vector3& point,
                            const Vector3& direction)
{
    return contactRenderer_.RenderContact(first, second, point, direction);
}

bool Model::EnablePhysics(const char* engineName, bool enable)
{
    if (!enable || !engines_.empty() || engineName == nullptr)
    {
        return false;
    }
    for (IPhysicsEngineAdapterDescriptor* descriptor : library_.GetPhysicsEngineAdapterDescriptors())
    {
        const char* name = descriptor->GetName();
        if (name == nullptr || std::strcmp(name, engineName) != 0)
        {
            continue;
        }
        IPhysicsEngineAdapter* engine = descriptor->CreatePhysicsEngine(this, &GetFlexSettingsDefinition());
        if (engine == nullptr)
        {
            return false;
        }
        engines_.emplace_back(engine);
        return true;
    }
    return false;
}

Core::IParameterContainer* Model::GetActivePhysicsParameters()
{
    return engines_.empty() ? nullptr : engines_.front()->GetParameters();
}

IPhysicsEngineAdapter* Model::GetPhysicsEngine(std::uint32_t index)
{
    if (!ZANTIV_CHECK(index < engines_.size()))
    {
        return nullptr;
    }
    return engines_[index].get();
}

void Model::GetPolygonMeshFromParticles(double time, const std::vector<IWorldGeometry*>& worldGeometries,
                                        const std::vector<TimeMapping*>& timeMappings, float metaballsVoxelSize,
                                        std::int32_t metaballsTextureNearParticleCount, PolygonMesh& result)
{
    if (!ZANTIV_CHECK(!worldGeometries.empty()))
    {
        return;
    }
    std::vector<const IGeometry*> particlesList;
    std::vector<Transform> transforms;
    IWorldGeometry* firstWorldGeometry = nullptr;
    for (std::size_t k = 0; k < worldGeometries.size() && k < timeMappings.size(); ++k)
    {
        IWorldGeometry* geometry = worldGeometries[k];
        if (geometry == nullptr)
        {
            continue;
        }
        const double t = timeMappings[k] != nullptr ? timeMappings[k]->Evaluate(time) : time;
        const IGeometry* output = geometry->GetOutputGeometry(t, GeometryType_Particles, nullptr);
        if (output == nullptr)
        {
            continue;
        }
        particlesList.push_back(output);
        transforms.push_back(geometry->GetObjectToWorldTransform(t));
        firstWorldGeometry = firstWorldGeometry != nullptr ? firstWorldGeometry : geometry;
    }
    if (!ZANTIV_CHECK(firstWorldGeometry != nullptr))
    {
        return;
    }
    const float radius = ReadSingleFloat(*firstWorldGeometry->GetMaterial(), 267, 1.0f);
    ZANTIV_CHECK(WorldGeometry::GetOutputParticlesAsPolygonMesh(
        particlesList, metaballsVoxelSize, radius, metaballsTextureNearParticleCount, result, &transforms));
}

IWorldGeometry* Model::AddWorldGeometry(std::int32_t id)
{
    auto geometry = std::make_shared<WorldGeometry>(library_, &palette_, id);
    (prepared_ ? addedGeometries_ : activeGeometries_).push_back(geometry);
    contactPairs_.clear();
    return geometry.get();
}

void Model::RemoveFromEngines(IWorldGeometry* geometry)
{
    if (!prepared_)
    {
        return;
    }
    for (const std::shared_ptr<IPhysicsEngineAdapter>& engine : engines_)
    {
        engine->RemoveGeometry(geometry);
    }
}

bool Model::RemoveWorldGeometry(IWorldGeometry* geometry)
{
    const auto found = Find(activeGeometries_, geometry);
    if (found == activeGeometries_.end())
    {
        return false;
    }
    RemoveFromEngines(geometry);
    if ((*found)->HasRecordedGeometry())
    {
        // Its recording stays available for playback.
        (*found)->SetIsActive(false);
        return true;
    }
    contactRenderer_.ForgetGeometry(geometry);
    activeGeometries_.erase(found);
    contactPairs_.clear();
    return true;
}

bool Model::RequeueWorldGeometry(IWorldGeometry* geometry)
{
    const auto found = Find(activeGeometries_, geometry);
    if (found == activeGeometries_.end())
    {
        return false;
    }
    RemoveFromEngines(geometry);
    (*found)->GetMaterialObject().ClearMaps();
    addedGeometries_.push_back(*found);
    activeGeometries_.erase(found);
    return true;
}

bool Model::SetWorldGeometryActive(IWorldGeometry* geometry, bool active)
{
    const auto move = [](GeometryList& from, GeometryList::iterator entry, GeometryList& to)
    {
        to.push_back(*entry);
        from.erase(entry);
        return true;
    };
    if (active)
    {
        const auto found = Find(inactiveGeometries_, geometry);
        return found != inactiveGeometries_.end() && move(inactiveGeometries_, found, addedGeometries_);
    }
    const auto activeEntry = Find(activeGeometries_, geometry);
    if (activeEntry != activeGeometries_.end())
    {
        return move(activeGeometries_, activeEntry, inactiveGeometries_);
    }
    const auto addedEntry = Find(addedGeometries_, geometry);
    return addedEntry != addedGeometries_.end() && move(addedGeometries_, addedEntry, inactiveGeometries_);
}

void Model::BuildContactPairs()
{
    if (!contactPairs_.empty())
    {
        return;
    }
    const std::size_t count = activeGeometries_.size();
    for (std::size_t c = 0; c < count; ++c)
    {
        for (std::size_t d = c + 1; d < count; ++d)
        {
            ContactPair pair;
            pair.first = activeGeometries_[c].get();
            pair.second = activeGeometries_[d].get();
            contactPairs_.push_back(pair);
        }
    }
}

} // namespace Zantiv::Plugins::Prisk
