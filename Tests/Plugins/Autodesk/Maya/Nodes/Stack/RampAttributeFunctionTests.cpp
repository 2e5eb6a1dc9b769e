// Ramp attributes as curves: default set-ups, live and data-holding evaluation, the cached copy (entry order,
// one and no entries), and attributes that are no ramp.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampAttributeFunction.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Support/CheckRecorder.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MPxNode.h>
#include <maya/MRampAttribute.h>

namespace RampAttributeFunctionTests
{
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Zantiv::Testing::Mel;
using Zantiv::Testing::RegisterTestNode;

class RampNode : public MPxNode
{
public:
    static void* Create() { return new RampNode(); }
    static MStatus Initialize()
    {
        ramp = MRampAttribute::createCurveRamp("profile", "pr");
        MFnNumericAttribute numeric;
        plain = numeric.create("plain", "pl", MFnNumericData::kFloat, 0.0);
        addAttribute(ramp);
        return addAttribute(plain);
    }
    static MObject ramp, plain;
};
MObject RampNode::ramp, RampNode::plain;

class RampTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(RegisterTestNode<RampNode>("RampTestNodes", "rampNode", MTypeId(0x7f00, 41)));
        ASSERT_TRUE(Mel("createNode rampNode -n ramped"));
        node_ = Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName("ramped");
    }
    /// Replaces the ramp's entries with the (position, value, interpolation) triples in the order given.
    void SetEntries(std::initializer_list<std::tuple<float, float, int>> entries)
    {
        std::vector<float> positions, values;
        std::vector<int> interpolations;
        for (const auto& [p, v, i] : entries)
        {
            positions.push_back(p);
            values.push_back(v);
            interpolations.push_back(i);
        }
        RampAttributeFunction(node_, RampNode::ramp)
            .Initialize(positions.data(), values.data(), interpolations.data(), int(positions.size()));
    }
    MObject node_;
};

TEST_F(RampTest, DefaultSetUpsGiveTheirValuesLiveAndCached)
{
    RampAttributeFunction live(node_, RampNode::ramp);
    CachedRampAttributeFunction cached(node_, RampNode::ramp);
    const struct
    {
        int setUp;
        float at0, atHalf, at1;
    } cases[] = {{0, 1.0f, 0.45f, 0.0f}, {1, 0.0f, 0.45f, 1.0f}, {2, 0.3f, 0.3f, 0.3f}};
    for (const auto& c : cases)
    {
        if (c.setUp == 2)
        {
            live.InitializeConstant(0.3f);
        }
        else
        {
            live.InitializeFalloff(c.setUp == 0);
        }
        cached.CacheRamp();
        EXPECT_EQ(live.GetEntryCount(), c.setUp == 2 ? 2u : 3u);
        for (const auto& [position, expected] : {std::pair{0.0f, c.at0}, {0.5f, c.atHalf}, {1.0f, c.at1}})
        {
            EXPECT_NEAR(live.Evaluate(position), expected, 1e-6f) << c.setUp << " at " << position;
            EXPECT_NEAR(cached.Evaluate(position), expected, 1e-6f) << c.setUp << " at " << position;
        }
    }
}

TEST_F(RampTest, TheCachedCurveDoesNotDependOnEntryOrder)
{
    SetEntries({{1.0f, 0.0f, 1}, {0.0f, 1.0f, 3}, {0.5f, 0.2f, 2}});
    CachedRampAttributeFunction shuffled(node_, RampNode::ramp);
    shuffled.CacheRamp();
    SetEntries({{0.0f, 1.0f, 3}, {0.5f, 0.2f, 2}, {1.0f, 0.0f, 1}});
    CachedRampAttributeFunction ordered(node_, RampNode::ramp);
    ordered.CacheRamp();
    for (float x = 0.0f; x <= 1.0f; x += 0.0625f)
    {
        EXPECT_EQ(shuffled.Evaluate(x), ordered.Evaluate(x)) << x;
    }
    const RampAttributeFunction live(node_, RampNode::ramp);
    for (float x = 0.0f; x <= 1.0f; x += 0.0625f)
    {
        EXPECT_EQ(live.Evaluate(x), ordered.Evaluate(x)) << "live and cached agree at " << x;
    }
}

TEST_F(RampTest, EqualPositionsKeepTheirEntryOrder)
{
    SetEntries({{0.5f, 0.1f, 0}, {0.5f, 0.9f, 0}, {0.0f, 0.0f, 0}});
    CachedRampAttributeFunction cached(node_, RampNode::ramp);
    cached.CacheRamp();
    ASSERT_EQ(cached.keys.size(), 3u);
    EXPECT_EQ(cached.keys[1].value, 0.1f);
    EXPECT_EQ(cached.keys[2].value, 0.9f);
}

TEST_F(RampTest, OneEntryIsFlatAndNoEntryIsZero)
{
    SetEntries({{0.3f, 0.7f, 1}});
    CachedRampAttributeFunction cached(node_, RampNode::ramp);
    cached.CacheRamp();
    for (const float x : {0.0f, 0.3f, 1.0f})
    {
        EXPECT_EQ(cached.Evaluate(x), 0.7f);
    }
    CachedRampAttributeFunction empty;
    EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);
}

TEST_F(RampTest, DataRampsWriteAndKeepTheirEntries)
{
    DataRampAttributeFunction data;
    EXPECT_EQ(data.Evaluate(0.5f), 0.0f) << "nothing set yet";
    MFloatArray positions, values;
    MIntArray interpolations;
    for (const auto& [p, v] : {std::pair{0.0f, 0.2f}, {1.0f, 0.6f}})
    {
        positions.append(p);
        values.append(v);
        interpolations.append(1);
    }
    data.Set(node_, RampNode::ramp, positions, values, interpolations);
    EXPECT_NEAR(data.Evaluate(0.5f), 0.4f, 1e-6f);
    EXPECT_EQ(data.GetEntryCount(), 2u);
}

TEST_F(RampTest, AnAttributeThatIsNoRampCountsNothingAndEvaluatesToZero)
{
    Zantiv::Testing::CheckRecorder checks;
    const RampAttributeFunction plain(node_, RampNode::plain);
    EXPECT_EQ(plain.GetEntryCount(), 0u);
    EXPECT_EQ(checks.Count(), 0u);
    const RampAttributeFunction missing(node_, MObject());
    EXPECT_EQ(missing.Evaluate(0.5f), 0.0f);
    EXPECT_EQ(missing.Evaluate(0.5f), 0.0f);
    EXPECT_EQ(checks.Count(), 2u) << "reported once per call";
}

} // namespace RampAttributeFunctionTests
