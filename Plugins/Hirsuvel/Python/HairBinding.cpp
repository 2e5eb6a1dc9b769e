// IHair of zantiv_hirsuvel and the enumerations it takes: scripts read and write a hair's strand points, ids and
// data channels. Refusals of the hair give neutral values, never Python errors.
#include "Plugins/Hirsuvel/Python/HirsuvelWrapper.h"

#include "NativeTools/Log.h"
#include "NativeTools/StringTools.h"
#include "Private/Hair/IHair.h"
#include "Private/ZuvoHairSimulator.h"

#include <pybind11/stl.h>

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

namespace Zantiv::Plugins::Hirsuvel
{
namespace py = pybind11;
using ::Zantiv::Hirsuvel::IHair;
using ::Zantiv::Hirsuvel::StrandChannelName;
using ::Zantiv::Hirsuvel::Vector3;
using DataType = IHair::StrandDataType;
using Space = ::Zantiv::Hirsuvel::ZuvoHairSimulator::CoordinateSpace;

namespace
{
float ReadChannelValue(const IHair& hair, DataType type, int channel, int element)
{
    float value = 0.0f;
    return hair.GetStrandChannelData(type, channel, element, 1, &value) ? value : 0.0f;
}

/// The vertex of a strand's point; -1 when the hair gives no first vertex for the strand.
int VertexOf(const IHair& hair, int strand, int point)
{
    int first = -1;
    return hair.GetStrandFirstVertexIndices(strand, 1, &first) ? first + point : -1;
}

std::u16string ChannelName(const IHair& hair, DataType type, int channel)
{
    StrandChannelName name = StrandChannelName::Empty();
    if (!hair.GetStrandChannelNames(type, channel, 1, &name))
        return std::u16string();
    const char16_t* begin = name.characters;
    const char16_t* end = std::find(begin, begin + StrandChannelName::MaximumNameLength, u'\0');
    return std::u16string(begin, end);
}

void SetChannelName(IHair& hair, DataType type, int channel, const std::u16string& name)
{
    const std::size_t maximum = StrandChannelName::MaximumNameLength;
    if (name.size() > maximum)
        ZANTIV_LOG_WARNING("Strand channel name '{}' too long, truncating to {} symbols",
                           ToNarrowString(std::wstring(name.begin(), name.end())), maximum);
    StrandChannelName stored = StrandChannelName::Empty();
    std::copy_n(name.begin(), std::min(name.size(), maximum - 1), stored.characters);
    hair.SetStrandChannelNames(type, channel, 1, &stored);
}

void FillChannels(IHair& hair, DataType type, int firstChannel, int channelCount, float value)
{
    const int elements = type == DataType::PerStrand ? hair.GetStrandCount() : hair.GetVertexCount();
    if (channelCount == -1)
        channelCount = hair.GetStrandChannelCount(type) - firstChannel;
    const std::vector<float> values(std::size_t(std::max(elements, 0)), value);
    for (int c = firstChannel; c < firstChannel + channelCount; ++c)
        hair.SetStrandChannelData(type, c, 0, elements, values.data());
}

std::u16string UniqueChannelName(const IHair& hair, DataType type, const std::u16string& name)
{
    const int count = hair.GetStrandChannelCount(type);
    if (count <= 0)
        return name;
    std::unordered_set<std::u16string> used;
    for (int c = 0; c < count; ++c)
        used.insert(ChannelName(hair, type, c));
    std::u16string candidate = name;
    for (int k = 1; used.count(candidate) != 0; ++k)
    {
        const std::string digits = std::to_string(k);
        candidate = name + std::u16string(digits.begin(), digits.end());
    }
    return candidate;
}

std::vector<Vector3> StrandPoints(const IHair& hair, unsigned strand, Space space)
{
    if (space == Space::World)
        return {};
    int count = -1;
    if (!hair.GetStrandPointCounts(int(strand), 1, &count))
        count = -1;
    // A count of -1 throws std::length_error here: ValueError in Python.
    std::vector<Vector3> points(static_cast<std::size_t>(count));
    if (!hair.GetStrandPoints(int(strand), 0, count, points.data(), int(space)))
        points.clear();
    return points;
}

/// The points as the strand's first points; False, with nothing written, for World or for more points than the
/// strand has (they would run on into the next strands).
bool SetStrandPoints(IHair& hair, unsigned strand, const py::list& list, Space space)
{
    if (space == Space::World)
        return false;
    int count = -1;
    if (!hair.GetStrandPointCounts(int(strand), 1, &count) || py::len(list) > std::size_t(std::max(count, 0)))
        return false;
    const std::vector<Vector3> points = ListElements<Vector3>(list);
    return hair.SetStrandPoints(int(strand), 0, int(points.size()), points.data(), int(space));
}
} // namespace

void BindCoordinateSpace(py::module_& module)
{
    py::enum_<Space>(module, "CoordinateSpace")
        .value("Strand", Space::Strand)
        .value("Object", Space::Object)
        .value("World", Space::World);
}

void BindStrandDataType(py::module_& module)
{
    py::enum_<DataType> type(module, "StrandDataType");
    type.value("PerStrand", DataType::PerStrand).value("PerVertex", DataType::PerVertex);
    // The values compare equal to their ints as well, as those of a plain enumeration do: the comparisons replace
    // the strict ones of the binding library.
    type.attr("__eq__") =
        py::cpp_function([](const py::object& a, const py::object& b) { return !b.is_none() && py::int_(a).equal(b); },
                         py::name("__eq__"), py::is_method(type), py::arg("other"));
    type.attr("__ne__") =
        py::cpp_function([](const py::object& a, const py::object& b) { return b.is_none() || !py::int_(a).equal(b); },
                         py::name("__ne__"), py::is_method(type), py::arg("other"));
}

void BindHair(py::module_& module)
{
    py::class_<IHair, std::unique_ptr<IHair, py::nodelete>>(module, "IHair")
        .def("GetChannelIndex", [](const IHair& hair, DataType type, const std::u16string& name)
             { return ::Zantiv::Hirsuvel::GetChannelIndex(hair, type, std::u16string_view(name)); })
        .def("GetStrandChannelCount", &IHair::GetStrandChannelCount)
        .def("SetStrandChannelCount", &IHair::SetStrandChannelCount)
        .def("GetStrandChannelData", [](const IHair& hair, int channel, int strand)
             { return ReadChannelValue(hair, DataType::PerStrand, channel, strand); })
        .def("GetStrandChannelData",
             [](const IHair& hair, int channel, int strand, int point)
             {
                 const int vertex = VertexOf(hair, strand, point);
                 return vertex < 0 ? 0.0f : ReadChannelValue(hair, DataType::PerVertex, channel, vertex);
             })
        .def("GetVertexChannelData", [](const IHair& hair, int channel, int vertex)
             { return ReadChannelValue(hair, DataType::PerVertex, channel, vertex); })
        .def("SetStrandChannelData", [](IHair& hair, int channel, int strand, float value)
             { hair.SetStrandChannelData(DataType::PerStrand, channel, strand, 1, &value); })
        .def("SetStrandChannelData",
             [](IHair& hair, int channel, int strand, int point, float value)
             {
                 const int vertex = VertexOf(hair, strand, point);
                 if (vertex >= 0)
                     hair.SetStrandChannelData(DataType::PerVertex, channel, vertex, 1, &value);
             })
        .def("SetStrandChannelAllData", &FillChannels)
        .def("GetUniqueStrandChannelName", &UniqueChannelName)
        .def("GetStrandChannelName", &ChannelName)
        .def("SetStrandChannelName", &SetChannelName)
        .def("GetStrandId",
             [](const IHair& hair, int strand)
             {
                 unsigned id = 0;
                 return hair.HasStrandIds() && hair.GetStrandIds(strand, 1, &id) ? id : unsigned(strand);
             })
        .def("GetStrandPoints", &StrandPoints)
        .def("SetStrandPoints", &SetStrandPoints)
        .def("GetStrandPointCount",
             [](const IHair& hair, int strand)
             {
                 int count = -1;
                 return hair.GetStrandPointCounts(strand, 1, &count) ? count : -1;
             });
}

} // namespace Zantiv::Plugins::Hirsuvel
