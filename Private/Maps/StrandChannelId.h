// StrandChannelId: a channel choice packed into one integer, as the edit-guides shape keeps it in an attribute:
// 0 means none; otherwise the byte of the channel's kind holds index + 1 (byte 0 a per-strand channel, byte 1 a
// per-vertex channel, byte 2 a vertex-colour set).
#pragma once

#include <cstdint>

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

struct StrandChannelId
{
    /// The packed id of (type 0..2, index 0..254); 0 for any other type or index (255 would not fit its byte).
    static std::int32_t Make(int type, int index);
    /// -1 for 0; else the kind of the lowest non-zero byte among bytes 0, 1 and 2; -1 when none is set.
    static int GetType(std::int32_t id);
    /// -1 for 0; else the lowest non-zero byte among bytes 0, 1 and 2, minus 1; -1 when none is set.
    static int GetIndex(std::int32_t id);
};

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
