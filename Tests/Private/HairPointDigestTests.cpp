// The hair point digest: its value is fixed (digests printed by earlier builds stay comparable), it continues across
// blocks, it sees every bit of every coordinate and their order, and it reads a hair in the space asked for.
#include "Private/HairPointDigest.h"
#include "Tests/Private/HairTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace HairPointDigestTests
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::TestHair;

namespace
{

// Points whose coordinates vary with the index, none the same bits as another's.
std::vector<Vector3> NumberedPoints(int count)
{
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i)
    {
        points.emplace_back(0.25f * float(i), 1.0f / float(i + 1), -float(i % 17));
    }
    return points;
}

} // namespace

TEST(PointDigest, IsTheFnv1aHashOfTheCoordinates)
{
    EXPECT_EQ(PointDigest(nullptr, 0), 0xcbf29ce484222325ull);
    // 64-bit FNV-1a of the six little-endian floats, worked out apart from this code.
    const Vector3 points[] = {Vector3(1.0f, 2.0f, 3.0f), Vector3(-0.5f, 0.0f, 1e-3f)};
    EXPECT_EQ(PointDigest(points, 2), 0x228aaf39fab5008dull);
}

TEST(PointDigest, ContinuesFromAnEarlierDigest)
{
    const std::vector<Vector3> points = NumberedPoints(10);
    const std::uint64_t whole = PointDigest(points.data(), points.size());
    for (std::size_t split : {std::size_t(0), std::size_t(3), std::size_t(10)})
    {
        EXPECT_EQ(PointDigest(points.data() + split, points.size() - split, PointDigest(points.data(), split)), whole)
            << "split at " << split;
    }
}

TEST(PointDigest, ChangesWithAnyBitOrTheOrder)
{
    const std::vector<Vector3> points = NumberedPoints(4);
    const std::uint64_t digest = PointDigest(points.data(), points.size());

    std::vector<Vector3> negativeZero = points;
    negativeZero[0][0] = -0.0f; // equal to 0.0f, other bits
    EXPECT_NE(PointDigest(negativeZero.data(), negativeZero.size()), digest);

    std::vector<Vector3> lastBit = points;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &lastBit[3][2], sizeof(bits));
    bits ^= 1u;
    std::memcpy(&lastBit[3][2], &bits, sizeof(bits));
    EXPECT_NE(PointDigest(lastBit.data(), lastBit.size()), digest);

    std::vector<Vector3> swapped = points;
    std::swap(swapped[1], swapped[2]);
    EXPECT_NE(PointDigest(swapped.data(), swapped.size()), digest);
}

TEST(HairPointDigest, DigestsEveryVertexInTheSpaceAskedFor)
{
    // More vertices than one block of the reader, stored in strand space and moved by each strand's transform.
    const int strandCount = 1000;
    const int pointCount = 9;
    std::vector<std::vector<Vector3>> strands;
    for (int s = 0; s < strandCount; ++s)
    {
        strands.push_back(NumberedPoints(pointCount));
    }
    TestHair hair;
    HairTestSupport::FillHair(hair, strands);
    hair.SetHasStrandToObjectTransforms(true);
    std::vector<StrandTransform> transforms(strandCount, StrandTransform::Identity());
    for (int s = 0; s < strandCount; ++s)
    {
        transforms[std::size_t(s)](1, 3) = 0.5f * float(s);
    }
    ASSERT_TRUE(hair.SetStrandToObjectTransforms(0, strandCount, transforms.data()));

    for (int space : {CoordinateSpace_Strand, CoordinateSpace_Object})
    {
        std::vector<Vector3> points(std::size_t(strandCount * pointCount));
        ASSERT_TRUE(hair.GetVertices(0, int(points.size()), points.data(), space));
        EXPECT_EQ(HairPointDigest(hair, space), PointDigest(points.data(), points.size())) << "space " << space;
    }
    EXPECT_NE(HairPointDigest(hair, CoordinateSpace_Strand), HairPointDigest(hair, CoordinateSpace_Object));

    TestHair empty;
    EXPECT_EQ(HairPointDigest(empty, CoordinateSpace_Object), EmptyPointDigest);
}

TEST(HairPointDigest, FailsWhenTheHairCannotGiveItsPoints)
{
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 2, 3);
    hair.SetHasStrandToObjectTransforms(true);
    HairTestSupport::ReportCapture capture;
    EXPECT_EQ(HairPointDigest(hair, CoordinateSpace_World), std::nullopt);
}

} // namespace HairPointDigestTests
