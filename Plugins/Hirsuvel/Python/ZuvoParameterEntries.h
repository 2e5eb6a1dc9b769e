// The entries of a physics script's parameter lists as Python values: reading one entry of a default parameter
// list or of a parameter file into a parameter record, and the value a parameter hands the script. Only the
// script context's sources include it (it brings pybind11 along).
#pragma once

#include "Plugins/Hirsuvel/Python/ZuvoPythonContext.h"

#include <pybind11/pybind11.h>

namespace Zantiv::Plugins::Hirsuvel
{

/// One record from one entry (name, type text, then the type's values). An entry that is None, has fewer than two
/// elements, names no known type text (compared exactly) or is an Enum without names gives a record of type
/// Invalid. A missing or unconvertible value throws pybind11::cast_error "Unable to cast Python instance to C++
/// type (compile in debug mode for details)"; the entry must be a tuple.
ZuvoPythonContext::Parameter ParseParameterEntry(const pybind11::tuple& entry);

/// The text of an element: a text as it is, any other object through str().
std::string ElementText(const pybind11::handle& element);

/// A Python text of UTF-8 bytes; bytes that do not decode throw the Python error (UnicodeDecodeError), which is
/// then no longer pending.
pybind11::str DecodedText(const std::string& text);

} // namespace Zantiv::Plugins::Hirsuvel
