// The module zantiv_hirsuvel through which the plug-in's scripts reach its hair, simulator, guide-editing and
// geometry objects: its entry point and the binding steps of its classes, in the order the entry point registers
// them.
#pragma once

#include "Plugins/Hirsuvel/Python/Vector3Object.h"
#include "Private/Hair/HairRecords.h"

#include <pybind11/pybind11.h>

#include <utility>
#include <vector>

/// Creates the module with its classes; null, with ImportError set, when the running interpreter is not the
/// version the plug-in was built for or a registration fails.
extern "C" PyObject* PyInit_zantiv_hirsuvel();

namespace Zantiv::Plugins::Hirsuvel
{

/// Vector3 (Vector3Object.h), which converts any sequence of three numbers where a Vector3 is expected.
void BindVector3(pybind11::module_& module);
/// PolygonMeshWrapper and MeshSurfacePosition.
void BindPolygonMeshWrapper(pybind11::module_& module);
void BindMeshSurfacePosition(pybind11::module_& module);
void BindCoordinateSpace(pybind11::module_& module);
/// ZuvoHairSimulator.
void BindHairSimulator(pybind11::module_& module);
void BindStrandDataType(pybind11::module_& module);
/// IHair, over the hair interface.
void BindHair(pybind11::module_& module);
/// DataGenerationMethod and ZuvoDataGenerator.
void BindDataGenerationMethod(pybind11::module_& module);
void BindDataGenerator(pybind11::module_& module);
/// IFunction1.
void BindCurveFunction(pybind11::module_& module);
/// FloatVector and IntVector.
void BindNumberVectors(pybind11::module_& module);
/// IGuidesEditor, BrushParameters and StrandGroupApplicationTester.
void BindGuideEditing(pybind11::module_& module);

/// An element of a list converted as an argument of type T is (a Vector3 also from a sequence of three numbers,
/// through the implicit conversion), with a caster the caller keeps, so that the elements of a long list share one
/// look-up of the type. An element that does not convert throws pybind11::cast_error (RuntimeError) "Unable to cast
/// Python instance to C++ type (compile in debug mode for details)"; None where a class is expected its
/// reference-cast error.
template <class T>
T CastElement(pybind11::detail::make_caster<T>& caster, const pybind11::handle& item)
{
    if (!caster.load(item, true))
        throw pybind11::cast_error("Unable to cast Python instance to C++ type (compile in debug mode for details)");
    return pybind11::detail::cast_op<T>(caster);
}

/// The same with a caster of its own.
template <class T>
T CastElement(const pybind11::handle& item)
{
    pybind11::detail::make_caster<T> caster;
    return CastElement<T>(caster, item);
}

/// Every element of the list converted by CastElement, in order; fails as CastElement at the first that does not.
template <class T>
std::vector<T> ListElements(const pybind11::list& list)
{
    std::vector<T> elements;
    elements.reserve(list.size());
    pybind11::detail::make_caster<T> caster;
    for (const pybind11::handle item : list)
        elements.push_back(CastElement<T>(caster, item));
    return elements;
}

} // namespace Zantiv::Plugins::Hirsuvel
