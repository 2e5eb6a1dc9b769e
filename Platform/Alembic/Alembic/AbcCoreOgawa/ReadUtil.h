// Helpers of the Ogawa reader: parsing of property and object header blocks with every count, length and index
// checked against the bytes and tables at hand, strings from their file form, and sample buffers.
#pragma once

#include <string>
#include <vector>

#include "Alembic/AbcCoreAbstract/All.h"
#include "Alembic/Ogawa/IGroup.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

namespace AbcA = ::Alembic::AbcCoreAbstract;

// A sub-property header as read from a compound's header block.
struct PropertyHeaderAndFriends
{
    AbcA::PropertyHeader header;
    Util::uint32_t numSamples = 0;
    Util::uint32_t firstChanged = 0;
    Util::uint32_t lastChanged = 0;
    Util::uint32_t timeSamplingIndex = 0;
    bool isScalarLike = false;
    bool isHomogenous = false;

    // Number of stored slots the header implies.
    Util::uint64_t numSlots() const
    {
        if (numSamples == 0)
        {
            return 0;
        }
        if (firstChanged == 0 && lastChanged == 0)
        {
            return 1;
        }
        return static_cast<Util::uint64_t>(lastChanged) - firstChanged + 2;
    }
    // The storage slot of a logical sample index (which must be below numSamples).
    Util::uint64_t slotOf(Util::uint64_t index) const
    {
        if (firstChanged == 0 && lastChanged == 0)
        {
            return 0;
        }
        if (index < firstChanged)
        {
            return 0;
        }
        if (index >= lastChanged)
        {
            return static_cast<Util::uint64_t>(lastChanged) - firstChanged + 1;
        }
        return index - firstChanged + 1;
    }
};

// Read-only tables every header parse needs.
struct ArchiveTables
{
    std::string fileName;
    std::vector<std::string> indexedMetaData;
    AbcA::TimeSamplingVec timeSamplings;
};

// Parses the header records of a compound property. Throws Util::Exception naming the file when a record is cut
// short, a name is empty, a POD code or extent is invalid, a metadata or time-sampling index is beyond its table,
// or the first/last changed indices contradict the sample count.
std::vector<PropertyHeaderAndFriends> ReadPropertyHeaders(const std::string& bytes, const ArchiveTables& tables);

// Parses the child-object header records of an object (the bytes before the two trailing hashes).
// parentFullName builds the children's full names. Throws Util::Exception naming the file on damaged records.
std::vector<AbcA::ObjectHeader> ReadObjectHeaders(const std::string& bytes, const std::string& parentFullName,
                                                  const ArchiveTables& tables);

// Reads a whole data block into a string. Throws Util::Exception when the block is larger than limit.
std::string ReadWholeData(const Ogawa::IDataPtr& data, Util::uint64_t limit);

// Splits NUL-terminated strings (a trailing piece without NUL counts as one more string).
std::vector<std::string> SplitStrings(const char* bytes, std::size_t size);
// Splits 32-bit-unit wide strings terminated by 0 units.
std::vector<std::wstring> SplitWstrings(const char* bytes, std::size_t size);

// Storage for the values of a sample read from a file, 16-byte aligned. Large buffers are aligned to and backed by
// huge pages where the system offers them, so that filling them does not fault page by page. Throws
// std::bad_alloc when memory is exhausted.
Util::uint8_t* AllocateReadBuffer(std::size_t size);
// Releases a buffer of AllocateReadBuffer allocated with the same size.
void FreeReadBuffer(Util::uint8_t* buffer, std::size_t size);

// Objects and compounds nested deeper than this are taken as a damaged (cyclic) file.
const std::size_t kMaxNestingDepth = 1024;

// Throws Util::Exception naming the file when depth passes kMaxNestingDepth; what names the nested things
// ("objects", "properties").
void CheckNestingDepth(std::size_t depth, const char* what, const ArchiveTables& tables);

} // namespace AbcCoreOgawa
} // namespace Alembic
