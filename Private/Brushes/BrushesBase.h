// Brushes::Base: the base of the grooming brushes. It turns the host's stroke events (hover, press, drag, release)
// into guide edits on the guides editor: change tracking from the press to the release, the strands under the brush
// (in screen space or on the distribution mesh, and under the mirrored brush), per-vertex falloff weights written
// into the editor, the brush's anchor, depth and frame, the world direction of a screen drag, the drawing of the
// outline and label, and strand operations shared by the brushes (moving, combing toward a field, finishing).
//
// Brushes run on the host's user-interface thread, one stroke at a time. The outline tables and the Line-shaped
// stroke (LineStroke) are process-wide.
#pragma once

#include "NativeTools/Span.h"
#include "Private/Brushes/BrushesParameters.h"
#include "Private/GuideEditing/GuidesChangeTypes.h"
#include "Private/Hair/HairRecords.h"

#include <string>
#include <vector>

namespace Zantiv
{
namespace Core
{
class IDrawable;
}

namespace Hirsuvel
{

class IHair;
class IView3d;

namespace Brushes
{

// The Line-shaped stroke under way: one record for the whole process, shared by all brushes. Brushes set start and
// end at the press, move the end with every drag (keeping the drag's modifiers) and apply the whole stroke at the
// release.
struct LineStroke
{
    Vector2 start{0.0f, 0.0f};
    Vector2 end{0.0f, 0.0f};
    int modifiers = 0;
    bool active = false;

    static LineStroke& Get();
};

// The outline of the current brush radii, process-wide: 24 circle points (15 degree steps) and the 4 rectangle
// corners, as 2D points and as 3D points in a frame's plane (z = 0). Rebuilt when the radius changes.
struct BrushOutline
{
    static constexpr int CircleCount = 24;
    Vector2 circle2d[CircleCount];
    Vector3 circle[CircleCount];
    Vector2 rectangle2d[4];
    Vector3 rectangle[4];

    static BrushOutline& Get();
};

class Base
{
public:
    // A direction field of the comb step: the direction at a point of the brush frame's space, for a sign of +1 or
    // -1.
    using DirectionField = Vector3 (*)(const Vector3& point, float sign);

    explicit Base(Parameters& parameters);
    virtual ~Base();
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;

    // Virtual operations, in slot order ---------------------------------------------------------------------------

    // The host's answer for the brush's edit kind; 0 here.
    virtual int QueryHost();
    // Writes the falloff weights of the affected strands' vertices (direct and mirrored brush) into the editor and
    // returns the world point of the affected vertex nearest to the brush. With crossingFractions a vertex's weight
    // is instead the share of its incoming screen segment inside the brush.
    virtual Vector3 UpdateVertexWeights(bool crossingFractions);
    virtual std::wstring GetName() const = 0;
    virtual std::wstring GetUndoName() const;
    // Opens change tracking, gathers the strands under the cursor, anchors the brush and, in screen form, faces its
    // frame to the viewer. False (and nothing done) when the brush sits on the surface and the cursor's ray runs
    // along the brush plane.
    virtual bool BrushPressed(const Vector2& cursor);
    // Decides the brush form (Control without Shift, inverted by useSurfaceBrush_), places a surface brush and
    // refreshes the radii when the form or size changed.
    virtual void BrushHovered(const Vector2& previous, const Vector2& cursor, int modifiers);
    // The base drag step: unless anchored, gathers anew and re-places a surface brush.
    virtual void BrushMoved(const Vector2& previous, const Vector2& cursor, int modifiers);
    // Closes change tracking.
    virtual void PostCompute();
    // Empties both lists and gathers the strands under the brush (screen or surface form); false without an
    // editor or when nothing is under the brush.
    virtual bool UpdateAffectList(const Vector2& previous, const Vector2& cursor, bool ignoreSelectionFilter);
    // The world point of the affected vertex nearest to the cursor on the screen; zero without an editor.
    virtual Vector3 GetClosestAffectedPoint();

    // Operations -----------------------------------------------------------------------------------------------

    // Draws the outline (and the mirrored outline) and the label "[ name ] strength".
    void Draw(Core::IDrawable& drawable);
    // Refreshes the working radii and outlines (pixels, or world units at the brush's depth on the surface) when
    // the size changed or when forced.
    void UpdateBrushRadius(bool force);

    const std::vector<int>& GetAffectedStrands() const { return affectedStrands_; }
    const std::vector<int>& GetMirroredAffectedStrands() const { return mirroredAffectedStrands_; }
    int GetAffectedStrandCount() const { return int(affectedStrands_.size()); }
    int GetAffectedStrand(int index) const { return affectedStrands_[std::size_t(index)]; }
    bool IsAnchored() const { return anchored_; }
    bool IsSurfaceMode() const { return surfaceMode_; }
    const StrandTransform& GetBrushFrame() const { return brushFrame_; }
    const Vector3& GetAnchor() const { return anchor_; }
    float GetDepth() const { return depth_; }
    float GetRadius() const { return radius_; }
    float GetSecondRadius() const { return secondRadius_; }
    const GuidesChangeTypes& GetChangeTypes() const { return changeTypes_; }

    // 2D segment intersection: 0 none, 1 one point, 2 the two ends of the overlap of collinear segments (clipped
    // to segment b; degenerate segments count as points).
    static int IntersectSegments(const Vector2& a0, const Vector2& a1, const Vector2& b0, const Vector2& b1,
                                 Vector2& first, Vector2& second);

protected:
    // The world displacement of a screen drag on the brush plane; zero (and a report) when a ray runs along it.
    Vector3 GetBrushDirectionVector(const Vector2& previous, const Vector2& cursor);
    bool UpdateSurfaceBrushAffectList(bool ignoreSelectionFilter, const StrandTransform& frame, std::vector<int>& list,
                                      std::vector<bool>& bits);
    bool UpdateScreenBrushAffectList(const Vector2& previous, const Vector2& cursor, bool ignoreSelectionFilter);
    void UpdateMirroredScreenBrushAffectList(const IView3d& view, IHair& guides, const Vector2& previous,
                                             const Vector2& cursor, const StrandTransform& objectTransform,
                                             bool ignoreSelectionFilter, int kind);
    // Every strand neither hidden nor frozen (and selected when selectedOnly) in both lists.
    bool AffectAllStrands(bool selectedOnly);
    Vector3 ComputeVertexWeights(bool crossingFractions, const StrandTransform& worldToView, IHair& guides,
                                 const std::vector<int>& strands);
    // Places the brush frame on the distribution mesh under the cursor; false (frame unchanged) without a mesh or
    // a hit.
    bool UpdateSurfaceBrushFrame(const Vector2& cursor);
    void UpdateBrushOutline();
    // Moves each strand by the world direction times strength, amount and its vertex weights.
    void MoveStrands(const Vector3& worldDirection, float amount, Span<const int> strands);
    // Turns each strand segment toward the field's direction in the frame's space.
    void CombStrandsTowardsField(const Vector2& previous, const Vector2& cursor, const std::vector<int>& strands,
                                 const StrandTransform& frame, DirectionField field);
    // At the release: restores lengths against the guides before changes and resamples the affected strands.
    void FinishAffectedStrands(bool resample, bool preserveLength, bool preserveSegments);
    void ResampleStrands(Span<const int> strands);
    void BeginTracking();
    void EndTracking();
    void ClearAffectedStrands() { affectedStrands_.clear(); }
    static void MarkStrands(const std::vector<int>& list, std::vector<bool>& bits, int strandCount);

    // The brush's edit kind through the host callback.
    int AskHost(int editKind) const { return parameters_->QueryHost(editKind); }
    // The per-strand channel 0 value of a strand of the guides (its selection weight); 0 when unreadable.
    static float GetSelectionWeight(const IHair& guides, int strand);
    // The standard drag amount: 0.2 x the pixel distance, capped at min(0.04 x distance, 1) off the surface.
    float GetDragAmount(const Vector2& previous, const Vector2& cursor) const;
    // The point of the brush plane under a pixel; false when the pixel's ray runs along the plane.
    bool IntersectBrushPlane(const Vector2& pixel, Vector3& point, float* rayParameter = nullptr) const;
    // The frame through a point facing the viewer, and the distance from the eye to a point.
    StrandTransform ViewerFacingFrame(const Vector3& anchor) const;
    float DistanceToEye(const Vector3& point) const;
    bool IsLineShape() const { return parameters_->GetBrushShape() == HirsuvelEditGuidesBrushShape_Line; }
    // The press-time set-up again, for a Line stroke applied at the release: change tracking, the strands
    // crossed by the line, the anchor and its depth.
    void PressAlongLine(const Vector2& start, const Vector2& end);
    // In the Line shape: a stroke starts (and ends, for now) at the point.
    void RecordLineStart(const Vector2& point) const;
    // With the Line shape a drag only moves the line's end (the stroke is applied at the release): true then.
    bool ExtendLineStroke(const Vector2& current) const;
    // A drag step's weights: recomputed from the brush unless the user's painted weights are respected.
    void RefreshVertexWeights();
    // The 3x3 part of the mirror transform applied to a world direction.
    Vector3 MirrorDirection(const Vector3& direction) const;

    bool surfaceMode_ = false;
    bool surfaceToggleAllowed_ = true;
    StrandTransform brushFrame_ = StrandTransform::Identity();
    Parameters* parameters_;
    float depth_ = -1.0f;
    bool includeRoots_ = false;
    bool anchored_ = false;
    GuidesChangeTypes changeTypes_;
    std::vector<int> affectedStrands_;
    std::vector<int> mirroredAffectedStrands_;
    Vector3 anchor_{0.0f, 0.0f, 0.0f};
    std::vector<bool> affectedSet_;
    std::vector<bool> mirroredAffectedSet_;
    float lastSize_ = 0.0f;
    float radius_ = 0.0f;
    float secondRadius_ = 0.0f;
    Vector2 lastCursor_{0.0f, 0.0f};

private:
    void DrawOutline(Core::IDrawable& drawable, const StrandTransform& frame, bool inFrame);
};

} // namespace Brushes
} // namespace Hirsuvel
} // namespace Zantiv
