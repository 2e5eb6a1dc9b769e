#include "Private/Brushes/Select.h"

#include "Private/GuideEditing/IGuidesEditor.h"
#include "Private/Hair/IHair.h"

#include <algorithm>
#include <unordered_set>

namespace Zantiv
{
namespace Hirsuvel
{
namespace Brushes
{

Select::Select(Parameters& parameters, int addModifiers, int removeModifiers)
    : Base(parameters)
    , addModifiers_(addModifiers)
    , removeModifiers_(removeModifiers)
{
    changeTypes_ = GuidesChangeTypes();
    changeTypes_.selection = true;
    changeTypes_.data = true;
    surfaceToggleAllowed_ = false;
}

bool Select::BrushPressed(const Vector2& point)
{
    const bool pressed = Base::BrushPressed(point);
    RecordLineStart(point);
    return pressed;
}

void Select::BrushMoved(const Vector2& previous, const Vector2& current, int modifiers)
{
    if (IsLineShape())
    {
        LineStroke& line = LineStroke::Get();
        line.end = current;
        line.modifiers = modifiers;
        return;
    }
    UpdateAffectList(previous, current, true);
    UpdateVertexWeights(false);
    ApplySelection(modifiers);
}

void Select::PostCompute()
{
    if (IsLineShape())
    {
        LineStroke& line = LineStroke::Get();
        line.active = false;
        UpdateAffectList(line.start, line.end, true);
        UpdateVertexWeights(false);
        ApplySelection(line.modifiers);
    }
    Base::PostCompute();
}

void Select::ApplySelection(int modifiers)
{
    IGuidesEditor* editor = parameters_->guidesEditor_;
    IHair* guides = editor != nullptr ? editor->GetEditableGuides() : nullptr;
    if (guides == nullptr)
    {
        return;
    }
    std::unordered_set<unsigned> current;
    const int selectedCount = guides->GetSelectedStrandCount();
    if (selectedCount > 0)
    {
        std::vector<unsigned> selected(static_cast<std::size_t>(selectedCount));
        if (guides->GetSelectedStrandIds(0, selectedCount, selected.data()))
        {
            current.insert(selected.begin(), selected.end());
        }
    }
    const int strandCount = std::max(guides->GetStrandCount(), 0);
    std::vector<unsigned> ids(static_cast<std::size_t>(strandCount));
    IHair::GetStrandIds(*guides, 0, strandCount, ids.data());
    std::unordered_set<unsigned> brushed;
    for (const std::vector<int>* list : {&affectedStrands_, &mirroredAffectedStrands_})
    {
        for (int strand : *list)
        {
            if (strand >= 0 && strand < strandCount)
            {
                brushed.insert(ids[std::size_t(strand)]);
            }
        }
    }
    std::unordered_set<unsigned> result;
    if (modifiers == addModifiers_)
    {
        result = current;
        result.insert(brushed.begin(), brushed.end());
    }
    else if (modifiers == removeModifiers_)
    {
        result = current;
        for (unsigned id : brushed)
        {
            result.erase(id);
        }
    }
    else if (modifiers == 0 || modifiers == Modifier_Shift)
    {
        result = brushed;
    }
    for (int s = 0; s < strandCount; ++s)
    {
        const float value = result.count(ids[std::size_t(s)]) != 0 ? 1.0f : 0.0f;
        guides->SetStrandChannelData(IHair::StrandDataType::PerStrand, 0, s, 1, &value);
    }
    std::vector<unsigned> selected(result.begin(), result.end());
    std::sort(selected.begin(), selected.end());
    guides->SetSelectedStrandIds(selected.empty() ? nullptr : selected.data(), int(selected.size()));
}

} // namespace Brushes
} // namespace Hirsuvel
} // namespace Zantiv
