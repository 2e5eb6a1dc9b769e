// GuideControlPointsData: control points placed on the guides being edited, at fixed parametric positions along
// each guide. The selection of control points becomes per-vertex brush weights on the guides editor (a raised-cosine
// bump around every selected control point); dragging a control point deforms its guide through the weighted curve
// manipulation in the guide's own strand space, and an elastic transform of many control points deforms guides with
// a regularized Kelvinlet. The edit-guides shape owns one and reads it for drawing and picking; the elastic brushes
// use one without control points only to deform guides.
//
// Runs on the host's user-interface thread only; hair and editor are borrowed for the duration of a call.
#pragma once

#include "NativeTools/Span.h"
#include "Private/GuideEditing/RegularizedKelvinlet.h"
#include "Private/Hair/HairRecords.h"

#include <map>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class IGuidesEditor;
class IHair;

class GuideControlPointsData
{
public:
    // No control points, one per strand once initialized, position and influence 1; the Kelvinlet with its
    // defaults except that the root is not pinned.
    GuideControlPointsData();

    // Sizes the arrays for the hair's strand count (new control points start selected, existing entries stay),
    // then Update.
    void Initialize(IHair& hair, IGuidesEditor& editor);
    // Sets the count per strand (below 2 becomes 1), carrying the selection over strand by strand, then as above.
    void Initialize(IHair& hair, IGuidesEditor& editor, int countPerStrand);

    void SetControlPointPosition(float position) { controlPointPosition_ = position; }
    float GetControlPointPosition() const { return controlPointPosition_; }
    void SetControlPointInfluence(float influence) { controlPointInfluence_ = influence; }
    float GetControlPointInfluence() const { return controlPointInfluence_; }
    int GetCountPerStrand() const { return countPerStrand_; }

    // Recomputes the editor's vertex weights from the selection, then every control point and span. Nothing
    // without control points. A control-point count other than countPerStrand_ times the strand count is reported
    // ("controlPointCount == countPerStrand_ * strandCount") and raised as std::logic_error.
    void Update(IHair& hair, IGuidesEditor& editor);
    void UpdateControlPointPositions(IHair& hair, IGuidesEditor& editor);
    // Recomputes one control point (and, for the first of its strand, the strand's span). A strand index not below
    // the strand count is logged as a warning and changes nothing.
    void UpdateControlPointPosition(int index, IHair& hair, IGuidesEditor& editor);
    // The strand's influence span from its vertex weights: the weighted vertices widened by one vertex on each side.
    // Outputs for which no weighted vertex exists are left as passed.
    void ComputeStrandControlPoints(IHair& hair, IGuidesEditor& editor, int strand, Vector3& firstPoint,
                                    Vector3& lastPoint, int& firstIndex, int& lastIndex) const;
    void UpdateStrandEndControlPoints(int strand, IHair& hair, IGuidesEditor& editor);
    void GetStrandEndControlPoints(int strand, Vector3& firstPoint, Vector3& lastPoint, int& firstIndex,
                                   int& lastIndex) const;

    // Deforms one strand by the object-space displacement weighted by its vertex weights (points 1 .. n - 1), in
    // the strand's own space, then refreshes the strand's control points and span points.
    void ApplyToStrands(IHair& hair, IGuidesEditor& editor, int strand, const Vector3& displacement, bool useStrandIk,
                        int ikIterations, float strength, bool optimizeStrandGeometry, bool resampleStrands,
                        bool preserveTotalLength);
    // Deforms one strand by kelvinlet_ (object space, strand mode), then refreshes its control points and span
    // points. A displacement count other than the point count is reported ("int( displacements.size() ) ==
    // pointCount") and raised as std::logic_error before any point is written.
    void MoveElastic(IHair& hair, int strand, const Vector3& centre, const Vector3& force, float amount,
                     bool useStrandIk, bool resampleStrands);

    // Mean of all control points, or of the selected ones; the zero vector when none is taken.
    Vector3 GetCentroid(bool all) const;
    // Root mean square distance of the control points taken to their strand's two span points; 0 when none.
    float GetAverageSegmentLength(bool all) const;
    // The zero vector for an index outside the control points.
    Vector3 GetControlPoint(int index) const;
    int GetControlPointCount() const { return int(controlPoints_.size()); }
    GuideControlPointsData& GetData() { return *this; }

    // Whether any of the strand's control points is selected (false outside the strands).
    bool IsStrandSelected(int strand) const { return IsStrandSelectedIn(strand, selection_); }
    bool IsStrandSelectedIn(int strand, const std::vector<bool>& selection) const;
    const std::vector<bool>& GetSelection() const { return selection_; }
    // An index outside the selection is ignored.
    void SetControlPointSelected(int index, bool selected);
    // Copies a selection of any per-strand count, converting it strand by strand.
    void SetSelection(const std::vector<bool>& selection);
    void SelectAll();
    void ClearSelection();
    void InvertSelection();

    void SetStrandMapping(bool useMapping, const std::map<int, int>& mapping);

    // The hair's selected strands become the strands with a selected control point (by id).
    void ApplySelectionToHair(IHair& hair) const;
    // Selects every control point of the hair's selected strands (strands with a selected control point keep
    // their selection); nothing when the hair cannot report its selection.
    void SelectFromHair(const IHair& hair);
    // Selects all control points of each listed strand that has none selected (indices outside are skipped).
    void SelectStrands(Span<const int> strands);

    // The elastic field of MoveElastic; the owner configures it before every use.
    RegularizedKelvinlet kelvinlet_;

private:
    // Carries a selection of another per-strand count over to this one.
    void CarrySelection(const std::vector<bool>& from, std::vector<bool>& to) const;
    bool IsTaken(int index, bool all) const;
    // After a strand was deformed: its control points and span points from its points (in the space of the
    // transform, mapped by it).
    void RefreshStrandControlPoints(int strand, const std::vector<Vector3>& points, const StrandTransform* transform);

    std::vector<Vector3> controlPoints_;
    std::vector<Vector3> strandEndControlPoints_;
    std::vector<int> strandEndIndices_;
    std::vector<bool> selection_;
    float controlPointPosition_ = 1.0f;
    float controlPointInfluence_ = 1.0f;
    int countPerStrand_ = 1;
    bool useStrandMapping_ = false;
    std::map<int, int> strandMapping_;
};

} // namespace Hirsuvel
} // namespace Zantiv
