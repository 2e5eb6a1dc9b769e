// The guides-from-hair node: one guide per strand of the input hair, in order, with the strand's points and data,
// per-strand topology and the guide channels; a new output object per compute; nothing to do without hair.
#include "Tests/Plugins/Autodesk/Maya/HairInputSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/GuidesFromHairNode.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MFnDependencyNode.h>

namespace GuidesFromHairNodeTests
{
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using HairInputSupport::ReadHairData;
using HairInputSupport::SetHolderHair;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Testing::Mel;

class GuidesFromHairTest : public HairInputSupport::LoadedPluginTest
{
protected:
    void SetUp() override
    {
        LoadedPluginTest::SetUp();
        ASSERT_TRUE(Mel("createNode GuidesFromHairNode -n fromHair"));
        HairInputSupport::ConnectHolder("fromHair.inputHair");
    }
    static const HairData* Output() { return ReadHairData("fromHair.outputGuides"); }
};

/// Strands of 2 to 5 points; strand s at x = s, point p at y = p.
void FillMixedHair(Hair& hair)
{
    std::vector<std::vector<Vector3>> strands;
    for (int s = 0; s < 4; ++s)
    {
        std::vector<Vector3> points;
        for (int p = 0; p < s + 2; ++p)
        {
            points.emplace_back(float(s), float(p), 0.0f);
        }
        strands.push_back(points);
    }
    HairTestSupport::FillHair(hair, strands, Zantiv::Hirsuvel::CoordinateSpace_Object);
}

TEST_F(GuidesFromHairTest, EveryStrandBecomesOneGuideWithItsPointsInOrder)
{
    const struct
    {
        const char* name;
        void (*fill)(Hair&);
        int strands;
    } cases[] = {
        {"1,000 strands of 5 points, one global count",
         [](Hair& hair) { HairTestSupport::FillGridHair(hair, 1000, 5); }, 1000},
        {"strands of different lengths", &FillMixedHair, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Hair expected;
        c.fill(expected);
        SetHolderHair(c.fill);
        const HairData* output = Output();
        ASSERT_NE(dynamic_cast<const GuidesData*>(output), nullptr);
        const Hair& guides = *output->GetHairPointer();
        ASSERT_EQ(guides.GetStrandCount(), c.strands);
        EXPECT_TRUE(guides.UsesStrandTopology()) << "per-strand topology, not a global point count";
        for (int s = 0; s < c.strands; ++s)
        {
            EXPECT_EQ(HairTestSupport::ReadStrand(guides, s, Zantiv::Hirsuvel::CoordinateSpace_Object),
                      HairTestSupport::ReadStrand(expected, s, Zantiv::Hirsuvel::CoordinateSpace_Object))
                << "strand " << s;
        }
        EXPECT_GE(guides.GetStrandChannelCount(Zantiv::Hirsuvel::IHair::StrandDataType::PerStrand), 1);
        EXPECT_GE(guides.GetStrandChannelCount(Zantiv::Hirsuvel::IHair::StrandDataType::PerVertex), 1);
    }
}

TEST_F(GuidesFromHairTest, EachComputeMakesANewOutputAndNoHairKeepsTheLastOne)
{
    SetHolderHair([](Hair& hair) { HairTestSupport::FillGridHair(hair, 3, 2); });
    const HairData* first = Output();
    ASSERT_NE(first, nullptr);
    const Hair* firstHair = first->GetHairPointer().get();
    SetHolderHair([](Hair& hair) { HairTestSupport::FillGridHair(hair, 6, 2); });
    const HairData* second = Output();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetHairPointer().get(), firstHair) << "downstream never shares the previous output";
    EXPECT_EQ(second->GetHairPointer()->GetStrandCount(), 6);

    ASSERT_TRUE(Mel("disconnectAttr holder.value fromHair.inputHair"));
    const HairData* kept = Output();
    ASSERT_NE(kept, nullptr) << "a compute without hair succeeds";
    EXPECT_EQ(kept->GetHairPointer()->GetStrandCount(), 6) << "the last output stays in place";
}

TEST_F(GuidesFromHairTest, RunsTheGuidesFromHairOperatorWithoutParameters)
{
    MObject node = Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName("fromHair");
    auto* fromHair = dynamic_cast<GuidesFromHairNode*>(MFnDependencyNode(node).userNode());
    ASSERT_NE(fromHair, nullptr);
    EXPECT_EQ(fromHair->GetOperatorName(), "GuidesFromHair");
    EXPECT_EQ(fromHair->GetParameterContainer(), static_cast<Zantiv::Core::IParameterContainer*>(fromHair));
    EXPECT_EQ(fromHair->GetParameterIndex("seed"), -1);
    EXPECT_TRUE(fromHair->GetParameterIndexMap().empty());
}

} // namespace GuidesFromHairNodeTests
