// Chunks in scene files.
#include "Plugins/Autodesk/Maya/ChunkSceneForms.h"

#include "NativeTools/MemoryStream.h"
#include "NativeTools/StlStream.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya
{

namespace
{

bool IsBareChunkWord(const std::string& text)
{
    if (text == "-b" || text == "-e")
    {
        return true;
    }
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    {
        return text.find_first_of("\\\"", 1) == text.size() - 1;
    }
    const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    return text.size() > start &&
           std::all_of(text.begin() + std::ptrdiff_t(start), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void WriteChunkArgument(std::ostream& out, const std::string& text)
{
    if (IsBareChunkWord(text))
    {
        out << text << ' ';
        return;
    }
    out << '"';
    for (const char c : text)
    {
        if (c == '"' || c == '\\')
        {
            out << '\\';
        }
        out << c;
    }
    out << "\" ";
}

} // namespace

bool WriteChunkArguments(std::ostream& out, const MArgList& arguments)
{
    for (unsigned i = 0; i < arguments.length(); ++i)
    {
        WriteChunkArgument(out, arguments.asString(i).asChar());
    }
    return out.good();
}

bool ReadBinaryChunks(std::istream& in, unsigned length, const std::function<bool(IChunkInputStream&)>& read)
{
    if (length > unsigned(std::numeric_limits<std::int32_t>::max()))
    {
        return false;
    }
    // The chunks are read from the stream itself where its positions fit the chunk reader's; the stream is left
    // just after the value either way.
    const std::streamoff start = in.tellg();
    if (start < 0 || start + std::streamoff(length) > std::numeric_limits<std::int32_t>::max())
    {
        std::string bytes(length, '\0');
        if (length > 0 && !in.read(&bytes[0], std::streamsize(length)))
        {
            return false;
        }
        MemoryInputStream input(bytes);
        const auto chunks = CreateChunkInputStream(input, std::int32_t(length));
        return read(*chunks);
    }
    StlInputStream input(in);
    bool loaded = false;
    {
        const auto chunks = CreateChunkInputStream(input, std::int32_t(length));
        loaded = read(*chunks);
    }
    in.clear();
    in.seekg(start + std::streamoff(length));
    return loaded && in.good();
}

} // namespace Zantiv::Plugins::Autodesk::Maya
