// The small simulation classes of zantiv_hirsuvel: the collision meshes a simulator keeps in the solver, the place
// of a strand on its distribution mesh, and the data generator with its method enumeration. Scripts receive them
// from the plug-in and cannot make them.
#include "Plugins/Hirsuvel/Python/HirsuvelWrapper.h"

#include "Private/Hair/HairRecords.h"
#include "Private/PolygonMeshWrapper.h"
#include "Private/ZuvoDataGenerator.h"

#include <pybind11/stl.h>

#include <memory>
#include <vector>

namespace Zantiv::Plugins::Hirsuvel
{
namespace py = pybind11;
using ::Zantiv::Hirsuvel::MeshSurfacePosition;
using ::Zantiv::Hirsuvel::PolygonMeshWrapper;
using ::Zantiv::Hirsuvel::Vector3;
using ::Zantiv::Hirsuvel::ZuvoDataGenerator;
using GenerationMethod = ZuvoDataGenerator::GenerationMethod;

namespace
{
std::vector<float> EvaluateGenerator(ZuvoDataGenerator& generator, const py::list& list, GenerationMethod method)
{
    const std::vector<Vector3> points = ListElements<Vector3>(list);
    return generator.Evaluate(Span<const Vector3>(points.data(), std::int32_t(points.size())), int(method));
}
} // namespace

void BindPolygonMeshWrapper(py::module_& module)
{
    // Held by shared pointer: a wrapper a script keeps stays valid when the simulator rebuilds its meshes.
    py::class_<PolygonMeshWrapper, std::shared_ptr<PolygonMeshWrapper>>(module, "PolygonMeshWrapper")
        .def_readonly("handle", &PolygonMeshWrapper::handle)
        .def_readonly("position", &PolygonMeshWrapper::position)
        .def_readonly("rotationQImag", &PolygonMeshWrapper::rotationQImag)
        .def_readonly("rotationQReal", &PolygonMeshWrapper::rotationQReal)
        .def("SetSubstepCount", &PolygonMeshWrapper::SetSubstepCount)
        .def("SelectSubstep", &PolygonMeshWrapper::SelectSubstep);
}

void BindMeshSurfacePosition(py::module_& module)
{
    py::class_<MeshSurfacePosition>(module, "MeshSurfacePosition")
        .def_readonly("faceIndex", &MeshSurfacePosition::faceIndex)
        .def_readonly("barycentricCoordinate", &MeshSurfacePosition::barycentricCoordinate);
}

void BindDataGenerationMethod(py::module_& module)
{
    py::enum_<GenerationMethod>(module, "DataGenerationMethod")
        .value("IsInsideAny", GenerationMethod::IsInsideAny)
        .value("IsInsideEach", GenerationMethod::IsInsideEach)
        .value("IsInsideDistanceAndNormal", GenerationMethod::IsInsideDistanceAndNormal);
}

void BindDataGenerator(py::module_& module)
{
    py::class_<ZuvoDataGenerator>(module, "ZuvoDataGenerator")
        .def("GetObjectCount", &ZuvoDataGenerator::GetObjectCount)
        .def("Evaluate", &EvaluateGenerator);
}

} // namespace Zantiv::Plugins::Hirsuvel
