// The profiler's reports: results table, call graph and report files, with the dot program present, absent,
// failing, or replaced by a stand-in that records how it was called.
#include "NativeTools/StringTools.h"
#include "TempFolder.h"

#include "NativeTools/Profiler.h"
#include "NativeTools/SettingsFile.h"
#include "NativeTools/SystemTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iomanip>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace ProfilerReportsTests
{

using namespace Zantiv;
using namespace Zantiv::Profile;
using TestSupport::ReadBytes;
using TestSupport::ScratchFolder;

namespace
{

const char* const Header =
    "Short Name\tFull Name\tCalls\tInclusive\tIncl.%\tExclusive\tExcl.%\tFastest\tAverage\tSlowest\n";

struct ScopedInstance
{
    explicit ScopedInstance(Profiler& profiler) { Profiler::SetInstance(&profiler); }
    ~ScopedInstance() { Profiler::SetInstance(nullptr); }
};

/// A profile of known shape: "Many" called three times at about 10 ms each, holding "Once" (called once, far
/// below 1 % of the time); "Unused" never called; a little enabled time outside every section.
std::unique_ptr<Profiler> SmallProfile()
{
    auto profiler = std::make_unique<Profiler>(false, nullptr);
    ScopedInstance current(*profiler);
    profiler->AddNamespacePrefix("Zantiv");
    profiler->AddLocation("Unused");
    profiler->SetEnabled(true);
    for (int i = 0; i < 3; ++i)
    {
        ZANTIV_PROFILE_SECTION("void Zantiv::Tool::Many(int)");
        Sleep(10);
        if (i == 0)
        {
            ZANTIV_PROFILE_SECTION("Once");
        }
    }
    Sleep(3);
    profiler->SetEnabled(false);
    return profiler;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
    {
        lines.push_back(line);
    }
    return lines;
}

/// A stand-in for dot: records its arguments one per line, writes the file named after "-o", and ends with the
/// given exit code.
std::string MakeFakeDot(const ScratchFolder& folder, int exitCode)
{
    const std::string path = folder.File("fake dot " + std::to_string(exitCode));
    TestSupport::WriteBytes(path,
                            "#!/bin/sh\n"
                            "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/arguments.txt\"\n"
                            "for a in \"$@\"; do case \"$a\" in -o*) printf picture > \"${a#-o}\";; esac; done\n"
                            "exit " +
                                std::to_string(exitCode) + "\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

} // namespace

TEST(ProfilerReports, EmptyProfiles)
{
    auto profiler = std::make_unique<Profiler>(false, nullptr);
    profiler->AddLocation("Never");
    // Never enabled: no data lines whatever the locations, no graph, no files.
    EXPECT_EQ(profiler->Dump(true).rfind(std::string(Header) + "Revision\t", 0), 0u);
    EXPECT_EQ(Lines(profiler->Dump(false)).size(), 2u);
    EXPECT_NE(profiler->Dump(false).find("\tProfiled time\t0\t0\nChangeset\t"), std::string::npos)
        << profiler->Dump(false);
    EXPECT_EQ(profiler->GetCallGraph(), "");
    ScratchFolder folder("reports_empty");
    EXPECT_TRUE(profiler->SaveToFiles(folder.File("run"), nullptr));
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path().string()));

    // Enabled for a while with no locations but the root: the header and the footer; the root and the brace.
    auto idle = std::make_unique<Profiler>(true, nullptr);
    Sleep(2);
    idle->SetEnabled(false);
    const std::int64_t enabled = idle->GetEnabledTime();
    const std::vector<std::string> lines = Lines(idle->Dump(true));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0] + "\n", Header);
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("Revision\t[0-9]+\tProfiled time\t0\t0"))) << lines[1];
    std::ostringstream enabledText; // default notation: no data line switched the stream to fixed
    enabledText << static_cast<double>(enabled) / 1000.0;
    EXPECT_EQ(lines[2].rfind("Changeset\t", 0), 0u);
    EXPECT_EQ(lines[2].substr(lines[2].rfind('\t') + 1), enabledText.str());

    std::ostringstream graph;
    graph << std::fixed << std::setprecision(2) << "strict digraph {\n\tnode [shape=box, style=filled]\n"
          << "\t0 [label=\"Profiled Time: 0.00 / 0.00%\nEnabled Time: " << static_cast<double>(enabled) / 1000.0
          << "\", fillcolor=\"#ff0000\"]\n}\n";
    EXPECT_EQ(idle->GetCallGraph(), graph.str());
}

TEST(ProfilerReports, ResultsTableOfASmallProfile)
{
    const auto profiler = SmallProfile();
    const std::vector<std::string> lines = Lines(profiler->Dump(true));
    ASSERT_EQ(lines.size(), 6u) << profiler->Dump(true);
    EXPECT_EQ(lines[0] + "\n", Header);

    // One line per location in index order, uncalled ones included, ten tab-separated fields.
    const std::regex number("[0-9]+\\.[0-9]{2}");
    const std::string names[] = {"Unused\tUnused\t0", "Tool::Many\tvoid Zantiv::Tool::Many(int)\t3", "Once\tOnce\t1"};
    for (int i = 0; i < 3; ++i)
    {
        const std::string& line = lines[1 + i];
        EXPECT_EQ(line.rfind(names[i] + "\t", 0), 0u) << line;
        std::vector<std::string> fields;
        std::istringstream stream(line);
        for (std::string field; std::getline(stream, field, '\t');)
        {
            fields.push_back(field);
        }
        ASSERT_EQ(fields.size(), 10u) << line;
        for (int f = 3; f < 10; ++f)
        {
            EXPECT_TRUE(std::regex_match(fields[f], number)) << line;
        }
    }
    EXPECT_EQ(lines[1], "Unused\tUnused\t0\t0.00\t0.00\t0.00\t0.00\t0.00\t0.00\t0.00");
    const SectionStatistics many = profiler->GetSectionStatistics("Tool::Many");
    std::ostringstream average;
    average << std::fixed << std::setprecision(2) << static_cast<double>(many.exclusive) / 1000.0 / 3;
    EXPECT_NE(lines[2].find("\t" + average.str() + "\t"), std::string::npos) << lines[2];

    EXPECT_TRUE(std::regex_match(lines[4], std::regex("Revision\t[0-9]+\tProfiled time\t[0-9]+\\.[0-9]{2}\t[0-9]+\\."
                                                      "[0-9]{2}")))
        << lines[4];
    EXPECT_TRUE(std::regex_match(lines[5], std::regex("Changeset\t[0-9a-f]{12}\tEnabled time\t[0-9]+\\.[0-9]{2}")))
        << lines[5];
}

TEST(ProfilerReports, CallGraphOfASmallProfile)
{
    const auto profiler = SmallProfile();
    const std::string graph = profiler->GetCallGraph();
    const std::vector<std::string> lines = Lines(graph);
    // Header, root (two lines: its label holds a line break), two called nodes (two lines each), two edges, brace.
    ASSERT_EQ(lines.size(), 11u) << graph;
    EXPECT_EQ(lines[0], "strict digraph {");
    EXPECT_EQ(lines[1], "\tnode [shape=box, style=filled]");
    EXPECT_EQ(lines[2].rfind("\t0 [label=\"Profiled Time: ", 0), 0u);
    // Most of the enabled time is profiled: a pale root.
    EXPECT_TRUE(std::regex_match(
        lines[3], std::regex("Enabled Time: [0-9]+\\.[0-9]{2}\", fillcolor=\"#ff([89a-f][0-9a-f])\\1\"\\]")))
        << lines[3];

    // "Many": called three times, well above 1 %, with fastest / average / slowest; a red node.
    EXPECT_EQ(lines[4], "\t2 [label=\"Tool::Many");
    EXPECT_TRUE(std::regex_match(lines[5], std::regex("3: [0-9]+\\.[0-9]{2} / [0-9]+% = [0-9.]+ / [0-9.]+ / [0-9.]+\", "
                                                      "fillcolor=\"#ff([0-7][0-9a-f])\\1\"\\]")))
        << lines[5];
    // "Once": one call, below 1 %: no share and no " = " part; an almost white node. "Unused" has no node.
    EXPECT_EQ(lines[6], "\t3 [label=\"Once");
    EXPECT_TRUE(std::regex_match(lines[7], std::regex("1: [0-9]+\\.[0-9]{2}\", fillcolor=\"#ffffff\"\\]"))) << lines[7];

    // Edges from caller to callee with calls and inclusive time, reddened by their share.
    EXPECT_TRUE(std::regex_match(
        lines[8], std::regex("\t0 -> 2 \\[label=\"3 / [0-9]+\\.[0-9]{2}\", color=\"#[0-9a-f]{2}0000\"\\]")))
        << lines[8];
    // "Once" took no measurable inclusive time from its caller, so its edge shows the calls only.
    EXPECT_TRUE(
        std::regex_match(lines[9], std::regex("\t2 -> 3 \\[label=\"1( / [0-9]+\\.[0-9]{2})?\", color=\"#000000\"\\]")))
        << lines[9];
    EXPECT_EQ(lines[10], "}");
    EXPECT_EQ(graph.find("-> 1 "), std::string::npos); // the uncalled location has no edge
}

TEST(ProfilerReports, WarningsTurnTheRootYellow)
{
    auto profiler = std::make_unique<Profiler>(true, nullptr);
    {
        ScopedInstance current(*profiler);
        ZANTIV_PROFILE_SECTION("Main");
        std::thread([] { ZANTIV_PROFILE_SECTION("Worker"); }).join();
    }
    profiler->SetEnabled(false);
    const std::string graph = profiler->GetCallGraph();
    EXPECT_NE(graph.find("\nCheck the end of _Results.txt for warnings!\", fillcolor=\"#ffff00\"]"), std::string::npos)
        << graph;
    const std::string dump = profiler->Dump(false);
    EXPECT_EQ(dump.substr(dump.size() - 25), "\nWorker threads ignored!\n");
    EXPECT_EQ(dump.find("Max Depth Reached!"), std::string::npos);
}

TEST(ProfilerReports, FilesWithoutAndWithDot)
{
    const auto profiler = SmallProfile();
    ScratchFolder folder("reports files");
    const std::string prefix = folder.File("run \"one\"");

    // No picture asked for, or a program that is not there: the two text files only.
    for (const char* dot : {static_cast<const char*>(nullptr), "", "/no/such/dot"})
    {
        EXPECT_TRUE(profiler->SaveToFiles(prefix, dot));
        EXPECT_EQ(ReadBytes(prefix + "_Results.txt"), profiler->Dump(true));
        EXPECT_EQ(ReadBytes(prefix + "_CallGraph.txt"), profiler->GetCallGraph());
        EXPECT_FALSE(std::filesystem::exists(prefix + "_CallGraph.png"));
    }

    // The program gets the graph file, the output option joined with the path of a temporary file beside the
    // picture, and the format, each as one argument whatever blanks and quotes they hold.
    const std::string fakeDot = MakeFakeDot(folder, 0);
    EXPECT_TRUE(profiler->SaveToFiles(prefix, fakeDot.c_str()));
    const std::vector<std::string> arguments = Lines(ReadBytes(folder.File("arguments.txt")));
    ASSERT_EQ(arguments.size(), 3u);
    EXPECT_EQ(arguments[0], prefix + "_CallGraph.txt");
    EXPECT_EQ(arguments[1].rfind("-o" + folder.File(".run \"one\"_CallGraph.png."), 0), 0u) << arguments[1];
    EXPECT_EQ(arguments[2], "-Tpng");
    EXPECT_EQ(ReadBytes(prefix + "_CallGraph.png"), "picture");
    EXPECT_FALSE(std::filesystem::exists(arguments[1].substr(2)));

    // The program's path as the profiling command takes it from the settings file.
    SettingsFile settings(folder.WideFile("Settings.ini"));
    ASSERT_TRUE(settings.SetValue("DotPath", std::string_view(fakeDot)));
    std::filesystem::remove(prefix + "_CallGraph.png");
    EXPECT_TRUE(profiler->SaveToFiles(prefix, settings.ReadString("DotPath").c_str()));
    EXPECT_TRUE(std::filesystem::exists(prefix + "_CallGraph.png"));

    // A failing program: false, the text files stay, no partial picture is left.
    std::filesystem::remove(prefix + "_CallGraph.png");
    const std::string failingDot = MakeFakeDot(folder, 3);
    EXPECT_FALSE(profiler->SaveToFiles(prefix, failingDot.c_str()));
    EXPECT_TRUE(std::filesystem::exists(prefix + "_Results.txt"));
    EXPECT_FALSE(std::filesystem::exists(prefix + "_CallGraph.png"));
    EXPECT_FALSE(std::filesystem::exists(Lines(ReadBytes(folder.File("arguments.txt")))[1].substr(2)));

    // A file that is no program cannot be started.
    TestSupport::WriteBytes(folder.File("not a program"), "x");
    EXPECT_FALSE(profiler->SaveToFiles(prefix, folder.File("not a program").c_str()));

    // A folder that does not exist.
    EXPECT_FALSE(profiler->SaveToFiles(folder.File("missing/run"), nullptr));

    // With a timestamp in the names.
    ScratchFolder stamped("reports_stamped");
    EXPECT_TRUE(profiler->SaveToTimestampedFiles(stamped.File("perf"), nullptr));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(stamped.Path().string()))
    {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(std::regex_match(names[0], std::regex("perf_[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}"
                                                      "_CallGraph\\.txt")))
        << names[0];
}

TEST(ProfilerReports, PictureRenderedByGraphviz)
{
    const char* const dot = "/usr/bin/dot";
    if (!FileExists(L"/usr/bin/dot"))
    {
        GTEST_SKIP() << "Graphviz dot is not installed";
    }
    auto profiler = SmallProfile();
    // A warning adds a line to the root's label; names with quotes must not break the graph.
    {
        ScopedInstance current(*profiler);
        profiler->SetEnabled(true);
        ZANTIV_PROFILE_SECTION("operator\"\" _x(const char*)");
        std::thread([] { ZANTIV_PROFILE_SECTION("Worker"); }).join();
    }
    profiler->SetEnabled(false);
    ScratchFolder folder("reports dot");
    const std::string prefix = folder.File("profile");
    ASSERT_TRUE(profiler->SaveToFiles(prefix, dot));
    EXPECT_EQ(ReadBytes(prefix + "_CallGraph.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
}

} // namespace ProfilerReportsTests
