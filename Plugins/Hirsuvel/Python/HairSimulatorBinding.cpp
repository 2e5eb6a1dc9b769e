// ZuvoHairSimulator of zantiv_hirsuvel: the physics script's view of the simulated hair (counts, points in strand,
// object or world space, rotation angles, groups, surface positions, orientations), of the collision meshes kept
// in the solver with their substeps, and of the force fields connected to the node.
#include "Plugins/Hirsuvel/Python/HirsuvelWrapper.h"

#include "Private/Hair/IHair.h"
#include "Private/ZuvoHairSimulator.h"

#include <pybind11/stl.h>

#include <array>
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

/// The points may be any sized iterable (list, tuple, ...); every one is converted before anything is written.
void SetStrandPointsInWorld(ZuvoHairSimulator& simulator, unsigned strand, int firstPoint, int endPoint,
                            const py::object& points)
{
    if (simulator.GetHair() == nullptr || std::max(firstPoint, 0) >= endPoint)
        return;
    std::vector<Vector3> converted;
    converted.reserve(py::len(points));
    for (const py::handle item : points)
        converted.push_back(CastElement<Vector3>(item));
    simulator.SetStrandPointsInWorldCoordinates(strand, firstPoint, endPoint,
                                                Span<const Vector3>(converted.data(), int(converted.size())));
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
    py::class_<ZuvoHairSimulator>(module, "ZuvoHairSimulator")
        .def("GetStrandCount", &ZuvoHairSimulator::GetStrandCount)
        .def("GetStrandPointCount", &ZuvoHairSimulator::GetStrandPointCount)
        .def("GetStrandPoint", &ZuvoHairSimulator::GetStrandPoint)
        .def("SetStrandPoint", &ZuvoHairSimulator::SetStrandPoint)
        .def("GetStrandPointsInWorldCoordinates", &ZuvoHairSimulator::GetStrandPointsInWorldCoordinates)
        .def("GetStrandsPointsInWorldCoordinates", &StrandsPointsInWorld)
        .def("SetStrandPointsInWorldCoordinates", &SetStrandPointsInWorld)
        .def("GetFirstVertexIndex", &ZuvoHairSimulator::GetFirstVertexIndex)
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
