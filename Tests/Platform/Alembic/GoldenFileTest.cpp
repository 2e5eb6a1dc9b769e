/*
 * Holds the writer and the reader to a stored archive, worked_example.abc. The first test writes
 * the same content again through the public classes and compares the bytes. The second decodes the
 * stored file, not the newly written one, so a fault in the writer cannot hide one in the reader.
 * The values expected when decoding are those set in WriteWorkedExample, so the function, the data
 * file and the expectations have to change together.
 */
#include <Alembic/Abc/All.h>
#include <Alembic/AbcCoreOgawa/All.h>
#include <Alembic/AbcGeom/All.h>

#include "TestFiles.h"

namespace GoldenFileTest
{

using namespace Alembic::AbcGeom;
using namespace AlembicTest;

namespace
{
// Writes the small curves archive of the format's worked example, in the order a library user writes it.
void WriteWorkedExample(const std::string& path)
{
    // The version and date are fixed texts. CreateArchiveWithInfo would fill in the current ones,
    // and the bytes would then differ from run to run.
    MetaData md;
    md.set("_ai_AlembicVersion", "Alembic 1.8.8 (built Jan  1 2024 00:00:00)");
    md.set(kApplicationNameKey, "curves test writer");
    md.set(kDateWrittenKey, "Mon Jan  1 00:00:00 2024");
    md.set(kUserDescriptionKey, "worked example");
    OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path, md);

    OCurves curves(archive.getTop(), "curves");
    const std::vector<V3f> points = {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}};
    // Splits the six points into two curves of three. The widths have vertex scope, so there are
    // six of them as well.
    const std::vector<int32_t> counts = {3, 3};
    const std::vector<float> widths = {0.1f, 0.1f, 0.1f, 0.2f, 0.2f, 0.2f};
    OCurvesSchema::Sample sample(points, counts, kLinear, kNonPeriodic, OFloatGeomParam::Sample(widths, kVertexScope));
    sample.setBasis(kNoBasis);
    curves.getSchema().set(sample);

    // Requested after the sample is set. The order of creation shows in the bytes, so these steps
    // cannot be swapped.
    OCompoundProperty user = curves.getSchema().getUserProperties();
    OInt32ArrayProperty ids(user, "ids");
    const std::vector<int32_t> idValues = {100, 200};
    ids.set(idValues);
}
} // namespace

TEST(AlembicGoldenFile, WritesTheWorkedExampleByteForByte)
{
    ScratchFolder folder;
    const std::string path = folder.File("worked.abc");
    // The archive is local to the function and is closed on return, so the file is complete when
    // it is read below.
    WriteWorkedExample(path);
    const std::vector<std::uint8_t> written = ReadBytes(path);
    const std::vector<std::uint8_t> golden = ReadBytes(DataFile("worked_example.abc"));
    // Tells a changed data file apart from a changed writer.
    ASSERT_EQ(golden.size(), 1424u);
    ASSERT_EQ(written.size(), golden.size());
    for (std::size_t i = 0; i < golden.size(); ++i)
    {
        // The casts make the values print as numbers instead of characters. The test stops at the
        // first difference, since later ones often only follow from it.
        ASSERT_EQ(int(written[i]), int(golden[i])) << "first difference at offset 0x" << std::hex << i;
    }
}

TEST(AlembicGoldenFile, DecodesTheWorkedExample)
{
    IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), DataFile("worked_example.abc"));
    ASSERT_TRUE(archive.valid());
    // Version 1.8.8 as one number: 1 * 10000 + 8 * 100 + 8 = 10808.
    EXPECT_EQ(archive.getArchiveVersion(), 10808);

    std::string app, version, date, description;
    uint32_t api = 0;
    GetArchiveInfo(archive, app, version, api, date, description);
    EXPECT_EQ(app, "curves test writer");
    EXPECT_EQ(version, "Alembic 1.8.8 (built Jan  1 2024 00:00:00)");
    EXPECT_EQ(api, 10808u);
    EXPECT_EQ(date, "Mon Jan  1 00:00:00 2024");
    EXPECT_EQ(description, "worked example");
    // Only the default time sampling is present, because the writer added none.
    ASSERT_EQ(archive.getNumTimeSamplings(), 1u);
    EXPECT_EQ(archive.getMaxNumSamplesForTimeSamplingIndex(0), 1);

    IObject top = archive.getTop();
    EXPECT_EQ(top.getName(), "ABC");
    EXPECT_EQ(top.getFullName(), "/");
    ASSERT_EQ(top.getNumChildren(), 1u);
    const ObjectHeader& header = top.getChildHeader(0);
    EXPECT_EQ(header.getName(), "curves");
    EXPECT_EQ(header.getFullName(), "/curves");
    EXPECT_EQ(header.getMetaData().serialize(),
              "schema=AbcGeom_Curve_v2;schemaBaseType=AbcGeom_GeomBase_v1;schemaObjTitle=AbcGeom_Curve_v2:.geom");
    EXPECT_TRUE(ICurves::matches(header));
    EXPECT_FALSE(IXform::matches(header));

    ICurves curves(top, "curves");
    ASSERT_TRUE(curves.valid());
    Digest ph, ch;
    ASSERT_TRUE(curves.getPropertiesHash(ph));
    // The stored hashes depend on the written content, so changing the example changes these
    // values too.
    EXPECT_EQ(ph.str(), "ab04fd826518886cb4b5ecf797178ee0");
    ASSERT_TRUE(top.getChildrenHash(ch));
    EXPECT_EQ(ch.str(), "a663d59f335d5e16803a9327d9d594a6");

    ICurvesSchema& schema = curves.getSchema();
    EXPECT_EQ(schema.getNumSamples(), 1u);
    ICurvesSchema::Sample sample = schema.getValue();
    ASSERT_TRUE(sample.valid());
    ASSERT_EQ(sample.getPositions()->size(), 6u);
    EXPECT_EQ((*sample.getPositions())[5], V3f(1, 2, 0));
    ASSERT_EQ(sample.getNumCurves(), 2u);
    EXPECT_EQ((*sample.getCurvesNumVertices())[0], 3);
    EXPECT_EQ(sample.getType(), kLinear);
    EXPECT_EQ(sample.getWrap(), kNonPeriodic);
    EXPECT_EQ(sample.getBasis(), kNoBasis);
    // The writer set no bounds; the schema computed them from the points, which run from (0, 0, 0)
    // to (1, 2, 0).
    EXPECT_EQ(sample.getSelfBounds(), Box3d(V3d(0, 0, 0), V3d(1, 2, 0)));
    EXPECT_FALSE(sample.getVelocities());

    IFloatGeomParam widths = schema.getWidthsParam();
    ASSERT_TRUE(widths.valid());
    EXPECT_FALSE(widths.isIndexed());
    EXPECT_EQ(widths.getScope(), kVertexScope);
    // The widths were written without indices, so expanding them gives the six stored values.
    // Number 3 is the first vertex of the second curve, hence 0.2.
    IFloatGeomParam::Sample w = widths.getExpandedValue();
    ASSERT_EQ(w.getVals()->size(), 6u);
    EXPECT_FLOAT_EQ((*w.getVals())[3], 0.2f);
    EXPECT_FALSE(schema.getUVsParam().valid());

    // Header bits as decoded: P is an array of float32 x3 in vertex scope, widths are homogeneous.
    const PropertyHeader* p = schema.getPropertyHeader("P");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getMetaData().serialize(), "geoScope=vtx;interpretation=point");
    EXPECT_EQ(p->getDataType(), DataType(kFloat32POD, 3));
    EXPECT_EQ(schema.getPropertyHeader(".selfBnds")->getMetaData().get("interpretation"), "box");
    EXPECT_EQ(schema.getPropertyHeader("width")->getMetaData().serialize(),
              "arrayExtent=1;geoScope=vtx;isGeomParam=true;podExtent=1;podName=float32_t");

    ICompoundProperty user = schema.getUserProperties();
    ASSERT_TRUE(user.valid());
    ASSERT_EQ(user.getNumProperties(), 1u);
    IInt32ArrayProperty ids(user, "ids");
    Int32ArraySamplePtr idValues = ids.getValue();
    ASSERT_EQ(idValues->size(), 2u);
    EXPECT_EQ((*idValues)[1], 200);
    ArraySampleKey key;
    ids.getKey(key);
    EXPECT_EQ(key.digest.str(), "36ea54e3007fc997ba43768e8f7ae57e");
    // Two int32 values of 4 bytes each.
    EXPECT_EQ(key.numBytes, 8u);
}

} // namespace GoldenFileTest
