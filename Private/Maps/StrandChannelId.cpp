#include "Private/Maps/StrandChannelId.h"

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

std::int32_t StrandChannelId::Make(int type, int index)
{
    if (type < 0 || type > 2 || index < 0 || index >= 255)
    {
        return 0;
    }
    return std::int32_t(std::uint32_t(index + 1) << (8 * type));
}

int StrandChannelId::GetType(std::int32_t id)
{
    const std::uint32_t bits = std::uint32_t(id);
    for (int type = 0; type < 3; ++type)
    {
        if (((bits >> (8 * type)) & 0xFFu) != 0)
        {
            return type;
        }
    }
    return -1;
}

int StrandChannelId::GetIndex(std::int32_t id)
{
    const std::uint32_t bits = std::uint32_t(id);
    for (int type = 0; type < 3; ++type)
    {
        const std::uint32_t byte = (bits >> (8 * type)) & 0xFFu;
        if (byte != 0)
        {
            return int(byte) - 1;
        }
    }
    return -1;
}

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
