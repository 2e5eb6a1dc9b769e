#include "Zuvo/solver/CaptureFileMessages.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Zantiv
{
namespace Zuvo
{
namespace CaptureFileMessages
{

namespace
{

[[noreturn]] void Damaged(const std::string& what)
{
    throw std::runtime_error(what);
}

// Reads little-endian fields from a message, never past its end.
class Fields
{
public:
    Fields(const unsigned char* data, std::size_t size)
        : data_(data)
        , size_(size)
    {
    }

    std::uint64_t Read(std::size_t width)
    {
        Need(width);
        std::uint64_t value = 0;
        for (std::size_t k = 0; k < width; ++k)
        {
            value |= std::uint64_t(data_[at_ + k]) << (8 * k);
        }
        at_ += width;
        return value;
    }
    void Skip(std::size_t count)
    {
        Need(count);
        at_ += count;
    }
    /// A zero-terminated name, with its terminator.
    std::string Name()
    {
        const unsigned char* end = std::find(data_ + at_, data_ + size_, '\0');
        if (end == data_ + size_)
        {
            Damaged("a name without its end");
        }
        std::string name(reinterpret_cast<const char*>(data_ + at_), reinterpret_cast<const char*>(end));
        at_ += name.size() + 1;
        return name;
    }
    std::size_t Position() const { return at_; }
    std::size_t Left() const { return size_ - at_; }

private:
    void Need(std::size_t count) const
    {
        if (count > size_ - at_)
        {
            Damaged("a message shorter than what it describes");
        }
    }

    const unsigned char* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

std::size_t PaddedTo8(std::size_t size)
{
    return (size + 7) & ~std::size_t(7);
}

// How many bytes version 3 of the compound encoding takes for a member offset: as many as the compound's size
// needs.
std::size_t OffsetWidth(std::uint64_t size)
{
    std::size_t bits = 0;
    while ((size >> (bits + 1)) != 0)
    {
        ++bits;
    }
    return bits / 8 + 1;
}

enum TypeClass
{
    FixedPoint = 0,
    FloatingPoint = 1,
    Compound = 6,
    VariableLength = 9,
};

// Compounds of the format nest two levels deep (a record holding vectors); deeper ones are not the format's.
constexpr int MaximumNesting = 3;

std::uint64_t CheckType(Fields& fields, int depth, bool sequencesAllowed);

// Flags: byte order (bit 0) and signedness (bit 3) only; no padding of other bits.
void CheckFixedPoint(Fields& fields, std::uint64_t bits, std::uint64_t size)
{
    const std::uint64_t offset = fields.Read(2);
    const std::uint64_t precision = fields.Read(2);
    if ((bits & ~std::uint64_t(0x09)) != 0 || (size != 1 && size != 2 && size != 4 && size != 8) || precision == 0 ||
        offset + precision > 8 * size)
    {
        Damaged("an integer type of " + std::to_string(size) + " bytes and " + std::to_string(precision) + " bits");
    }
}

// Only the IEEE single and double formats, in either byte order.
void CheckFloatingPoint(Fields& fields, std::uint64_t bits, std::uint64_t size)
{
    // Bit offset, precision, exponent place and size, mantissa place and size, exponent bias.
    const std::size_t widths[7] = {2, 2, 1, 1, 1, 1, 4};
    std::uint64_t layout[7];
    for (int k = 0; k < 7; ++k)
    {
        layout[k] = fields.Read(widths[k]);
    }
    const std::uint64_t single[7] = {0, 32, 23, 8, 0, 23, 127};
    const std::uint64_t doubled[7] = {0, 64, 52, 11, 0, 52, 1023};
    // Flags: byte order (bit 0), no padding (bits 1 to 3), an implied leading mantissa bit (bits 4 and 5 = 2), no
    // VAX order (bit 6), the sign in the highest bit (bits 8 to 15).
    const std::uint64_t ieeeBits = 0x20 | ((8 * size - 1) << 8);
    if ((bits & ~std::uint64_t(1)) != ieeeBits || !((size == 4 && std::equal(layout, layout + 7, single)) ||
                                                    (size == 8 && std::equal(layout, layout + 7, doubled))))
    {
        Damaged("a floating-point type that is not IEEE single or double precision");
    }
}

void CheckCompound(Fields& fields, unsigned version, std::uint64_t bits, std::uint64_t size, int depth,
                   bool sequencesAllowed)
{
    const std::uint64_t count = bits & 0xFFFF;
    if (count == 0 || size == 0)
    {
        Damaged("a compound type without members");
    }
    std::set<std::string> names;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> extents;
    for (std::uint64_t k = 0; k < count; ++k)
    {
        const std::size_t nameStart = fields.Position();
        const std::string name = fields.Name();
        if (version < 3)
        {
            fields.Skip(PaddedTo8(fields.Position() - nameStart) - (fields.Position() - nameStart));
        }
        const std::uint64_t offset = fields.Read(version < 3 ? 4 : OffsetWidth(size));
        if (version == 1)
        {
            const std::uint64_t dimensions = fields.Read(1);
            fields.Skip(3 + 4 + 4 + 16);
            if (dimensions != 0)
            {
                Damaged("a compound member that is an array");
            }
        }
        const std::uint64_t memberSize = CheckType(fields, depth + 1, sequencesAllowed && depth == 0);
        if (!names.insert(name).second || memberSize == 0 || offset > size || memberSize > size - offset)
        {
            Damaged("compound member " + name + " repeated or outside its compound");
        }
        extents.emplace_back(offset, offset + memberSize);
    }
    std::sort(extents.begin(), extents.end());
    for (std::size_t k = 1; k < extents.size(); ++k)
    {
        if (extents[k].first < extents[k - 1].second)
        {
            Damaged("compound members that overlap");
        }
    }
}

// One encoded datatype: class and version, 24 bits of class flags, the size, then the class's properties. Returns
// the size.
std::uint64_t CheckType(Fields& fields, int depth, bool sequencesAllowed)
{
    if (depth > MaximumNesting)
    {
        Damaged("types nested deeper than the capture format's");
    }
    const std::uint64_t classAndVersion = fields.Read(1);
    const unsigned version = static_cast<unsigned>(classAndVersion >> 4);
    const std::uint64_t bits = fields.Read(3);
    const std::uint64_t size = fields.Read(4);
    if (version < 1 || version > 3)
    {
        Damaged("a datatype of version " + std::to_string(version));
    }
    switch (classAndVersion & 0x0F)
    {
    case FixedPoint:
        CheckFixedPoint(fields, bits, size);
        break;
    case FloatingPoint:
        CheckFloatingPoint(fields, bits, size);
        break;
    case Compound:
        CheckCompound(fields, version, bits, size, depth, sequencesAllowed);
        break;
    case VariableLength:
        if (!sequencesAllowed || bits != 0)
        {
            Damaged("a variable-length type where the capture format has none");
        }
        CheckType(fields, depth + 1, false);
        break;
    default:
        Damaged("a datatype of a class the capture format does not use");
    }
    return size;
}

} // namespace

void CheckDatatype(const unsigned char* message, std::size_t size)
{
    Fields fields(message, size);
    CheckType(fields, 0, true);
}

std::uint64_t CheckDataspace(const unsigned char* message, std::size_t size, std::size_t lengthSize)
{
    Fields fields(message, size);
    const std::uint64_t version = fields.Read(1);
    const std::uint64_t rank = fields.Read(1);
    const std::uint64_t flags = fields.Read(1);
    const std::uint64_t kind = fields.Read(1);
    if (version == 1)
    {
        fields.Skip(4);
    }
    // Version 2 names null (2) and scalar (0) spaces; only simple ones have dimensions.
    if ((version != 1 && version != 2) || rank > 32 || (flags & ~std::uint64_t(1)) != 0 ||
        (version == 2 && (kind > 2 || (kind != 1 && rank != 0))))
    {
        Damaged("a dataspace the capture format does not use");
    }
    std::vector<std::uint64_t> extents(rank);
    std::uint64_t elements = version == 2 && kind == 2 ? 0 : 1;
    for (std::uint64_t& extent : extents)
    {
        extent = fields.Read(lengthSize);
        elements = extent != 0 && elements > ~std::uint64_t(0) / extent ? ~std::uint64_t(0) : elements * extent;
    }
    if ((flags & 1) != 0)
    {
        const std::uint64_t unlimited =
            lengthSize >= 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * lengthSize)) - 1;
        for (const std::uint64_t extent : extents)
        {
            const std::uint64_t maximum = fields.Read(lengthSize);
            if (maximum != unlimited && maximum < extent)
            {
                Damaged("a dataspace smaller than its extent allows");
            }
        }
    }
    return elements;
}

void CheckLayout(const unsigned char* message, std::size_t size, std::size_t addressSize, std::size_t lengthSize)
{
    Fields fields(message, size);
    const std::uint64_t version = fields.Read(1);
    const std::uint64_t layoutClass = fields.Read(1);
    if (version != 3 || layoutClass != 1)
    {
        Damaged("a data layout the capture format does not use");
    }
    fields.Skip(addressSize + lengthSize);
}

void CheckFillValue(const unsigned char* message, std::size_t size)
{
    Fields fields(message, size);
    const std::uint64_t version = fields.Read(1);
    bool defined = false;
    if (version == 1 || version == 2)
    {
        const std::uint64_t allocation = fields.Read(1);
        const std::uint64_t writing = fields.Read(1);
        defined = fields.Read(1) != 0;
        if (allocation < 1 || allocation > 3 || writing > 2)
        {
            Damaged("a fill value of times that do not exist");
        }
    }
    else if (version == 3)
    {
        const std::uint64_t flags = fields.Read(1);
        defined = (flags & 0x20) != 0;
        if ((flags & 0xC0) != 0 || (flags & 0x03) == 0 || (flags & 0x0C) == 0x0C || ((flags & 0x10) && defined))
        {
            Damaged("a fill value of flags that do not exist");
        }
    }
    else
    {
        Damaged("a fill value of version " + std::to_string(version));
    }
    if (defined || version == 1)
    {
        const std::size_t valueSize = fields.Read(4);
        fields.Skip(valueSize);
    }
}

void CheckAttribute(const unsigned char* message, std::size_t size, std::size_t lengthSize)
{
    Fields fields(message, size);
    const std::uint64_t version = fields.Read(1);
    const std::uint64_t flags = fields.Read(1);
    const std::size_t nameLength = fields.Read(2);
    const std::size_t datatypeLength = fields.Read(2);
    const std::size_t dataspaceLength = fields.Read(2);
    if (version < 1 || version > 3 || (version > 1 && flags != 0))
    {
        Damaged("an attribute of a kind the capture format does not use");
    }
    if (version == 3)
    {
        fields.Skip(1);
    }
    const auto field = [&](std::size_t length) { return version == 1 ? PaddedTo8(length) : length; };
    const std::size_t nameAt = fields.Position();
    fields.Skip(field(nameLength));
    const std::size_t datatypeAt = fields.Position();
    fields.Skip(field(datatypeLength));
    const std::size_t dataspaceAt = fields.Position();
    fields.Skip(field(dataspaceLength));
    if (nameLength == 0 ||
        std::find(message + nameAt, message + nameAt + nameLength, '\0') != message + nameAt + nameLength - 1)
    {
        Damaged("an attribute whose name does not end where it says");
    }
    Fields datatype(message + datatypeAt, datatypeLength);
    const std::uint64_t elementSize = CheckType(datatype, 0, false);
    const std::uint64_t elements = CheckDataspace(message + dataspaceAt, dataspaceLength, lengthSize);
    if (elements != 0 && elementSize > fields.Left() / elements)
    {
        Damaged("an attribute whose data runs past its message");
    }
}

} // namespace CaptureFileMessages
} // namespace Zuvo
} // namespace Zantiv
