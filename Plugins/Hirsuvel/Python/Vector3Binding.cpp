// Vector3 of zantiv_hirsuvel: the three-float vector of points and directions, with indexing, its text form, a few
// operators, the buffer protocol and the implicit conversion of any sequence of three numbers. The class is written
// against the interpreter's own interface (Vector3Object.h says why); its arguments convert as pybind11's would.
#include "Plugins/Hirsuvel/Python/BindingErrors.h"
#include "Plugins/Hirsuvel/Python/HirsuvelWrapper.h"
#include "Plugins/Hirsuvel/Python/Vector3Object.h"

#include <cstring>
#include <new>
#include <sstream>
#include <string>

namespace Zantiv::Plugins::Hirsuvel
{
namespace py = pybind11;
using Vector3 = ::Zantiv::Hirsuvel::Vector3;

PyTypeObject Vector3Type{};

namespace Vector3Slots
{
namespace
{
const char* const ComponentCastErrorText =
    "Unable to cast Python instance to C++ type (compile in debug mode for details)";
const char* const SelfAndVector = "(self: zantiv_hirsuvel.Vector3, arg0: zantiv_hirsuvel.Vector3) -> "
                                  "zantiv_hirsuvel.Vector3";
const char* const SelfAndNumber = "(self: zantiv_hirsuvel.Vector3, arg0: float) -> zantiv_hirsuvel.Vector3";

/// An operand of declared type Vector3: a Vector3, or with the implicit conversion any sequence of three numbers.
/// False, with no Python error pending, for anything else.
bool LoadVector(PyObject* object, Vector3& v)
{
    py::detail::make_caster<Vector3> caster;
    if (!caster.load(object, true) || static_cast<Vector3*>(caster) == nullptr)
        return false;
    v = *static_cast<Vector3*>(caster);
    return true;
}

/// An operand of declared type float (with conversion: ints and objects with a float conversion).
bool LoadNumber(PyObject* object, float& value)
{
    py::detail::make_caster<float> caster;
    if (!caster.load(object, true))
        return false;
    value = caster;
    return true;
}

/// An index of declared type int (a float is refused); false with no Python error pending when it is not one.
bool LoadIndex(PyObject* object, int& index)
{
    py::detail::make_caster<int> caster;
    if (!caster.load(object, true))
        return false;
    index = caster;
    return true;
}

/// The index as a component index: an index outside 0..2, every negative one included, sets IndexError
/// "index out of range: <index>" and gives false.
bool CheckIndex(long long index)
{
    if (index >= 0 && index <= 2)
        return true;
    PyErr_SetString(PyExc_IndexError, ("index out of range: " + std::to_string(index)).c_str());
    return false;
}

PyObject* Made(float x, float y, float z)
{
    return NewVector3(Vector3(x, y, z));
}

// Construction.

PyObject* New(PyTypeObject* type, PyObject*, PyObject*)
{
    PyObject* self = type->tp_alloc(type, 0);
    if (self == nullptr)
        return nullptr;
    Vector3Object* object = reinterpret_cast<Vector3Object*>(self);
    object->storage.value = Vector3(0.0f, 0.0f, 0.0f);
    object->isView = 0;
    return self;
}

/// Three numbers: exact floats on the first pass, any number with conversion on the second, as the overloads of a
/// bound constructor are tried.
bool LoadComponents(PyObject* arguments, bool convert, Vector3& v)
{
    for (int k = 0; k < 3; ++k)
    {
        py::detail::make_caster<float> caster;
        if (!caster.load(PyTuple_GET_ITEM(arguments, k), convert))
            return false;
        v[k] = caster;
    }
    return true;
}

int RefuseConstruction(PyObject* arguments)
{
    SetIncompatibleArguments("__init__",
                             {"zantiv_hirsuvel.Vector3()",
                              "zantiv_hirsuvel.Vector3(arg0: float, arg1: float, arg2: float)",
                              "zantiv_hirsuvel.Vector3(arg0: Sequence)"},
                             nullptr, &PyTuple_GET_ITEM(arguments, 0), PyTuple_GET_SIZE(arguments), true);
    return -1;
}

/// Vector3() is zero, Vector3(x, y, z) and Vector3(sequence) as their declared types convert; no keywords.
int Init(PyObject* self, PyObject* arguments, PyObject* keywords)
{
    if (keywords != nullptr && PyDict_GET_SIZE(keywords) != 0)
        return RefuseConstruction(arguments);
    Vector3 v(0.0f, 0.0f, 0.0f);
    switch (PyTuple_GET_SIZE(arguments))
    {
    case 0:
        break;
    case 1:
        if (!PySequence_Check(PyTuple_GET_ITEM(arguments, 0)))
            return RefuseConstruction(arguments);
        if (!Vector3FromSequence(PyTuple_GET_ITEM(arguments, 0), v))
            return -1;
        break;
    case 3:
        if (!LoadComponents(arguments, false, v) && !LoadComponents(arguments, true, v))
            return RefuseConstruction(arguments);
        break;
    default:
        return RefuseConstruction(arguments);
    }
    Vector3Value(self) = v;
    return 0;
}

void Dealloc(PyObject* self)
{
    const Vector3Object& object = *reinterpret_cast<Vector3Object*>(self);
    if (object.isView != 0)
    {
        Vector3Target* target = &ViewTarget(object);
        Py_XDECREF(target->owner);
        delete target;
    }
    Py_TYPE(self)->tp_free(self);
}

// Sequence and mapping slots.

Py_ssize_t Length(PyObject*)
{
    return 3;
}

PyObject* Item(PyObject* self, Py_ssize_t index)
{
    if (!CheckIndex(index))
        return nullptr;
    return PyFloat_FromDouble(Vector3Value(self)[int(index)]);
}

PyObject* Subscript(PyObject* self, PyObject* key)
{
    int index = 0;
    if (!LoadIndex(key, index))
        return SetIncompatibleArguments("__getitem__", {"(self: zantiv_hirsuvel.Vector3, arg0: int) -> float"}, self,
                                        &key, 1);
    return Item(self, index);
}

int RefuseDeletion()
{
    PyErr_SetString(PyExc_TypeError, "'zantiv_hirsuvel.Vector3' object doesn't support item deletion");
    return -1;
}

int AssignSubscript(PyObject* self, PyObject* key, PyObject* value)
{
    if (value == nullptr)
        return RefuseDeletion();
    int index = 0;
    float component = 0.0f;
    if (!LoadIndex(key, index) || !LoadNumber(value, component))
    {
        PyObject* const arguments[] = {key, value};
        SetIncompatibleArguments("__setitem__", {"(self: zantiv_hirsuvel.Vector3, arg0: int, arg1: float) -> None"},
                                 self, arguments, 2);
        return -1;
    }
    if (!CheckIndex(index))
        return -1;
    Vector3Value(self)[index] = component;
    return 0;
}

int AssignItem(PyObject* self, Py_ssize_t index, PyObject* value)
{
    if (value == nullptr)
        return RefuseDeletion();
    PyObject* key = PyLong_FromSsize_t(index);
    if (key == nullptr)
        return -1;
    const int result = AssignSubscript(self, key, value);
    Py_DECREF(key);
    return result;
}

// Text form: "[x, y, z]", each as a stream writes a float by default.

PyObject* Text(PyObject* self)
{
    try
    {
        const Vector3& v = Vector3Value(self);
        std::ostringstream text;
        text << "[" << v[0] << ", " << v[1] << ", " << v[2] << "]";
        const std::string written = text.str();
        return PyUnicode_FromStringAndSize(written.data(), Py_ssize_t(written.size()));
    }
    catch (...)
    {
        SetErrorOfCurrentException();
        return nullptr;
    }
}

// Comparison: __eq__ only, an operator method (NotImplemented for an operand that is no vector); != is the
// inverse of == as Python's default __ne__ makes it.

PyObject* Compare(PyObject* self, PyObject* other, int operation)
{
    Vector3 b;
    if ((operation != Py_EQ && operation != Py_NE) || !LoadVector(other, b))
        Py_RETURN_NOTIMPLEMENTED;
    const Vector3& a = Vector3Value(self);
    const bool equal = a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
    return PyBool_FromLong(equal == (operation == Py_EQ));
}

// Number slots. Only the left operand's methods exist (no reflected __add__, __sub__ or __truediv__), except
// __rmul__; a wrong operand of those methods is a TypeError, of the in-place operators NotImplemented.

PyObject* Add(PyObject* left, PyObject* right)
{
    Vector3 b;
    if (!IsVector3(left))
        Py_RETURN_NOTIMPLEMENTED;
    if (!LoadVector(right, b))
        return SetIncompatibleArguments("__add__", {SelfAndVector}, left, &right, 1);
    const Vector3& a = Vector3Value(left);
    return Made(a[0] + b[0], a[1] + b[1], a[2] + b[2]);
}

PyObject* Subtract(PyObject* left, PyObject* right)
{
    Vector3 b;
    if (!IsVector3(left))
        Py_RETURN_NOTIMPLEMENTED;
    if (!LoadVector(right, b))
        return SetIncompatibleArguments("__sub__", {SelfAndVector}, left, &right, 1);
    const Vector3& a = Vector3Value(left);
    return Made(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

PyObject* Multiply(PyObject* left, PyObject* right)
{
    const bool vectorOnLeft = IsVector3(left);
    PyObject* vector = vectorOnLeft ? left : right;
    PyObject* number = vectorOnLeft ? right : left;
    float s = 0.0f;
    if (!LoadNumber(number, s))
        return SetIncompatibleArguments(vectorOnLeft ? "__mul__" : "__rmul__", {SelfAndNumber}, vector, &number, 1);
    const Vector3& v = Vector3Value(vector);
    return Made(s * v[0], s * v[1], s * v[2]);
}

PyObject* Divide(PyObject* left, PyObject* right)
{
    float s = 0.0f;
    if (!IsVector3(left))
        Py_RETURN_NOTIMPLEMENTED;
    if (!LoadNumber(right, s))
        return SetIncompatibleArguments("__truediv__", {SelfAndNumber}, left, &right, 1);
    const Vector3& v = Vector3Value(left);
    return Made(v[0] / s, v[1] / s, v[2] / s);
}

/// Adds the number to each component in place and gives a new vector holding a copy of the result.
PyObject* AddInPlace(PyObject* self, PyObject* number)
{
    float s = 0.0f;
    if (!LoadNumber(number, s))
        Py_RETURN_NOTIMPLEMENTED;
    Vector3& v = Vector3Value(self);
    for (int k = 0; k < 3; ++k)
        v[k] += s;
    return NewVector3(v);
}

/// Multiplies each component by the number in place and gives a new vector holding a copy of the result.
PyObject* MultiplyInPlace(PyObject* self, PyObject* number)
{
    float s = 0.0f;
    if (!LoadNumber(number, s))
        Py_RETURN_NOTIMPLEMENTED;
    Vector3& v = Vector3Value(self);
    for (int k = 0; k < 3; ++k)
        v[k] *= s;
    return NewVector3(v);
}

// Methods.

PyObject* Dot(PyObject* self, PyObject* other)
{
    Vector3 b;
    if (!LoadVector(other, b))
        return SetIncompatibleArguments(
            "Dot", {"(self: zantiv_hirsuvel.Vector3, arg0: zantiv_hirsuvel.Vector3) -> float"}, self, &other, 1);
    const Vector3& a = Vector3Value(self);
    return PyFloat_FromDouble(a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
}

PyObject* LengthSquared(PyObject* self, PyObject*)
{
    const Vector3& v = Vector3Value(self);
    return PyFloat_FromDouble(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// Buffer: one dimension of three writable 4-byte floats over the vector's own storage.

const Py_ssize_t BufferShape[1] = {3};
const Py_ssize_t BufferStrides[1] = {Py_ssize_t(sizeof(float))};

int GetBuffer(PyObject* self, Py_buffer* view, int flags)
{
    if (PyBuffer_FillInfo(view, self, Vector3Value(self).data(), Py_ssize_t(sizeof(Vector3)), 0, flags) < 0)
        return -1;
    view->itemsize = Py_ssize_t(sizeof(float));
    view->format = (flags & PyBUF_FORMAT) == PyBUF_FORMAT ? const_cast<char*>("f") : nullptr;
    view->shape = (flags & PyBUF_ND) == PyBUF_ND ? const_cast<Py_ssize_t*>(BufferShape) : nullptr;
    view->strides = (flags & PyBUF_STRIDES) == PyBUF_STRIDES ? const_cast<Py_ssize_t*>(BufferStrides) : nullptr;
    return 0;
}

PyMethodDef Methods[] = {
    {"Dot", &Dot, METH_O, "Dot(self, other: Vector3) -> float"},
    {"LengthSquared", &LengthSquared, METH_NOARGS, "LengthSquared(self) -> float"},
    {nullptr, nullptr, 0, nullptr},
};

PySequenceMethods SequenceSlots{};
PyMappingMethods MappingSlots{};
PyNumberMethods NumberSlots{};
PyBufferProcs BufferSlots{};

void FillSlots()
{
    SequenceSlots.sq_length = &Length;
    SequenceSlots.sq_item = &Item;
    SequenceSlots.sq_ass_item = &AssignItem;
    MappingSlots.mp_length = &Length;
    MappingSlots.mp_subscript = &Subscript;
    MappingSlots.mp_ass_subscript = &AssignSubscript;
    NumberSlots.nb_add = &Add;
    NumberSlots.nb_subtract = &Subtract;
    NumberSlots.nb_multiply = &Multiply;
    NumberSlots.nb_true_divide = &Divide;
    NumberSlots.nb_inplace_add = &AddInPlace;
    NumberSlots.nb_inplace_multiply = &MultiplyInPlace;
    BufferSlots.bf_getbuffer = &GetBuffer;
}

void FillType(PyTypeObject& type)
{
    FillSlots();
    Py_SET_REFCNT(reinterpret_cast<PyObject*>(&type), 1);
    type.tp_name = "zantiv_hirsuvel.Vector3";
    type.tp_doc = "Three floats x, y, z: a point, a direction or a barycentric coordinate.";
    type.tp_basicsize = Py_ssize_t(sizeof(Vector3Object));
    type.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
    type.tp_new = &New;
    type.tp_init = &Init;
    type.tp_dealloc = &Dealloc;
    type.tp_repr = &Text;
    type.tp_str = &Text;
    type.tp_hash = &PyObject_HashNotImplemented;
    type.tp_richcompare = &Compare;
    type.tp_methods = Methods;
    type.tp_as_sequence = &SequenceSlots;
    type.tp_as_mapping = &MappingSlots;
    type.tp_as_number = &NumberSlots;
    type.tp_as_buffer = &BufferSlots;
}
} // namespace
} // namespace Vector3Slots

PyObject* NewVector3View(Vector3* v, PyObject* owner)
{
    Vector3Target* target = new (std::nothrow) Vector3Target{v, owner};
    Vector3Object* object = target != nullptr ? PyObject_New(Vector3Object, &Vector3Type) : nullptr;
    if (object == nullptr)
    {
        delete target;
        return PyErr_NoMemory();
    }
    std::memcpy(object->storage.target, &target, sizeof(target));
    object->isView = 1;
    Py_XINCREF(owner);
    return reinterpret_cast<PyObject*>(object);
}

bool Vector3FromSequence(PyObject* sequence, Vector3& v)
{
    for (int k = 0; k < 3; ++k)
    {
        PyObject* item = PySequence_GetItem(sequence, k);
        if (item == nullptr)
            return false;
        PyObject* number = PyNumber_Float(item);
        Py_DECREF(item);
        if (number == nullptr)
        {
            PyErr_SetString(PyExc_RuntimeError, Vector3Slots::ComponentCastErrorText);
            return false;
        }
        v[k] = float(PyFloat_AS_DOUBLE(number));
        Py_DECREF(number);
    }
    return true;
}

void BindVector3(py::module_& module)
{
    if ((Vector3Type.tp_flags & Py_TPFLAGS_READY) == 0)
    {
        Vector3Slots::FillType(Vector3Type);
        if (PyType_Ready(&Vector3Type) < 0)
            throw py::error_already_set();
    }
    module.add_object("Vector3", reinterpret_cast<PyObject*>(&Vector3Type));
}

} // namespace Zantiv::Plugins::Hirsuvel
