// HairSelectionStatus: a snapshot of a hair's strand ids and of its selected, hidden and frozen strand-id sets,
// against which operators, editing operations, brushes and drawing test strands by index.
#pragma once

#include <unordered_set>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class IHair;

class HairSelectionStatus
{
public:
    // Empty: no strands, empty sets.
    HairSelectionStatus();

    // The snapshot of a hair; each set is filled only when asked for.
    HairSelectionStatus(const IHair& hair, bool includeSelected, bool includeHidden, bool includeFrozen);

    // Takes the hair's strand ids (the indices when it has none); each set asked for is cleared and refilled from
    // the hair, the others are left as they are.
    void Update(const IHair& hair, bool selected, bool hidden, bool frozen);

    // The id of the strand at an index; an index outside the snapshot is reported and raised as
    // std::out_of_range.
    int GetStrandId(int strandIndex) const;

    int GetStrandCount() const { return int(strandIds_.size()); }

    // Whether the strand at an index is selected (its id is in the selected set).
    bool IsSelected(int strandIndex) const { return IsStrandSelected(GetStrandId(strandIndex)); }

    // Membership of a strand id in the sets.
    bool IsStrandSelected(int strandId) const { return selectedStrandIds_.count(strandId) != 0; }
    bool IsStrandHidden(int strandId) const { return hiddenStrandIds_.count(strandId) != 0; }
    bool IsStrandFrozen(int strandId) const { return frozenStrandIds_.count(strandId) != 0; }

    const std::unordered_set<int>& GetSelectedStrandIds() const { return selectedStrandIds_; }
    const std::unordered_set<int>& GetHiddenStrandIds() const { return hiddenStrandIds_; }
    const std::unordered_set<int>& GetFrozenStrandIds() const { return frozenStrandIds_; }

private:
    std::unordered_set<int> selectedStrandIds_;
    std::unordered_set<int> hiddenStrandIds_;
    std::unordered_set<int> frozenStrandIds_;
    std::vector<int> strandIds_;
};

} // namespace Hirsuvel
} // namespace Zantiv
