// Compiled into the shared library only: when the library loads, its log records start going to its own logger,
// which forwards them to the client's callback once one is set.
#include "Zuvo/solver/SolverLogging.h"

namespace
{

const bool moduleLoggerInstalled = []
{
    Zantiv::Zuvo::InstallModuleLogger();
    return true;
}();

} // namespace
