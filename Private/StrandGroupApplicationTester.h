// StrandGroupApplicationTester: the small object an operator embeds to decide, strand by strand, whether it
// applies, from the strand's group number and a group-set expression such as "1,3:7,^2".
#pragma once

#include "Private/NumberSet.h"

#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class IHair;

class IStrandGroupApplicationTester
{
public:
    // Slot 0: remembers the hair (not owned) whose strand groups are tested.
    virtual void Set(const IHair* hair) = 0;
    // Slot 1: null or empty text allows every group; otherwise the text is parsed, and a text the parser rejects is
    // logged at Warning level, keeping the ranges parsed before the failing part.
    virtual void SetAllowedGroupSet(const char* text) = 0;
    // Slot 2: whether the strand's group lies in the allowed set.
    virtual bool IsOperatorApplicableToStrand(int strandIndex) const = 0;

protected:
    ~IStrandGroupApplicationTester() = default;
};

// A new tester has no hair and an empty set (it applies to no strand until a set is assigned). Set,
// SetAllowedGroup and SetAllowedGroupSet run on one thread before the strands are walked; the tests only read and
// are called from parallel loops.
class StrandGroupApplicationTester final : public IStrandGroupApplicationTester
{
public:
    void Set(const IHair* hair) override { hair_ = hair; }
    void SetAllowedGroupSet(const char* text) override;
    bool IsOperatorApplicableToStrand(int strandIndex) const override;

    // The single group (group 0 allows every group).
    void SetAllowedGroup(int group);
    // Whether the set takes every group (as an empty expression does), so that no strand's group needs reading.
    bool AllowsEveryGroup() const;
    // The strand's group number, 0 when the hair cannot answer. Never fails.
    int GetStrandGroup(int strandIndex) const;
    // Appends, in increasing order, every strand the tester applies to (the list is not cleared first).
    void GetApplicableStrands(std::vector<int>& strandIndices) const;

    const NumberSet<int>& GetAllowedGroups() const { return allowedGroups_; }

private:
    NumberSet<int> allowedGroups_;
    const IHair* hair_ = nullptr;
};

} // namespace Hirsuvel
} // namespace Zantiv
