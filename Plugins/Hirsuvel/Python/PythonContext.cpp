// The embedded interpreter's start, the module registration and the running of a script in its own namespace.
#include "Plugins/Hirsuvel/Python/PythonContext.h"

#include "NativeTools/Log.h"
#include "Plugins/Hirsuvel/Python/HirsuvelWrapper.h"
#include "Plugins/Hirsuvel/Python/PythonModules.h"
#include "Plugins/Hirsuvel/Python/PythonObjects.h"
#include "Plugins/Hirsuvel/Python/ZuvoModule.h"

#include <pybind11/eval.h>

#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>

namespace Zantiv::Plugins::Hirsuvel
{
namespace py = pybind11;

namespace
{
/// In a build with AddressSanitizer the interpreter allocates with malloc: the leak checker does not look inside
/// Python's own arenas, and would report everything only their objects point to (the module's functions) as lost.
void ChooseAllocatorForLeakChecks()
{
#if defined(__SANITIZE_ADDRESS__)
    // Read by the interpreter's start; a setting the caller made stays.
    setenv("PYTHONMALLOC", "malloc", 0);
#endif
}

/// Starts the interpreter once when the process has none, and hands its lock back so that any thread can take it.
void StartInterpreter()
{
    static std::once_flag started;
    std::call_once(started,
                   []
                   {
                       if (!Py_IsInitialized())
                       {
                           ChooseAllocatorForLeakChecks();
                           Py_InitializeEx(1);
                           PyEval_SaveThread();
                       }
                   });
}

/// Creates the module and puts it among the interpreter's imported modules; false, with the error logged, when
/// the entry point fails or leaves a Python error pending.
bool RegisterPythonModule(const PythonModule& module)
{
    PyObject* created = module.create();
    if (created == nullptr)
    {
        LogPythonError();
        return false;
    }
    const int added = PyDict_SetItemString(PyImport_GetModuleDict(), module.name, created);
    Py_DECREF(created);
    return !LogPythonError() && added == 0;
}
/// Appends the folder to sys.path unless it is there already. Folders are handed over as values, never spliced
/// into code.
void AddSearchFolder(const py::object& folder)
{
    py::list path = py::module_::import("sys").attr("path");
    if (!path.contains(folder))
        path.append(folder);
}

/// The folder of the script's file (with a path), then the extra folders.
void AddSearchFolders(const char* filePath, const std::vector<std::string_view>& folders)
{
    if (filePath != nullptr)
    {
        const py::module_ os = py::module_::import("os");
        AddSearchFolder(os.attr("path").attr("dirname")(os.attr("path").attr("abspath")(py::str(filePath))));
    }
    for (const std::string_view folder : folders)
        AddSearchFolder(py::str(folder.data(), folder.size()));
}
} // namespace

const std::vector<PythonModule>& GetPythonModules()
{
    static const std::vector<PythonModule> modules = {{"zantiv_hirsuvel", &PyInit_zantiv_hirsuvel},
                                                      {"zantiv_zuvo", &PyInit_zantiv_zuvo}};
    return modules;
}

bool RegisterPythonModules(const std::vector<PythonModule>& modules)
{
    try
    {
        for (const PythonModule& module : modules)
        {
            if (!RegisterPythonModule(module))
                return false;
        }
        return true;
    }
    catch (const std::exception& e)
    {
        ZANTIV_LOG_ERROR("{}", e.what());
        return false;
    }
}

bool InitializePython()
{
    StartInterpreter();
    ScopedPythonLock lock;
    static PythonModuleRegistration registration(GetPythonModules());
    return registration.Run();
}

bool LogPythonError()
{
    if (PyErr_Occurred() == nullptr)
        return false;
    const py::error_already_set error;
    ZANTIV_LOG_ERROR("{}", error.what());
    return true;
}

PythonContext::PythonContext()
{
    InitializePython();
    ScopedPythonLock lock;
    objects_ = std::make_unique<PythonObjects>();
}

PythonContext::~PythonContext()
{
    ReleasePythonRecord(objects_);
}

void PythonContext::Reset()
{
    ScopedPythonLock lock;
    objects_ = std::make_unique<PythonObjects>();
}

bool PythonContext::IsInitialized() const
{
    return objects_ != nullptr;
}

bool PythonContext::InitFromPythonScript(const char* scriptText, const char* filePath,
                                         const std::vector<std::string_view>& folders)
{
    if (scriptText == nullptr || *scriptText == '\0')
        return false;
    ScopedPythonLock lock;
    try
    {
        PythonObjects& objects = *objects_;
        objects.mainModule = py::module_::import("__main__");
        py::dict names;
        names["__builtins__"] = objects.mainModule.attr("__dict__")["__builtins__"];
        if (filePath != nullptr)
            names["__file__"] = py::str(filePath);
        objects.globals = names;
        AddSearchFolders(filePath, folders);
        objects.result = py::eval<py::eval_statements>(py::str(scriptText), names, names);
        return InitializePythonObjects();
    }
    catch (const std::exception& e)
    {
        ZANTIV_LOG_ERROR("Python script evaluation failed: {}", e.what());
    }
    catch (...)
    {
        ZANTIV_LOG_ERROR("Python script evaluation failed: unknown error");
    }
    return false;
}

} // namespace Zantiv::Plugins::Hirsuvel
