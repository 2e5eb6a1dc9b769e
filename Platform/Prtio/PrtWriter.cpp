// PRT writing.
#include "Platform/Prtio/PrtWriter.h"

#include "NativeTools/AtomicFile.h"
#include "NativeTools/StringTools.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace Zantiv::Prtio
{
namespace
{

template <typename T>
void Append(std::string& out, const T& value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

bool IsValidChannelName(const std::string& name)
{
    if (name.empty() || name.size() > MaxNameLength ||
        !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
    {
        return false;
    }
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

std::string Compress(const std::vector<unsigned char>& records)
{
    uLongf size = compressBound(static_cast<uLong>(records.size()));
    std::string compressed(size, '\0');
    const int result = compress2(reinterpret_cast<Bytef*>(compressed.data()), &size, records.data(),
                                 static_cast<uLong>(records.size()), Z_DEFAULT_COMPRESSION);
    if (result != Z_OK)
    {
        throw std::runtime_error("PRT: the particle records could not be compressed");
    }
    compressed.resize(size);
    return compressed;
}

} // namespace

void PrtWriter::AddChannel(const std::string& name, DataType type, std::int32_t arity)
{
    if (particleCount_ > 0)
    {
        throw std::invalid_argument("PRT: channels are added before particles");
    }
    if (!IsValidChannelName(name))
    {
        throw std::invalid_argument("PRT: invalid channel name \"" + name + "\"");
    }
    if (GetDataTypeSize(type) == 0 || arity < 1)
    {
        throw std::invalid_argument("PRT: invalid type or arity of channel \"" + name + "\"");
    }
    if (std::any_of(channels_.begin(), channels_.end(), [&](const Channel& c) { return c.name == name; }))
    {
        throw std::invalid_argument("PRT: channel \"" + name + "\" is declared twice");
    }
    channels_.push_back({name, type, arity, recordSize_});
    recordSize_ += static_cast<std::int32_t>(GetDataTypeSize(type)) * arity;
}

void PrtWriter::SetMetadata(const std::string& name, const std::string& text)
{
    std::vector<unsigned char> bytes(text.begin(), text.end());
    bytes.push_back(0);
    SetMetadata(name, DataType::String, bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

void PrtWriter::SetMetadata(const std::string& name, DataType type, const void* values, std::int32_t count)
{
    if (name.empty() || count < 1 || values == nullptr || (type != DataType::String && GetDataTypeSize(type) == 0))
    {
        throw std::invalid_argument("PRT: invalid metadata \"" + name + "\"");
    }
    const std::size_t size = type == DataType::String ? static_cast<std::size_t>(count)
                                                      : GetDataTypeSize(type) * static_cast<std::size_t>(count);
    const auto* begin = static_cast<const unsigned char*>(values);
    Metadata entry{name, type, std::vector<unsigned char>(begin, begin + size)};
    const auto present =
        std::find_if(metadata_.begin(), metadata_.end(), [&](const Metadata& m) { return m.name == name; });
    if (present != metadata_.end())
    {
        *present = std::move(entry);
    }
    else
    {
        metadata_.push_back(std::move(entry));
    }
}

std::int32_t PrtWriter::GetChannelOffset(const std::string& name) const
{
    for (const Channel& channel : channels_)
    {
        if (channel.name == name)
        {
            return channel.offset;
        }
    }
    throw std::invalid_argument("PRT: no channel \"" + name + "\"");
}

void PrtWriter::AddParticles(const void* records, std::size_t count)
{
    const auto* begin = static_cast<const unsigned char*>(records);
    records_.insert(records_.end(), begin, begin + count * static_cast<std::size_t>(recordSize_));
    particleCount_ += count;
}

std::string PrtWriter::Build() const
{
    std::string metadata;
    for (const Metadata& entry : metadata_)
    {
        // File metadata: an empty channel name, the value name, the type and the values.
        const auto length = static_cast<std::uint32_t>(1 + entry.name.size() + 1 + 4 + entry.bytes.size());
        metadata.append(MetaChunk, 4);
        Append(metadata, length);
        metadata.push_back('\0');
        metadata.append(entry.name).push_back('\0');
        Append(metadata, static_cast<std::int32_t>(entry.type));
        metadata.append(entry.bytes.begin(), entry.bytes.end());
    }
    metadata.append(StopChunk, 4);
    Append(metadata, std::uint32_t(0));

    std::string file(reinterpret_cast<const char*>(Magic), 8);
    Append(file, static_cast<std::int32_t>(FixedHeaderSize + metadata.size()));
    char signature[32] = {};
    std::memcpy(signature, Signature, std::strlen(Signature));
    file.append(signature, 32);
    Append(file, MetadataVersion);
    Append(file, static_cast<std::int64_t>(particleCount_));
    file += metadata;

    Append(file, ReservedValue);
    Append(file, static_cast<std::int32_t>(channels_.size()));
    Append(file, ChannelDefinitionSize);
    for (const Channel& channel : channels_)
    {
        char name[32] = {};
        std::memcpy(name, channel.name.data(), channel.name.size());
        file.append(name, 32);
        Append(file, static_cast<std::int32_t>(channel.type));
        Append(file, channel.arity);
        Append(file, channel.offset);
    }
    file += Compress(records_);
    return file;
}

bool PrtWriter::Write(const std::string& path, std::string* error) const
{
    return WriteFileAtomically(ToWideString(path), Build(), error);
}

} // namespace Zantiv::Prtio
