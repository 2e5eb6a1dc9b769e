/*
 * Writes an object with an application-defined schema to an Ogawa archive and reads it back
 * through the factory. The writer and reader classes share one schema info, and that is the only
 * link between them: the title goes into the object's metadata on writing, and the reader matches
 * on it before opening. All writers live in an inner block, so the file is finished before it is
 * opened for reading.
 */
#include <Alembic/Abc/All.h>
#include <Alembic/AbcCoreFactory/All.h>
#include <Alembic/AbcCoreOgawa/All.h>
#include <Alembic/AbcGeom/All.h>

#include "TestFiles.h"

namespace CustomSchemaTest
{

using namespace Alembic::Abc;
using namespace AlembicTest;

namespace
{
// A schema of the kind applications define for their own data: a title, the ".geom" compound, no base type.
ALEMBIC_ABC_DECLARE_SCHEMA_INFO("AbcGeom_TestRoots_v1", "", ".geom", false, TestRootsSchemaInfo);

// Adds only constructors. The schema is itself a compound property, so callers create their
// properties directly under it, as the test does.
class OTestRootsSchema : public OSchema<TestRootsSchemaInfo>
{
public:
    OTestRootsSchema() = default;
    OTestRootsSchema(const OCompoundProperty& parent, const std::string& name, const Argument& a0 = Argument(),
                     const Argument& a1 = Argument(), const Argument& a2 = Argument(), const Argument& a3 = Argument())
        : OSchema<TestRootsSchemaInfo>(parent, name, a0, a1, a2, a3)
    {
    }
};
typedef OSchemaObject<OTestRootsSchema> OTestRoots;

class ITestRootsSchema : public ISchema<TestRootsSchemaInfo>
{
public:
    // Gives an unbound schema, which a schema object needs while it has nothing open, as with the
    // absent one in the test.
    ITestRootsSchema() = default;
    ITestRootsSchema(const ICompoundProperty& parent, const std::string& name, const Argument& a0 = Argument(),
                     const Argument& a1 = Argument())
        : ISchema<TestRootsSchemaInfo>(parent, name, a0, a1)
    {
    }
};
typedef ISchemaObject<ITestRootsSchema> ITestRoots;
} // namespace

TEST(AlembicCustomSchema, WritesAndMatchesAnApplicationSchema)
{
    ScratchFolder folder;
    const std::string path = folder.File("roots.abc");
    {
        OArchive archive = CreateArchiveWithInfo(Alembic::AbcCoreOgawa::WriteArchive(), path, "Roots Writer", "");
        OTestRoots roots(OObject(archive, kTop), "Roots");
        OTestRootsSchema& schema = roots.getSchema();
        OInt32ArrayProperty faces(schema, ".StrandFaces");
        faces.set(std::vector<int32_t>{4, 5, 6});
        OV3fArrayProperty coordinates(schema, ".StrandCoordinates");
        coordinates.set(std::vector<V3f>{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
        OInt32ArrayProperty offsets(schema, ".GuideOffsets");
        // An empty sample is still a sample: the property exists and reads back with size 0,
        // unlike ".GuideWeights", which is not created at all.
        offsets.set(Int32ArraySample::emptySample());
    }

    Alembic::AbcCoreFactory::IFactory factory;
    Alembic::AbcCoreFactory::IFactory::CoreType core;
    IArchive archive = factory.getArchive(path, core);
    // The factory finds the format from the file itself and reports it through core.
    ASSERT_EQ(core, Alembic::AbcCoreFactory::IFactory::kOgawa);
    IObject top(archive, kTop);
    ASSERT_EQ(top.getNumChildren(), 1u);
    const ObjectHeader& header = top.getChildHeader(0);
    // The object title joins the schema title and the compound name with a colon. The base type
    // was declared empty, so there is no schemaBaseType entry.
    EXPECT_EQ(header.getMetaData().serialize(),
              "schema=AbcGeom_TestRoots_v1;schemaObjTitle=AbcGeom_TestRoots_v1:.geom");
    EXPECT_TRUE(ITestRoots::matches(header));
    EXPECT_FALSE(Alembic::AbcGeom::ICurves::matches(header));
    // The top object carries no schema title, so it must not match.
    EXPECT_FALSE(ITestRoots::matches(top.getHeader()));

    ITestRoots roots(top, header.getName());
    ASSERT_TRUE(roots.valid());
    const ITestRootsSchema& schema = roots.getSchema();
    // The compound's own metadata has the schema title without the object title.
    EXPECT_EQ(schema.getMetaData().serialize(), "schema=AbcGeom_TestRoots_v1");
    IInt32ArrayProperty faces(schema, ".StrandFaces");
    EXPECT_EQ((*faces.getValue())[2], 6);
    IV3fArrayProperty coordinates(schema, ".StrandCoordinates");
    // The writer set no metadata here; the interpretation comes from the V3f property type.
    EXPECT_EQ(coordinates.getMetaData().get("interpretation"), "vector");
    EXPECT_EQ((*coordinates.getValue())[1], V3f(0, 1, 0));
    EXPECT_EQ(IInt32ArrayProperty(schema, ".GuideOffsets").getValue()->size(), 0u);
    // The quiet policy turns the missing property into an invalid wrapper; the default policy
    // would throw.
    IInt32ArrayProperty weights(schema, ".GuideWeights", ErrorHandler::kQuietNoopPolicy);
    EXPECT_FALSE(weights.valid());
    // Reading curves as the custom schema is refused, quietly on request.
    ITestRoots wrong(top, "absent", ErrorHandler::kQuietNoopPolicy);
    EXPECT_FALSE(wrong.valid());
}

} // namespace CustomSchemaTest
