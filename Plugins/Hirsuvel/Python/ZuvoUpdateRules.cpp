// The Python callables and the dictionary rules of zantiv_zuvo's update and select operations.
#include "Plugins/Hirsuvel/Python/ZuvoUpdateRules.h"

namespace py = pybind11;

namespace Zantiv::Zuvo
{

namespace
{
/// The truth of a predicate's result, as the binding layer reads a bool: None is false, otherwise the object
/// must have a numeric truth.
bool PredicateTruth(const py::object& result)
{
    PyObject* object = result.ptr();
    if (object == Py_True || object == Py_False)
    {
        return object == Py_True;
    }
    if (object == Py_None)
    {
        return false;
    }
    PyNumberMethods* number = Py_TYPE(object)->tp_as_number;
    if (number == nullptr || number->nb_bool == nullptr)
    {
        throw py::cast_error(CastErrorText);
    }
    const int truth = number->nb_bool(object);
    if (truth < 0)
    {
        throw py::error_already_set();
    }
    return truth != 0;
}

/// The callable's result for the one argument (no argument tuple is made); a Python error propagates.
py::object CallWithOne(py::handle callable, py::handle argument)
{
    PyObject* result = PyObject_CallOneArg(callable.ptr(), argument.ptr());
    if (result == nullptr)
    {
        throw py::error_already_set();
    }
    return py::reinterpret_steal<py::object>(result);
}

/// The dictionary's item for the particle's id as a Vector3; the item is released once read.
Vector<float, 3> FieldValue(const py::dict& field, Zuvo_GlobalId id)
{
    const py::object item = field[py::int_(id)];
    py::detail::make_caster<Vector<float, 3>> caster;
    if (!caster.load(item, true))
    {
        throw py::cast_error(CastErrorText);
    }
    return py::detail::cast_op<Vector<float, 3>&>(caster);
}
} // namespace

void PythonParticleUpdate::operator()(Zuvo_ParticleDescription& record)
{
    CallWithOne(callable, description.Hold(record));
    record = description.Get();
}

void PythonConstraintUpdate::operator()(Zuvo_ConstraintDescription& record)
{
    CallWithOne(callable, description.Hold(record));
    record = description.Get();
}

bool PythonParticleSelect::operator()(const Zuvo_ParticleDescription& record)
{
    return PredicateTruth(CallWithOne(predicate, description.Hold(record)));
}

bool PythonConstraintSelect::operator()(const Zuvo_ConstraintDescription& record)
{
    return PredicateTruth(CallWithOne(predicate, description.Hold(record)));
}

void ForceFieldRule::operator()(Zuvo_ParticleDescription& p) const
{
    if (p.mass == 0.0f)
    {
        return;
    }
    const Vector<float, 3> force = FieldValue(forces, p.id);
    const float scale = dt / p.mass;
    for (int k = 0; k < 3; ++k)
    {
        p.v[k] = p.v[k] + force[k] * scale;
    }
}

void ElasticForceFieldRule::operator()(Zuvo_ParticleDescription& p) const
{
    if (p.mass == 0.0f)
    {
        return;
    }
    const Vector<float, 3> target = FieldValue(targets, p.id);
    const float scale = a * b / p.mass;
    for (int k = 0; k < 3; ++k)
    {
        p.v[k] = p.v[k] + (target[k] - p.x[k]) * scale;
    }
}

} // namespace Zantiv::Zuvo
