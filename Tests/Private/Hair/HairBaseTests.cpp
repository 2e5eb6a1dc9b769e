#include "Private/Hair/StrandOffsets.h"
#include "Private/Hair/Utilities.h"
#include "Private/ParallelFor.h"
#include "Tests/Private/HairTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace HairBaseTests
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;
using HairTestSupport::TestHair;

namespace
{
// Two strands of three points along +Z in strand space; strand 0 is turned a quarter about Z and moved to
// (1, 0, 0), strand 1 is scaled by 2 and moved to (0, 5, 0).
void MakeTransformedHair(TestHair& hair)
{
    const std::vector<Vector3> line{Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 2)};
    HairTestSupport::FillHair(hair, {line, line});
    hair.SetHasStrandToObjectTransforms(true);
    hair.SetStrandCount(2);
    StrandTransform transforms[2];
    transforms[0].setColumn(0, Vector3(0, 1, 0));
    transforms[0].setColumn(1, Vector3(-1, 0, 0));
    transforms[0].setColumn(3, Vector3(1, 0, 0));
    transforms[1] = StrandTransform::Identity();
    transforms[1].setColumn(0, Vector3(2, 0, 0));
    transforms[1].setColumn(1, Vector3(0, 2, 0));
    transforms[1].setColumn(2, Vector3(0, 0, 2));
    transforms[1].setColumn(3, Vector3(0, 5, 0));
    hair.SetStrandToObjectTransforms(0, 2, transforms);
}
} // namespace

TEST(HairBase, PointsInStrandAndObjectSpace)
{
    TestHair hair;
    MakeTransformedHair(hair);
    const std::vector<Vector3> object0 = HairTestSupport::ReadStrand(hair, 0, CoordinateSpace_Object);
    ExpectNear(object0[2], Vector3(1, 1, 2));
    const std::vector<Vector3> object1 = HairTestSupport::ReadStrand(hair, 1, CoordinateSpace_Object);
    ExpectNear(object1[2], Vector3(2, 5, 4));
    Vector3 vertices[6];
    ASSERT_TRUE(hair.GetVertices(0, 6, vertices, CoordinateSpace_Object));
    ExpectNear(vertices[5], Vector3(2, 5, 4));

    // Writing in object space stores in strand space (through the full inverse for the scaled strand).
    const Vector3 objectPoint(4, 7, 6);
    ASSERT_TRUE(hair.SetStrandPoints(1, 1, 1, &objectPoint, CoordinateSpace_Object));
    ExpectNear(HairTestSupport::ReadStrand(hair, 1, CoordinateSpace_Strand)[1], Vector3(2, 1, 3));
    ASSERT_TRUE(hair.SetVertices(0, 1, &objectPoint, CoordinateSpace_Object));
    ExpectNear(HairTestSupport::ReadStrand(hair, 0, CoordinateSpace_Strand)[0], Vector3(7, -3, 6));

    // World space is applied by callers: a conversion to or from it is refused.
    ReportCapture capture;
    Vector3 point;
    EXPECT_FALSE(hair.GetStrandPoints(0, 0, 1, &point, CoordinateSpace_World));
    EXPECT_FALSE(hair.GetVertices(0, 1, &point, CoordinateSpace_World));
}

TEST(HairBase, CoordinateSpaceChanges)
{
    TestHair plain;
    HairTestSupport::FillGridHair(plain, 2, 2);
    plain.SetCoordinateSpace(CoordinateSpace_Object); // strands but no transforms: nothing changes
    EXPECT_EQ(plain.GetCoordinateSpace(), CoordinateSpace_Strand);
    TestHair empty;
    empty.SetCoordinateSpace(CoordinateSpace_Object); // no strands: only the value
    EXPECT_EQ(empty.GetCoordinateSpace(), CoordinateSpace_Object);

    for (bool parallel : {true, false})
    {
        ParallelLoopsEnabled = parallel;
        TestHair hair;
        MakeTransformedHair(hair);
        const std::vector<Vector3> before = HairTestSupport::ReadStrand(hair, 1, CoordinateSpace_Object);
        hair.SetCoordinateSpace(CoordinateSpace_Object);
        EXPECT_EQ(hair.GetCoordinateSpace(), CoordinateSpace_Object);
        Vector3 stored[6];
        ASSERT_TRUE(hair.GetVertices(0, 6, stored, CoordinateSpace_Object));
        for (int i = 0; i < 3; ++i)
        {
            ExpectNear(stored[3 + i], before[std::size_t(i)]);
        }
        ExpectNear(HairTestSupport::ReadStrand(hair, 1, CoordinateSpace_Strand)[2], Vector3(1, 0, 2));
        hair.SetCoordinateSpace(CoordinateSpace_Strand);
        ExpectNear(HairTestSupport::ReadStrand(hair, 0, CoordinateSpace_Strand)[2], Vector3(1, 0, 2));
    }
    ParallelLoopsEnabled = true;
}

TEST(HairBase, CoordinateSpaceChangesInStepsConvertAsOneChange)
{
    // The two-step change, strands converted range by range, stores exactly what SetCoordinateSpace stores; with
    // nothing to convert it asks for no conversion.
    for (const int space : {CoordinateSpace_Object, CoordinateSpace_Strand})
    {
        TestHair whole;
        TestHair stepped;
        for (TestHair* hair : {&whole, &stepped})
        {
            MakeTransformedHair(*hair);
            if (space == CoordinateSpace_Strand)
            {
                hair->SetCoordinateSpace(CoordinateSpace_Object);
            }
        }
        whole.SetCoordinateSpace(space);
        ASSERT_TRUE(stepped.BeginCoordinateSpaceChange(space));
        EXPECT_EQ(stepped.GetCoordinateSpace(), space);
        stepped.ConvertStoredStrands(1, 2, space);
        stepped.ConvertStoredStrands(0, 1, space);
        Vector3 a[6];
        Vector3 b[6];
        ASSERT_TRUE(whole.GetVertices(0, 6, a, space));
        ASSERT_TRUE(stepped.GetVertices(0, 6, b, space));
        for (int i = 0; i < 6; ++i)
        {
            EXPECT_EQ(a[i], b[i]) << i;
        }
        EXPECT_FALSE(stepped.BeginCoordinateSpaceChange(space));
    }
    TestHair plain;
    HairTestSupport::FillGridHair(plain, 2, 2);
    EXPECT_FALSE(plain.BeginCoordinateSpaceChange(CoordinateSpace_Object));
    TestHair empty;
    EXPECT_FALSE(empty.BeginCoordinateSpaceChange(CoordinateSpace_Object));
    EXPECT_EQ(empty.GetCoordinateSpace(), CoordinateSpace_Object);
}

// Ranges converted with the strands' offsets read once store exactly what ranges that read their own first vertices
// and point counts store, over strands with a gap between them, without points and beyond the vertices.
TEST(HairBase, RangesConvertWithTakenOffsetsAsWithReadOnes)
{
    const auto make = [](TestHair& hair)
    {
        hair.SetUsesStrandTopology(true);
        hair.SetHasStrandToObjectTransforms(true);
        hair.SetStrandCount(4);
        hair.SetVertexCount(9);
        const StrandTopology topologies[4] = {{0, 3}, {3, 0}, {4, 2}, {8, 3}};
        ASSERT_TRUE(hair.SetStrandTopologies(0, 4, topologies));
        std::vector<Vector3> points;
        for (int v = 0; v < 9; ++v)
        {
            points.push_back(Vector3(0.3f * float(v), -0.7f + float(v * v) * 0.1f, std::sin(float(v))));
        }
        ASSERT_TRUE(hair.SetVertices(0, 9, points.data(), hair.GetCoordinateSpace()));
        StrandTransform transforms[4];
        for (int s = 0; s < 4; ++s)
        {
            transforms[s] = StrandTransform::Identity();
            transforms[s].setColumn(0, Vector3(std::cos(0.4f * float(s + 1)), std::sin(0.4f * float(s + 1)), 0));
            transforms[s].setColumn(1, Vector3(-std::sin(0.4f * float(s + 1)), std::cos(0.4f * float(s + 1)), 0));
            transforms[s].setColumn(2, Vector3(0, 0, 1.5f + float(s)));
            transforms[s].setColumn(3, Vector3(float(s), 2.0f, -float(s)));
        }
        ASSERT_TRUE(hair.SetStrandToObjectTransforms(0, 4, transforms));
    };
    for (const int space : {CoordinateSpace_Object, CoordinateSpace_Strand})
    {
        SCOPED_TRACE(space);
        TestHair read;
        TestHair taken;
        for (TestHair* hair : {&read, &taken})
        {
            make(*hair);
            if (space == CoordinateSpace_Strand)
            {
                hair->SetCoordinateSpace(CoordinateSpace_Object);
            }
            ASSERT_TRUE(hair->BeginCoordinateSpaceChange(space));
        }
        const StrandOffsets offsets(taken);
        for (const auto& range : {std::pair<int, int>{2, 4}, {0, 1}, {1, 2}})
        {
            read.ConvertStoredStrands(range.first, range.second, space);
            taken.ConvertStoredStrands(range.first, range.second, space, offsets);
        }
        Vector3 a[9];
        Vector3 b[9];
        ASSERT_TRUE(read.GetVertices(0, 9, a, space));
        ASSERT_TRUE(taken.GetVertices(0, 9, b, space));
        for (int i = 0; i < 9; ++i)
        {
            EXPECT_EQ(std::memcmp(&a[i], &b[i], sizeof(Vector3)), 0) << i;
        }
    }
}

TEST(HairBase, EveryStrandConvertsByItsOwnTransform)
{
    // Strands of several point counts, one without points, each with a transform of its own: every stored point
    // is converted by its strand's transform, bit for bit as one strand alone would be.
    const int counts[] = {4, 0, 2, 5, 1, 3};
    const int strandCount = int(std::size(counts));
    std::vector<std::vector<Vector3>> strands;
    std::vector<StrandTransform> transforms;
    for (int s = 0; s < strandCount; ++s)
    {
        std::vector<Vector3> points;
        for (int i = 0; i < counts[s]; ++i)
        {
            points.push_back(Vector3(0.3f * float(i), 0.7f * float(s), 1.1f * float(i * s) + 0.1f));
        }
        strands.push_back(points);
        const float angle = 0.4f * float(s + 1);
        StrandTransform transform = StrandTransform::Identity();
        transform.setColumn(0, Vector3(std::cos(angle), std::sin(angle), 0) * (1.0f + 0.1f * float(s)));
        transform.setColumn(1, Vector3(-std::sin(angle), std::cos(angle), 0));
        transform.setColumn(3, Vector3(float(s), -2.0f, 0.5f * float(s)));
        transforms.push_back(transform);
    }
    TestHair hair;
    HairTestSupport::FillHair(hair, strands);
    hair.SetHasStrandToObjectTransforms(true);
    hair.SetStrandToObjectTransforms(0, strandCount, transforms.data());
    const int space = hair.GetCoordinateSpace();
    const int other = space == CoordinateSpace_Strand ? CoordinateSpace_Object : CoordinateSpace_Strand;
    const int vertexCount = hair.GetVertexCount();
    std::vector<Vector3> stored(static_cast<std::size_t>(vertexCount));
    ASSERT_TRUE(hair.GetVertices(0, vertexCount, stored.data(), space));
    std::vector<Vector3> expected;
    for (int s = 0; s < strandCount; ++s)
    {
        const StrandTransform conversion = GetSpaceConversion(transforms[std::size_t(s)], other);
        for (int i = 0; i < counts[s]; ++i)
        {
            expected.push_back(conversion.transformPoint(stored[expected.size()]));
        }
    }
    ASSERT_EQ(int(expected.size()), vertexCount);
    hair.SetCoordinateSpace(other);
    std::vector<Vector3> converted(static_cast<std::size_t>(vertexCount));
    ASSERT_TRUE(hair.GetVertices(0, vertexCount, converted.data(), other));
    for (int v = 0; v < vertexCount; ++v)
    {
        EXPECT_EQ(converted[std::size_t(v)], expected[std::size_t(v)]) << v;
    }
}

TEST(HairBase, ManyStrandsConvertBothWaysByTheirOwnRepairedFrames)
{
    // More strands than one batch of conversions, rigid, scaled and sheared frames and frames with a zero axis of
    // either sign among them: each point goes to object space and back exactly as GetSpaceConversion and
    // transformPoint take it, strand by strand.
    const int strandCount = 150;
    std::vector<std::vector<Vector3>> strands;
    std::vector<StrandTransform> transforms;
    for (int s = 0; s < strandCount; ++s)
    {
        std::vector<Vector3> points;
        for (int i = 0; i < 1 + (s * 7) % 19; ++i)
        {
            points.push_back(Vector3(0.3f * float(i) - 0.01f * float(s), 0.07f * float(s), 1.1f * float(i) + 0.1f));
        }
        strands.push_back(points);
        const float angle = 0.37f * float(s + 1);
        const Vector3 direction(std::cos(angle) * 0.6f, std::sin(angle) * 0.6f, 0.8f);
        StrandTransform transform =
            StrandTransform::LookAt(Vector3(0.1f * float(s), -2.0f, 0.5f), direction, Vector3(0, 1, 0));
        switch (s % 5)
        {
        case 1:
            transform.setColumn(0, transform.column(0) * 1.5f);
            break;
        case 2:
            transform.setColumn(2, transform.column(2) + transform.column(0) * 0.25f);
            break;
        case 3:
            transform.setColumn(1, Vector3(0, 0, 0));
            break;
        case 4:
            transform.setColumn(s % 3, Vector3(-0.0f, 0, -0.0f));
            break;
        default:
            break;
        }
        transforms.push_back(transform);
    }
    TestHair hair;
    HairTestSupport::FillHair(hair, strands);
    hair.SetHasStrandToObjectTransforms(true);
    hair.SetStrandToObjectTransforms(0, strandCount, transforms.data());
    ASSERT_EQ(hair.GetCoordinateSpace(), CoordinateSpace_Strand);
    const int vertexCount = hair.GetVertexCount();
    std::vector<Vector3> expected(static_cast<std::size_t>(vertexCount));
    ASSERT_TRUE(hair.GetVertices(0, vertexCount, expected.data(), CoordinateSpace_Strand));
    for (const int space : {CoordinateSpace_Object, CoordinateSpace_Strand})
    {
        SCOPED_TRACE(space == CoordinateSpace_Object ? "to object space" : "back to strand space");
        std::size_t v = 0;
        for (int s = 0; s < strandCount; ++s)
        {
            const StrandTransform conversion = GetSpaceConversion(transforms[std::size_t(s)], space);
            for (std::size_t i = 0; i < strands[std::size_t(s)].size(); ++i, ++v)
            {
                expected[v] = conversion.transformPoint(expected[v]);
            }
        }
        hair.SetCoordinateSpace(space);
        std::vector<Vector3> converted(static_cast<std::size_t>(vertexCount));
        ASSERT_TRUE(hair.GetVertices(0, vertexCount, converted.data(), space));
        EXPECT_EQ(std::memcmp(converted.data(), expected.data(), sizeof(Vector3) * expected.size()), 0);
    }
}

TEST(HairBase, BoundingBoxIsReadWithoutRewritingTheHair)
{
    TestHair hair;
    MakeTransformedHair(hair);
    const Zantiv::Geometry::Box<3, float> box = hair.GetBoundingBox();
    ExpectNear(box.min(), Vector3(0, 0, 0));
    ExpectNear(box.max(), Vector3(2, 5, 4));
    // The hair stays stored in strand space and its vertices and arrays are unchanged and unshared.
    EXPECT_EQ(hair.GetCoordinateSpace(), CoordinateSpace_Strand);
    ExpectNear(HairTestSupport::ReadStrand(hair, 1, CoordinateSpace_Strand)[2], Vector3(1, 0, 2));
    TestHair copy;
    copy.CopyFrom(hair, true, true, true, true, true);
    copy.GetBoundingBox();
    EXPECT_TRUE(copy.VertexHolder().SharesWith(hair.VertexHolder()));

    // The cached box is returned until the caches are invalidated.
    const Vector3 far(100, 100, 100);
    hair.SetVertices(0, 1, &far, CoordinateSpace_Object);
    ExpectNear(hair.GetBoundingBox().max(), Vector3(2, 5, 4));
    hair.InvalidateCaches();
    ExpectNear(hair.GetBoundingBox().max(), Vector3(100, 100, 100));
}

TEST(HairBase, BoundingBoxEdgeCases)
{
    ReportCapture capture;
    TestHair hair;
    HairTestSupport::FillHair(hair, {{Vector3(1.0e7f, 0, 0), Vector3(-1.0f, 2, 0)}});
    const Zantiv::Geometry::Box<3, float> box = hair.GetBoundingBox();
    EXPECT_EQ(box.min()[0], -1.0f);
    EXPECT_EQ(box.max()[0], 1.0e7f);
    EXPECT_EQ(capture.log.Count(L"Warning: Hirsuvel hair bounding box is too big"), 1);
    EXPECT_EQ(capture.log.levels.back(), Zantiv::Log::Level::Error);

    // Vertices but no strands: the zero box.
    TestHair strandless;
    strandless.SetVertexCount(3);
    const Zantiv::Geometry::Box<3, float> zero = strandless.GetBoundingBox();
    EXPECT_EQ(zero.min(), Vector3(0, 0, 0));
    EXPECT_EQ(zero.max(), Vector3(0, 0, 0));

    // A copy takes the box together with its valid flag.
    TestHair copy;
    copy.CopyFrom(hair, true, true, false, false, false);
    EXPECT_TRUE(copy.IsBoundingBoxValid());
    EXPECT_EQ(copy.GetBoundingBox().max()[0], 1.0e7f);
}

TEST(HairBase, FlagsAndReservedOperations)
{
    TestHair hair;
    hair.SetUsesStrandTopology(true);
    EXPECT_FALSE(hair.UsesGlobalStrandPointCount());
    hair.SetUsesStrandTopology(false);
    EXPECT_TRUE(hair.UsesGlobalStrandPointCount());
    hair.SetUsesFixedFrameUpVector(true);
    EXPECT_TRUE(hair.UsesFixedFrameUpVector(false));
    EXPECT_FALSE(hair.UsesFixedFrameUpVector(true));
    hair.ReservedOperation();
    int value = 0;
    EXPECT_FALSE(hair.GetStrandData(7, 0, 1, &value));
    EXPECT_FALSE(hair.SetStrandData(2, 0, 1, &value));

    std::unique_ptr<HairBaseSA> created(hair.CreateNew());
    EXPECT_EQ(created->GetStrandCount(), 0);
}

TEST(HairBase, RootPositionsAndIdsToIndices)
{
    TestHair hair;
    MakeTransformedHair(hair);
    Vector3 roots[2];
    ASSERT_TRUE(hair.GetStrandData(IHair::StrandDataKind_RootPositions, 0, 2, roots));
    ExpectNear(roots[0], Vector3(1, 0, 0));
    ExpectNear(roots[1], Vector3(0, 5, 0));

    const unsigned values[2] = {1, 0};
    int indices[2];
    ASSERT_TRUE(hair.StrandIdsToIndices(values, 2, indices));
    EXPECT_EQ(indices[0], 1);
    hair.SetUsesStrandIds(true);
    const unsigned ids[2] = {50, 60};
    hair.SetStrandIds(0, 2, ids);
    EXPECT_FALSE(hair.StrandIdsToIndices(values, 2, indices));
    ASSERT_TRUE(hair.StrandIdsToIndices(ids + 1, 1, indices));
    EXPECT_EQ(indices[0], 1);
}

TEST(ParallelFor, NothingEscapesTheLoop)
{
    ReportCapture capture;
    for (bool parallel : {true, false})
    {
        ParallelLoopsEnabled = parallel;
        std::vector<int> visited(1000, 0);
        const bool completed = ParallelFor(0, 1000,
                                           [&](int first, int last)
                                           {
                                               for (int i = first; i < last; ++i)
                                               {
                                                   if (i == 500)
                                                   {
                                                       throw std::runtime_error("element 500");
                                                   }
                                                   visited[std::size_t(i)] = 1;
                                               }
                                           });
        EXPECT_FALSE(completed);
        EXPECT_EQ(visited[500], 0);
        EXPECT_TRUE(ParallelFor(5, 5, [](int, int) { throw std::runtime_error("never called"); }));
    }
    ParallelLoopsEnabled = true;
    EXPECT_EQ(capture.log.Count(L"A parallel loop stopped on an error: element 500"), 2);
}

} // namespace HairBaseTests
