// The interpreter version check of the plug-in's extension modules.
#include "Plugins/Hirsuvel/Python/InterpreterVersion.h"

#include <Python.h>

#include <cstdio>

namespace Zantiv::Plugins::Hirsuvel
{

bool CheckInterpreterVersion()
{
    int major = 0;
    int minor = 0;
    if (std::sscanf(Py_GetVersion(), "%i.%i", &major, &minor) != 2)
    {
        PyErr_SetString(PyExc_ImportError, "Can't parse Python version.");
        return false;
    }
    if (major != PY_MAJOR_VERSION || minor != PY_MINOR_VERSION)
    {
        PyErr_Format(PyExc_ImportError,
                     "Python version mismatch: module was compiled for version %i.%i, while the interpreter is "
                     "running version %i.%i.",
                     PY_MAJOR_VERSION, PY_MINOR_VERSION, major, minor);
        return false;
    }
    return true;
}

} // namespace Zantiv::Plugins::Hirsuvel
