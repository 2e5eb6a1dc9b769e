// The Select brush paints a guide selection: every drag step takes the strands under the brush (whatever the
// current selection) and combines them with the selection by the modifiers held, writing the selected strand ids
// and per-strand channel 0 (1 selected, 0 not), which other brushes read to affect the selection only.
#pragma once

#include "Private/Brushes/BrushesBase.h"

namespace Zantiv
{
namespace Hirsuvel
{
namespace Brushes
{

class Select : public Base
{
public:
    // The modifier sets that add to and remove from the selection are kept as given.
    Select(Parameters& parameters, int addModifiers, int removeModifiers);

    std::wstring GetName() const override { return L"Select"; }
    std::wstring GetUndoName() const override { return L"Hv: Select guides"; }
    bool BrushPressed(const Vector2& point) override;
    void BrushMoved(const Vector2& previous, const Vector2& current, int modifiers) override;
    void PostCompute() override;

    // The new selection: added (addModifiers), removed (removeModifiers), replaced (no modifier or Shift alone)
    // or cleared (anything else), by the strands of both lists.
    void ApplySelection(int modifiers);

    int GetAddModifiers() const { return addModifiers_; }
    int GetRemoveModifiers() const { return removeModifiers_; }

private:
    int addModifiers_;
    int removeModifiers_;
};

} // namespace Brushes
} // namespace Hirsuvel
} // namespace Zantiv
