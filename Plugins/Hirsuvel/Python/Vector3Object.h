// The Python object of zantiv_hirsuvel's Vector3 and the pybind11 conversion of the plug-in's three-float vector to
// and from it. A Vector3 is a plain interpreter object (three floats inline, or a view of a vector another object
// owns), made and read without the binding library's per-instance bookkeeping, so that lists of 100k points cross
// quickly. Every source that binds or casts a Vector3 through pybind11 must include this header (HirsuvelWrapper.h
// does): a source that did not would instantiate pybind11's generic class conversion for the same type.
#pragma once

#include "Private/Hair/HairRecords.h"

#include <pybind11/pybind11.h>

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace Zantiv::Plugins::Hirsuvel
{

static_assert(std::is_trivially_copyable_v<::Zantiv::Hirsuvel::Vector3>, "a Vector3 is copied as plain floats");

/// What a view shows: a vector that another object holds, and that object (kept alive by the view; null when the
/// code that made the view keeps the vector alive).
struct Vector3Target
{
    ::Zantiv::Hirsuvel::Vector3* vector;
    PyObject* owner;
};

/// A Vector3 object: a vector of its own in storage.value or, when isView is set, a view, whose heap-held target's
/// address is kept in the first bytes of the same storage. 32 bytes with the object header: the allocation size
/// of the objects is what the time of a list of 100k points mostly goes to.
struct Vector3Object
{
    PyObject ob_base;
    union Storage
    {
        ::Zantiv::Hirsuvel::Vector3 value;
        unsigned char target[sizeof(Vector3Target*)];
    } storage;
    std::uint32_t isView;
};
static_assert(sizeof(Vector3Object) == 32, "a Vector3 object fills one 32-byte interpreter block");

/// The class zantiv_hirsuvel.Vector3; ready once BindVector3 has registered it.
extern PyTypeObject Vector3Type;

/// True for a Vector3 or an instance of a subclass of it.
inline bool IsVector3(PyObject* object)
{
    return PyObject_TypeCheck(object, &Vector3Type);
}

/// The target of a view (a Vector3 object with isView set).
inline Vector3Target& ViewTarget(const Vector3Object& view)
{
    Vector3Target* target = nullptr;
    std::memcpy(&target, view.storage.target, sizeof(target));
    return *target;
}

/// The vector a Vector3 object holds or shows; object must pass IsVector3.
inline ::Zantiv::Hirsuvel::Vector3& Vector3Value(PyObject* object)
{
    Vector3Object* vector = reinterpret_cast<Vector3Object*>(object);
    if (vector->isView == 0)
        return vector->storage.value;
    return *ViewTarget(*vector).vector;
}

/// A new Vector3 holding a copy of v; null with MemoryError set when the interpreter has no memory left.
inline PyObject* NewVector3(const ::Zantiv::Hirsuvel::Vector3& v)
{
    Vector3Object* object = PyObject_New(Vector3Object, &Vector3Type);
    if (object == nullptr)
        return nullptr;
    object->storage.value = v;
    object->isView = 0;
    return reinterpret_cast<PyObject*>(object);
}

/// A new Vector3 showing *v: reads and writes through it reach *v. owner, when not null, is the object that holds
/// *v and is kept alive while the view exists; without an owner the caller keeps *v alive. Null with MemoryError
/// set when the interpreter has no memory left.
PyObject* NewVector3View(::Zantiv::Hirsuvel::Vector3* v, PyObject* owner);

/// Items 0, 1 and 2 of a sequence, each through Python's float conversion; further items are ignored. False with
/// the Python error set when the sequence has fewer items (its own error, IndexError for a list) or an item has
/// no float conversion (RuntimeError "Unable to cast Python instance to C++ type (compile in debug mode for
/// details)").
bool Vector3FromSequence(PyObject* sequence, ::Zantiv::Hirsuvel::Vector3& v);

} // namespace Zantiv::Plugins::Hirsuvel

namespace pybind11::detail
{

/// Vector3 arguments take a Vector3 object and, with conversion, any sequence of three numbers (a sequence that
/// does not convert does not match) and None (which matches a pointer parameter as null and fails a value or
/// reference parameter with pybind11's reference_cast_error). Results are new Vector3 objects holding copies;
/// with the reference policies, views of the native vector (reference_internal keeps the parent alive).
template <>
class type_caster<::Zantiv::Hirsuvel::Vector3>
{
    using Vector3 = ::Zantiv::Hirsuvel::Vector3;

public:
    static constexpr auto name = const_name("zantiv_hirsuvel.Vector3");

    template <typename T>
    using cast_op_type = movable_cast_op_type<T>;

    bool load(handle source, bool convert)
    {
        PyObject* object = source.ptr();
        if (object == nullptr)
            return false;
        if (::Zantiv::Plugins::Hirsuvel::IsVector3(object))
        {
            pointer_ = &::Zantiv::Plugins::Hirsuvel::Vector3Value(object);
            return true;
        }
        if (!convert)
            return false;
        pointer_ = nullptr;
        if (object == Py_None)
            return true;
        if (!PySequence_Check(object) || !::Zantiv::Plugins::Hirsuvel::Vector3FromSequence(object, converted_))
        {
            PyErr_Clear();
            return false;
        }
        pointer_ = &converted_;
        return true;
    }

    static handle cast(const Vector3& v, return_value_policy policy, handle parent)
    {
        if (policy == return_value_policy::reference_internal)
            return ::Zantiv::Plugins::Hirsuvel::NewVector3View(const_cast<Vector3*>(&v), parent.ptr());
        if (policy == return_value_policy::reference)
            return ::Zantiv::Plugins::Hirsuvel::NewVector3View(const_cast<Vector3*>(&v), nullptr);
        return ::Zantiv::Plugins::Hirsuvel::NewVector3(v);
    }

    /// A temporary (a result by value, an element of a list returned by value) is always copied: a view of it
    /// would outlive it.
    static handle cast(Vector3&& v, return_value_policy, handle) { return ::Zantiv::Plugins::Hirsuvel::NewVector3(v); }

    static handle cast(const Vector3* v, return_value_policy policy, handle parent)
    {
        if (v == nullptr)
            return none().release();
        if (policy == return_value_policy::take_ownership || policy == return_value_policy::automatic)
        {
            PyObject* copy = ::Zantiv::Plugins::Hirsuvel::NewVector3(*v);
            delete v;
            return copy;
        }
        if (policy == return_value_policy::copy || policy == return_value_policy::move)
            return ::Zantiv::Plugins::Hirsuvel::NewVector3(*v);
        return cast(*v, policy == return_value_policy::reference_internal ? policy : return_value_policy::reference,
                    parent);
    }

    operator Vector3*() { return pointer_; }
    operator Vector3&()
    {
        if (pointer_ == nullptr)
            throw reference_cast_error();
        return *pointer_;
    }
    operator Vector3&&() &&
    {
        if (pointer_ == nullptr)
            throw reference_cast_error();
        return std::move(*pointer_);
    }

private:
    /// The loaded vector: the Vector3 object's own storage, or converted_ for a converted sequence.
    Vector3* pointer_ = nullptr;
    Vector3 converted_;
};

} // namespace pybind11::detail
