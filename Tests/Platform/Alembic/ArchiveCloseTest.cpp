// Closing an archive explicitly: the file is finished and in place when close returns, and a file that cannot be
// finished is reported to the caller instead of only when the archive is released.
#include <filesystem>

#include <Alembic/Abc/All.h>
#include <Alembic/AbcCoreOgawa/All.h>

#include "TestFiles.h"

using namespace Alembic::Abc;
using namespace AlembicTest;

namespace ArchiveCloseTest
{

TEST(AlembicArchiveClose, FinishesTheFileWhenCalled)
{
    ScratchFolder folder;
    const std::string path = folder.File("closed.abc");
    OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path);
    {
        OObject child(archive.getTop(), "child");
        OInt32Property(child.getProperties(), "value").set(3);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    archive.close();
    EXPECT_FALSE(archive.valid());
    IArchive reader(Alembic::AbcCoreOgawa::ReadArchive(), path);
    ASSERT_TRUE(reader.valid());
    EXPECT_EQ(IInt32Property(IObject(reader.getTop(), "child").getProperties(), "value").getValue(), 3);
    // A second close is an error of an invalid archive.
    EXPECT_THROW(archive.close(), Alembic::Util::Exception);
}

TEST(AlembicArchiveClose, RefusesWhileObjectsOrCopiesAreHeld)
{
    ScratchFolder folder;
    const std::string path = folder.File("held.abc");
    OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path);
    {
        OObject child(archive.getTop(), "child");
        try
        {
            archive.close();
            ADD_FAILURE() << "closed with an object open";
        }
        catch (const Alembic::Util::Exception& e)
        {
            EXPECT_NE(std::string(e.what()).find("cannot be closed while objects, properties or other copies"),
                      std::string::npos)
                << e.what();
        }
        EXPECT_TRUE(archive.valid());
    }
    {
        const OArchive copy = archive;
        EXPECT_THROW(archive.close(), Alembic::Util::Exception);
    }
    archive.close();
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(AlembicArchiveClose, AFileThatCannotBeMovedIntoPlaceIsReported)
{
    ScratchFolder folder;
    const std::string path = folder.File("taken.abc");
    std::filesystem::create_directory(path);
    std::filesystem::create_directory(path + "/inside");
    OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path, ErrorHandler::kQuietNoopPolicy);
    OObject(archive.getTop(), "child");
    archive.close();
    EXPECT_FALSE(archive.valid());
    EXPECT_NE(archive.getErrorHandler().getErrorLog().find(path), std::string::npos)
        << archive.getErrorHandler().getErrorLog();
    EXPECT_TRUE(std::filesystem::is_directory(path + "/inside"));
    // Nothing is left beside the target.
    EXPECT_EQ(folder.EntryCount(), 1u);
}

} // namespace ArchiveCloseTest
