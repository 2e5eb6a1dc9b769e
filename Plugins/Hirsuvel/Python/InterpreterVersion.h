// The check an extension module of the plug-in makes before it registers anything: the running interpreter must be
// the Python version the plug-in was built for.
#pragma once

namespace Zantiv::Plugins::Hirsuvel
{

/// True when the interpreter runs the major and minor version the module was built for; otherwise false with
/// ImportError set ("Can't parse Python version." or "Python version mismatch: module was compiled for version
/// %i.%i, while the interpreter is running version %i.%i."). Call it with the interpreter lock held.
bool CheckInterpreterVersion();

} // namespace Zantiv::Plugins::Hirsuvel
