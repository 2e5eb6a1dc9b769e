#include "Alembic/Util/PlainOldDataType.h"

namespace Alembic
{
namespace Util
{

namespace
{
const char* const kPodNames[kNumPlainOldDataTypes] = {"bool_t",    "uint8_t",   "int8_t",   "uint16_t", "int16_t",
                                                      "uint32_t",  "int32_t",   "uint64_t", "int64_t",  "float16_t",
                                                      "float32_t", "float64_t", "string",   "wstring"};
const std::size_t kPodFileBytes[kNumPlainOldDataTypes] = {1, 1, 1, 2, 2, 4, 4, 8, 8, 2, 4, 8, 0, 0};
} // namespace

std::size_t PODNumBytes(PlainOldDataType pod)
{
    switch (pod)
    {
    case kStringPOD:
        return sizeof(string);
    case kWstringPOD:
        return sizeof(wstring);
    default:
        return pod >= 0 && pod < kNumPlainOldDataTypes ? kPodFileBytes[pod] : 0;
    }
}

std::size_t PODFileBytes(PlainOldDataType pod)
{
    return pod >= 0 && pod < kNumPlainOldDataTypes ? kPodFileBytes[pod] : 0;
}

const char* PODName(PlainOldDataType pod)
{
    return pod >= 0 && pod < kNumPlainOldDataTypes ? kPodNames[pod] : "UNKNOWN";
}

PlainOldDataType PODFromName(const std::string& name)
{
    for (int i = 0; i < kNumPlainOldDataTypes; ++i)
    {
        if (name == kPodNames[i])
        {
            return static_cast<PlainOldDataType>(i);
        }
    }
    return kUnknownPOD;
}

} // namespace Util
} // namespace Alembic
