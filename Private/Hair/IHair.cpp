#include "Private/Hair/IHair.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

bool IHair::GetStrandIds(const IHair& hair, int first, int count, unsigned* out)
{
    if (hair.HasStrandIds())
    {
        return hair.GetStrandIds(first, count, out);
    }
    if (first < 0 || count < 0 || (count > 0 && out == nullptr))
    {
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        out[i] = unsigned(first + i);
    }
    return true;
}

int CopyChannelLayout(const IHair& source, IHair& target, IHair::StrandDataType type)
{
    const int count = std::max(source.GetStrandChannelCount(type), 0);
    std::vector<StrandChannelName> names(std::size_t(count), StrandChannelName::Empty());
    if (count > 0 && !source.GetStrandChannelNames(type, 0, count, names.data()))
    {
        std::fill(names.begin(), names.end(), StrandChannelName::Empty());
    }
    target.SetStrandChannelCount(type, count);
    if (count > 0)
    {
        target.SetStrandChannelNames(type, 0, count, names.data());
    }
    return count;
}

StrandTransform GetStrandToObjectTransform(const IHair& hair, int strand)
{
    StrandTransform transform = StrandTransform::Identity();
    if (!hair.HasStrandToObjectTransforms() || strand < 0 || strand >= hair.GetStrandCount())
    {
        return transform;
    }
    try
    {
        if (!hair.GetStrandToObjectTransforms(strand, 1, &transform))
        {
            return StrandTransform::Identity();
        }
    }
    catch (const std::exception&)
    {
        return StrandTransform::Identity();
    }
    return transform;
}

int GetChannelIndex(const IHair& hair, IHair::StrandDataType type, std::u16string_view name)
{
    const int channelCount = hair.GetStrandChannelCount(type);
    if (channelCount <= 0)
    {
        return -1;
    }
    std::vector<StrandChannelName> names(static_cast<std::size_t>(channelCount), StrandChannelName::Empty());
    if (!hair.GetStrandChannelNames(type, 0, channelCount, names.data()))
    {
        return -1;
    }
    for (int channel = 0; channel < channelCount; ++channel)
    {
        if (names[std::size_t(channel)].Equals(name))
        {
            return channel;
        }
    }
    return -1;
}

int GetChannelIndex(const IHair& hair, IHair::StrandDataType type, std::wstring_view name)
{
    std::u16string text;
    text.reserve(name.size());
    for (wchar_t character : name)
    {
        if (std::uint32_t(character) > 0xFFFFu)
        {
            return -1; // a stored name holds 16-bit characters only
        }
        text.push_back(char16_t(character));
    }
    return GetChannelIndex(hair, type, std::u16string_view(text));
}

} // namespace Hirsuvel
} // namespace Zantiv
