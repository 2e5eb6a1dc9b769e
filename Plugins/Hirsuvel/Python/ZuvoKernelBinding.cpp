// User OpenCL kernels in zantiv_zuvo: the Solver methods that build them and the class KernelHandle, whose scalar
// and buffer arguments (all but argument 0, which the solver fills with the descriptions) scripts set.
#include "Plugins/Hirsuvel/Python/ZuvoModule.h"

#include <pybind11/stl.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace py = pybind11;

namespace Zantiv::Zuvo
{

namespace
{
const char* const FirstArgumentText =
    "First kernel argument contains ParticleDescription data and cannot be set explicitly";

unsigned SettableIndex(unsigned index)
{
    if (index == 0)
    {
        throw std::runtime_error(FirstArgumentText);
    }
    return index;
}

template <class Value>
void SetScalar(const KernelHandle& kernel, unsigned index, Value value)
{
    static_assert(sizeof(Value) == 4, "kernel scalars are 4 bytes");
    kernel.SetArg(SettableIndex(index), sizeof(Value), &value);
}

/// Binds the elements as one contiguous buffer; the byte size must fit 32 bits.
template <class Element>
void SetBuffer(const KernelHandle& kernel, unsigned index, const std::vector<Element>& elements)
{
    const std::uint64_t bytes = static_cast<std::uint64_t>(elements.size()) * sizeof(Element);
    if (bytes > std::numeric_limits<std::uint32_t>::max())
    {
        throw std::length_error("Kernel buffer argument larger than 4 GiB");
    }
    kernel.SetBufferArg(SettableIndex(index), static_cast<unsigned>(bytes),
                        elements.empty() ? nullptr : elements.data());
}

void SetParticleBuffer(const KernelHandle& kernel, unsigned index, const std::vector<ParticleDescriptionValue>& values)
{
    std::vector<Zuvo_ParticleDescription> records;
    records.reserve(values.size());
    for (const auto& value : values)
    {
        records.push_back(value.record);
    }
    SetBuffer(kernel, index, records);
}

/// A 32-bit int: a Python int in range, not a float.
std::int32_t ArgumentInt(const py::handle& value)
{
    int overflow = 0;
    const long long number = PyLong_Check(value.ptr()) ? PyLong_AsLongLongAndOverflow(value.ptr(), &overflow) : 0;
    if (!PyLong_Check(value.ptr()) || overflow != 0 || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max())
    {
        throw py::cast_error(CastErrorText);
    }
    return static_cast<std::int32_t>(number);
}

/// A 32-bit float: any Python number.
float ArgumentFloat(const py::handle& value)
{
    if (!PyNumber_Check(value.ptr()) || PyComplex_Check(value.ptr()))
    {
        throw py::cast_error(CastErrorText);
    }
    const double number = PyFloat_AsDouble(value.ptr());
    if (number == -1.0 && PyErr_Occurred() != nullptr)
    {
        PyErr_Clear();
        throw py::cast_error(CastErrorText);
    }
    return static_cast<float>(number);
}

/// True, False, None (false) or a number (zero false).
bool ArgumentTruth(const py::handle& value)
{
    PyObject* object = value.ptr();
    if (object == Py_None)
    {
        return false;
    }
    if (!PyBool_Check(object) && !(PyNumber_Check(object) && !PyComplex_Check(object)))
    {
        throw py::cast_error(CastErrorText);
    }
    return PyObject_IsTrue(object) == 1;
}

std::string LowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// Sets argument i from values[i] as types[i] says, position by position; what was set before a failure stays.
void SetTypedArguments(const KernelHandle& kernel, const std::vector<std::string>& types, const py::list& values)
{
    if (types.size() != values.size())
    {
        throw std::runtime_error("Kernel argument types and values lists must have the same length");
    }
    for (std::size_t i = 0; i < types.size(); ++i)
    {
        const std::string type = LowerCase(types[i]);
        const unsigned index = static_cast<unsigned>(i);
        if (type.empty() || type == "default" || type == "none")
        {
            continue;
        }
        if (type != "int" && type != "float" && type != "bool")
        {
            throw std::runtime_error("Unknown kernel argument type");
        }
        SettableIndex(index);
        if (type == "int")
        {
            SetScalar(kernel, index, ArgumentInt(values[i]));
        }
        else if (type == "float")
        {
            SetScalar(kernel, index, ArgumentFloat(values[i]));
        }
        else
        {
            SetScalar(kernel, index, static_cast<std::int32_t>(ArgumentTruth(values[i]) ? 1 : 0));
        }
    }
}
} // namespace

void AddKernelMethods(SolverClass& solver)
{
    solver
        .def(
            "CreateKernel",
            [](const Solver& s, const std::string& source, bool useBuiltInHeaders)
            { return s.CreateKernel(source, useBuiltInHeaders); },
            py::arg("source") = std::string(), py::arg("useBuiltInHeaders") = true, "docs")
        .def(
            "CreateKernel",
            [](const Solver& s, const std::string& source, const std::string& kernelName, bool useBuiltInHeaders)
            { return s.CreateKernel(source, kernelName, useBuiltInHeaders); },
            py::arg("source") = std::string(), py::arg("kernelName") = std::string(),
            py::arg("useBuiltInHeaders") = true, "docs");
}

void BindKernelHandle(py::module_& module)
{
    using Vector3 = Vector<float, 3>;
    using Quaternion = QuaternionT<float>;
    const char* const deprecated = "Deprecated, will be removed";
    py::class_<KernelHandle>(module, "KernelHandle")
        .def("SetArg", [](const KernelHandle& k, unsigned index, std::int32_t value) { SetScalar(k, index, value); })
        .def("SetArg", [](const KernelHandle& k, unsigned index, float value) { SetScalar(k, index, value); })
        .def("SetBufferArg", [](const KernelHandle& k, unsigned index, const std::vector<std::int32_t>& values)
             { SetBuffer(k, index, values); })
        .def("SetBufferArg", [](const KernelHandle& k, unsigned index, const std::vector<float>& values)
             { SetBuffer(k, index, values); })
        .def("SetBufferArg", [](const KernelHandle& k, unsigned index, const std::vector<Vector3>& values)
             { SetBuffer(k, index, values); })
        .def("SetBufferArg", &SetParticleBuffer)
        .def("SetBufferArg", [](const KernelHandle& k, unsigned index,
                                const std::vector<Zuvo_ConstraintDescription>& values) { SetBuffer(k, index, values); })
        .def("SetBufferArg", [](const KernelHandle& k, unsigned index, const std::vector<Quaternion>& values)
             { SetBuffer(k, index, values); })
        .def(
            "SetBufferArgFloat",
            [](const KernelHandle& k, unsigned index, const std::vector<float>& values)
            { SetBuffer(k, index, values); },
            deprecated)
        .def(
            "SetBufferArgVector3",
            [](const KernelHandle& k, unsigned index, const std::vector<Vector3>& values)
            { SetBuffer(k, index, values); },
            deprecated)
        .def(
            "SetBufferArgQuaternion",
            [](const KernelHandle& k, unsigned index, const std::vector<Quaternion>& values)
            { SetBuffer(k, index, values); },
            deprecated)
        .def("SetArgs", &SetTypedArguments)
        .def("ReleaseBuffers", &KernelHandle::ReleaseBuffers);
}

} // namespace Zantiv::Zuvo
