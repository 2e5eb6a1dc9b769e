// The PRT particle file layout (version 1.1): a fixed header, metadata chunks inside the header length, the
// channel table, and the particle records as one zlib stream. All numbers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Zantiv::Prtio
{

/// Channel and metadata value types, by their codes in the file.
enum class DataType : std::int32_t
{
    Int16 = 0,
    Int32 = 1,
    Int64 = 2,
    Float16 = 3,
    Float32 = 4,
    Float64 = 5,
    UInt16 = 6,
    UInt32 = 7,
    UInt64 = 8,
    Int8 = 9,
    UInt8 = 10,
    /// Metadata only: NUL-terminated UTF-8 text.
    String = 11,
};

/// Bytes of one value of the type; 0 for String and unknown codes.
std::size_t GetDataTypeSize(DataType type);
/// True for the codes above (String included).
bool IsKnownDataType(std::int32_t code);

/// {192, 'P', 'R', 'T', '\r', '\n', 26, '\n'}.
extern const unsigned char Magic[8];
/// "Extensible Particle Format", padded with NULs to 32 bytes in the file.
extern const char Signature[];

/// Bytes of the fixed header (magic, header length, signature, version, particle count).
inline constexpr std::int32_t FixedHeaderSize = 56;
/// Version 2 marks a file with metadata (format 1.1); 1 one without.
inline constexpr std::int32_t MetadataVersion = 2;
/// Bytes of one channel definition: 32-byte name, type, arity, offset.
inline constexpr std::int32_t ChannelDefinitionSize = 44;
/// Channel names are at most 31 characters, NUL-terminated in 32 bytes.
inline constexpr std::size_t MaxNameLength = 31;
/// The value the reserved field after the header holds.
inline constexpr std::int32_t ReservedValue = 4;

/// The four-character codes of metadata chunks, as stored (little-endian of 'M','e','t','a' and 'S','t','o','p').
inline constexpr char MetaChunk[4] = {'M', 'e', 't', 'a'};
inline constexpr char StopChunk[4] = {'S', 't', 'o', 'p'};

/// One channel of the particle records.
struct Channel
{
    std::string name;
    DataType type = DataType::Float32;
    std::int32_t arity = 1;
    /// Byte offset of the channel in a record.
    std::int32_t offset = 0;
};

} // namespace Zantiv::Prtio
