// Loading and unloading the plug-in.
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginLoad.h"

#include "Plugins/Autodesk/Maya/CommandRegistration.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Catalogue.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginLoggers.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginScripts.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginState.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/ZuvoPhysicsNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/RegistrationLedger.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/RenderManIntegration.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/ViewportModeChoice.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Hirsuvel/Python/PythonContext.h"

#include "NativeTools/CrashDump.h"
#include "NativeTools/Log.h"
#include "NativeTools/Profiler.h"
#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"

#include <maya/MFnPlugin.h>
#include <maya/MGlobal.h>

#include <exception>
#include <set>
#include <stdexcept>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{
const char* const GeometryClassification = "drawdb/geometry/GuidesShape";
const char* const SubSceneClassification = "drawdb/subscene/GuidesShape";

/// The optional items (shapes, translators, contexts, overrides, converters, optional nodes) the last load
/// registered; the unload removes exactly these.
std::set<std::string>& LoadedItems()
{
    static std::set<std::string> items;
    return items;
}

/// Reports a failed optional registration (the load goes on) and records a successful one.
bool Optional(const MStatus& status, const char* expression, const std::string& item)
{
    if (!CheckStatus(status, ZANTIV_LOCATION, expression))
    {
        return false;
    }
    LoadedItems().insert(item);
    return true;
}

void InstallCrashDumps()
{
    InstallUnhandledExceptionFilter(DumpType_WithDataSegments, GetTemporaryFilePath(L"HirsuvelMaya.dmp"));
}

void HookProfiler()
{
    Profile::Profiler& profiler = Profile::GetProfilerInstance();
    profiler.SetTraceCallback(&ForwardProfilerMessage);
    static const bool prefixesAdded = [&profiler]
    {
        profiler.AddNamespacePrefix("Zantiv::Plugins::Autodesk::Maya::Hirsuvel");
        profiler.AddNamespacePrefix("Zantiv::Plugins::Hirsuvel");
        profiler.AddNamespacePrefix("Zantiv::Zuvo");
        return true;
    }();
    (void)prefixesAdded;
}

void ReadFloatingPointSetting()
{
    std::string value;
    if (!GetConfigFile().GetValue("EnableFloatingPointExceptions", value))
    {
        return;
    }
    value = ToLowerSettingValue(value);
    if (value == "1" || value == "true")
    {
        EnableFloatingPointExceptions(true);
        FloatingPointExceptionsEnabledAtLoad = true;
        ZANTIV_LOG_INFO("Enabled floating point exceptions");
    }
}

void RegisterTypes(MFnPlugin& plugin, const std::vector<TypeRow>& rows, RegistrationLedger& ledger)
{
    for (const auto& row : rows)
    {
        row.registerType(plugin);
        ledger.Add(row.typeName, [&plugin, &row] { row.deregisterType(plugin); });
    }
}

void RegisterShapes(MFnPlugin& plugin, RegistrationLedger& ledger)
{
    for (const auto& row : GetShapeRows())
    {
        const MString classification(row.classifiedByViewportMode && !UseLegacyHairDrawing ? SubSceneClassification
                                                                                           : GeometryClassification);
        if (Optional(row.registerShape(plugin, classification),
                     "plugin.registerShape( T::TypeName, GetMTypeId<T>(), &T::Create, &T::Initialize, uiCreator, "
                     "&classification )",
                     "shape:" + row.typeName))
        {
            ledger.Add(row.typeName, [&plugin, &row] { row.deregisterType(plugin); });
        }
    }
}

void RegisterOptionalNodes(MFnPlugin& plugin, RegistrationLedger& ledger)
{
    for (const auto& node : GetOptionalNodeRows())
    {
        if (Optional(node.registerNode(plugin),
                     "plugin.registerNode( T::TypeName, GetMTypeId<T>(), &T::Create, &T::Initialize, type, "
                     "&classification )",
                     "node:" + node.row.typeName))
        {
            ledger.Add(node.row.typeName, [&plugin, &node] { node.row.deregisterType(plugin); });
        }
    }
}

void RegisterTranslators(MFnPlugin& plugin, RegistrationLedger& ledger)
{
    for (const auto& row : GetTranslatorRows())
    {
        if (Optional(row.registerTranslator(plugin), "plugin.registerFileTranslator( T::Name, ... )",
                     "translator:" + row.name))
        {
            ledger.Add(row.name, [&plugin, &row] { plugin.deregisterFileTranslator(MString(row.name.c_str())); });
        }
    }
}

MStatus DeregisterContext(MFnPlugin& plugin, const ContextRow& row)
{
    return row.toolName.empty()
               ? plugin.deregisterContextCommand(MString(row.name.c_str()))
               : plugin.deregisterContextCommand(MString(row.name.c_str()), MString(row.toolName.c_str()));
}

void RegisterContexts(MFnPlugin& plugin, RegistrationLedger& ledger)
{
    for (const auto& row : GetContextRows())
    {
        if (Optional(row.registerContext(plugin), "plugin.registerContextCommand( ... )", "context:" + row.name))
        {
            ledger.Add(row.name, [&plugin, &row] { DeregisterContext(plugin, row); });
        }
    }
}

void RegisterUserInterface(MFnPlugin& plugin)
{
    Optional(plugin.registerUI("HvCreateUI", "HvDeleteUI", "", ""),
             "plugin.registerUI( \"HvCreateUI\", \"HvDeleteUI\", \"\", \"\" )", "ui");
}

void RegisterOverrides(RegistrationLedger& ledger)
{
    for (const auto& row : GetOverrideRows())
    {
        if (row.onlyWithoutLegacyDrawing && UseLegacyHairDrawing)
        {
            continue;
        }
        if (Optional(row.registerOverride(), "MHWRender::MDrawRegistry::register...( classification, registrantId )",
                     "override:" + row.registrantId))
        {
            ledger.Add(row.registrantId, [&row] { row.deregisterOverride(); });
        }
    }
}

void RegisterConverters(RegistrationLedger& ledger)
{
    for (const auto& row : GetConverterRows())
    {
        if (Optional(row.registerConverters(), "GuidesShapeGeometryOverride::RegisterComponentConverters()",
                     "converter:" + row.name))
        {
            ledger.Add(row.name, [&row] { row.deregisterConverters(); });
        }
    }
}

void RegisterAllCommands(MFnPlugin& plugin, RegistrationLedger& ledger)
{
    ledger.Add("the commands", [&plugin] { DeregisterAllCommands(plugin); });
    for (const auto& group : GetCommandGroups())
    {
        group(plugin);
    }
}

void RegisterCatalogue(MFnPlugin& plugin, RegistrationLedger& ledger)
{
    LoadedItems().clear();
    RegisterTypes(plugin, GetDataTypeRows(), ledger);
    RegisterShapes(plugin, ledger);
    RegisterTypes(plugin, GetNodeRows(), ledger);
    RegisterOptionalNodes(plugin, ledger);
    RegisterTranslators(plugin, ledger);
    RegisterContexts(plugin, ledger);
    RegisterUserInterface(plugin);
    RegisterOverrides(ledger);
    RegisterConverters(ledger);
    RegisterAllCommands(plugin, ledger);
}

MStatus RunLoad(MFnPlugin& plugin, RegistrationLedger& ledger)
{
    InstallCrashDumps();
    PluginLoadPath = ToWideString(std::string_view(plugin.loadPath().asChar()));
    SetUpLogging(PluginLoadPath);
    HookProfiler();
    ReadFloatingPointSetting();
    ChooseViewportHairDisplayMode();
    RegisterPluginProcedures();
    ledger.Add("the plug-in's MEL procedures", &DeregisterPluginProcedures);
    SourcePluginMelScript(L"HirsuvelProcedures.mel");
    RegisterCatalogue(plugin, ledger);
    // The solver table is bound once per process, before any script can create solver objects; a library that
    // is missing or incomplete has been reported and leaves the table unusable.
    (void)ZuvoPhysicsNode::WrappersOk();
    SetUpRenderManIntegration();
    // The interpreter (when the host runs none) with zantiv_hirsuvel and zantiv_zuvo; a failure has been logged.
    (void)Zantiv::Plugins::Hirsuvel::InitializePython();
    ZANTIV_LOG_INFO("Hirsuvel {} initialized", HV_PRODUCT_VERSION);
    return MS::kSuccess;
}

/// Undoes what the load changed besides its registrations.
void UndoLoadState()
{
    GetPluginLoadCallbackHolder().Remove();
    if (FloatingPointExceptionsEnabledAtLoad)
    {
        EnableFloatingPointExceptions(false);
        FloatingPointExceptionsEnabledAtLoad = false;
    }
}

// ---- Unload ------------------------------------------------------------------------------------------------------

/// Runs one unload step; a failure (a failed status or an exception, already reported where it happened) is kept
/// as the unload's result when it is the first, and the unload goes on.
class UnloadSteps
{
public:
    template <class Step>
    void Run(const char* what, Step step)
    {
        try
        {
            Keep(step());
        }
        catch (const std::exception& e)
        {
            ZANTIV_LOG_ERROR("Unloading {} failed: {}", what, e.what());
            Keep(MS::kFailure);
        }
        catch (...)
        {
            ZANTIV_LOG_ERROR("Unloading {} failed", what);
            Keep(MS::kFailure);
        }
    }
    const MStatus& GetResult() const { return result_; }

private:
    void Keep(const MStatus& status)
    {
        if (!status && result_)
        {
            result_ = status;
        }
    }
    MStatus result_;
};

/// The name and deregistration of the shape or node of a type number that the load registered; null when none.
struct NodeToRemove
{
    const std::string* typeName = nullptr;
    const std::function<void(MFnPlugin&)>* deregister = nullptr;
};

NodeToRemove FindNodeToRemove(unsigned number)
{
    for (const auto& shape : GetShapeRows())
    {
        if (shape.number == number && LoadedItems().count("shape:" + shape.typeName) > 0)
        {
            return NodeToRemove{&shape.typeName, &shape.deregisterType};
        }
    }
    for (const auto& row : GetNodeRows())
    {
        if (row.number == number)
        {
            return NodeToRemove{&row.typeName, &row.deregisterType};
        }
    }
    for (const auto& node : GetOptionalNodeRows())
    {
        if (node.row.number == number && LoadedItems().count("node:" + node.row.typeName) > 0)
        {
            return NodeToRemove{&node.row.typeName, &node.row.deregisterType};
        }
    }
    return NodeToRemove{};
}

void DeregisterNodes(MFnPlugin& plugin, UnloadSteps& steps)
{
    for (const unsigned number : GetNodeUnloadOrder())
    {
        const NodeToRemove node = FindNodeToRemove(number);
        if (node.typeName != nullptr)
        {
            steps.Run(node.typeName->c_str(),
                      [&]
                      {
                          (*node.deregister)(plugin);
                          return MStatus(MS::kSuccess);
                      });
        }
    }
}

void DeregisterTranslators(MFnPlugin& plugin, UnloadSteps& steps)
{
    for (const auto& name : GetTranslatorUnloadOrder())
    {
        if (LoadedItems().count("translator:" + name) > 0)
        {
            steps.Run(name.c_str(),
                      [&]
                      {
                          return ZANTIV_CHECK_MSTATUS_TEXT(plugin.deregisterFileTranslator(MString(name.c_str())),
                                                           "plugin.deregisterFileTranslator( name )");
                      });
        }
    }
}

void DeregisterContexts(MFnPlugin& plugin, UnloadSteps& steps)
{
    for (const auto& row : GetContextRows())
    {
        if (LoadedItems().count("context:" + row.name) > 0)
        {
            steps.Run(row.name.c_str(),
                      [&]
                      {
                          return ZANTIV_CHECK_MSTATUS_TEXT(DeregisterContext(plugin, row),
                                                           "plugin.deregisterContextCommand( name, toolName )");
                      });
        }
    }
}

void DeregisterOverrides(UnloadSteps& steps)
{
    for (const auto& registrantId : GetOverrideUnloadOrder())
    {
        for (const auto& row : GetOverrideRows())
        {
            if (row.registrantId == registrantId && LoadedItems().count("override:" + registrantId) > 0)
            {
                steps.Run(registrantId.c_str(),
                          [&]
                          {
                              return ZANTIV_CHECK_MSTATUS_TEXT(row.deregisterOverride(),
                                                               "MHWRender::MDrawRegistry::deregister...( "
                                                               "classification, registrantId )");
                          });
            }
        }
    }
    for (const auto& row : GetConverterRows())
    {
        if (LoadedItems().count("converter:" + row.name) > 0)
        {
            steps.Run(row.name.c_str(), [&] { return row.deregisterConverters(); });
        }
    }
}

void DeregisterDataTypes(MFnPlugin& plugin, UnloadSteps& steps)
{
    for (const auto& row : GetDataTypeRows())
    {
        steps.Run(row.typeName.c_str(),
                  [&]
                  {
                      row.deregisterType(plugin);
                      return MStatus(MS::kSuccess);
                  });
    }
}

void QueueBrushContextDeletion()
{
    MGlobal::executeCommandOnIdle("if (stringArrayContains(\"hirsuvelBrushTool1\", `lsUI -contexts`)) "
                                  "deleteUI hirsuvelBrushTool1;",
                                  false);
}

MStatus RunUnload(MObject object)
{
    if (FloatingPointExceptionsEnabledAtLoad)
    {
        EnableFloatingPointExceptions(false);
        FloatingPointExceptionsEnabledAtLoad = false;
    }
    MFnPlugin plugin(object, "Unknown", "Unknown", "Any");
    UnloadSteps steps;
    DeregisterNodes(plugin, steps);
    DeregisterTranslators(plugin, steps);
    DeregisterContexts(plugin, steps);
    DeregisterOverrides(steps);
    steps.Run("the commands", [&] { return DeregisterAllCommands(plugin); });
    DeregisterDataTypes(plugin, steps);
    LoadedItems().clear();
    UninstallRenderCallbacks();
    QueueBrushContextDeletion();
    RunPluginPythonFunction("Misc", "HvRemoveVRayUserCallbacks");
    DeregisterPluginProcedures();
    GetPluginLoadCallbackHolder().Remove();
    ZANTIV_LOG_INFO("Hirsuvel {} uninitialized", HV_PRODUCT_VERSION);
    return steps.GetResult();
}
} // namespace

MStatus InitializePlugin(MObject object)
{
    // The ledger's undo steps deregister through this function set, so it outlives a rollback.
    MFnPlugin plugin(object, "Zantiv Inc.", HV_PRODUCT_VERSION, "Any");
    RegistrationLedger ledger;
    try
    {
        RunLoad(plugin, ledger);
        return MS::kSuccess;
    }
    catch (const std::exception& e)
    {
        ZANTIV_LOG_ERROR("Hirsuvel could not be loaded: {}", e.what());
    }
    catch (...)
    {
        ZANTIV_LOG_ERROR("Hirsuvel could not be loaded");
    }
    ledger.RollBack();
    LoadedItems().clear();
    UndoLoadState();
    return MS::kFailure;
}

MStatus UninitializePlugin(MObject object)
{
    try
    {
        return RunUnload(object);
    }
    catch (const std::exception& e)
    {
        ZANTIV_LOG_ERROR("Hirsuvel could not be unloaded: {}", e.what());
    }
    catch (...)
    {
        ZANTIV_LOG_ERROR("Hirsuvel could not be unloaded");
    }
    return MS::kFailure;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
