#include "Private/GuideEditing/GuidesEditor.h"

#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/IHair.h"

#include <memory>

namespace Zantiv
{
namespace Hirsuvel
{

const Core::OperatorDefinition& GuidesEditor::GetDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "EditGuides", OperatorId,
        {ParameterDefinition("delta", ParameterType_FloatArray, ParameterValue(), ParameterKind_None),
         ParameterDefinition("applyAmount", ParameterType_Float, ParameterValue(1.0f), ParameterKind_Amount),
         ParameterDefinition("applyRamp", ParameterType_FloatArray, ParameterValue(), ParameterKind_None)});
    return definition;
}

void GuidesEditor::BeginTrackingChanges(const GuidesChangeTypes& changeTypes)
{
    changeTypes_ = changeTypes;
    ResetVertexWeights();
}

bool GuidesEditor::BeginUnlessOpen(bool alreadyOpen, const GuidesChangeTypes& changeTypes)
{
    if (alreadyOpen)
    {
        return false;
    }
    BeginTrackingChanges(changeTypes);
    return true;
}

void GuidesEditor::EndTrackingChanges()
{
    if (!changeTypes_.Any())
    {
        return;
    }
    IHair* edited = GetGuides();
    const HairBaseSA* base = dynamic_cast<const HairBaseSA*>(edited);
    if (base == nullptr)
    {
        return;
    }
    const std::unique_ptr<HairBaseSA> clone(base->CreateNew());
    clone->CopyFrom(*edited, true, true, true, true, true);
    RevertChanges();
    const GuidesDelta delta(*GetGuides(), *clone, changeTypes_);
    CommitChanges(delta);
}

void GuidesEditor::CommitChanges(const GuidesDelta& /*delta*/)
{
    changeTypes_ = GuidesChangeTypes();
}

bool GuidesEditor::ResetVertexWeights()
{
    const IHair* guides = GetGuides();
    vertexWeights_.assign(std::size_t(guides != nullptr ? std::max(guides->GetVertexCount(), 0) : 0), 0.0f);
    return true;
}

namespace
{

// The first weight of the range, or -1 when the range does not lie inside the weights.
std::int64_t WeightRange(IHair* guides, const std::vector<float>& weights, int strandIndex, int firstPointIndex,
                         int count)
{
    if (weights.empty() || guides == nullptr || count < 0)
    {
        return -1;
    }
    int firstVertex = -1;
    if (!guides->GetStrandFirstVertexIndices(strandIndex, 1, &firstVertex))
    {
        firstVertex = -1;
    }
    const std::int64_t v = std::int64_t(firstVertex) + firstPointIndex;
    return v >= 0 && v + count <= std::int64_t(weights.size()) ? v : -1;
}

} // namespace

bool GuidesEditor::GetVertexWeights(int strandIndex, int firstPointIndex, int count, float* values)
{
    const std::int64_t v = WeightRange(GetGuides(), vertexWeights_, strandIndex, firstPointIndex, count);
    if (v < 0)
    {
        return false;
    }
    std::copy(vertexWeights_.begin() + v, vertexWeights_.begin() + v + count, values);
    return true;
}

bool GuidesEditor::SetVertexWeights(int strandIndex, int firstPointIndex, int count, const float* values)
{
    const std::int64_t v = WeightRange(GetGuides(), vertexWeights_, strandIndex, firstPointIndex, count);
    if (v < 0)
    {
        return false;
    }
    std::copy(values, values + count, vertexWeights_.begin() + v);
    return true;
}

} // namespace Hirsuvel
} // namespace Zantiv
