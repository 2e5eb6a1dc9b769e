#include "Platform/AtomicSave/AtomicFileWriter.h"
#include "Tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Zantiv::AtomicFileWriterTests
{

namespace AtomicFileWriterTests
{

namespace fs = std::filesystem;
using Testing::ScratchFolder;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> Names(const ScratchFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
    {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// Runs a save in a child process that is killed after writing, as a crash or a kill would stop it.
void KillMidSave(const std::string& target)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        AtomicFileWriter writer(target);
        if (writer.Open() && writer.Write("half of the new"))
        {
            ::kill(::getpid(), SIGKILL);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

/// Limits the size of files this process may write, so that writes fail as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST(AtomicFileWriter, ReplacesTheTargetWholeAndLeavesNothingBeside)
{
    ScratchFolder folder("atomic-save");
    const std::string target = folder.File("scene.ma");
    WriteAll(target, "old content");
    ::chmod(target.c_str(), 0640);

    AtomicFileWriter writer(target);
    ASSERT_TRUE(writer.Open()) << writer.ErrorText();
    EXPECT_EQ(fs::path(writer.TemporaryPath()).parent_path(), folder.Path());
    ASSERT_TRUE(writer.Write("new "));
    ASSERT_TRUE(writer.Write("content"));
    ASSERT_TRUE(writer.WriteAt(0, "N", 1));
    // Until the commit the old file is whole.
    EXPECT_EQ(ReadAll(target), "old content");
    ASSERT_TRUE(writer.Commit()) << writer.ErrorText();
    EXPECT_FALSE(writer.IsOpen());

    EXPECT_EQ(ReadAll(target), "New content");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Names(folder), std::vector<std::string>{"scene.ma"});

    // A new file gets the permission bits that creating it would give.
    const mode_t savedMask = ::umask(027);
    ASSERT_TRUE(ReplaceFileContent(folder.File("new.ma"), "new"));
    ::umask(savedMask);
    EXPECT_EQ(fs::status(folder.File("new.ma")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::remove(folder.File("new.ma"));

    // Through a symbolic link the linked file is replaced and the link stays.
    fs::create_symlink(target, folder.File("link.ma"));
    ASSERT_TRUE(ReplaceFileContent(folder.File("link.ma"), "linked"));
    EXPECT_TRUE(fs::is_symlink(folder.File("link.ma")));
    EXPECT_EQ(ReadAll(target), "linked");
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"link.ma", "scene.ma"}));
}

TEST(AtomicFileWriter, FailuresLeaveTheTargetAndNoTemporaryFile)
{
    ScratchFolder folder("atomic-save-failures");
    const std::string target = folder.File("settings.ini");
    WriteAll(target, "good");
    fs::create_directory(folder.File("folder.ini"));

    struct Case
    {
        const char* what;
        std::string path;
        int code;
    };
    const std::vector<Case> cases = {
        {"missing folder", folder.File("missing/settings.ini"), ENOENT},
        {"a folder in the way", folder.File("folder.ini"), EISDIR},
        {"no file name", folder.File("") + "/", EISDIR},
    };
    for (const Case& c : cases)
    {
        std::string error;
        int code = 0;
        EXPECT_FALSE(ReplaceFileContent(c.path, "new", &error, &code)) << c.what;
        EXPECT_EQ(code, c.code) << c.what << ": " << error;
        EXPECT_NE(error.find(": "), std::string::npos) << c.what << ": " << error;
    }

    // A write that fails as on a full disk.
    {
        FileSizeLimit limit(1024);
        std::string error;
        EXPECT_FALSE(ReplaceFileContent(target, std::string(64 * 1024, 'x'), &error));
        EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    }
    // A save that is abandoned, explicitly or by its destructor.
    {
        AtomicFileWriter writer(target);
        ASSERT_TRUE(writer.Open());
        ASSERT_TRUE(writer.Write("never committed"));
        AtomicFileWriter other(target);
        ASSERT_TRUE(other.Open());
        other.Abandon();
        EXPECT_FALSE(other.Commit());
    }
    EXPECT_EQ(ReadAll(target), "good");
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"folder.ini", "settings.ini"}));
}

TEST(AtomicFileWriter, TemporaryFilesOfKilledSavesAreRemovedByTheNextSave)
{
    ScratchFolder folder("atomic-save-stale");
    const std::string target = folder.File("hair.abc");
    WriteAll(target, "good");
    KillMidSave(target);
    const std::vector<std::string> firstLeft = Names(folder);
    ASSERT_EQ(firstLeft.size(), 2u);
    // The next save, killed too, removes what the first one left and leaves its own.
    KillMidSave(target);
    const std::vector<std::string> secondLeft = Names(folder);
    ASSERT_EQ(secondLeft.size(), 2u);
    EXPECT_NE(secondLeft, firstLeft);
    EXPECT_EQ(ReadAll(target), "good");

    // Files that only look alike, or belong to other targets, stay.
    const std::vector<std::string> others = {
        ".hair.abc.tmp",         ".hair.abc.12345.tmp",   ".hair.abc.abc-12.tmp", ".hair.abc.abcdef.tmp.bak",
        ".hair.abcd.abcdef.tmp", ".other.abc.abcdef.tmp", "hair.abc.abcdef.tmp"};
    for (const std::string& name : others)
    {
        WriteAll(folder.File(name), "keep");
    }
    // A save still running in this process keeps its file.
    AtomicFileWriter running(target);
    ASSERT_TRUE(running.Open());

    ASSERT_TRUE(ReplaceFileContent(target, "new"));
    EXPECT_EQ(ReadAll(target), "new");
    std::vector<std::string> expected = others;
    expected.push_back("hair.abc");
    expected.push_back(fs::path(running.TemporaryPath()).filename().string());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(folder), expected);

    ASSERT_TRUE(running.Write("last"));
    ASSERT_TRUE(running.Commit()) << running.ErrorText();
    EXPECT_EQ(ReadAll(target), "last");
}

TEST(AtomicFileWriter, MovesAFileThatAWriterRenamedOntoTheTemporaryName)
{
    ScratchFolder folder("atomic-save-renamed");
    const std::string target = folder.File("roots.abc");
    WriteAll(target, "good");

    // A writer that finishes its own file and renames it onto the temporary name.
    {
        AtomicFileWriter save(target);
        ASSERT_TRUE(save.Open());
        ASSERT_TRUE(ReplaceFileContent(save.TemporaryPath(), "finished elsewhere"));
        ASSERT_TRUE(save.Commit()) << save.ErrorText();
        EXPECT_EQ(ReadAll(target), "finished elsewhere");
    }
    // A writer that never produced its file: nothing to move, the target stays.
    {
        AtomicFileWriter save(target);
        ASSERT_TRUE(save.Open());
        ::unlink(save.TemporaryPath().c_str());
        EXPECT_FALSE(save.Commit());
        EXPECT_EQ(save.ErrorCode(), ENOENT);
    }
    EXPECT_EQ(ReadAll(target), "finished elsewhere");
    EXPECT_EQ(Names(folder), std::vector<std::string>{"roots.abc"});
}

} // namespace AtomicFileWriterTests
} // namespace Zantiv::AtomicFileWriterTests
