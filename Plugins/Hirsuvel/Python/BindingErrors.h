// The Python errors of the module functions written against the interpreter's own interface (the hot entry points
// and the Vector3 class), with the texts and exception kinds that pybind11's bound functions give, so that a script
// cannot tell the two kinds of function apart by their failures.
#pragma once

#include <pybind11/pybind11.h>

#include <initializer_list>

namespace Zantiv::Plugins::Hirsuvel
{

/// Sets TypeError "<name>(): incompatible function arguments. The following argument types are supported:" with
/// one numbered line per signature and "Invoked with: " and the repr of self (when not null) and of each argument;
/// for a constructor ("incompatible constructor arguments") self is left out of that list. Returns null, for the
/// caller to return. Never throws.
PyObject* SetIncompatibleArguments(const char* name, std::initializer_list<const char*> signatures, PyObject* self,
                                   PyObject* const* arguments, Py_ssize_t count, bool constructor = false);

/// Inside a catch block: sets the Python error for the exception being handled as pybind11 does for a bound
/// function (a pending Python error restored, pybind11's and the standard exceptions mapped to their Python
/// kinds, any other exception SystemError). Never throws.
void SetErrorOfCurrentException();

} // namespace Zantiv::Plugins::Hirsuvel
