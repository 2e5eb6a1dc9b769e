// The model: one simulation scene of world geometries (active, added while prepared, inactive), the physics engine
// that moves them, the material palette, the shapes to restore on reset, the contact pairs and the contact
// renderer.
#pragma once

#include "Plugins/Prisk/Private/ContactPair.h"
#include "Plugins/Prisk/Private/ContactRenderer.h"
#include "Plugins/Prisk/Private/SolidMaterialPallette.h"
#include "Plugins/Prisk/Public/IModel.h"

#include "Geometry/Native/IGeometry.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Zantiv::Plugins::Prisk
{

class IWorldProcessor;
class Library;
class WorldGeometry;

/// Made by CreateModel on a library that must outlive it; used from one thread at a time.
class Model final : public IModel, public IWritableModel
{
public:
    explicit Model(Library& library);
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // IReadableModel ----------------------------------------------------------------------------------------------
    std::uint32_t GetWorldGeometryCount() override;
    IWorldGeometry* GetWorldGeometry(std::uint32_t index) override;
    IWorldGeometry* FindWorldGeometry(const std::int32_t& id, bool includeAdded) override;
    ISolidMaterialPallette* GetMaterialPallette() override { return &palette_; }

    // IModel ------------------------------------------------------------------------------------------------------
    bool Prepare(double time, std::int32_t* messageId) override;
    void NotifyPhysicsEngines() override;
    void Reset() override;
    GeometryAddResult PrepareAddedGeometries() override;
    void RecordWorldGeometries(double time) override;
    void Step(double fromTime, double toTime, bool flag) override;
    void SetTime(double time) override { time_ = time; }
    double GetTime() override { return time_; }
    void Cleanup(bool clearInactive) override;
    double RenderContact(IWorldGeometry* first, IWorldGeometry* second, const Geometry::Vector3& point,
                         const Geometry::Vector3& direction) override;
    bool EnablePhysics(const char* engineName, bool enable) override;
    Core::IParameterContainer* GetActivePhysicsParameters() override;
    std::uint32_t GetPhysicsEngineCount() override { return static_cast<std::uint32_t>(engines_.size()); }
    IPhysicsEngineAdapter* GetPhysicsEngine(std::uint32_t index) override;
    /// Meshes the particles (the output of type 6) of the geometries at their mapped times, in world space, with
    /// the radius of the first geometry that has particles (its map 267, else 1). Reported and left untouched: no
    /// geometry ("!worldGeometries.empty()"), none with particles ("firstWorldGeometry != nullptr"); a failed
    /// meshing is reported too.
    void GetPolygonMeshFromParticles(double time, const std::vector<IWorldGeometry*>& worldGeometries,
                                     const std::vector<TimeMapping*>& timeMappings, float metaballsVoxelSize,
                                     std::int32_t metaballsTextureNearParticleCount,
                                     Geometry::PolygonMesh& result) override;

    // IWritableModel ----------------------------------------------------------------------------------------------
    IWorldGeometry* AddWorldGeometry(std::int32_t id) override;
    bool RemoveWorldGeometry(IWorldGeometry* geometry) override;
    bool RequeueWorldGeometry(IWorldGeometry* geometry) override;
    bool SetWorldGeometryActive(IWorldGeometry* geometry, bool active) override;

    // Model -------------------------------------------------------------------------------------------------------
    /// The list entry of FindWorldGeometry (the same search), or null.
    std::shared_ptr<WorldGeometry> FindWorldGeometryHandle(std::int32_t id, bool includeAdded) const;
    /// Lists every unordered pair of active geometries once, (0,1), (0,2), ..., (1,2), ..., when the list is empty.
    void BuildContactPairs();
    std::vector<ContactPair>& GetContactPairs() { return contactPairs_; }
    /// Whether the last Prepare found a geometry whose engine state could not be restored.
    bool HadRestoreFailure() const { return restoreFailed_; }
    bool IsPrepared() const { return prepared_; }
    std::size_t GetAddedGeometryCount() const { return addedGeometries_.size(); }
    std::size_t GetInactiveGeometryCount() const { return inactiveGeometries_.size(); }
    Library& GetLibrary() { return library_; }

private:
    using GeometryList = std::vector<std::shared_ptr<WorldGeometry>>;

    /// The entry of geometry in list, or list.end().
    static GeometryList::iterator Find(GeometryList& list, const IWorldGeometry* geometry);
    static void SortByPreparePriority(GeometryList& list);
    void RemoveFromEngines(IWorldGeometry* geometry);
    void StoreInitialGeometries();

    ContactRenderer contactRenderer_;
    Library& library_;
    SolidMaterialPallette palette_;
    std::vector<std::shared_ptr<IWorldProcessor>> worldProcessors_;
    GeometryList activeGeometries_;
    GeometryList addedGeometries_;
    GeometryList inactiveGeometries_;
    std::vector<ContactPair> contactPairs_;
    std::vector<std::shared_ptr<IPhysicsEngineAdapter>> engines_;
    std::unordered_map<std::int32_t, std::shared_ptr<Geometry::IGeometry>> initialGeometries_;
    bool prepared_ = false;
    double time_ = 0.0;
    std::uint32_t preparedGeometryCount_ = 0;
    std::int32_t restoreErrorMessageId_;
    bool restoreFailed_ = false;
};

} // namespace Zantiv::Plugins::Prisk
