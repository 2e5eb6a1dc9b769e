// Whole-hair values that the query commands answer: every strand's id, group, selection and visibility, channel
// names and values, widths and the selected strands' ids and indices. Reads that fail leave their defaults.
#pragma once

#include <string>
#include <vector>

namespace Zantiv::Hirsuvel
{
class IHair;
} // namespace Zantiv::Hirsuvel

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

using HairInterface = ::Zantiv::Hirsuvel::IHair;

/// One id per strand; a hair that keeps no ids answers each strand's index.
std::vector<unsigned> GetStrandIdsVector(const HairInterface& hair);
/// One group per strand; 0 each when the hair keeps no groups.
std::vector<int> GetStrandGroupsVector(const HairInterface& hair);
/// The names of the per-strand (vertex false) or per-vertex data channels.
std::vector<std::wstring> GetChannelNames(const HairInterface& hair, bool vertex);
/// The selected strand ids in the hair's order.
std::vector<unsigned> GetSelectedStrandIds(const HairInterface& hair);
/// The selected strands' indices in the hair's order, ids that match no strand left out.
std::vector<int> GetSelectedStrandIndices(const HairInterface& hair);
/// Per strand: whether it is selected.
std::vector<bool> GetStrandSelection(const HairInterface& hair);
/// Per strand: whether it is not hidden.
std::vector<bool> GetStrandVisibility(const HairInterface& hair);
/// The values of one per-strand (vertex false, one per strand) or per-vertex (one per vertex) data channel; 0
/// each when the channel's data is shorter.
std::vector<float> GetChannelValues(const HairInterface& hair, bool vertex, int channel);
/// One width per vertex; 1 each when the hair keeps no widths.
std::vector<float> GetWidthsVector(const HairInterface& hair);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
