// The renderer stand-in's own calls: the scene as text, and plug-ins loaded by path with their procedural node
// types expanded as a render does.
#include <ai.h>
#include <ai/AiHost.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace AiHostTests
{

TEST(AiHost, TheTextHasABlockPerNode)
{
    ArnoldHost::Reset();
    AtNode* shader = AiNode(nullptr, "shading_group", "skin");
    AtNode* hair = AiNode(nullptr, "curves", "hair");
    AiNodeSetPtr(hair, "shader", shader);
    AiNodeDeclare(hair, "label", "constant STRING");
    AiNodeSetStr(hair, "label", "say \"hi\" \\ bye");
    AiNodeDeclare(hair, "never_set", "uniform FLOAT");
    AiNodeSetStr(hair, "basis", "linear");
    AtArray* points = AiArrayAllocate(2, 2, AI_TYPE_VECTOR);
    AiArraySetVec(points, 3, AtVector(0.1f, -2.5f, 1e-7f));
    AiNodeSetArray(hair, "points", points);
    AiNodeSetBool(hair, "matte", true);
    AiNodeSetByte(hair, "visibility", 1);
    EXPECT_EQ(ArnoldHost::DumpText(), "shading_group {\n"
                                      " name skin\n"
                                      "}\n"
                                      "curves {\n"
                                      " name hair\n"
                                      " shader NODE 1 1 skin\n"
                                      " label STRING 1 1 \"say \\\"hi\\\" \\\\ bye\"\n"
                                      " basis ENUM 1 1 linear\n"
                                      " points VECTOR 2 2 0 0 0 0 0 0 0 0 0 0.1 -2.5 1e-07\n"
                                      " matte BOOL 1 1 true\n"
                                      " visibility BYTE 1 1 1\n"
                                      "}\n");
}

TEST(AiHost, ProceduralsAreLoadedByPathAndExpanded)
{
    ArnoldHost::Reset();
    std::vector<std::string> types;
    std::string error;
    ASSERT_TRUE(ArnoldHost::LoadPlugin(HV_TEST_PROCEDURAL, error, &types)) << error;
    EXPECT_EQ(types, (std::vector<std::string>{"test_proc", "throwing_proc"}));
    EXPECT_FALSE(ArnoldHost::LoadPlugin(HV_TEST_PROCEDURAL, error)) << "its types are registered already";

    AtNode* procedural = AiNode(nullptr, "test_proc", "proc");
    EXPECT_EQ(AiNodeGetInt(procedural, "count"), 1) << "the declared default";
    EXPECT_TRUE(AiNodeHasParameter(procedural, "matrix")) << "a shape's parameters";
    AiNodeSetInt(procedural, "count", 2);
    std::vector<AtNode*> made;
    ASSERT_TRUE(ArnoldHost::ExpandProcedural(procedural, &made, error)) << error;
    ASSERT_EQ(made.size(), 2u);
    EXPECT_STREQ(AiNodeGetName(made[1]), "made1");
    EXPECT_EQ(AiNodeGetParent(made[1]), procedural);

    AiNodeSetInt(procedural, "count", -1);
    EXPECT_FALSE(ArnoldHost::ExpandProcedural(procedural, &made, error)) << "Init failed";
    AtNode* throwing = AiNode(nullptr, "throwing_proc", "thrower");
    EXPECT_FALSE(ArnoldHost::ExpandProcedural(throwing, &made, error));
    EXPECT_NE(error.find("no nodes today"), std::string::npos) << error;
    AtNode* curves = AiNode(nullptr, "curves", "plain");
    EXPECT_FALSE(ArnoldHost::ExpandProcedural(curves, &made, error)) << "no procedural";

    // A new scene forgets the plug-in's types.
    ArnoldHost::Reset();
    EXPECT_EQ(AiNodeEntryLookUp("test_proc"), nullptr);
    EXPECT_NE(AiNodeEntryLookUp("curves"), nullptr);
}

TEST(AiHost, LibrariesThatGiveNoNodeTypesAreRefused)
{
    ArnoldHost::Reset();
    std::string error;
    EXPECT_FALSE(ArnoldHost::LoadPlugin("/no/such/library.so", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ArnoldHost::LoadPlugin(HV_NO_LOADER_LIBRARY, error));
    EXPECT_NE(error.find("has no NodeLoader"), std::string::npos) << error;
}

} // namespace AiHostTests
