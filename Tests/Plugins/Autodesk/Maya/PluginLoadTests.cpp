// The plug-in's load and unload in the host: what is registered and removed, a load that fails part-way or meets
// names another plug-in holds, the settings read at load, the RenderMan hook and the temporary folder.
#include "MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/CommandRegistration.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginScripts.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginState.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/RenderSettingsData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/ViewportModeChoice.h"

#include "NativeTools/AssertManager.h"
#include "Tests/Support/CheckRecorder.h"

#include <maya/MDrawRegistry.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnPluginData.h>
#include <maya/MHostRenderer.h>
#include <maya/MPxContextCommand.h>
#include <maya/MPxData.h>
#include <maya/MPxFileTranslator.h>
#include <maya/MPxNode.h>
#include <maya/MStringArray.h>

#include <algorithm>
#include <cfenv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace PluginLoadTests
{
using namespace Zantiv::Plugins::Autodesk::Maya;
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Zantiv::Testing::Mel;

class PluginLoad : public Zantiv::Testing::PluginTest
{
};

/// The name of the data of a type id, or "" when the id is not registered.
std::string DataTypeName(const MTypeId& id)
{
    MStatus status;
    MFnPluginData fn;
    const MObject data = fn.create(id, &status);
    if (!status || data.isNull())
    {
        return "";
    }
    return MFnPluginData(data).data()->name().asChar();
}

TEST_F(PluginLoad, RegistersRenderSettingsDataUnloadsEverythingAndReloads)
{
    ASSERT_TRUE(Load());
    EXPECT_EQ(GetMTypeId<RenderSettingsData>(), MTypeId(TypeIdBlock, 9));
    EXPECT_EQ(&GetMTypeId<RenderSettingsData>(), &GetMTypeId<RenderSettingsData>()) << "one object for every call";
    EXPECT_EQ(DataTypeName(MTypeId(TypeIdBlock, 9)), "RenderSettingsData");
    EXPECT_TRUE(MHostCommandExists("HvCreateUI"));
    EXPECT_TRUE(Shown(0, "Hirsuvel: Hirsuvel 1.0.0 initialized"));

    ASSERT_TRUE(Unload());
    EXPECT_EQ(DataTypeName(MTypeId(TypeIdBlock, 9)), "");
    EXPECT_FALSE(MHostCommandExists("HvCreateUI"));
    EXPECT_TRUE(GetRegisteredCommandNames().empty());
    EXPECT_TRUE(Shown(0, "Hirsuvel 1.0.0 uninitialized"));
    EXPECT_EQ(MHostProcessIdleEvents(), 2) << "the render callbacks' removal and the brush context's deletion";

    ASSERT_TRUE(Load());
    EXPECT_EQ(DataTypeName(MTypeId(TypeIdBlock, 9)), "RenderSettingsData");
    ASSERT_TRUE(Unload());
}

TEST_F(PluginLoad, NodeTypesAreRegisteredInTheCatalogueOrder)
{
    // The shapes, then every node type of the catalogue; types not built here are left out, the rest keep this
    // order.
    const std::vector<std::string> catalogue = {"HairShape",
                                                "GuidesShape",
                                                "EditGuidesShape",
                                                "BakedGuidesNode",
                                                "BakedHairNode",
                                                "BraidGuidesNode",
                                                "ClumpNode",
                                                "ContainerNode",
                                                "CurlNode",
                                                "GenerateStrandDataNode",
                                                "DetailNode",
                                                "DynamicsNode",
                                                "FrizzNode",
                                                "ZuvoPhysicsNode",
                                                "ZuvoPhysicsLocatorNode",
                                                "GroundStrandsNode",
                                                "GuideClusterNode",
                                                "GuidesFromMeshNode",
                                                "GuidesFromCurvesNode",
                                                "HairClusterNode",
                                                "HairFromGuidesNode",
                                                "HairFromMeshStripsNode",
                                                "LengthNode",
                                                "MeshFromStrandsNode",
                                                "RenderSettingsNode",
                                                "RotateNode",
                                                "SurfaceCombNode",
                                                "BrushManipulatorNode",
                                                "SinkManipulatorNode",
                                                "CurvesFromStrandsNode",
                                                "PartingManipulatorNode",
                                                "PartingThresholdManipulatorNode",
                                                "GuidesFromGuideMeshNode",
                                                "GravityNode",
                                                "DirectionPlaneManip",
                                                "MeshStripManipulatorNode",
                                                "ClumpHairManipulatorNode",
                                                "ClumpManipulatorNode",
                                                "ShellsNode",
                                                "SymmetryNode",
                                                "PushAwayFromSurfaceNode",
                                                "MultiplierNode",
                                                "PropagationNode",
                                                "GuidesFromHairNode",
                                                "AnimationCacheNode",
                                                "RotateStrandManipulatorNode",
                                                "TransferNormalsNode",
                                                "WeaverNode",
                                                "WeavePatternNode",
                                                "WeaverFaceManipulatorNode",
                                                "WeaverEdgeManipulatorNode",
                                                "ResolveCollisionsNode",
                                                "NormalizeStrandsNode",
                                                "AdoptExternalGuidesNode",
                                                "SelectComponentManipulatorNode",
                                                "OscillatorNode",
                                                "ChangeWidthNode",
                                                "ScatterNode",
                                                "MergeNode",
                                                "StrandChannelTextureNode"};
    ASSERT_TRUE(Load());
    MStringArray registered;
    ASSERT_TRUE(MGlobal::executeCommand("pluginInfo -q -dependNode Hirsuvel", registered));
    std::vector<std::string> names;
    for (unsigned i = 0; i < registered.length(); ++i)
    {
        names.emplace_back(registered[i].asChar());
    }
    std::vector<std::string> expected;
    for (const std::string& name : catalogue)
    {
        if (std::find(names.begin(), names.end(), name) != names.end())
        {
            expected.push_back(name);
        }
    }
    EXPECT_EQ(names, expected) << "a type out of place, or one the catalogue does not list";
    EXPECT_GE(names.size(), 55u);
    ASSERT_TRUE(Unload());
}

void* CreateNothing()
{
    return nullptr;
}

TEST_F(PluginLoad, ATakenDataTypeFailsTheLoadWithTheReportAndLeavesNothing)
{
    MObject holderObject = MHostCreatePlugin("Holder");
    MFnPlugin holder(holderObject);
    ASSERT_TRUE(holder.registerData("RenderSettingsData", MTypeId(0x1234, 1), &CreateNothing));
    EXPECT_EQ(Load(), MS::kFailure);

    const Zantiv::AssertFailure* failure = (*Zantiv::AssertManager::Instance())->GetLastFailure();
    ASSERT_NE(failure, nullptr);
    const std::string condition = failure->condition.get();
    EXPECT_EQ(condition.rfind("plugin.registerData( TData::TypeName, GetMTypeId<TData>(), &TData::Create, type ): ", 0),
              0u)
        << condition;
    EXPECT_TRUE(Shown(2, "Bad MStatus"));
    EXPECT_EQ(DataTypeName(MTypeId(TypeIdBlock, 9)), "");
    EXPECT_FALSE(MHostCommandExists("HvCreateUI"));
    EXPECT_TRUE(GetRegisteredCommandNames().empty());
    EXPECT_FALSE(FloatingPointExceptionsEnabledAtLoad);

    ASSERT_TRUE(holder.deregisterData(MTypeId(0x1234, 1)));
    EXPECT_TRUE(Load()) << "the load succeeds once the name is free";
    EXPECT_TRUE(Unload());
}

TEST_F(PluginLoad, AFailedUnloadStepIsReportedAndTheUnloadGoesOn)
{
    ASSERT_TRUE(Load());
    MFnPlugin plugin(plugin_);
    ASSERT_TRUE(plugin.deregisterData(GetMTypeId<RenderSettingsData>())) << "removed behind the plug-in's back";
    EXPECT_FALSE(Unload());
    const Zantiv::AssertFailure* failure = (*Zantiv::AssertManager::Instance())->GetLastFailure();
    ASSERT_NE(failure, nullptr);
    EXPECT_NE(std::string(failure->condition.get()).find("plugin.deregisterData( GetMTypeId<TData>() )"),
              std::string::npos);
    EXPECT_FALSE(MHostCommandExists("HvCreateUI")) << "the steps after the failure ran";
    EXPECT_FALSE(MHostCommandExists("HvGetStrandCount"));
    EXPECT_TRUE(GetRegisteredCommandNames().empty());
    ASSERT_TRUE(Mel("createNode transform -n afterUnload"));
    EXPECT_FALSE(Mel("addAttr -ln hair -dt HairData afterUnload")) << "no data type is left";
    EXPECT_TRUE(Shown(0, "Hirsuvel 1.0.0 uninitialized"));
}

TEST_F(PluginLoad, ScriptsComeOnlyFromTheScriptsFolderBesideAFullPluginPath)
{
    std::filesystem::create_directories(scratch_.Path() / "scripts");
    std::ofstream(scratch_.File("scripts/HvUpdatePRManProcData.mel")) << "createNode transform -n \"sourced\";\n";
    const std::wstring savedLoadPath = PluginLoadPath;
    const std::filesystem::path savedFolder = std::filesystem::current_path();
    std::filesystem::create_directories(scratch_.Path() / "plug-ins");
    std::filesystem::current_path(scratch_.Path() / "plug-ins");

    PluginLoadPath = L"plug-ins";
    EXPECT_EQ(GetPluginScriptsFolder(), L"") << "a relative load path gives no scripts folder";
    EXPECT_FALSE(SourcePluginMelScript(L"HvUpdatePRManProcData.mel"));
    PluginLoadPath = L"";
    EXPECT_FALSE(SourcePluginMelScript(L"HvUpdatePRManProcData.mel"));
    EXPECT_FALSE(MGlobal::executeCommandStringResult("objExists sourced") == "1");

    PluginLoadPath = (scratch_.Path() / "plug-ins").wstring();
    EXPECT_FALSE(SourcePluginMelScript(L"Missing.mel"));
    EXPECT_TRUE(SourcePluginMelScript(L"HvUpdatePRManProcData.mel"));
    EXPECT_EQ(MGlobal::executeCommandStringResult("objExists sourced"), "1");

    std::filesystem::current_path(savedFolder);
    PluginLoadPath = savedLoadPath;
}

TEST_F(PluginLoad, FloatingPointExceptionsFollowTheSetting)
{
    const struct
    {
        const char* value;
        bool enabled;
    } cases[] = {{"TRUE", true}, {"1", true}, {"yes", false}, {"on", false}};
    for (const auto& c : cases)
    {
        WriteSettings({std::string("EnableFloatingPointExceptions=") + c.value});
        ASSERT_TRUE(Load());
        EXPECT_EQ(FloatingPointExceptionsEnabledAtLoad, c.enabled) << c.value;
        EXPECT_EQ((fegetexcept() & FE_DIVBYZERO) != 0, c.enabled) << c.value;
        ASSERT_TRUE(Unload());
        EXPECT_EQ(fegetexcept() & FE_DIVBYZERO, 0) << "the unload masks the exception again";
    }
    EXPECT_TRUE(Shown(0, "Enabled floating point exceptions"));
}

TEST(PluginTemporaryFiles, AnUnsetOrBlankTemporaryFolderGivesAFullPathInTmp)
{
    const struct
    {
        const char* temp; ///< null: unset
        const char* tmpdir;
        const wchar_t* path;
    } cases[] = {{nullptr, nullptr, L"/tmp/HirsuvelMaya.dmp"},
                 {" \t", nullptr, L"/tmp/HirsuvelMaya.dmp"},
                 {nullptr, "/scratch", L"/scratch/HirsuvelMaya.dmp"},
                 {"/work/temp", "/scratch", L"/work/temp/HirsuvelMaya.dmp"}};
    const char* const names[] = {"TEMP", "TMPDIR"};
    std::optional<std::string> saved[2];
    for (int i = 0; i < 2; ++i)
    {
        if (const char* value = std::getenv(names[i]))
        {
            saved[i] = value;
        }
    }
    for (const auto& c : cases)
    {
        const char* values[] = {c.temp, c.tmpdir};
        for (int i = 0; i < 2; ++i)
        {
            values[i] ? ::setenv(names[i], values[i], 1) : ::unsetenv(names[i]);
        }
        EXPECT_EQ(GetTemporaryFilePath(L"HirsuvelMaya.dmp"), c.path) << (c.temp ? c.temp : "unset");
    }
    for (int i = 0; i < 2; ++i)
    {
        saved[i] ? ::setenv(names[i], saved[i]->c_str(), 1) : ::unsetenv(names[i]);
    }
}

TEST(ViewportModeChoice, SettingsValuesSelectTheMode)
{
    const struct
    {
        const char* value;
        ViewportHairDisplayMode mode;
    } cases[] = {{"GPU", ViewportHairDisplayMode::Gpu},
                 {"gpu", ViewportHairDisplayMode::Gpu},
                 {"Optimized", ViewportHairDisplayMode::Optimized},
                 {"Optimised", ViewportHairDisplayMode::Legacy},
                 {"", ViewportHairDisplayMode::Legacy},
                 {"legacy", ViewportHairDisplayMode::Legacy}};
    for (const auto& c : cases)
    {
        const std::string value = c.value;
        EXPECT_EQ(ParseViewportHairDisplayMode(&value), c.mode) << c.value;
    }
    EXPECT_EQ(ParseViewportHairDisplayMode(nullptr), ViewportHairDisplayMode::Gpu) << "no setting";
}

TEST(ViewportModeChoice, OnlyOpenGlFourOrLaterKeepsTheChosenMode)
{
    const struct
    {
        bool present;
        MHWRender::DrawAPI api;
        unsigned version;
        ViewportHairDisplayMode mode;
    } cases[] = {{true, MHWRender::kOpenGLCoreProfile, 4, ViewportHairDisplayMode::Gpu},
                 {true, MHWRender::kOpenGL, 4, ViewportHairDisplayMode::Gpu},
                 {true, MHWRender::kOpenGLCoreProfile, 3, ViewportHairDisplayMode::Legacy},
                 {true, MHWRender::kDirectX11, 11, ViewportHairDisplayMode::Legacy},
                 {false, MHWRender::kNone, 0, ViewportHairDisplayMode::Gpu}};
    for (const auto& c : cases)
    {
        MHostSetRenderer(c.present, c.api, c.version);
        EXPECT_EQ(ApplyDrawApiTest(ViewportHairDisplayMode::Gpu), c.mode) << c.api << " " << c.version;
    }
    MHostSetRenderer(true);
}

TEST_F(PluginLoad, AnOldDrawApiMakesTheLoadChooseLegacyDrawing)
{
    WriteSettings({"ViewportHairDisplayMode=GPU"});
    MHostSetRenderer(true, MHWRender::kOpenGLCoreProfile, 3);
    ASSERT_TRUE(Load());
    EXPECT_EQ(ActiveViewportHairDisplayMode, ViewportHairDisplayMode::Legacy);
    EXPECT_TRUE(UseLegacyHairDrawing);
    EXPECT_TRUE(Shown(0, "Using legacy viewport hair display mode."));
    ASSERT_TRUE(Unload());
    MHostSetRenderer(true);
}

TEST_F(PluginLoad, RenderManLoadedBeforeRunsTheHookAtOnce)
{
    ASSERT_TRUE(Mel(std::string("loadPlugin \"") + HV_RENDERMAN_STUB + "\""));
    ASSERT_TRUE(Load());
    EXPECT_TRUE(Shown(0, "Initialized RenderMan (v22) translator!"));
    ASSERT_TRUE(Unload());
}

TEST_F(PluginLoad, RenderManLoadedAfterRunsTheHookThen)
{
    ASSERT_TRUE(Load());
    EXPECT_FALSE(Shown(0, "Initialized RenderMan"));
    ASSERT_TRUE(Mel(std::string("loadPlugin \"") + HV_RENDERMAN_STUB + "\""));
    EXPECT_TRUE(Shown(0, "Initialized RenderMan (v22) translator!"));
    ASSERT_TRUE(Unload());
    messages.clear();
    ASSERT_TRUE(Mel("unloadPlugin RenderMan_for_Maya"));
    ASSERT_TRUE(Mel(std::string("loadPlugin \"") + HV_RENDERMAN_STUB + "\""));
    EXPECT_FALSE(Shown(0, "Initialized RenderMan")) << "the unload removed the hook";
}
std::vector<std::string> Registered(const std::string& kind)
{
    std::vector<std::string> names;
    for (const auto& r : MHostDrawRegistrations())
    {
        if (r.kind == kind)
        {
            names.push_back(r.classification + (r.registrantId.empty() ? "" : " " + r.registrantId));
        }
    }
    return names;
}

MHWRender::MPxComponentConverter* CreateNoConverter()
{
    return nullptr;
}

TEST_F(PluginLoad, RegistersTheGuidesOverrideAndItsConvertersAndRemovesThemAtUnload)
{
    for (const bool legacy : {false, true})
    {
        WriteSettings({legacy ? "ViewportHairDisplayMode=legacy" : "ViewportHairDisplayMode=gpu"});
        ASSERT_TRUE(Load());
        EXPECT_EQ(Registered("geometryOverride"),
                  std::vector<std::string>{"drawdb/geometry/GuidesShape GuidesShapeGeometryOverride"})
            << "in every display mode";
        EXPECT_EQ(Registered("componentConverter"),
                  (std::vector<std::string>{"nonActiveCP", "activeCP", "wireframeColorPerVertex"}));
        ASSERT_TRUE(Unload());
        EXPECT_TRUE(Registered("geometryOverride").empty());
        EXPECT_TRUE(Registered("componentConverter").empty());
    }
}

TEST_F(PluginLoad, ATakenConverterNameIsReportedLeavesNoConverterAndTheLoadGoesOn)
{
    ASSERT_TRUE(MHWRender::MDrawRegistry::registerComponentConverter("activeCP", CreateNoConverter));
    Zantiv::Testing::CheckRecorder checks;
    ASSERT_TRUE(Load());
    const std::string call =
        "MHWRender::MDrawRegistry::registerComponentConverter( "
        "HairAndGuidesShapeCommon::ActiveControlPointItemName, EditPointConverter::SelectedCreator )";
    bool reported = false;
    for (const auto& condition : checks.Conditions())
    {
        reported = reported || condition.rfind(call + ": ", 0) == 0;
    }
    EXPECT_TRUE(reported);
    EXPECT_EQ(Registered("componentConverter"), std::vector<std::string>{"activeCP"}) << "only the taken one";
    EXPECT_EQ(Registered("geometryOverride").size(), 1u);
    ASSERT_TRUE(Unload());
    ASSERT_TRUE(MHWRender::MDrawRegistry::deregisterComponentConverter("activeCP"));
}

/// What another plug-in registers under the names the plug-in wants.
struct HolderNode : MPxNode
{
    static void* Create() { return new HolderNode(); }
    static MStatus Initialize() { return MS::kSuccess; }
};
struct HolderTranslator : MPxFileTranslator
{
    static void* Create() { return new HolderTranslator(); }
};
struct HolderContextCommand : MPxContextCommand
{
    static void* Create() { return new HolderContextCommand(); }
    MPxContext* makeObj() override { return nullptr; }
};
MHWRender::MPxGeometryOverride* CreateNoGeometryOverride(const MObject&)
{
    return nullptr;
}

TEST_F(PluginLoad, ANameTakenByAnotherPluginIsReportedTheLoadGoesOnAndTheUnloadLeavesItsOwner)
{
    const struct
    {
        const char* what;
        const char* call;
        std::function<MStatus(MFnPlugin&)> take;
        std::function<MStatus(MFnPlugin&)> release;
    } cases[] = {
        {"shape", "plugin.registerShape(",
         [](MFnPlugin& holder)
         { return holder.registerNode("HairShape", MTypeId(0x1234, 2), &HolderNode::Create, &HolderNode::Initialize); },
         [](MFnPlugin& holder) { return holder.deregisterNode(MTypeId(0x1234, 2)); }},
        {"translator", "plugin.registerFileTranslator(",
         [](MFnPlugin& holder)
         { return holder.registerFileTranslator("Hirsuvel Alembic", "none", &HolderTranslator::Create); },
         [](MFnPlugin& holder) { return holder.deregisterFileTranslator("Hirsuvel Alembic"); }},
        {"context", "plugin.registerContextCommand(",
         [](MFnPlugin& holder)
         { return holder.registerContextCommand("hirsuvelBrushTool", &HolderContextCommand::Create); },
         [](MFnPlugin& holder) { return holder.deregisterContextCommand("hirsuvelBrushTool"); }},
        {"override", "MHWRender::MDrawRegistry::register",
         [](MFnPlugin&)
         {
             return MHWRender::MDrawRegistry::registerGeometryOverrideCreator(
                 "drawdb/geometry/GuidesShape", "GuidesShapeGeometryOverride", &CreateNoGeometryOverride);
         },
         [](MFnPlugin&)
         {
             return MHWRender::MDrawRegistry::deregisterGeometryOverrideCreator("drawdb/geometry/GuidesShape",
                                                                                "GuidesShapeGeometryOverride");
         }},
    };
    MObject holderObject = MHostCreatePlugin("Holder");
    MFnPlugin holder(holderObject);
    for (const auto& c : cases)
    {
        ASSERT_TRUE(c.take(holder)) << c.what;
        Zantiv::Testing::CheckRecorder checks;
        ASSERT_TRUE(Load()) << c.what;
        bool reported = false;
        for (const auto& condition : checks.Conditions())
        {
            reported = reported || condition.rfind(c.call, 0) == 0;
        }
        EXPECT_TRUE(reported) << c.what;
        EXPECT_TRUE(MHostCommandExists("HvGetStrandCount")) << c.what;
        ASSERT_TRUE(Unload()) << c.what;
        EXPECT_TRUE(GetRegisteredCommandNames().empty()) << c.what;
        EXPECT_TRUE(c.release(holder)) << c.what << ": the unload removed what another plug-in registered";
    }
    EXPECT_TRUE(Registered("geometryOverride").empty());
}

} // namespace PluginLoadTests
