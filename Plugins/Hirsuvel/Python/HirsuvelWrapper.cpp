// The entry point of the module zantiv_hirsuvel: the version check and the registration of its classes.
#include "Plugins/Hirsuvel/Python/HirsuvelWrapper.h"

#include "Plugins/Hirsuvel/Python/InterpreterVersion.h"

#include <exception>

namespace py = pybind11;

extern "C" PyObject* PyInit_zantiv_hirsuvel()
{
    if (!Zantiv::Plugins::Hirsuvel::CheckInterpreterVersion())
        return nullptr;
    static PyModuleDef definition;
    try
    {
        py::module_ module = py::module_::create_extension_module("zantiv_hirsuvel", nullptr, &definition);
        using namespace Zantiv::Plugins::Hirsuvel;
        BindVector3(module);
        BindPolygonMeshWrapper(module);
        BindMeshSurfacePosition(module);
        BindCoordinateSpace(module);
        BindHairSimulator(module);
        BindStrandDataType(module);
        BindHair(module);
        BindDataGenerationMethod(module);
        BindDataGenerator(module);
        BindCurveFunction(module);
        BindNumberVectors(module);
        BindGuideEditing(module);
        return module.release().ptr();
    }
    catch (py::error_already_set& e)
    {
        e.restore();
        return nullptr;
    }
    catch (const std::exception& e)
    {
        PyErr_SetString(PyExc_ImportError, e.what());
        return nullptr;
    }
}
