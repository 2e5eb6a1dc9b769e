// Instances: an object stored as an instance reads as its source (schema, properties, children) at the instance's
// path, as the Alembic library presents it; a source that does not resolve or that loops is refused.
#include <Alembic/Abc/All.h>
#include <Alembic/AbcCoreOgawa/All.h>
#include <Alembic/AbcGeom/All.h>

#include "ArchiveDump.h"
#include "TestFiles.h"

using namespace Alembic::AbcGeom;
using namespace AlembicTest;

namespace InstanceTest
{

TEST(AlembicInstance, PresentsTheSourceAtTheInstancePath)
{
    IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), DataFile("instance.abc"));
    IObject inst(archive.getTop(), "inst");
    ASSERT_EQ(inst.getNumChildren(), 1u);
    EXPECT_EQ(inst.getChildHeader(0).getFullName(), "/inst/hairRef");
    EXPECT_TRUE(ICurves::matches(inst.getChildHeader(0)));
    EXPECT_TRUE(ICurves::matches(*inst.getChildHeader("hairRef")));

    ICurves ref(inst, "hairRef");
    ASSERT_TRUE(ref.valid());
    EXPECT_EQ(ref.getName(), "hairRef");
    EXPECT_EQ(ref.getFullName(), "/inst/hairRef");
    EXPECT_TRUE(ref.isInstanceRoot());
    EXPECT_TRUE(ref.isInstanceDescendant());
    EXPECT_EQ(ref.instanceSourcePath(), "/xf/hair");
    EXPECT_EQ(ref.getParent().getFullName(), "/inst");

    ICurves source(IObject(archive.getTop(), "xf"), "hair");
    EXPECT_FALSE(source.isInstanceRoot());
    EXPECT_FALSE(inst.isInstanceDescendant());
    const ICurvesSchema::Sample a = ref.getSchema().getValue();
    const ICurvesSchema::Sample b = source.getSchema().getValue();
    ASSERT_TRUE(a.valid());
    EXPECT_EQ(a.getPositions()->size(), 5u);
    EXPECT_EQ(a.getNumCurves(), 2u);
    for (std::size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ((*a.getPositions())[i], (*b.getPositions())[i]);
    }
}

// Writes a top-level object "real" with a child "leaf", and instance stubs at the given paths with their sources.
void WriteInstances(const std::string& path, const std::vector<std::pair<std::string, std::string>>& instances)
{
    OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path);
    OObject real(archive.getTop(), "real");
    OObject leaf(real, "leaf");
    OInt32Property(leaf.getProperties(), "value").set(7);
    OObject holder(archive.getTop(), "holder");
    MetaData instanceMd;
    instanceMd.set("isInstance", "1");
    for (const auto& instance : instances)
    {
        OObject parent = instance.first.rfind("/real/", 0) == 0 ? real : holder;
        OObject stub(parent, instance.first.substr(instance.first.rfind('/') + 1), instanceMd);
        OStringProperty(stub.getProperties(), ".instanceSource").set(instance.second);
    }
}

TEST(AlembicInstance, InstancesOfInstancesResolve)
{
    ScratchFolder folder;
    const std::string path = folder.File("chain.abc");
    WriteInstances(path, {{"/holder/a", "/real"}, {"/holder/b", "/holder/a/leaf"}, {"/holder/c", "/holder/a"}});
    IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), path);
    IObject holder(archive.getTop(), "holder");
    IObject b(holder, "b");
    ASSERT_TRUE(b.valid());
    EXPECT_EQ(b.instanceSourcePath(), "/holder/a/leaf");
    EXPECT_EQ(IInt32Property(b.getProperties(), "value").getValue(), 7);
    IObject leaf(IObject(holder, "c"), "leaf");
    EXPECT_EQ(leaf.getFullName(), "/holder/c/leaf");
    EXPECT_FALSE(leaf.isInstanceRoot());
    EXPECT_TRUE(leaf.isInstanceDescendant());
    // The whole archive reads, every instance included.
    EXPECT_NO_THROW(DumpArchive(path));
}

TEST(AlembicInstance, SourcesThatDoNotResolveOrLoopAreRefused)
{
    const struct
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> instances;
        const char* message;
    } cases[] = {
        {"missing source", {{"/holder/x", "/real/nothing"}}, "refers to \"/real/nothing\", which is no object"},
        {"relative path", {{"/holder/x", "real"}}, "refers to \"real\", which is no object"},
        {"empty path", {{"/holder/x", ""}}, "refers to \"\", which is no object"},
        {"the root", {{"/holder/x", "/"}}, "refers to \"/\", which is no object"},
        {"its own parent", {{"/real/x", "/real"}}, "presents \"/real\", which holds the instance itself"},
        {"itself", {{"/holder/x", "/holder/x"}}, "leads back to itself through its source"},
        {"each other", {{"/holder/x", "/holder/y"}, {"/holder/y", "/holder/x"}}, "leads back to itself"},
        {"its parent through another instance",
         {{"/real/y", "/holder/x"}, {"/holder/x", "/real"}},
         "presents \"/holder/x\", which holds the instance itself"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        const std::string path = folder.File("bad.abc");
        WriteInstances(path, c.instances);
        IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), path);
        const std::string instance = c.instances.front().first;
        const std::string parentPath = instance.substr(0, instance.rfind('/'));
        IObject parent(archive.getTop(), parentPath.substr(1));
        try
        {
            parent.getChild(instance.substr(instance.rfind('/') + 1));
            ADD_FAILURE() << "the instance was read";
        }
        catch (const Alembic::Util::Exception& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Instance \"" + instance + "\""), std::string::npos) << e.what();
        }
        // Under the quiet policy the instance reads as invalid and the reason is logged.
        IObject quiet(archive.getTop(), parentPath.substr(1), ErrorHandler::kQuietNoopPolicy);
        const IObject child = quiet.getChild(instance.substr(instance.rfind('/') + 1));
        EXPECT_FALSE(child.valid());
        EXPECT_NE(child.getErrorHandler().getErrorLog().find(c.message), std::string::npos);
    }
}

} // namespace InstanceTest
