// Operator nodes whose map attribute is fed by a texture that is not tiled: the host evaluates such a texture only
// on the scene's thread, so the nodes' operators must sample it there, under every strand, before their parallel
// loops. Each strand must get the texture's value under its own root, not the white of an empty tile cache.
#include "Tests/Plugins/Autodesk/Maya/MapPlugTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Tests/Private/HairTestSupport.h"

#include <array>
#include <string>
#include <vector>

namespace TexturedMapNodeTests
{
using HairTestSupport::FillHair;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::IHair;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;

// The grey levels of the texture's left and right halves, and where the two strands' roots lie on it.
constexpr unsigned char LeftByte = 64;
constexpr unsigned char RightByte = 166;
constexpr float Left = LeftByte / 255.0f;
constexpr float Right = RightByte / 255.0f;
const std::array<float, 2> RootU = {0.25f, 0.75f};

/// Two straight strands of five points along +Y, rooted at the centres of the texture's two halves.
std::shared_ptr<Hair> Strands()
{
    auto hair = std::make_shared<Hair>();
    std::vector<std::vector<Vector3>> strands(2);
    for (int s = 0; s < 2; ++s)
    {
        for (int p = 0; p < 5; ++p)
        {
            strands[std::size_t(s)].emplace_back(float(s), float(p), 0.0f);
        }
    }
    FillHair(*hair, strands, CoordinateSpace_Object);
    hair->SetTextureCoordinateChannelCount(1);
    const Vector3 roots[] = {Vector3(RootU[0], 0.5f, 0.0f), Vector3(RootU[1], 0.5f, 0.0f)};
    EXPECT_TRUE(hair->SetTextureCoordinates(0, 0, 2, roots, IHair::StrandDataType::PerStrand));
    return hair;
}

/// The points of one strand of a node's output.
std::vector<Vector3> OutputPoints(const std::string& node, int strand)
{
    const std::shared_ptr<Hair> output = GetPlugHair(node + ".outputStrands");
    std::vector<Vector3> points(5, Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_NE(output, nullptr);
    if (output != nullptr)
    {
        EXPECT_TRUE(output->GetStrandPoints(strand, 0, 5, points.data(), CoordinateSpace_Object));
    }
    return points;
}

class TexturedMapNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(Mel("createNode file -n texture"));
        ASSERT_TRUE(Mel("setAttr -type \"string\" texture.fileTextureName \"" + WriteHalves() + "\""));
    }

    /// A 2 x 1 image, grey LeftByte on the left and RightByte on the right.
    std::string WriteHalves()
    {
        const std::string path = scratch_.File("halves.png");
        Zantiv::Testing::WriteHalvesImage(path, LeftByte, RightByte);
        return path;
    }

    /// Makes the node with the hair as input and the texture on its map attribute.
    static void Textured(const std::string& type, const std::string& node, const std::string& map)
    {
        ASSERT_TRUE(Mel("createNode " + type + " -n " + node));
        SetPlugHair(node + ".inputStrands", Strands());
        ASSERT_TRUE(Mel("connectAttr texture.outColor " + node + "." + map));
    }
};

TEST_F(TexturedMapNodeTest, TheRotateNodeScalesEachStrandsAngleByTheTextureUnderIt)
{
    Textured("RotateNode", "rotate", "globalAngleMultiplier");
    ASSERT_TRUE(Mel("setAttr rotate.globalAngle 1"));
    const std::shared_ptr<Hair> output = GetPlugHair("rotate.outputStrands");
    ASSERT_NE(output, nullptr);
    float angles[2] = {-1.0f, -1.0f};
    ASSERT_TRUE(output->GetPerStrandRotationAngles(0, 2, angles));
    EXPECT_NEAR(angles[0], Left, 1e-4f);
    EXPECT_NEAR(angles[1], Right, 1e-4f);

    ASSERT_TRUE(Mel("setAttr rotate.invertGlobalAngleMultiplier 1"));
    const std::shared_ptr<Hair> inverted = GetPlugHair("rotate.outputStrands");
    ASSERT_NE(inverted, nullptr);
    ASSERT_TRUE(inverted->GetPerStrandRotationAngles(0, 2, angles));
    EXPECT_NEAR(angles[0], 1.0f - Left, 1e-4f);
    EXPECT_NEAR(angles[1], 1.0f - Right, 1e-4f);
}

TEST_F(TexturedMapNodeTest, TheMultiplierNodeMakesAsManyCopiesAsTheTextureUnderEachStrandAllows)
{
    Textured("MultiplierNode", "mult", "copiesMultiplier");
    ASSERT_TRUE(Mel("setAttr mult.copies 10; setAttr mult.copiesViewPercent 100"));
    const std::shared_ptr<Hair> output = GetPlugHair("mult.outputStrands");
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->GetStrandCount(), int(Left * 10.0f) + int(Right * 10.0f)) << "2 and 6 copies, not 10 each";
}

TEST_F(TexturedMapNodeTest, TheOscillatorMovesEachStrandAsTheTextureUnderItSays)
{
    // The textured node against nodes whose map is the plain colour of one half, or white.
    struct Node
    {
        const char* name;
        const char* colour;
    };
    const Node nodes[] = {{"textured", nullptr},
                          {"left", "0.25098039 0.25098039 0.25098039"},
                          {"right", "0.65098039 0.65098039 0.65098039"},
                          {"white", "1 1 1"}};
    for (const Node& node : nodes)
    {
        if (node.colour == nullptr)
        {
            Textured("OscillatorNode", node.name, "amountMultiplier");
        }
        else
        {
            ASSERT_TRUE(Mel(std::string("createNode OscillatorNode -n ") + node.name));
            SetPlugHair(std::string(node.name) + ".inputStrands", Strands());
            ASSERT_TRUE(Mel(std::string("setAttr ") + node.name + ".amountMultiplier -type double3 " + node.colour));
        }
        ASSERT_TRUE(Mel(std::string("connectAttr time1.outTime ") + node.name + ".currentTime"));
        ASSERT_TRUE(Mel(std::string("setAttr ") + node.name + ".gravity -type double3 10 0 0"));
    }
    for (int frame = 1; frame <= 4; ++frame)
    {
        ASSERT_TRUE(Mel("currentTime " + std::to_string(frame)));
        for (const Node& node : nodes)
        {
            ASSERT_NE(GetPlugHair(std::string(node.name) + ".outputStrands"), nullptr);
        }
    }
    const std::vector<Vector3> textured[2] = {OutputPoints("textured", 0), OutputPoints("textured", 1)};
    const std::vector<Vector3> expected[2] = {OutputPoints("left", 0), OutputPoints("right", 1)};
    for (int s = 0; s < 2; ++s)
    {
        SCOPED_TRACE("strand " + std::to_string(s));
        for (std::size_t p = 0; p < 5; ++p)
        {
            for (int k = 0; k < 3; ++k)
            {
                EXPECT_NEAR(textured[s][p][k], expected[s][p][k], 1e-5f) << "point " << p;
            }
        }
    }
    EXPECT_GT(std::abs(OutputPoints("white", 0)[4][0] - textured[0][4][0]), 1e-3f)
        << "the amount map makes a difference";
}

TEST_F(TexturedMapNodeTest, TheGravityNodeBendsEachStrandAsTheTextureUnderItSays)
{
    // The textured node against nodes whose force map is the plain colour of one half, or white; each at the end
    // of a stack of its own, whose shape gives the gravity its frame.
    struct Node
    {
        const char* name;
        const char* colour;
    };
    const Node nodes[] = {{"textured", nullptr},
                          {"left", "0.25098039 0.25098039 0.25098039"},
                          {"right", "0.65098039 0.65098039 0.65098039"},
                          {"white", "1 1 1"}};
    for (const Node& node : nodes)
    {
        const std::string name = node.name;
        if (node.colour == nullptr)
        {
            Textured("GravityNode", name, "forceMultiplier");
        }
        else
        {
            ASSERT_TRUE(Mel("createNode GravityNode -n " + name));
            SetPlugHair(name + ".inputStrands", Strands());
            ASSERT_TRUE(Mel("setAttr " + name + ".forceMultiplier -type double3 " + node.colour));
        }
        ASSERT_TRUE(Mel("setAttr " + name + ".force 0.5; createNode transform -n " + name +
                        "Place; createNode "
                        "HairShape -n " +
                        name + "Shape -p " + name + "Place; connectAttr " + name + ".outputStrands " + name +
                        "Shape.inputHair"));
    }
    const std::vector<Vector3> textured[2] = {OutputPoints("textured", 0), OutputPoints("textured", 1)};
    const std::vector<Vector3> expected[2] = {OutputPoints("left", 0), OutputPoints("right", 1)};
    for (int s = 0; s < 2; ++s)
    {
        SCOPED_TRACE("strand " + std::to_string(s));
        for (std::size_t p = 0; p < 5; ++p)
        {
            for (int k = 0; k < 3; ++k)
            {
                EXPECT_NEAR(textured[s][p][k], expected[s][p][k], 1e-5f) << "point " << p;
            }
        }
    }
    EXPECT_GT(std::abs(OutputPoints("white", 0)[4][1] - textured[0][4][1]), 1e-3f)
        << "the force map makes a difference";
}

/// How many strands of the hair are rooted left (x < 0) and right (x > 0) of a plane's centre line.
std::array<int, 2> RootsPerHalf(const Hair& hair)
{
    std::array<int, 2> counts = {0, 0};
    for (int s = 0; s < hair.GetStrandCount(); ++s)
    {
        Vector3 root(0.0f, 0.0f, 0.0f);
        EXPECT_TRUE(hair.GetStrandPoints(s, 0, 1, &root, CoordinateSpace_Object));
        ++counts[root[0] < 0.0f ? 0 : 1];
    }
    return counts;
}

// The root generators draw candidates all over a 10 x 10 plane (u follows x) and keep each with the probability
// the distribution texture gives under it: near a quarter of the left half's candidates and near two thirds of the
// right half's, where white would keep them all.
TEST_F(TexturedMapNodeTest, TheRootGeneratorsKeepRootsAsTheDistributionTextureUnderThemSays)
{
    ASSERT_TRUE(Mel("polyPlane -n plane -w 10 -h 10 -sx 4 -sy 4 -ch 0"));
    ASSERT_TRUE(Mel("createNode GuidesFromMeshNode -n gfm; connectAttr planeShape.outMesh gfm.inputMesh"));
    ASSERT_TRUE(Mel("setAttr gfm.count 1000; setAttr gfm.pointCount 3"));
    ASSERT_TRUE(Mel("createNode GuidesFromMeshNode -n plain; connectAttr planeShape.outMesh plain.inputMesh"));
    ASSERT_TRUE(Mel("setAttr plain.count 16; setAttr plain.pointCount 3"));
    ASSERT_TRUE(Mel("createNode HairFromGuidesNode -n hfg; connectAttr planeShape.outMesh hfg.distributionMesh"));
    ASSERT_TRUE(Mel("connectAttr plain.outputGuides hfg.inputGuides"));
    ASSERT_TRUE(Mel("setAttr hfg.renderCount 4000; setAttr hfg.viewportCountFraction 1"));

    struct Case
    {
        const char* map;
        const char* output;
        int candidates;
    };
    const Case cases[] = {{"gfm.distributionMap", "gfm.outputGuides", 1000},
                          {"hfg.distributionMultiplier", "hfg.outputHair", 4000}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.output);
        const std::shared_ptr<Hair> before = GetPlugHair(c.output);
        ASSERT_NE(before, nullptr);
        const std::array<int, 2> white = RootsPerHalf(*before);
        EXPECT_GT(white[0] + white[1], c.candidates * 9 / 10) << "an unconnected map keeps about every candidate";

        ASSERT_TRUE(Mel(std::string("connectAttr texture.outColor ") + c.map));
        const std::shared_ptr<Hair> after = GetPlugHair(c.output);
        ASSERT_NE(after, nullptr);
        const std::array<int, 2> textured = RootsPerHalf(*after);
        // The texture is filtered across its two pixels: each half keeps between its own grey and their mean.
        const float half = 0.5f * float(white[0] + white[1]);
        const float middle = 0.5f * (Left + Right);
        const float kept[2] = {float(textured[0]) / half, float(textured[1]) / half};
        EXPECT_GT(kept[0], Left - 0.05f) << textured[0] << " of about " << half << " on the left";
        EXPECT_LT(kept[0], middle) << textured[0] << " of about " << half << " on the left";
        EXPECT_GT(kept[1], middle) << textured[1] << " of about " << half << " on the right";
        EXPECT_LT(kept[1], Right + 0.05f) << textured[1] << " of about " << half << " on the right";
    }
}

} // namespace TexturedMapNodeTests
