// The plug-in's command family in the host: registration order, the logging, profiling, render-state and
// expression-editor commands, the MEL procedures, the node-argument and profile look-ups, and the vertex query in
// every space a hair may store.
#include "Tests/Plugins/Autodesk/Maya/HairCommandsTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/HairInputSupport.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MDoubleArray.h>

#include <gtest/gtest.h>

namespace HairCommandsTests
{

// The support's names: the Maya layer, the commands, Mel, Log and Profile.
using namespace HairCommandsTestSupport;

TEST_F(HairCommands, TheFamilyRegistersInItsOrderAndAgainAfterAReload)
{
    const std::vector<std::string> expected = {
        "HvGetStrandCount",
        "HvUsesStrandTopology",
        "HvUsesPerStrandTransformations",
        "HvIsUsingPerStrandRotationAngles",
        "HvKeepsSurfaceDependency",
        "HvKeepsGuideDependency",
        "HvUsesTopologyOrientation",
        "HvUsesGlobalPerStrandPointCount",
        "HvGetGlobalStrandPointCount",
        "HvUsesVertexLookupTable",
        "HvGetMappingChannelCount",
        "HvGetStrandIds",
        "HvGetStrandGroups",
        "HvGetStrandTopology",
        "HvGetStrandTransform",
        "HvGetPerStrandRotationAngle",
        "HvGetSurfaceDependency",
        "HvGetGuideDependency",
        "HvGetStrandPointCount",
        "HvGetFirstVertexIndex",
        "HvGetStrandPoint",
        "HvGetStrandPointInObjectCoordinates",
        "HvGetRootChannels",
        "HvGetVertexChannels",
        "HvGetSelectedStrands",
        "HvGetVisibleStrands",
        "HvGetSelectedStrandCount",
        "HvGetSelectedStrandIds",
        "HvGetSelectedStrandIndices",
        "HvGetRootValuesForChannel",
        "HvGetVertexValuesForChannel",
        "HvGetWidths",
        "HvGetBoundingBox",
        "HvGetStrandPoints",
        "HvGetVertexCount",
        "HvGetVertex",
        "HvGetVertices",
        "HvGetTextureCoordinate",
        "HvGetTextureCoordinates",
        "HvGetPointData",
        "HvSaveGroom",
        "HvLoadGroom",
        "HvUpdateHairStackDialog",
        "HvGetHairStackDialogNodes",
        "HvEditGuidesChannelInfo",
        "HvSetLogLevel",
        "HvLog",
        "HvAlembicExport",
        "HvProfiler",
        "HvPerformanceTest",
        "HvShowEndResult",
        "HvShowHairStackDialog",
        "HvEditMeshStripSelection",
        "HvExportHairForMaxwell",
        "HvAssignStrandGroup",
        "HvEditClumps",
        "HvEditPropagation",
        "HvDragBrush",
        "HvSeExpr",
        "HvGenerateClusters",
        "HvGenerateGuidesFromHair",
        "HvPlantGuideDirectly",
        "HvPrintHairInfo",
        "profileCurveControl",
        "HvPushAwayFromMesh",
        "HvAdoptFromStackTop",
        "HvImportMultipleCurves",
        "HvRecordAnimation",
        "HvRecordDynamics",
        "HvRetargetChanges",
        "HvRotateMeshStrips",
        "HvSelectStrandGroup",
        "HvSetIsRendering",
        "HvSetSelectedGuidesVisibility",
        "HvEditRootsRotateStrand",
        "HvFillStrandChannel",
        "HvExportHairForRenderman",
    };
    for (int load = 0; load < 2; ++load)
    {
        std::vector<std::string> names;
        for (const MString& name : GetRegisteredCommandNames())
        {
            names.push_back(name.asChar());
        }
        EXPECT_EQ(names, expected) << "load " << load;
        EXPECT_TRUE(MHostCommandExists("HvGetStrandCount"));
        EXPECT_FALSE(MHostCommandExists("GetStrandCount"));
        ASSERT_TRUE(Unload());
        EXPECT_FALSE(MHostCommandExists("HvGetStrandCount"));
        EXPECT_TRUE(GetRegisteredCommandNames().empty());
        ASSERT_TRUE(Load());
    }
}

TEST_F(HairCommands, LogWritesAtTheLevelItsFirstLetterNames)
{
    ASSERT_TRUE(Mel("HvSetLogLevel -script verbose"));
    struct Case
    {
        const char* flag;
        int shownLevel; // -1 print, 0 info, 1 warning, 2 error
    };
    const Case cases[] = {{"-l warning", 1}, {"-l WARN", 1}, {"-level w", 1}, {"-l e", 2},
                          {"-l debug", 0},   {"-l \"\"", 0}, {"", 0},         {"-l Verbose", 0}};
    for (const Case& c : cases)
    {
        messages.clear();
        ASSERT_TRUE(Mel(std::string("HvLog ") + c.flag + " \"a message\"")) << c.flag;
        EXPECT_TRUE(Shown(c.shownLevel, "Hirsuvel: a message")) << c.flag;
    }
    // Verbose passes the global logger but not a destination left at Info.
    ASSERT_TRUE(Mel("HvSetLogLevel -s info"));
    messages.clear();
    ASSERT_TRUE(Mel("HvLog -l verbose \"hidden\""));
    EXPECT_FALSE(Shown(0, "hidden"));
    ASSERT_TRUE(Mel("HvSetLogLevel -file debug"));
    ASSERT_TRUE(Mel("HvLog -l verbose \"into the file\""));
    EXPECT_NE(ReadLogFile().find("into the file"), std::string::npos);
}

TEST_F(HairCommands, SetLogLevelAppliesItsFlagsInOrderUntilABadName)
{
    struct Case
    {
        const char* value;
        Log::Level level;
    };
    const Case cases[] = {{"d", Log::Level::Debug},   {"default", Log::Level::Info}, {"ERR", Log::Level::Error},
                          {"none", Log::Level::None}, {"Warn", Log::Level::Warning}, {"v", Log::Level::Verbose}};
    for (const Case& c : cases)
    {
        ASSERT_TRUE(Mel(std::string("HvSetLogLevel -file ") + c.value)) << c.value;
        EXPECT_EQ(Hirsuvel::GetFileLogger().threshold, c.level) << c.value;
    }
    Hirsuvel::GetScriptLogger().threshold = Log::Level::Info;
    Hirsuvel::GetConsoleLogger().threshold = Log::Level::Info;
    messages.clear();
    EXPECT_FALSE(Mel("HvSetLogLevel -script verbose -maya x -console error"));
    EXPECT_TRUE(Shown(2, "Invalid log level value x"));
    EXPECT_EQ(Hirsuvel::GetScriptLogger().threshold, Log::Level::Verbose);
    EXPECT_EQ(Hirsuvel::GetConsoleLogger().threshold, Log::Level::Info);
    EXPECT_FALSE(Mel("HvSetLogLevel -file \"\""));
    EXPECT_TRUE(Shown(2, "Invalid log level value "));
    EXPECT_EQ(Hirsuvel::GetFileLogger().threshold, Log::Level::Verbose);
}

TEST_F(HairCommands, ProfilerSwitchesAndCountersWorkInTheirOrder)
{
    Profile::Profiler& profiler = Profile::GetProfilerInstance();
    profiler.SetEnabled(false);
    ASSERT_TRUE(Mel("HvProfiler -start -reset -stop"));
    EXPECT_TRUE(profiler.IsEnabled()) << "-stop comes before -start";
    ASSERT_TRUE(Mel("HvProfiler -stop"));
    EXPECT_FALSE(profiler.IsEnabled());
    // A report that cannot be saved fails the command before the flags after it.
    EXPECT_FALSE(Mel("HvProfiler -save \"/proc/no/such/folder/report\" -start"));
    EXPECT_FALSE(profiler.IsEnabled());

    Log::GetErrorCounter().errorCount = 0;
    ZANTIV_LOG_ERROR("one");
    ZANTIV_LOG_ERROR("two");
    EXPECT_EQ(MelInt("HvProfiler -errorCount"), 2);
    EXPECT_EQ(MelInt("HvProfiler -errorCount"), 0);
    ZANTIV_LOG_ERROR("three");
    const int asserts = static_cast<int>((*Zantiv::AssertManager::Instance())->GetFailureCount());
    EXPECT_EQ(MelInt("HvProfiler -assertCount -errorCount"), asserts) << "only the first counter answers";
    EXPECT_EQ(MelInt("HvProfiler -errorCount"), 1);

    ASSERT_TRUE(Mel("HvProfiler -parallelFor false"));
    EXPECT_FALSE(Zantiv::ParallelLoopsEnabled.load());
    EXPECT_EQ(MelInt("HvProfiler -q -parallelFor"), 0);
    ASSERT_TRUE(Mel("HvProfiler -parallelFor true"));
    EXPECT_EQ(MelInt("HvProfiler -q -parallelFor"), 1);
    EXPECT_EQ(MelString("HvProfiler -configuration"), "Release");

    messages.clear();
    EXPECT_FALSE(Mel("HvProfiler -getLocation \"\""));
    EXPECT_TRUE(Shown(2, "Expected non-empty string argument for -getLocation"));
    EXPECT_FALSE(Mel("HvProfiler -noSuchFlag"));
    EXPECT_TRUE(Shown(2, "Invalid syntax"));
    MIntArray statistics;
    ASSERT_TRUE(MGlobal::executeCommand("HvProfiler -getLocation \"no section\"", statistics));
    EXPECT_EQ(statistics.length(), 5u);
}

TEST_F(HairCommands, NodeProfileValuesAndLookUps)
{
    Mel("createNode profiledNode -n a");
    Mel("createNode transform -n plain");
    ProfiledNode& a = *Node("a");
    a.SetValue("compute", Profile::CounterId_ComputeTime, 12);
    a.SetValue("compute", Profile::CounterId_Memory, 4096);
    a.SetValue("cache", Profile::CounterId_Memory, 2048);

    EXPECT_EQ(Hirsuvel::Commands::GetNodeProfileValue("a", Profile::CounterId_Memory), 6144);
    EXPECT_EQ(Hirsuvel::Commands::GetNodeProfileValue("a", Profile::CounterId_ComputeTime), 12);
    EXPECT_EQ(Hirsuvel::Commands::GetNodeProfileValue("a.cache", Profile::CounterId_Memory), 2048);
    EXPECT_EQ(Hirsuvel::Commands::GetNodeProfileValue("a.cache", Profile::CounterId_ComputeTime), -1);
    EXPECT_EQ(Hirsuvel::Commands::GetNodeProfileValue("a.x.y", Profile::CounterId_Memory), 0);
    EXPECT_EQ(Hirsuvel::Commands::GetNodeProfileValue("plain", Profile::CounterId_Memory), 0);
    EXPECT_THROW(Hirsuvel::Commands::GetNodeProfileValue("", 1), std::logic_error);
    EXPECT_TRUE(Shown(2, "Invalid node or plug name"));
    EXPECT_THROW(Hirsuvel::Commands::GetNodeProfileValue("nothing", 1), std::logic_error);
    EXPECT_TRUE(Shown(2, "Node not found"));

    EXPECT_EQ(MelInt("HvProfiler -nodeMemoryUsage a"), 6);
    EXPECT_EQ(MelInt("HvProfiler -nodeMemoryUsage a.compute"), 4);
    EXPECT_EQ(MelInt("HvProfiler -nodeComputeTime a.cache"), -1);
    EXPECT_EQ(MelInt("HvProfiler -hvMemoryUsage \"\""), 6);

    std::vector<ProfileTargetEntry> entries(1);
    CollectProfileTargets(entries);
    ASSERT_EQ(entries.size(), 2u) << "appended, not cleared";
    EXPECT_EQ(entries[1].nodeName, "a");
    EXPECT_EQ(entries[1].target, &a);
}

TEST_F(HairCommands, NodeArgumentsAreLookedUpWithoutThrowing)
{
    Mel("createNode profiledNode -n a");
    Mel("createNode transform -n plain");
    MSyntax syntax;
    syntax.addArg(MSyntax::kString);
    syntax.addArg(MSyntax::kString);
    syntax.addArg(MSyntax::kString);
    MArgList arguments;
    arguments.addArg(MString("a")).addArg(MString("plain")).addArg(MString("nothing"));
    const MArgDatabase argDb(syntax, arguments);
    unsigned index = 0;
    MString text;
    EXPECT_EQ(GetNodeFromArgument<ProfiledNode>(argDb, index, &text), Node("a"));
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(GetNodeFromArgument<ProfiledNode>(argDb, index, &text), nullptr);
    EXPECT_EQ(index, 2u) << "advanced past a node of another class";
    EXPECT_STREQ(text.asChar(), "plain");
    EXPECT_EQ(GetNodeFromArgument<ProfiledNode>(argDb, index), nullptr);
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(GetNodeFromArgument<ProfiledNode>(argDb, index), nullptr);
    EXPECT_EQ(index, 3u) << "no argument: not advanced";
    const std::string log = ReadLogFile();
    for (const char* line : {"Node is not supported for accessing requested data: plain",
                             "Could not find the node nothing", "Expected a node argument at index 3"})
    {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
}

TEST_F(HairCommands, TheNodeProfileTableCountsSharedDataOnceAlongAStack)
{
    // c (a stack shape) <- b <- a, and a loop from a back to c that the walk must not follow twice.
    for (const char* name : {"a", "b", "c"})
    {
        Mel(std::string("createNode profiledNode -n ") + name);
    }
    ASSERT_TRUE(Mel("connectAttr a.outputHair b.inputHair"));
    ASSERT_TRUE(Mel("connectAttr b.outputHair c.inputHair"));
    ASSERT_TRUE(Mel("connectAttr c.outputHair a.inputHair"));
    const auto sharedBlock = std::make_shared<int>(0);
    Node("a")->SetActiveComponent("hair", std::make_shared<FakeComponent>(5, 4096, sharedBlock));
    Node("b")->SetActiveComponent("hair", std::make_shared<FakeComponent>(-1, 4096, sharedBlock));
    Node("b")->SetValue("timer", Profile::CounterId_ComputeTime, 7);
    Node("b")->SetValue("nothing", Profile::CounterId_ComputeTime, -1);
    Node("c")->SetActiveComponent("own", std::make_shared<FakeComponent>(1, 2048));
    const std::string header = "\nNode\n\tComponent\tTime (ms)\tMemory (KB)\n----------------------------------\n";
    EXPECT_EQ(Profiler::DumpNodeProfileData("c"),
              header + "c\n\town\t1\t2\nb\n\thair\t\t4\n\ttimer\t7\t\na\n\thair\t5\t0\n\nTotal\t\t\t6\n");
    EXPECT_EQ(Profiler::DumpNodeProfileData(""),
              header + "a\n\thair\t5\t4\nb\n\thair\t\t4\n\ttimer\t7\t\nc\n\town\t1\t2\n\nTotal\t\t\t10\n");
    messages.clear();
    ASSERT_TRUE(Mel("HvProfiler -dumpNodeProfileData c"));
    EXPECT_TRUE(Shown(0, "Total\t\t\t6"));
}

TEST_F(HairCommands, TheTableOfAllNodesWarnsOfSharedDataHeldOutsideThem)
{
    for (const char* name : {"a", "b", "c"})
    {
        Mel(std::string("createNode profiledNode -n ") + name);
    }
    auto block = std::make_shared<int>(0);
    auto outsider = std::make_shared<int>(0);
    Node("a")->SetActiveComponent("hair", std::make_shared<FakeComponent>(1, 1024, block));
    Node("b")->SetActiveComponent("hair", std::make_shared<FakeComponent>(1, 1024, block));
    Node("c")->SetActiveComponent("hair", std::make_shared<FakeComponent>(1, 1024, outsider));
    const std::string warning = "Unaccounted shared pointers:";

    // The test's own pointers are owners no node accounts for: both blocks differ until they are let go.
    Profiler::DumpNodeProfileData("");
    EXPECT_TRUE(Shown(1, warning + " 2"));
    block.reset();
    messages.clear();
    Profiler::DumpNodeProfileData("");
    EXPECT_TRUE(Shown(1, warning + " 1"));
    outsider.reset();
    messages.clear();
    EXPECT_NE(Profiler::DumpNodeProfileData("").find("Total\t\t\t3"), std::string::npos)
        << "the memory column still counts each node's data on its own";
    EXPECT_FALSE(Shown(1, warning));
    // A stack's table leaves data held below or beside the stack alone.
    outsider = std::make_shared<int>(0);
    Node("c")->SetActiveComponent("hair", std::make_shared<FakeComponent>(1, 1024, outsider));
    messages.clear();
    Profiler::DumpNodeProfileData("c");
    EXPECT_FALSE(Shown(1, warning));
}

TEST_F(HairCommands, SetIsRenderingTellsEveryRenderAwareObject)
{
    struct Watcher : Zantiv::Plugins::Hirsuvel::RenderRepresentable
    {
        std::vector<std::pair<bool, bool>> calls;
        bool IsRendering(bool state, bool update) override
        {
            const bool changed = RenderRepresentable::IsRendering(state, update);
            calls.emplace_back(state, changed);
            return changed;
        }
    } watcher;
    ASSERT_TRUE(Mel("HvSetIsRendering(true)"));
    ASSERT_TRUE(Mel("HvSetIsRendering true"));
    ASSERT_TRUE(Mel("HvSetIsRendering(false)"));
    const std::vector<std::pair<bool, bool>> expected = {{true, true}, {true, false}, {false, true}};
    EXPECT_EQ(watcher.calls, expected);
    EXPECT_FALSE(Mel("HvSetIsRendering"));
    EXPECT_EQ(watcher.calls.size(), 3u);
}

TEST_F(HairCommands, TheExpressionEditorNeedsAUserInterface)
{
    EXPECT_FALSE(Mel("HvSeExpr -ap \"node.expression\""));
    EXPECT_TRUE(Shown(2, "The expression editor needs Maya's main window"));
    EXPECT_FALSE(Mel("HvSeExpr -bc true -ap \"node.expression\""));
    EXPECT_TRUE(Shown(2, "There is no current layout to hold the expression control"));
}

TEST_F(HairCommands, StackProceduresWalkDownAndRefreshNothing)
{
    for (const char* name : {"a", "b"})
    {
        Mel(std::string("createNode profiledNode -n ") + name);
    }
    ASSERT_TRUE(Mel("connectAttr a.outputHair b.inputHair"));
    EXPECT_EQ(MelString("HvGetStackBelow b"), "a");
    EXPECT_EQ(MelString("HvGetStackBelow a"), "");
    EXPECT_EQ(MelString("HvGetStackBelow nothing"), "");
    EXPECT_EQ(MelString("HvGetStackOperatorBelowDisplayShape b"), "a");
    ASSERT_TRUE(Mel("select -r b"));
    EXPECT_EQ(MelString("HvGetStackOperatorByType profiledNode"), "b");
    EXPECT_EQ(MelString("HvGetStackOperatorByType transform"), "");
    ASSERT_TRUE(Mel("HvDisconnect a"));
    EXPECT_EQ(MelString("HvGetStackBelow b"), "");
    for (const char* call : {"HvUpdateSelectedClumpGui a", "HvUpdateSelectedSinkGui a -1",
                             "HvUpdateRecordDynamicsButtonAction \"a\" \"2\""})
    {
        EXPECT_TRUE(Mel(call)) << call;
    }
}

TEST_F(HairCommands, VerticesComeInTheSpaceAskedWhicheverSpaceTheHairStores)
{
    // 3000 strands of two points, more vertices than one block the command reads; strand s lies at x = s and its
    // transform moves it by s along z into object space.
    constexpr int StrandCount = 3000;
    const auto fill = [](int storedSpace, bool transforms)
    {
        return [=](HairInputSupport::Hair& hair)
        {
            std::vector<std::vector<Zantiv::Hirsuvel::Vector3>> strands;
            for (int s = 0; s < StrandCount; ++s)
            {
                strands.push_back(
                    {Zantiv::Hirsuvel::Vector3(float(s), 0, 0), Zantiv::Hirsuvel::Vector3(float(s), 1, 0)});
            }
            HairTestSupport::FillHair(hair, strands);
            if (transforms)
            {
                hair.SetHasStrandToObjectTransforms(true);
                std::vector<Zantiv::Hirsuvel::StrandTransform> moves(StrandCount,
                                                                     Zantiv::Hirsuvel::StrandTransform::Identity());
                for (int s = 0; s < StrandCount; ++s)
                {
                    moves[std::size_t(s)](2, 3) = float(s);
                }
                hair.SetStrandToObjectTransforms(0, StrandCount, moves.data());
            }
            hair.SetCoordinateSpace(storedSpace);
        };
    };
    const auto expected = [](bool moved)
    {
        std::vector<double> values;
        for (int s = 0; s < StrandCount; ++s)
        {
            for (int p = 0; p < 2; ++p)
            {
                values.insert(values.end(), {double(s), double(p), moved ? double(s) : 0.0});
            }
        }
        return values;
    };
    const struct
    {
        const char* stored;
        int space;
        bool transforms;
    } hairs[] = {{"strand space, transforms", Zantiv::Hirsuvel::CoordinateSpace_Strand, true},
                 {"object space, transforms", Zantiv::Hirsuvel::CoordinateSpace_Object, true},
                 {"strand space, no transforms", Zantiv::Hirsuvel::CoordinateSpace_Strand, false}};
    ASSERT_TRUE(Mel("createNode transform -n holder; addAttr -ln value -dt HairData holder"));
    for (const auto& hair : hairs)
    {
        HairInputSupport::SetHolderHair(fill(hair.space, hair.transforms));
        // A plug has no world matrix: world space is object space.
        for (const char* flag : {"", "-os ", "-ws "})
        {
            MDoubleArray values;
            ASSERT_TRUE(MGlobal::executeCommand(MString("HvGetVertices ") + flag + "holder.value", values));
            const bool strandSpace = flag[0] == '\0';
            EXPECT_EQ(std::vector<double>(values.begin(), values.end()), expected(hair.transforms && !strandSpace))
                << hair.stored << ", flag " << flag;
        }
    }
}

} // namespace HairCommandsTests
