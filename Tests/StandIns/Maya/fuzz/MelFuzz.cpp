// A mutation fuzzer of the host's MEL parser and interpreter: it grows inputs from seed scripts (byte changes, MEL
// tokens inserted, ranges cut, copied and spliced), runs each in a child process with only the commands that work
// on the scene in memory, and keeps every input whose child dies (a sanitizer report, a signal, an abort) as a
// finding. Inputs that run past the time limit, or that the sanitizers' allocator ends for asking more than it
// gives, are counted apart: they are limits of the run, not faults.
//
//   MelFuzz <seed folder> <output folder> [iterations] [random seed] [seconds per input]
//
// Exits with 0 when no input was a finding, 1 when one was, 2 for a wrong command line or unreadable seeds.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <maya/MFileIO.h>
#include <maya/MHostMel.h>

#if defined(__SANITIZE_ADDRESS__)
#define MEL_FUZZ_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MEL_FUZZ_SANITIZED 1
#endif
#endif

#ifdef MEL_FUZZ_SANITIZED
/// The sanitizers' allocator refuses single requests past 2 GB and ends a child whose memory passes 4 GB, so that no
/// input takes the machine's memory (such ends are counted as limits of the run).
extern "C" const char* __asan_default_options()
{
    return "max_allocation_size_mb=2048:hard_rss_limit_mb=4096:detect_leaks=0";
}
#endif

namespace MelFuzz
{
namespace fs = std::filesystem;

/// The address space of a child of a build without sanitizers: an input asking for more gets a failed allocation,
/// which the interpreter turns into a MEL error.
constexpr rlim_t kChildAddressSpace = rlim_t(4) << 30;

/// Commands that work on the scene in memory only, and MEL's own procedures; every other command (files, plug-ins,
/// panels, Python) is shadowed by an empty MEL procedure before the first input runs (MEL procedures come first).
// clang-format off
const std::set<std::string> kKeptCommands = {
    "addAttr", "setAttr", "getAttr", "connectAttr", "disconnectAttr", "listConnections", "dgdirty", "isDirty",
    "deleteAttr", "attributeQuery", "listAttr", "removeMultiInstance", "polySphere", "polyPlane", "polyCube",
    "polyCreateFacet", "curve", "group", "duplicate", "createNode", "delete", "lockNode", "rename", "ls", "objExists",
    "nodeType", "objectType", "listHistory", "parent", "listRelatives", "select", "sets", "about", "currentTime",
    "currentUnit", "move", "rotate", "scale", "xform", "makeIdentity", "undo", "redo", "undoInfo", "flushUndo",
    "polyEditUV", "polyListComponentConversion", "print", "eval", "error", "warning",
};
// clang-format on

/// Pieces of MEL the mutations insert.
const char* const kTokens[] = {
    "int ",
    "float ",
    "string ",
    "vector ",
    "matrix ",
    "global ",
    "proc ",
    "return ",
    "if ",
    "else ",
    "while ",
    "do ",
    "for ",
    " in ",
    "switch ",
    "case 1:",
    "default:",
    "break;",
    "continue;",
    "catch(",
    "catchQuiet(",
    "$a",
    "$b",
    "$m",
    "$s",
    "$v",
    "$a[",
    "[]",
    "[0]",
    "[2000000000]",
    "[9223372036854775807]",
    "[3][3]",
    "<<",
    ">>",
    "<<1, 2; 3, 4>>",
    "<<1, 2, 3>>",
    "{",
    "}",
    "(",
    ")",
    ";",
    ",",
    "`",
    "\"",
    "\\",
    "+",
    "-",
    "*",
    "/",
    "%",
    "^",
    "==",
    "!=",
    "<=",
    ">=",
    "&&",
    "||",
    "!",
    "?",
    ":",
    "++",
    "--",
    "+=",
    "=",
    ".x",
    "0",
    "-1",
    "1.5",
    "1e308",
    "2147483647",
    "-2147483649",
    "9223372036854775807",
    "3037000500",
    "\"text\"",
    "\"\"",
    "size(",
    "tokenize(",
    "substring(",
    "match(",
    "gmatch(",
    "eval(",
    "print ",
    "sort(",
    "clear(",
    "abs(",
    "pow(",
    "exists(",
    "whatIs(",
    "createNode transform -n ",
    "setAttr ",
    "getAttr ",
    "polySphere -sx ",
    "ls -type ",
    "select -cl;",
    " -q ",
    " -e ",
    "\n",
    "// note\n",
    "/* block */",
};

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

/// One mutation of an input, with pieces of other inputs to splice from.
class Mutator
{
public:
    Mutator(std::uint32_t seed, const std::vector<std::string>& corpus)
        : random_(seed)
        , corpus_(corpus)
    {
    }

    std::string mutate(std::string text)
    {
        const int steps = 1 + pick(4);
        for (int i = 0; i < steps; ++i)
            step(text);
        if (text.size() > kMaxSize)
            text.resize(kMaxSize);
        return text;
    }

private:
    static constexpr std::size_t kMaxSize = 4096;

    std::size_t pick(std::size_t count)
    {
        return count ? std::uniform_int_distribution<std::size_t>(0, count - 1)(random_) : 0;
    }

    void step(std::string& text)
    {
        const std::size_t at = pick(text.size() + 1);
        const std::size_t length = std::min<std::size_t>(pick(16) + 1, text.size() - std::min(at, text.size()));
        switch (pick(6))
        {
        case 0: // insert a token
            text.insert(at, kTokens[pick(std::size(kTokens))]);
            break;
        case 1: // cut a range
            text.erase(at, length);
            break;
        case 2: // copy a range elsewhere
            text.insert(pick(text.size() + 1), text.substr(at, length));
            break;
        case 3: // replace a range with a token
            text.replace(at, length, kTokens[pick(std::size(kTokens))]);
            break;
        case 4: // splice a piece of another input
        {
            const std::string& other = corpus_[pick(corpus_.size())];
            const std::size_t from = pick(other.size() + 1);
            text.insert(at, other.substr(from, pick(64) + 1));
            break;
        }
        default: // change a byte
            if (!text.empty())
                text[std::min(at, text.size() - 1)] = static_cast<char>(pick(256));
        }
    }

    std::mt19937 random_;
    const std::vector<std::string>& corpus_;
};

enum class Outcome
{
    kFine,
    kFinding,
    kTimeout,
    kResourceLimit
};

/// Whether a child's report is the sanitizers' allocator refusing a request too large for it (the plain build
/// turns the same request into a MEL error).
bool IsResourceLimit(const std::string& report)
{
    return report.find("allocation-size-too-big") != std::string::npos ||
           report.find("out-of-memory") != std::string::npos ||
           report.find("rss-limit-exceeded") != std::string::npos ||
           report.find("allocator is out of memory") != std::string::npos ||
           report.find("rss limit exhausted") != std::string::npos;
}

/// Runs one input in a child process; what the child wrote to standard error goes to reportPath.
Outcome RunInput(const std::string& input, const fs::path& reportPath, unsigned seconds)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
    {
        std::perror("fork");
        std::exit(2);
    }
    if (child == 0)
    {
        const int report = ::open(reportPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (report >= 0)
            ::dup2(report, STDERR_FILENO);
#ifndef MEL_FUZZ_SANITIZED
        const rlimit space{kChildAddressSpace, kChildAddressSpace};
        ::setrlimit(RLIMIT_AS, &space);
#endif
        ::alarm(seconds);
        MHostExecuteMel(MString(input.c_str()), nullptr, true);
        MHostProcessIdleEvents();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return Outcome::kFine;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        return Outcome::kTimeout;
    return IsResourceLimit(ReadFile(reportPath)) ? Outcome::kResourceLimit : Outcome::kFinding;
}

/// Keeps the commands that touch only the scene in memory, and no Python; false when a command could not be
/// shadowed.
bool KeepSceneCommandsOnly()
{
    MHostDeregisterMelProcedure("python");
    for (const std::string& name : MHostCommandNames())
        if (!kKeptCommands.count(name) && !MHostExecuteMel(MString(("proc " + name + "() {}").c_str()), nullptr))
        {
            std::cerr << "MelFuzz: the command " << name << " could not be shadowed\n";
            return false;
        }
    return true;
}

int Main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: MelFuzz <seed folder> <output folder> [iterations] [random seed] [seconds per input]\n";
        return 2;
    }
    const fs::path seeds = argv[1], output = argv[2];
    const long iterations = argc > 3 ? std::atol(argv[3]) : 1000;
    const std::uint32_t randomSeed = argc > 4 ? static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 10)) : 1;
    const unsigned seconds = argc > 5 ? static_cast<unsigned>(std::atoi(argv[5])) : 5;
    std::vector<std::string> corpus;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(seeds, error))
        if (entry.path().extension() == ".mel")
            corpus.push_back(ReadFile(entry.path()));
    if (corpus.empty())
    {
        std::cerr << "MelFuzz: no .mel seeds in " << seeds << "\n";
        return 2;
    }
    fs::create_directories(output);
    MHostSetMessageCallback([](int, const MString&) {}, false);
    MFileIO::newFile(true);
    if (!KeepSceneCommandsOnly())
        return 2;

    const long seedCount = static_cast<long>(corpus.size());
    Mutator mutator(randomSeed, corpus);
    long findings = 0, timeouts = 0, limits = 0;
    const fs::path report = output / "report.txt";
    for (long i = 0; i < iterations; ++i)
    {
        // The seeds run as they are first, then mutated.
        const std::size_t base = static_cast<std::size_t>(i) % corpus.size();
        const std::string input = i < seedCount ? corpus[base] : mutator.mutate(corpus[base]);
        switch (RunInput(input, report, seconds))
        {
        case Outcome::kFinding:
        {
            const std::string name = "finding-" + std::to_string(randomSeed) + "-" + std::to_string(i);
            WriteFile(output / (name + ".mel"), input);
            fs::copy_file(report, output / (name + ".txt"), fs::copy_options::overwrite_existing, error);
            std::cout << "MelFuzz: finding " << name << ".mel\n";
            ++findings;
            break;
        }
        case Outcome::kTimeout:
            ++timeouts;
            break;
        case Outcome::kResourceLimit:
            ++limits;
            break;
        case Outcome::kFine:
            // Inputs that run become seeds of later mutations, so the run goes deeper than the seeds.
            if (corpus.size() < 5000)
                corpus.push_back(input);
            break;
        }
    }
    std::cout << "MelFuzz: " << iterations << " inputs from " << seeds << " (random seed " << randomSeed
              << "): " << findings << " findings, " << timeouts << " over " << seconds << " s, " << limits
              << " ended by the allocator's limit\n";
    return findings ? 1 : 0;
}
} // namespace MelFuzz

int main(int argc, char** argv)
{
    return MelFuzz::Main(argc, argv);
}
