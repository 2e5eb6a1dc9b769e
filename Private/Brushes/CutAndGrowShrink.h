// The Cut and Grow/Shrink brushes change guide lengths and keep each guide's point count. Cut shortens every strand
// under the brush to where its projected polyline enters the brush outline. Grow/Shrink scales the length of the
// strands picked at the press as the pointer moves up or down, re-sampling their press-time shape, within the
// length limits.
#pragma once

#include "Private/Brushes/BrushesBase.h"

#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{
namespace Brushes
{

// The point at the fraction t of a polyline's arc length (its segments are walked with a 1e-5 tolerance); the
// first point for a polyline of no length, the origin for an empty one.
Vector3 GetArcLengthPoint(const std::vector<Vector3>& polyline, float t);

class Cut : public Base
{
public:
    explicit Cut(Parameters& parameters);

    int QueryHost() override;
    std::wstring GetName() const override { return L"Cut"; }
    std::wstring GetUndoName() const override { return L"Hv: Cut hair"; }
    bool BrushPressed(const Vector2& point) override;
    void BrushMoved(const Vector2& previous, const Vector2& current, int modifiers) override;
    void PostCompute() override;

    // Each listed strand ends where it crosses into the brush (by its crossing-fraction weights), its points
    // spread evenly over the part kept. Strands of one point or no length are left alone.
    void CutStrands(const std::vector<int>& strands);
};

class GrowShrink : public Base
{
public:
    explicit GrowShrink(Parameters& parameters);

    int QueryHost() override;
    std::wstring GetName() const override { return L"Grow/Shrink"; }
    std::wstring GetUndoName() const override { return L"Hv: Change hair length"; }
    bool BrushPressed(const Vector2& point) override;
    void BrushMoved(const Vector2& previous, const Vector2& current, int modifiers) override;
    void PostCompute() override;

    // The listed strands' points from the editor's current guides (strand space).
    void CaptureStrands(const std::vector<int>& strands, std::vector<std::vector<Vector3>>& captured);
    // Re-derives the listed strands from their captured shapes at the stroke's length factor, within the limits;
    // the direction of the step (p.y - q.y) says whether a strand outside the limits may move toward them.
    void ScaleGuides(const Vector2& previous, const Vector2& current, int flag, const std::vector<int>& strands,
                     const std::vector<std::vector<Vector3>>& captured);

    float GetLengthScale() const { return lengthScale_; }

private:
    std::vector<std::vector<Vector3>> capturedMain_;
    std::vector<std::vector<Vector3>> capturedMirror_;
    float lengthScale_ = 0.0f;
};

} // namespace Brushes
} // namespace Hirsuvel
} // namespace Zantiv
