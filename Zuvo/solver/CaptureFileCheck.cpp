#include "Zuvo/solver/CaptureFileCheck.h"

#include "Zuvo/solver/CaptureFileMessages.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace Zantiv
{
namespace Zuvo
{

namespace CaptureFileCheckDetail
{

[[noreturn]] void Refuse(const std::string& name, const std::string& what)
{
    throw std::runtime_error("Capture dataset " + name + ": " + what);
}

// An identifier of the HDF5 library's C interface, closed when it goes.
class Identifier
{
public:
    Identifier(hid_t id, herr_t (*close)(hid_t))
        : id_(id)
        , close_(close)
    {
    }
    ~Identifier()
    {
        if (id_ >= 0)
        {
            close_(id_);
        }
    }
    Identifier(const Identifier&) = delete;
    Identifier& operator=(const Identifier&) = delete;

    hid_t Get() const { return id_; }
    bool IsValid() const { return id_ >= 0; }

private:
    hid_t id_;
    herr_t (*close_)(hid_t);
};

std::uint64_t LittleEndian(const unsigned char* bytes, std::size_t size)
{
    std::uint64_t value = 0;
    for (std::size_t k = 0; k < size; ++k)
    {
        value |= std::uint64_t(bytes[k]) << (8 * k);
    }
    return value;
}

// Whether HDF5 can convert the file's member to the memory's: numbers to numbers, compounds to compounds (by
// member name, recursively), sequences to sequences of convertible elements.
bool Convertible(hid_t file, hid_t memory)
{
    const H5T_class_t from = H5Tget_class(file);
    const H5T_class_t to = H5Tget_class(memory);
    const auto isNumber = [](H5T_class_t kind) { return kind == H5T_INTEGER || kind == H5T_FLOAT; };
    if (isNumber(from) && isNumber(to))
    {
        return true;
    }
    if (from != to || (from != H5T_COMPOUND && from != H5T_VLEN))
    {
        return false;
    }
    if (from == H5T_VLEN)
    {
        const Identifier fileBase(H5Tget_super(file), &H5Tclose);
        const Identifier memoryBase(H5Tget_super(memory), &H5Tclose);
        return fileBase.IsValid() && memoryBase.IsValid() && Convertible(fileBase.Get(), memoryBase.Get());
    }
    const int members = H5Tget_nmembers(memory);
    for (int k = 0; k < members; ++k)
    {
        char* name = H5Tget_member_name(memory, static_cast<unsigned>(k));
        const int index = name != nullptr ? H5Tget_member_index(file, name) : -1;
        H5free_memory(name);
        if (index < 0)
        {
            continue; // the file lacks it: reading leaves it as it was
        }
        const Identifier fileMember(H5Tget_member_type(file, static_cast<unsigned>(index)), &H5Tclose);
        const Identifier memoryMember(H5Tget_member_type(memory, static_cast<unsigned>(k)), &H5Tclose);
        if (!fileMember.IsValid() || !memoryMember.IsValid() || !Convertible(fileMember.Get(), memoryMember.Get()))
        {
            return false;
        }
    }
    return true;
}

// Global heap collections: "GCOL", version 1, three reserved bytes and the collection's length; each object a
// 16-bit index, a 16-bit reference count, four reserved bytes, its length and its data padded to 8 bytes. Index
// 0 is the free space, whose length includes its header.
constexpr std::uint64_t SmallestHeap = 4096;

std::uint64_t AlignedTo8(std::uint64_t size)
{
    return (size + 7) & ~std::uint64_t(7);
}

// Object headers of version 1: a 16-byte prefix (version 1, a reserved byte, the message count, the reference
// count and the first block's length), then messages of a 16-bit type, a 16-bit length, a flags byte and three
// reserved bytes before their data; a continuation message names a further block of messages.
constexpr std::uint16_t NullMessage = 0x0000;
constexpr std::uint16_t DataspaceMessage = 0x0001;
constexpr std::uint16_t DatatypeMessage = 0x0003;
constexpr std::uint16_t FillValueMessage = 0x0005;
constexpr std::uint16_t LayoutMessage = 0x0008;
constexpr std::uint16_t AttributeMessage = 0x000C;
constexpr std::uint16_t OldModificationTimeMessage = 0x000E;
constexpr std::uint16_t ContinuationMessage = 0x0010;
constexpr std::uint16_t SymbolTableMessage = 0x0011;
constexpr std::uint16_t ModificationTimeMessage = 0x0012;
// The only message flag the format's files carry: a message that never changes.
constexpr unsigned char ConstantMessageFlag = 0x01;
constexpr std::size_t ObjectHeaderPrefix = 16;
constexpr std::size_t MessageHeader = 8;
constexpr std::size_t MaximumHeaderBlocks = 64;

} // namespace CaptureFileCheckDetail

using namespace CaptureFileCheckDetail;

// The objects of one collection as the HDF5 library finds them: by index, the length of each object's data.
struct CaptureFileCheck::Heap
{
    std::map<std::uint64_t, std::uint64_t> objectSizes;
    std::uint64_t used = 1;
    std::uint64_t size = 0;
};

CaptureFileCheck::CaptureFileCheck(std::string path)
    : path_(std::move(path))
{
    struct stat status;
    if (::stat(path_.c_str(), &status) != 0 || status.st_size < 0)
    {
        throw std::runtime_error("Capture file cannot be examined");
    }
    fileSize_ = static_cast<std::uint64_t>(status.st_size);
    CheckSuperblock();
    CheckObjectHeader(rootHeader_, "/");
}

std::uint64_t CaptureFileCheck::Offset(std::uint64_t address, const std::string& name) const
{
    if (address >= fileSize_ || baseAddress_ > fileSize_ - address)
    {
        Refuse(name, "names an address beyond the end of the file");
    }
    return baseAddress_ + address;
}

// The signature at offset 0, 512, 1024, 2048 and so on, as the library looks for it; then a superblock of version 0
// or 1: versions, the sizes of addresses and lengths, the tree parameters, the base, free-space, end-of-file and
// driver addresses, and the root group's symbol table entry.
void CaptureFileCheck::CheckSuperblock()
{
    static const char signature[] = "\x89HDF\r\n\x1a\n";
    std::uint64_t at = 0;
    while (at + 8 <= fileSize_ && ReadBytes(at, 8, "/") != std::string(signature, 8))
    {
        at = at == 0 ? 512 : 2 * at;
    }
    if (at + 8 > fileSize_)
    {
        throw std::runtime_error("Capture file without an HDF5 superblock");
    }
    const std::string fixed = ReadBytes(at, 24, "/");
    const auto* bytes = reinterpret_cast<const unsigned char*>(fixed.data());
    const unsigned version = bytes[8];
    addressSize_ = bytes[13];
    lengthSize_ = bytes[14];
    if (version > 1 || addressSize_ == 0 || addressSize_ > 8 || lengthSize_ == 0 || lengthSize_ > 8)
    {
        throw std::runtime_error("Capture file with a superblock the capture format does not use");
    }
    // Version 1 has the indexed-storage parameter and two reserved bytes more.
    const std::size_t addressesAt = version == 1 ? 28 : 24;
    const std::size_t rootEntryAt = addressesAt + 4 * addressSize_;
    const std::string rest = ReadBytes(at, rootEntryAt + 2 * addressSize_, "/");
    const auto* data = reinterpret_cast<const unsigned char*>(rest.data());
    const std::uint64_t endOfFile = LittleEndian(data + addressesAt + 2 * addressSize_, addressSize_);
    // The library takes the superblock's place for the base address.
    baseAddress_ = at;
    if (endOfFile > fileSize_ - baseAddress_)
    {
        throw std::runtime_error("Capture file shorter than its superblock says");
    }
    rootHeader_ = LittleEndian(data + rootEntryAt + addressSize_, addressSize_);
}

void CaptureFileCheck::Object(const H5::H5Location& parent, const std::string& path) const
{
    H5L_info_t link;
    if (H5Lget_info(parent.getId(), path.c_str(), &link, H5P_DEFAULT) < 0)
    {
        Refuse(path, "not found");
    }
    if (link.type != H5L_TYPE_HARD)
    {
        Refuse(path, "a link of a kind the capture format does not use");
    }
    CheckObjectHeader(link.u.address, path);
}

std::size_t CaptureFileCheck::Records(const H5::DataSet& dataset, const std::string& name,
                                      const H5::CompType& memoryType) const
{
    const H5::DataSpace space = dataset.getSpace();
    if (H5Sget_simple_extent_type(space.getId()) != H5S_SIMPLE || space.getSimpleExtentNdims() != 1)
    {
        Refuse(name, "not a one-dimensional array");
    }
    hsize_t count = 0;
    space.getSimpleExtentDims(&count);
    const H5::DataType type = dataset.getDataType();
    if (type.getClass() != H5T_COMPOUND || type.getSize() != memoryType.getSize())
    {
        Refuse(name, "its elements are not records of " + std::to_string(memoryType.getSize()) + " bytes");
    }
    if (!Convertible(type.getId(), memoryType.getId()))
    {
        Refuse(name, "a record member of a kind the reader's record cannot take");
    }
    const std::size_t recordSize = memoryType.getSize();
    if (dataset.getCreatePlist().getLayout() != H5D_CONTIGUOUS)
    {
        Refuse(name, "not stored in one contiguous block");
    }
    if (count > fileSize_ / recordSize)
    {
        Refuse(name, std::to_string(count) + " records, more than the file holds");
    }
    if (count == 0)
    {
        return 0;
    }
    const haddr_t offset = H5Dget_offset(dataset.getId());
    const std::uint64_t needed = count * recordSize;
    if (offset == HADDR_UNDEF)
    {
        Refuse(name, std::to_string(count) + " records but no stored data");
    }
    if (H5Dget_storage_size(dataset.getId()) < needed || offset > fileSize_ || needed > fileSize_ - offset)
    {
        Refuse(name, std::to_string(count) + " records stored beyond the end of the file");
    }
    return static_cast<std::size_t>(count);
}

// A version-1 object header: its blocks inside the file, each message inside its block; a group's heap of names
// (its symbol-table message names it) inside the file; attribute messages that hold what they describe.
void CaptureFileCheck::CheckObjectHeader(std::uint64_t address, const std::string& name) const
{
    const std::string prefix = ReadBytes(Offset(address, name), ObjectHeaderPrefix, name);
    const auto* bytes = reinterpret_cast<const unsigned char*>(prefix.data());
    if (bytes[0] != 1)
    {
        Refuse(name, "an object header of a version the capture format does not use");
    }
    std::vector<std::pair<std::uint64_t, std::uint64_t>> blocks = {
        {Offset(address, name) + ObjectHeaderPrefix, LittleEndian(bytes + 8, 4)}};
    std::uint64_t messages = 0;
    for (std::size_t next = 0; next < blocks.size(); ++next)
    {
        const std::string block = ReadBytes(blocks[next].first, blocks[next].second, name);
        const auto* data = reinterpret_cast<const unsigned char*>(block.data());
        for (std::size_t position = 0; MessageHeader <= block.size() - std::min(block.size(), position);)
        {
            const auto type = static_cast<std::uint16_t>(LittleEndian(data + position, 2));
            const std::size_t size = LittleEndian(data + position + 2, 2);
            const unsigned char flags = data[position + 4];
            position += MessageHeader;
            ++messages;
            if (size > block.size() - position || size % 8 != 0 || (flags & ~ConstantMessageFlag) != 0)
            {
                Refuse(name, "an object header message that runs past its block or is flagged unlike the format's");
            }
            const unsigned char* message = data + position;
            if (type == DataspaceMessage || type == DatatypeMessage || type == AttributeMessage ||
                type == LayoutMessage || type == FillValueMessage)
            {
                CheckDecodedMessage(type, message, size, name);
            }
            else if (type != NullMessage && type != SymbolTableMessage && type != ContinuationMessage &&
                     type != ModificationTimeMessage && type != OldModificationTimeMessage)
            {
                Refuse(name, "an object header message of a kind the capture format does not use");
            }
            if (type == SymbolTableMessage)
            {
                if (size < 2 * addressSize_)
                {
                    Refuse(name, "a symbol table message too short for its addresses");
                }
                CheckLocalHeap(LittleEndian(message + addressSize_, addressSize_), name);
            }
            else if (type == ContinuationMessage)
            {
                if (size < addressSize_ + lengthSize_ || blocks.size() >= MaximumHeaderBlocks)
                {
                    Refuse(name, "an object header whose blocks cannot be followed");
                }
                blocks.emplace_back(Offset(LittleEndian(message, addressSize_), name),
                                    LittleEndian(message + addressSize_, lengthSize_));
            }
            position += size;
        }
    }
    if (messages != LittleEndian(bytes + 2, 2))
    {
        Refuse(name, "an object header with another number of messages than it says");
    }
}

// The messages the library decodes as it opens a dataset and its attributes (none shared: the flags allow none).
void CaptureFileCheck::CheckDecodedMessage(std::uint16_t type, const unsigned char* message, std::size_t size,
                                           const std::string& name) const
{
    try
    {
        if (type == DataspaceMessage)
        {
            CaptureFileMessages::CheckDataspace(message, size, lengthSize_);
        }
        else if (type == DatatypeMessage)
        {
            CaptureFileMessages::CheckDatatype(message, size);
        }
        else if (type == LayoutMessage)
        {
            CaptureFileMessages::CheckLayout(message, size, addressSize_, lengthSize_);
        }
        else if (type == FillValueMessage)
        {
            CaptureFileMessages::CheckFillValue(message, size);
        }
        else
        {
            CaptureFileMessages::CheckAttribute(message, size, lengthSize_);
        }
    }
    catch (const std::runtime_error& error)
    {
        Refuse(name, error.what());
    }
}

// A local heap: "HEAP", version 0, three reserved bytes, the data's length, the free list's offset and the data's
// address; the data must lie inside the file.
void CaptureFileCheck::CheckLocalHeap(std::uint64_t address, const std::string& name) const
{
    const std::string header = ReadBytes(Offset(address, name), 8 + 2 * lengthSize_ + addressSize_, name);
    const auto* bytes = reinterpret_cast<const unsigned char*>(header.data());
    const std::uint64_t size = LittleEndian(bytes + 8, lengthSize_);
    const std::uint64_t data = LittleEndian(bytes + 8 + 2 * lengthSize_, addressSize_);
    if (header.compare(0, 4, "HEAP") != 0 || bytes[4] != 0 || size > fileSize_ || Offset(data, name) > fileSize_ - size)
    {
        Refuse(name, "a heap of names that does not lie inside the file");
    }
}

void CaptureFileCheck::Flag(const H5::Attribute& attribute, const std::string& name) const
{
    const H5::DataSpace space = attribute.getSpace();
    const H5S_class_t kind = H5Sget_simple_extent_type(space.getId());
    const H5::DataType type = attribute.getDataType();
    if ((kind != H5S_SCALAR && (kind != H5S_SIMPLE || space.getSimpleExtentNpoints() != 1)) ||
        type.getClass() != H5T_INTEGER || type.getSize() > 8)
    {
        Refuse(name, "not one integer");
    }
}

std::string CaptureFileCheck::ReadBytes(std::uint64_t offset, std::uint64_t size, const std::string& name) const
{
    if (offset > fileSize_ || size > fileSize_ - offset)
    {
        Refuse(name, "names data beyond the end of the file");
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::ifstream file(path_, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(bytes.data(), static_cast<std::streamsize>(size));
    if (!file)
    {
        Refuse(name, "its data cannot be read from the file");
    }
    return bytes;
}

CaptureFileCheck::Heap CaptureFileCheck::ReadHeap(std::uint64_t address, const std::string& name) const
{
    const std::uint64_t headerSize = 8 + lengthSize_;
    const std::uint64_t offset = Offset(address, name);
    const std::string header = ReadBytes(offset, headerSize, name);
    const auto* bytes = reinterpret_cast<const unsigned char*>(header.data());
    Heap heap;
    heap.size = LittleEndian(bytes + 8, lengthSize_);
    if (header.compare(0, 4, "GCOL") != 0 || bytes[4] != 1 || heap.size < SmallestHeap || offset > fileSize_ ||
        heap.size > fileSize_ - offset)
    {
        Refuse(name, "names a heap collection at " + std::to_string(address) + " that is not one inside the file");
    }
    const std::string collection = ReadBytes(offset, heap.size, name);
    const auto* data = reinterpret_cast<const unsigned char*>(collection.data());
    const std::uint64_t objectHeaderSize = 8 + lengthSize_;
    std::uint64_t position = headerSize;
    std::uint64_t largestIndex = 0;
    // The library's own walk through the objects: a tail too short for a header is free space.
    while (position < heap.size && objectHeaderSize <= heap.size - position)
    {
        const std::uint64_t index = LittleEndian(data + position, 2);
        const std::uint64_t size = LittleEndian(data + position + 8, lengthSize_);
        const std::uint64_t taken = index > 0 ? objectHeaderSize + AlignedTo8(size) : size;
        if (size > heap.size || taken < objectHeaderSize || taken > heap.size - position)
        {
            Refuse(name, "names a heap collection at " + std::to_string(address) + " whose objects run past its end");
        }
        heap.objectSizes[index] = size;
        largestIndex = std::max(largestIndex, index);
        position += taken;
    }
    heap.used = largestIndex + 1;
    return heap;
}

void CaptureFileCheck::Sequences(const H5::DataSet& dataset, const std::string& name, std::size_t count,
                                 std::initializer_list<Sequence> sequences) const
{
    struct Member
    {
        std::string name;
        std::size_t offset;
        std::size_t elementSize;
    };
    const H5::DataType type = dataset.getDataType();
    const std::size_t recordSize = type.getSize();
    const std::size_t descriptorSize = 4 + addressSize_ + 4;
    std::vector<Member> members;
    for (const Sequence& sequence : sequences)
    {
        const int index = H5Tget_member_index(type.getId(), sequence.member);
        if (index < 0)
        {
            continue;
        }
        const Identifier member(H5Tget_member_type(type.getId(), static_cast<unsigned>(index)), &H5Tclose);
        const Identifier base(member.IsValid() ? H5Tget_super(member.Get()) : -1, &H5Tclose);
        const std::size_t offset = H5Tget_member_offset(type.getId(), static_cast<unsigned>(index));
        if (!base.IsValid() || H5Tget_class(member.Get()) != H5T_VLEN || H5Tget_size(member.Get()) != descriptorSize ||
            H5Tget_size(base.Get()) != sequence.elementSize || offset > recordSize - descriptorSize)
        {
            Refuse(name, std::string("member ") + sequence.member + " is not a sequence of elements of " +
                             std::to_string(sequence.elementSize) + " bytes");
        }
        members.push_back({sequence.member, offset, sequence.elementSize});
    }
    if (count == 0 || members.empty())
    {
        return;
    }
    const std::string raw = ReadBytes(H5Dget_offset(dataset.getId()), std::uint64_t(count) * recordSize, name);
    std::map<std::uint64_t, Heap> heaps;
    std::uint64_t heapBytes = 0;
    std::uint64_t sequenceBytes = 0;
    for (std::size_t record = 0; record < count; ++record)
    {
        for (const Member& member : members)
        {
            const auto* descriptor =
                reinterpret_cast<const unsigned char*>(raw.data()) + record * recordSize + member.offset;
            const std::uint64_t length = LittleEndian(descriptor, 4);
            const std::uint64_t address = LittleEndian(descriptor + 4, addressSize_);
            const std::uint64_t index = LittleEndian(descriptor + 4 + addressSize_, 4);
            if (address == 0)
            {
                continue; // a null sequence, read as an empty one
            }
            auto found = heaps.find(address);
            if (found == heaps.end())
            {
                found = heaps.emplace(address, ReadHeap(address, name)).first;
                heapBytes += found->second.size;
                if (heapBytes > fileSize_)
                {
                    Refuse(name, "its heap collections hold more than the file");
                }
            }
            const Heap& heap = found->second;
            const auto object = heap.objectSizes.find(index);
            const std::string where = "record " + std::to_string(record) + ", member " + member.name;
            if (index == 0 || index >= heap.used || object == heap.objectSizes.end())
            {
                Refuse(name,
                       where + " names heap object " + std::to_string(index) + ", which its collection does not hold");
            }
            if (length > fileSize_ / member.elementSize || object->second != length * member.elementSize)
            {
                Refuse(name, where + " claims " + std::to_string(length) + " elements; its heap object holds " +
                                 std::to_string(object->second) + " bytes");
            }
            sequenceBytes += object->second;
            if (sequenceBytes > fileSize_)
            {
                Refuse(name, "its sequences hold more than the file");
            }
        }
    }
}

} // namespace Zuvo
} // namespace Zantiv
