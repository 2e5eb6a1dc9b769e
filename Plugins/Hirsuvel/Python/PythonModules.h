// The extension modules the plug-in registers in the interpreter, in their registration order, and their one-time
// registration: each module is created by its entry point and put among the interpreter's imported modules, so that
// scripts import it without any file on the search path. Only the Python runtime's sources include it.
#pragma once

#include <Python.h>

#include <mutex>
#include <vector>

namespace Zantiv::Plugins::Hirsuvel
{

/// One module: its name and its entry point (a new module, or null with a Python error set).
struct PythonModule
{
    const char* name;
    PyObject* (*create)();
};

/// The plug-in's modules in registration order: zantiv_hirsuvel, then zantiv_zuvo.
const std::vector<PythonModule>& GetPythonModules();

/// Registers the modules in order, stopping at the first that fails (its Python error, or the text of a standard
/// exception, is logged at Error). True when all were registered. Call it with the interpreter lock held.
bool RegisterPythonModules(const std::vector<PythonModule>& modules);

/// The modules registered once: the first Run registers them and keeps the answer, which every later Run returns
/// without registering anything again (a failed registration is not retried). Concurrent first callers wait.
class PythonModuleRegistration
{
public:
    explicit PythonModuleRegistration(std::vector<PythonModule> modules)
        : modules_(std::move(modules))
    {
    }
    bool Run()
    {
        std::call_once(once_, [this] { registered_ = RegisterPythonModules(modules_); });
        return registered_;
    }

private:
    std::vector<PythonModule> modules_;
    std::once_flag once_;
    bool registered_ = false;
};

} // namespace Zantiv::Plugins::Hirsuvel
