// PRT reading.
#include "Platform/Prtio/PrtReader.h"

#include "NativeTools/StringTools.h"

#include <Imath/half.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Zantiv::Prtio
{
namespace
{

[[noreturn]] void Fail(const std::string& what)
{
    throw std::runtime_error("PRT: " + what);
}

template <typename T>
T ReadValue(const std::string& data, std::size_t position)
{
    if (position > data.size() || data.size() - position < sizeof(T))
    {
        Fail("the file ends inside its header");
    }
    T value;
    std::memcpy(&value, data.data() + position, sizeof(T));
    return value;
}

/// The NUL-terminated text at position, which must end before end; position moves past the NUL.
std::string ReadText(const std::string& data, std::size_t& position, std::size_t end)
{
    const std::size_t terminator = data.find('\0', position);
    if (terminator == std::string::npos || terminator >= end)
    {
        Fail("a metadata name is not terminated");
    }
    std::string text = data.substr(position, terminator - position);
    position = terminator + 1;
    return text;
}

template <typename T>
double ToDouble(const unsigned char* value)
{
    T number;
    std::memcpy(&number, value, sizeof(T));
    return static_cast<double>(number);
}

bool IsFloatingPoint(DataType type)
{
    return type == DataType::Float16 || type == DataType::Float32 || type == DataType::Float64;
}

double ReadNumber(DataType type, const unsigned char* value)
{
    switch (type)
    {
    case DataType::Int8:
        return ToDouble<std::int8_t>(value);
    case DataType::UInt8:
        return ToDouble<std::uint8_t>(value);
    case DataType::Int16:
        return ToDouble<std::int16_t>(value);
    case DataType::UInt16:
        return ToDouble<std::uint16_t>(value);
    case DataType::Int32:
        return ToDouble<std::int32_t>(value);
    case DataType::UInt32:
        return ToDouble<std::uint32_t>(value);
    case DataType::Float16:
    {
        Imath::half number;
        std::memcpy(&number, value, 2);
        return static_cast<double>(static_cast<float>(number));
    }
    case DataType::Float32:
        return ToDouble<float>(value);
    default:
        return ToDouble<double>(value);
    }
}

std::int64_t ReadInteger(DataType type, const unsigned char* value)
{
    if (type == DataType::Int64 || type == DataType::UInt64)
    {
        std::int64_t number;
        std::memcpy(&number, value, 8);
        return number;
    }
    return static_cast<std::int64_t>(ReadNumber(type, value));
}

} // namespace

PrtReader PrtReader::Open(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        Fail("cannot open " + path);
    }
    const std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
    {
        Fail("cannot read " + path);
    }
    return PrtReader(data);
}

PrtReader::PrtReader(const std::string& data)
{
    const std::size_t channelTable = ParseHeader(data);
    Decompress(data, ParseChannels(data, channelTable));
}

std::size_t PrtReader::ParseHeader(const std::string& data)
{
    if (data.size() < FixedHeaderSize || std::memcmp(data.data(), Magic, 8) != 0)
    {
        Fail("not a PRT file");
    }
    const auto headerLength = ReadValue<std::int32_t>(data, 8);
    const auto version = ReadValue<std::int32_t>(data, 44);
    const auto count = ReadValue<std::int64_t>(data, 48);
    if (headerLength < FixedHeaderSize || static_cast<std::size_t>(headerLength) > data.size())
    {
        Fail("the header length does not fit the file");
    }
    if (count < 0)
    {
        Fail("the particle count was never written");
    }
    particleCount_ = static_cast<std::uint64_t>(count);
    if (version >= MetadataVersion)
    {
        ParseMetadata(data, FixedHeaderSize, static_cast<std::size_t>(headerLength));
    }
    return static_cast<std::size_t>(headerLength);
}

void PrtReader::ParseMetadata(const std::string& data, std::size_t begin, std::size_t end)
{
    std::size_t position = begin;
    while (position + 8 <= end)
    {
        const char* type = data.data() + position;
        const auto length = ReadValue<std::uint32_t>(data, position + 4);
        position += 8;
        if (length > end - position)
        {
            Fail("a metadata chunk runs past the header");
        }
        const std::size_t chunkEnd = position + length;
        if (std::memcmp(type, StopChunk, 4) == 0)
        {
            return;
        }
        if (std::memcmp(type, MetaChunk, 4) == 0)
        {
            const std::string channel = ReadText(data, position, chunkEnd);
            const std::string name = ReadText(data, position, chunkEnd);
            const auto code = ReadValue<std::int32_t>(data, position);
            position += 4;
            if (position > chunkEnd || !IsKnownDataType(code))
            {
                Fail("metadata \"" + name + "\" has an unknown type");
            }
            // Channel metadata is not kept: the library reads file metadata only.
            if (channel.empty())
            {
                const auto* bytes = reinterpret_cast<const unsigned char*>(data.data() + position);
                metadata_[name] = {static_cast<DataType>(code),
                                   std::vector<unsigned char>(bytes, bytes + (chunkEnd - position))};
            }
        }
        position = chunkEnd;
    }
}

std::size_t PrtReader::ParseChannels(const std::string& data, std::size_t position)
{
    const auto reserved = ReadValue<std::int32_t>(data, position);
    const auto count = ReadValue<std::int32_t>(data, position + 4);
    const auto definitionLength = ReadValue<std::int32_t>(data, position + 8);
    (void)reserved;
    position += 12;
    if (count < 0 || definitionLength < ChannelDefinitionSize ||
        static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(definitionLength) > data.size() - position)
    {
        Fail("the channel table does not fit the file");
    }
    for (std::int32_t k = 0; k < count; ++k)
    {
        Channel channel;
        channel.name.assign(data.data() + position, strnlen(data.data() + position, 32));
        const auto code = ReadValue<std::int32_t>(data, position + 32);
        channel.arity = ReadValue<std::int32_t>(data, position + 36);
        channel.offset = ReadValue<std::int32_t>(data, position + 40);
        if (!IsKnownDataType(code) || code == static_cast<std::int32_t>(DataType::String) || channel.arity < 1 ||
            channel.arity > 65536 || channel.offset < 0 || channel.offset > INT_MAX / 2)
        {
            Fail("channel \"" + channel.name + "\" is malformed");
        }
        channel.type = static_cast<DataType>(code);
        recordSize_ =
            std::max(recordSize_, static_cast<std::size_t>(channel.offset) +
                                      GetDataTypeSize(channel.type) * static_cast<std::size_t>(channel.arity));
        channels_.push_back(channel);
        position += static_cast<std::size_t>(definitionLength);
    }
    return position;
}

void PrtReader::Decompress(const std::string& data, std::size_t position)
{
    if (recordSize_ == 0 ? particleCount_ > 0 && channels_.empty() : particleCount_ > SIZE_MAX / recordSize_)
    {
        Fail("the particle count does not fit the records");
    }
    const std::uint64_t expected = particleCount_ * recordSize_;
    // zlib cannot expand data more than about 1032 times: a larger claim is a damaged or hostile file.
    if (expected > (data.size() - position + 64) * 1100 || expected >= UINT_MAX)
    {
        Fail("the particle count is larger than the data can hold");
    }
    // One spare byte: a stream that holds more than the records is caught, and an empty one has room to end.
    records_.resize(static_cast<std::size_t>(expected) + 1);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
    {
        Fail("the decompressor cannot start");
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + position));
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(data.size() - position, UINT_MAX));
    stream.next_out = records_.data();
    stream.avail_out = static_cast<uInt>(records_.size());
    const int result = inflate(&stream, Z_FINISH);
    const bool complete = result == Z_STREAM_END && stream.total_out == expected;
    inflateEnd(&stream);
    records_.resize(static_cast<std::size_t>(expected));
    if (!complete)
    {
        Fail("the particle records are damaged or do not match the particle count");
    }
}

const Channel* PrtReader::FindChannel(const std::string& name) const
{
    for (const Channel& channel : channels_)
    {
        if (channel.name == name)
        {
            return &channel;
        }
    }
    return nullptr;
}

float PrtReader::GetMetadataFloat(const std::string& name) const
{
    const auto found = metadata_.find(name);
    if (found == metadata_.end() || found->second.type != DataType::Float32 || found->second.bytes.size() != 4)
    {
        throw std::runtime_error("Invalid type access");
    }
    float value;
    std::memcpy(&value, found->second.bytes.data(), 4);
    return value;
}

std::string PrtReader::GetMetadataText(const std::string& name) const
{
    const auto found = metadata_.find(name);
    if (found == metadata_.end() || found->second.type != DataType::String)
    {
        throw std::runtime_error("Invalid type access");
    }
    const auto& bytes = found->second.bytes;
    return std::string(bytes.begin(), std::find(bytes.begin(), bytes.end(), '\0'));
}

const Channel& PrtReader::RequireChannel(const std::string& name, std::int32_t arity) const
{
    const Channel* channel = FindChannel(name);
    if (channel == nullptr)
    {
        Fail("no channel \"" + name + "\"");
    }
    if (channel->arity != arity)
    {
        Fail("channel \"" + name + "\" has another arity");
    }
    return *channel;
}

std::vector<float> PrtReader::ReadFloatChannel(const std::string& name, std::int32_t arity) const
{
    const Channel& channel = RequireChannel(name, arity);
    if (!IsFloatingPoint(channel.type))
    {
        Fail("channel \"" + name + "\" is not floating-point");
    }
    const std::size_t size = GetDataTypeSize(channel.type);
    std::vector<float> values(static_cast<std::size_t>(particleCount_) * static_cast<std::size_t>(arity));
    for (std::size_t particle = 0; particle < particleCount_; ++particle)
    {
        const unsigned char* record = records_.data() + particle * recordSize_ + channel.offset;
        for (std::int32_t k = 0; k < arity; ++k)
        {
            values[particle * static_cast<std::size_t>(arity) + static_cast<std::size_t>(k)] =
                static_cast<float>(ReadNumber(channel.type, record + static_cast<std::size_t>(k) * size));
        }
    }
    return values;
}

std::vector<std::int64_t> PrtReader::ReadIntegerChannel(const std::string& name, std::int32_t arity) const
{
    const Channel& channel = RequireChannel(name, arity);
    if (IsFloatingPoint(channel.type))
    {
        Fail("channel \"" + name + "\" is not an integer channel");
    }
    const std::size_t size = GetDataTypeSize(channel.type);
    std::vector<std::int64_t> values(static_cast<std::size_t>(particleCount_) * static_cast<std::size_t>(arity));
    for (std::size_t particle = 0; particle < particleCount_; ++particle)
    {
        const unsigned char* record = records_.data() + particle * recordSize_ + channel.offset;
        for (std::int32_t k = 0; k < arity; ++k)
        {
            values[particle * static_cast<std::size_t>(arity) + static_cast<std::size_t>(k)] =
                ReadInteger(channel.type, record + static_cast<std::size_t>(k) * size);
        }
    }
    return values;
}

} // namespace Zantiv::Prtio
