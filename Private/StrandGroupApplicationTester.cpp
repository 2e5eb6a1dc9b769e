#include "Private/StrandGroupApplicationTester.h"

#include "NativeTools/Log.h"
#include "Private/Hair/IHair.h"

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
NumberSet<int>::Range AllGroups()
{
    NumberSet<int>::Range range;
    range.first = -1;
    range.last = -1;
    range.step = -1;
    return range;
}
} // namespace

void StrandGroupApplicationTester::SetAllowedGroupSet(const char* text)
{
    if (text == nullptr || text[0] == '\0')
    {
        allowedGroups_.Clear();
        allowedGroups_.GetRanges().push_back(AllGroups());
        return;
    }
    if (!allowedGroups_.Parse(text))
    {
        ZANTIV_LOG_WARNING("\"{}\" is not a valid expression", text);
    }
}

void StrandGroupApplicationTester::SetAllowedGroup(int group)
{
    allowedGroups_.Clear();
    NumberSet<int>::Range range = AllGroups();
    if (group != 0)
    {
        range.first = group;
        range.last = group;
    }
    allowedGroups_.GetRanges().push_back(range);
}

int StrandGroupApplicationTester::GetStrandGroup(int strandIndex) const
{
    int group = 0;
    if (hair_ == nullptr || !hair_->GetStrandGroups(strandIndex, 1, &group))
    {
        return 0;
    }
    return group;
}

bool StrandGroupApplicationTester::AllowsEveryGroup() const
{
    const std::vector<NumberSet<int>::Range>& ranges = allowedGroups_.GetRanges();
    if (ranges.empty())
    {
        return false;
    }
    // The first range is tested first for every group; unbounded on both sides, stepless and not negated it
    // takes every group.
    const NumberSet<int>::Range& first = ranges.front();
    return first.IsValid() && !first.negated && first.first == -1 && first.last == -1 &&
           (first.step == -1 || first.step == 0);
}

bool StrandGroupApplicationTester::IsOperatorApplicableToStrand(int strandIndex) const
{
    // A set that takes every group needs no look-up of the strand's group.
    return AllowsEveryGroup() || allowedGroups_.IsInsideSet(GetStrandGroup(strandIndex));
}

void StrandGroupApplicationTester::GetApplicableStrands(std::vector<int>& strandIndices) const
{
    if (hair_ == nullptr)
    {
        return;
    }
    const int strandCount = hair_->GetStrandCount();
    strandIndices.reserve(strandIndices.size() + std::size_t(strandCount > 0 ? strandCount : 0));
    for (int strand = 0; strand < strandCount; ++strand)
    {
        if (IsOperatorApplicableToStrand(strand))
        {
            strandIndices.push_back(strand);
        }
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
