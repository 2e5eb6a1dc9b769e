// The Smooth and Revert brushes pull each vertex under the brush part of the way toward a target, by the strength
// times its brush weight: Smooth toward a smoothed copy of the strand taken when the stroke first touches it (or
// through the strand optimizer), Revert toward the same vertex of the guides that entered the editor.
#pragma once

#include "Private/Brushes/BrushesBase.h"

#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{
namespace Brushes
{

class Smooth : public Base
{
public:
    explicit Smooth(Parameters& parameters);

    std::wstring GetName() const override { return L"Smooth"; }
    std::wstring GetUndoName() const override { return L"Hv: Smooth strands"; }
    bool BrushPressed(const Vector2& point) override;
    void BrushMoved(const Vector2& previous, const Vector2& current, int modifiers) override;
    void PostCompute() override;

    // Strands of more than two points move toward their targets (the drag matters only to the optimizer).
    void SmoothStrands(const Vector3& dragVector, float amount, const std::vector<int>& strands);

private:
    void StartStroke();
    void SmoothStep(const Vector2& previous, const Vector2& current, int modifiers);

    // Per strand index, its smoothed shape; empty until the stroke first needs it.
    std::vector<std::vector<Vector3>> targetShapes_;
    IHair* guides_ = nullptr;
};

class Revert : public Base
{
public:
    explicit Revert(Parameters& parameters);

    std::wstring GetName() const override { return L"Revert"; }
    std::wstring GetUndoName() const override { return L"Hv: Revert guides"; }
    // Without a guides editor there is nothing to revert to: the press does nothing.
    bool BrushPressed(const Vector2& point) override;
    void BrushMoved(const Vector2& previous, const Vector2& current, int modifiers) override;
    void PostCompute() override;

    // Each listed strand toward the input strand of the same id, when both have the same point count.
    void RevertStrands(const std::vector<int>& strands);

private:
    void RevertStep(const Vector2& previous, const Vector2& current, int modifiers);

    IHair* sourceGuides_ = nullptr;
};

} // namespace Brushes
} // namespace Hirsuvel
} // namespace Zantiv
