// The hair translator of Arnold for Maya, loaded by path into the translator layer's stand-in: the attributes it
// adds, the arrays of the curves node for each basis and mode, motion keys, orientations, strands below the point
// minimum, refused motion keys, and its messages.
#include "Tests/Plugins/Autodesk/Maya/BridgeTestSupport.h"

#include <mtoa/MtoaHost.h>

#include <maya/MDagPath.h>
#include <maya/MFnDependencyNode.h>

#include <gtest/gtest.h>

#include <cmath>

namespace HirsuvelTranslatorTests
{
using namespace BridgeTestSupport;

namespace
{

const char* const LinearMinimum = "[Hirsuvel] A minimum of 2 curve points is required for linear basis!";
const char* const CubicMinimum = "[Hirsuvel] A minimum of 4 curve points is required for non-linear basis!";

class Translator : public BridgeTest
{
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        MtoaHost::UnloadExtensions();
        MtoaHost::SetMotionSteps(1);
        std::string error;
        ASSERT_TRUE(MtoaHost::LoadExtension(BridgeFile("HirsuvelTranslator.so"), error)) << error;
    }
    void TearDown() override
    {
        translator_.reset();
        MtoaHost::UnloadExtensions();
        MtoaHost::SetMotionSteps(1);
        BridgeTest::TearDown();
    }

    /// Exports the shape through a new translator (kept in translator_): its curves node.
    AtNode* Export(const std::string& shape)
    {
        MSelectionList list;
        MDagPath path;
        EXPECT_TRUE(list.add(shape.c_str()) && list.getDagPath(0, path)) << shape;
        std::string error;
        translator_ = MtoaHost::MakeTranslator(path, error);
        EXPECT_TRUE(translator_) << error;
        AtNode* node = translator_ ? MtoaHost::Export(*translator_, error) : nullptr;
        EXPECT_NE(node, nullptr) << error;
        return node;
    }

    MtoaHost::TranslatorPointer translator_;
};

} // namespace

TEST_F(Translator, AddsItsAttributesToHairShapes)
{
    ASSERT_TRUE(MakeShape("hairs"));
    EXPECT_EQ(Zantiv::Testing::MelText("attributeQuery -n hairsShape -le aiMode"), "ribbon:thick:oriented");
    EXPECT_EQ(Zantiv::Testing::MelText("attributeQuery -n hairsShape -le aiBasis"), "linear:catmull-rom");
    for (const char* attribute : {"aiMode", "aiBasis", "aiMinPixelWidth", "aiMatte"})
    {
        EXPECT_EQ(Zantiv::Testing::MelText(std::string("getAttr hairsShape.") + attribute), "0") << attribute;
    }
    for (const char* attribute : {"aiSelfShadows", "aiReceiveShadows", "aiOpaque"})
    {
        EXPECT_EQ(Zantiv::Testing::MelText(std::string("getAttr hairsShape.") + attribute), "1") << attribute;
    }
    EXPECT_EQ(MtoaHost::TranslatedTypes(), (std::vector<std::string>{"HairShape"}));
}

TEST_F(Translator, BasisAndModeSizeTheArrays)
{
    // Strands of 4 and 5 points: V = 9, S = 2.
    Recipe().strands = {Straight(4), Straight(5, 1.0f)};
    ASSERT_TRUE(MakeShape("hairs"));
    struct Case
    {
        int basis, mode;
        const char *basisName, *modeName;
        std::vector<std::uint32_t> numPoints;
        std::uint32_t points, orientations;
    };
    const Case cases[] = {{0, 0, "linear", "ribbon", {4, 5}, 9, 0},
                          {0, 2, "linear", "oriented", {4, 5}, 9, 0},
                          {1, 0, "catmull-rom", "ribbon", {6, 7}, 13, 0},
                          {1, 1, "catmull-rom", "thick", {6, 7}, 13, 0},
                          {1, 2, "catmull-rom", "oriented", {6, 7}, 13, 13}};
    for (const Case& c : cases)
    {
        const std::string what = std::string(c.basisName) + " " + c.modeName;
        ASSERT_TRUE(Mel("setAttr hairsShape.aiBasis " + std::to_string(c.basis)));
        ASSERT_TRUE(Mel("setAttr hairsShape.aiMode " + std::to_string(c.mode)));
        ArnoldHost::Reset();
        AtNode* node = Export("hairsShape");
        ASSERT_NE(node, nullptr);
        EXPECT_STREQ(AiNodeGetStr(node, "basis"), c.basisName) << what;
        EXPECT_STREQ(AiNodeGetStr(node, "mode"), c.modeName) << what;
        EXPECT_EQ(UInts(AiNodeGetArray(node, "num_points")), c.numPoints) << what;
        EXPECT_EQ(AiArrayGetNumElements(AiNodeGetArray(node, "points")), c.points) << what;
        EXPECT_EQ(AiArrayGetNumElements(AiNodeGetArray(node, "radius")), 9u) << what;
        EXPECT_EQ(AiArrayGetNumElements(AiNodeGetArray(node, "orientations")), c.orientations) << what;
        EXPECT_EQ(UInts(AiNodeGetArray(node, "curve_id")), (std::vector<std::uint32_t>{0, 1})) << what;
        const std::vector<AtVector> points = Vectors(AiNodeGetArray(node, "points"));
        if (c.basis == 1)
        {
            // Each strand between a copy of its first and of its last point.
            ExpectVector(points[0], Vector3(0, 0, 0), what);
            ExpectVector(points[1], Vector3(0, 0, 0), what);
            ExpectVector(points[4], Vector3(0, 3, 0), what);
            ExpectVector(points[5], Vector3(0, 3, 0), what);
            ExpectVector(points[6], Vector3(1, 0, 0), what);
            ExpectVector(points[12], Vector3(1, 4, 0), what);
        }
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(Translator, EveryMotionStepFillsItsKey)
{
    // Points move along x with the time; catmull-rom and oriented, so E = 2 for the one strand of 4 points.
    Recipe().strands = {Straight(4)};
    Recipe().widths = {0.1f, 0.2f, 0.3f, 0.4f};
    Recipe().edit = [](Hair& hair, double time)
    {
        std::vector<Vector3> points(4);
        hair.GetVertices(0, 4, points.data(), Zantiv::Hirsuvel::CoordinateSpace_Object);
        for (Vector3& p : points)
        {
            p[0] += float(time);
        }
        hair.SetVertices(0, 4, points.data(), Zantiv::Hirsuvel::CoordinateSpace_Object);
    };
    ASSERT_TRUE(MakeShape("hairs"));
    ASSERT_TRUE(Mel("setAttr hairsShape.aiBasis 1; setAttr hairsShape.aiMode 2; currentTime 10"));
    MtoaHost::SetMotionSteps(3);
    AtNode* node = Export("hairsShape");
    ASSERT_NE(node, nullptr);
    const AtArray* points = AiNodeGetArray(node, "points");
    ASSERT_EQ(AiArrayGetNumKeys(points), 3);
    ASSERT_EQ(AiArrayGetNumElements(points), 6u);
    EXPECT_EQ(AiArrayGetNumKeys(AiNodeGetArray(node, "orientations")), 3);
    EXPECT_EQ(AiArrayGetNumKeys(AiNodeGetArray(node, "matrix")), 3);
    EXPECT_EQ(Floats(AiNodeGetArray(node, "radius")), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    for (std::uint32_t key = 0; key < 3; ++key)
    {
        // Steps at frames 9.5, 10 and 10.5; key k starts at element k·(V + E).
        const float x = 9.5f + 0.5f * float(key);
        ExpectVector(AiArrayGetVec(points, key * 6), Vector3(x, 0, 0), "key " + std::to_string(key));
        ExpectVector(AiArrayGetVec(points, key * 6 + 5), Vector3(x, 3, 0), "key " + std::to_string(key));
    }
    EXPECT_EQ(Zantiv::Testing::MelText("currentTime -q"), "10");
}

TEST_F(Translator, OrientationsTurnWithTheRotationAngle)
{
    // A strand rising along +Z that bends towards +X at its tip: the up vector decides the first orientations.
    const std::vector<Vector3> strand = {Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(0, 0, 2), Vector3(1, 0, 3)};
    struct Case
    {
        const char* what;
        std::vector<float> angles;
        Vector3 first;
    };
    const float quarter = 1.5707964f;
    const Case cases[] = {{"no angles: up = frame Y", {}, Vector3(1, 0, 0)},
                          {"angle pi/2: up = frame Y", {quarter}, Vector3(1, 0, 0)},
                          {"angle 0: up = -frame X", {0.0f}, Vector3(0, 1, 0)}};
    for (const Case& c : cases)
    {
        Recipe().strands = {strand};
        Recipe().angles = c.angles;
        ArnoldHost::Reset();
        ASSERT_TRUE(Mel("file -f -new") && MakeShape("hairs"));
        ASSERT_TRUE(Mel("setAttr hairsShape.aiBasis 1; setAttr hairsShape.aiMode 2"));
        AtNode* node = Export("hairsShape");
        ASSERT_NE(node, nullptr);
        const std::vector<AtVector> orientations = Vectors(AiNodeGetArray(node, "orientations"));
        ASSERT_EQ(orientations.size(), 6u) << c.what;
        ExpectVector(orientations[0], c.first, c.what);
        ExpectVector(orientations[1], c.first, c.what);
        // The end copy carries the orientation of the strand's last point.
        EXPECT_EQ(orientations[5].x, orientations[4].x) << c.what;
        EXPECT_EQ(orientations[5].y, orientations[4].y) << c.what;
        EXPECT_EQ(orientations[5].z, orientations[4].z) << c.what;
    }
}

TEST_F(Translator, StrandsBelowThePointMinimumAreLeftOutOfEveryArray)
{
    Recipe().strands = {Straight(1), Straight(3, 1), Straight(4, 2), Straight(2, 3)};
    Recipe().widths = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    Recipe().roots = {Vector3(0.1f, 0.2f, 0), Vector3(0.3f, 0.4f, 0), Vector3(0.5f, 0.6f, 0), Vector3(0.7f, 0.8f, 0)};
    ASSERT_TRUE(MakeShape("hairs"));

    AtNode* node = Export("hairsShape");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(UInts(AiNodeGetArray(node, "curve_id")), (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(UInts(AiNodeGetArray(node, "num_points")), (std::vector<std::uint32_t>{3, 4, 2}));
    EXPECT_EQ(Floats(AiNodeGetArray(node, "radius")), (std::vector<float>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(AiArrayGetNumElements(AiNodeGetArray(node, "points")), 9u);
    EXPECT_EQ(AiArrayGetNumElements(AiNodeGetArray(node, "uvs")), 3u);
    EXPECT_EQ(AiArrayGetVec2(AiNodeGetArray(node, "uvs"), 0).x, 0.3f);
    EXPECT_EQ(Errors(), (std::vector<std::string>{LinearMinimum}));

    ArnoldHost::Reset();
    ASSERT_TRUE(Mel("setAttr hairsShape.aiBasis 1"));
    node = Export("hairsShape");
    EXPECT_EQ(UInts(AiNodeGetArray(node, "curve_id")), (std::vector<std::uint32_t>{2}));
    EXPECT_EQ(UInts(AiNodeGetArray(node, "num_points")), (std::vector<std::uint32_t>{6}));
    EXPECT_EQ(Floats(AiNodeGetArray(node, "radius")), (std::vector<float>{5, 6, 7, 8}));
    EXPECT_EQ(AiArrayGetNumElements(AiNodeGetArray(node, "points")), 6u);
    EXPECT_EQ(Count(Errors(), CubicMinimum), 3);
}

TEST_F(Translator, ReportsTheExportOnceAndFillsANodeOnce)
{
    Recipe().strands = {Straight(2)};
    ASSERT_TRUE(MakeShape("hairs"));
    AtNode* node = Export("hairsShape");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(ArnoldHost::MessageTexts(ArnoldHost::Severity::Info),
              (std::vector<std::string>{"[Hirsuvel] Export Hair Shape"}));
    const AtArray* points = AiNodeGetArray(node, "points");
    const std::string text = ArnoldHost::DumpText();
    translator_->Export(node);
    EXPECT_EQ(AiNodeGetArray(node, "points"), points);
    EXPECT_EQ(ArnoldHost::DumpText(), text);
    EXPECT_EQ(ArnoldHost::Messages().size(), 1u);
    // Without widths every radius is 0.5; without texture channels there are no uvs.
    EXPECT_EQ(Floats(AiNodeGetArray(node, "radius")), (std::vector<float>{0.5f, 0.5f}));
    EXPECT_EQ(AiNodeGetArray(node, "uvs"), nullptr);
}

TEST_F(Translator, TheTextOfOneShape)
{
    Recipe().strands = {{Vector3(0, 0, 0), Vector3(0, 1, 0)}};
    Recipe().widths = {0.25f, 0.125f};
    ASSERT_TRUE(MakeShape("hairs"));
    ASSERT_TRUE(Mel("setAttr hairsShape.aiMinPixelWidth 0.5"));
    ASSERT_NE(Export("hairsShape"), nullptr);
    EXPECT_EQ(ArnoldHost::DumpText(), "curves {\n"
                                      " name |hairs|hairsShape\n"
                                      " visibility BYTE 1 1 255\n"
                                      " self_shadows BOOL 1 1 true\n"
                                      " receive_shadows BOOL 1 1 true\n"
                                      " opaque BOOL 1 1 true\n"
                                      " matte BOOL 1 1 false\n"
                                      " matrix MATRIX 1 1 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n"
                                      " shader NODE 1 1 null\n"
                                      " curve_id UINT 1 1 0\n"
                                      " basis ENUM 1 1 linear\n"
                                      " min_pixel_width FLOAT 1 1 0.5\n"
                                      " mode ENUM 1 1 ribbon\n"
                                      " num_points UINT 1 1 2\n"
                                      " points VECTOR 2 1 0 0 0 0 1 0\n"
                                      " radius FLOAT 2 1 0.25 0.125\n"
                                      "}\n");
}

TEST_F(Translator, NodeChangedRebuildsOnlyForTheShapeItself)
{
    Recipe().strands = {Straight(2)};
    ASSERT_TRUE(MakeShape("hairs"));
    ASSERT_NE(Export("hairsShape"), nullptr);
    MObject shape = Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName("hairsShape");
    MObject source = Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName("hairsSource");
    MPlug plug = MFnDependencyNode(shape).findPlug("aiMode", true);
    translator_->NodeChanged(shape, plug);
    EXPECT_EQ(translator_->GetUpdateMode(), 1);
    translator_->NodeChanged(source, plug);
    EXPECT_EQ(translator_->GetUpdateMode(), 0);
    EXPECT_EQ(translator_->GetUpdateRequests(), 2);
}

TEST_F(Translator, EnumValuesOutsideTheTablesTakeTheDefaults)
{
    Recipe().strands = {Straight(4)};
    ASSERT_TRUE(MakeShape("hairs"));
    // Setting refuses values that name no field; a connection from a whole-number attribute passes them on.
    ASSERT_TRUE(Mel("createNode transform -n driver; addAttr -ln basis -at long driver; addAttr -ln mode -at long "
                    "driver; setAttr driver.basis 7; setAttr driver.mode -1"));
    ASSERT_TRUE(Mel("connectAttr driver.basis hairsShape.aiBasis; connectAttr driver.mode hairsShape.aiMode"));
    AtNode* node = Export("hairsShape");
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(AiNodeGetStr(node, "basis"), "linear");
    EXPECT_STREQ(AiNodeGetStr(node, "mode"), "ribbon");
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"[Hirsuvel] aiBasis has no value 7: linear is used",
                                                    "[Hirsuvel] aiMode has no value -1: ribbon is used"}));
}

TEST_F(Translator, AMotionStepWhoseHairChangedItsCountsIsRefused)
{
    // From the last step on, the hair has a second strand.
    Recipe().strands = {Straight(4)};
    Recipe().edit = [](Hair& hair, double time)
    {
        if (time > 10.2)
        {
            HairTestSupport::FillHair(hair, {Straight(4, 5.0f), Straight(4)}, Zantiv::Hirsuvel::CoordinateSpace_Object);
        }
    };
    ASSERT_TRUE(MakeShape("hairs"));
    ASSERT_TRUE(Mel("currentTime 10"));
    MtoaHost::SetMotionSteps(3);
    AtNode* node = Export("hairsShape");
    ASSERT_NE(node, nullptr);
    const std::vector<AtVector> points = Vectors(AiNodeGetArray(node, "points"));
    ASSERT_EQ(points.size(), 12u);
    for (std::size_t i = 0; i < 4; ++i)
    {
        ExpectVector(points[8 + i], Vector3(0, float(i), 0), "key 2 repeats key 1");
    }
    EXPECT_EQ(Errors(), (std::vector<std::string>{"[Hirsuvel] The hair changed its strands or point counts at motion "
                                                  "step 2: the step repeats the one before it"}));
}

TEST_F(Translator, AShapeWithoutStrandsGivesEmptyArrays)
{
    ASSERT_TRUE(Mel("createNode transform -n bare; createNode HairShape -n bareShape -p bare"));
    AtNode* node = Export("bareShape");
    ASSERT_NE(node, nullptr);
    for (const char* array : {"num_points", "curve_id", "points", "radius"})
    {
        ASSERT_NE(AiNodeGetArray(node, array), nullptr) << array;
        EXPECT_EQ(AiArrayGetNumElements(AiNodeGetArray(node, array)), 0u) << array;
    }
    EXPECT_TRUE(Errors().empty());
}

} // namespace HirsuvelTranslatorTests
