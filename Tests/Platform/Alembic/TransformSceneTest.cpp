// An animated transform holding animated curves with every kind of optional data, written as the reference file
// full.abc (from the Alembic 1.8.8 library) holds it, and compared with that file block by block.
#include <Alembic/Abc/All.h>
#include <Alembic/AbcCoreOgawa/All.h>
#include <Alembic/AbcGeom/All.h>

#include "OgawaBlocks.h"
#include "TestFiles.h"

using namespace Alembic::AbcGeom;
using namespace AlembicTest;

namespace TransformSceneTest
{

const int kSamples = 3;
const int kPoints = 12;

// Curves of 3, 4 and 5 points; the scene moves by half a unit along x per sample.
std::vector<V3f> Positions(int s)
{
    std::vector<V3f> points;
    const int counts[3] = {3, 4, 5};
    for (int c = 0; c < 3; ++c)
    {
        for (int j = 0; j < counts[c]; ++j)
        {
            points.emplace_back(float(c) + 0.5f * float(s), 0.25f * float(j), 0.125f * float(j * c));
        }
    }
    return points;
}

template <class VALUE, class FUNCTION>
std::vector<VALUE> PerPoint(FUNCTION f)
{
    std::vector<VALUE> values;
    for (int i = 0; i < kPoints; ++i)
    {
        values.push_back(f(i));
    }
    return values;
}

void WriteScene(const std::string& path)
{
    OArchive archive =
        CreateArchiveWithInfo(Alembic::AbcCoreOgawa::WriteArchive(), path, "interop writer", "scene full");
    const uint32_t ts = archive.addTimeSampling(TimeSampling(1.0 / 24.0, 1.0 / 24.0));
    OXform xf(archive.getTop(), "xf", ts);
    OCurves hair(xf, "hair", ts);
    OCurvesSchema& schema = hair.getSchema();

    OCompoundProperty arb = schema.getArbGeomParams();
    OInt32GeomParam curveId(arb, "curveId", false, kUniformScope, 1, ts);
    OC3fGeomParam color(arb, "color", false, kVertexScope, 1, ts);
    OStringGeomParam tag(arb, "tag", true, kConstantScope, 1, ts);
    OFloatGeomParam stiff(arb, "stiff", true, kUniformScope, 1, ts);

    OCompoundProperty user = schema.getUserProperties();
    OInt32ArrayProperty ids(user, "ids", ts);
    OStringArrayProperty names(user, "names");
    OUInt32Property count(user, "count");
    OFloatProperty scale(user, "scale", ts);
    OStringProperty label(user, "label");
    OV3fProperty dir(user, "dir");
    OBoolProperty flag(user, "flag");

    const std::vector<int32_t> counts = {3, 4, 5};
    const std::vector<V2f> uvs = PerPoint<V2f>([](int i) { return V2f(0.1f * float(i), 1.0f - 0.05f * float(i)); });
    const std::vector<N3f> normals(kPoints, N3f(0, 0, 1));
    const std::vector<float> widths = PerPoint<float>([](int i) { return 0.01f * float(i + 1); });
    const std::vector<std::string> tags = {"blond", "brown"};
    const std::vector<float> stiffness = {0.25f, 0.75f};
    const std::vector<uint32_t> stiffIndices = {1, 0, 1};

    for (int s = 0; s < kSamples; ++s)
    {
        XformSample x;
        x.addOp(XformOp(kTranslateOperation, kTranslateHint), V3d(1.0 + s, 2.0, -0.5 * s));
        x.addOp(XformOp(kRotateYOperation, kRotateHint), 15.0 * s);
        xf.getSchema().set(x);

        const std::vector<V3f> points = Positions(s);
        const std::vector<V3f> velocities =
            PerPoint<V3f>([s](int i) { return V3f(12.0f, 0.0f, float(s) + 0.1f * float(i)); });
        OCurvesSchema::Sample sample(
            points, counts, kLinear, kNonPeriodic, OFloatGeomParam::Sample(widths, kVertexScope),
            OV2fGeomParam::Sample(uvs, kVertexScope), ON3fGeomParam::Sample(normals, kVertexScope), kBsplineBasis);
        sample.setVelocities(velocities);
        schema.set(sample);

        curveId.set(OInt32GeomParam::Sample(std::vector<int32_t>{10 + s, 20 + s, 30 + s}, kUniformScope));
        const std::vector<C3f> colors = PerPoint<C3f>([s](int i) { return C3f(float(i) / 12.0f, float(s), 0.5f); });
        color.set(OC3fGeomParam::Sample(colors, kVertexScope));
        tag.set(OStringGeomParam::Sample(tags, std::vector<uint32_t>{uint32_t(s % 2)}, kConstantScope));
        stiff.set(OFloatGeomParam::Sample(stiffness, stiffIndices, kUniformScope));
        ids.set(std::vector<int32_t>{100 + s, 200, 300});
        scale.set(1.5f + float(s));
    }
    names.set(std::vector<std::string>{"root", "tip", ""});
    count.set(3u);
    label.set(std::string("hair; label"));
    dir.set(V3f(0, 1, 0));
    flag.set(true);
}

TEST(AlembicTransformScene, MatchesTheReferenceFileBlockByBlock)
{
    ScratchFolder folder;
    const std::string path = folder.File("full.abc");
    WriteScene(path);
    EXPECT_EQ(CompareOgawaBlocks(path, DataFile("full.abc"), {kAlembicVersionKey, kDateWrittenKey}), "");
}

} // namespace TransformSceneTest
