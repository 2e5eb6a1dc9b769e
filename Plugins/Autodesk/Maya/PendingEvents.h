// Letting the application's user interface run for a moment inside a long operation of the plug-in (a recording
// loop), so that it stays responsive and can abort the operation.
#pragma once

namespace Zantiv::Plugins::Autodesk::Maya
{

/// Processes the pending events of the application's event loop once; nothing without a GUI application.
void ProcessPendingEvents();

} // namespace Zantiv::Plugins::Autodesk::Maya
