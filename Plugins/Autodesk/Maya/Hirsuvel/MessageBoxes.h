// The message boxes of the common layer's user-interface hooks, over Maya's main window: an information box, a
// yes/no question and the assertion-failure box. None appears in batch mode; the information box appears only on
// the thread that set up logging (Maya's main thread).
#pragma once

#include "NativeTools/AssertManager.h"

namespace Zantiv::Plugins
{

/// An information box with an OK button; a null text shows an empty text, a null title "Hirsuvel".
void ShowInformation(const char* text, const char* title);
/// A question box titled "Hirsuvel" with Yes and No: true for Yes. In batch mode (or without a main window) the
/// default answer, and nothing is shown.
bool AskQuestion(const wchar_t* text, bool defaultAnswer);

} // namespace Zantiv::Plugins

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// The assertion manager's report callback: the first report of a failure shows "<file>(<line>):\n<text>" with the
/// title "Hirsuvel Error".
void ShowAssertionFailure(const AssertFailure& failure, const char* text);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
