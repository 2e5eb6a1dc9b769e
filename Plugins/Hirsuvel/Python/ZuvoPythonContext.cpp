// The physics script's context: its entry points, its solver, its parameters and the call of its Evaluate.
#include "Plugins/Hirsuvel/Python/ZuvoPythonContext.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Plugins/Hirsuvel/Python/HirsuvelWrapper.h"
#include "Plugins/Hirsuvel/Python/PythonObjects.h"
#include "Plugins/Hirsuvel/Python/ZuvoParameterEntries.h"
#include "Plugins/Hirsuvel/Python/ZuvoPythonObjects.h"

#include <stdexcept>

namespace Zantiv::Plugins::Hirsuvel
{
namespace py = pybind11;

namespace
{
constexpr const char* DefaultParametersName = "ZuvoDefaultParameters";
constexpr const char* OldDefaultParametersName = "inputParams";
constexpr Zuvo_ParticleInformation AllParticleInformation = static_cast<Zuvo_ParticleInformation>(0x7fffffff);
constexpr Zuvo_ConstraintInformation AllConstraintInformation = static_cast<Zuvo_ConstraintInformation>(0x7fffffff);

bool IsSet(const py::object& object)
{
    return object && !object.is_none();
}

/// The entry k of a parameter list as a tuple (a tuple as it is, another sequence converted); None stays None.
py::object EntryTuple(const py::object& list, std::size_t k)
{
    PyObject* item = PySequence_GetItem(list.ptr(), Py_ssize_t(k));
    if (item == nullptr)
        throw py::error_already_set();
    const py::object element = py::reinterpret_steal<py::object>(item);
    if (element.is_none() || py::isinstance<py::tuple>(element))
        return element;
    return py::tuple(element);
}

/// The length of a parameter list; a list without one raises "Unable to compute length of object".
std::size_t ListLength(const py::object& list)
{
    const Py_ssize_t length = PyObject_Length(list.ptr());
    if (length < 0)
    {
        PyErr_Clear();
        throw std::runtime_error("Unable to compute length of object");
    }
    return std::size_t(length);
}

/// The script's result as a truth value: True, or a number that is not 0; False and None are false.
bool ResultTruth(const py::object& result)
{
    return !result.is_none() && CastElement<bool>(result);
}

/// The value a parameter hands the script; empty for a Separator, which hands none.
py::object ParameterValue(const ZuvoPythonContext::Parameter& p)
{
    using Type = ZuvoPythonContext::ParameterType;
    const auto reference = py::return_value_policy::reference;
    switch (p.type)
    {
    case Type::Int:
    case Type::ChannelSelector:
        return py::int_(p.i);
    case Type::Float:
    case Type::Time:
        return py::float_(p.f);
    case Type::Bool:
    case Type::Group:
        return py::bool_(p.b);
    case Type::String:
        return DecodedText(p.s);
    case Type::Enum:
        if (!(p.i >= 0 && p.i < int(p.enumNames.size())))
            RaiseAssertFailure<std::logic_error>("p.i >= 0 && p.i < int( p.enumNames.size() )", "", ZANTIV_LOCATION);
        return DecodedText(p.enumNames[std::size_t(p.i)]);
    case Type::DataGenerator:
        return p.dataGenerator ? py::cast(&p.dataGenerator->generator, reference) : py::none();
    case Type::RampCurve:
        return p.rampFunction ? py::cast(p.rampFunction.get(), reference) : py::none();
    case Type::Separator:
        return py::object();
    case Type::Invalid:
        break;
    }
    RaiseAssertFailure<std::logic_error>("false", "", ZANTIV_LOCATION);
}
} // namespace

const char* ZuvoPythonContext::GetParameterTypeText(ParameterType type)
{
    switch (type)
    {
    case ParameterType::Int:
        return "int";
    case ParameterType::Float:
        return "float";
    case ParameterType::Bool:
        return "bool";
    case ParameterType::String:
        return "string";
    case ParameterType::DataGenerator:
        return "DataGenerator";
    case ParameterType::Enum:
        return "enum";
    case ParameterType::ChannelSelector:
        return "ChannelSelector";
    case ParameterType::RampCurve:
        return "RampCurve";
    case ParameterType::Time:
        return "time";
    case ParameterType::Group:
        return "Group";
    case ParameterType::Separator:
        return "Separator";
    case ParameterType::Invalid:
        break;
    }
    return "Invalid";
}

ZuvoPythonContext::ZuvoPythonContext()
{
    ScopedPythonLock lock;
    objects_ = std::make_unique<ZuvoObjects>();
}

ZuvoPythonContext::~ZuvoPythonContext()
{
    ReleasePythonRecord(objects_);
}

void ZuvoPythonContext::Reset()
{
    parameters_.clear();
    simulator_.ClearPolygonMeshes();
    solver_.reset();
    {
        ScopedPythonLock lock;
        objects_ = std::make_unique<ZuvoObjects>();
    }
    PythonContext::Reset();
}

bool ZuvoPythonContext::IsInitialized() const
{
    ScopedPythonLock lock;
    return PythonContext::IsInitialized() && IsSet(objects_->evaluate);
}

bool ZuvoPythonContext::InitializePythonObjects()
{
    ScopedPythonLock lock;
    py::dict names = GetObjects().globals;
    // Everything is read first and taken over at the end: a script that fails here leaves the context as it was.
    py::object defaultParameters;
    if (names.contains(DefaultParametersName))
    {
        defaultParameters = names[DefaultParametersName];
    }
    else
    {
        ZANTIV_LOG_INFO("Python script has no '{}'; falling back to old parameters list name", DefaultParametersName);
        // A script without either name fails here with the look-up's KeyError.
        defaultParameters = names[OldDefaultParametersName];
    }
    if (defaultParameters.is_none())
        ZANTIV_LOG_ERROR("Python script default parameter list is not set");
    py::object evaluate = objects_->evaluate;
    if (names.contains("Evaluate"))
        evaluate = names["Evaluate"];
    if (!IsSet(evaluate))
        ZANTIV_LOG_ERROR("Python script has no method 'Evaluate'");

    std::shared_ptr<Zuvo::Solver> solver;
    if (names.contains("_solver") && !py::object(names["_solver"]).is_none())
        solver = CastElement<std::shared_ptr<Zuvo::Solver>>(names["_solver"]);
    if (!solver)
    {
        solver = std::make_shared<Zuvo::Solver>();
        names["_solver"] = py::cast(solver);
    }
    objects_->defaultParameters = std::move(defaultParameters);
    objects_->evaluate = std::move(evaluate);
    objects_->names = names;
    solver_ = std::move(solver);
    return true;
}

bool ZuvoPythonContext::Evaluate(double time, bool reset, bool topologyChanged)
{
    ScopedPythonLock lock;
    ZuvoObjects& objects = *objects_;
    if (!IsSet(objects.evaluate))
        return false;
    bool succeeded = false;
    try
    {
        objects.parametersDict.clear();
        for (std::size_t k = 0; k < parameters_.size(); ++k)
            SetParameterPythonObjects(unsigned(k));
        py::dict(objects.names)["inputParamsDict"] = objects.parametersDict;
        const py::object result =
            objects.evaluate(py::cast(&simulator_, py::return_value_policy::reference), time, reset, topologyChanged,
                             objects.parametersDict, py::cast(&stateCapture_, py::return_value_policy::reference));
        succeeded = ResultTruth(result);
    }
    catch (const std::exception& e)
    {
        ZANTIV_LOG_ERROR("{}", e.what());
    }
    simulator_.FlushPointWrites();
    return succeeded;
}

void ZuvoPythonContext::CreateStateCapture()
{
    if (!solver_)
        return;
    stateCapture_ = solver_->CreateCapture(nullptr, nullptr, false, false);
}

bool ZuvoPythonContext::ApplyStateCapture()
{
    if (!HasStateCapture() || !solver_)
        return true;
    return solver_->UpdateObjectsFromCapture(stateCapture_, AllParticleInformation, AllConstraintInformation, true,
                                             true);
}

void ZuvoPythonContext::CreateParametersFromPythonTuple(std::string* typesList)
{
    parameters_.clear();
    ScopedPythonLock lock;
    const py::object list = objects_->defaultParameters;
    if (!IsSet(list))
        return;
    try
    {
        for (std::size_t k = 0; k < ListLength(list); ++k)
        {
            try
            {
                const py::object entry = EntryTuple(list, k);
                const Parameter parameter =
                    entry.is_none() ? Parameter() : ParseParameterEntry(py::reinterpret_borrow<py::tuple>(entry));
                if (parameter.type == ParameterType::Invalid)
                {
                    ZANTIV_LOG_WARNING("Invalid parameter list entry in Python script");
                    continue;
                }
                if (FindParameter(parameter.name) != -1)
                {
                    ZANTIV_LOG_WARNING("Duplicated parameter found in Python script: '{}'", parameter.name);
                    continue;
                }
                parameters_.push_back(parameter);
                if (typesList != nullptr)
                    *typesList += parameter.name + "," + ElementText(py::tuple(entry)[1]) + ", ";
            }
            catch (const std::exception& e)
            {
                ZANTIV_LOG_ERROR("{}", e.what());
                ZANTIV_LOG_WARNING("Invalid parameter list entry in Python script");
            }
        }
    }
    catch (const std::exception& e)
    {
        ZANTIV_LOG_ERROR("{}", e.what());
    }
}

int ZuvoPythonContext::FindParameter(std::string_view name) const
{
    for (std::size_t k = 0; k < parameters_.size(); ++k)
    {
        if (parameters_[k].name == name)
            return int(k);
    }
    return -1;
}

void ZuvoPythonContext::SetParameterPythonObjects(unsigned index)
{
    const Parameter& parameter = parameters_.at(index);
    const py::object value = ParameterValue(parameter);
    if (value)
        objects_->parametersDict[DecodedText(parameter.name)] = value;
}

} // namespace Zantiv::Plugins::Hirsuvel
