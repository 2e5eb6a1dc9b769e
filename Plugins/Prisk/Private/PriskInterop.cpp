// The C entry points of the life cycle, the library and the model.
#include "Plugins/Prisk/Private/PriskInterop.h"

#include "Plugins/Prisk/Private/EntryPointGuard.h"
#include "Plugins/Prisk/Private/Library.h"
#include "Plugins/Prisk/Private/LiveHandles.h"
#include "Plugins/Prisk/Private/Model.h"

#include "Core/IParameterContainer.h"
#include "NativeTools/Assert.h"
#include "NativeTools/AssertManager.h"
#include "NativeTools/GlobalLogger.h"

using namespace Zantiv;
using namespace Zantiv::Plugins::Prisk;

namespace
{

// Handles are kept and compared as the interface pointers the client holds: a dead handle is never converted.
LiveHandles<ILibrary>& GetLibraries()
{
    static auto* libraries = new LiveHandles<ILibrary>();
    return *libraries;
}

LiveHandles<IModel>& GetModels()
{
    static auto* models = new LiveHandles<IModel>();
    return *models;
}

/// The live library behind a handle, or null (refused with a Warning).
Library* ToLibrary(const char* entryPoint, ILibrary* handle)
{
    if (!GetLibraries().Contains(handle))
    {
        Refuse(entryPoint, handle == nullptr ? "the library is null" : "the library is not a live library");
        return nullptr;
    }
    return static_cast<Library*>(handle);
}

/// The live model behind a handle, or null (refused with a Warning).
Model* ToModel(const char* entryPoint, IModel* handle)
{
    if (!GetModels().Contains(handle))
    {
        Refuse(entryPoint, handle == nullptr ? "the model is null" : "the model is not a live model");
        return nullptr;
    }
    return static_cast<Model*>(handle);
}

/// Runs set(parameters, index) for the model's engine parameter of that name; an unknown name is refused.
template <typename Set>
void SetActiveParameter(const char* entryPoint, IModel* handle, const char* name, Set&& set)
{
    GuardEntryPoint(entryPoint,
                    [&]
                    {
                        Model* model = ToModel(entryPoint, handle);
                        Core::IParameterContainer* parameters =
                            model != nullptr ? model->GetActivePhysicsParameters() : nullptr;
                        if (parameters == nullptr || (name == nullptr && !Refuse(entryPoint, "the name is null")))
                        {
                            return;
                        }
                        const int index = parameters->GetParameterIndex(name);
                        if (index < 0)
                        {
                            ZANTIV_LOG_WARNING("{}: the engine has no parameter \"{}\"", entryPoint, name);
                            return;
                        }
                        set(*parameters, index);
                    });
}

} // namespace

ILibrary* CreateLibrary(int adapterKind)
{
    return GuardEntryPoint("CreateLibrary", static_cast<ILibrary*>(nullptr),
                           [&]() -> ILibrary*
                           {
                               auto* library = new Library(adapterKind);
                               GetLibraries().Add(library);
                               return library;
                           });
}

void DeleteLibrary(ILibrary* handle)
{
    GuardEntryPoint("DeleteLibrary",
                    [&]
                    {
                        if (handle != nullptr && GetLibraries().Remove(handle))
                        {
                            delete static_cast<Library*>(handle);
                        }
                        else if (handle != nullptr)
                        {
                            Refuse("DeleteLibrary", "the library is not a live library");
                        }
                    });
}

IModel* CreateModel(ILibrary* handle)
{
    return GuardEntryPoint("CreateModel", static_cast<IModel*>(nullptr),
                           [&]() -> IModel*
                           {
                               Library* library = ToLibrary("CreateModel", handle);
                               if (library == nullptr)
                               {
                                   return nullptr;
                               }
                               auto* model = new Model(*library);
                               GetModels().Add(model);
                               return model;
                           });
}

void DeleteModel(IModel* handle)
{
    GuardEntryPoint("DeleteModel",
                    [&]
                    {
                        if (handle != nullptr && GetModels().Remove(handle))
                        {
                            delete static_cast<Model*>(handle);
                        }
                        else if (handle != nullptr)
                        {
                            Refuse("DeleteModel", "the model is not a live model");
                        }
                    });
}

void SetLogger(Log::ILogger* logger)
{
    GuardEntryPoint("SetLogger", [&] { Log::SetLogger(logger); });
}

AssertManager** AssertManagerInstance()
{
    return GuardEntryPoint("AssertManagerInstance", static_cast<AssertManager**>(nullptr),
                           [] { return AssertManager::Instance(); });
}

void LibraryRegisterMapType(ILibrary* handle, int mapType, int componentCount)
{
    GuardEntryPoint("LibraryRegisterMapType",
                    [&]
                    {
                        if (Library* library = ToLibrary("LibraryRegisterMapType", handle))
                        {
                            library->RegisterMapType(mapType, componentCount, false);
                        }
                    });
}

unsigned GetModelCount()
{
    return GuardEntryPoint("GetModelCount", 0u, [] { return static_cast<unsigned>(GetModels().Count()); });
}

IModel* GetModel(unsigned index)
{
    return GuardEntryPoint("GetModel", static_cast<IModel*>(nullptr),
                           [&]() -> IModel*
                           {
                               IModel* model = GetModels().At(index);
                               if (model == nullptr)
                               {
                                   Refuse("GetModel", "the index is past the live models");
                               }
                               return model;
                           });
}

bool ModelEnablePhysics(IModel* handle, const char* engineName, bool enable)
{
    return GuardEntryPoint("ModelEnablePhysics", false,
                           [&]
                           {
                               Model* model = ToModel("ModelEnablePhysics", handle);
                               return model != nullptr && model->EnablePhysics(engineName, enable);
                           });
}

IPhysicsEngineAdapter* ModelGetPhysicsEngine(IModel* handle, unsigned index)
{
    return GuardEntryPoint("ModelGetPhysicsEngine", static_cast<IPhysicsEngineAdapter*>(nullptr),
                           [&]() -> IPhysicsEngineAdapter*
                           {
                               Model* model = ToModel("ModelGetPhysicsEngine", handle);
                               if (model == nullptr ||
                                   (index >= model->GetPhysicsEngineCount() &&
                                    !Refuse("ModelGetPhysicsEngine", "the index is past the engines")))
                               {
                                   return nullptr;
                               }
                               return model->GetPhysicsEngine(index);
                           });
}

bool ModelPrepare(IModel* handle)
{
    return GuardEntryPoint("ModelPrepare", false,
                           [&]
                           {
                               Model* model = ToModel("ModelPrepare", handle);
                               std::int32_t messageId = -1;
                               return model != nullptr && model->Prepare(0.0, &messageId) &&
                                      !model->HadRestoreFailure();
                           });
}

void ModelStep(IModel* handle, float fromTime, float toTime)
{
    GuardEntryPoint("ModelStep",
                    [&]
                    {
                        if (Model* model = ToModel("ModelStep", handle))
                        {
                            model->Step(fromTime, toTime, true);
                        }
                    });
}

void ModelCleanup(IModel* handle, bool clearInactive)
{
    GuardEntryPoint("ModelCleanup",
                    [&]
                    {
                        if (Model* model = ToModel("ModelCleanup", handle))
                        {
                            model->Cleanup(clearInactive);
                        }
                    });
}

void ModelReset(IModel* handle)
{
    GuardEntryPoint("ModelReset",
                    [&]
                    {
                        if (Model* model = ToModel("ModelReset", handle))
                        {
                            model->Reset();
                        }
                    });
}

unsigned GetModelGeometryCount(IModel* handle)
{
    return GuardEntryPoint("GetModelGeometryCount", 0u,
                           [&]
                           {
                               Model* model = ToModel("GetModelGeometryCount", handle);
                               return model != nullptr ? model->GetWorldGeometryCount() : 0u;
                           });
}

IWorldGeometry* GetWorldGeometry(IModel* handle, unsigned index)
{
    return GuardEntryPoint("GetWorldGeometry", static_cast<IWorldGeometry*>(nullptr),
                           [&]() -> IWorldGeometry*
                           {
                               Model* model = ToModel("GetWorldGeometry", handle);
                               if (model == nullptr ||
                                   (index >= model->GetWorldGeometryCount() &&
                                    !Refuse("GetWorldGeometry", "the index is past the geometries")))
                               {
                                   return nullptr;
                               }
                               return model->GetWorldGeometry(index);
                           });
}

IWorldGeometry* ModelAddGeometry(IModel* handle)
{
    return GuardEntryPoint("ModelAddGeometry", static_cast<IWorldGeometry*>(nullptr),
                           [&]() -> IWorldGeometry*
                           {
                               Model* model = ToModel("ModelAddGeometry", handle);
                               return model != nullptr ? model->AddWorldGeometry(-1) : nullptr;
                           });
}

void ModelRemoveGeometry(IModel* handle, IWorldGeometry* geometry)
{
    GuardEntryPoint("ModelRemoveGeometry",
                    [&]
                    {
                        Model* model = ToModel("ModelRemoveGeometry", handle);
                        if (model != nullptr && ZANTIV_CHECK(geometry != nullptr))
                        {
                            model->RemoveWorldGeometry(geometry);
                        }
                    });
}

unsigned GetModelContactPairCount(IModel* handle)
{
    return GuardEntryPoint("GetModelContactPairCount", 0u,
                           [&]
                           {
                               Model* model = ToModel("GetModelContactPairCount", handle);
                               return model != nullptr ? static_cast<unsigned>(model->GetContactPairs().size()) : 0u;
                           });
}

bool GetModelIsPairInContact(IModel* handle, unsigned index)
{
    return GuardEntryPoint("GetModelIsPairInContact", false,
                           [&]
                           {
                               Model* model = ToModel("GetModelIsPairInContact", handle);
                               if (model == nullptr ||
                                   (index >= model->GetContactPairs().size() &&
                                    !Refuse("GetModelIsPairInContact", "the index is past the pairs")))
                               {
                                   return false;
                               }
                               return model->GetContactPairs()[index].isInContact;
                           });
}

void GetModelContactPosition(IModel* handle, unsigned index, const float** position)
{
    GuardEntryPoint("GetModelContactPosition",
                    [&]
                    {
                        Model* model = ToModel("GetModelContactPosition", handle);
                        if (model == nullptr || (position == nullptr && !Refuse("GetModelContactPosition",
                                                                                "the position out-parameter is null")))
                        {
                            return;
                        }
                        if (index >= model->GetContactPairs().size())
                        {
                            Refuse("GetModelContactPosition", "the index is past the pairs");
                            return;
                        }
                        *position = model->GetContactPairs()[index].position.data();
                    });
}

void SetActivePhysicsFloatParameter(IModel* handle, const char* name, float value)
{
    SetActiveParameter("SetActivePhysicsFloatParameter", handle, name,
                       [&](Core::IParameterContainer& parameters, int index) { parameters.SetFloat(index, value); });
}

void SetActivePhysicsIntParameter(IModel* handle, const char* name, int value)
{
    SetActiveParameter("SetActivePhysicsIntParameter", handle, name,
                       [&](Core::IParameterContainer& parameters, int index) { parameters.SetInt(index, value); });
}

void SetActivePhysicsBoolParameter(IModel* handle, const char* name, bool value)
{
    SetActiveParameter("SetActivePhysicsBoolParameter", handle, name,
                       [&](Core::IParameterContainer& parameters, int index) { parameters.SetBool(index, value); });
}

void SetActivePhysicsStringParameter(IModel* handle, const char* name, const wchar_t* value)
{
    SetActiveParameter("SetActivePhysicsStringParameter", handle, name,
                       [&](Core::IParameterContainer& parameters, int index) { parameters.SetString(index, value); });
}

bool PhysicsEngineAdapterSaveGeometryState(IPhysicsEngineAdapter* engine, IWorldGeometry* geometry, void** state)
{
    return GuardEntryPoint("PhysicsEngineAdapterSaveGeometryState", false,
                           [&]
                           {
                               if (engine == nullptr)
                               {
                                   return Refuse("PhysicsEngineAdapterSaveGeometryState", "the engine is null");
                               }
                               return engine->SaveGeometryState(geometry, state);
                           });
}

bool PhysicsEngineAdapterLoadGeometryState(IPhysicsEngineAdapter* engine, IWorldGeometry* geometry, void* state)
{
    return GuardEntryPoint("PhysicsEngineAdapterLoadGeometryState", false,
                           [&]
                           {
                               if (engine == nullptr)
                               {
                                   return Refuse("PhysicsEngineAdapterLoadGeometryState", "the engine is null");
                               }
                               return engine->LoadGeometryState(geometry, state);
                           });
}
