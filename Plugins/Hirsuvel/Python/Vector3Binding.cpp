// Vector3 of zantiv_hirsuvel: the three-float vector of points and directions, with indexing, its text form, a few
// operators, the buffer protocol and the implicit conversion of any sequence of three numbers.
#include "Plugins/Hirsuvel/Python/HirsuvelWrapper.h"

#include "Private/Hair/HairRecords.h"

#include <pybind11/operators.h>

#include <sstream>
#include <stdexcept>
#include <string>

namespace Zantiv::Plugins::Hirsuvel
{
namespace py = pybind11;
using Vector3 = ::Zantiv::Hirsuvel::Vector3;

namespace
{
/// The component's index; an index outside 0..2 throws "index out of range: <index>" (IndexError in Python).
int CheckedIndex(int index)
{
    if (static_cast<unsigned>(index) > 2u)
        throw py::index_error("index out of range: " + std::to_string(index));
    return index;
}

/// "[x, y, z]", each as a stream writes a float by default.
std::string ToText(const Vector3& v)
{
    std::ostringstream text;
    text << "[" << v[0] << ", " << v[1] << ", " << v[2] << "]";
    return text.str();
}

Vector3 FromSequence(const py::sequence& sequence)
{
    Vector3 v;
    for (int k = 0; k < 3; ++k)
    {
        const py::object item = sequence[k];
        PyObject* number = PyNumber_Float(item.ptr());
        if (number == nullptr)
        {
            PyErr_Clear();
            throw py::cast_error("Unable to cast Python instance to C++ type (compile in debug mode for details)");
        }
        v[k] = float(PyFloat_AsDouble(number));
        Py_DECREF(number);
    }
    return v;
}

Vector3 Make(float x, float y, float z)
{
    Vector3 v;
    v[0] = x;
    v[1] = y;
    v[2] = z;
    return v;
}
} // namespace

void BindVector3(py::module_& module)
{
    py::class_<Vector3>(module, "Vector3", py::buffer_protocol())
        // A vector made without values is zero, not left unset.
        .def(py::init([] { return Make(0.0f, 0.0f, 0.0f); }))
        .def(py::init(&Make))
        .def(py::init(&FromSequence))
        .def("__len__", [](const Vector3&) { return 3; })
        .def("__getitem__", [](const Vector3& v, int i) { return v[CheckedIndex(i)]; })
        .def("__setitem__", [](Vector3& v, int i, float value) { v[CheckedIndex(i)] = value; })
        .def("__str__", &ToText)
        .def("__repr__", &ToText)
        .def(
            "__eq__", [](const Vector3& a, const Vector3& b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; },
            py::is_operator())
        .def(
            "__iadd__",
            [](Vector3& v, float s)
            {
                for (int k = 0; k < 3; ++k)
                    v[k] += s;
                return v;
            },
            py::is_operator())
        .def(
            "__imul__",
            [](Vector3& v, float s)
            {
                for (int k = 0; k < 3; ++k)
                    v[k] *= s;
                return v;
            },
            py::is_operator())
        .def("__add__", [](const Vector3& a, const Vector3& b) { return Make(a[0] + b[0], a[1] + b[1], a[2] + b[2]); })
        .def("__sub__", [](const Vector3& a, const Vector3& b) { return Make(a[0] - b[0], a[1] - b[1], a[2] - b[2]); })
        .def("Dot", [](const Vector3& a, const Vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; })
        .def("LengthSquared", [](const Vector3& v) { return v[0] * v[0] + v[1] * v[1] + v[2] * v[2]; })
        .def("__mul__", [](const Vector3& v, float s) { return Make(s * v[0], s * v[1], s * v[2]); })
        .def("__rmul__", [](const Vector3& v, float s) { return Make(s * v[0], s * v[1], s * v[2]); })
        .def("__truediv__", [](const Vector3& v, float s) { return Make(v[0] / s, v[1] / s, v[2] / s); })
        .def_buffer(
            [](Vector3& v) {
                return py::buffer_info(v.data(), sizeof(float), py::format_descriptor<float>::format(), 1, {3},
                                       {sizeof(float)});
            });
    py::implicitly_convertible<py::sequence, Vector3>();
}

} // namespace Zantiv::Plugins::Hirsuvel
