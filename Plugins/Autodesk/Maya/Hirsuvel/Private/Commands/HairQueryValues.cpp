#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/HairQueryValues.h"

#include "Private/Hair/IHair.h"
#include "Private/Hair/StrandIdSets.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{
namespace
{
using ChannelDataType = HairInterface::StrandDataType;

/// The strand ids, one per strand, when the hair keeps them; else each strand's index.
std::vector<unsigned> AllStrandIds(const HairInterface& hair)
{
    std::vector<unsigned> ids(static_cast<std::size_t>(std::max(hair.GetStrandCount(), 0)));
    if (!hair.HasStrandIds() || !hair.GetStrandIds(0, static_cast<int>(ids.size()), ids.data()))
    {
        std::iota(ids.begin(), ids.end(), 0u);
    }
    return ids;
}
} // namespace

std::vector<unsigned> GetStrandIdsVector(const HairInterface& hair)
{
    return AllStrandIds(hair);
}

std::vector<int> GetStrandGroupsVector(const HairInterface& hair)
{
    std::vector<int> groups(static_cast<std::size_t>(std::max(hair.GetStrandCount(), 0)));
    if (!hair.GetStrandGroups(0, static_cast<int>(groups.size()), groups.data()))
    {
        std::fill(groups.begin(), groups.end(), 0);
    }
    return groups;
}

std::vector<std::wstring> GetChannelNames(const HairInterface& hair, bool vertex)
{
    const ChannelDataType type = vertex ? ChannelDataType::PerVertex : ChannelDataType::PerStrand;
    const int count = std::max(hair.GetStrandChannelCount(type), 0);
    std::vector<::Zantiv::Hirsuvel::StrandChannelName> names(static_cast<std::size_t>(count));
    std::vector<std::wstring> result;
    if (hair.GetStrandChannelNames(type, 0, count, names.data()))
    {
        for (const auto& name : names)
        {
            result.push_back(name.ToWide());
        }
    }
    return result;
}

std::vector<unsigned> GetSelectedStrandIds(const HairInterface& hair)
{
    std::vector<unsigned> ids(static_cast<std::size_t>(std::max(hair.GetSelectedStrandCount(), 0)));
    if (!hair.GetSelectedStrandIds(0, static_cast<int>(ids.size()), ids.data()))
    {
        ids.clear();
    }
    return ids;
}

std::vector<int> GetSelectedStrandIndices(const HairInterface& hair)
{
    const std::vector<unsigned> ids = GetSelectedStrandIds(hair);
    std::vector<int> indices(ids.begin(), ids.end());
    if (hair.HasStrandIds() && !hair.GetStrandIndices(ids.data(), static_cast<int>(ids.size()), indices.data()))
    {
        indices.clear();
    }
    indices.erase(std::remove_if(indices.begin(), indices.end(), [](int index) { return index < 0; }), indices.end());
    return indices;
}

std::vector<bool> GetStrandSelection(const HairInterface& hair)
{
    std::unordered_set<unsigned> selected;
    ::Zantiv::Hirsuvel::CollectSelectedStrandIds(hair, selected);
    const std::vector<unsigned> ids = AllStrandIds(hair);
    std::vector<bool> result(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        result[i] = selected.count(ids[i]) != 0;
    }
    return result;
}

std::vector<bool> GetStrandVisibility(const HairInterface& hair)
{
    std::unordered_set<unsigned> hidden;
    ::Zantiv::Hirsuvel::GetHiddenStrandIdSet(hair, hidden);
    const std::vector<unsigned> ids = AllStrandIds(hair);
    std::vector<bool> result(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        result[i] = hidden.count(ids[i]) == 0;
    }
    return result;
}

std::vector<float> GetChannelValues(const HairInterface& hair, bool vertex, int channel)
{
    const ChannelDataType type = vertex ? ChannelDataType::PerVertex : ChannelDataType::PerStrand;
    std::vector<float> values(
        static_cast<std::size_t>(std::max(vertex ? hair.GetVertexCount() : hair.GetStrandCount(), 0)));
    if (!hair.GetStrandChannelData(type, channel, 0, static_cast<int>(values.size()), values.data()))
    {
        std::fill(values.begin(), values.end(), 0.0f);
    }
    return values;
}

std::vector<float> GetWidthsVector(const HairInterface& hair)
{
    std::vector<float> widths(static_cast<std::size_t>(std::max(hair.GetVertexCount(), 0)), 1.0f);
    if (hair.HasWidths() && !hair.GetWidths(0, static_cast<int>(widths.size()), widths.data()))
    {
        std::fill(widths.begin(), widths.end(), 1.0f);
    }
    return widths;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
