// Brushes::ElasticBase: the base of the brushes that can deform guides like an elastic solid (Move, Rotate, Scale,
// Grab). With the elastic option on, every visible strand is displaced by a regularized Kelvinlet centred on the
// brush, in 3D or in the brush plane, instead of only the strands under the brush outline.
#pragma once

#include "Private/Brushes/BrushesBase.h"
#include "Private/GuideEditing/RegularizedKelvinlet.h"

namespace Zantiv
{
namespace Hirsuvel
{
namespace Brushes
{

class ElasticBase : public Base
{
public:
    explicit ElasticBase(Parameters& parameters);

    // With the elastic option: every strand neither hidden nor frozen (and selected when asked) in both lists.
    bool UpdateAffectList(const Vector2& previous, const Vector2& cursor, bool ignoreSelectionFilter) override;

protected:
    // The elastic stroke: the press fixes radius (size / 10), strength and load type; a press whose anchor lies at
    // the eye is refused.
    bool BrushPressedElastic(const Vector2& point);
    void BrushMovedElastic(const Vector2& previous, const Vector2& current, int modifiers);
    void PostComputeElastic();
    // The point of the brush plane under a pixel; the origin (and a report) when the pixel's ray runs along it.
    Vector3 GetBrushPlanePoint(const Vector2& pixel);
    // One elastic step from the press (or the previous point with a moving centre) to the current point.
    void ApplyElastic(const Vector2& previous, const Vector2& current);
    // The 3D and the brush-plane displacement passes over the listed strands.
    void Apply(const Vector3& centre, const Vector3& dragVector, float amount, float parameter, bool negate,
               const std::vector<int>& strandIndices);
    void Apply2d(const Vector3& centre, const Vector3& dragVector, float amount, float parameter, bool negate,
                 const std::vector<int>& strandIndices);

    // The translation step of Move and Grab: the strands of both lists follow the drag on the brush plane.
    void TranslateStep(const Vector2& previous, const Vector2& current);

    int kelvinletType_ = 0;
    RegularizedKelvinlet kelvinlet_;

private:
    // The Kelvinlet's per-pass settings: Poisson ratio, sign and integration switches.
    void ConfigurePass(bool negate);
    // The guides a pass displaces: the current state, or the press-time state for a grab with a fixed centre.
    IHair* SourceGuides() const;
};

} // namespace Brushes
} // namespace Hirsuvel
} // namespace Zantiv
