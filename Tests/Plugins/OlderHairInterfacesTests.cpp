// The older hair interfaces: the table order that separately built callers rely on, and the operations that
// exchange host points, matrices and bounding boxes.
#include "PluginHairTestSupport.h"

#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"
#include "Tests/Private/TestMeshes.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

namespace OlderHairInterfacesTests
{

using namespace Zantiv::Hirsuvel;
using namespace Zantiv::Plugins::Autodesk::Maya;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;
using PluginHairTestSupport::TestHair;
using Zantiv::Plugins::Hirsuvel::DistributionMeshSlot;
using Zantiv::Plugins::Hirsuvel::IHair2__deprecated;
using Zantiv::Plugins::Hirsuvel::IHair__deprecated;
using StrandDataType = IHair::StrandDataType;

namespace
{
// The table slot of a virtual member function, read from its member pointer as the C++ ABI of this platform lays
// it out (the byte offset of the entry, marked as virtual); -1 for a pointer that is not virtual.
template <class MemberPointer>
long SlotOf(MemberPointer member)
{
    static_assert(sizeof(MemberPointer) == 2 * sizeof(std::uintptr_t), "a member pointer is two words");
    std::uintptr_t words[2];
    std::memcpy(words, &member, sizeof words);
#if defined(__arm__) || defined(__aarch64__)
    const bool isVirtual = (words[1] & 1u) != 0;
    const std::uintptr_t offset = words[0];
#else
    const bool isVirtual = (words[0] & 1u) != 0;
    const std::uintptr_t offset = words[0] - 1;
#endif
    return isVirtual ? long(offset / sizeof(void*)) : -1;
}

struct SlotEntry
{
    long expected;
    const char* name;
    long actual;
};

#define HV_SLOT(index, Interface, name)                                                                                \
    SlotEntry                                                                                                          \
    {                                                                                                                  \
        index, #name, SlotOf(&Interface::name)                                                                         \
    }

// Two strands of three points with strand transforms, stored in the given space: strand 0 at the origin along +Y,
// strand 1 at x = 1 with a bend.
void FillTransformedHair(TestHair& hair, int space)
{
    hair.SetHasStrandToObjectTransforms(true);
    HairTestSupport::FillHair(hair,
                              {{Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 2, 0)},
                               {Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(1.5f, 2, 0.5f)}},
                              space);
}

// A host matrix turning +X onto +Y (90 degrees about Z), scaled by 2, then moved to (10, -3, 5).
MMatrix TurnScaleAndMove()
{
    const double rows[4][4] = {{0, 2, 0, 0}, {-2, 0, 0, 0}, {0, 0, 2, 0}, {10, -3, 5, 1}};
    return MMatrix(rows);
}

void ExpectPoint(const MPoint& actual, const MPoint& expected, double tolerance = 1e-5)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_EQ(actual.w, expected.w);
}
} // namespace

TEST(OlderHairInterfaces, SlotsFollowTheFixedOrder)
{
    const SlotEntry slots[] = {
        HV_SLOT(0, IHair__deprecated, CopyFrom),
        HV_SLOT(1, IHair__deprecated, Clone),
        HV_SLOT(2, IHair__deprecated, Clear),
        HV_SLOT(3, IHair__deprecated, GetStrandCount),
        HV_SLOT(4, IHair__deprecated, SetStrandCount),
        HV_SLOT(5, IHair__deprecated, SetUsesStrandTopology),
        HV_SLOT(6, IHair__deprecated, UsesStrandTopology),
        HV_SLOT(7, IHair__deprecated, GetStrandTopology),
        HV_SLOT(8, IHair__deprecated, SetStrandTopology),
        HV_SLOT(9, IHair__deprecated, SetUsesPerStrandTransformations),
        HV_SLOT(10, IHair__deprecated, UsesPerStrandTransformations),
        HV_SLOT(11, IHair__deprecated, GetStrandTransform),
        HV_SLOT(12, IHair__deprecated, SetStrandTransform),
        HV_SLOT(13, IHair__deprecated, SetStrandTransforms),
        HV_SLOT(14, IHair__deprecated, UpdateStrandTransformationsFromDistributionMesh__deprecated),
        HV_SLOT(15, IHair__deprecated, IsUsingPerStrandRotationAngles),
        HV_SLOT(16, IHair__deprecated, SetUsingPerStrandRotationAngles),
        HV_SLOT(17, IHair__deprecated, GetPerStrandRotationAngle),
        HV_SLOT(18, IHair__deprecated, SetPerStrandRotationAngle),
        HV_SLOT(19, IHair__deprecated, SetKeepsSurfaceDependency),
        HV_SLOT(20, IHair__deprecated, KeepsSurfaceDependency),
        HV_SLOT(21, IHair__deprecated, GetSurfaceDependency__deprecated),
        HV_SLOT(22, IHair__deprecated, SetSurfaceDependency__deprecated),
        HV_SLOT(23, IHair__deprecated, SetSurfaceDependencies),
        HV_SLOT(24, IHair__deprecated, GetDistributionMesh),
        HV_SLOT(25, IHair__deprecated, SetDistributionMesh),
        HV_SLOT(26, IHair__deprecated, SetKeepsGuideDependency),
        HV_SLOT(27, IHair__deprecated, KeepsGuideDependency),
        HV_SLOT(28, IHair__deprecated, GetGuideDependency__deprecated),
        HV_SLOT(29, IHair__deprecated, SetGuideDependency__deprecated),
        HV_SLOT(30, IHair__deprecated, GetGuidesDeprecated),
        HV_SLOT(31, IHair__deprecated, SetGuidesDeprecated),
        HV_SLOT(32, IHair__deprecated, SetUsesTopologyOrientation),
        HV_SLOT(33, IHair__deprecated, UsesTopologyOrientation),
        HV_SLOT(34, IHair__deprecated, SetUsesGlobalPerStrandPointCount),
        HV_SLOT(35, IHair__deprecated, UsesGlobalPerStrandPointCount),
        HV_SLOT(36, IHair__deprecated, SetGlobalStrandPointCount),
        HV_SLOT(37, IHair__deprecated, GetGlobalStrandPointCount),
        HV_SLOT(38, IHair__deprecated, GetStrandPointCount),
        HV_SLOT(39, IHair__deprecated, GetVertexCount),
        HV_SLOT(40, IHair__deprecated, SetVertexCount),
        HV_SLOT(41, IHair__deprecated, AddVertices),
        HV_SLOT(42, IHair__deprecated, GetVertex),
        HV_SLOT(43, IHair__deprecated, GetVertex__deprecated),
        HV_SLOT(44, IHair__deprecated, GetVertexArray__deprecated),
        HV_SLOT(45, IHair__deprecated, SetVertex),
        HV_SLOT(46, IHair__deprecated, GetStrandPoint),
        HV_SLOT(47, IHair__deprecated, SetStrandPoint),
        HV_SLOT(48, IHair__deprecated, GetStrandPointInObjectCoordinates),
        HV_SLOT(49, IHair__deprecated, GetGuidesInterface),
        HV_SLOT(50, IHair__deprecated, SetUsesVertexLookupTable),
        HV_SLOT(51, IHair__deprecated, UsesVertexLookupTable),
        HV_SLOT(52, IHair__deprecated, UpdateVertexLookupTable),
        HV_SLOT(53, IHair__deprecated, GetFirstVertexIndex),
        HV_SLOT(54, IHair__deprecated, UpdateBoundingBox),
        HV_SLOT(55, IHair__deprecated, GetBoundingBox),
        HV_SLOT(56, IHair__deprecated, GetMappingChannelCount),
        HV_SLOT(57, IHair__deprecated, GetTextureCoordinates__deprecated2),
        HV_SLOT(58, IHair__deprecated, GetVertexTextureCoordinate),
        HV_SLOT(59, IHair__deprecated, GetTextureCoordinate),
        HV_SLOT(60, IHair__deprecated, GetPointData__deprecated),
        HV_SLOT(61, IHair__deprecated, GetVersion),
        HV_SLOT(62, IHair__deprecated, GetVertexToObjectTransform),
        HV_SLOT(63, IHair__deprecated, UpdateVertexToObjectTransforms),
        HV_SLOT(64, IHair__deprecated, ClearVertexToObjectTransforms),
        HV_SLOT(65, IHair__deprecated, HasTextureCoordinates),
        HV_SLOT(66, IHair__deprecated, SetHasTextureCoordinates),
        HV_SLOT(67, IHair__deprecated, SetTextureCoordinate),
        HV_SLOT(68, IHair__deprecated, InvalidateCaches),
        HV_SLOT(69, IHair__deprecated, InvalidateStrandTransformations),
        HV_SLOT(70, IHair__deprecated, ValidateStrandTransforms__deprecated),
        HV_SLOT(71, IHair2__deprecated, BuildVertexLookupTable),
        HV_SLOT(72, IHair2__deprecated, TryGetVertexStrandIndex),
        HV_SLOT(73, IHair2__deprecated, UpdateDistributionMesh),
        HV_SLOT(74, IHair2__deprecated, ReleaseDistributionMesh),
        HV_SLOT(75, IHair2__deprecated, GetGuides),
        HV_SLOT(76, IHair2__deprecated, SetGuides),
        HV_SLOT(77, IHair2__deprecated, GetVertexStrandIndex),
    };
    ASSERT_EQ(std::size(slots), 78u);
    for (const SlotEntry& slot : slots)
    {
        EXPECT_EQ(slot.actual, slot.expected) << slot.name;
    }
}

TEST(OlderHairInterfaces, StrandTransformsAsHostMatrices)
{
    ReportCapture capture;
    TestHair hair;
    FillTransformedHair(hair, CoordinateSpace_Strand);
    hair.SetStrandCount(3);
    IHair__deprecated& older = hair;

    const MMatrix matrix = TurnScaleAndMove();
    older.SetStrandTransform(1, matrix);
    EXPECT_TRUE(older.GetStrandTransform(1).isEquivalent(matrix, 1e-6));
    ExpectNear(hair.GetStrandToObjectTransform(1), ToXform3(matrix), 0.0f);
    EXPECT_TRUE(older.GetStrandTransform(0) == MMatrix::identity);
    // The object-space point is the strand point carried by the host matrix (row vector times matrix).
    ExpectPoint(older.GetStrandPointInObjectCoordinates(1, 2), MPoint(1.5, 2, 0.5) * matrix);
    ExpectPoint(older.GetStrandPointInObjectCoordinates(1, 2), MPoint(6, 0, 6));
    ExpectPoint(older.GetStrandPoint(1, 2), MPoint(1.5, 2, 0.5));

    // Several matrices from a strand on; the strands before and after keep theirs.
    MMatrix moves[2];
    moves[0](3, 0) = 1.0;
    moves[1](3, 1) = 2.0;
    older.SetStrandTransforms(moves, 2, 1);
    EXPECT_TRUE(older.GetStrandTransform(0) == MMatrix::identity);
    EXPECT_TRUE(older.GetStrandTransform(1) == moves[0]);
    EXPECT_TRUE(older.GetStrandTransform(2) == moves[1]);

    // Refusals are reported and change nothing.
    const struct
    {
        const MMatrix* transforms;
        int count;
        int first;
    } refused[] = {{moves, 2, 2}, {moves, 1, -1}, {moves, -1, 0}, {nullptr, 1, 0}};
    for (const auto& call : refused)
    {
        capture.Clear();
        older.SetStrandTransforms(call.transforms, call.count, call.first);
        EXPECT_EQ(capture.Failures(), 1u) << call.count << " from " << call.first;
    }
    older.SetStrandTransforms(nullptr, 0, 3); // an empty range at the end
    capture.Clear();
    older.SetStrandTransform(3, matrix);
    EXPECT_EQ(capture.Failures(), 1u);
    EXPECT_TRUE(older.GetStrandTransform(1) == moves[0]);
    EXPECT_TRUE(older.GetStrandTransform(2) == moves[1]);
    capture.Clear();
    EXPECT_TRUE(older.GetStrandTransform(3) == MMatrix::identity);
    EXPECT_TRUE(older.GetStrandTransform(-1) == MMatrix::identity);
    EXPECT_EQ(capture.Failures(), 2u);

    // Without strand transforms every strand has the identity and writing one is refused.
    hair.SetHasStrandToObjectTransforms(false);
    capture.Clear();
    EXPECT_TRUE(older.GetStrandTransform(1) == MMatrix::identity);
    older.SetStrandTransform(1, matrix);
    EXPECT_EQ(capture.Failures(), 1u);
    ExpectPoint(older.GetStrandPointInObjectCoordinates(1, 2), MPoint(1.5, 2, 0.5));
}

TEST(OlderHairInterfaces, VerticesAreHostPointsInStrandSpace)
{
    ReportCapture capture;
    // The same answers whether the hair stores its points in strand or in object space.
    for (const int space : {CoordinateSpace_Strand, CoordinateSpace_Object})
    {
        SCOPED_TRACE(space);
        TestHair hair;
        FillTransformedHair(hair, CoordinateSpace_Strand);
        const MMatrix matrix = TurnScaleAndMove();
        hair.SetStrandTransform(1, matrix);
        hair.SetCoordinateSpace(space);
        IHair__deprecated& older = hair;

        ExpectPoint(older.GetVertex(5), MPoint(1.5, 2, 0.5));
        ExpectPoint(older.GetVertex__deprecated(4), MPoint(1, 1, 0));
        ExpectPoint(older.GetStrandPoint(1, 0), MPoint(1, 0, 0));
        // A point past its strand reads on into the next strand's vertices.
        ExpectPoint(older.GetStrandPoint(0, 4), MPoint(1, 1, 0));
        EXPECT_EQ(older.GetVertexArray__deprecated(), nullptr);

        older.SetVertex(3, MPoint(2, 0, 1, 5));
        older.SetStrandPoint(1, 1, MPoint(0, 1, 0));
        ExpectPoint(older.GetVertex(3), MPoint(2, 0, 1));
        ExpectPoint(older.GetStrandPointInObjectCoordinates(1, 0), MPoint(2, 0, 1) * matrix);
        ExpectPoint(older.GetStrandPointInObjectCoordinates(1, 1), MPoint(0, 1, 0) * matrix);
        Vector3 stored[2];
        hair.GetVertices(3, 2, stored, CoordinateSpace_Object);
        ExpectNear(stored[0], ToVector3(MPoint(2, 0, 1) * matrix));
        ExpectNear(stored[1], ToVector3(MPoint(0, 1, 0) * matrix));

        // Reads past the last vertex, or of a strand the hair does not have, raise after a report; writes there
        // are reported and change nothing.
        capture.Clear();
        EXPECT_THROW(older.GetVertex(6), std::out_of_range);
        EXPECT_EQ(capture.LastCondition(), "int( vertexIndex ) < vertexCount");
        EXPECT_THROW(older.GetVertex__deprecated(-1), std::out_of_range);
        EXPECT_THROW(older.GetStrandPoint(1, 3), std::out_of_range);
        EXPECT_THROW(older.GetStrandPoint(2, 1), std::out_of_range); // no first vertex: never wraps to vertex 0
        EXPECT_EQ(capture.Failures(), 4u);
        capture.Clear();
        older.SetVertex(6, MPoint(9, 9, 9));
        older.SetStrandPoint(2, 1, MPoint(9, 9, 9));
        older.SetStrandPoint(1, -4, MPoint(9, 9, 9));
        EXPECT_EQ(capture.Failures(), 3u);
        ExpectPoint(older.GetVertex(0), MPoint(0, 0, 0));
        ExpectPoint(older.GetStrandPointInObjectCoordinates(0, 1), MPoint(0, 1, 0));
        capture.Clear();
        ExpectPoint(older.GetStrandPointInObjectCoordinates(1, 3), MPoint(0, 0, 0));
        ExpectPoint(older.GetStrandPointInObjectCoordinates(2, 0), MPoint(0, 0, 0));
        EXPECT_EQ(capture.Failures(), 2u);
    }

    // An empty hair has no vertex to read.
    TestHair empty;
    EXPECT_THROW(static_cast<IHair__deprecated&>(empty).GetVertex(0), std::out_of_range);
    EXPECT_THROW(static_cast<IHair__deprecated&>(empty).GetStrandPoint(0, 0), std::out_of_range);
}

TEST(OlderHairInterfaces, VertexRecordIsPerThread)
{
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 2, 3);
    IHair__deprecated& older = hair;
    const MPoint& first = older.GetVertex__deprecated(1);
    const MPoint* otherRecord = nullptr;
    MPoint otherValue;
    std::thread reader(
        [&]
        {
            const MPoint& record = older.GetVertex__deprecated(5);
            otherRecord = &record;
            otherValue = record;
        });
    reader.join();
    EXPECT_NE(otherRecord, &first);
    ExpectPoint(first, MPoint(0, 1, 0));
    ExpectPoint(otherValue, MPoint(1, 2, 0));
    // The next call on this thread reuses the record.
    EXPECT_EQ(&older.GetVertex__deprecated(3), &first);
    ExpectPoint(first, MPoint(1, 0, 0));
}

TEST(OlderHairInterfaces, AddVerticesAppends)
{
    ReportCapture capture;
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 2, 2);
    hair.SetStrandChannelCount(StrandDataType::PerVertex, 1);
    hair.SetHasWidths(true);
    hair.SetVertexCount(4);
    IHair__deprecated& older = hair;

    const MPoint added[2] = {MPoint(5, 6, 7), MPoint(-1, -2, -3, 4)};
    older.AddVertices(added, 2);
    ASSERT_EQ(older.GetVertexCount(), 6);
    ExpectPoint(older.GetVertex(1), MPoint(0, 1, 0));
    ExpectPoint(older.GetVertex(4), MPoint(5, 6, 7));
    ExpectPoint(older.GetVertex(5), MPoint(-1, -2, -3));
    EXPECT_EQ(hair.VertexData().size(), 6u);
    EXPECT_EQ(hair.Widths().size(), 6u);
    // With the global point count the appended vertices form the next strand; the box holds them.
    EXPECT_EQ(older.GetStrandPointCount(1), 2u);
    ExpectPoint(older.GetStrandPoint(2, 1), MPoint(-1, -2, -3));
    const MBoundingBox box = older.GetBoundingBox();
    ExpectPoint(box.min(), MPoint(-1, -2, -3));
    ExpectPoint(box.max(), MPoint(5, 6, 7));

    // Refusals change nothing; an empty append is allowed.
    older.AddVertices(nullptr, 0);
    capture.Clear();
    older.AddVertices(nullptr, 1);
    older.AddVertices(added, -1);
    older.AddVertices(added, 0x7FFFFFFF);
    EXPECT_EQ(capture.Failures(), 3u);
    EXPECT_EQ(older.GetVertexCount(), 6);

    // Onto a hair using the vertex look-up table: the table covers the new vertices (owned by no strand yet).
    TestHair table;
    FillTransformedHair(table, CoordinateSpace_Object);
    table.BuildVertexLookupTable();
    static_cast<IHair__deprecated&>(table).AddVertices(added, 1);
    EXPECT_EQ(table.GetVertexStrandIndex(5), 1u);
    EXPECT_EQ(table.GetVertexStrandIndex(6), 0xFFFFFFFFu);
    ExpectPoint(table.GetVertex(6), MPoint(5, 6, 7));
}

TEST(OlderHairInterfaces, BoundingBoxInObjectSpace)
{
    TestHair hair;
    IHair__deprecated& older = hair;
    // A hair without vertices has the box IHair gives it: the origin.
    const MBoundingBox none = older.GetBoundingBox();
    EXPECT_EQ(none.width(), 0.0);
    ExpectPoint(none.center(), MPoint(0, 0, 0));

    FillTransformedHair(hair, CoordinateSpace_Strand);
    hair.SetStrandTransform(1, TurnScaleAndMove());
    hair.InvalidateCaches();
    const MBoundingBox box = older.GetBoundingBox();
    // Strand 0 spans (0, 0..2, 0); strand 1 is carried to (10..6, -1..0, 5..6).
    ExpectPoint(box.min(), MPoint(0, -1, 0));
    ExpectPoint(box.max(), MPoint(10, 2, 6));
    const Zantiv::Geometry::Box<3, float> modern = static_cast<const IHair&>(hair).GetBoundingBox();
    ExpectNear(ToVector3(box.min()), modern.min());
    ExpectNear(ToVector3(box.max()), modern.max());
}

// A host hair that answers the default vertex texture coordinate itself.
class MarkedDefaultHair : public TestHair
{
public:
    MPoint GetDefaultVertexTextureCoordinate(int vertexIndex) const override
    {
        return MPoint(100.0 + vertexIndex, 0.0, 0.0);
    }
};

TEST(OlderHairInterfaces, TextureCoordinatesAsHostPoints)
{
    ReportCapture capture;
    TestHair hair;
    HairTestSupport::FillHair(hair, {{Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 2, 0)},
                                     {Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(1, 2, 0)}});
    IHair__deprecated& older = hair;
    IHair2__deprecated& bridge = hair;
    // Without channels and without a mesh there is nothing to read from.
    ExpectPoint(older.GetTextureCoordinate(1, 2, 0), MPoint(0, 0, 0));

    older.SetHasTextureCoordinates(true);
    const Vector3 uvs[2] = {Vector3(0.25f, 0.5f, 0), Vector3(0.75f, 0.125f, 0)};
    hair.SetTextureCoordinates(0, 0, 2, uvs, StrandDataType::PerStrand);
    ExpectPoint(bridge.GetTextureCoordinate(1, 0, 0), MPoint(0.75, 0.125, 0));
    ExpectPoint(older.GetTextureCoordinate(1, 2, 0), MPoint(0.75, 0.125, 1));
    ExpectPoint(older.GetVertexTextureCoordinate(4, 0), MPoint(0.75, 0.125, 0.5));
    // A channel the hair does not have: channel 0 per vertex.
    ExpectPoint(older.GetTextureCoordinate(0, 1, 3), MPoint(0.25, 0.5, 0.5));
    ExpectPoint(older.GetVertexTextureCoordinate(5, 2), MPoint(0.75, 0.125, 1));

    // Writing one point makes the channel per vertex; every other point keeps its coordinate.
    older.SetTextureCoordinate(1, 1, MPoint(0.9, 0.8, 0.7, 3));
    EXPECT_EQ(hair.GetTextureCoordinateChannelDataType(0), StrandDataType::PerVertex);
    ExpectPoint(older.GetTextureCoordinate(1, 1, 0), MPoint(0.9, 0.8, 0.7));
    ExpectPoint(older.GetTextureCoordinate(1, 2, 0), MPoint(0.75, 0.125, 1));
    ExpectPoint(older.GetTextureCoordinate(0, 1, 0), MPoint(0.25, 0.5, 0.5));
    older.SetTextureCoordinate(0, 0, MPoint(0.1, 0.2, 0));
    ExpectPoint(older.GetVertexTextureCoordinate(0, 0), MPoint(0.1, 0.2, 0));

    // Refusals: a point outside the hair, or a hair without texture channels.
    capture.Clear();
    older.SetTextureCoordinate(1, 3, MPoint(9, 9, 9));
    older.SetTextureCoordinate(2, 0, MPoint(9, 9, 9));
    older.SetHasTextureCoordinates(false);
    older.SetTextureCoordinate(0, 0, MPoint(9, 9, 9));
    EXPECT_EQ(capture.Failures(), 3u);
    EXPECT_FALSE(older.HasTextureCoordinates());

    // The default coordinate of a vertex comes from the host class when it answers it.
    MarkedDefaultHair marked;
    HairTestSupport::FillGridHair(marked, 2, 3);
    marked.SetTextureCoordinateChannelCount(1);
    IHair__deprecated& markedOlder = marked;
    ExpectPoint(markedOlder.GetTextureCoordinate(1, 1, 4), MPoint(104, 0, 0));
    ExpectPoint(markedOlder.GetVertexTextureCoordinate(2, 1), MPoint(102, 0, 0));
}

TEST(OlderHairInterfaces, MeshTextureCoordinatesThroughTheBridgeSlots)
{
    auto mesh = HairTestSupport::MakePlaneMesh(2, 4, 2, 2);
    TestHair hair;
    HairTestSupport::FillHair(hair, {{Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 2, 0)}});
    hair.SetKeepsSurfaceDependency(true);
    hair.SetStrandCount(1);
    const MeshSurfacePosition position{3, Vector3(0.2f, 0.3f, 0.5f)};
    hair.SetSurfaceDependencies(0, 1, &position);
    DistributionMeshSlot slot = &mesh;
    hair.SetDistributionMesh(slot);
    IHair__deprecated& older = hair;
    for (int point = 0; point < 3; ++point)
    {
        const Vector3 expected = hair.ComputeTextureCoordinate(0, point, 0);
        ExpectPoint(older.GetTextureCoordinate(0, point, 0), ToMPoint(expected));
        EXPECT_FLOAT_EQ(expected[2], 0.5f * float(point));
    }
}

TEST(OlderHairInterfaces, CastFromALibraryBuiltApart)
{
    // The library is loaded as a renderer loads a bridge: by path, its names kept to itself.
    void* library = ::dlopen(HV_OLDER_HAIR_CAST_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    using Older = IHair__deprecated* (*)(IHair*);
    using Older2 = IHair2__deprecated* (*)(IHair*);
    const auto toOlder = reinterpret_cast<Older>(::dlsym(library, "HvCastToOlderHair"));
    const auto toOlder2 = reinterpret_cast<Older2>(::dlsym(library, "HvCastToOlderHair2"));
    ASSERT_TRUE(toOlder != nullptr && toOlder2 != nullptr);

    TestHair hair;
    EXPECT_EQ(toOlder(&hair), static_cast<IHair__deprecated*>(&hair));
    EXPECT_EQ(toOlder2(&hair), static_cast<IHair2__deprecated*>(&hair));
    HairTestSupport::TestHair coreOnly;
    EXPECT_EQ(toOlder(&coreOnly), nullptr) << "a hair without the older interfaces";
    EXPECT_EQ(toOlder2(&coreOnly), nullptr);
    ::dlclose(library);
}

} // namespace OlderHairInterfacesTests
