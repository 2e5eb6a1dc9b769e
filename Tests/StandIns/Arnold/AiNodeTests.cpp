// Nodes of the renderer stand-in: names, declared parameters, typed sets and gets with their defaults, enums, and
// arrays handed to nodes.
#include <ai.h>
#include <ai/AiHost.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace AiNodeTests
{
namespace
{
std::vector<std::string> Errors()
{
    return ArnoldHost::MessageTexts(ArnoldHost::Severity::Error);
}
} // namespace

TEST(AiNode, NamesAreUniqueAndTypesRegistered)
{
    ArnoldHost::Reset();
    AtNode* first = AiNode(nullptr, "curves", "hair");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AiNode(nullptr, "curves", "hair"), nullptr) << "a name in use";
    EXPECT_EQ(AiNode(nullptr, "no_such_type", "other"), nullptr);
    AtNode* unnamed = AiNode(nullptr, "curves", "", first);
    EXPECT_STREQ(AiNodeGetName(unnamed), "curves_1");
    EXPECT_EQ(AiNodeGetParent(unnamed), first);
    EXPECT_EQ(AiNodeLookUpByName(nullptr, "hair"), first);
    EXPECT_EQ(Errors().size(), 2u);
    EXPECT_TRUE(AiNodeDestroy(first));
    EXPECT_FALSE(AiNodeDestroy(first));
    EXPECT_STREQ(AiNodeGetName(first), "") << "a destroyed node is not read";
    EXPECT_EQ(ArnoldHost::Nodes(), std::vector<const AtNode*>{unnamed});
}

TEST(AiNode, DeclarationsMakeParameters)
{
    ArnoldHost::Reset();
    AtNode* node = AiNode(nullptr, "curves", "hair");
    struct Case
    {
        const char* name;
        const char* declaration;
        bool declared;
    };
    const Case cases[] = {{"curve_id", "uniform UINT", true},
                          {"uvs_u", "varying FLOAT", true},
                          {"label", "constant STRING", true},
                          {"weights", "constant ARRAY FLOAT", true},
                          {"curve_id", "uniform UINT", false},
                          {"points", "vertex VECTOR", false},
                          {"bad_class", "sometimes FLOAT", false},
                          {"bad_type", "uniform COLOR", false},
                          {"strings", "uniform STRING", false},
                          {"trailing", "constant INT extra", false},
                          {"", "constant INT", false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(AiNodeDeclare(node, c.name, c.declaration), c.declared) << c.name << " " << c.declaration;
    }
    AiNodeSetArray(node, "curve_id", AiArrayAllocate(2, 1, AI_TYPE_UINT));
    EXPECT_EQ(AiArrayGetNumElements(AiNodeGetArray(node, "curve_id")), 2u);
    AiNodeSetArray(node, "uvs_u", AiArrayAllocate(2, 1, AI_TYPE_UINT));
    EXPECT_EQ(AiNodeGetArray(node, "uvs_u"), nullptr) << "an array of another type is refused";
    AiNodeSetStr(node, "label", "a \"quoted\" label");
    EXPECT_STREQ(AiNodeGetStr(node, "label"), "a \"quoted\" label");
    EXPECT_EQ(ArnoldHost::ParameterNames(node), (std::vector<std::string>{"curve_id", "uvs_u", "label", "weights"}));
}

TEST(AiNode, SetsAndGetsCheckTheParameterAndItsType)
{
    ArnoldHost::Reset();
    AtNode* node = AiNode(nullptr, "curves", "hair");
    EXPECT_EQ(AiNodeGetByte(node, "visibility"), AI_RAY_ALL) << "defaults before a set";
    EXPECT_TRUE(AiNodeGetBool(node, "opaque"));
    EXPECT_STREQ(AiNodeGetStr(node, "basis"), "bezier");
    EXPECT_TRUE(Errors().empty());
    AiNodeSetStr(node, "basis", "catmull-rom");
    AiNodeSetStr(node, "basis", "spiral");
    EXPECT_STREQ(AiNodeGetStr(node, "basis"), "catmull-rom") << "not an enum value";
    AiNodeSetFlt(node, "visibility", 1.0f);
    AiNodeSetInt(node, "no_such_parameter", 1);
    EXPECT_EQ(AiNodeGetByte(node, "visibility"), AI_RAY_ALL);
    EXPECT_STREQ(AiNodeGetStr(node, "no_such_parameter"), "");
    EXPECT_EQ(Errors().size(), 4u);
    AtMatrix moved;
    moved.data[3][1] = 2.0f;
    AiNodeSetMatrix(node, "matrix", moved);
    EXPECT_EQ(AiArrayGetNumElements(AiNodeGetArray(node, "matrix")), 1u) << "the matrix array of a shape";
    EXPECT_EQ(AiNodeGetMatrix(node, "matrix").data[3][1], 2.0f);
    AiNodeSetPtr(node, "shader", node);
    EXPECT_EQ(AiNodeGetPtr(node, "shader"), node);
    EXPECT_EQ(ArnoldHost::ParameterNames(node), (std::vector<std::string>{"basis", "matrix", "shader"}));
}

} // namespace AiNodeTests
