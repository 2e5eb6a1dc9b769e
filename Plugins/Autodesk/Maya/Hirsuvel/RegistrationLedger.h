// What a load has registered so far, so that a load that fails part-way can remove all of it again, last first.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class RegistrationLedger
{
public:
    /// Records how to undo one registration that succeeded; what names it (for reports).
    void Add(std::string what, std::function<void()> undo);
    /// Runs every recorded undo, last first, each guarded: an undo that throws is reported and the others still
    /// run. The ledger is empty afterwards.
    void RollBack();
    /// Forgets everything recorded (the load succeeded).
    void Clear() { entries_.clear(); }
    std::size_t GetCount() const { return entries_.size(); }

private:
    struct Entry
    {
        std::string what;
        std::function<void()> undo;
    };
    std::vector<Entry> entries_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
