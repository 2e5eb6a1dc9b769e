// Vector3, Quaternion and IdArray of zantiv_zuvo, the implicit conversion of any sequence to the two array types,
// and the scalar-or-vector argument reader.
#include "Plugins/Hirsuvel/Python/ZuvoModule.h"
#include "Plugins/Hirsuvel/Python/ZuvoTextForms.h"

#include <climits>
#include <stdexcept>
#include <string>

namespace py = pybind11;

namespace Zantiv::Zuvo
{

const char* const CastErrorText = "Unable to cast Python instance to C++ type (compile in debug mode for details)";

int CheckedElementIndex(int index, int size)
{
    if (index < 0 || index >= size)
    {
        throw py::index_error("index out of range: " + std::to_string(index));
    }
    return index;
}

namespace
{
using Vector3 = Vector<float, 3>;
using Quaternion = QuaternionT<float>;

/// A number as a float: floats, ints and objects with a float conversion; not text.
float SequenceFloat(const py::handle& item)
{
    const double value = PyFloat_AsDouble(item.ptr());
    if (value == -1.0 && PyErr_Occurred() != nullptr)
    {
        PyErr_Clear();
        throw py::cast_error(CastErrorText);
    }
    return static_cast<float>(value);
}

/// An int (bools included) from 0 to 4294967295.
Zuvo_GlobalId SequenceId(const py::handle& item)
{
    if (!PyLong_Check(item.ptr()))
    {
        throw py::cast_error(CastErrorText);
    }
    const unsigned long long value = PyLong_AsUnsignedLongLong(item.ptr());
    if (PyErr_Occurred() != nullptr || value > 0xFFFFFFFFull)
    {
        PyErr_Clear();
        throw py::cast_error(CastErrorText);
    }
    return static_cast<Zuvo_GlobalId>(value);
}

/// Elements 2, 1 and 0, read in that order (a shorter sequence raises its own IndexError).
Vector3 Vector3FromSequence(const py::sequence& sequence)
{
    Vector3 v{};
    for (int k = 2; k >= 0; --k)
    {
        v[k] = SequenceFloat(sequence[static_cast<std::size_t>(k)]);
    }
    return v;
}

/// Up to four elements; missing ones are 0.
IdArray IdArrayFromSequence(const py::sequence& sequence)
{
    IdArray ids{};
    for (std::size_t k = 0; k < 4; ++k)
    {
        if (k < static_cast<std::size_t>(PySequence_Size(sequence.ptr())))
        {
            ids[static_cast<int>(k)] = SequenceId(sequence[k]);
        }
    }
    return ids;
}

Vector3 MakeVector3(float x, float y, float z)
{
    return Vector3{{x, y, z}};
}

Vector3& ImaginaryPart(Quaternion& q)
{
    // The imaginary part is laid out as a vector at the start of the quaternion.
    return reinterpret_cast<Vector3&>(q);
}

bool SameVectors(const Vector3& a, const Vector3& b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

void BindVector3(py::module_& module)
{
    py::class_<Vector3>(module, "Vector3", py::buffer_protocol())
        .def_buffer([](Vector3& v) { return py::buffer_info(v.data, sizeof(float), "f", 1, {3}, {sizeof(float)}); })
        .def(py::init([] { return MakeVector3(0, 0, 0); }))
        .def(py::init(&MakeVector3))
        .def(py::init(&Vector3FromSequence))
        .def("__len__", [](const Vector3&) { return 3; })
        .def("__getitem__", [](const Vector3& v, int i) { return v[CheckedElementIndex(i, 3)]; })
        .def("__setitem__", [](Vector3& v, int i, float value) { v[CheckedElementIndex(i, 3)] = value; })
        .def("__str__", &VectorToString)
        .def("__repr__", &VectorToString)
        .def("__eq__", &SameVectors, py::is_operator())
        .def(
            "__iadd__",
            [](Vector3& v, float s) -> Vector3&
            {
                v[0] += s, v[1] += s, v[2] += s;
                return v;
            },
            py::is_operator(), py::return_value_policy::reference)
        .def(
            "__imul__",
            [](Vector3& v, float s) -> Vector3&
            {
                v[0] *= s, v[1] *= s, v[2] *= s;
                return v;
            },
            py::is_operator(), py::return_value_policy::reference)
        .def("__add__",
             [](const Vector3& a, const Vector3& b) { return MakeVector3(a[0] + b[0], a[1] + b[1], a[2] + b[2]); })
        .def("__sub__",
             [](const Vector3& a, const Vector3& b) { return MakeVector3(a[0] - b[0], a[1] - b[1], a[2] - b[2]); })
        .def("Dot", [](const Vector3& a, const Vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; })
        .def("LengthSquared", [](const Vector3& v) { return v[0] * v[0] + v[1] * v[1] + v[2] * v[2]; })
        .def("__mul__", [](const Vector3& v, float s) { return MakeVector3(v[0] * s, v[1] * s, v[2] * s); })
        .def("__rmul__", [](const Vector3& v, float s) { return MakeVector3(v[0] * s, v[1] * s, v[2] * s); })
        .def("__div__", [](const Vector3& v, float s) { return MakeVector3(v[0] / s, v[1] / s, v[2] / s); })
        .def("__truediv__", [](const Vector3& v, float s) { return MakeVector3(v[0] / s, v[1] / s, v[2] / s); });
    py::implicitly_convertible<py::sequence, Vector3>();
}

void BindQuaternion(py::module_& module)
{
    py::class_<Quaternion>(module, "Quaternion")
        .def(py::init(
            [] {
                return Quaternion{{0, 0, 0, 0}};
            }))
        .def(py::init(
            [](float real, const Vector3& imag) {
                return Quaternion{{imag[0], imag[1], imag[2], real}};
            }))
        .def_property(
            "real", [](const Quaternion& q) { return q[3]; }, [](Quaternion& q, float real) { q[3] = real; })
        .def_property(
            "imag", [](Quaternion& q) -> Vector3& { return ImaginaryPart(q); },
            [](Quaternion& q, const Vector3& imag) { ImaginaryPart(q) = imag; })
        .def("Real", [](const Quaternion& q) { return q[3]; })
        .def("Imag", [](const Quaternion& q) { return MakeVector3(q[0], q[1], q[2]); })
        .def("__str__", &QuaternionToString)
        .def("__repr__", &QuaternionToString)
        .def(
            "__eq__",
            [](const Quaternion& a, const Quaternion& b)
            { return a[3] == b[3] && a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; },
            py::is_operator());
}

void BindIdArray(py::module_& module)
{
    py::class_<IdArray>(module, "IdArray", py::buffer_protocol())
        .def_buffer([](IdArray& ids)
                    { return py::buffer_info(ids.data, sizeof(Zuvo_GlobalId), "I", 1, {4}, {sizeof(Zuvo_GlobalId)}); })
        .def(py::init(
            [] {
                return IdArray{{0, 0, 0, 0}};
            }))
        .def(py::init(&IdArrayFromSequence))
        .def("__getitem__", [](const IdArray& ids, int i) { return ids[CheckedElementIndex(i, 4)]; })
        .def("__setitem__", [](IdArray& ids, int i, Zuvo_GlobalId value) { ids[CheckedElementIndex(i, 4)] = value; })
        .def("__len__", [](const IdArray&) { return 4; })
        .def("__str__", &IdArrayToString)
        .def("__repr__", &IdArrayToString)
        .def(
            "__eq__",
            [](const IdArray& a, const IdArray& b)
            { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3]; },
            py::is_operator());
    py::implicitly_convertible<py::sequence, IdArray>();
}
} // namespace

Vector<float, 3> ReadVector3(const py::handle& argument)
{
    PyObject* object = argument.ptr();
    if (PyFloat_Check(object))
    {
        const float value = static_cast<float>(PyFloat_AsDouble(object));
        return MakeVector3(value, value, value);
    }
    if (PyLong_Check(object))
    {
        int overflow = 0;
        const long long value = PyLong_AsLongLongAndOverflow(object, &overflow);
        if (overflow != 0 || value < INT_MIN || value > INT_MAX)
        {
            throw py::cast_error(CastErrorText);
        }
        const float number = static_cast<float>(static_cast<int>(value));
        return MakeVector3(number, number, number);
    }
    if (argument.is_none())
    {
        // As a missing value of a class is reported: a runtime error without a text.
        throw std::runtime_error("");
    }
    py::detail::make_caster<Vector3> caster;
    if (!caster.load(argument, true))
    {
        throw py::cast_error(CastErrorText);
    }
    return py::detail::cast_op<Vector3&>(caster);
}

void BindValueTypes(py::module_& module)
{
    BindVector3(module);
    BindQuaternion(module);
    BindIdArray(module);
}

} // namespace Zantiv::Zuvo
