// ZuvoHairSimulator of zantiv_hirsuvel: the physics script's view of the simulated hair (counts, points in strand,
// object or world space, rotation angles, groups, surface positions, orientations), of the collision meshes kept
// in the solver with their substeps, and of the force fields connected to the node.
#include "Plugins/Hirsuvel/Python/BindingErrors.h"
#include "Plugins/Hirsuvel/Python/HirsuvelWrapper.h"

#include "Private/Hair/IHair.h"
#include "Private/ZuvoHairSimulator.h"

#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace Zantiv::Plugins::Hirsuvel
{
namespace py = pybind11;
using ::Zantiv::Hirsuvel::IHair;
using ::Zantiv::Hirsuvel::Vector3;
using ::Zantiv::Hirsuvel::ZuvoHairSimulator;
using Space = ZuvoHairSimulator::CoordinateSpace;

namespace
{
std::vector<Vector3> ExternalForces(const ZuvoHairSimulator& simulator, const py::list& positions,
                                    const py::list& velocities, double step, double time)
{
    return simulator.GetExternalForces(ListElements<Vector3>(positions), ListElements<Vector3>(velocities), step, time);
}

std::vector<Vector3> ExternalForcesWithMasses(const ZuvoHairSimulator& simulator, const py::list& positions,
                                              const py::list& velocities, const py::list& masses, double step,
                                              double time)
{
    return simulator.GetExternalForces(ListElements<Vector3>(positions), ListElements<Vector3>(velocities),
                                       ListElements<float>(masses), step, time);
}

std::vector<Vector3> StrandsPointsInWorld(const ZuvoHairSimulator& simulator, const py::list& strands, int firstPoint,
                                          int endPoint)
{
    if (simulator.GetHair() == nullptr)
        return {};
    return simulator.GetStrandsPointsInWorldCoordinates(ListElements<int>(strands), firstPoint, endPoint);
}

/// Up to 64 points on the stack, more on the heap: writing one strand of a usual length allocates nothing.
class PointBuffer
{
public:
    Vector3* Reserve(std::size_t count)
    {
        if (count <= LocalCount)
            return local_;
        heap_.resize(count);
        return heap_.data();
    }
    std::vector<Vector3>& Heap() { return heap_; }

private:
    static constexpr std::size_t LocalCount = 64;
    Vector3 local_[LocalCount];
    std::vector<Vector3> heap_;
};

/// The points of a list or tuple whose items are all Vector3 objects, read in place (nothing runs Python code
/// meanwhile); false, with nothing pending, for any other container or item.
bool VectorItems(PyObject* points, PointBuffer& buffer, Span<const Vector3>& converted)
{
    if (!PyList_CheckExact(points) && !PyTuple_CheckExact(points))
        return false;
    const Py_ssize_t count = PySequence_Fast_GET_SIZE(points);
    PyObject** items = PySequence_Fast_ITEMS(points);
    Vector3* out = buffer.Reserve(std::size_t(count));
    for (Py_ssize_t k = 0; k < count; ++k)
    {
        if (!IsVector3(items[k]))
            return false;
        out[k] = Vector3Value(items[k]);
    }
    converted = Span<const Vector3>(out, std::int32_t(count));
    return true;
}

/// The points of any sized iterable, each converted as a Vector3 argument, in order: the length of an object
/// without one, and an item that does not convert, throw (TypeError; RuntimeError for the item).
Span<const Vector3> IteratedItems(const py::handle& points, PointBuffer& buffer)
{
    std::vector<Vector3>& converted = buffer.Heap();
    converted.clear();
    converted.reserve(py::len(points));
    py::detail::make_caster<Vector3> caster;
    for (const py::handle item : points)
        converted.push_back(CastElement<Vector3>(caster, item));
    return Span<const Vector3>(converted.data(), std::int32_t(converted.size()));
}

const char* const SetPointsSignature =
    "(self: zantiv_hirsuvel.ZuvoHairSimulator, arg0: int, arg1: int, arg2: int, arg3: object) -> None";

/// SetStrandPointsInWorldCoordinates(strand, firstPoint, endPoint, points), called once per strand by physics
/// scripts and so written against the interpreter's interface: its arguments convert as a bound method's would
/// (the strand an int of at least 0), the points may be any sized iterable (list, tuple, ...), and every one is
/// converted before anything is written. Nothing happens without a hair or with an empty range.
PyObject* SetStrandPointsInWorld(PyObject* self, PyObject* const* arguments, Py_ssize_t count)
{
    py::detail::make_caster<unsigned> strand;
    py::detail::make_caster<int> firstPoint;
    py::detail::make_caster<int> endPoint;
    auto* simulator = static_cast<ZuvoHairSimulator*>(
        reinterpret_cast<py::detail::instance*>(self)->get_value_and_holder().value_ptr());
    if (simulator == nullptr || count != 4 || !strand.load(arguments[0], true) ||
        !firstPoint.load(arguments[1], true) || !endPoint.load(arguments[2], true))
        return SetIncompatibleArguments("SetStrandPointsInWorldCoordinates", {SetPointsSignature}, self, arguments,
                                        count);
    if (simulator->GetHair() == nullptr || std::max(int(firstPoint), 0) >= int(endPoint))
        Py_RETURN_NONE;
    try
    {
        PointBuffer buffer;
        Span<const Vector3> points;
        if (!VectorItems(arguments[3], buffer, points))
            points = IteratedItems(arguments[3], buffer);
        simulator->SetStrandPointsInWorldCoordinates(strand, firstPoint, endPoint, points);
    }
    catch (...)
    {
        SetErrorOfCurrentException();
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyMethodDef SetStrandPointsMethod = {
    "SetStrandPointsInWorldCoordinates",
    reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&SetStrandPointsInWorld)), METH_FASTCALL,
    "SetStrandPointsInWorldCoordinates(self: zantiv_hirsuvel.ZuvoHairSimulator, arg0: int, arg1: int, arg2: int, "
    "arg3: object) -> None\n"};

/// Adds a method written against the interpreter's interface to the class.
void AddDirectMethod(py::class_<ZuvoHairSimulator>& simulatorClass, PyMethodDef& method)
{
    const py::object descriptor = py::reinterpret_steal<py::object>(
        PyDescr_NewMethod(reinterpret_cast<PyTypeObject*>(simulatorClass.ptr()), &method));
    if (!descriptor)
        throw py::error_already_set();
    simulatorClass.attr(method.ml_name) = descriptor;
}

/// The quaternion real part first: [w, x, y, z].
std::array<float, 4> OrientationQuaternion(const ZuvoHairSimulator& simulator, int strand)
{
    const std::array<float, 4> q = simulator.GetStrandOrientationQuaternion(strand);
    return {q[3], q[0], q[1], q[2]};
}
} // namespace

void BindHairSimulator(py::module_& module)
{
    const auto reference = py::return_value_policy::reference;
    py::class_<ZuvoHairSimulator> simulatorClass(module, "ZuvoHairSimulator");
    simulatorClass.def("GetStrandCount", &ZuvoHairSimulator::GetStrandCount)
        .def("GetStrandPointCount", &ZuvoHairSimulator::GetStrandPointCount)
        .def("GetStrandPoint", &ZuvoHairSimulator::GetStrandPoint)
        .def("SetStrandPoint", &ZuvoHairSimulator::SetStrandPoint)
        .def("GetStrandPointsInWorldCoordinates", &ZuvoHairSimulator::GetStrandPointsInWorldCoordinates)
        .def("GetStrandsPointsInWorldCoordinates", &StrandsPointsInWorld);
    AddDirectMethod(simulatorClass, SetStrandPointsMethod);
    simulatorClass.def("GetFirstVertexIndex", &ZuvoHairSimulator::GetFirstVertexIndex)
        .def("GetVertexCount", &ZuvoHairSimulator::GetVertexCount)
        .def("GetPolygonMeshes", &ZuvoHairSimulator::GetPolygonMeshes)
        .def("IsUsingPerStrandRotationAngles", &ZuvoHairSimulator::IsUsingPerStrandRotationAngles)
        .def("GetPerStrandRotationAngle", &ZuvoHairSimulator::GetPerStrandRotationAngle)
        .def("GetStrandLatticeOffset", &ZuvoHairSimulator::GetStrandLatticeOffset)
        .def("GetStrandOrientationQuaternion", &OrientationQuaternion)
        .def("HasStrandGroups", &ZuvoHairSimulator::HasStrandGroups)
        .def("GetStrandGroup", &ZuvoHairSimulator::GetStrandGroup)
        .def("HasExternalForces", &ZuvoHairSimulator::HasExternalForces)
        .def("GetExternalForces", &ExternalForces, py::arg("positions"), py::arg("velocities"), py::arg("step"),
             py::arg("time") = 0.0)
        .def("GetExternalForces", &ExternalForcesWithMasses, py::arg("positions"), py::arg("velocities"),
             py::arg("masses"), py::arg("step"), py::arg("time") = 0.0)
        .def(
            "GetHair", [](const ZuvoHairSimulator& simulator) { return simulator.GetHair(); }, reference)
        .def("KeepsSurfaceDependency", &ZuvoHairSimulator::KeepsSurfaceDependency)
        .def("GetSurfaceDependency", &ZuvoHairSimulator::GetSurfaceDependency)
        .def("SetSubstepCount", &ZuvoHairSimulator::SetSubstepCount)
        .def("SelectSubstep", &ZuvoHairSimulator::SelectSubstep);
}

} // namespace Zantiv::Plugins::Hirsuvel
