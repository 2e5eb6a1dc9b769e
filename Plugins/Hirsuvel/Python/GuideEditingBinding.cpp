// The guide-editing classes of zantiv_hirsuvel: the guides editor and the brush settings a scripted brush receives,
// curve functions, and the strand-group tester scripts can make.
#include "Plugins/Hirsuvel/Python/HirsuvelWrapper.h"

#include "Private/Brushes/BrushesParameters.h"
#include "Private/GuideEditing/IGuidesEditor.h"
#include "Private/Hair/IHair.h"
#include "Private/IFunction.h"
#include "Private/StrandGroupApplicationTester.h"

#include <pybind11/stl.h>

#include <algorithm>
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

/// The strand-group tester of scripts. A script may keep its tester past the call that handed it the hair, which
/// the plug-in then deletes or changes: Set copies the hair's strand groups instead of remembering the hair.
class ScriptStrandGroupTester
{
public:
    void Set(const IHair& hair)
    {
        const int count = std::max(hair.GetStrandCount(), 0);
        groups_.assign(std::size_t(count), 0);
        if (count > 0 && !hair.GetStrandGroups(0, count, groups_.data()))
            std::fill(groups_.begin(), groups_.end(), 0);
    }
    void SetAllowedGroupSet(const char* pattern) { tester_.SetAllowedGroupSet(pattern); }
    /// A strand the copied groups do not hold (or every strand, before Set) is in group 0.
    bool IsOperatorApplicableToStrand(int strand) const
    {
        const bool known = strand >= 0 && std::size_t(strand) < groups_.size();
        return tester_.AllowsEveryGroup() ||
               tester_.GetAllowedGroups().IsInsideSet(known ? groups_[std::size_t(strand)] : 0);
    }

private:
    StrandGroupApplicationTester tester_;
    std::vector<int> groups_;
};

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
    py::class_<ScriptStrandGroupTester>(module, "StrandGroupApplicationTester")
        .def(py::init<>())
        .def("Set", &ScriptStrandGroupTester::Set)
        .def("SetAllowedGroupSet", &ScriptStrandGroupTester::SetAllowedGroupSet)
        .def("IsOperatorApplicableToStrand", &ScriptStrandGroupTester::IsOperatorApplicableToStrand);
}

} // namespace Zantiv::Plugins::Hirsuvel
