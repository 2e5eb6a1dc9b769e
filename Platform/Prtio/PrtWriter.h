// Writes a PRT particle file (format 1.1): channels and file metadata are declared first, particle records are
// appended, and the file is written in one piece (header, metadata, channel table, one zlib stream of records)
// beside its target and renamed into place.
#pragma once

#include "Platform/Prtio/PrtFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Zantiv::Prtio
{

class PrtWriter
{
public:
    /// Adds a channel at the end of the record. Throws std::invalid_argument for a name that is empty, longer
    /// than 31 characters, not a letter or '_' followed by letters, digits and '_', or already used; for the String
    /// type or an unknown one; for an arity below 1; and once particles were added.
    void AddChannel(const std::string& name, DataType type, std::int32_t arity);

    /// File metadata (replacing an entry of the same name): text, or count values of a numeric type. Throws
    /// std::invalid_argument for an empty name or a count below 1.
    void SetMetadata(const std::string& name, const std::string& text);
    void SetMetadata(const std::string& name, DataType type, const void* values, std::int32_t count);

    /// The byte offset of a channel in a record; throws std::invalid_argument for an unknown name.
    std::int32_t GetChannelOffset(const std::string& name) const;
    /// Bytes of one record.
    std::int32_t GetRecordSize() const { return recordSize_; }

    /// Appends count records of GetRecordSize bytes each.
    void AddParticles(const void* records, std::size_t count);
    std::uint64_t GetParticleCount() const { return particleCount_; }

    /// The whole file: header, metadata chunks, channel table and the compressed records. Throws
    /// std::runtime_error when compression fails.
    std::string Build() const;
    /// Writes the file to path (UTF-8) beside it first; false, with the reason in error, when it cannot be
    /// written (the earlier file, if any, stays). Compression failures throw as in Build.
    bool Write(const std::string& path, std::string* error = nullptr) const;

private:
    struct Metadata
    {
        std::string name;
        DataType type;
        std::vector<unsigned char> bytes;
    };

    std::vector<Channel> channels_;
    std::vector<Metadata> metadata_;
    std::vector<unsigned char> records_;
    std::int32_t recordSize_ = 0;
    std::uint64_t particleCount_ = 0;
};

} // namespace Zantiv::Prtio
