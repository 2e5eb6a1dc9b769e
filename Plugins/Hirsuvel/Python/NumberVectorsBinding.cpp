// FloatVector and IntVector of zantiv_hirsuvel: arrays of numbers that scripts make, with a length, element access
// and a text form. The module's methods that give number arrays return Python lists; these are types of their own
// so that the list conversion of plain arrays is left as it is.
#include "Plugins/Hirsuvel/Python/HirsuvelWrapper.h"

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Zantiv::Plugins::Hirsuvel
{
namespace py = pybind11;

namespace
{
template <class Number>
struct ScriptNumberVector
{
    std::vector<Number> values;
};

/// Element index; an index outside the array raises IndexError "index out of range: <index>", so that iteration
/// ends there.
template <class Number>
Number ElementAt(const ScriptNumberVector<Number>& vector, int index)
{
    if (index < 0 || std::size_t(index) >= vector.values.size())
        throw py::index_error("index out of range: " + std::to_string(index));
    return vector.values[std::size_t(index)];
}

/// "[a, b, ...]", each element as a stream writes it by default.
template <class Number>
std::string NumbersText(const ScriptNumberVector<Number>& vector)
{
    std::ostringstream text;
    text << "[";
    for (std::size_t i = 0; i < vector.values.size(); ++i)
        text << (i == 0 ? "" : ", ") << vector.values[i];
    text << "]";
    return text.str();
}

template <class Number>
void BindNumberVector(py::module_& module, const char* name)
{
    using Vector = ScriptNumberVector<Number>;
    py::class_<Vector>(module, name)
        .def(py::init<>())
        .def("__getitem__", &ElementAt<Number>)
        .def("__len__", [](const Vector& vector) { return vector.values.size(); })
        .def("__str__", &NumbersText<Number>)
        .def("__repr__", &NumbersText<Number>);
}
} // namespace

void BindNumberVectors(py::module_& module)
{
    BindNumberVector<float>(module, "FloatVector");
    BindNumberVector<int>(module, "IntVector");
}

} // namespace Zantiv::Plugins::Hirsuvel
