// What the four enumerations of zantiv_zuvo share: pybind11 enumerations whose members stay inside the enumeration,
// written as "<Enumeration>.<member>" (or "<Enumeration>.???" for a value no member has) by str and repr alike,
// and, for the two field masks, the one bit operator "|" between two masks of the same kind.
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>

namespace Zantiv::Zuvo
{

/// A new enumeration in the module, with repr giving the same text as str.
template <class Enumeration>
pybind11::enum_<Enumeration> MakeZuvoEnumeration(pybind11::module_& module, const char* name)
{
    pybind11::enum_<Enumeration> enumeration(module, name);
    // The class's own entry, so that it stays a method when stored under the second name.
    enumeration.attr("__repr__") = enumeration.attr("__dict__")["__str__"];
    return enumeration;
}

/// Adds "|" of two masks of this enumeration (an int or another enumeration is a TypeError).
template <class Enumeration>
void AddMaskUnion(pybind11::enum_<Enumeration>& enumeration)
{
    enumeration.def("__or__",
                    [](Enumeration a, Enumeration b) {
                        return static_cast<Enumeration>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
                    });
}

} // namespace Zantiv::Zuvo
