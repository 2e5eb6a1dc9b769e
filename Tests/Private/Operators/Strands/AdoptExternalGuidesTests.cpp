#include "Tests/Private/Operators/OperatorHairBuilders.h"
#include "Tests/Private/Operators/OperatorTestSupport.h"

#include "Private/Operators/Strands/AdoptExternalGuides.h"

#include <gtest/gtest.h>

namespace AdoptExternalGuidesTests
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;
using HairTestSupport::TestHair;

// Strands of n points along +Y at the given roots.
void Fill(TestHair& hair, const std::vector<Vector3>& roots, int n)
{
    std::vector<std::vector<Vector3>> strands;
    for (const Vector3& root : roots)
    {
        strands.push_back(OperatorTestSupport::StraightStrand(root, Vector3(0, 1, 0), n, 0.5f));
    }
    HairTestSupport::FillHair(hair, strands, CoordinateSpace_Object);
}

const std::vector<Vector3> ReferenceRoots{Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(0, 0, 2), Vector3(2, 0, 2)};

TEST(AdoptExternalGuides, DefinitionKeepsItsStoredTable)
{
    const Zantiv::Core::OperatorDefinition& definition = AdoptExternalGuides::GetDefinition();
    EXPECT_STREQ(definition.GetName(), "AdoptExternalGuides");
    EXPECT_EQ(definition.type, 33);
    ASSERT_EQ(definition.GetParameterCount(), 4);
    EXPECT_STREQ(definition.GetParameterDefinition(3).name, "matchControlStrandsByDistance");
    EXPECT_EQ(definition.GetParameterDefinition(1).kind, Zantiv::Core::ParameterKind_Amount);
}

TEST(AdoptExternalGuides, GuidesFollowTheControlGuides)
{
    for (bool byDistance : {false, true})
    {
        TestHair hair;
        Fill(hair, {Vector3(0.5f, 0, 0.7f), Vector3(1.2f, 0, 1.5f), Vector3(0.3f, 0, 1.1f)}, 6);
        TestHair reference;
        Fill(reference, ReferenceRoots, 4);
        TestHair control;
        std::vector<Vector3> moved;
        for (const Vector3& root : ReferenceRoots)
        {
            moved.push_back(root + Vector3(0, 1, 0));
        }
        // Stored in another order: pairing by distance finds the strands again.
        if (byDistance)
        {
            std::reverse(moved.begin(), moved.end());
        }
        Fill(control, moved, 4);
        AdoptExternalGuides adopt;
        adopt.SetBool(AdoptExternalGuides::Parameter_MatchControlStrandsByDistance, byDistance);
        ASSERT_TRUE(adopt.CreateBindings(hair, reference, control, StrandTransform::Identity()));
        const auto before = OperatorTestSupport::ReadAll(hair, CoordinateSpace_Object);
        ASSERT_TRUE(adopt.Apply(hair, control, nullptr, StrandTransform::Identity()));
        const auto after = OperatorTestSupport::ReadAll(hair, CoordinateSpace_Object);
        for (std::size_t s = 0; s < after.size(); ++s)
        {
            ExpectNear(after[s][0], before[s][0], 1e-6f);
            for (std::size_t i = 1; i < after[s].size(); ++i)
            {
                ExpectNear(after[s][i], before[s][i] + Vector3(0, 1, 0), 1e-4f);
            }
        }
        // Control equal to the reference: nothing moves.
        TestHair fresh;
        Fill(fresh, {Vector3(0.5f, 0, 0.7f)}, 6);
        AdoptExternalGuides still;
        ASSERT_TRUE(still.CreateBindings(fresh, reference, reference, StrandTransform::Identity()));
        ASSERT_TRUE(still.Apply(fresh, reference, nullptr, StrandTransform::Identity()));
        ExpectNear(HairTestSupport::ReadStrand(fresh, 0, CoordinateSpace_Object)[5], Vector3(0.5f, 2.5f, 0.7f), 1e-5f);
    }
}

TEST(AdoptExternalGuides, RefusedBindingsAndControls)
{
    ReportCapture capture;
    TestHair hair;
    Fill(hair, {Vector3(1, 0, 1)}, 4);
    TestHair two;
    Fill(two, {Vector3(0, 0, 0), Vector3(2, 0, 0)}, 4);
    AdoptExternalGuides adopt;
    EXPECT_FALSE(adopt.CreateBindings(hair, two, two, StrandTransform::Identity()));
    ASSERT_FALSE(capture.log.messages.empty());
    EXPECT_EQ(capture.log.messages.back(), L"Reference strand count is too low, need at least 3 strands to proceed");
    EXPECT_FALSE(adopt.Apply(hair, two, nullptr, StrandTransform::Identity()));

    // Neighbours in line with the strand: no weights, no bindings, no 0/0.
    TestHair inLine;
    Fill(inLine, {Vector3(1, 0, 0)}, 4);
    TestHair line;
    Fill(line, {Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(4, 0, 0)}, 4);
    ASSERT_TRUE(adopt.CreateBindings(inLine, line, line, StrandTransform::Identity()));
    for (const auto& binding : adopt.GetBindings())
    {
        EXPECT_EQ(binding.weight, 0.0f);
        EXPECT_GE(binding.vertexIndex, 0);
    }

    // A control with another strand count is refused.
    TestHair reference;
    Fill(reference, ReferenceRoots, 4);
    AdoptExternalGuides bound;
    ASSERT_TRUE(bound.CreateBindings(hair, reference, reference, StrandTransform::Identity()));
    TestHair larger;
    std::vector<Vector3> roots = ReferenceRoots;
    roots.push_back(Vector3(5, 0, 5));
    Fill(larger, roots, 4);
    EXPECT_FALSE(bound.Apply(hair, larger, nullptr, StrandTransform::Identity()));
}

} // namespace AdoptExternalGuidesTests
