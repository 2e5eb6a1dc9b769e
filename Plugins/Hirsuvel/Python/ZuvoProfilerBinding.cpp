// Profiler of zantiv_zuvo: the plug-in's process-wide call profiler, referenced (never owned or copied by Python),
// switched on and off, reset, read and saved by scripts.
#include "Plugins/Hirsuvel/Python/ZuvoModule.h"

#include "NativeTools/Profiler.h"

#include <pybind11/stl.h>

#include <optional>
#include <string>

namespace py = pybind11;

namespace Zantiv::Zuvo
{

void BindProfiler(py::module_& module)
{
    using Profile::Profiler;
    module.def("GetProfilerInstance", &Profile::GetProfilerInstance, py::return_value_policy::reference);
    py::class_<Profiler, std::unique_ptr<Profiler, py::nodelete>>(module, "Profiler")
        .def_static("GetInstance", &Profile::GetProfilerInstance, py::return_value_policy::reference)
        .def("SetEnabled", &Profiler::SetEnabled)
        .def("Reset", &Profiler::Reset)
        .def("Dump", &Profiler::Dump)
        .def("GetCallGraph", &Profiler::GetCallGraph)
        .def("GetEnabledTime", &Profiler::GetEnabledTime)
        .def("GetProfiledTime", &Profiler::GetProfiledTime)
        .def(
            "SaveToFiles",
            [](const Profiler& profiler, const std::string& prefix, const std::optional<std::string>& dot)
            { return profiler.SaveToFiles(prefix, dot ? dot->c_str() : nullptr); },
            py::arg("pathAndFileNamePrefix"), py::arg("pathToDotExe") = py::none());
}

} // namespace Zantiv::Zuvo
