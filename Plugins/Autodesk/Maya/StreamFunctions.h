// Plain byte output and input on standard streams, and argument lists written out as MEL text; the plug-in's data
// types use them in their scene writers and readers. Each answers whether the stream is still good afterwards.
#pragma once

#include <maya/MArgList.h>

#include <cstdint>
#include <istream>
#include <ostream>

namespace Zantiv
{

bool WriteBytes(std::ostream& stream, const void* data, std::uint32_t count);
bool ReadBytes(std::istream& stream, void* data, std::uint32_t count);
/// The arguments as MEL reads them back (strings quoted).
bool WriteArguments(std::ostream& stream, const MArgList& arguments);

} // namespace Zantiv
