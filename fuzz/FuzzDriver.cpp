// The in-house fuzz loop's main: options, the pool of inputs, the mutations, the saving of an input that kills the
// program, and the figures of a run.
#include "fuzz/FuzzDriver.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>

// Present when the program is built with a sanitizer: called before it ends the program on a report.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

// With AddressSanitizer, an input that makes a reader hold more than 2 GiB, or ask for 1 GiB at once, is a finding.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "hard_rss_limit_mb=2048:malloc_limit_mb=1024";
}

namespace Zantiv::Fuzz
{
namespace
{

struct Options
{
    long long runs = 0;
    double seconds = 60.0;
    unsigned long long seed = 0;
    bool seedGiven = false;
    std::size_t maximumLength = 1 << 16;
    unsigned timeout = 20;
    std::string findings = "fuzz-findings";
    std::string writeSeeds;
    std::vector<std::string> inputs;
};

const char Usage[] = "usage: <program> [--runs N] [--seconds S] [--seed R] [--max-length L] [--timeout T]\n"
                     "                 [--findings DIR] [--write-seeds DIR] seed-folder-or-file...\n"
                     "  Runs every seed, then mutated inputs until N runs (0: no limit) or S seconds have passed.\n"
                     "  An input that ends the program is saved in DIR (default fuzz-findings) as finding-<hash>.\n"
                     "  --write-seeds writes the program's own seeds into DIR and ends.\n";

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--runs" && hasValue)
            options.runs = std::atoll(argv[++i]);
        else if (argument == "--seconds" && hasValue)
            options.seconds = std::atof(argv[++i]);
        else if (argument == "--seed" && hasValue)
        {
            options.seed = std::strtoull(argv[++i], nullptr, 10);
            options.seedGiven = true;
        }
        else if (argument == "--max-length" && hasValue)
            options.maximumLength = std::size_t(std::max(1ll, std::atoll(argv[++i])));
        else if (argument == "--timeout" && hasValue)
            options.timeout = unsigned(std::max(1, std::atoi(argv[++i])));
        else if (argument == "--findings" && hasValue)
            options.findings = argv[++i];
        else if (argument == "--write-seeds" && hasValue)
            options.writeSeeds = argv[++i];
        else if (!argument.empty() && argument[0] != '-')
            options.inputs.push_back(argument);
        else
            return false;
    }
    return true;
}

// The input being run, for the handlers that save it when the program dies.
const std::uint8_t* g_current = nullptr;
std::size_t g_currentSize = 0;
char g_findingPath[4096] = {};
std::size_t g_findingsLength = 0;

// Writes the current input as <findings>/finding-<FNV-1a hash>; only calls that a signal handler may make.
void SaveCurrentInput()
{
    if (g_current == nullptr || g_findingsLength == 0)
    {
        return;
    }
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (std::size_t i = 0; i < g_currentSize; ++i)
    {
        hash = (hash ^ g_current[i]) * 0x100000001B3ull;
    }
    char* name = g_findingPath + g_findingsLength;
    std::memcpy(name, "/finding-", 9);
    for (int k = 0; k < 16; ++k)
    {
        name[9 + k] = "0123456789abcdef"[(hash >> (60 - 4 * k)) & 0xF];
    }
    name[25] = '\0';
    const int file = ::open(g_findingPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file >= 0)
    {
        std::size_t written = 0;
        while (written < g_currentSize)
        {
            const ssize_t n = ::write(file, g_current + written, g_currentSize - written);
            if (n <= 0)
            {
                break;
            }
            written += std::size_t(n);
        }
        ::close(file);
        const char prefix[] = "\nfuzz: the input is saved as ";
        (void)!::write(2, prefix, sizeof(prefix) - 1);
        (void)!::write(2, g_findingPath, std::strlen(g_findingPath));
        (void)!::write(2, "\n", 1);
    }
    g_current = nullptr;
}

void OnDeath()
{
    SaveCurrentInput();
}

void OnSignal(int signal)
{
    if (signal == SIGALRM)
    {
        const char message[] = "\nfuzz: an input ran longer than the time-out\n";
        (void)!::write(2, message, sizeof(message) - 1);
    }
    SaveCurrentInput();
    std::signal(signal, SIG_DFL);
    std::raise(signal == SIGALRM ? SIGABRT : signal);
}

void InstallHandlers(const Options& options)
{
    std::error_code error;
    std::filesystem::create_directories(options.findings, error);
    const std::string folder = std::filesystem::absolute(options.findings).string();
    g_findingsLength = std::min(folder.size(), sizeof(g_findingPath) - 32);
    std::memcpy(g_findingPath, folder.data(), g_findingsLength);
    if (__sanitizer_set_death_callback != nullptr)
    {
        __sanitizer_set_death_callback(&OnDeath);
    }
    for (int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGALRM})
    {
        std::signal(signal, &OnSignal);
    }
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file of the folders given, and the files given.
std::vector<std::string> LoadSeeds(const std::vector<std::string>& inputs)
{
    std::vector<std::filesystem::path> paths;
    for (const std::string& input : inputs)
    {
        if (std::filesystem::is_directory(input))
        {
            for (const auto& entry : std::filesystem::directory_iterator(input))
            {
                if (entry.is_regular_file())
                {
                    paths.push_back(entry.path());
                }
            }
        }
        else
        {
            paths.emplace_back(input);
        }
    }
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> seeds;
    for (const auto& path : paths)
    {
        seeds.push_back(ReadFile(path));
    }
    return seeds;
}

int WriteSeeds(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    const auto seeds = HvFuzzSeeds();
    for (const auto& [name, bytes] : seeds)
    {
        std::ofstream out(std::filesystem::path(folder) / name, std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out)
        {
            std::cerr << "fuzz: cannot write " << name << " in " << folder << "\n";
            return 1;
        }
    }
    std::cout << "fuzz: wrote " << seeds.size() << " seeds in " << folder << "\n";
    return 0;
}

// Random changes of an input: bits and bytes, ranges removed, repeated or taken from another input, numbers
// (binary and decimal) set to edge values, words of the program inserted or written over the input.
class Mutator
{
public:
    Mutator(unsigned long long seed, std::vector<std::string> words, std::size_t maximumLength)
        : random_(seed)
        , words_(std::move(words))
        , maximumLength_(maximumLength)
    {
    }

    std::string Mutate(const std::string& input, const std::vector<std::string>& pool)
    {
        std::string data = input;
        const int steps = 1 + int(Below(4));
        for (int s = 0; s < steps; ++s)
        {
            MutateOnce(data, pool);
        }
        if (data.size() > maximumLength_)
        {
            data.resize(maximumLength_);
        }
        return data;
    }

    std::size_t Below(std::size_t n) { return n == 0 ? 0 : std::size_t(random_() % n); }

private:
    void MutateOnce(std::string& data, const std::vector<std::string>& pool)
    {
        const std::size_t at = Below(data.size() + 1);
        switch (Below(11))
        {
        case 0:
            if (!data.empty())
                data[Below(data.size())] ^= char(1u << Below(8));
            break;
        case 1:
            if (!data.empty())
                data[Below(data.size())] = char(Below(256));
            break;
        case 2:
            data.insert(at, std::string(1 + Below(8), char(Below(256))));
            break;
        case 3:
            data.erase(std::min(at, data.size()), 1 + Below(16));
            break;
        case 4:
            if (!data.empty())
            {
                const std::size_t from = Below(data.size());
                data.insert(at, data.substr(from, 1 + Below(64)));
            }
            break;
        case 5:
            WriteBinaryNumber(data);
            break;
        case 6:
            Splice(data, pool);
            break;
        case 7:
        case 8:
            if (!words_.empty())
            {
                const std::string& word = words_[Below(words_.size())];
                if (Below(2) == 0 || data.size() < word.size())
                    data.insert(at, word);
                else
                    data.replace(Below(data.size() - word.size() + 1), word.size(), word);
            }
            break;
        case 9:
            WriteDecimalNumber(data);
            break;
        default:
            if (data.size() >= 4)
            {
                std::int32_t value = 0;
                const std::size_t where = Below(data.size() - 3);
                std::memcpy(&value, &data[where], 4);
                value = std::int32_t(std::uint32_t(value) + std::uint32_t(int(Below(33)) - 16));
                std::memcpy(&data[where], &value, 4);
            }
        }
    }

    void WriteBinaryNumber(std::string& data)
    {
        static const std::int64_t values[] = {0,
                                              1,
                                              -1,
                                              2,
                                              3,
                                              4,
                                              7,
                                              8,
                                              15,
                                              16,
                                              31,
                                              32,
                                              64,
                                              127,
                                              128,
                                              255,
                                              256,
                                              0x7fff,
                                              0x8000,
                                              0xffff,
                                              65536,
                                              65537,
                                              1 << 20,
                                              0x7fffffff,
                                              -0x7fffffffll - 1,
                                              0xffffffffll,
                                              10313,
                                              10310};
        const std::int64_t value = values[Below(std::size(values))];
        const std::size_t width = std::size_t(1) << Below(3);
        if (data.size() < width)
        {
            return;
        }
        std::memcpy(&data[Below(data.size() - width + 1)], &value, width);
    }

    void WriteDecimalNumber(std::string& data)
    {
        static const char* const values[] = {
            "0",     "1",          "-1",          "2",          "15",         "16",          "65536",
            "65537", "2147483647", "-2147483648", "2147483648", "1e30",       "-1e30",       "nan",
            "inf",   "-inf",       "0.5",         "1e-45",      "4294967296", "99999999999", "-0"};
        // A run of digits (with its sign) becomes another number.
        std::size_t begin = Below(data.size() + 1);
        while (begin < data.size() && !std::isdigit(static_cast<unsigned char>(data[begin])))
        {
            ++begin;
        }
        if (begin >= data.size())
        {
            return;
        }
        while (begin > 0 && (std::isdigit(static_cast<unsigned char>(data[begin - 1])) || data[begin - 1] == '-'))
        {
            --begin;
        }
        std::size_t end = begin;
        while (end < data.size() && (std::isdigit(static_cast<unsigned char>(data[end])) || data[end] == '-' ||
                                     data[end] == '.' || data[end] == 'e'))
        {
            ++end;
        }
        data.replace(begin, end - begin, values[Below(std::size(values))]);
    }

    void Splice(std::string& data, const std::vector<std::string>& pool)
    {
        const std::string& other = pool[Below(pool.size())];
        const std::size_t keep = Below(data.size() + 1);
        const std::size_t from = Below(other.size() + 1);
        data = data.substr(0, keep) + other.substr(from);
    }

    std::mt19937_64 random_;
    std::vector<std::string> words_;
    std::size_t maximumLength_;
};

// Whether the program took the input (the entry point returns 0; -1 for an input it refused, as for libFuzzer).
bool Run(const std::string& input, unsigned timeout)
{
    g_current = reinterpret_cast<const std::uint8_t*>(input.data());
    g_currentSize = input.size();
    ::alarm(timeout);
    const int result = LLVMFuzzerTestOneInput(g_current, g_currentSize);
    ::alarm(0);
    g_current = nullptr;
    return result == 0;
}

} // namespace

void Fail(const std::string& what)
{
    std::cerr << "\nfuzz: a check failed: " << what << std::endl;
    std::abort();
}

} // namespace Zantiv::Fuzz

int main(int argc, char** argv)
{
    using namespace Zantiv::Fuzz;
    Options options;
    if (!ParseOptions(argc, argv, options))
    {
        std::cerr << Usage;
        return 2;
    }
    if (!options.writeSeeds.empty())
    {
        return WriteSeeds(options.writeSeeds);
    }
    std::vector<std::string> pool = LoadSeeds(options.inputs);
    if (pool.empty())
    {
        std::cerr << "fuzz: no seeds\n" << Usage;
        return 2;
    }
    if (!options.seedGiven)
    {
        options.seed = std::random_device()();
    }
    InstallHandlers(options);
    const std::size_t seedCount = pool.size();
    for (const std::string& seed : pool)
    {
        Run(seed, options.timeout);
    }
    Mutator mutator(options.seed, HvFuzzWords(), options.maximumLength);
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    long long runs = 0;
    long long taken = 0;
    double nextReport = 10.0;
    while ((options.runs == 0 || runs < options.runs) && elapsed() < options.seconds)
    {
        const std::string input = mutator.Mutate(pool[mutator.Below(pool.size())], pool);
        const bool took = Run(input, options.timeout);
        ++runs;
        taken += took ? 1 : 0;
        // Some inputs join the pool (in place of an earlier one once it is full), so mutations build on mutations;
        // inputs the program took more often than the others.
        if (mutator.Below(took ? 4 : 64) == 0)
        {
            if (pool.size() < seedCount + 4096)
                pool.push_back(input);
            else
                pool[seedCount + mutator.Below(pool.size() - seedCount)] = input;
        }
        if (elapsed() >= nextReport)
        {
            std::cerr << "fuzz: " << runs << " runs (" << taken << " taken), " << int(elapsed()) << " s\n";
            nextReport += 10.0;
        }
    }
    const double seconds = elapsed();
    std::cout << "fuzz: " << seedCount << " seeds and " << runs << " mutated inputs (" << taken
              << " taken by the program) in " << seconds << " s (" << (seconds > 0 ? double(runs) / seconds : 0.0)
              << " runs/s), random seed " << options.seed << ", nothing found\n";
    return 0;
}
