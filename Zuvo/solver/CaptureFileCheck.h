// Checks of a capture file made before the HDF5 library reads the parts they cover, so that a damaged file is
// refused with a message naming the dataset (or the file's structure) instead of making the library allocate,
// convert or copy more than the file holds.
//
// The library trusts some lengths it reads from the file: a group's heap of names, the further blocks of an object
// header, the variable-length data in the global heap and what its conversions read. Those are checked here from
// the file's bytes, for the layout this format's files have (superblock version 0 or 1, object headers of version
// 1, groups with symbol tables); the library checks the rest itself.
#pragma once

#include <H5Cpp.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace Zantiv
{
namespace Zuvo
{

/// Every check throws std::runtime_error whose text names what is wrong and where.
class CaptureFileCheck
{
public:
    /// A variable-length member of a dataset's records: its name and the size of one element of the sequence,
    /// which the file must store at that size too.
    struct Sequence
    {
        const char* member;
        std::size_t elementSize;
    };

    /// Before the file is opened: its superblock, and the root group's object header and heap of names.
    explicit CaptureFileCheck(std::string path);

    /// Before the object at path (a group, or a dataset with its attributes) is opened below parent: its object
    /// header's blocks lie inside the file and hold their messages, a group's heap of names lies inside the file,
    /// and its datatype, dataspace and attribute messages are sound (CaptureFileMessages; the library decodes every
    /// attribute of an object to find one by name).
    void Object(const H5::H5Location& parent, const std::string& path) const;
    /// The element count of a dataset that holds a rank-1 array of compound records of the memory type's size,
    /// stored contiguously inside the file, whose members of the memory type's names can be converted to it.
    std::size_t Records(const H5::DataSet& dataset, const std::string& name, const H5::CompType& memoryType) const;
    /// The attribute holds one integer.
    void Flag(const H5::Attribute& attribute, const std::string& name) const;
    /// For each of the count records of a dataset that Records accepted: every sequence member names, in the
    /// file's global heap, an object that lies inside the file and holds exactly the sequence's elements, and
    /// all sequences together hold no more bytes than the file. Null sequences are allowed; members the file's
    /// records lack are not looked at (reading leaves them empty).
    void Sequences(const H5::DataSet& dataset, const std::string& name, std::size_t count,
                   std::initializer_list<Sequence> sequences) const;

private:
    struct Heap;
    std::string ReadBytes(std::uint64_t offset, std::uint64_t size, const std::string& name) const;
    /// The file offset of an address of the file, checked to lie inside it.
    std::uint64_t Offset(std::uint64_t address, const std::string& name) const;
    void CheckSuperblock();
    void CheckObjectHeader(std::uint64_t address, const std::string& name) const;
    void CheckLocalHeap(std::uint64_t address, const std::string& name) const;
    void CheckDecodedMessage(std::uint16_t type, const unsigned char* message, std::size_t size,
                             const std::string& name) const;
    Heap ReadHeap(std::uint64_t address, const std::string& name) const;

    std::string path_;
    std::uint64_t fileSize_ = 0;
    std::uint64_t baseAddress_ = 0;
    std::size_t addressSize_ = 8;
    std::size_t lengthSize_ = 8;
    std::uint64_t rootHeader_ = 0;
};

} // namespace Zuvo
} // namespace Zantiv
