// The Paint brush paints a value into the strand channel chosen on the guides: a per-strand channel (one value per
// guide) or a per-vertex channel (one per point). Each step blends the channel of the strands under the brush toward
// the value, by an amount growing with the pointer speed, the strength and, per vertex, the brush weight.
#pragma once

#include "Private/Brushes/BrushesBase.h"

namespace Zantiv
{
namespace Hirsuvel
{
namespace Brushes
{

class Paint : public Base
{
public:
    explicit Paint(Parameters& parameters);

    int QueryHost() override;
    std::wstring GetName() const override { return L"Paint"; }
    std::wstring GetUndoName() const override { return L"Hv: Paint channel"; }
    bool BrushPressed(const Vector2& point) override;
    void BrushMoved(const Vector2& previous, const Vector2& current, int modifiers) override;
    void PostCompute() override;

    void PaintStrands(const Vector2& previous, const Vector2& current, const std::vector<int>& strands);

private:
    // The brush frame at the anchor along the view axis as it is, and the anchor's depth.
    void UpdatePaintFrame();
    // One paint step: gathers anew and paints both lists; warns when no channel is chosen.
    void PaintStep(const Vector2& previous, const Vector2& current);
};

} // namespace Brushes
} // namespace Hirsuvel
} // namespace Zantiv
