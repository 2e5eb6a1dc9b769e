// Instances: an object stored as an instance reads as its source (schema, properties, children) at the instance's
// path, as the Alembic library presents it, with the source path followed through the objects as stored; the child
// headers stay as stored; a source that does not resolve or that holds the instance is refused.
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
    // The child header is the stub's; the object opened from it is the curves.
    EXPECT_EQ(inst.getChildHeader(0).getFullName(), "/inst/hairRef");
    EXPECT_EQ(inst.getChildHeader(0).getMetaData().serialize(), "isInstance=1");
    EXPECT_EQ(inst.getChildHeader("hairRef")->getMetaData().serialize(), "isInstance=1");
    EXPECT_FALSE(ICurves::matches(inst.getChildHeader(0)));
    EXPECT_TRUE(ICurves::matches(IObject(inst, "hairRef").getHeader()));
    EXPECT_TRUE(ICurves::matches(inst.getChild(0).getHeader()));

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

// Writes a top-level object "real" with a child "leaf", the top-level objects "holder" and "other", and instance
// stubs at the given paths (under one of the three) with their sources.
void WriteInstances(const std::string& path, const std::vector<std::pair<std::string, std::string>>& instances)
{
    OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path);
    OObject real(archive.getTop(), "real");
    OObject leaf(real, "leaf");
    OInt32Property(leaf.getProperties(), "value").set(7);
    OObject holder(archive.getTop(), "holder");
    OObject other(archive.getTop(), "other");
    MetaData instanceMd;
    instanceMd.set("isInstance", "1");
    for (const auto& instance : instances)
    {
        const std::string& at = instance.first;
        OObject parent = at.rfind("/real/", 0) == 0 ? real : at.rfind("/other/", 0) == 0 ? other : holder;
        OObject stub(parent, at.substr(at.rfind('/') + 1), instanceMd);
        OStringProperty(stub.getProperties(), ".instanceSource").set(instance.second);
    }
}

// The object at an absolute path, opened child by child.
IObject Open(const IArchive& archive, const std::string& path)
{
    IObject object = archive.getTop();
    for (std::size_t begin = 1; begin < path.size();)
    {
        const std::size_t end = std::min(path.find('/', begin), path.size());
        object = IObject(object, path.substr(begin, end - begin));
        begin = end + 1;
    }
    return object;
}

TEST(AlembicInstance, InstancesInsideASourceResolve)
{
    ScratchFolder folder;
    const std::string path = folder.File("nested.abc");
    // e presents /holder, whose a presents /real in turn.
    WriteInstances(path, {{"/holder/a", "/real"}, {"/other/e", "/holder"}});
    IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), path);
    const IObject leaf = Open(archive, "/other/e/a/leaf");
    ASSERT_TRUE(leaf.valid());
    EXPECT_EQ(leaf.getFullName(), "/other/e/a/leaf");
    EXPECT_FALSE(leaf.isInstanceRoot());
    EXPECT_TRUE(leaf.isInstanceDescendant());
    EXPECT_EQ(IInt32Property(leaf.getProperties(), "value").getValue(), 7);
    EXPECT_EQ(Open(archive, "/other/e/a").instanceSourcePath(), "/real");
    // The whole archive reads, every instance included.
    EXPECT_NO_THROW(DumpArchive(path));
}

TEST(AlembicInstance, AnInstanceOfAnInstanceReadsAsItsStub)
{
    const struct
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> instances;
        // The source the stub names.
        const char* stubSource;
    } cases[] = {
        {"an instance", {{"/holder/x", "/holder/y"}, {"/holder/y", "/real"}}, "/real"},
        {"itself", {{"/holder/x", "/holder/x"}}, "/holder/x"},
        {"each other", {{"/holder/x", "/holder/y"}, {"/holder/y", "/holder/x"}}, "/holder/x"},
        {"an instance of its parent", {{"/real/x", "/holder/y"}, {"/holder/y", "/real"}}, "/real"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        const std::string path = folder.File("stub.abc");
        WriteInstances(path, c.instances);
        IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), path);
        const std::string& at = c.instances.front().first;
        const IObject x = Open(archive, at);
        ASSERT_TRUE(x.valid());
        EXPECT_EQ(x.getFullName(), at);
        EXPECT_TRUE(x.isInstanceRoot());
        EXPECT_EQ(x.instanceSourcePath(), c.instances.front().second);
        // The stub as stored: its metadata, its source property, no children.
        EXPECT_EQ(x.getMetaData().serialize(), "isInstance=1");
        EXPECT_EQ(x.getNumChildren(), 0u);
        EXPECT_EQ(IStringProperty(x.getProperties(), ".instanceSource").getValue(), c.stubSource);
        EXPECT_NO_THROW(DumpArchive(path));
    }
}

TEST(AlembicInstance, SourcesThatDoNotResolveOrHoldTheInstanceAreRefused)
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
        {"a path through an instance",
         {{"/holder/b", "/holder/a/leaf"}, {"/holder/a", "/real"}},
         "refers to \"/holder/a/leaf\", which is no object"},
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
