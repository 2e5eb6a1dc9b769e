// The Cosserat orientation and interpolation functions of zantiv_zuvo.
#include "Plugins/Hirsuvel/Python/CosseratFunctions.h"
#include "Plugins/Hirsuvel/Python/ZuvoModule.h"

#include <pybind11/stl.h>

namespace py = pybind11;

namespace Zantiv::Zuvo
{

void BindCosseratFunctions(py::module_& module)
{
    using Vectors = std::vector<Vector<float, 3>>;
    using Quaternions = std::vector<QuaternionT<float>>;
    module.def("CosseratOrientationsFromPositions",
               py::overload_cast<const Vectors&, bool>(&CosseratOrientationsFromPositions), py::arg("positions"),
               py::arg("hasReferenceDirectionAsFirstElement") = false);
    module.def("CosseratRootOrientations", &CosseratRootOrientations, py::arg("newVertexPositions"),
               py::arg("oldSegmentOrientations"));
    module.def("CosseratOrientationsFromPositions2", &CosseratOrientationsFromPositions2, py::arg("positions"),
               py::arg("hasReferenceDirectionAsFirstElement") = false);
    module.def("InterpolatePositions", [](const Vectors& first, const Vectors& second, int count)
               { return InterpolatePositions(first, second, count); });
    module.def("InterpolateOrientations", [](const Quaternions& first, const Quaternions& second, int count)
               { return InterpolateOrientations(first, second, count); });
}

} // namespace Zantiv::Zuvo
