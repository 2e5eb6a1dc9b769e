// The normalize-strands node in a scene: the grid size chosen once by the grid method and kept in the node, chosen
// again when set back to 0, and never written by the nearest-strands method.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Tests/Private/HairTestSupport.h"

namespace NormalizeStrandsNodeTests
{
using HairTestSupport::FillHair;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;

/// A 6 x 5 grid of leaning strands: its box is width + 0.8 along X (the longest side), 1 along Y and 2 along Z.
std::shared_ptr<Hair> Strands(float width)
{
    auto hair = std::make_shared<Hair>();
    std::vector<std::vector<Vector3>> strands;
    for (int i = 0; i < 6; ++i)
    {
        for (int k = 0; k < 5; ++k)
        {
            const float x = width * float(i) / 5.0f;
            const float z = 0.5f * float(k);
            strands.push_back({{x, 0, z}, {x + 0.1f * float(k), 0.5f, z}, {x + 0.2f * float(k), 1.0f, z}});
        }
    }
    FillHair(*hair, strands, CoordinateSpace_Object);
    return hair;
}

float GridSize()
{
    double value = -1.0;
    EXPECT_TRUE(MGlobal::executeCommand("getAttr normalize.gridSize", value));
    return float(value);
}

class NormalizeStrandsNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(Mel("createNode NormalizeStrandsNode -n normalize"));
    }

    void Evaluate(float width)
    {
        SetPlugHair("normalize.inputStrands", Strands(width));
        const std::shared_ptr<Hair> output = GetPlugHair("normalize.outputStrands");
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(output->GetStrandCount(), 30);
    }
};

TEST_F(NormalizeStrandsNodeTest, TheGridMethodChoosesItsSizeOnce)
{
    Evaluate(10.0f);
    EXPECT_NEAR(GridSize(), 10.8f, 1e-4f) << "the longest side of the box";
    Evaluate(20.0f);
    EXPECT_NEAR(GridSize(), 10.8f, 1e-4f) << "kept however the hair changes";
    ASSERT_TRUE(Mel("setAttr normalize.gridSize 0"));
    Evaluate(20.0f);
    EXPECT_NEAR(GridSize(), 20.8f, 1e-4f) << "0 makes it choose again";
}

TEST_F(NormalizeStrandsNodeTest, TheNearestStrandsMethodNeverWritesTheGridSize)
{
    ASSERT_TRUE(Mel("setAttr normalize.version 1"));
    Evaluate(10.0f);
    Evaluate(20.0f);
    EXPECT_EQ(GridSize(), 0.0f);
    EXPECT_FALSE(Shown(1, "texture coordinates")) << "a white, unconnected map is left out";
}

} // namespace NormalizeStrandsNodeTests
