// Constants and type sizes of the PRT layout.
#include "Platform/Prtio/PrtFormat.h"

namespace Zantiv::Prtio
{

const unsigned char Magic[8] = {192, 'P', 'R', 'T', '\r', '\n', 26, '\n'};
const char Signature[] = "Extensible Particle Format";

std::size_t GetDataTypeSize(DataType type)
{
    switch (type)
    {
    case DataType::Int8:
    case DataType::UInt8:
        return 1;
    case DataType::Int16:
    case DataType::UInt16:
    case DataType::Float16:
        return 2;
    case DataType::Int32:
    case DataType::UInt32:
    case DataType::Float32:
        return 4;
    case DataType::Int64:
    case DataType::UInt64:
    case DataType::Float64:
        return 8;
    default:
        return 0;
    }
}

bool IsKnownDataType(std::int32_t code)
{
    return code >= 0 && code <= static_cast<std::int32_t>(DataType::String);
}

} // namespace Zantiv::Prtio
