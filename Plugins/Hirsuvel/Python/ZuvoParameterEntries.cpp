// Reading the entries of a physics script's parameter lists.
#include "Plugins/Hirsuvel/Python/ZuvoParameterEntries.h"

#include "Plugins/Hirsuvel/Python/HirsuvelWrapper.h"

#include <cstring>
#include <memory>
#include <string>

namespace Zantiv::Plugins::Hirsuvel
{
namespace py = pybind11;

namespace
{
using Parameter = ZuvoPythonContext::Parameter;
using Type = ZuvoPythonContext::ParameterType;

constexpr Type KnownTypes[] = {Type::Int,           Type::Float,           Type::Bool,      Type::String, Type::Enum,
                               Type::DataGenerator, Type::ChannelSelector, Type::RampCurve, Type::Time,   Type::Group,
                               Type::Separator};

/// Element k as T, converted as an argument of that type; a missing element is a failed conversion.
template <class T>
T Element(const py::tuple& entry, std::size_t k)
{
    if (k >= entry.size())
        throw py::cast_error("Unable to cast Python instance to C++ type (compile in debug mode for details)");
    return CastElement<T>(entry[k]);
}

/// An integer value: an int or a bool in the 32-bit range; a float is refused.
std::int32_t IntegerElement(const py::tuple& entry, std::size_t k)
{
    if (k < entry.size() && PyFloat_Check(entry[k].ptr()))
        throw py::cast_error("Unable to cast Python instance to C++ type (compile in debug mode for details)");
    return Element<std::int32_t>(entry, k);
}

/// Elements 3 and 4 as the soft minimum and maximum, when the entry has them both.
void ReadSoftRange(const py::tuple& entry, Parameter& parameter)
{
    if (entry.size() >= 5)
    {
        parameter.extraCount = 2;
        parameter.extra[0] = Element<float>(entry, 3);
        parameter.extra[1] = Element<float>(entry, 4);
    }
}

/// The selected index and the names from element 3 on; false for an entry without names. An index outside the
/// names (negative ones included) selects the first.
bool ReadEnum(const py::tuple& entry, Parameter& parameter)
{
    parameter.i = IntegerElement(entry, 2);
    for (std::size_t k = 3; k < entry.size(); ++k)
        parameter.enumNames.push_back(ElementText(entry[k]));
    if (parameter.i < 0 || std::size_t(parameter.i) >= parameter.enumNames.size())
        parameter.i = 0;
    return !parameter.enumNames.empty();
}

/// Triples (position, value, interpolation) from element 2 on; an incomplete last triple is ignored.
void ReadRampPoints(const py::tuple& entry, Parameter& parameter)
{
    const std::size_t count = (entry.size() - 2) / 3;
    for (std::size_t k = 0; k < count; ++k)
    {
        ZuvoPythonContext::RampCurvePoint point;
        point.position = Element<float>(entry, 2 + 3 * k);
        point.value = Element<float>(entry, 3 + 3 * k);
        point.interpolation = IntegerElement(entry, 4 + 3 * k);
        point.index = std::int32_t(k);
        parameter.rampPoints.push_back(point);
    }
}

/// Fills the values of the type from element 2 on; false when the entry cannot be a parameter of it.
bool ReadValues(const py::tuple& entry, Type type, Parameter& parameter)
{
    switch (type)
    {
    case Type::Int:
        parameter.i = IntegerElement(entry, 2);
        ReadSoftRange(entry, parameter);
        return true;
    case Type::Float:
        parameter.f = Element<float>(entry, 2);
        ReadSoftRange(entry, parameter);
        return true;
    case Type::Bool:
    case Type::Group:
        parameter.b = Element<bool>(entry, 2);
        return true;
    case Type::String:
        // A string entry without a value holds the empty text.
        parameter.s = entry.size() > 2 ? ElementText(entry[2]) : std::string();
        return true;
    case Type::Enum:
        return ReadEnum(entry, parameter);
    case Type::DataGenerator:
        parameter.dataGenerator = std::make_shared<ZuvoDataGeneratorContainer>();
        return true;
    case Type::ChannelSelector:
        parameter.i = 0;
        return true;
    case Type::RampCurve:
        ReadRampPoints(entry, parameter);
        return true;
    case Type::Time:
        parameter.f = Element<float>(entry, 2);
        return true;
    case Type::Separator:
        return true;
    case Type::Invalid:
        return false;
    }
    return false;
}
} // namespace

std::string ElementText(const py::handle& element)
{
    if (PyBytes_Check(element.ptr()))
        return std::string(PyBytes_AsString(element.ptr()), std::size_t(PyBytes_Size(element.ptr())));
    return py::str(element).cast<std::string>();
}

py::str DecodedText(const std::string& text)
{
    PyObject* decoded = PyUnicode_DecodeUTF8(text.data(), Py_ssize_t(text.size()), nullptr);
    if (decoded == nullptr)
        throw py::error_already_set();
    return py::reinterpret_steal<py::str>(decoded);
}

Parameter ParseParameterEntry(const py::tuple& entry)
{
    Parameter parameter;
    if (entry.is_none() || entry.size() < 2)
        return parameter;
    const std::string name = ElementText(entry[0]);
    const std::string typeText = ElementText(entry[1]);
    for (const Type type : KnownTypes)
    {
        if (typeText != ZuvoPythonContext::GetParameterTypeText(type))
            continue;
        Parameter read;
        read.name = name;
        if (ReadValues(entry, type, read))
        {
            read.type = type;
            return read;
        }
        return parameter;
    }
    return parameter;
}

} // namespace Zantiv::Plugins::Hirsuvel
