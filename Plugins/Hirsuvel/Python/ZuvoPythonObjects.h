// The Python side of the physics script's context: the references it holds beside those of every script context.
// Only the context's own sources include it (it brings the interpreter's headers).
#pragma once

#include <pybind11/pybind11.h>

namespace Zantiv::Plugins::Hirsuvel
{

/// The script's Evaluate and default parameter list (empty until found) and the dictionary every Evaluate gets;
/// then the namespace of the script they came from, in which the context binds its names (a script that fails to
/// load later replaces the base context's namespace, not this one). Released in the reverse order.
struct ZuvoObjects
{
    pybind11::object evaluate;
    pybind11::object defaultParameters;
    pybind11::dict parametersDict;
    pybind11::object names;
};

} // namespace Zantiv::Plugins::Hirsuvel
