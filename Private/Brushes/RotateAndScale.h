// The Rotate and Scale brushes comb the guides under the brush toward a planar direction field centred on the
// brush, in a frame facing the camera: Rotate swirls the hair around the centre, Scale fans it out or gathers it
// in. Both keep the strands picked at the press unless the centre moves. With the elastic option they run a twist,
// scale or pinch Kelvinlet.
#pragma once

#include "Private/Brushes/ElasticBase.h"

namespace Zantiv
{
namespace Hirsuvel
{
namespace Brushes
{

// (-x - s y, s x - y, 0): a vortex around the centre, turning one way or the other by s, pulling inward.
Vector3 RotateField(const Vector3& point, float sign);
// (s x, s y, 0): away from the centre for s = +1, toward it for s = -1.
Vector3 ScaleField(const Vector3& point, float sign);

// What the two brushes share: the comb step and the stroke around it.
class FieldCombBrush : public ElasticBase
{
public:
    bool BrushPressed(const Vector2& point) override;
    void BrushMoved(const Vector2& previous, const Vector2& current, int modifiers) override;
    void PostCompute() override;

protected:
    FieldCombBrush(Parameters& parameters, DirectionField field);

    // Comb steps 4 and 5: the strands of both lists combed toward the field.
    void CombLists(const Vector2& previous, const Vector2& current);

private:
    DirectionField field_;
};

class Rotate : public FieldCombBrush
{
public:
    explicit Rotate(Parameters& parameters);

    int QueryHost() override;
    std::wstring GetName() const override { return L"Rotate"; }
    std::wstring GetUndoName() const override { return L"Hv: Comb-rotate"; }
};

class Scale : public FieldCombBrush
{
public:
    explicit Scale(Parameters& parameters);

    int QueryHost() override;
    std::wstring GetName() const override { return L"Scale"; }
    std::wstring GetUndoName() const override { return L"Hv: Comb-scale"; }
    // The Kelvinlet is a pinch or a scale by the pinch option at each press.
    bool BrushPressed(const Vector2& point) override;
};

} // namespace Brushes
} // namespace Hirsuvel
} // namespace Zantiv
