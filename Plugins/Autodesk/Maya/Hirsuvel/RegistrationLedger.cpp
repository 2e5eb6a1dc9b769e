// Undoing a partial load.
#include "Plugins/Autodesk/Maya/Hirsuvel/RegistrationLedger.h"

#include "NativeTools/Log.h"

#include <exception>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

void RegistrationLedger::Add(std::string what, std::function<void()> undo)
{
    entries_.push_back(Entry{std::move(what), std::move(undo)});
}

void RegistrationLedger::RollBack()
{
    while (!entries_.empty())
    {
        const Entry entry = std::move(entries_.back());
        entries_.pop_back();
        try
        {
            entry.undo();
        }
        catch (const std::exception& e)
        {
            ZANTIV_LOG_ERROR("Could not remove {} after the failed load: {}", entry.what, e.what());
        }
        catch (...)
        {
            ZANTIV_LOG_ERROR("Could not remove {} after the failed load", entry.what);
        }
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
