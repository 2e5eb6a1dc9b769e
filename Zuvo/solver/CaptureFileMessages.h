// Checks of the encoded object-header messages that the HDF5 library decodes when it opens a capture file's
// datasets and attributes: datatypes, dataspaces and attributes. A message that would not decode, or would decode
// into something the capture format never has, is refused here, before the library's decoder (whose error paths
// lose memory, and which trusts some lengths) sees it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Zantiv
{
namespace Zuvo
{
namespace CaptureFileMessages
{

/// A datatype message: integers, IEEE floats, compounds of them with distinct names and members that lie inside
/// them and do not overlap, and variable-length sequences as members of the outermost compound. Throws
/// std::runtime_error saying what is wrong.
void CheckDatatype(const unsigned char* message, std::size_t size);
/// A dataspace message of version 1 or 2 whose dimensions fit the message and whose maximum dimensions are not
/// below them. Returns its element count. Throws std::runtime_error saying what is wrong.
std::uint64_t CheckDataspace(const unsigned char* message, std::size_t size, std::size_t lengthSize);
/// A data layout message of version 3 for contiguous storage (an address and a length of the file's sizes).
/// Throws std::runtime_error saying what is wrong.
void CheckLayout(const unsigned char* message, std::size_t size, std::size_t addressSize, std::size_t lengthSize);
/// A fill-value message of version 1 to 3 with known times and a value, if any, within the message. Throws
/// std::runtime_error saying what is wrong.
void CheckFillValue(const unsigned char* message, std::size_t size);
/// An attribute message of version 1 to 3 whose name, datatype, dataspace and data lie within it, the data as
/// long as the datatype and dataspace make it. Throws std::runtime_error saying what is wrong.
void CheckAttribute(const unsigned char* message, std::size_t size, std::size_t lengthSize);

} // namespace CaptureFileMessages
} // namespace Zuvo
} // namespace Zantiv
