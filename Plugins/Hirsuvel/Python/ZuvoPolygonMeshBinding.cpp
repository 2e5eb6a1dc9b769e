// PolygonMesh of zantiv_zuvo: a triangle mesh inside the solver library, built and read back from scripts.
#include "Plugins/Hirsuvel/Python/ZuvoModule.h"
#include "Plugins/Hirsuvel/Python/ZuvoTextForms.h"

#include <pybind11/stl.h>

namespace py = pybind11;

namespace Zantiv::Zuvo
{

std::string MeshText(const PolygonMeshHandle& mesh)
{
    return MeshToString(mesh.GetVertices(), mesh.GetTriangles());
}

void BindPolygonMesh(py::module_& module)
{
    py::class_<PolygonMeshHandle>(module, "PolygonMesh")
        .def(py::init<>())
        .def("SetVertices", [](const PolygonMeshHandle& mesh, const std::vector<Vector<float, 3>>& vertices)
             { mesh.SetVertices(vertices); })
        .def("SetTriangles",
             [](const PolygonMeshHandle& mesh, const std::vector<int>& indices) { mesh.SetTriangles(indices); })
        .def("GetVertices", &PolygonMeshHandle::GetVertices)
        .def("GetTriangles", &PolygonMeshHandle::GetTriangles)
        .def("GetVertexCount", &PolygonMeshHandle::GetVertexCount)
        .def("GetFaceCount", &PolygonMeshHandle::GetFaceCount)
        .def("__str__", &MeshText)
        .def("__repr__", &MeshText);
}

} // namespace Zantiv::Zuvo
