// Test helper: inputs for fuzzing a file reader, made from seed files by the mutations that find most reader faults
// (bits flipped; bytes and 32- and 64-bit words set to boundary values, to sizes and offsets of the input or nudged
// by a little; words copied from one place to another; runs of bytes removed or repeated; the input cut short; two
// seeds spliced). Input number i depends only on the seeds, the run's seed and i, so any input can be made again on
// its own. The environment sets a run: HV_FUZZ_ITERATIONS (how many inputs; else the test's default), HV_FUZZ_FIRST
// (the first input number, 0) and HV_FUZZ_SEED (the run's seed, 1). A long run, under the sanitizers:
//
//     HV_FUZZ_ITERATIONS=100000 build-asan/Tests/.../FooTests --gtest_filter='*Fuzz*'
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace Zantiv::Testing
{

struct FuzzRun
{
    std::uint64_t seed = 1;
    std::uint64_t first = 0;
    std::uint64_t count = 0;

    /// The run the environment asks for, with defaultCount inputs when it names no count. A value that is not a
    /// number leaves the default.
    static FuzzRun FromEnvironment(std::uint64_t defaultCount)
    {
        const auto read = [](const char* name, std::uint64_t fallback)
        {
            const char* text = std::getenv(name);
            char* end = nullptr;
            const unsigned long long value = text != nullptr ? std::strtoull(text, &end, 10) : 0;
            return text != nullptr && *text != 0 && *end == 0 ? std::uint64_t(value) : fallback;
        };
        FuzzRun run;
        run.seed = read("HV_FUZZ_SEED", 1);
        run.first = read("HV_FUZZ_FIRST", 0);
        run.count = read("HV_FUZZ_ITERATIONS", defaultCount);
        return run;
    }
};

/// Every regular file directly in folder whose name ends with extension, read whole, in name order.
inline std::vector<std::vector<std::uint8_t>> ReadSeedFiles(const std::string& folder, const std::string& extension)
{
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.size() > extension.size() &&
            name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
        {
            paths.push_back(entry.path());
        }
    }
    std::sort(paths.begin(), paths.end());
    std::vector<std::vector<std::uint8_t>> seeds;
    for (const auto& path : paths)
    {
        std::ifstream in(path, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return seeds;
}

/// Input number index of a run: one of the (non-empty) seeds with one to four mutations.
inline std::vector<std::uint8_t> MakeFuzzInput(const std::vector<std::vector<std::uint8_t>>& seeds,
                                               std::uint64_t runSeed, std::uint64_t index)
{
    std::seed_seq sequence{std::uint32_t(runSeed), std::uint32_t(runSeed >> 32), std::uint32_t(index),
                           std::uint32_t(index >> 32)};
    std::mt19937_64 random(sequence);
    const auto below = [&](std::uint64_t n) { return n == 0 ? 0 : random() % n; };
    std::vector<std::uint8_t> bytes = seeds[below(seeds.size())];
    const auto position = [&](std::size_t width) { return std::size_t(below(bytes.size() - width + 1)); };
    const auto boundary = [&]() -> std::uint64_t
    {
        const std::uint64_t size = bytes.size();
        const std::uint64_t values[] = {0,
                                        1,
                                        2,
                                        0x7f,
                                        0x80,
                                        0xff,
                                        0x100,
                                        0xffff,
                                        0x10000,
                                        0x7fffffff,
                                        0x80000000,
                                        0xffffffff,
                                        0x7fffffffffffffffULL,
                                        0x8000000000000000ULL,
                                        0xffffffffffffffffULL,
                                        size,
                                        size - 1,
                                        size + 1,
                                        below(size),
                                        0x8000000000000000ULL | below(size)};
        return values[below(std::size(values))];
    };
    const int mutations = 1 + int(below(4));
    for (int m = 0; m < mutations && !bytes.empty(); ++m)
    {
        switch (below(10))
        {
        case 0:
            bytes[below(bytes.size())] ^= std::uint8_t(1u << below(8));
            break;
        case 1:
            bytes[below(bytes.size())] = std::uint8_t(boundary());
            break;
        case 2:
            if (bytes.size() >= 4)
            {
                const std::uint32_t value = std::uint32_t(boundary());
                std::memcpy(bytes.data() + position(4), &value, 4);
            }
            break;
        case 3:
            if (bytes.size() >= 8)
            {
                const std::uint64_t value = boundary();
                std::memcpy(bytes.data() + position(8), &value, 8);
            }
            break;
        case 4:
            if (bytes.size() >= 4)
            {
                // A count or size nudged by a little.
                const std::size_t at = position(4);
                std::uint32_t value = 0;
                std::memcpy(&value, bytes.data() + at, 4);
                value += std::uint32_t(below(33)) - 16u;
                std::memcpy(bytes.data() + at, &value, 4);
            }
            break;
        case 5:
            if (bytes.size() >= 16)
            {
                // A reference (or any word) copied over another.
                std::memmove(bytes.data() + position(8), bytes.data() + position(8), 8);
            }
            break;
        case 6:
            bytes.resize(below(bytes.size()));
            break;
        case 7:
        {
            const std::size_t at = below(bytes.size());
            const std::size_t length = std::min<std::size_t>(1 + below(64), bytes.size() - at);
            bytes.erase(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + length));
            break;
        }
        case 8:
        {
            const std::size_t from = below(bytes.size());
            const std::size_t length = std::min<std::size_t>(1 + below(64), bytes.size() - from);
            const std::vector<std::uint8_t> run(bytes.begin() + std::ptrdiff_t(from),
                                                bytes.begin() + std::ptrdiff_t(from + length));
            bytes.insert(bytes.begin() + std::ptrdiff_t(below(bytes.size() + 1)), run.begin(), run.end());
            break;
        }
        default:
        {
            const std::vector<std::uint8_t>& other = seeds[below(seeds.size())];
            const std::size_t cut = below(bytes.size() + 1);
            const std::size_t from = below(other.size() + 1);
            bytes.resize(cut);
            bytes.insert(bytes.end(), other.begin() + std::ptrdiff_t(from), other.end());
            break;
        }
        }
    }
    return bytes;
}

} // namespace Zantiv::Testing
