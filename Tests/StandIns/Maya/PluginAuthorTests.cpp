// What plug-in authors rely on: a developer-kit style plug-in builds against the headers and loads (plain C++
// entry points, the status macros, a node and a command with undo), entry points with C++ names are found, status
// codes compare with statuses either way round, and attribute limits behave as in Maya (hard limits clamp, soft
// limits only guide).
#include <algorithm>
#include <cmath>

#include <maya/MFnNumericAttribute.h>

#include "MayaTestSupport.h"

// The developer kit leaves McheckErr to each plug-in (KitPlugin defines its own); the API headers must not.
#ifdef McheckErr
#error "McheckErr is defined by the API headers"
#endif

using namespace MayaTest;

namespace PluginAuthorTests
{

class MayaPluginAuthor : public SceneTest
{
};

/// The status macros in a function of the kind plug-in code writes (the first of them on kFirstCheckLine).
const int kFirstCheckLine = __LINE__ + 3;
MStatus Checked(MStatus in, int& reached)
{
    CHECK_MSTATUS(in);
    reached = 1;
    CHECK_MSTATUS_AND_RETURN(in, MS::kInvalidParameter);
    reached = 2;
    CHECK_MSTATUS_AND_RETURN_IT(in);
    reached = 3;
    return MS::kSuccess;
}

TEST(MayaStatus, CodesCompareWithStatusesEitherWayAndTheMacrosReturn)
{
    MStatus failed(MS::kNotFound);
    EXPECT_TRUE(MS::kNotFound == failed);
    EXPECT_TRUE(MS::kSuccess != failed);
    EXPECT_TRUE(failed == MS::kNotFound);
    EXPECT_FALSE(MStatus::kSuccess != MStatus());
    int reached = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Checked(MS::kSuccess, reached), MS::kSuccess);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a success reports nothing";
    EXPECT_EQ(reached, 3);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Checked(failed, reached), MS::kInvalidParameter);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(reached, 1);
    // Each macro that saw the failure reports it with this file and its own line.
    for (int line : {kFirstCheckLine, kFirstCheckLine + 2})
        EXPECT_NE(report.find("PluginAuthorTests.cpp:" + std::to_string(line) + ": "), std::string::npos)
            << line << ": " << report;
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 2) << report;
}

TEST_F(MayaPluginAuthor, KitStylePluginLoadsComputesAndUndoes)
{
    ASSERT_TRUE(Mel(std::string("loadPlugin \"") + MAYA_KIT_PLUGIN + "\""));
    EXPECT_EQ(MelString("kitCreateSine wave"), "wave");
    ASSERT_FALSE(Node("wave").isNull());
    ASSERT_TRUE(Mel("setAttr wave.input 0.5; setAttr wave.gain 2"));
    EXPECT_NEAR(MelDouble("getAttr wave.output"), 2.0 * std::sin(0.5), 1e-6);
    ASSERT_TRUE(Mel("undo"));
    ASSERT_TRUE(Mel("undo"));
    ASSERT_TRUE(Mel("undo"));
    EXPECT_TRUE(Node("wave").isNull());
    ASSERT_TRUE(Mel("redo"));
    EXPECT_FALSE(Node("wave").isNull());
    // Limits set by the node's initializer: hard ones clamp, the soft maximum does not.
    const std::pair<double, double> gains[] = {{40.0, 10.0}, {-1.0, 0.0}, {5.0, 5.0}};
    for (const auto& g : gains)
    {
        ASSERT_TRUE(Mel("setAttr wave.gain " + std::to_string(g.first)));
        EXPECT_DOUBLE_EQ(MelDouble("getAttr wave.gain"), g.second) << g.first;
    }
    MPlug gain = Plug("wave.gain");
    ASSERT_TRUE(gain.setValue(12.5));
    EXPECT_DOUBLE_EQ(gain.asDouble(), 10.0);
    EXPECT_EQ(MelDouble("attributeQuery -n wave -softMax gain"), 2.0);
    ASSERT_TRUE(MFileIO::newFile(true));
    EXPECT_TRUE(Mel("unloadPlugin MayaKitPlugin"));
    EXPECT_FALSE(Mel("kitCreateSine other"));
}

TEST_F(MayaPluginAuthor, EntryPointsWithCxxNamesAreFound)
{
    ASSERT_TRUE(Mel(std::string("loadPlugin \"") + MAYA_CXX_ENTRY_PLUGIN + "\""));
    EXPECT_EQ(MelDouble("optionVar -q cxxEntryPluginLoaded"), 1.0);
    ASSERT_TRUE(Mel("unloadPlugin MayaCxxEntryPlugin"));
    EXPECT_EQ(MelDouble("optionVar -q cxxEntryPluginLoaded"), 0.0);
}

TEST_F(MayaPluginAuthor, AddAttrLimitsClampQueryAndEdit)
{
    ASSERT_TRUE(Mel("createNode transform -n n;"
                    "addAttr -ln amount -at double -min 0 -max 10 -smn 1 -smx 5 -dv 2 n;"
                    "addAttr -ln turn -at doubleAngle -min -90 -max 90 n;"
                    "addAttr -ln free -at double -smx 3 n;"));
    const struct
    {
        const char* plug;
        double set, expected;
    } writes[] = {
        {"n.amount", 12, 10}, {"n.amount", -3, 0},  {"n.amount", 7, 7}, // soft limits change nothing
        {"n.turn", 120, 90},  {"n.turn", -45, -45},                     // degrees, as scripts give them
        {"n.free", 100, 100},
    };
    for (const auto& w : writes)
    {
        ASSERT_TRUE(Mel(std::string("setAttr ") + w.plug + " " + std::to_string(w.set)));
        EXPECT_DOUBLE_EQ(MelDouble(std::string("getAttr ") + w.plug), w.expected) << w.plug << " " << w.set;
    }
    const std::pair<const char*, double> queries[] = {
        {"addAttr -q -min n.amount", 0},        {"addAttr -q -max n.amount", 10},
        {"addAttr -q -smn n.amount", 1},        {"addAttr -q -smx n.amount", 5},
        {"addAttr -q -hnv n.amount", 1},        {"addAttr -q -hxv n.free", 0},
        {"addAttr -q -hsx n.free", 1},          {"addAttr -q -dv n.amount", 2},
        {"addAttr -q -max n.turn", 90},         {"attributeQuery -n n -max turn", 90},
        {"attributeQuery -n n -mne amount", 1}, {"attributeQuery -n n -sxe free", 1},
        {"attributeQuery -n n -mxe free", 0},
    };
    for (const auto& q : queries)
        EXPECT_DOUBLE_EQ(MelDouble(q.first), q.second) << q.first;
    std::vector<std::string> range = MelStrings("attributeQuery -n n -range amount");
    EXPECT_EQ(range, (std::vector<std::string>{"0", "10"}));
    EXPECT_EQ(MelString("addAttr -q -at n.turn"), "doubleAngle");
    // Removing the maximum lets larger values in; undo brings it back.
    ASSERT_TRUE(Mel("addAttr -e -hxv false n.amount"));
    ASSERT_TRUE(Mel("setAttr n.amount 50"));
    EXPECT_DOUBLE_EQ(MelDouble("getAttr n.amount"), 50);
    ASSERT_TRUE(Mel("undo; undo"));
    EXPECT_DOUBLE_EQ(MelDouble("addAttr -q -max n.amount"), 10);
    ASSERT_TRUE(Mel("addAttr -e -max 20 n.amount; setAttr n.amount 30"));
    EXPECT_DOUBLE_EQ(MelDouble("getAttr n.amount"), 20);
    EXPECT_FALSE(Mel("attributeQuery -n n -min free"));
}

} // namespace PluginAuthorTests
