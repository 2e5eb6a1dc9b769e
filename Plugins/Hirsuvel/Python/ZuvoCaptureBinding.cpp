// State captures in zantiv_zuvo: the Solver methods that take them and restore objects from them, and the class
// StateCapture, read from and written to capture files (a file name may be str or bytes, UTF-8).
#include "Plugins/Hirsuvel/Python/ZuvoModule.h"

#include "NativeTools/StringTools.h"

#include <pybind11/stl.h>

#include <string>
#include <tuple>

namespace py = pybind11;

namespace Zantiv::Zuvo
{

void AddCaptureMethods(SolverClass& solver)
{
    solver
        .def(
            "CreateCapture",
            [](const Solver& s, const ParticleSet& particles, const ConstraintSet& constraints, bool filterConstraints,
               bool copyMeshData)
            { return s.CreateCapture(&particles, &constraints, filterConstraints, copyMeshData); },
            py::arg("particleSet"), py::arg("constraintSet"), py::arg("filterConstraints"), py::arg("copyMeshData"))
        .def(
            "CreateCapture",
            [](const Solver& s, const ParticleSet& particles, bool copyMeshData)
            { return s.CreateCapture(particles, copyMeshData); },
            py::arg("particleSet"), py::arg("copyMeshData"))
        .def(
            "CreateCapture", [](const Solver& s, bool copyMeshData) { return s.CreateCapture(copyMeshData); },
            py::arg("copyMeshData"))
        .def("CreateObjectsFromCapture",
             [](const Solver& s, const CaptureHandle& capture)
             {
                 auto sets = s.CreateObjectsFromCapture(capture);
                 return std::make_tuple(std::move(sets.first), std::move(sets.second));
             })
        .def("UpdateObjectsFromCapture", &Solver::UpdateObjectsFromCapture, py::arg("stateCapture"),
             py::arg("particleInformation") = ParticleInformation_All,
             py::arg("constraintInformation") = ConstraintInformation_All, py::arg("resetKinematicData") = true,
             py::arg("exitOnError") = true);
}

void BindStateCapture(py::module_& module)
{
    py::class_<CaptureHandle>(module, "StateCapture")
        .def(py::init([](const std::string& fileName) { return CaptureHandle(FromUtf8(fileName)); }))
        .def("CreateObjects", [](const CaptureHandle& capture, const Solver& solver) { capture.CreateObjects(solver); })
        .def("GetParticleCount", &CaptureHandle::GetParticleCount)
        .def("GetConstraintCount", &CaptureHandle::GetConstraintCount)
        .def("WriteToFile", [](const CaptureHandle& capture, const std::string& fileName)
             { return capture.WriteToFile(FromUtf8(fileName)); })
        .def("IsEmpty", &CaptureHandle::IsEmpty);
}

} // namespace Zantiv::Zuvo
