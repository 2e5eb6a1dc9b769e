// Profile curves for the editor: a ramp's entries sorted by position and edited at their logical indices, adding,
// removing and replacing keys, a drag that leaves one undo step, views told of changes, a deleted node, and the
// in-memory curve.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/ProfileCurveData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/ProfileCurveDataUI.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/OperatorNodeNames.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Support/CheckRecorder.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MIntArray.h>
#include <maya/MPxNode.h>
#include <maya/MRampAttribute.h>

#include <string>
#include <vector>

namespace ProfileCurveDataTests
{
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::GetPlugByName;
using Zantiv::Testing::Mel;
using Zantiv::Testing::RegisterTestNode;

class ProfileNode : public MPxNode
{
public:
    static void* Create() { return new ProfileNode(); }
    static MStatus Initialize() { return addAttribute(MRampAttribute::createCurveRamp("profile", "pr")); }
};

class CountingView final : public Zantiv::Plugins::Hirsuvel::IProfileCurveView
{
public:
    void curveChanged(bool keysAddedOrRemoved) override { calls.push_back(keysAddedOrRemoved); }
    std::vector<bool> calls;
};

class ProfileCurveTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(RegisterTestNode<ProfileNode>("ProfileTestNodes", "profileNode", MTypeId(0x7f00, 43)));
        ASSERT_TRUE(Mel("createNode profileNode -n shaped"));
        // Entries at logical indices 0, 2 and 5, at positions 0.5, 0 and 1.
        for (const auto& [index, position, value] : {std::tuple{0, 0.5, 0.4}, {2, 0.0, 1.0}, {5, 1.0, 0.0}})
        {
            const std::string entry = "shaped.profile[" + std::to_string(index) + "].profile_";
            Mel("setAttr " + entry + "Position " + std::to_string(position));
            Mel("setAttr " + entry + "FloatValue " + std::to_string(value));
            Mel("setAttr " + entry + "Interp 1");
        }
    }
    static MPlug Ramp() { return Zantiv::Plugins::Autodesk::Maya::GetPlugByName("shaped.profile"); }
    /// The ramp's (logical index, position) pairs in index order.
    static std::vector<std::pair<int, float>> Entries()
    {
        MRampAttribute ramp(Ramp());
        MIntArray indices, interpolations;
        MFloatArray positions, values;
        ramp.getEntries(indices, positions, values, interpolations);
        std::vector<std::pair<int, float>> entries;
        for (unsigned int i = 0; i < indices.length(); ++i)
        {
            entries.emplace_back(indices[i], positions[i]);
        }
        std::sort(entries.begin(), entries.end());
        return entries;
    }
};

TEST_F(ProfileCurveTest, KeysAreSortedByPositionAndEditedAtTheirLogicalIndices)
{
    ProfileCurveData curve(Ramp());
    EXPECT_EQ(curve.getPositions(), (std::vector<float>{0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(curve.getLogicalIndices(), (std::vector<int>{2, 0, 5}));
    EXPECT_EQ(curve.getKeyOrder(), (std::vector<int>{0, 1, 2}));
    curve.setPosition(0, 0.25f);
    EXPECT_EQ(Entries()[1], (std::pair{2, 0.25f}));
    curve.removeKey(2);
    EXPECT_EQ(Entries(), (std::vector<std::pair<int, float>>{{0, 0.5f}, {2, 0.25f}}));
    EXPECT_EQ(curve.getLogicalIndices(), (std::vector<int>{2, 0}));
}

TEST_F(ProfileCurveTest, NewKeysTakeTheNextLogicalIndexAndAnswerTheirSortedIndex)
{
    ProfileCurveData curve(Ramp());
    CountingView view;
    curve.views_.push_back(&view);
    EXPECT_EQ(curve.setKey(0.25f, 0.6f, 2), 1);
    EXPECT_EQ(curve.getLogicalIndices()[1], 6);
    EXPECT_FALSE(view.calls.empty());
    curve.setData({0.0f, 1.0f}, {0.1f, 0.9f}, {1, 1});
    EXPECT_EQ(Entries(), (std::vector<std::pair<int, float>>{{0, 0.0f}, {1, 1.0f}}));
    EXPECT_NEAR(curve.valueAt(0.5f), 0.5f, 1e-6f);
}

TEST_F(ProfileCurveTest, ADragLeavesOneUndoStepAndMarksFollowEntries)
{
    ProfileCurveData curve(Ramp());
    curve.reload();
    // The key at 0 (entry 2) moves past the key at 0.5 and so becomes key 1; it goes on being dragged as key 1.
    curve.setPositionAndValue(0, 0.7f, 0.9f);
    EXPECT_EQ(curve.getLogicalIndices(), (std::vector<int>{0, 2, 5}));
    curve.setPositionAndValue(1, 0.8f, 0.9f);
    curve.endMoveEdit();
    const auto dragged = Entries();
    EXPECT_EQ(dragged, (std::vector<std::pair<int, float>>{{0, 0.5f}, {2, 0.8f}, {5, 1.0f}}));
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(Entries(), (std::vector<std::pair<int, float>>{{0, 0.5f}, {2, 0.0f}, {5, 1.0f}}));
    ASSERT_TRUE(Mel("redo"));
    EXPECT_EQ(Entries(), dragged);
}

TEST_F(ProfileCurveTest, ADeletedNodeIsNoLongerFollowed)
{
    ProfileCurveData curve(Ramp());
    const std::vector<float> before = curve.getPositions();
    ASSERT_TRUE(Mel("delete shaped"));
    EXPECT_EQ(curve.getPositions(), before);
    EXPECT_EQ(curve.valueAt(0.5f), 0.0f);
}

TEST_F(ProfileCurveTest, ThePresetKeyNamesTheOperatorAndTheParameter)
{
    EXPECT_EQ(ProfileCurveData(Ramp()).getPresetKey(), L"Other_profile");
    ASSERT_TRUE(Load());
    ASSERT_TRUE(Mel("createNode LengthNode -n len; createNode transform -n other"));
    MFnDependencyNode length(GetDepNodeByName("len"));
    ASSERT_TRUE(length.addAttribute(MRampAttribute::createCurveRamp("falloff", "fo")));
    EXPECT_EQ(ProfileCurveData(GetPlugByName("len.falloff")).getPresetKey(), L"Length_falloff");

    // Short names in, the parameter's name or the attribute's long name out.
    const struct
    {
        const char* plug;
        const char* operatorName;
        const char* parameterName;
    } cases[] = {{"len.v", "Length", "value"},
                 {"len.sgp", "Length", "strandGroupPattern"},
                 {"len.vmp", "Length", "valueMultiplier"},
                 {"other.tx", "Other", "translateX"},
                 {"shaped.profile", "Other", "profile"}};
    for (const auto& c : cases)
    {
        const MPlug plug = GetPlugByName(c.plug);
        ASSERT_FALSE(plug.isNull()) << c.plug;
        EXPECT_STREQ(GetOperatorNameOfNodeType(MFnDependencyNode(plug.node()).typeId()).asChar(), c.operatorName)
            << c.plug;
        EXPECT_STREQ(GetParameterNameOfPlug(plug).asChar(), c.parameterName) << c.plug;
    }
}

TEST(ProfileCurveDataUI, KeysStaySortedAndRemovalsReferToTheOriginalIndices)
{
    ProfileCurveDataUI curve(L"Clump");
    CountingView view;
    curve.views_.push_back(&view);
    EXPECT_EQ(curve.getPositions(), (std::vector<float>{0.0f, 0.5f, 1.0f}));
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.45f, 1e-6f);
    curve.setPositionAndValue(0, 0.75f, 0.2f);
    EXPECT_EQ(curve.getPositions(), (std::vector<float>{0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(view.calls, (std::vector<bool>{false}));
    EXPECT_EQ(curve.setKey(0.25f, 0.3f, 1), 0);
    ASSERT_EQ(curve.getPositions().size(), 4u);
    curve.removeKeys({0, 2});
    EXPECT_EQ(curve.getPositions(), (std::vector<float>{0.5f, 1.0f}));
    const auto fresh = curve.createNew();
    EXPECT_EQ(fresh->getPositions(), (std::vector<float>{0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(fresh->getPresetKey(), L"Clump");
    Zantiv::Testing::CheckRecorder checks;
    EXPECT_THROW(curve.setValueRange({1.0f, 1.0f}), std::logic_error);
    EXPECT_EQ(curve.valueRange_, (std::pair{0.0f, 1.0f}));
}

} // namespace ProfileCurveDataTests
