// The host's side of the attribute-call faults that tests ask for (MHostFaults.h).
#pragma once

#include <maya/MStatus.h>

#include <string>

namespace MayaHost
{

/// Whether a fault waits for the call on the name; a waiting fault is used up by the question.
bool TakeAttributeFault(const char* call, const std::string& name);
/// The status a faulted call returns.
MStatus InjectedFailure();

} // namespace MayaHost
