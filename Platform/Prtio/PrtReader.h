// Reads a PRT particle file (format 1.0 or 1.1): its channels, its file metadata and its particle records,
// checking every size and count against the data before use.
#pragma once

#include "Platform/Prtio/PrtFormat.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Zantiv::Prtio
{

/// Every failure throws std::runtime_error with a description ("PRT: ..."); nothing is read past the data and no
/// allocation is made for counts the data cannot hold.
class PrtReader
{
public:
    /// Parses a whole file's bytes: header, metadata, channel table, and the records (decompressed at once).
    explicit PrtReader(const std::string& data);
    /// Reads the file at path (UTF-8); throws when it cannot be opened.
    static PrtReader Open(const std::string& path);

    std::uint64_t GetParticleCount() const { return particleCount_; }
    const std::vector<Channel>& GetChannels() const { return channels_; }
    /// The channel of that name, or null.
    const Channel* FindChannel(const std::string& name) const;

    bool HasMetadata(const std::string& name) const { return metadata_.count(name) != 0; }
    /// The value of a float32 metadata entry of one value; throws "Invalid type access" for another type or
    /// count, and when there is no such entry.
    float GetMetadataFloat(const std::string& name) const;
    /// A text metadata entry; throws "Invalid type access" for another type.
    std::string GetMetadataText(const std::string& name) const;

    /// The values of a floating-point channel of that arity for every particle, as float32 (arity values per
    /// particle). Throws for a missing channel, another arity or a channel that is not floating-point.
    std::vector<float> ReadFloatChannel(const std::string& name, std::int32_t arity) const;
    /// The same for an integer channel, as int64.
    std::vector<std::int64_t> ReadIntegerChannel(const std::string& name, std::int32_t arity) const;

private:
    struct MetadataValue
    {
        DataType type;
        std::vector<unsigned char> bytes;
    };

    std::size_t ParseHeader(const std::string& data);
    void ParseMetadata(const std::string& data, std::size_t begin, std::size_t end);
    std::size_t ParseChannels(const std::string& data, std::size_t position);
    void Decompress(const std::string& data, std::size_t position);
    const Channel& RequireChannel(const std::string& name, std::int32_t arity) const;

    std::uint64_t particleCount_ = 0;
    std::vector<Channel> channels_;
    std::map<std::string, MetadataValue> metadata_;
    std::size_t recordSize_ = 0;
    std::vector<unsigned char> records_;
};

} // namespace Zantiv::Prtio
