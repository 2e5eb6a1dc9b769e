// ZuvoHairSimulator of zantiv_hirsuvel: the physics script's view of the simulated hair (counts, points in strand,
// object or world space, rotation angles, groups, surface positions, orientations), of the collision meshes kept
// in the solver with their substeps, and of the force fields connected to the node.
#include "Plugins/Hirsuvel/Python/HirsuvelWrapper.h"

#include "Private/Hair/IHair.h"
#include "Private/ZuvoHairSimulator.h"

#include <pybind11/stl.h>

#include <vector>

namespace Zantiv::Plugins::Hirsuvel
{
namespace py = pybind11;
using ::Zantiv::Hirsuvel::IHair;
using ::Zantiv::Hirsuvel::Vector3;
using ::Zantiv::Hirsuvel::ZuvoHairSimulator;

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
} // namespace

void BindHairSimulator(py::module_& module)
{
    const auto reference = py::return_value_policy::reference;
    py::class_<ZuvoHairSimulator>(module, "ZuvoHairSimulator")
        .def("GetStrandCount", &ZuvoHairSimulator::GetStrandCount)
        .def("GetStrandPointCount", &ZuvoHairSimulator::GetStrandPointCount)
        .def("GetFirstVertexIndex", &ZuvoHairSimulator::GetFirstVertexIndex)
        .def("GetVertexCount", &ZuvoHairSimulator::GetVertexCount)
        .def("IsUsingPerStrandRotationAngles", &ZuvoHairSimulator::IsUsingPerStrandRotationAngles)
        .def("GetPerStrandRotationAngle", &ZuvoHairSimulator::GetPerStrandRotationAngle)
        .def("GetStrandLatticeOffset", &ZuvoHairSimulator::GetStrandLatticeOffset)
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
        .def("GetSurfaceDependency", &ZuvoHairSimulator::GetSurfaceDependency);
}

} // namespace Zantiv::Plugins::Hirsuvel
