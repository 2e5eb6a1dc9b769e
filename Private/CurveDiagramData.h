// CurveDiagramData: the ramp curve of the strand operators and generators. A list of knots on the unit interval,
// evaluated as a profile curve (an IFunction<float, float> of the position along a strand), with the editing
// operations of a curve editor (select, add, move and delete knots, change a knot's interpolation, store and
// restore) and the float-array form in which operators keep curves in their parameters.
#pragma once

#include "NativeTools/CacheMutex.h"
#include "Private/IFunction.h"

#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class CurveDiagramData;

// Told about every change made through the editing operations (and Load); called after the curve's lock is
// released, so it may read the curve or call its editing operations.
class ICurveDiagramListener
{
public:
    virtual void OnCurveDiagramChanged(CurveDiagramData& curve) = 0;

protected:
    ~ICurveDiagramListener() = default;
};

// The list always starts and ends with an end knot outside the unit interval (positions -0.5 and 1.5) whose value
// repeats its neighbour's, so the curve is flat beyond the first and last interior knot.
//
// Evaluate only reads and may run from many threads while nobody edits the curve. The editing operations lock
// the curve's mutex; SetKnots, Load, Save, SetConstant, SetDefaultKnots, StoreKnots, UpdateKnotPositions and
// InvalidateCache do not, and must not run while the curve is evaluated or edited elsewhere.
class CurveDiagramData : public IFunction<float, float>
{
public:
    // One knot (16 bytes). id is rewritten as the knot's index whenever the cache is rebuilt; it breaks ties
    // between knots at one position and finds a selected knot again after sorting. interpolation governs the
    // span that starts at the knot: 0 constant, 1 linear, 2 smoothstep, 3 smooth cubic (the default).
    struct Knot
    {
        float position;
        float value;
        int id;
        int interpolation;
    };

    static constexpr float EndKnotStart = -0.5f;
    static constexpr float EndKnotEnd = 1.5f;
    static constexpr int DefaultInterpolation = 3;

    // The default (descending) curve: 1 at 0, 0.4 at 0.6, 0 at 1; nothing selected; valid cache.
    CurveDiagramData();
    // Copies every member (the cache too); the copy has a mutex of its own.
    CurveDiagramData(const CurveDiagramData& other) = default;
    CurveDiagramData& operator=(const CurveDiagramData& other) = default;
    virtual ~CurveDiagramData() = default;

    // The profile curve at x: 0 for an empty list, the first value before the first knot, the last after the last
    // knot, otherwise the span's interpolation. Lock-free; uses the knots, not the cache.
    float Evaluate(float x) const override;

    virtual ICurveDiagramListener* GetListener() const { return listener_; }
    void SetListener(ICurveDiagramListener* listener) { listener_ = listener; }

    // A uniform Catmull-Rom spline through count values, ignoring positions, at x clamped to [0, 1]. Fewer than
    // four values report the span count and raise std::logic_error "Assert failed".
    static float GetSplinePoint(float x, const float* values, int count);

    // Setting knots (no locking) ------------------------------------------------------------------------------

    // Copies the list and invalidates the cache; with notify and a listener, rebuilds the cache and notifies.
    void SetKnots(const std::vector<Knot>& knots, bool notify);
    const std::vector<Knot>& GetKnots() const { return knots_; }
    // Rebuilds the value cache and renumbers the ids when the cache is invalid.
    void UpdateKnotPositions();
    void InvalidateCache() { cacheValid_ = false; }
    bool IsCacheValid() const { return cacheValid_; }
    const std::vector<float>& GetValueCache() const { return values_; }
    // The default list (the ascending one when asked), then the cache is rebuilt.
    void SetDefaultKnots(bool ascending);
    // Five knots of that value (interpolation 3), then the cache is rebuilt.
    void SetConstant(float value);
    void SetPickTolerance(float tolerance) { pickTolerance_ = tolerance; }
    float GetPickTolerance() const { return pickTolerance_; }

    // Editing (locked; the listener is told after the lock is released) ------------------------------------

    // Selects the first interior knot within the pick tolerance of the position (clamped to [0, 1]), or, when
    // none is and allowAdd is set, adds a knot there (interpolation 3) and selects it. A negative value becomes
    // its mirror (mirrorNegative) or 0 when clampNegative is set. Returns the selected index, -1 for none.
    int SelectOrAddKnot(float position, float value, bool allowAdd, bool clampNegative, bool notify,
                        bool mirrorNegative);
    // Moves the selected knot (position clamped to [0, 1]); the end knot next to it follows its value. Returns
    // its new index, or -1 (and deselects) without a selection.
    int MoveSelectedKnot(float position, float value, bool clampNegative, bool notify, bool mirrorNegative);
    // Removes the selected knot and clears the selection; without a selection only deselects.
    void DeleteSelectedKnot(bool notify);
    // Sets the selected knot's interpolation (the end knot next to it follows); without a selection deselects.
    void SetSelectedKnotInterpolation(int interpolation, bool notify);
    int GetSelectedKnot() const { return selectedKnot_; }
    // Keeps a copy of the knots for RestoreKnots (no lock).
    void StoreKnots();
    // Brings the stored copy back when it has at least two knots; clears the selection; no notification.
    void RestoreKnots();

    // Float-array form: position and value of each interior knot, in order --------------------------------

    // Fewer than two knots report "knots_.size() >= 2" and leave out untouched.
    void Save(std::vector<float>& out) const;
    // count / 2 interior knots from the floats (a count of 0 leaves the list as it is; added knots start with
    // interpolation 0, existing ones keep theirs); then the selection is cleared, the cache rebuilt and the
    // listener told.
    void Load(const float* values, int count);

private:
    void RebuildCache();
    void SortKnots();
    bool HasValidSelection() const;
    static float AdjustValue(float value, bool clampNegative, bool mirrorNegative);
    void Notify(bool notify);

    mutable CacheMutex mutex_;
    std::vector<float> values_;
    bool cacheValid_ = false;
    std::vector<Knot> savedKnots_;
    int selectedKnot_ = -1;
    ICurveDiagramListener* listener_ = nullptr;
    float pickTolerance_ = 0.05f;
    std::vector<Knot> knots_;
};

} // namespace Hirsuvel
} // namespace Zantiv
