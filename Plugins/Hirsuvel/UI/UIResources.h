// The plug-in's icon bundle: PNG images compiled into the UI library as one Qt resource bundle and reached as
// ":icons/" followed by the file name.
#pragma once

namespace Zantiv::Plugins::Hirsuvel
{

/// Registers the icon bundle with Qt's resource system. A static library's bundle is not registered by itself:
/// whatever links the library calls this once before the first icon is loaded (more calls do nothing). Cannot fail.
void InitializeUIResources();

} // namespace Zantiv::Plugins::Hirsuvel
