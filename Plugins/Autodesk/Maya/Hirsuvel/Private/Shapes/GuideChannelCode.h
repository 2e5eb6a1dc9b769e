// The packed code through which the edit-guides shape names its current data channel in one 16-bit attribute:
// 0 for none, a per-strand channel i as i + 1, a per-vertex channel i as (i + 1) x 256 and a channel of the third
// kind as (i + 1) x 65536. Decoding takes the lowest non-zero byte: its position is the kind, its value minus one
// the index.
#pragma once

#include <cstdint>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

struct GuideChannel
{
    /// 0 per strand, 1 per vertex, 2 the third kind, -1 none.
    int type = -1;
    /// -1 when type is -1.
    int index = -1;
};

/// The code of (type, index); 0 for a type outside 0 to 2 or an index outside 0 to 254 (the byte would overflow).
std::int32_t EncodeGuideChannel(int type, int index);
/// The channel a code names; type and index -1 for 0.
GuideChannel DecodeGuideChannel(std::int32_t code);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
