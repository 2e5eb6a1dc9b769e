// The log writer that shows records in Maya's script editor: errors with MGlobal::displayError, warnings with
// displayWarning, everything else with displayInfo. Maya may only be called on its main thread: records from other
// threads are dropped, except errors, which wait in a queue until the main thread delivers them.
#pragma once

#include "NativeTools/IWriter.h"

#include <mutex>
#include <string>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class MayaScriptWriter : public Log::IWriter
{
public:
    /// On the main thread: delivers the waiting errors, then shows the record. Elsewhere: queues an Error record,
    /// drops any other.
    void Write(const Log::Record& record) override;
    /// Shows the errors that worker threads queued, in their order; does nothing off the main thread.
    void DeliverPendingErrors();

private:
    std::mutex mutex_;
    std::vector<std::wstring> pendingErrors_;
};

/// Delivers the errors waiting in every script writer of the plug-in (LogCompute and the node compute boundary call
/// it). Main thread only; elsewhere it does nothing.
void DeliverPendingScriptErrors();

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
