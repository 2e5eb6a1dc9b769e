// The entry point of the module zantiv_zuvo: the version check, the module and its definition in registration
// order, and the two module functions that read and reset the process's counts of logged errors and warnings.
#include "Plugins/Hirsuvel/Python/ZuvoModule.h"

#include "NativeTools/ErrorCounter.h"
#include "Plugins/Hirsuvel/Python/InterpreterVersion.h"

#include <exception>

namespace py = pybind11;

namespace Zantiv::Zuvo
{

void BindLogCounters(py::module_& module)
{
    module.def("ResetLogErrorCount", [] { return static_cast<int>(Log::GetErrorCounter().errorCount.exchange(0)); });
    module.def("ResetLogWarningCount",
               [] { return static_cast<int>(Log::GetErrorCounter().warningCount.exchange(0)); });
}

namespace
{
void DefineZuvoModule(py::module_& module)
{
    module.doc() = "Zantiv Zuvo Solver";
    BindLogCounters(module);
    BindValueTypes(module);
    BindPolygonMesh(module);
    BindParticleTypes(module);
    BindConstraintTypes(module);
    BindSolverParams(module);
    BindSolver(module);
    BindKernelHandle(module);
    BindStateCapture(module);
    BindProfiler(module);
    BindCosseratFunctions(module);
}

PyObject* FailZuvoImport(const char* text)
{
    PyErr_SetString(PyExc_ImportError, text);
    return nullptr;
}
} // namespace

} // namespace Zantiv::Zuvo

extern "C" PyObject* PyInit_zantiv_zuvo()
{
    if (!Zantiv::Plugins::Hirsuvel::CheckInterpreterVersion())
    {
        return nullptr;
    }
    static PyModuleDef definition;
    try
    {
        py::module_ module = py::module_::create_extension_module("zantiv_zuvo", nullptr, &definition);
        Zantiv::Zuvo::DefineZuvoModule(module);
        return module.release().ptr();
    }
    catch (py::error_already_set& e)
    {
        // The pending error becomes the import error's text.
        return Zantiv::Zuvo::FailZuvoImport(e.what());
    }
    catch (const std::exception& e)
    {
        return Zantiv::Zuvo::FailZuvoImport(e.what());
    }
    catch (...)
    {
        return Zantiv::Zuvo::FailZuvoImport("zantiv_zuvo could not be defined");
    }
}
