#include "Alembic/AbcCoreOgawa/ReadUtil.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace Alembic
{
namespace AbcCoreOgawa
{

namespace
{
class ByteReader
{
public:
    ByteReader(const std::string& bytes, const std::string& fileName, const char* what)
        : bytes_(bytes)
        , fileName_(fileName)
        , what_(what)
    {
    }

    bool atEnd() const { return pos_ >= bytes_.size(); }

    Util::uint32_t read(std::size_t width)
    {
        need(width);
        Util::uint32_t v = 0;
        if (width == 1)
        {
            v = static_cast<Util::uint8_t>(bytes_[pos_]);
        }
        else if (width == 2)
        {
            Util::uint16_t s;
            std::memcpy(&s, bytes_.data() + pos_, 2);
            v = s;
        }
        else
        {
            std::memcpy(&v, bytes_.data() + pos_, 4);
        }
        pos_ += width;
        return v;
    }

    std::string readString(std::size_t n)
    {
        need(n);
        std::string s = bytes_.substr(pos_, n);
        pos_ += n;
        return s;
    }

    [[noreturn]] void fail(const std::string& why) const
    {
        ABC_THROW("Damaged Alembic file \"" << fileName_ << "\": " << what_ << ": " << why);
    }

private:
    void need(std::size_t n) const
    {
        if (n > bytes_.size() - pos_)
        {
            fail("a header record is cut short");
        }
    }

    const std::string& bytes_;
    const std::string& fileName_;
    const char* what_;
    std::size_t pos_ = 0;
};

std::string LookupMetaData(ByteReader& in, Util::uint32_t index, std::size_t width, const ArchiveTables& tables)
{
    if (index == 0)
    {
        return std::string();
    }
    if (index == 255)
    {
        const Util::uint32_t length = in.read(width);
        return in.readString(length);
    }
    if (index > tables.indexedMetaData.size())
    {
        in.fail("metadata index " + std::to_string(index) + " is beyond the table of " +
                std::to_string(tables.indexedMetaData.size()));
    }
    return tables.indexedMetaData[index - 1];
}

// Reads the name (sized by width; never empty) and the metadata (indexed or inline) of a property record.
std::string ReadNameAndMetaData(ByteReader& in, Util::uint32_t metaDataIndex, std::size_t width,
                                const ArchiveTables& tables, AbcA::MetaData& md)
{
    const Util::uint32_t nameLength = in.read(width);
    if (nameLength == 0)
    {
        in.fail("a property has an empty name");
    }
    std::string name = in.readString(nameLength);
    md.deserialize(LookupMetaData(in, metaDataIndex, width, tables));
    return name;
}
} // namespace

std::vector<PropertyHeaderAndFriends> ReadPropertyHeaders(const std::string& bytes, const ArchiveTables& tables)
{
    std::vector<PropertyHeaderAndFriends> out;
    ByteReader in(bytes, tables.fileName, "property headers");
    while (!in.atEnd())
    {
        PropertyHeaderAndFriends h;
        const Util::uint32_t info = in.read(4);
        const Util::uint32_t kind = info & 0x3;
        const Util::uint32_t hint = (info >> 2) & 0x3;
        if (hint == 3)
        {
            in.fail("invalid size hint");
        }
        const std::size_t width = hint == 0 ? 1 : (hint == 1 ? 2 : 4);
        const Util::uint32_t metaDataIndex = (info >> 20) & 0xff;

        if (kind == 0)
        {
            AbcA::MetaData md;
            const std::string name = ReadNameAndMetaData(in, metaDataIndex, width, tables, md);
            h.header = AbcA::PropertyHeader(name, md);
            out.push_back(h);
            continue;
        }

        const Util::uint32_t pod = (info >> 4) & 0xf;
        const Util::uint32_t extent = (info >> 12) & 0xff;
        if (pod >= Util::kNumPlainOldDataTypes)
        {
            in.fail("unknown value type code " + std::to_string(pod));
        }
        if (extent == 0)
        {
            in.fail("a property has extent 0");
        }
        h.isScalarLike = kind == 3;
        h.isHomogenous = (info & 0x400) != 0;
        h.numSamples = in.read(width);
        if (info & 0x200)
        {
            h.firstChanged = in.read(width);
            h.lastChanged = in.read(width);
        }
        else if ((info & 0x800) || h.numSamples == 0)
        {
            h.firstChanged = 0;
            h.lastChanged = 0;
        }
        else
        {
            h.firstChanged = 1;
            h.lastChanged = h.numSamples - 1;
        }
        if (!(h.firstChanged == 0 && h.lastChanged == 0) &&
            (h.firstChanged == 0 || h.firstChanged > h.lastChanged || h.lastChanged >= h.numSamples))
        {
            in.fail("first and last changed samples (" + std::to_string(h.firstChanged) + ", " +
                    std::to_string(h.lastChanged) + ") do not fit " + std::to_string(h.numSamples) + " samples");
        }
        if (info & 0x100)
        {
            h.timeSamplingIndex = in.read(width);
        }
        if (h.timeSamplingIndex >= tables.timeSamplings.size())
        {
            in.fail("time sampling index " + std::to_string(h.timeSamplingIndex) + " is beyond the table of " +
                    std::to_string(tables.timeSamplings.size()));
        }
        AbcA::MetaData md;
        const std::string name = ReadNameAndMetaData(in, metaDataIndex, width, tables, md);
        h.header = AbcA::PropertyHeader(
            name, kind == 1 ? AbcA::kScalarProperty : AbcA::kArrayProperty, md,
            AbcA::DataType(static_cast<Util::PlainOldDataType>(pod), static_cast<Util::uint8_t>(extent)),
            tables.timeSamplings[h.timeSamplingIndex]);
        out.push_back(h);
    }
    return out;
}

std::vector<AbcA::ObjectHeader> ReadObjectHeaders(const std::string& bytes, const std::string& parentFullName,
                                                  const ArchiveTables& tables)
{
    std::vector<AbcA::ObjectHeader> out;
    ByteReader in(bytes, tables.fileName, "object headers");
    while (!in.atEnd())
    {
        const Util::uint32_t nameLength = in.read(4);
        if (nameLength == 0)
        {
            in.fail("an object has an empty name");
        }
        const std::string name = in.readString(nameLength);
        const Util::uint32_t metaDataIndex = in.read(1);
        AbcA::MetaData md;
        md.deserialize(LookupMetaData(in, metaDataIndex, 4, tables));
        const std::string fullName = parentFullName == "/" ? "/" + name : parentFullName + "/" + name;
        out.emplace_back(name, fullName, md);
    }
    return out;
}

std::vector<std::string> SplitStrings(const char* bytes, std::size_t size)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < size)
    {
        const void* nul = std::memchr(bytes + start, 0, size - start);
        const std::size_t stop = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes) : size;
        out.emplace_back(bytes + start, stop - start);
        start = stop + 1;
    }
    return out;
}

std::vector<std::wstring> SplitWstrings(const char* bytes, std::size_t size)
{
    std::vector<std::wstring> out;
    std::wstring current;
    bool pending = false;
    for (std::size_t pos = 0; pos + 4 <= size; pos += 4)
    {
        Util::uint32_t unit;
        std::memcpy(&unit, bytes + pos, 4);
        if (unit == 0)
        {
            out.push_back(current);
            current.clear();
            pending = false;
        }
        else
        {
            current.push_back(static_cast<wchar_t>(unit));
            pending = true;
        }
    }
    if (pending)
    {
        out.push_back(current);
    }
    return out;
}

void CheckNestingDepth(std::size_t depth, const char* what, const ArchiveTables& tables)
{
    if (depth > kMaxNestingDepth)
    {
        ABC_THROW("Damaged Alembic file \"" << tables.fileName << "\": " << what << " are nested more than "
                                            << kMaxNestingDepth << " deep");
    }
}

std::string ReadWholeData(const Ogawa::IDataPtr& data, Util::uint64_t limit)
{
    if (data->getSize() > limit)
    {
        ABC_THROW("Damaged Alembic file: a header block of " << data->getSize() << " bytes exceeds the limit of "
                                                             << limit);
    }
    std::string bytes(static_cast<std::size_t>(data->getSize()), '\0');
    data->read(bytes.size(), &bytes[0], 0);
    return bytes;
}

namespace
{
const std::size_t kHugePage = std::size_t(2) << 20;
const std::size_t kHugeBufferThreshold = 4 * kHugePage;
} // namespace

Util::uint8_t* AllocateReadBuffer(std::size_t size)
{
    if (size < kHugeBufferThreshold)
    {
        return static_cast<Util::uint8_t*>(::operator new[](size ? size : 1));
    }
    const std::size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (!p)
    {
        throw std::bad_alloc();
    }
    ::madvise(p, rounded, MADV_HUGEPAGE);
    return static_cast<Util::uint8_t*>(p);
}

void FreeReadBuffer(Util::uint8_t* buffer, std::size_t size)
{
    if (size < kHugeBufferThreshold)
    {
        ::operator delete[](buffer);
    }
    else
    {
        std::free(buffer);
    }
}

} // namespace AbcCoreOgawa
} // namespace Alembic
