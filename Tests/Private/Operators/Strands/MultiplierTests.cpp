#include "Private/Hair/StrandIdUtilities.h"
#include "Private/Operators/Strands/Multiplier.h"
#include "Tests/Private/Operators/OperatorHairBuilders.h"
#include "Tests/Private/TestMeshes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace MultiplierTests
{

namespace
{

using namespace HairTestSupport;
using namespace OperatorHairBuilders;
using Zantiv::Hirsuvel::HashIntPair;
using Zantiv::Hirsuvel::Multiplier;
using Zantiv::Hirsuvel::StrandChannelSelector;
using StrandDataType = IHair::StrandDataType;
namespace Space = Zantiv::Hirsuvel;

// Upright strands of count points at x = 10 i, ids 40 + i, groups 1 + i.
void FillSource(TestHair& hair, int strands, int points)
{
    std::vector<std::vector<Vector3>> lines;
    std::vector<unsigned> ids;
    std::vector<int> groups;
    for (int s = 0; s < strands; ++s)
    {
        lines.push_back(Line(Vector3(10.0f * float(s), 0, 0), Vector3(0, 0, 1), points));
        ids.push_back(40u + unsigned(s));
        groups.push_back(1 + s);
    }
    FillHair(hair, lines);
    SetIds(hair, ids);
    SetGroups(hair, groups);
}

std::vector<std::vector<Vector3>> ReadAllStrands(const IHair& hair)
{
    std::vector<std::vector<Vector3>> strands;
    for (int s = 0; s < hair.GetStrandCount(); ++s)
    {
        strands.push_back(ReadStrand(hair, s, Space::CoordinateSpace_Object));
    }
    return strands;
}

TEST(Multiplier, Definition)
{
    const auto& definition = Multiplier::GetDefinition();
    EXPECT_STREQ(definition.GetName(), "Multiplier");
    EXPECT_EQ(definition.type, 20);
    ASSERT_EQ(definition.GetParameterCount(), 21);
    EXPECT_STREQ(definition.parameters[15].name, "twistCurve");
    EXPECT_EQ(definition.parameters[15].type, Zantiv::Core::ParameterType_FloatArray);
}

TEST(Multiplier, CopiesWithSpreadAndFluffFromTheSeed)
{
    TestHair source;
    FillSource(source, 1, 2);
    TestHair target;
    Multiplier multiplier;
    multiplier.SetFloat(Multiplier::Parameter_SpreadRoot, 1.0f);
    multiplier.SetFloat(Multiplier::Parameter_SpreadTip, 3.0f);
    multiplier.SetFloat(Multiplier::Parameter_FluffRoot, 2.0f);
    multiplier.SetFloat(Multiplier::Parameter_FluffTip, 2.0f);
    multiplier.SetFloat(Multiplier::Parameter_ShiftRoot, 0.5f);
    multiplier.Apply(source, target, nullptr);

    ASSERT_EQ(target.GetStrandCount(), 3);
    ASSERT_EQ(target.GetVertexCount(), 6);
    // The strand runs along +Z: its frame has X = +X and Y = +Y. Each copy draws r1 and r2 in [-0.5, 0.5]: the
    // root moves by (spreadRoot r1 + shiftRoot, fluffRoot r2), the tip by (spreadTip r1, fluffTip r2).
    std::vector<std::vector<Vector3>> copies;
    for (int k = 0; k < 3; ++k)
    {
        const std::vector<Vector3> copy = ReadStrand(target, k, Space::CoordinateSpace_Object);
        const float r1 = copy[0][0] - 0.5f;
        const float r2 = copy[0][1] / 2.0f;
        EXPECT_LE(std::abs(r1), 0.5f);
        EXPECT_LE(std::abs(r2), 0.5f);
        EXPECT_EQ(copy[0][2], 0.0f);
        ExpectNear(copy[1], Vector3(3.0f * r1, 2.0f * r2, 1.0f));
        copies.push_back(copy);
    }
    EXPECT_NE(copies[0][0], copies[1][0]);
    EXPECT_NE(copies[1][0], copies[2][0]);
    // The draws follow the seed: the same seed gives the same copies bit for bit, another seed other copies.
    TestHair again;
    multiplier.Apply(source, again, nullptr);
    TestHair reseeded;
    multiplier.SetInt(Multiplier::Parameter_RandomSeed, 2);
    multiplier.Apply(source, reseeded, nullptr);
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(ReadStrand(again, k, Space::CoordinateSpace_Object), copies[std::size_t(k)]);
        EXPECT_NE(ReadStrand(reseeded, k, Space::CoordinateSpace_Object)[0], copies[std::size_t(k)][0]);
    }
    EXPECT_EQ(ReadIds(target), (std::vector<unsigned>{unsigned(HashIntPair(40, 0)), unsigned(HashIntPair(40, 1)),
                                                      unsigned(HashIntPair(40, 2))}));
    EXPECT_EQ(ReadGroups(target), (std::vector<int>{1, 0, 0}));
}

TEST(Multiplier, TwistTurnsCopiesHalfWayAtTheTip)
{
    TestHair source;
    FillSource(source, 1, 3);
    TestHair target;
    Multiplier multiplier;
    multiplier.SetFloat(Multiplier::Parameter_SpreadRoot, 1.0f);
    multiplier.SetFloat(Multiplier::Parameter_SpreadTip, 1.0f);
    multiplier.SetFloat(Multiplier::Parameter_FluffTip, 0.0f);
    multiplier.SetFloat(Multiplier::Parameter_Twist, 1.0f);
    multiplier.SetInt(Multiplier::Parameter_Copies, 5);
    multiplier.Apply(source, target, nullptr);
    ASSERT_EQ(target.GetStrandCount(), 5);
    for (int k = 0; k < 5; ++k)
    {
        const std::vector<Vector3> copy = ReadStrand(target, k, Space::CoordinateSpace_Object);
        const Vector3 rootOffset = copy[0] - Vector3(0, 0, 0);
        const Vector3 tipOffset = copy[2] - Vector3(0, 0, 2);
        ExpectNear(tipOffset, -rootOffset, 1e-5f);
        // Half way up the copy has turned a quarter turn.
        const Vector3 middleOffset = copy[1] - Vector3(0, 0, 1);
        EXPECT_NEAR(middleOffset.dot(rootOffset), 0.0f, 1e-5f);
        EXPECT_NEAR(middleOffset.length(), rootOffset.length(), 1e-5f);
    }
}

TEST(Multiplier, ChoosingPassThroughAndPreservedOriginals)
{
    TestHair source;
    FillSource(source, 3, 4);
    AddChannel(source, StrandDataType::PerStrand, u"copies", {1.0f, 0.2f, -1.0f});
    AddChannel(source, StrandDataType::PerVertex, u"v", {0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23});
    TestHair target;
    Multiplier multiplier;
    multiplier.SetCopiesChannel(StrandChannelSelector{StrandChannelSelector::Type_PerStrand, 0});
    multiplier.SetString(Multiplier::Parameter_StrandGroupPattern, L"1,3");
    multiplier.SetBool(Multiplier::Parameter_PreserveOriginalStrand, true);
    multiplier.SetInt(Multiplier::Parameter_ResultStrandGroup, 9);
    multiplier.Apply(source, target, nullptr);

    // Strand 0: 3 outputs, the first unchanged; strand 1 (outside the pattern): passes through; strand 2: its
    // count scales to a negative number and it disappears.
    ASSERT_EQ(target.GetStrandCount(), 4);
    const auto outputs = ReadAllStrands(target);
    const auto inputs = ReadAllStrands(source);
    EXPECT_EQ(outputs[0], inputs[0]);
    EXPECT_NE(outputs[1], inputs[0]);
    EXPECT_EQ(outputs[3], inputs[1]);
    EXPECT_EQ(ReadIds(target)[3], unsigned(HashIntPair(41, 0)));
    EXPECT_EQ(ReadGroups(target), (std::vector<int>{1, 9, 9, 2}));
    // Channel values follow their strands.
    EXPECT_EQ(ReadChannel(target, StrandDataType::PerStrand, 0), (std::vector<float>{1.0f, 1.0f, 1.0f, 0.2f}));
    const std::vector<float> perVertex = ReadChannel(target, StrandDataType::PerVertex, 0);
    EXPECT_EQ(std::vector<float>(perVertex.begin() + 4, perVertex.begin() + 8), (std::vector<float>{0, 1, 2, 3}));
    EXPECT_EQ(std::vector<float>(perVertex.begin() + 12, perVertex.end()), (std::vector<float>{10, 11, 12, 13}));

    // Probability 0: nothing is chosen, every strand passes through.
    multiplier.SetFloat(Multiplier::Parameter_Probability, 0.0f);
    multiplier.SetString(Multiplier::Parameter_StrandGroupPattern, L"");
    multiplier.SetCopiesChannel(StrandChannelSelector{});
    multiplier.Apply(source, target, nullptr);
    EXPECT_EQ(ReadAllStrands(target), inputs);
}

TEST(Multiplier, StrandGroupsAppearWhenMultiplyingAndWidthsNeedBothHairs)
{
    TestHair source;
    FillHair(source, {Line(Vector3(0, 0, 0), Vector3(0, 0, 1), 3)});
    SetWidths(source, {1, 2, 3});
    TestHair target;
    Multiplier multiplier;
    multiplier.SetInt(Multiplier::Parameter_Copies, 2);
    multiplier.SetInt(Multiplier::Parameter_ResultStrandGroup, 4);
    multiplier.Apply(source, target, nullptr);
    ASSERT_TRUE(target.HasStrandGroups());
    EXPECT_EQ(ReadGroups(target), (std::vector<int>{0, 4}));
    EXPECT_FALSE(target.HasWidths());

    TestHair withWidths;
    withWidths.SetHasWidths(true);
    multiplier.Apply(source, withWidths, nullptr);
    EXPECT_EQ(ReadWidths(withWidths), (std::vector<float>{1, 2, 3, 1, 2, 3}));
}

TEST(Multiplier, KeyedByStrandIdsAndLengthsPreserved)
{
    TestHair source;
    FillSource(source, 2, 5);
    TestHair target;
    Multiplier multiplier;
    multiplier.SetFloat(Multiplier::Parameter_Twist, 0.7f);
    multiplier.Apply(source, target, nullptr);
    const auto first = ReadAllStrands(target);

    // Adding a strand before the others does not change their copies.
    TestHair more;
    FillHair(more, {Line(Vector3(-5, 0, 0), Vector3(0, 0, 1), 5), Line(Vector3(0, 0, 0), Vector3(0, 0, 1), 5),
                    Line(Vector3(10, 0, 0), Vector3(0, 0, 1), 5)});
    SetIds(more, {7, 40, 41});
    TestHair moreTarget;
    multiplier.Apply(more, moreTarget, nullptr);
    const auto second = ReadAllStrands(moreTarget);
    for (std::size_t k = 0; k < first.size(); ++k)
    {
        EXPECT_EQ(second[3 + k], first[k]);
    }

    multiplier.SetBool(Multiplier::Parameter_PreserveStrandLengths, true);
    multiplier.Apply(source, target, nullptr);
    for (const auto& strand : ReadAllStrands(target))
    {
        for (std::size_t j = 1; j < strand.size(); ++j)
        {
            EXPECT_NEAR((strand[j] - strand[j - 1]).length(), 1.0f, 1e-4f);
        }
    }
}

TEST(Multiplier, RegroundingAndHangingStrands)
{
    InMemoryPolygonMeshSA plane = MakePlaneMesh(40.0f, 40.0f, 2, 2);
    TestHair source;
    // A strand rooted on the plane and a side strand hanging on it.
    FillHair(source, {{Vector3(1, 0, 1), Vector3(1, 1, 1), Vector3(1, 2, 1)}, {Vector3(0, 0, 0), Vector3(1, 0, 0)}});
    EnableSurfaceDependency(source);
    const std::vector<MeshSurfacePosition> positions{{0, Vector3(0.3f, 0.3f, 0.4f)}, {0, Vector3(0.5f, 1, -1)}};
    source.SetSurfaceDependencies(0, 2, positions.data());
    SetGroups(source, {1, 2});

    TestHair target;
    Multiplier multiplier;
    multiplier.SetString(Multiplier::Parameter_StrandGroupPattern, L"1");
    multiplier.SetFloat(Multiplier::Parameter_SpreadRoot, 2.0f);
    multiplier.SetBool(Multiplier::Parameter_GroundGenStrands, true);
    multiplier.SetBool(Multiplier::Parameter_PreserveOriginalStrand, true);
    multiplier.Apply(source, target, &plane);
    ASSERT_EQ(target.GetStrandCount(), 4);
    // The hanging strand passes through and hangs on the first output of its parent.
    const std::vector<MeshSurfacePosition> surface = ReadSurface(target);
    EXPECT_EQ(surface[3].faceIndex, 0);
    EXPECT_EQ(surface[3].barycentricCoordinate, Vector3(0.5f, 1, -1));
    // The original keeps its root; the copies are pulled back onto the plane.
    EXPECT_EQ(ReadStrand(target, 0, Space::CoordinateSpace_Object)[0], Vector3(1, 0, 1));
    for (int k = 1; k < 3; ++k)
    {
        EXPECT_NEAR(ReadStrand(target, k, Space::CoordinateSpace_Object)[0][1], 0.0f, 1e-5f);
    }
}

} // namespace

} // namespace MultiplierTests
