// Guide selection, visibility, groups and channels: hiding and freezing the selection, strand groups (finding a
// free one, assigning, selecting by group), filling channels, the strand-groups channel and the soft selection.
#include "Private/GuideEditing/GuidesEditor.h"

#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/IHair.h"
#include "Private/Mesh/PointSearchTree.h"

#include <algorithm>
#include <climits>
#include <set>
#include <unordered_set>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

const char16_t* const StrandGroupsChannelName = u"Groups";

std::vector<unsigned> ReadSet(const IHair& guides, int count, bool (IHair::*read)(int, int, unsigned*) const)
{
    std::vector<unsigned> ids(std::size_t(std::max(count, 0)));
    if (!ids.empty() && !(guides.*read)(0, count, ids.data()))
    {
        ids.clear();
    }
    return ids;
}

std::vector<unsigned> SelectedIds(const IHair& guides)
{
    return ReadSet(guides, guides.GetSelectedStrandCount(), &IHair::GetSelectedStrandIds);
}

// The indices of the selected strands (ids that no strand has are left out).
std::vector<int> SelectedIndices(const IHair& guides)
{
    std::vector<int> indices;
    for (unsigned id : SelectedIds(guides))
    {
        const int index = FindStrandIndex(guides, int(id));
        if (index >= 0)
        {
            indices.push_back(index);
        }
    }
    return indices;
}

std::vector<int> ReadGroups(const IHair& guides)
{
    const int count = guides.GetStrandCount();
    std::vector<int> groups(std::size_t(std::max(count, 0)), 0);
    if (count > 0 && (!guides.HasStrandGroups() || !guides.GetStrandGroups(0, count, groups.data())))
    {
        std::fill(groups.begin(), groups.end(), 0);
    }
    return groups;
}

} // namespace

void GuidesEditor::ChangeIdSet(bool hidden, bool fromSelection)
{
    GuidesChangeTypes types;
    types.selection = true;
    BeginUnlessOpen(changeTypes_.selection, types);
    IHair& guides = *GetEditableGuides();
    std::vector<unsigned> ids;
    if (fromSelection)
    {
        ids = hidden ? ReadSet(guides, guides.GetHiddenStrandCount(), &IHair::GetHiddenStrandIds)
                     : ReadSet(guides, guides.GetFrozenStrandCount(), &IHair::GetFrozenStrandIds);
        for (unsigned id : SelectedIds(guides))
        {
            if (std::find(ids.begin(), ids.end(), id) == ids.end())
            {
                ids.push_back(id);
            }
        }
    }
    if (hidden)
    {
        guides.SetHiddenStrandIds(ids.data(), int(ids.size()));
    }
    else
    {
        guides.SetFrozenStrandIds(ids.data(), int(ids.size()));
    }
    EndTrackingChanges();
}

void GuidesEditor::HideSelectedGuides()
{
    ChangeIdSet(true, true);
}

void GuidesEditor::UnhideAllGuides()
{
    ChangeIdSet(true, false);
}

void GuidesEditor::FreezeSelectedGuides()
{
    ChangeIdSet(false, true);
}

void GuidesEditor::UnfreezeAllGuides()
{
    ChangeIdSet(false, false);
}

bool GuidesEditor::HasStrandGroup(int group)
{
    const IHair& guides = *GetGuides();
    const int count = guides.GetStrandCount();
    std::vector<int> groups(std::size_t(std::max(count, 0)), 0);
    if (count <= 0 || !guides.GetStrandGroups(0, count, groups.data()))
    {
        return false;
    }
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

int GuidesEditor::GetUnusedStrandGroup()
{
    const std::vector<int> groups = ReadGroups(*GetGuides());
    const std::set<int> used(groups.begin(), groups.end());
    int candidate = 1;
    while (used.count(candidate) != 0)
    {
        ++candidate;
    }
    return candidate;
}

void GuidesEditor::AssignStrandGroup(int group)
{
    GuidesChangeTypes types;
    types.data = true;
    BeginUnlessOpen(changeTypes_.data, types);
    IHair& guides = *GetEditableGuides();
    guides.SetHasStrandGroups(true);
    for (int index : SelectedIndices(guides))
    {
        guides.SetStrandGroups(index, 1, &group);
    }
    EndTrackingChanges();
}

void GuidesEditor::FillStrandChannel(bool perVertex, int channelIndex, float value)
{
    GuidesChangeTypes types;
    types.data = true;
    BeginUnlessOpen(changeTypes_.data, types);
    IHair& guides = *GetEditableGuides();
    std::vector<float> values;
    for (int index : SelectedIndices(guides))
    {
        if (!perVertex)
        {
            guides.SetStrandChannelData(IHair::StrandDataType::PerStrand, channelIndex, index, 1, &value);
            continue;
        }
        int count = 0;
        int first = -1;
        if (!guides.GetStrandPointCounts(index, 1, &count) || !guides.GetStrandFirstVertexIndices(index, 1, &first) ||
            count <= 0 || first < 0)
        {
            continue;
        }
        values.assign(std::size_t(count), value);
        guides.SetStrandChannelData(IHair::StrandDataType::PerVertex, channelIndex, first, count, values.data());
    }
    EndTrackingChanges();
}

void GuidesEditor::SelectStrandGroup(int group)
{
    GuidesChangeTypes types;
    types.selection = true;
    types.data = true;
    BeginUnlessOpen(changeTypes_.selection, types);
    IHair& guides = *GetEditableGuides();
    const std::vector<int> groups = ReadGroups(guides);
    std::vector<unsigned> ids;
    const float one = 1.0f;
    for (std::size_t s = 0; s < groups.size(); ++s)
    {
        if (groups[s] != group)
        {
            continue;
        }
        unsigned id = unsigned(s);
        IHair::GetStrandIds(guides, int(s), 1, &id);
        ids.push_back(id);
        guides.SetStrandChannelData(IHair::StrandDataType::PerStrand, 0, int(s), 1, &one);
    }
    if (!ids.empty())
    {
        guides.SetSelectedStrandIds(ids.data(), int(ids.size()));
    }
    EndTrackingChanges();
}

void GuidesEditor::SelectAdjacentStrandGroup(bool next)
{
    const IHair& guides = *GetGuides();
    if (guides.GetStrandCount() <= 0)
    {
        return;
    }
    const std::vector<int> groups = ReadGroups(guides);
    int current = next ? INT_MIN : INT_MAX;
    for (int index : SelectedIndices(guides))
    {
        current = next ? std::max(current, groups[std::size_t(index)]) : std::min(current, groups[std::size_t(index)]);
    }
    const std::set<int> distinct(groups.begin(), groups.end());
    const std::vector<int> sorted(distinct.begin(), distinct.end());
    const auto found = std::find(sorted.begin(), sorted.end(), current);
    const int i = found != sorted.end() ? int(found - sorted.begin()) : 0;
    const int m = int(sorted.size());
    const int chosen = next ? sorted[std::size_t((i + 1) % m)] : sorted[std::size_t((i + m - 1) % m)];
    SelectStrandGroup(chosen);
}

int FindStrandGroupsChannel(const IHair& hair)
{
    const auto kind = IHair::StrandDataType::PerStrand;
    const int count = hair.GetStrandChannelCount(kind);
    std::vector<StrandChannelName> names(std::size_t(std::max(count, 0)), StrandChannelName::Empty());
    if (count <= 0 || !hair.GetStrandChannelNames(kind, 0, count, names.data()))
    {
        return -1;
    }
    for (int c = 0; c < count; ++c)
    {
        if (names[std::size_t(c)].Equals(StrandGroupsChannelName))
        {
            return c;
        }
    }
    return -1;
}

int GetOrCreateStrandGroupsChannel(IHair& hair)
{
    const int found = FindStrandGroupsChannel(hair);
    if (found >= 0)
    {
        return found;
    }
    const auto kind = IHair::StrandDataType::PerStrand;
    const int index = hair.GetStrandChannelCount(kind);
    hair.SetStrandChannelCount(kind, index + 1);
    const StrandChannelName name = StrandChannelName::FromText(StrandGroupsChannelName);
    hair.SetStrandChannelNames(kind, index, 1, &name);
    return index;
}

void ApplySoftSelection(IHair& guides, int ringCount, float distance, std::map<int, int>* reachedFrom)
{
    std::unordered_set<unsigned> selected;
    for (unsigned id : ReadSet(guides, guides.GetSelectedStrandCount(), &IHair::GetSelectedStrandIds))
    {
        selected.insert(id);
    }
    const int n = guides.GetStrandCount();
    std::vector<unsigned> ids(std::size_t(std::max(n, 0)));
    if (n > 0)
    {
        IHair::GetStrandIds(guides, 0, n, ids.data());
    }
    std::vector<Vector3> positions(std::size_t(std::max(n, 0)), Vector3(0.0f, 0.0f, 0.0f));
    if (guides.GetTextureCoordinateChannelCount() <= 0 ||
        (n > 0 && !guides.GetTextureCoordinates(0, 0, n, positions.data(), IHair::StrandDataType::PerStrand)))
    {
        for (int s = 0; s < n; ++s)
        {
            guides.GetStrandPoints(s, 0, 1, &positions[std::size_t(s)], CoordinateSpace_Object);
        }
    }
    std::vector<int> frontier;
    for (int s = 0; s < n; ++s)
    {
        if (selected.count(ids[std::size_t(s)]) != 0)
        {
            frontier.push_back(s);
        }
    }
    std::vector<char> visited(std::size_t(std::max(n, 0)), 0);
    for (int ring = 0; ring < ringCount; ++ring)
    {
        for (int f : frontier)
        {
            visited[std::size_t(f)] = 1;
        }
        std::vector<int> candidates;
        std::vector<Vector3> candidatePositions;
        for (int s = 0; s < n; ++s)
        {
            if (visited[std::size_t(s)] == 0)
            {
                candidates.push_back(s);
                candidatePositions.push_back(positions[std::size_t(s)]);
            }
        }
        if (candidates.empty())
        {
            break;
        }
        const PointSearchTree tree(candidatePositions);
        const int k = std::min(3, int(candidates.size()));
        const float weight = 1.0f - float(ring + 1) / float(ringCount);
        std::vector<int> next;
        for (int f : frontier)
        {
            int found[3] = {0, 0, 0};
            float distances[3] = {0.0f, 0.0f, 0.0f};
            const int count = tree.FindNearest(positions[std::size_t(f)], k, found, distances);
            for (int j = 0; j < count; ++j)
            {
                if (!(distances[j] < distance))
                {
                    continue;
                }
                const int c = candidates[std::size_t(found[j])];
                next.push_back(c);
                guides.SetStrandChannelData(IHair::StrandDataType::PerStrand, 0, c, 1, &weight);
                selected.insert(ids[std::size_t(c)]);
                if (reachedFrom != nullptr)
                {
                    reachedFrom->emplace(c, f);
                }
            }
        }
        frontier = std::move(next);
    }
    const std::vector<unsigned> result(selected.begin(), selected.end());
    guides.SetSelectedStrandIds(result.data(), int(result.size()));
}

} // namespace Hirsuvel
} // namespace Zantiv
