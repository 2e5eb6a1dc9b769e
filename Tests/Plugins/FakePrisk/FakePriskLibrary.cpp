// A stand-in for the simulation library that the host tests load in its place: the six life-cycle entry points
// (SetLogger left out when built with FAKE_PRISK_WITHOUT_SET_LOGGER), a model that does nothing, and two functions
// of its own through which a test makes creation fail and reads the calls the library received, in order.
#include "Plugins/Prisk/Public/ILibrary.h"
#include "Plugins/Prisk/Public/IModel.h"

#include <string>

#define FAKE_PRISK_EXPORT extern "C" __attribute__((visibility("default")))

namespace Zantiv
{
class AssertManager;
namespace Log
{
class ILogger;
}
} // namespace Zantiv

namespace FakePrisk
{

using namespace Zantiv;
using namespace Zantiv::Plugins::Prisk;

std::string CallLog;
bool FailLibrary = false;
bool FailModel = false;
AssertManager* InstalledManager = nullptr;

void Record(const std::string& call)
{
    CallLog += call;
    CallLog += ';';
}

struct FakeLibrary final : ILibrary
{
    const std::vector<IWorldProcessorDescriptor*>& GetWorldProcessorDescriptors() const override { return world; }
    const std::vector<IGeometryProcessorDescriptor*>& GetGeometryProcessorDescriptors() const override
    {
        return geometry;
    }
    const std::vector<IMaterialProcessorDescriptor*>& GetMaterialProcessorDescriptors() const override
    {
        return material;
    }
    const std::vector<IPhysicsEngineAdapterDescriptor*>& GetPhysicsEngineAdapterDescriptors() const override
    {
        return adapters;
    }
    const std::vector<IGeometryFilePersister*>& GetGeometryFilePersisters() const override { return persisters; }

    std::vector<IWorldProcessorDescriptor*> world;
    std::vector<IGeometryProcessorDescriptor*> geometry;
    std::vector<IMaterialProcessorDescriptor*> material;
    std::vector<IPhysicsEngineAdapterDescriptor*> adapters;
    std::vector<IGeometryFilePersister*> persisters;
};

struct FakeModel final : IModel
{
    std::uint32_t GetWorldGeometryCount() override { return 0; }
    IWorldGeometry* GetWorldGeometry(std::uint32_t) override { return nullptr; }
    IWorldGeometry* FindWorldGeometry(const std::int32_t&, bool) override { return nullptr; }
    ISolidMaterialPallette* GetMaterialPallette() override { return nullptr; }
    bool Prepare(double, std::int32_t*) override { return false; }
    void NotifyPhysicsEngines() override {}
    void Reset() override {}
    GeometryAddResult PrepareAddedGeometries() override { return {}; }
    void RecordWorldGeometries(double) override {}
    void Step(double, double, bool) override {}
    void SetTime(double) override {}
    double GetTime() override { return 0.0; }
    void Cleanup(bool) override {}
    double RenderContact(IWorldGeometry*, IWorldGeometry*, const Geometry::Vector3&, const Geometry::Vector3&) override
    {
        return 0.0;
    }
    bool EnablePhysics(const char* engineName, bool enable) override
    {
        Record(std::string("EnablePhysics ") + engineName + (enable ? " 1" : " 0"));
        return false;
    }
    Core::IParameterContainer* GetActivePhysicsParameters() override { return nullptr; }
    std::uint32_t GetPhysicsEngineCount() override { return 0; }
    IPhysicsEngineAdapter* GetPhysicsEngine(std::uint32_t) override { return nullptr; }
    void GetPolygonMeshFromParticles(double, const std::vector<IWorldGeometry*>&, const std::vector<TimeMapping*>&,
                                     float, std::int32_t, Geometry::PolygonMesh&) override
    {
    }
};

} // namespace FakePrisk

FAKE_PRISK_EXPORT Zantiv::Plugins::Prisk::ILibrary* CreateLibrary(int kind)
{
    FakePrisk::Record("CreateLibrary " + std::to_string(kind));
    return FakePrisk::FailLibrary ? nullptr : new FakePrisk::FakeLibrary();
}

FAKE_PRISK_EXPORT void DeleteLibrary(Zantiv::Plugins::Prisk::ILibrary* library)
{
    FakePrisk::Record("DeleteLibrary");
    delete static_cast<FakePrisk::FakeLibrary*>(library);
}

FAKE_PRISK_EXPORT Zantiv::Plugins::Prisk::IModel* CreateModel(Zantiv::Plugins::Prisk::ILibrary*)
{
    FakePrisk::Record("CreateModel");
    return FakePrisk::FailModel ? nullptr : new FakePrisk::FakeModel();
}

FAKE_PRISK_EXPORT void DeleteModel(Zantiv::Plugins::Prisk::IModel* model)
{
    FakePrisk::Record("DeleteModel");
    delete static_cast<FakePrisk::FakeModel*>(model);
}

#ifndef FAKE_PRISK_WITHOUT_SET_LOGGER
FAKE_PRISK_EXPORT void SetLogger(Zantiv::Log::ILogger*)
{
    FakePrisk::Record("SetLogger");
}
#endif

FAKE_PRISK_EXPORT Zantiv::AssertManager** AssertManagerInstance()
{
    FakePrisk::Record("AssertManagerInstance");
    return &FakePrisk::InstalledManager;
}

/// Makes the next CreateLibrary or CreateModel calls return null.
FAKE_PRISK_EXPORT void FakePriskSetFailures(bool failLibrary, bool failModel)
{
    FakePrisk::FailLibrary = failLibrary;
    FakePrisk::FailModel = failModel;
}

/// The calls so far, each followed by ';', and the manager the host installed.
FAKE_PRISK_EXPORT const char* FakePriskCallLog()
{
    return FakePrisk::CallLog.c_str();
}

FAKE_PRISK_EXPORT Zantiv::AssertManager* FakePriskInstalledManager()
{
    return FakePrisk::InstalledManager;
}
