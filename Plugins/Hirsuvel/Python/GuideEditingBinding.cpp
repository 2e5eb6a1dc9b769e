// The guide-editing classes of zantiv_hirsuvel: the guides editor and the brush settings a scripted brush receives,
// curve functions, and the strand-group tester scripts can make.
#include "Plugins/Hirsuvel/Python/HirsuvelWrapper.h"

#include "Private/Brushes/BrushesParameters.h"
#include "Private/GuideEditing/IGuidesEditor.h"
#include "Private/Hair/IHair.h"
#include "Private/IFunction.h"
#include "Private/StrandGroupApplicationTester.h"

#include <pybind11/stl.h>

#include <vector>

namespace Zantiv::Plugins::Hirsuvel
{
namespace py = pybind11;
using ::Zantiv::Hirsuvel::IGuidesEditor;
using ::Zantiv::Hirsuvel::IHair;
using ::Zantiv::Hirsuvel::StrandGroupApplicationTester;
using ::Zantiv::Hirsuvel::Brushes::Parameters;
using Function = ::Zantiv::Hirsuvel::IFunction<float, float>;

namespace
{
/// The brush weights of the strand's points (zeros where the editor tracks none); a strand the guides do not have
/// throws std::length_error (ValueError in Python).
std::vector<float> VertexWeights(IGuidesEditor& editor, unsigned strand)
{
    int count = -1;
    const IHair* guides = editor.GetGuides();
    if (guides == nullptr || !guides->GetStrandPointCounts(int(strand), 1, &count))
        count = -1;
    std::vector<float> weights(std::size_t(count), 0.0f);
    editor.GetVertexWeights(int(strand), 0, count, weights.data());
    return weights;
}

} // namespace

void BindCurveFunction(py::module_& module)
{
    py::class_<Function, std::unique_ptr<Function, py::nodelete>>(module, "IFunction1")
        .def("Evaluate", &Function::Evaluate);
}

void BindGuideEditing(py::module_& module)
{
    const auto reference = py::return_value_policy::reference;
    py::class_<IGuidesEditor, std::unique_ptr<IGuidesEditor, py::nodelete>>(module, "IGuidesEditor")
        .def("GetEditableGuides", &IGuidesEditor::GetEditableGuides, reference)
        .def("GetVertexWeights", &VertexWeights);
    py::class_<Parameters>(module, "BrushParameters")
        .def("GetStrength", &Parameters::GetStrength, py::arg("usePenPressure") = true)
        .def("GetStrandStrengthAttenuationDiagram", &Parameters::GetStrandStrengthAttenuationDiagram, reference)
        .def("GetBrushStrengthAttenuationDiagram", &Parameters::GetBrushStrengthAttenuationDiagram, reference)
        .def_property_readonly("affectSelectedOnly", &Parameters::GetAffectSelectedOnly)
        .def_property_readonly("affectByRootsOnly", &Parameters::GetAffectByRootsOnly)
        .def_property_readonly("respectVertexWeights", &Parameters::GetRespectVertexWeights)
        .def_property_readonly("preserveStrandLength", &Parameters::GetPreserveStrandLength)
        .def_property_readonly("optimizeStrandGeometry", &Parameters::GetOptimizeStrandGeometry)
        .def_property_readonly("resampleStrands", &Parameters::GetResampleStrands)
        .def_property_readonly("reverseSign", &Parameters::GetReverseSign);
    // A tester given no hair sees every strand in group 0.
    py::class_<StrandGroupApplicationTester>(module, "StrandGroupApplicationTester")
        .def(py::init<>())
        .def("Set", [](StrandGroupApplicationTester& tester, const IHair& hair) { tester.Set(&hair); })
        .def("SetAllowedGroupSet",
             [](StrandGroupApplicationTester& tester, const char* pattern) { tester.SetAllowedGroupSet(pattern); })
        .def("IsOperatorApplicableToStrand", &StrandGroupApplicationTester::IsOperatorApplicableToStrand);
}

} // namespace Zantiv::Plugins::Hirsuvel
