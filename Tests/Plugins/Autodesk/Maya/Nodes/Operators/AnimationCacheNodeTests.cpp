// The animation cache node in a scene: recording a frame range into a file (from the start frame, one sample a
// frame, render-quality strands when asked, under the evaluation manager), asking for a file, clearing and
// reloading, playing back a fraction of the strands onto input strands that may change, and files that are missing
// or damaged.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "NativeTools/StringTools.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/AnimationCacheNode.h"
#include "Private/Operators/Strands/HairAnimationCache.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MAnimControl.h>
#include <maya/MFnDependencyNode.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace AnimationCacheNodeTests
{
using HairTestSupport::FillHair;
using HairTestSupport::StraightStrands;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::HairAnimationCache;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::AnimationCacheNode;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;

/// count straight strands of 6 points along +Y, one unit apart.
std::shared_ptr<Hair> Strands(int count)
{
    auto hair = std::make_shared<Hair>();
    FillHair(*hair, StraightStrands(count, 6, 0.2f), CoordinateSpace_Object);
    return hair;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class AnimationCacheNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(MGlobal::sourceFile(HV_PLUGIN_SCRIPTS_DIR "/HirsuvelProcedures.mel"));
        // input -> detail (3 points in the viewport, 7 while rendering) -> cache
        ASSERT_TRUE(Mel("createNode LengthNode -n input; createNode DetailNode -n detail; "
                        "setAttr detail.viewPointCount 3; setAttr detail.renderPointCount 7; "
                        "connectAttr input.outputStrands detail.inputStrands"));
        ASSERT_TRUE(Mel("createNode AnimationCacheNode -n cache; connectAttr time1.outTime cache.currentTime; "
                        "connectAttr detail.outputStrands cache.inputStrands"));
        SetPlugHair("input.inputStrands", Strands(40));
        // The button procedures of the interface scripts, keeping their calls.
        ASSERT_TRUE(Mel("global string $hvButtonCalls[]; clear($hvButtonCalls);"));
        for (const char* procedure : {"HvUpdateRecordAnimationButtonAction", "HvUpdateRecordFrameButtonAction"})
        {
            ASSERT_TRUE(Mel(std::string("global proc ") + procedure +
                            "(string $node, string $state) { global string $hvButtonCalls[]; "
                            "$hvButtonCalls[size($hvButtonCalls)] = \"" +
                            procedure + " \" + $node + \" \" + $state; }"));
        }
        path = Scratch("cache.abc");
    }
    void TearDown() override
    {
        Mel("HvSetIsRendering false");
        Mel("evaluationManager -mode off");
        PluginTest::TearDown();
    }

    std::string Scratch(const std::string& name) const
    {
        const std::string folder = std::string(std::getenv("TEMP"));
        return (std::filesystem::path(folder) / name).string();
    }
    static AnimationCacheNode& Node(const char* name = "cache")
    {
        return *dynamic_cast<AnimationCacheNode*>(MFnDependencyNode(GetDepNodeByName(name)).userNode());
    }
    static std::string ButtonCalls() { return MelString("stringArrayToString($hvButtonCalls, \"|\")"); }
    static std::string MelString(const std::string& expression)
    {
        MString result;
        EXPECT_TRUE(MGlobal::executeCommand(MString(("string $r = " + expression + "; $r").c_str()), result));
        return result.asChar();
    }
    void SetPath(const std::string& file)
    {
        ASSERT_TRUE(Mel("setAttr -type \"string\" cache.filePath \"" + file + "\""));
    }
    static MStatus Record(double start, double end)
    {
        return Node().Record(MTime(start, MTime::uiUnit()), MTime(end, MTime::uiUnit()));
    }
    static std::shared_ptr<Hair> Output() { return GetPlugHair("cache.outputStrands"); }
    static int FirstPointCount(const Hair& hair)
    {
        int count = 0;
        hair.GetStrandPointCounts(0, 1, &count);
        return count;
    }

    std::string path;
};

TEST_F(AnimationCacheNodeTest, EveryParameterStartsAtTheCachesDefault)
{
    const HairAnimationCache fresh;
    const AnimationCacheNode& node = Node();
    const auto& definition = HairAnimationCache::GetDefinition();
    ASSERT_EQ(AnimationCacheNode::ParameterMap.size(), std::size_t(definition.GetParameterCount()));
    for (int i = 0; i < definition.GetParameterCount(); ++i)
    {
        SCOPED_TRACE(definition.parameters[std::size_t(i)].name);
        switch (definition.parameters[std::size_t(i)].type)
        {
        case Zantiv::Core::ParameterType_Bool:
        {
            bool expected = false, actual = !expected;
            fresh.GetBool(i, expected);
            node.GetBool(i, actual);
            EXPECT_EQ(actual, expected);
            break;
        }
        case Zantiv::Core::ParameterType_Float:
        {
            float expected = 0.0f, actual = -1.0f;
            fresh.GetFloat(i, expected);
            node.GetFloat(i, actual);
            EXPECT_EQ(actual, expected);
            break;
        }
        case Zantiv::Core::ParameterType_Int:
        {
            int expected = 0, actual = -1;
            fresh.GetInt(i, expected);
            node.GetInt(i, actual);
            EXPECT_EQ(actual, expected);
            break;
        }
        default:
        {
            const wchar_t* expected = nullptr;
            const wchar_t* actual = nullptr;
            fresh.GetString(i, expected);
            node.GetString(i, actual);
            EXPECT_EQ(std::wstring(actual != nullptr ? actual : L""),
                      std::wstring(expected != nullptr ? expected : L""));
        }
        }
    }
}

TEST_F(AnimationCacheNodeTest, RecordsEveryFrameFromTheStartIntoAFileThatLoadsAgain)
{
    SetPath(path);
    ASSERT_TRUE(Mel("currentTime 1"));
    ASSERT_TRUE(Record(1, 5));
    const HairAnimationCache& cache = Node().GetCache();
    ASSERT_EQ(cache.GetSampleCount(), 5) << "the start frame too, though Maya stood on it";
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_NEAR(cache.GetSampleTimes()[std::size_t(k)], float(k + 1) / 24.0f, 1e-6f);
    }
    EXPECT_EQ(MAnimControl::currentTime(), MTime(5.0, MTime::uiUnit()));
    EXPECT_TRUE(Node().HasRecordedData());
    EXPECT_FALSE(Node().IsRecording());
    int recorded = 0;
    ASSERT_TRUE(MGlobal::executeCommand("getAttr cache.hasRecordedData", recorded));
    EXPECT_EQ(recorded, 1);
    EXPECT_EQ(ButtonCalls(), "HvUpdateRecordAnimationButtonAction cache 3|HvUpdateRecordFrameButtonAction cache 3");

    HairAnimationCache reread;
    reread.SetString(HairAnimationCache::Parameter_FilePath, Zantiv::ToWideString(path).c_str());
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.GetSampleCount(), 5);
    EXPECT_EQ(reread.GetStrandInformation().size(), 40u);
}

TEST_F(AnimationCacheNodeTest, RecordingRenderHairRendersOnlyWhileRecording)
{
    ASSERT_TRUE(Mel("setAttr cache.recordRenderHair 1"));
    const std::string unwritable = Scratch("no-such-folder/cache.abc");
    struct Case
    {
        const char* what;
        std::string file;
        bool written;
    };
    const Case cases[] = {{"written", path, true}, {"a file that cannot be written", unwritable, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetPath(c.file);
        EXPECT_EQ(bool(Record(1, 3)), c.written);
        EXPECT_EQ(Node().GetCache().GetPositions().size(), 3u * 40u * 7u) << "render-quality strands recorded";
        ASSERT_TRUE(Mel("currentTime 10"));
        const std::shared_ptr<Hair> detail = GetPlugHair("detail.outputStrands");
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(FirstPointCount(*detail), 3) << "rendering is over";
    }
    EXPECT_FALSE(std::filesystem::exists(unwritable));
}

TEST_F(AnimationCacheNodeTest, UnderTheEvaluationManagerEveryFrameIsStillEvaluated)
{
    ASSERT_TRUE(Mel("evaluationManager -mode serial"));
    ASSERT_NE(Output(), nullptr);
    SetPath(path);
    ASSERT_TRUE(Record(1, 4));
    EXPECT_EQ(Node().GetCache().GetSampleCount(), 4);
}

TEST_F(AnimationCacheNodeTest, WithoutAFileNameNothingIsRecorded)
{
    ASSERT_TRUE(Record(1, 3)) << "the file browser is a no-op here";
    EXPECT_FALSE(Node().HasRecordedData());
    EXPECT_EQ(ButtonCalls(), "HvUpdateRecordAnimationButtonAction cache 1|HvUpdateRecordFrameButtonAction cache 1");
    bool warned = false;
    for (const auto& message : messages)
    {
        warned = warned || message.second.find("File name must be specified before recording") != std::string::npos;
    }
    EXPECT_TRUE(warned);

    // A file browser that picks a file: the recording goes on with it.
    ASSERT_TRUE(Mel("global proc HvAEShowFileBrowser(string $plug, string $title, string $filter, int $mode, "
                    "string $folder) { setAttr -type \"string\" $plug \"" +
                    path + "\"; }"));
    ASSERT_TRUE(Record(1, 3));
    EXPECT_EQ(Node().GetCache().GetSampleCount(), 3);
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(AnimationCacheNodeTest, AClearedCacheStaysEmptyUntilItsSourceChanges)
{
    SetPath(path);
    ASSERT_TRUE(Record(1, 3));
    ASSERT_TRUE(Mel("setAttr input.value 2; currentTime 2"));
    Node().ClearCache();
    EXPECT_FALSE(Node().HasRecordedData());
    ASSERT_NE(Output(), nullptr);
    EXPECT_EQ(Node().GetCache().GetSampleCount(), -1) << "the file exists, yet nothing is read";
    EXPECT_TRUE(std::filesystem::exists(path));

    ASSERT_TRUE(Mel("setAttr cache.importWidths 1"));
    ASSERT_NE(Output(), nullptr);
    EXPECT_EQ(Node().GetCache().GetSampleCount(), 3) << "an import flag changed: read again";
    int recorded = 0;
    ASSERT_TRUE(MGlobal::executeCommand("getAttr cache.hasRecordedData", recorded));
    EXPECT_EQ(recorded, 1);
}

TEST_F(AnimationCacheNodeTest, APlaybackFractionThinsTheViewportOnly)
{
    struct Case
    {
        float displayFraction;
        bool rendering;
        bool overwriteInput;
        float fraction;
    };
    const Case cases[] = {{0.5f, false, true, 0.5f},
                          {0.5f, true, true, 1.0f},
                          {0.5f, false, false, 1.0f},
                          {0.9999995f, false, true, 1.0f},
                          {0.999f, false, true, 0.999f}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(AnimationCacheNode::GetPlaybackFraction(c.displayFraction, c.rendering, c.overwriteInput), c.fraction)
            << c.displayFraction << " " << c.rendering << " " << c.overwriteInput;
    }

    SetPath(path);
    ASSERT_TRUE(Record(1, 2));
    ASSERT_TRUE(Mel("setAttr cache.overwriteInput 1; setAttr cache.displayFraction 0.5; currentTime 1"));
    const std::shared_ptr<Hair> viewport = Output();
    ASSERT_NE(viewport, nullptr);
    EXPECT_GT(viewport->GetStrandCount(), 0);
    EXPECT_LT(viewport->GetStrandCount(), 40);
    ASSERT_TRUE(Mel("HvSetIsRendering true"));
    const std::shared_ptr<Hair> rendering = Output();
    ASSERT_NE(rendering, nullptr);
    EXPECT_EQ(rendering->GetStrandCount(), 40);
}

TEST_F(AnimationCacheNodeTest, AMissingOrDamagedFilePassesTheInputThroughAndStaysAsItIs)
{
    const std::string damaged = Scratch("damaged.abc");
    {
        std::ofstream out(damaged, std::ios::binary);
        out << "Ogawa? not at all";
    }
    const std::string before = ReadBytes(damaged);
    for (const std::string& file : {Scratch("missing.abc"), damaged})
    {
        SCOPED_TRACE(file);
        messages.clear();
        SetPath(file);
        const std::shared_ptr<Hair> output = Output();
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(output->GetStrandCount(), 40);
        EXPECT_EQ(FirstPointCount(*output), 3) << "the input strands";
        bool warned = false;
        for (const auto& message : messages)
        {
            warned = warned || (message.first == 1 && message.second.find(file) != std::string::npos);
        }
        EXPECT_TRUE(warned);
    }
    EXPECT_FALSE(std::filesystem::exists(Scratch("missing.abc")));
    EXPECT_EQ(ReadBytes(damaged), before);
}

TEST_F(AnimationCacheNodeTest, PlaybackMovesTheInputToTheCachedPositions)
{
    SetPath(path);
    ASSERT_TRUE(Record(1, 2));
    ASSERT_TRUE(Mel("setAttr input.value 3; currentTime 1"));
    const std::shared_ptr<Hair> played = Output();
    ASSERT_NE(played, nullptr);
    std::vector<Vector3> tip(1);
    played->GetStrandPoints(4, 2, 1, tip.data(), CoordinateSpace_Object);
    HairTestSupport::ExpectNear(tip[0], Vector3(4, 1, 0));
    double offset = 0.0;
    ASSERT_TRUE(MGlobal::executeCommand("setAttr cache.timeOffset 7; getAttr cache.timeOffset", offset));
    ASSERT_NE(Output(), nullptr);
    float cached = 0.0f;
    Node().GetCache().GetFloat(HairAnimationCache::Parameter_TimeOffset, cached);
    EXPECT_EQ(cached, 7.0f) << "the node's parameters reach the cache";
}

TEST_F(AnimationCacheNodeTest, NewInputTopologyMapsTheStrandsAgain)
{
    SetPath(path);
    ASSERT_TRUE(Record(1, 2));
    ASSERT_TRUE(Mel("currentTime 1"));
    ASSERT_NE(Output(), nullptr) << "the strands are mapped onto the input by their indices";

    // As many strands, now with ids in the opposite order: strand s is cached strand 39 - s and must play it.
    const std::shared_ptr<Hair> renumbered = Strands(40);
    std::vector<unsigned> ids(40);
    for (unsigned s = 0; s < 40; ++s)
    {
        ids[s] = 39 - s;
    }
    renumbered->SetUsesStrandIds(true);
    ASSERT_TRUE(renumbered->SetStrandIds(0, 40, ids.data()));
    SetPlugHair("input.inputStrands", renumbered);
    ASSERT_TRUE(Mel("currentTime 2"));
    const std::shared_ptr<Hair> played = Output();
    ASSERT_NE(played, nullptr);
    ASSERT_EQ(played->GetStrandCount(), 40);
    for (int s : {0, 10, 39})
    {
        SCOPED_TRACE(s);
        std::vector<Vector3> tip(1);
        played->GetStrandPoints(s, 2, 1, tip.data(), CoordinateSpace_Object);
        HairTestSupport::ExpectNear(tip[0], Vector3(float(39 - s), 1, 0));
    }
}

} // namespace AnimationCacheNodeTests
