// The guide delta fuzz programs' words, round-trip checks and seeds.
#include "fuzz/Plugins/Autodesk/Maya/GuidesDeltaFuzzSupport.h"

#include "fuzz/FuzzDriver.h"

#include "NativeTools/AssertManager.h"
#include "NativeTools/ChunkStreams.h"
#include "NativeTools/GlobalLogger.h"
#include "NativeTools/ILogger.h"
#include "NativeTools/MemoryStream.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesDeltaText.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>

namespace Zantiv::Fuzz::GuidesDeltaFuzz
{

using Plugins::Autodesk::Maya::Hirsuvel::GuidesDeltaData;
using Zantiv::Hirsuvel::GuidesDelta;

namespace
{

class SilentLogger final : public Log::ILogger
{
public:
    SilentLogger()
        : ILogger(Log::Level::Debug)
    {
    }
    void Write(Log::Record&) override {}
};

// An integer word: digits with an optional sign, in the range of an int.
bool ReadInteger(const std::string& word, int& value)
{
    if (word.empty())
    {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(word.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || parsed < std::numeric_limits<int>::min() ||
        parsed > std::numeric_limits<int>::max())
    {
        return false;
    }
    value = int(parsed);
    return true;
}

bool ReadNumber(const std::string& word, double& value)
{
    if (word.empty())
    {
        return false;
    }
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return *end == '\0';
}

// A quoted string from the opening quote at text[i]; i ends after the closing quote (or at the end).
std::string ReadQuoted(const std::string& text, std::size_t& i)
{
    std::string value;
    for (++i; i < text.size() && text[i] != '"'; ++i)
    {
        if (text[i] == '\\' && i + 1 < text.size())
        {
            const char next = text[++i];
            value += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
        }
        else
        {
            value += text[i];
        }
    }
    if (i < text.size())
    {
        ++i;
    }
    return value;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A delta's records and counts equal another's. Records that hold NaN compare unequal to themselves: a delta
// whose text holds one is only read back, not compared.
void CheckSame(const GuidesDelta& read, const GuidesDelta& expected, const std::string& what)
{
    const std::string text =
        Plugins::Autodesk::Maya::Hirsuvel::GuidesDeltaToString(expected, GuidesDelta::Part_All).asChar();
    if (text.find("nan") != std::string::npos)
    {
        return;
    }
    if (!read.HasSameRecords(expected) || read.GetInitialStrandCount() != expected.GetInitialStrandCount() ||
        read.GetInitialVertexCount() != expected.GetInitialVertexCount())
    {
        Fail(what + ": the delta read back differs from the one written\n  written: " + text + "\n  read:    " +
             Plugins::Autodesk::Maya::Hirsuvel::GuidesDeltaToString(read, GuidesDelta::Part_All).asChar());
    }
}

void CheckText(GuidesDeltaData& read, const char* form)
{
    std::ostringstream text;
    if (!read.writeASCII(text))
    {
        Fail(std::string(form) + " then text: writeASCII failed");
    }
    const MArgList words = ParseWords(text.str());
    GuidesDeltaData back;
    unsigned last = 0;
    if (!back.readASCII(words, last) || last != words.length())
    {
        Fail(std::string(form) + " then text: the text written does not read back: " + text.str());
    }
    CheckSame(back.GetDelta(), read.GetDelta(), std::string(form) + " then text: " + text.str());
}

void CheckBinary(GuidesDeltaData& read, const char* form)
{
    std::ostringstream bytes;
    if (!read.writeBinary(bytes))
    {
        Fail(std::string(form) + " then binary: writeBinary failed");
    }
    const std::string written = bytes.str();
    std::istringstream in(written);
    GuidesDeltaData back;
    if (!back.readBinary(in, unsigned(written.size())))
    {
        Fail(std::string(form) + " then binary: the chunks written do not read back");
    }
    CheckSame(back.GetDelta(), read.GetDelta(), std::string(form) + " then binary");
}

AssertManager* g_hostManager = nullptr;

void RestoreReports()
{
    *AssertManager::Instance() = g_hostManager;
    Log::SetLogger(nullptr);
}

} // namespace

void QuietReports()
{
    static SilentLogger logger;
    static AssertManager manager(&logger, nullptr);
    if (*AssertManager::Instance() != &manager)
    {
        // The program's own manager comes back at exit, where its owner releases it.
        g_hostManager = *AssertManager::Instance();
        manager.stackDepth = 0;
        Log::SetLogger(&logger);
        *AssertManager::Instance() = &manager;
        std::atexit(&RestoreReports);
    }
}

MArgList ParseWords(const std::string& text)
{
    MArgList words;
    std::size_t i = 0;
    while (i < text.size())
    {
        if (IsBlank(text[i]))
        {
            ++i;
            continue;
        }
        if (text[i] == '"')
        {
            words.addArg(MString(ReadQuoted(text, i).c_str()));
            continue;
        }
        const std::size_t begin = i;
        while (i < text.size() && !IsBlank(text[i]) && text[i] != '"')
        {
            ++i;
        }
        const std::string word = text.substr(begin, i - begin);
        int integer = 0;
        double number = 0.0;
        if (ReadInteger(word, integer))
            words.addArg(integer);
        else if (ReadNumber(word, number))
            words.addArg(number);
        else
            words.addArg(MString(word.c_str()));
    }
    return words;
}

void CheckRoundTrips(GuidesDeltaData& read, const char* form)
{
    CheckText(read, form);
    CheckBinary(read, form);
    GuidesDelta merged = read.GetDelta();
    merged.Merge(read.GetDelta(), nullptr);
}

namespace
{

// Hand-written argument texts of readASCII: every kind of record, names like keys and with characters beyond
// 16 bits, older versions and keys, flags typed in an order of their own, vectors in the encoded form.
const char* const Texts[] = {
    "1 v 10 init 0 0 s 2 1 0 ",
    "1 v 10 init 5 2 initv 40 1 cg 2 3 0 2 0.25 0.25 0.5 4 2 2 0.5 0.25 0.25 dg 3 7 8 9 cv 4 0 0 0 0 1 0 0 2 0 0 3 0 "
    "drc 2 0 1 dvc 1 1 crc 1 \"Fresh\" cvc 1 \"Tip\" rcn 1 0 \"Renamed\" rvc 1 1 \"Tip2\" sd 1 5 1 0 0.75 "
    "vcd 1 5 1 0 3 0 0.5 1 eg2 1 5 3 0.5 0.25 0.25 3 0 0 0 1 0 0 2 0 0 rm 1 5 1 3 1 0.5 0.25 0.25 0.125 "
    "sr 1 6 0.5 s 2 5 6 h 1 4 f 1 9 sg 1 5 2 lrd 3 0.5 1 2 ",
    "1 v 10 init 3 1 crc 3 \"s\" \"dg\" \"-h\" rcn 2 0 \"v\" 3 \"init\" s 1 2 h 1 0 dg 1 1 ",
    "1 v 10 crc 2 \"utf16-units:d800\" \"L\xc3\xa4nge\" cvc 1 \"\xf0\x9f\x98\x80x\" rvc 1 0 \"two words\" ",
    "1 v 7 rm 1 5 1 3 1 0.5 0.25 0.25 eg 1 5 2 0 0 0 0 1 0 ",
    "1 v 6 cg 1 3 0 1 0.25 0.5 0.25 cv 1 0 0 0 eg 1 123 0 sg 1 123 4 dg 1 123 ",
    "1 v 3 rcd 2 3 0.1 0.2 0.3 0.4 0.5 0.6 ds 4 0 1 0 1 ",
    "1 -s 2 4 5 -v 10 -crc 1 \"s\" -h 1 4 ",
    "1 v 10 cv 2 v1_2_3 vm1p5_0_2 cg 1 0 0 2 v0p25_0p25_0p5 ",
};

std::string ChildChunks(const std::vector<std::pair<std::uint16_t, std::string>>& children)
{
    MemoryOutputStream bytes;
    {
        const auto chunks = CreateChunkOutputStream(bytes);
        const auto parent = chunks->BeginChunk(1);
        for (const auto& [id, body] : children)
        {
            const auto chunk = chunks->BeginChunk(id);
            chunk->Write(body.data(), int(body.size()));
        }
    }
    return bytes.GetData();
}

template <class... T>
std::string Body(T... values)
{
    std::string bytes;
    (bytes.append(reinterpret_cast<const char*>(&values), sizeof(T)), ...);
    return bytes;
}

std::string Name16(const std::u16string& name, std::size_t recordSize = 32)
{
    std::string bytes(recordSize, '\0');
    std::memcpy(&bytes[0], name.data(), std::min(name.size() * 2, std::size_t(30)));
    return bytes;
}

// Older binary data, chunk by chunk: bit sets of version 3, interleaved vertex values and rotations by index of
// version 5, Maya points and created guides of version 8, names of version 2 and of 32-bit units.
std::vector<std::pair<std::string, std::string>> OlderChunks()
{
    using I = std::int32_t;
    const std::string version3 = ChildChunks({{10313, Body(I(3))},
                                              {10256, Body(I(4))},
                                              {10316, Body(char(1))},
                                              {10064, Body(I(4), char(0x5))},
                                              {10081, Body(I(4), char(0x3))},
                                              {10240, Body(I(4), char(0x8))},
                                              {10098, Body(I(2), char(0x1))},
                                              {10128, Body(I(1), char(1))}});
    const std::string version5 = ChildChunks({{10313, Body(I(5))},
                                              {10288, Body(I(2))},
                                              {10310, Body(I(2), I(4), I(0), I(3), I(2), I(5), I(0), I(0), I(7), I(6),
                                                           1.0f, 10.0f, 2.0f, 20.0f, 3.0f, 30.0f)},
                                              {10314, Body(I(2), I(1), 0.5f, I(3), -0.25f)},
                                              {10311, Body(I(2), 0.5f, 0.75f)}});
    const std::string version8 =
        ChildChunks({{10313, Body(I(8))},
                     {10096, Body(I(2), 1.0, 2.0, 3.0, 1.0, -1.0, 0.5, 0.25, 1.0)},
                     {10101, Body(I(1), I(12), I(0), 1.0, 2.0, 3.0, 1.0, 0.25f, 0.5f)},
                     {10080, Body(I(1), I(2), I(0), I(2), I(2), 0.0, 0.0, 0.0, 1.0, 0.0, 1.0, 0.0, 1.0)},
                     {10315, Body(I(1), I(3), 0.5f, 0.25f, 0.25f)},
                     {10312, Body(I(1), I(2), char(1), char(0), char(0), char(0), 0.5f, 0.25f, 0.25f, char(1), char(0),
                                  char(0), char(0), I(6), 0.5f)},
                     {10331, Body(I(1), I(2), I(1), I(0), 0.5f)},
                     {10332, Body(I(1), I(2), I(3))}});
    std::string wide = Body(I(1));
    for (char32_t c : std::u32string(U"Wide\0\0\0\0\0\0\0\0\0\0\0\0", 16))
    {
        wide += Body(std::uint32_t(c));
    }
    const std::string names = ChildChunks(
        {{10313, Body(I(2))}, {10097, Body(I(1)) + Name16(u"Old", 36)}, {10085, Body(I(1)) + Name16(u"\xD800x", 36)}});
    const std::string wideNames = ChildChunks({{10313, Body(I(9))}, {10097, wide}});
    return {{"binary-v3-bits.bin", version3},
            {"binary-v5-interleaved.bin", version5},
            {"binary-v8-points.bin", version8},
            {"binary-v2-names.bin", names},
            {"binary-v9-wide-names.bin", wideNames}};
}

} // namespace

std::vector<std::pair<std::string, std::string>> TextSeeds()
{
    std::vector<std::pair<std::string, std::string>> seeds;
    int k = 0;
    for (const char* text : Texts)
    {
        seeds.emplace_back("text-" + std::to_string(k++) + ".txt", text);
    }
    // The text form of every binary seed, as the data type writes it.
    for (const auto& binary : BinarySeeds())
    {
        std::istringstream in(binary.second);
        GuidesDeltaData data;
        std::ostringstream text;
        if (data.readBinary(in, unsigned(binary.second.size())) && data.writeASCII(text))
        {
            seeds.emplace_back("text-" + std::to_string(k++) + ".txt", text.str());
        }
    }
    return seeds;
}

std::vector<std::pair<std::string, std::string>> BinarySeeds()
{
    std::vector<std::pair<std::string, std::string>> seeds = OlderChunks();
    int k = 0;
    for (const char* text : Texts)
    {
        GuidesDeltaData data;
        unsigned last = 0;
        std::ostringstream bytes;
        if (data.readASCII(ParseWords(text), last) && data.writeBinary(bytes))
        {
            seeds.emplace_back("binary-" + std::to_string(k) + ".bin", bytes.str());
        }
        ++k;
    }
    return seeds;
}

} // namespace Zantiv::Fuzz::GuidesDeltaFuzz
