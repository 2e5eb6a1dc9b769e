// The errors of the hand-written module functions, worded as pybind11's.
#include "Plugins/Hirsuvel/Python/BindingErrors.h"

#include <string>

namespace Zantiv::Plugins::Hirsuvel
{
namespace py = pybind11;

namespace BindingErrorTexts
{
namespace
{
std::string ReprOf(PyObject* object)
{
    try
    {
        return std::string(py::repr(object));
    }
    catch (const py::error_already_set&)
    {
        return "<repr raised Error>";
    }
}

std::string IncompatibleText(const char* name, std::initializer_list<const char*> signatures, PyObject* self,
                             PyObject* const* arguments, Py_ssize_t count, bool constructor)
{
    std::string text = std::string(name) + "(): incompatible " + (constructor ? "constructor" : "function") +
                       " arguments. The following argument types are supported:\n";
    int number = 0;
    for (const char* signature : signatures)
        text += "    " + std::to_string(++number) + ". " + signature + "\n";
    text += "\nInvoked with: ";
    bool first = true;
    const auto append = [&](PyObject* object)
    {
        text += first ? "" : ", ";
        text += ReprOf(object);
        first = false;
    };
    if (self != nullptr && !constructor)
        append(self);
    for (Py_ssize_t k = 0; k < count; ++k)
        append(arguments[k]);
    return text;
}
} // namespace
} // namespace BindingErrorTexts

PyObject* SetIncompatibleArguments(const char* name, std::initializer_list<const char*> signatures, PyObject* self,
                                   PyObject* const* arguments, Py_ssize_t count, bool constructor)
{
    try
    {
        const std::string text =
            BindingErrorTexts::IncompatibleText(name, signatures, self, arguments, count, constructor);
        PyErr_SetString(PyExc_TypeError, text.c_str());
    }
    catch (...)
    {
        PyErr_SetString(PyExc_TypeError, "incompatible function arguments");
    }
    return nullptr;
}

void SetErrorOfCurrentException()
{
    try
    {
        throw;
    }
    catch (py::error_already_set& e)
    {
        e.restore();
    }
    catch (...)
    {
        if (py::detail::apply_exception_translators(py::detail::get_local_internals().registered_exception_translators))
            return;
        if (py::detail::apply_exception_translators(py::detail::get_internals().registered_exception_translators))
            return;
        PyErr_SetString(PyExc_SystemError, "Exception escaped from default exception translator!");
    }
}

} // namespace Zantiv::Plugins::Hirsuvel
