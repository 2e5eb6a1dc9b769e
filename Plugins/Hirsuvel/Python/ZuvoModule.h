// The module zantiv_zuvo through which simulation scripts drive the solver library: its entry point, the steps of
// its definition in the order the entry point runs them, and what the steps share (the value a particle
// description object owns, the conversions of arguments that may be a scalar or a vector, the cast error).
// Only the module's own sources include it: it brings pybind11 along.
#pragma once

#include "Zuvo/ZuvoWrapper/ZuvoWrapper.h"

#include <pybind11/pybind11.h>

#include <memory>
#include <optional>
#include <string>

/// Creates the module with everything it registers; null, with ImportError set, when the running interpreter is
/// not the version the plug-in was built for or a registration fails.
extern "C" PyObject* PyInit_zantiv_zuvo();

namespace Zantiv::Zuvo
{

/// What a ParticleDescription object owns: one particle record, and the mesh the record names when a script
/// stored it there (kept alive as long as the description names it).
struct ParticleDescriptionValue
{
    Zuvo_ParticleDescription record{};
    std::optional<PolygonMeshHandle> mesh;
};

/// The text of the binding layer's failed conversions.
extern const char* const CastErrorText;

/// A number gives all three components (an int through a 32-bit integer); anything else is loaded as a Vector3,
/// sequences included. Throws pybind11::cast_error (RuntimeError) with CastErrorText when it does not convert,
/// std::runtime_error with an empty text (RuntimeError) for None.
Vector<float, 3> ReadVector3(const pybind11::handle& argument);

/// "index out of range: <index>" (IndexError) unless 0 <= index < size.
int CheckedElementIndex(int index, int size);

/// The text form of a mesh: its vertex and face lists as the library holds them.
std::string MeshText(const PolygonMeshHandle& mesh);

using SolverClass = pybind11::class_<Solver, std::shared_ptr<Solver>>;

/// The definition steps, in registration order.
void BindLogCounters(pybind11::module_& module);
void BindValueTypes(pybind11::module_& module);
void BindPolygonMesh(pybind11::module_& module);
void BindParticleTypes(pybind11::module_& module);
void BindConstraintTypes(pybind11::module_& module);
void BindSolverParams(pybind11::module_& module);
/// The class Solver and its methods (the object methods, then AddKernelMethods, then AddCaptureMethods), then
/// ParticleSet and ConstraintSet.
void BindSolver(pybind11::module_& module);
void AddKernelMethods(SolverClass& solver);
void AddCaptureMethods(SolverClass& solver);
void BindKernelHandle(pybind11::module_& module);
void BindStateCapture(pybind11::module_& module);
void BindProfiler(pybind11::module_& module);
void BindCosseratFunctions(pybind11::module_& module);

} // namespace Zantiv::Zuvo
