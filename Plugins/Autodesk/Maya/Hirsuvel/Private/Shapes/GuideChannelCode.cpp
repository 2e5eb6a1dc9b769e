// Packing and unpacking of the current-channel code.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/GuideChannelCode.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

std::int32_t EncodeGuideChannel(int type, int index)
{
    // Index 255 would make the byte 256 and spill into the next kind.
    if (type < 0 || type > 2 || index < 0 || index >= 255)
    {
        return 0;
    }
    return std::int32_t((index + 1) << (8 * type));
}

GuideChannel DecodeGuideChannel(std::int32_t code)
{
    const auto bits = std::uint32_t(code);
    for (int type = 0; type < 3; ++type)
    {
        const std::uint32_t byte = (bits >> (8 * type)) & 0xFFu;
        if (byte != 0)
        {
            return GuideChannel{type, int(byte) - 1};
        }
    }
    return GuideChannel{};
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
