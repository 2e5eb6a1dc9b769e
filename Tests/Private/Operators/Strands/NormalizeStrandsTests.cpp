#include "Private/Operators/Strands/NormalizeStrands.h"
#include "Tests/Private/Operators/OperatorHairBuilders.h"

#include <gtest/gtest.h>

#include <cmath>

namespace NormalizeStrandsTests
{

namespace
{

using namespace HairTestSupport;
using namespace OperatorHairBuilders;
using Zantiv::Hirsuvel::NormalizeStrands;
namespace Space = Zantiv::Hirsuvel;

std::vector<float> SegmentLengths(const std::vector<Vector3>& points)
{
    std::vector<float> lengths;
    for (std::size_t k = 1; k < points.size(); ++k)
    {
        lengths.push_back((points[k] - points[k - 1]).length());
    }
    return lengths;
}

// Eight upright strands on a 2 x 4 grid one unit apart, and one strand leaning along +X among them.
void FillField(TestHair& hair)
{
    std::vector<std::vector<Vector3>> strands;
    for (int s = 0; s < 8; ++s)
    {
        strands.push_back(Line(Vector3(float(s % 4), float(s / 4), 0), Vector3(0, 0, 1), 6));
    }
    strands.push_back(Line(Vector3(1.5f, 0.5f, 0), Vector3(0.8f, 0, 0.6f), 6));
    FillHair(hair, strands);
}

float Tilt(const std::vector<Vector3>& points)
{
    const Vector3 d = (points.back() - points.front()).Normalized();
    return std::acos(std::min(1.0f, d[2]));
}

TEST(NormalizeStrands, GridSizeFromTheBoundingBox)
{
    TestHair hair;
    FillHair(hair, {{Vector3(0, 0, 0), Vector3(4, 2, 1)}});
    NormalizeStrands normalize;
    bool changed = false;
    EXPECT_TRUE(normalize.Apply(hair, nullptr, changed));
    EXPECT_TRUE(changed);
    float size = 0.0f;
    normalize.GetFloat(NormalizeStrands::GridSize, size);
    EXPECT_EQ(size, 4.0f);

    normalize.SetFloat(NormalizeStrands::GridSize, 2.5f);
    EXPECT_TRUE(normalize.Apply(hair, nullptr, changed));
    EXPECT_FALSE(changed);
    normalize.GetFloat(NormalizeStrands::GridSize, size);
    EXPECT_EQ(size, 2.5f);
}

TEST(NormalizeStrands, GridVersionBendsTheOddStrandTowardsItsNeighbours)
{
    TestHair hair;
    FillField(hair);
    const std::vector<Vector3> before = ReadStrand(hair, 8, Space::CoordinateSpace_Object);
    NormalizeStrands normalize;
    normalize.SetInt(NormalizeStrands::Resolution, 4);
    bool changed = false;
    ReportCapture capture;
    ASSERT_TRUE(normalize.Apply(hair, nullptr, changed));

    const std::vector<Vector3> after = ReadStrand(hair, 8, Space::CoordinateSpace_Object);
    EXPECT_EQ(after[0], before[0]);
    const std::vector<float> lengthsBefore = SegmentLengths(before);
    const std::vector<float> lengthsAfter = SegmentLengths(after);
    for (std::size_t k = 0; k < lengthsBefore.size(); ++k)
    {
        EXPECT_NEAR(lengthsAfter[k], lengthsBefore[k], 1e-5f);
    }
    EXPECT_LT(Tilt(after), Tilt(before) - 0.1f);
}

TEST(NormalizeStrands, AmountHiddenFrozenAndPattern)
{
    // Amount 0 changes nothing.
    {
        TestHair hair;
        FillField(hair);
        const std::vector<Vector3> before = ReadStrand(hair, 8, Space::CoordinateSpace_Object);
        NormalizeStrands normalize;
        normalize.SetInt(NormalizeStrands::Resolution, 4);
        normalize.SetFloat(NormalizeStrands::Amount, 0.0f);
        bool changed = false;
        normalize.Apply(hair, nullptr, changed);
        EXPECT_EQ(ReadStrand(hair, 8, Space::CoordinateSpace_Object), before);
    }
    // A hidden strand is neither changed nor felt; a frozen one likewise; a strand outside the pattern too.
    for (int mode = 0; mode < 3; ++mode)
    {
        TestHair hair;
        FillField(hair);
        SetIds(hair, {0, 1, 2, 3, 4, 5, 6, 7, 8});
        SetGroups(hair, {1, 1, 1, 1, 1, 1, 1, 1, 2});
        const unsigned odd = 8;
        NormalizeStrands normalize;
        normalize.SetInt(NormalizeStrands::Resolution, 4);
        if (mode == 0)
        {
            hair.SetHiddenStrandIds(&odd, 1);
        }
        else if (mode == 1)
        {
            hair.SetFrozenStrandIds(&odd, 1);
        }
        else
        {
            normalize.SetString(NormalizeStrands::StrandGroupPattern, L"1");
        }
        const std::vector<Vector3> before = ReadStrand(hair, 8, Space::CoordinateSpace_Object);
        bool changed = false;
        normalize.Apply(hair, nullptr, changed);
        EXPECT_EQ(ReadStrand(hair, 8, Space::CoordinateSpace_Object), before) << mode;
        // The upright strands, on their own, stay upright.
        for (int s = 0; s < 8; ++s)
        {
            EXPECT_NEAR(Tilt(ReadStrand(hair, s, Space::CoordinateSpace_Object)), 0.0f, 1e-3f) << mode;
        }
    }
}

TEST(NormalizeStrands, SingleStraightStrandStaysStraight)
{
    TestHair hair;
    FillHair(hair, {Line(Vector3(0, 0, 0), Vector3(0.3f, 0.4f, 0.5f), 8)});
    const std::vector<Vector3> before = ReadStrand(hair, 0, Space::CoordinateSpace_Object);
    NormalizeStrands normalize;
    normalize.SetInt(NormalizeStrands::SmoothingIterations, 2);
    bool changed = false;
    ReportCapture capture;
    normalize.Apply(hair, nullptr, changed);
    const std::vector<Vector3> after = ReadStrand(hair, 0, Space::CoordinateSpace_Object);
    for (std::size_t k = 0; k < after.size(); ++k)
    {
        ExpectNear(after[k], before[k], 1e-4f);
    }
}

// Every strand's object-space points.
std::vector<std::vector<Vector3>> ReadAll(const TestHair& hair)
{
    std::vector<std::vector<Vector3>> strands;
    for (int s = 0; s < hair.GetStrandCount(); ++s)
    {
        strands.push_back(ReadStrand(hair, s, Space::CoordinateSpace_Object));
    }
    return strands;
}

TEST(NormalizeStrands, CountsBeyondTheMachineLeaveThePointsAndNameTheParameter)
{
    const struct
    {
        int parameter;
        int value;
        int iterations;
        const char* named;
        const char* because;
    } cases[] = {
        // Voxels of a 2^31th of the hair index beyond the grid's coordinates; voxels of a 100,000,000th put each
        // step of the walk along a segment into grid nodes of its own: more than half a terabyte for 100 strands.
        {NormalizeStrands::Resolution, 2147483647, 0, "resolution: the value 2147483647 makes voxels of",
         "too small to index the hair's points"},
        {NormalizeStrands::Resolution, 100000000, 0, "resolution: the value 100000000 makes voxels of", "of memory"},
        {NormalizeStrands::SmoothingIterations, 2147483647, 2147483647,
         "smoothingIterations: the value 2147483647 would take", "an evaluation may take"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.named);
        TestHair hair;
        std::vector<std::vector<Vector3>> strands;
        for (int s = 0; s < 100; ++s)
        {
            // Upright strands of one unit, the last one leaning.
            const Vector3 step = s < 99 ? Vector3(0, 0, 0.5f) : Vector3(0.3f, 0, 0.4f);
            strands.push_back(Line(Vector3(0.005f * float(s), 0, 0), step, 3));
        }
        FillHair(hair, strands);
        const std::vector<std::vector<Vector3>> before = ReadAll(hair);
        NormalizeStrands normalize;
        normalize.SetInt(NormalizeStrands::SmoothingIterations, c.iterations);
        normalize.SetInt(c.parameter, c.value);
        bool changed = false;
        EXPECT_FALSE(normalize.Apply(hair, nullptr, changed));
        EXPECT_EQ(normalize.GetRefusal().rfind(c.named, 0), 0u) << normalize.GetRefusal();
        EXPECT_NE(normalize.GetRefusal().find(c.because), std::string::npos) << normalize.GetRefusal();
        EXPECT_EQ(ReadAll(hair), before);

        // Usable values run again on the same operator.
        normalize.SetInt(NormalizeStrands::Resolution, 4);
        normalize.SetInt(NormalizeStrands::SmoothingIterations, 1);
        EXPECT_TRUE(normalize.Apply(hair, nullptr, changed));
        EXPECT_EQ(normalize.GetRefusal(), "");
        EXPECT_NE(ReadAll(hair), before);
    }
}

TEST(NormalizeStrands, ASmoothingRadiusBeyondTheGridWorksAsTheGridsExtent)
{
    // At resolution 4 the field spans five voxels: radii of 4 and more sum the same voxels, and a radius of
    // 2^31 - 1 takes no longer than one of 4.
    std::vector<std::vector<std::vector<Vector3>>> results;
    for (const int radius : {4, 9, 2147483647})
    {
        TestHair hair;
        FillField(hair);
        NormalizeStrands normalize;
        normalize.SetInt(NormalizeStrands::Resolution, 4);
        normalize.SetInt(NormalizeStrands::SmoothingIterations, 2);
        normalize.SetInt(NormalizeStrands::SmoothingRadius, radius);
        bool changed = false;
        ASSERT_TRUE(normalize.Apply(hair, nullptr, changed)) << normalize.GetRefusal();
        results.push_back(ReadAll(hair));
    }
    for (std::size_t r = 1; r < results.size(); ++r)
    {
        for (std::size_t s = 0; s < results[0].size(); ++s)
        {
            for (std::size_t k = 0; k < results[0][s].size(); ++k)
            {
                EXPECT_LT((results[r][s][k] - results[0][s][k]).length(), 1e-4f) << r << " " << s << " " << k;
            }
        }
    }
}

TEST(NormalizeStrands, NearestStrandVersion)
{
    TestHair hair;
    FillField(hair);
    const std::vector<Vector3> before = ReadStrand(hair, 8, Space::CoordinateSpace_Object);
    NormalizeStrands normalize;
    normalize.SetInt(NormalizeStrands::Version, 1);
    normalize.SetFloat(NormalizeStrands::Radius, 0.5f);
    normalize.SetInt(NormalizeStrands::NearestCount, 5);
    bool changed = false;
    ASSERT_TRUE(normalize.Apply(hair, nullptr, changed));
    const std::vector<Vector3> after = ReadStrand(hair, 8, Space::CoordinateSpace_Object);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_LT(Tilt(after), Tilt(before) - 0.1f);
    const std::vector<float> lengths = SegmentLengths(after);
    for (float length : lengths)
    {
        EXPECT_NEAR(length, 1.0f, 1e-5f);
    }

    // A radius of 0 finds no neighbour: every segment keeps its own direction.
    TestHair lone;
    FillField(lone);
    normalize.SetFloat(NormalizeStrands::Radius, 0.0f);
    ASSERT_TRUE(normalize.Apply(lone, nullptr, changed));
    EXPECT_EQ(ReadStrand(lone, 8, Space::CoordinateSpace_Object), before);
}

TEST(NormalizeStrands, NearestStrandVersionRefusals)
{
    TestHair hair;
    FillField(hair);
    NormalizeStrands normalize;
    normalize.SetInt(NormalizeStrands::Version, 1);
    normalize.SetInt(NormalizeStrands::NearestCount, 10);
    bool changed = false;
    {
        ReportCapture capture;
        EXPECT_FALSE(normalize.Apply(hair, nullptr, changed));
        EXPECT_EQ(capture.log.Count(L"NormalizeStrands: Strand count is too low, need at least 10 strands to proceed"),
                  1);
    }
    TestHair uneven;
    FillHair(uneven, {Line(Vector3(0, 0, 0), Vector3(0, 0, 1), 3), Line(Vector3(1, 0, 0), Vector3(0, 0, 1), 4)});
    normalize.SetInt(NormalizeStrands::NearestCount, 2);
    const std::vector<Vector3> before = ReadStrand(uneven, 1, Space::CoordinateSpace_Object);
    {
        ReportCapture capture;
        EXPECT_FALSE(normalize.Apply(uneven, nullptr, changed));
        EXPECT_EQ(capture.log.Count(L"NormalizeStrands: Stands should have global strands point count"), 1);
    }
    EXPECT_EQ(ReadStrand(uneven, 1, Space::CoordinateSpace_Object), before);
}

} // namespace

} // namespace NormalizeStrandsTests
