// Bytes and argument lists on standard streams.
#include "Plugins/Autodesk/Maya/StreamFunctions.h"

namespace Zantiv
{

bool WriteBytes(std::ostream& stream, const void* data, std::uint32_t count)
{
    stream.write(static_cast<const char*>(data), static_cast<std::streamsize>(count));
    return stream.good();
}

bool ReadBytes(std::istream& stream, void* data, std::uint32_t count)
{
    stream.read(static_cast<char*>(data), static_cast<std::streamsize>(count));
    return stream.good();
}

bool WriteArguments(std::ostream& stream, const MArgList& arguments)
{
    stream << arguments;
    return stream.good();
}

} // namespace Zantiv
