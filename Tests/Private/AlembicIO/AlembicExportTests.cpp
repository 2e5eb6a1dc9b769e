// The archive layout the exporter writes, read back through the Alembic API: objects and their names, time
// samplings, curves members, user properties, sample counts, transforms, velocities, cancellation and refusals.
#include "Private/ParallelFor.h"
#include "Tests/Private/AlembicHairTestSupport.h"

#include <Alembic/Abc/All.h>
#include <Alembic/AbcCoreOgawa/All.h>
#include <Alembic/AbcGeom/All.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace AlembicExportTests
{

using namespace AlembicHairTest;
using namespace Zantiv::Hirsuvel;
using HairTestSupport::ReadStrand;
namespace Abc = Alembic::Abc;
namespace AbcGeom = Alembic::AbcGeom;

namespace
{

Abc::IArchive OpenArchive(const std::string& path)
{
    return Abc::IArchive(Alembic::AbcCoreOgawa::ReadArchive(), path);
}

std::uint32_t ReadSampleCount(const Abc::IArchive& archive, const std::string& name)
{
    Abc::IUInt32Property property(archive.getTop().getProperties(), name);
    return property.getValue();
}

// A node that hands out one fixed hair, moved by `speed` units per second along x, under a world transform.
struct MovingNode
{
    TestHair base;
    TestHair moved;
    float speed = 0.0f;
    StrandTransform world = StrandTransform::Identity();

    AlembicNodeState At(double time)
    {
        moved.CopyFrom(base, true, true, true, true, true);
        const int count = moved.GetVertexCount();
        std::vector<Vector3> points(static_cast<std::size_t>(count));
        moved.GetVertices(0, count, points.data(), CoordinateSpace_Object);
        for (Vector3& p : points)
        {
            p[0] += float(time) * speed;
        }
        moved.SetVertices(0, count, points.data(), CoordinateSpace_Object);
        AlembicNodeState state;
        state.hair = &moved;
        state.worldTransform = world;
        return state;
    }
};

} // namespace

TEST(AlembicExporter, WritesTheHairLayout)
{
    ScratchFolder folder;
    TestHair first;
    TestHair second;
    FillTestHair(first, 4, 0.0f);
    FillTestHair(second, 4, 1.0f);
    AlembicExporter::Options options = AllOptions(folder.WideFile("hair.abc"));
    const std::vector<std::int32_t> vertexChannels{1, 0};
    const std::vector<std::int32_t> strandChannels{1};
    options.vertexChannels = &vertexChannels;
    options.strandChannels = &strandChannels;
    ASSERT_TRUE(ExportSamples(options, {&first, &second}, {1.0, 1.5}));

    Abc::IArchive archive = OpenArchive(folder.File("hair.abc"));
    ASSERT_TRUE(archive.valid());
    std::string application, alembicVersion, date, description;
    std::uint32_t apiVersion = 0;
    double fps = -1.0;
    Abc::GetArchiveInfo(archive, application, alembicVersion, apiVersion, date, description, fps);
    EXPECT_EQ(application, "Hirsuvel 2.1 AlembicExporter v2.1");
    EXPECT_EQ(description, "test hair");
    EXPECT_FALSE(date.empty());
    EXPECT_EQ(fps, 0.0);
    EXPECT_FALSE(archive.getTop().getMetaData().get("_ai_DCC_FPS").size() > 0);

    ASSERT_EQ(archive.getTop().getNumChildren(), 1u);
    EXPECT_EQ(ReadSampleCount(archive, "0.samples"), 2u);
    const Abc::ObjectHeader& header = archive.getTop().getChildHeader(0);
    EXPECT_EQ(header.getName(), "hair");
    EXPECT_EQ(header.getMetaData().get("schema"), "AbcGeom_Curve_v2");
    AbcGeom::ICurves curves(archive.getTop(), "hair");
    ASSERT_TRUE(curves.valid());
    const AbcGeom::ICurvesSchema& schema = curves.getSchema();
    ASSERT_EQ(schema.getNumSamples(), 2u);
    EXPECT_DOUBLE_EQ(schema.getTimeSampling()->getSampleTime(0), 1.0);
    EXPECT_DOUBLE_EQ(schema.getTimeSampling()->getSampleTime(1), 1.5);
    EXPECT_TRUE(schema.getTimeSampling()->getTimeSamplingType().isUniform());

    for (Abc::index_t k = 0; k < 2; ++k)
    {
        SCOPED_TRACE(k);
        const AbcGeom::ICurvesSchema::Sample sample = schema.getValue(Abc::ISampleSelector(k));
        ASSERT_TRUE(sample.valid());
        EXPECT_EQ(sample.getType(), AbcGeom::kLinear);
        EXPECT_EQ(sample.getWrap(), AbcGeom::kNonPeriodic);
        EXPECT_EQ(sample.getBasis(), AbcGeom::kBsplineBasis);
        ASSERT_EQ(sample.getNumCurves(), 4u);
        EXPECT_EQ((*sample.getCurvesNumVertices())[2], 5);
        ASSERT_EQ(sample.getPositions()->size(), 15u);
        EXPECT_EQ((*sample.getPositions())[3], Imath::V3f(1.0f + float(k), 0.0f, 0.0f));
        EXPECT_FALSE(sample.getVelocities());
        // Only the first sample's bounds are widened by the largest width (0.15).
        const double widen = k == 0 ? 0.15 : 0.0;
        EXPECT_NEAR(sample.getSelfBounds().min.x, double(k) - widen, 1e-6);
        EXPECT_NEAR(sample.getSelfBounds().max.y, 4.0 + widen, 1e-6);
    }
    const AbcGeom::IFloatGeomParam::Sample widths =
        schema.getWidthsParam().getExpandedValue(Abc::ISampleSelector(Abc::index_t(1)));
    ASSERT_TRUE(widths.valid());
    EXPECT_EQ(widths.getScope(), AbcGeom::kVertexScope);
    EXPECT_FALSE(schema.getWidthsParam().isIndexed());
    ASSERT_EQ(widths.getVals()->size(), 15u);
    EXPECT_FLOAT_EQ((*widths.getVals())[14], 0.15f);
    const AbcGeom::IV2fGeomParam::Sample uvs = schema.getUVsParam().getExpandedValue();
    EXPECT_EQ(uvs.getScope(), AbcGeom::kVertexScope);
    ASSERT_EQ(uvs.getVals()->size(), 15u);
    EXPECT_EQ((*uvs.getVals())[2], Imath::V2f(1.0f, 0.75f));
    EXPECT_FALSE(schema.getNormalsParam().valid());
    EXPECT_FALSE(schema.getArbGeomParams().valid());

    const Abc::ICompoundProperty user = schema.getUserProperties();
    ASSERT_TRUE(user.valid());
    Abc::IInt32ArrayProperty vertexIndices(user, "VertexChannelIndices");
    EXPECT_EQ(vertexIndices.getNumSamples(), 1u);
    EXPECT_EQ((*vertexIndices.getValue())[0], 1);
    Abc::IStringArrayProperty vertexNames(user, "VertexChannelNames");
    ASSERT_EQ(vertexNames.getValue()->size(), 2u);
    EXPECT_EQ((*vertexNames.getValue())[1], "vtx1");
    Abc::IFloatArrayProperty vertexData(user, "VertexData");
    ASSERT_EQ(vertexData.getNumSamples(), 2u);
    const Abc::FloatArraySamplePtr vertexValues = vertexData.getValue(Abc::ISampleSelector(Abc::index_t(1)));
    ASSERT_EQ(vertexValues->size(), 30u);
    EXPECT_FLOAT_EQ((*vertexValues)[0], 201.0f); // channel 1 first, sample 1 shifted by 1
    EXPECT_FLOAT_EQ((*vertexValues)[15], 101.0f);
    EXPECT_EQ(vertexData.getTimeSampling()->getSampleTime(1), 1.0); // the archive's default sampling
    Abc::IFloatArrayProperty strandData(user, "StrandData");
    EXPECT_EQ(strandData.getValue()->size(), 4u);
    EXPECT_EQ(Abc::IStringArrayProperty(user, "StrandChannelNames").getValue()->size(), 2u);
    Abc::IUInt32ArrayProperty ids(user, "StrandIds");
    EXPECT_EQ(ids.getNumSamples(), 1u);
    EXPECT_EQ((*ids.getValue())[3], 1021u);
    Abc::IInt32ArrayProperty groups(user, "StrandGroups");
    EXPECT_EQ((*groups.getValue())[1], 2);
}

TEST(AlembicExporter, NamesTimeSamplingsAndSampleCountsPerNode)
{
    ScratchFolder folder;
    TestHair hair;
    FillTestHair(hair, 2, 0.0f, HairContent{false, 2, 0, 0, false, false});
    AlembicExporter::Options options = AllOptions(folder.WideFile("names.abc"));
    options.description = "a=b";
    options.nodeCallback = [&](void*, double, float, bool&)
    {
        AlembicNodeState state;
        state.hair = &hair;
        return state;
    };
    std::vector<AlembicExporter::NodeEntry> nodes(4);
    nodes[0].name = L"N";
    nodes[1].name = L"N1";
    nodes[2].name = L"N";
    nodes[2].timeIndices = {2};
    nodes[3].name = L"N";
    nodes[3].timeIndices = {0, 1, 2};
    AlembicExporter exporter;
    ASSERT_TRUE(exporter.Export(options, nodes, {1.0, 1.5, 3.0}));

    Abc::IArchive archive = OpenArchive(folder.File("names.abc"));
    std::string application, alembicVersion, date, description = "x";
    std::uint32_t apiVersion = 0;
    Abc::GetArchiveInfo(archive, application, alembicVersion, apiVersion, date, description);
    EXPECT_EQ(description, "");
    ASSERT_EQ(archive.getTop().getNumChildren(), 4u);
    const char* expected[] = {"N", "N1", "N2", "N3"};
    for (std::size_t k = 0; k < 4; ++k)
    {
        EXPECT_EQ(archive.getTop().getChildHeader(k).getName(), expected[k]);
        EXPECT_EQ(ReadSampleCount(archive, std::to_string(k) + ".samples"), k == 2 ? 1u : 3u);
    }
    // 1.0, 1.5, 3.0: start 1, 0.5 s per cycle (shared by equal samplings); 3.0 alone: 1/24 s per cycle.
    AbcGeom::ICurves n(archive.getTop(), "N");
    EXPECT_DOUBLE_EQ(n.getSchema().getTimeSampling()->getTimeSamplingType().getTimePerCycle(), 0.5);
    EXPECT_DOUBLE_EQ(n.getSchema().getTimeSampling()->getSampleTime(0), 1.0);
    AbcGeom::ICurves single(archive.getTop(), "N2");
    EXPECT_DOUBLE_EQ(single.getSchema().getTimeSampling()->getTimeSamplingType().getTimePerCycle(), 1.0 / 24.0);
    EXPECT_DOUBLE_EQ(single.getSchema().getTimeSampling()->getSampleTime(0), 3.0);
    EXPECT_EQ(archive.getNumTimeSamplings(), 3u);
    // Per-strand texture coordinates go out with uniform scope; no ids or groups were asked of this hair.
    EXPECT_EQ(n.getSchema().getUVsParam().getScope(), AbcGeom::kUniformScope);
    const Abc::ICompoundProperty user = n.getSchema().getUserProperties();
    ASSERT_TRUE(user.valid());
    EXPECT_TRUE(user.getPropertyHeader("StrandIds") != nullptr);
    EXPECT_EQ((*Abc::IUInt32ArrayProperty(user, "StrandIds").getValue())[1], 1u);
    EXPECT_TRUE(user.getPropertyHeader("StrandGroups") == nullptr);
}

TEST(AlembicExporter, EmptyNodeListGivesTopObjectOnly)
{
    ScratchFolder folder;
    AlembicExporter exporter;
    AlembicExporter::Options options = AllOptions(folder.WideFile("empty.abc"));
    ASSERT_TRUE(exporter.Export(options, {}, {}));
    Abc::IArchive archive = OpenArchive(folder.File("empty.abc"));
    ASSERT_TRUE(archive.valid());
    EXPECT_EQ(archive.getTop().getNumChildren(), 0u);
    EXPECT_EQ(archive.getTop().getProperties().getNumProperties(), 0u);
}

TEST(AlembicExporter, MissingChannelsWriteFewerBlocks)
{
    ScratchFolder folder;
    HairTestSupport::ReportCapture capture;
    TestHair hair;
    FillTestHair(hair, 3, 0.0f);
    AlembicExporter::Options options = AllOptions(folder.WideFile("channels.abc"));
    const std::vector<std::int32_t> vertexChannels{0, 7, 1};
    const std::vector<std::int32_t> strandChannels{-1};
    options.vertexChannels = &vertexChannels;
    options.strandChannels = &strandChannels;
    ASSERT_TRUE(ExportSamples(options, {&hair}, {0.0}));
    EXPECT_EQ(capture.log.Count(L"There were errors when writing vertex channel data"), 1);
    EXPECT_EQ(capture.log.Count(L"There were errors when writing strand channel data"), 1);

    Abc::IArchive archive = OpenArchive(folder.File("channels.abc"));
    AbcGeom::ICurves curves(archive.getTop(), "hair");
    const Abc::ICompoundProperty user = curves.getSchema().getUserProperties();
    EXPECT_EQ(Abc::IInt32ArrayProperty(user, "VertexChannelIndices").getValue()->size(), 3u);
    EXPECT_EQ(Abc::IFloatArrayProperty(user, "VertexData").getValue()->size(), 2u * 12u);
    EXPECT_EQ(Abc::IFloatArrayProperty(user, "StrandData").getValue()->size(), 0u);
}

TEST(AlembicExporter, UpDirectionAndWorldTransform)
{
    const StrandTransform toX = GetUpDirectionXform(1, 0);
    const Vector3 y = toX.transformPoint(Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_NEAR(y[0], 1.0f, 1e-6f);
    EXPECT_NEAR(y[1], 0.0f, 1e-6f);
    const Vector3 x = toX.transformPoint(Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(x[1], -1.0f, 1e-6f);
    EXPECT_EQ(GetUpDirectionXform(1, 1), StrandTransform::Identity());
    const StrandTransform toZ = GetUpDirectionXform(1, 2);
    EXPECT_NEAR(toZ.transformPoint(Vector3(0.0f, 1.0f, 0.0f))[2], 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(toZ(1, 1), std::cos(1.5707964f)); // the single-precision cosine, about -4.4e-8
    // Other source axes: the source axis maps onto the target axis.
    EXPECT_NEAR(GetUpDirectionXform(2, 0).transformPoint(Vector3(0.0f, 0.0f, 1.0f))[0], 1.0f, 1e-6f);
    {
        HairTestSupport::ReportCapture capture;
        EXPECT_THROW(GetUpDirectionXform(1, 3), std::logic_error);
        EXPECT_EQ(capture.Failures(), 1u);
    }

    // World coordinates with up axis Z: the rotation acts in object space, before the translation by (0, 5, 0).
    ScratchFolder folder;
    MovingNode node;
    HairTestSupport::FillHair(node.base, {{Vector3(0, 0, 0), Vector3(0, 1, 0)}}, CoordinateSpace_Object);
    node.speed = 2.0f;
    node.world.setColumn(3, Vector3(0.0f, 5.0f, 0.0f));
    AlembicExporter::Options options;
    options.filePath = folder.WideFile("up.abc");
    options.upTransform = toZ;
    options.useWorldCoordinates = true;
    options.exportVelocities = true;
    options.frameDuration = 1.0f / 24.0f;
    options.velocityIntervalCenter = 0.0f;
    options.velocityIntervalLength = 0.5f;
    options.nodeCallback = [&](void*, double time, float, bool&) { return node.At(time); };
    AlembicExporter::NodeEntry entry;
    entry.name = L"up";
    AlembicExporter exporter;
    ASSERT_TRUE(exporter.Export(options, {entry}, {1.0}));

    Abc::IArchive archive = OpenArchive(folder.File("up.abc"));
    AbcGeom::ICurves curves(archive.getTop(), "up");
    const AbcGeom::ICurvesSchema::Sample sample = curves.getSchema().getValue();
    const Imath::V3f root = (*sample.getPositions())[0];
    EXPECT_NEAR(root.x, 2.0f, 1e-5f);
    EXPECT_NEAR(root.y, 5.0f, 1e-5f);
    EXPECT_NEAR(root.z, 0.0f, 1e-5f);
    const Imath::V3f tip = (*sample.getPositions())[1];
    EXPECT_NEAR(tip.y, 5.0f, 1e-5f);
    EXPECT_NEAR(tip.z, 1.0f, 1e-5f);
    // Velocities in units per second, rotated like the positions (x stays x under the rotation about X).
    ASSERT_TRUE(sample.getVelocities());
    EXPECT_NEAR((*sample.getVelocities())[1].x, 2.0f, 1e-3f);
    EXPECT_NEAR((*sample.getVelocities())[1].y, 0.0f, 1e-4f);
}

TEST(AlembicExporter, VelocitiesAreUnitsPerSecondOverTheInterval)
{
    ScratchFolder folder;
    MovingNode node;
    HairTestSupport::FillHair(node.base, {{Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 2, 0)}},
                              CoordinateSpace_Object);
    node.speed = 24.0f; // one unit per frame at 24 frames per second
    std::vector<double> asked;
    AlembicExporter::Options options;
    options.filePath = folder.WideFile("velocity.abc");
    options.exportVelocities = true;
    options.frameDuration = 1.0f / 24.0f;
    options.velocityIntervalCenter = 0.0f;
    options.velocityIntervalLength = 0.5f;
    options.nodeCallback = [&](void*, double time, float, bool&)
    {
        asked.push_back(time);
        return node.At(time);
    };
    AlembicExporter::NodeEntry entry;
    entry.name = L"v";
    AlembicExporter exporter;
    ASSERT_TRUE(exporter.Export(options, {entry}, {1.0, 2.0}));
    ASSERT_EQ(asked.size(), 6u);
    EXPECT_NEAR(asked[1], 1.0 - 0.25 / 24.0, 1e-6);
    EXPECT_NEAR(asked[2], 1.0 + 0.25 / 24.0, 1e-6);

    Abc::IArchive archive = OpenArchive(folder.File("velocity.abc"));
    AbcGeom::ICurves curves(archive.getTop(), "v");
    for (Abc::index_t k = 0; k < 2; ++k)
    {
        const AbcGeom::ICurvesSchema::Sample sample = curves.getSchema().getValue(Abc::ISampleSelector(k));
        ASSERT_TRUE(sample.getVelocities());
        ASSERT_EQ(sample.getVelocities()->size(), 3u);
        for (std::size_t j = 0; j < 3; ++j)
        {
            EXPECT_NEAR((*sample.getVelocities())[j].x, 24.0f, 0.05f); // not the 0.5 unit displacement
            EXPECT_EQ((*sample.getVelocities())[j].y, 0.0f);
        }
    }
}

TEST(AlembicExporter, VelocitiesWithoutAnIntervalComeFromTheNeighbouringTimes)
{
    // x = 24 t² at times 0, 0.5, 1 and 3: central differences inside, one-sided at the ends.
    const struct
    {
        const char* name;
        std::vector<double> times;
        std::vector<float> velocities;
    } cases[] = {
        {"several times", {0.0, 0.5, 1.0, 3.0}, {12.0f, 24.0f, 84.0f, 96.0f}},
        {"one time", {2.0}, {0.0f}},
    };
    for (const auto& c : cases)
    {
        for (const float frameDuration : {0.0f, 1.0f / 24.0f})
        {
            SCOPED_TRACE(std::string(c.name) + (frameDuration == 0.0f ? ", no frame duration" : ", no length"));
            ScratchFolder folder;
            MovingNode node;
            HairTestSupport::FillHair(node.base, {{Vector3(0, 0, 0), Vector3(0, 1, 0)}}, CoordinateSpace_Object);
            std::vector<double> asked;
            AlembicExporter::Options options;
            options.filePath = folder.WideFile("neighbours.abc");
            options.exportVelocities = true;
            options.frameDuration = frameDuration;
            options.velocityIntervalCenter = 0.25f;
            options.velocityIntervalLength = 0.0f;
            options.nodeCallback = [&](void*, double time, float, bool&)
            {
                asked.push_back(time);
                node.speed = 24.0f * float(time);
                return node.At(time);
            };
            AlembicExporter::NodeEntry entry;
            entry.name = L"n";
            AlembicExporter exporter;
            ASSERT_TRUE(exporter.Export(options, {entry}, c.times));
            // Each sample and each of its neighbours; a node of one time is evaluated once.
            EXPECT_EQ(asked.size(), c.times.size() == 1 ? 1u : 3 * c.times.size() - 2);

            Abc::IArchive archive = OpenArchive(folder.File("neighbours.abc"));
            AbcGeom::ICurves curves(archive.getTop(), "n");
            ASSERT_EQ(curves.getSchema().getNumSamples(), c.times.size());
            for (std::size_t k = 0; k < c.times.size(); ++k)
            {
                SCOPED_TRACE(k);
                const AbcGeom::ICurvesSchema::Sample sample =
                    curves.getSchema().getValue(Abc::ISampleSelector(Abc::index_t(k)));
                ASSERT_TRUE(sample.getVelocities());
                ASSERT_EQ(sample.getVelocities()->size(), 2u);
                for (std::size_t j = 0; j < 2; ++j)
                {
                    EXPECT_NEAR((*sample.getVelocities())[j].x, c.velocities[k], 1e-3f);
                    EXPECT_EQ((*sample.getVelocities())[j].y, 0.0f);
                }
            }
        }
    }
}

TEST(AlembicExporter, CancellationNullHairAndFailedVelocitySamples)
{
    ScratchFolder folder;
    TestHair hair;
    FillTestHair(hair, 2, 0.0f);
    std::vector<AlembicExporter::NodeEntry> nodes(3);
    nodes[0].name = L"a";
    nodes[1].name = L"b";
    nodes[2].name = L"c";
    for (std::size_t k = 0; k < nodes.size(); ++k)
    {
        nodes[k].handle = std::make_shared<int>(int(k));
    }
    std::vector<float> progress;
    AlembicExporter::Options options = AllOptions(folder.WideFile("cancel.abc"));
    options.nodeCallback = [&](void* handle, double time, float fraction, bool& cancel)
    {
        progress.push_back(fraction);
        AlembicNodeState state;
        const int node = *static_cast<int*>(handle);
        if (node == 1 && time == 2.0)
        {
            cancel = true;
        }
        state.hair = node == 0 && time == 1.0 ? nullptr : &hair;
        return state;
    };
    AlembicExporter exporter;
    ASSERT_TRUE(exporter.Export(options, nodes, {0.0, 1.0, 2.0}));
    EXPECT_EQ(progress.size(), 6u);
    EXPECT_FLOAT_EQ(progress[3], 2.0f / 8.0f);

    Abc::IArchive archive = OpenArchive(folder.File("cancel.abc"));
    ASSERT_EQ(archive.getTop().getNumChildren(), 2u);
    EXPECT_EQ(AbcGeom::ICurves(archive.getTop(), "a").getSchema().getNumSamples(), 2u);
    EXPECT_EQ(AbcGeom::ICurves(archive.getTop(), "b").getSchema().getNumSamples(), 2u);
    EXPECT_EQ(ReadSampleCount(archive, "0.samples"), 3u);
    EXPECT_EQ(ReadSampleCount(archive, "1.samples"), 3u);
    EXPECT_TRUE(archive.getTop().getProperties().getPropertyHeader("2.samples") == nullptr);

    // A velocity time without hair drops the pending sample and the node's later times.
    ScratchFolder velocityFolder;
    int calls = 0;
    AlembicExporter::Options velocity = AllOptions(velocityFolder.WideFile("velocity.abc"));
    velocity.exportVelocities = true;
    velocity.nodeCallback = [&](void*, double, float, bool&)
    {
        AlembicNodeState state;
        state.hair = ++calls == 5 ? nullptr : &hair;
        return state;
    };
    AlembicExporter::NodeEntry single;
    single.name = L"v";
    ASSERT_TRUE(exporter.Export(velocity, {single}, {0.0, 1.0, 2.0}));
    Abc::IArchive velocityArchive = OpenArchive(velocityFolder.File("velocity.abc"));
    EXPECT_EQ(AbcGeom::ICurves(velocityArchive.getTop(), "v").getSchema().getNumSamples(), 1u);
    EXPECT_EQ(ReadSampleCount(velocityArchive, "0.samples"), 3u);
}

TEST(AlembicExporter, TopologyChangeAndShortVelocityHairAreNotWritten)
{
    ScratchFolder folder;
    HairTestSupport::ReportCapture capture;
    TestHair first;
    TestHair other;
    FillTestHair(first, 3, 0.0f);
    FillTestHair(other, 4, 1.0f);
    ASSERT_TRUE(ExportSamples(AllOptions(folder.WideFile("topology.abc")), {&first, &other, &first}, {0.0, 1.0, 2.0}));
    Abc::IArchive archive = OpenArchive(folder.File("topology.abc"));
    AbcGeom::ICurves curves(archive.getTop(), "hair");
    ASSERT_EQ(curves.getSchema().getNumSamples(), 2u);
    for (Abc::index_t k = 0; k < 2; ++k)
    {
        EXPECT_EQ(curves.getSchema().getValue(Abc::ISampleSelector(k)).getPositions()->size(), 12u);
    }

    // A velocity evaluation that gives a hair with fewer vertices than the sample fails cleanly.
    TestHair small;
    FillTestHair(small, 1, 0.0f);
    int calls = 0;
    AlembicExporter::Options options = AllOptions(folder.WideFile("short.abc"));
    options.exportVelocities = true;
    options.nodeCallback = [&](void*, double, float, bool&)
    {
        AlembicNodeState state;
        state.hair = ++calls == 1 ? &first : &small;
        return state;
    };
    AlembicExporter::NodeEntry node;
    node.name = L"s";
    AlembicExporter exporter;
    ASSERT_TRUE(exporter.Export(options, {node}, {0.0}));
    Abc::IArchive shortArchive = OpenArchive(folder.File("short.abc"));
    EXPECT_EQ(AbcGeom::ICurves(shortArchive.getTop(), "s").getSchema().getNumSamples(), 0u);
    EXPECT_EQ(capture.Failures(), 0u);
}

TEST(AlembicExporter, RefusesBadRequestsWithoutWritingAFile)
{
    ScratchFolder folder;
    HairTestSupport::ReportCapture capture;
    TestHair hair;
    FillTestHair(hair, 2, 0.0f);
    AlembicExporter::NodeEntry node;
    node.name = L"n";
    const auto callback = [&](void*, double, float, bool&)
    {
        AlembicNodeState state;
        state.hair = &hair;
        return state;
    };
    struct Case
    {
        const char* name;
        std::int32_t format;
        std::vector<double> times;
        std::vector<std::uint32_t> indices;
        bool velocities;
        float frameDuration;
        bool withCallback;
    };
    const Case cases[] = {
        {"bad format", 2, {0.0, 1.0}, {}, false, 1.0f, true},
        {"equal times", 0, {1.0, 1.0}, {}, false, 1.0f, true},
        {"decreasing times", 0, {2.0, 1.0}, {}, false, 1.0f, true},
        {"equal later times", 0, {0.0, 1.0, 1.0}, {}, false, 1.0f, true},
        {"selected equal times", 0, {0.0, 1.0}, {1, 1}, false, 1.0f, true},
        {"time not a number", 0, {0.0, std::nan("")}, {}, false, 1.0f, true},
        {"index past times", 0, {0.0, 1.0}, {0, 2}, false, 1.0f, true},
        {"no times", 0, {}, {}, false, 1.0f, true},
        {"no callback", 0, {0.0}, {}, false, 1.0f, false},
        {"negative velocity interval", 0, {0.0}, {}, true, -1.0f / 24.0f, true},
        {"velocity interval not a number", 0, {0.0}, {}, true, std::nanf(""), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AlembicExporter::Options options = AllOptions(folder.WideFile("refused.abc"));
        options.format = c.format;
        options.exportVelocities = c.velocities;
        options.frameDuration = c.frameDuration;
        if (c.withCallback)
        {
            options.nodeCallback = callback;
        }
        node.timeIndices = c.indices;
        AlembicExporter exporter;
        EXPECT_FALSE(exporter.Export(options, {node}, c.times));
        EXPECT_FALSE(std::filesystem::exists(folder.File("refused.abc")));
    }
    EXPECT_EQ(capture.log.Count(L"Invalid Alembic format specified: 2"), 1);

    // The HDF5 core is refused by the Alembic layer; the error reaches the caller.
    AlembicExporter::Options hdf5 = AllOptions(folder.WideFile("hdf5.abc"));
    hdf5.format = AlembicExporter::HDF5;
    hdf5.nodeCallback = callback;
    AlembicExporter exporter;
    try
    {
        exporter.Export(hdf5, {}, {});
        ADD_FAILURE() << "HDF5 was accepted";
    }
    catch (const std::exception& error)
    {
        EXPECT_NE(std::string(error.what()).find("HDF5 Alembic archives are not supported"), std::string::npos);
    }
    // A folder that does not exist cannot hold the archive.
    AlembicExporter::Options missing = AllOptions(folder.WideFile("missing/hair.abc"));
    missing.nodeCallback = callback;
    EXPECT_THROW(exporter.Export(missing, {node}, {0.0}), std::exception);
}

TEST(AlembicExporter, SerialAndParallelExportsAgree)
{
    ScratchFolder folder;
    TestHair hair;
    FillTestHair(hair, 40000, 0.5f, HairContent{true, 0, 0, 0, false, false}); // about 160000 vertices
    StrandTransform world = GetUpDirectionXform(1, 2);
    world.setColumn(3, Vector3(1.0f, -2.0f, 3.0f));
    std::vector<std::vector<Imath::V3f>> results;
    for (const bool parallel : {true, false})
    {
        ParallelLoopsEnabled = parallel;
        AlembicExporter::Options options = AllOptions(folder.WideFile("order.abc"));
        options.useWorldCoordinates = true;
        options.nodeCallback = [&](void*, double, float, bool&)
        {
            AlembicNodeState state;
            state.hair = &hair;
            state.worldTransform = world;
            return state;
        };
        AlembicExporter::NodeEntry node;
        node.name = L"hair";
        AlembicExporter exporter;
        const bool written = exporter.Export(options, {node}, {0.0});
        ParallelLoopsEnabled = true;
        ASSERT_TRUE(written);
        Abc::IArchive archive = OpenArchive(folder.File("order.abc"));
        const Abc::P3fArraySamplePtr points =
            AbcGeom::ICurves(archive.getTop(), "hair").getSchema().getValue().getPositions();
        results.emplace_back(points->get(), points->get() + points->size());
    }
    ASSERT_EQ(results[0].size(), std::size_t(hair.GetVertexCount()));
    EXPECT_EQ(results[0], results[1]);
    const Vector3 expected = world.transformPoint(ReadStrand(hair, 39999, CoordinateSpace_Object).back());
    EXPECT_EQ(results[0].back(), Imath::V3f(expected[0], expected[1], expected[2]));
}

} // namespace AlembicExportTests
