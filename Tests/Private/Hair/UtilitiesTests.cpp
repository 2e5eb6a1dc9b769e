#include "Private/Hair/HairSelectionStatus.h"
#include "Private/Hair/Utilities.h"
#include "Private/ICurves.h"
#include "Private/Maps/StrandChannelSelector.h"
#include "Tests/Private/HairTestSupport.h"
#include "Tests/Private/TestMeshes.h"

#include "Geometry/Native/PolylineMesh.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace UtilitiesTests
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;
using HairTestSupport::TestHair;

TEST(StrandPointFrames, StraightAndDegenerateStrands)
{
    const Vector3 straight[4] = {Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 2, 0), Vector3(0, 3, 0)};
    StrandTransform frames[4];
    ComputeStrandPointFrames(straight, 4, frames, Vector3(0, 0, 1), false);
    for (int i = 0; i < 4; ++i)
    {
        ExpectNear(frames[i].column(0), frames[0].column(0));
        ExpectNear(frames[i].column(1), frames[0].column(1));
        ExpectNear(frames[i].column(2), Vector3(0, 1, 0));
        EXPECT_EQ(frames[i].column(3), straight[i]);
    }
    // A zero-length segment takes (0, 0, 1) as its direction.
    const Vector3 repeated[3] = {Vector3(1, 1, 1), Vector3(1, 1, 1), Vector3(1, 2, 1)};
    ComputeStrandPointFrames(repeated, 3, frames, Vector3(0, 1, 0), false);
    ExpectNear(frames[0].column(2), Vector3(0, 0, 1));
    ExpectNear(frames[1].column(2), Vector3(0, 1, 0));
    // Parallel transport keeps the frames orthonormal around a bend.
    const Vector3 bent[4] = {Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1, 2, 0), Vector3(2, 2, 1)};
    ComputeStrandPointFrames(bent, 4, frames, Vector3(0, 0, 1), false);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(frames[i].column(0).dot(frames[i].column(2)), 0.0f, 1e-5f);
        ExpectNear(frames[i].column(0).cross(frames[i].column(1)), frames[i].column(2));
    }
}

TEST(SurfaceTransform, BarycentricCornerAndEdge)
{
    const InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(2.0f, 2.0f, 1, 1);
    int corners[3];
    mesh.GetTriangleVertexIndices(1, 1, corners);
    Vector3 p0;
    Vector3 p1;
    mesh.GetVertices(corners[0], 1, &p0);
    mesh.GetVertices(corners[1], 1, &p1);
    Vector3 edge;
    const StrandTransform frame = GetSurfaceTransform(mesh, 1, Vector3(1, 0, 0), &edge);
    ExpectNear(frame.column(3), p0);
    ExpectNear(frame.column(2), Vector3(0, 1, 0));
    ExpectNear(edge, (p1 - p0).Normalized());
    ExpectNear(frame.column(0), edge.cross(Vector3(0, 1, 0)).Normalized());

    ReportCapture capture;
    EXPECT_EQ(GetSurfaceTransform(mesh, 9, Vector3(1, 0, 0), nullptr), StrandTransform::Identity());
    EXPECT_EQ(capture.Failures(), 1u);
}

TEST(PolylineFrames, InterpolatesBetweenSegmentFrames)
{
    const Vector3 points[5] = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0), Vector3(2, 1, 0),
                               Vector3(2, 2, 0)};
    PolylineFrames frames;
    frames.Set(Zantiv::Span<const Vector3>(points, 5));
    ASSERT_EQ(frames.GetFrames().size(), 4u);
    const StrandTransform middle = frames.GetTransformAt(0.5f);
    ExpectNear(middle.column(3), points[2]);
    for (int column = 0; column < 3; ++column)
    {
        ExpectNear(middle.column(column),
                   0.5f * frames.GetFrames()[1].column(column) + 0.5f * frames.GetFrames()[2].column(column));
    }
    EXPECT_EQ(frames.GetTransformAt(-1.0f).column(2), frames.GetFrames()[0].column(2));
    ExpectNear(frames.GetTransformAt(1.0f).column(3), points[4]);
    ReportCapture capture;
    EXPECT_THROW(frames.GetTransformAt(2.0f), std::out_of_range);

    // A first segment along Y starts from the up vector (0, 0, 1).
    const Vector3 vertical[2] = {Vector3(0, 0, 0), Vector3(0, 1, 0)};
    frames.Set(Zantiv::Span<const Vector3>(vertical, 2));
    ExpectNear(frames.GetFrames()[0].column(0), Vector3(0, 0, 1).cross(Vector3(0, 1, 0)));
}

// The object-space conversion without a copy is the frame itself unless an axis is exactly zero (either sign), and
// then the repaired frame GetSpaceConversion gives; NaN and tiny axes are not zero.
TEST(Utilities, ObjectSpaceConversionCopiesOnlyToRepair)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        int axis; // -1: no axis changed
        Vector3 value;
        bool repaired;
    };
    for (const Case& c :
         {Case{"whole", -1, Vector3(), false}, Case{"zero x", 0, Vector3(0, 0, 0), true},
          Case{"zero y", 1, Vector3(-0.0f, 0, -0.0f), true}, Case{"zero z", 2, Vector3(0, -0.0f, 0), true},
          Case{"tiny z", 2, Vector3(0, 0, 1e-40f), false}, Case{"NaN y", 1, Vector3(nan, 0, 0), false},
          Case{"zero translation", 3, Vector3(0, 0, 0), false}})
    {
        SCOPED_TRACE(c.name);
        StrandTransform frame =
            StrandTransform::LookAt(Vector3(0.5f, -1.0f, 2.0f), Vector3(0.6f, 0.0f, 0.8f), Vector3(0.0f, 1.0f, 0.0f));
        if (c.axis >= 0)
        {
            frame.setColumn(c.axis, c.value);
        }
        StrandTransform scratch = StrandTransform::Zero();
        const StrandTransform& conversion = GetObjectSpaceConversion(frame, scratch);
        EXPECT_EQ(&conversion == &scratch, c.repaired);
        EXPECT_EQ(&conversion == &frame, !c.repaired);
        const StrandTransform expected = GetSpaceConversion(frame, CoordinateSpace_Object);
        EXPECT_EQ(std::memcmp(conversion.data(), expected.data(), sizeof(StrandTransform)), 0);
    }
}

// The strand-space conversion is bit for bit the inverse of the repaired frame, on both sides of the rigid
// threshold (an axis whose squared length is 1e-5 from 1), for zero axes of either sign, tiny, infinite and NaN
// entries and translations far from the origin.
TEST(Utilities, StrandSpaceConversionIsTheRepairedInverse)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        int axis; // -1: no column changed
        Vector3 value;
    };
    const float inside = std::sqrt(1.0f + 0.9e-5f);
    const float outside = std::sqrt(1.0f + 1.2e-5f);
    for (const Case& c :
         {Case{"rigid", -1, Vector3()}, Case{"scaled inside the threshold", 0, Vector3(inside, 0, 0)},
          Case{"scaled outside the threshold", 1, Vector3(0, outside, 0)},
          Case{"shrunk outside the threshold", 2, Vector3(0, 0, 1.0f / outside)}, Case{"zero x", 0, Vector3(0, 0, 0)},
          Case{"negative zero y", 1, Vector3(-0.0f, -0.0f, 0)}, Case{"tiny z", 2, Vector3(0, 0, 1e-40f)},
          Case{"NaN x", 0, Vector3(nan, 0, 0)}, Case{"infinite y", 1, Vector3(0, inf, 0)},
          Case{"sheared", 2, Vector3(0.3f, 0.2f, 0.9f)}, Case{"far translation", 3, Vector3(1e30f, -3e29f, 7.5f)},
          Case{"NaN translation", 3, Vector3(0, nan, 1)}, Case{"infinite translation", 3, Vector3(-inf, 0, 1)}})
    {
        SCOPED_TRACE(c.name);
        for (const Vector3& direction : {Vector3(0.6f, 0.0f, 0.8f), Vector3(0.36f, 0.48f, 0.8f)})
        {
            StrandTransform frame =
                StrandTransform::LookAt(Vector3(0.5f, -1.0f, 2.0f), direction, Vector3(0.0f, 1.0f, 0.0f));
            if (c.axis >= 0 && c.axis < 3)
            {
                // The changed axis keeps the frame's own direction where the case gives a length only.
                const Vector3 axis = frame.column(c.axis);
                const bool lengthOnly = c.value[(c.axis + 1) % 3] == 0.0f && c.value[(c.axis + 2) % 3] == 0.0f &&
                                        c.value[c.axis] != 0.0f && std::isfinite(c.value[c.axis]);
                frame.setColumn(c.axis, lengthOnly ? axis * c.value[c.axis] : c.value);
            }
            else if (c.axis == 3)
            {
                frame.setColumn(3, c.value);
            }
            StrandTransform expected = frame;
            FixZeroAxes(expected);
            Zantiv::Geometry::InvertTransform(expected, expected, true);
            const StrandTransform conversion = GetSpaceConversion(frame, CoordinateSpace_Strand);
            EXPECT_EQ(std::memcmp(conversion.data(), expected.data(), sizeof(StrandTransform)), 0);
        }
    }
}

TEST(Utilities, BarycentricsFixZeroAxesAndCachedCoordinates)
{
    for (float u : {0.0f, 0.3f, 1.0f})
    {
        const Vector3 uniform = GetUniformBarycentricCoordinate(u, 0.6f);
        EXPECT_NEAR(uniform[0] + uniform[1] + uniform[2], 1.0f, 1e-6f);
        const Vector3 random = GetRandomBarycentricCoordinate(u, 0.6f);
        EXPECT_NEAR(random[1], std::sqrt(u) * 0.6f, 1e-6f);
    }
    StrandTransform transform = StrandTransform::Zero();
    transform.setColumn(1, Vector3(0, 2, 0));
    transform.setColumn(3, Vector3(5, 5, 5));
    FixZeroAxes(transform);
    EXPECT_EQ(transform.column(0), Vector3(1, 0, 0));
    EXPECT_EQ(transform.column(1), Vector3(0, 2, 0));
    EXPECT_EQ(transform.column(2), Vector3(0, 0, 1));
    EXPECT_EQ(transform.column(3), Vector3(5, 5, 5));

    TestHair hair;
    HairTestSupport::FillGridHair(hair, 3, 2);
    std::unordered_map<int, std::shared_ptr<std::vector<Vector3>>> cache;
    EXPECT_EQ(GetStrandTextureCoordinates(hair, cache, 0), nullptr);
    hair.SetTextureCoordinateChannelCount(1);
    EXPECT_EQ(GetStrandTextureCoordinates(hair, cache, 0), nullptr); // a channel without values
    const Vector3 uvs[3] = {Vector3(0.1f, 0, 0), Vector3(0.2f, 0, 0), Vector3(0.3f, 0, 0)};
    hair.SetTextureCoordinates(0, 0, 3, uvs, IHair::StrandDataType::PerStrand);
    const std::vector<Vector3>* first = GetStrandTextureCoordinates(hair, cache, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->size(), 3u);
    EXPECT_EQ((*first)[2], uvs[2]);
    hair.SetTextureCoordinateChannelCount(0); // the cache answers without reading the hair again
    EXPECT_EQ(GetStrandTextureCoordinates(hair, cache, 0), first);
}

namespace
{
// Curve i: the segment from (i, 0, 0) to (i, 1, 0).
class LineCurves final : public ICurves
{
public:
    explicit LineCurves(float x)
        : x_(x)
    {
    }
    int GetCurveCount() const override { return 1; }
    Vector3 EvaluatePosition(int, float t, bool) const override { return Vector3(x_, t, 0.0f); }
    Vector3 EvaluateTangent(int, float, bool) const override { return Vector3(0.0f, 1.0f, 0.0f); }

private:
    float x_;
};
} // namespace

TEST(Utilities, SampleCurvesAndAppendToHair)
{
    LineCurves a(0.0f);
    LineCurves b(1.0f);
    Zantiv::Geometry::PolylineMesh polylines;
    SampleCurves({&a, &b, &a}, {StrandTransform::Identity(), StrandTransform::Identity()}, 3, polylines);
    ASSERT_EQ(polylines.GetStripCount(), 2u); // the transforms ran out
    EXPECT_EQ(polylines.GetStripOffset(1), 3);
    EXPECT_EQ(polylines.GetVertex(4), Vector3(1.0f, 0.5f, 0.0f));

    TestHair hair;
    HairTestSupport::FillGridHair(hair, 2, 2); // a global point count: switched to topology on appending
    hair.SetHasSurfaceDependency(true);
    hair.SetStrandCount(2);
    hair.SetHasStrandToObjectTransforms(true);
    AppendPolylinesToHair(polylines, hair);
    ASSERT_EQ(hair.GetStrandCount(), 4);
    EXPECT_EQ(hair.GetVertexCount(), 10);
    StrandTopology topology;
    hair.GetStrandTopologies(3, 1, &topology);
    EXPECT_EQ(topology.firstVertexIndex, 7);
    EXPECT_EQ(topology.pointCount, 3);
    hair.GetStrandTopologies(1, 1, &topology);
    EXPECT_EQ(topology.firstVertexIndex, 2);
    EXPECT_EQ(HairTestSupport::ReadStrand(hair, 3, CoordinateSpace_Strand)[2], Vector3(1, 1, 0));
    MeshSurfacePosition position;
    hair.GetSurfaceDependencies(2, 1, &position);
    EXPECT_EQ(position.faceIndex, 0);
    EXPECT_EQ(hair.GetStrandToObjectTransform(3), StrandTransform::Identity());
}

TEST(Utilities, AppendingToHairWithGlobalPointCountKeepsPerStrandChannels)
{
    LineCurves curve(2.0f);
    Zantiv::Geometry::PolylineMesh polylines;
    SampleCurves({&curve}, {StrandTransform::Identity()}, 2, polylines);

    TestHair hair;
    HairTestSupport::FillGridHair(hair, 3, 2);
    hair.SetStrandChannelCount(IHair::StrandDataType::PerStrand, 2);
    const float first[3] = {1.0f, 2.0f, 3.0f};
    const float second[3] = {4.0f, 5.0f, 6.0f};
    ASSERT_TRUE(hair.SetStrandChannelData(IHair::StrandDataType::PerStrand, 0, 0, 3, first));
    ASSERT_TRUE(hair.SetStrandChannelData(IHair::StrandDataType::PerStrand, 1, 0, 3, second));

    AppendPolylinesToHair(polylines, hair);
    ASSERT_EQ(hair.GetStrandCount(), 4);
    float values[4] = {};
    ASSERT_TRUE(hair.GetStrandChannelData(IHair::StrandDataType::PerStrand, 0, 0, 4, values));
    EXPECT_THAT(values, ::testing::ElementsAre(1.0f, 2.0f, 3.0f, 0.0f));
    ASSERT_TRUE(hair.GetStrandChannelData(IHair::StrandDataType::PerStrand, 1, 0, 4, values));
    EXPECT_THAT(values, ::testing::ElementsAre(4.0f, 5.0f, 6.0f, 0.0f));
}

TEST(HairSelectionStatus, SnapshotOfIdsAndSets)
{
    TestHair plain;
    HairTestSupport::FillGridHair(plain, 3, 2);
    const HairSelectionStatus indices(plain, true, true, true);
    EXPECT_EQ(indices.GetStrandId(2), 2);

    TestHair hair;
    HairTestSupport::FillGridHair(hair, 3, 2);
    hair.SetUsesStrandIds(true);
    const unsigned ids[3] = {7, 3, 9};
    hair.SetStrandIds(0, 3, ids);
    const unsigned selected[1] = {9};
    hair.SetSelectedStrandIds(selected, 1);
    hair.SetHiddenStrandIds(ids, 1);
    const HairSelectionStatus status(hair, true, true, false);
    EXPECT_EQ(status.GetStrandId(2), 9);
    EXPECT_TRUE(status.IsStrandSelected(9));
    EXPECT_FALSE(status.IsStrandSelected(7));
    EXPECT_TRUE(status.IsSelected(2));
    EXPECT_TRUE(status.IsStrandHidden(7));
    EXPECT_FALSE(status.IsStrandFrozen(7));
    const HairSelectionStatus unselected(hair, false, false, false);
    EXPECT_FALSE(unselected.IsStrandSelected(9));

    ReportCapture capture;
    EXPECT_THROW(status.GetStrandId(3), std::out_of_range);
    EXPECT_THROW(status.GetStrandId(-1), std::out_of_range);
}

TEST(StrandChannelSelector, PackedIds)
{
    struct Case
    {
        std::int32_t packed;
        int type;
        int index;
        std::int32_t repacked;
    };
    const Case cases[] = {
        {0, -1, -1, 0},          {0x000300, 1, 2, 0x000300}, {0x000101, 0, 0, 0x000001}, {0x020000, 2, 1, 0x020000},
        {0x7F000000, -1, -1, 0}, {0xFF, 0, 254, 0xFF}};
    for (const Case& c : cases)
    {
        const StrandChannelSelector selector = StrandChannelSelector::FromPackedId(c.packed);
        EXPECT_EQ(selector.type, c.type) << c.packed;
        EXPECT_EQ(selector.index, c.index) << c.packed;
        EXPECT_EQ(selector.ToPackedId(), c.repacked) << c.packed;
    }
    StrandChannelSelector colours;
    colours.type = StrandChannelSelector::Type_VertexColor;
    colours.index = 255;
    EXPECT_EQ(colours.ToPackedId(), 0);
    colours.index = -1;
    EXPECT_EQ(colours.ToPackedId(), 0);

    TestHair hair;
    HairTestSupport::FillGridHair(hair, 2, 2);
    hair.SetStrandChannelCount(IHair::StrandDataType::PerVertex, 2);
    StrandChannelSelector perVertex;
    perVertex.type = StrandChannelSelector::Type_PerVertex;
    perVertex.index = 1;
    EXPECT_TRUE(perVertex.IsValidFor(hair));
    perVertex.index = 2;
    EXPECT_FALSE(perVertex.IsValidFor(hair));
    EXPECT_TRUE(colours.IsValidFor(hair));
    EXPECT_FALSE(StrandChannelSelector().IsValidFor(hair));
}

} // namespace UtilitiesTests
