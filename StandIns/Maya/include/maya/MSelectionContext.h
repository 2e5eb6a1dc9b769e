// Viewport 2.0 selection: what a pick asks for (MSelectionInfo), the level an override may ask to be selected at
// (MSelectionContext) and one hit primitive of a render item (MIntersection), which component converters turn into
// components.
#pragma once

#include <maya/MSelectionMask.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

namespace MHWRender
{

class OPENMAYA_EXPORT MSelectionInfo
{
public:
    /// Host side: a region pick in viewport pixels.
    MSelectionInfo(int x, int y, int width, int height, bool singleSelection)
        : x_(x)
        , y_(y)
        , width_(width)
        , height_(height)
        , single_(singleSelection)
    {
    }
    /// Everything can be picked in the headless viewport.
    bool selectable(const MSelectionMask&) const { return true; }
    bool singleSelection() const { return single_; }
    bool selectClosest() const { return single_; }
    MStatus selectRect(unsigned int& x, unsigned int& y, unsigned int& width, unsigned int& height) const;

private:
    int x_, y_, width_, height_;
    bool single_;
};

class OPENMAYA_EXPORT MSelectionContext
{
public:
    enum SelectionLevel
    {
        kNone,
        kObject,
        kComponent
    };

    /// Host side: a context at the level the selection mode gives.
    explicit MSelectionContext(SelectionLevel level)
        : level_(level)
    {
    }
    SelectionLevel selectionLevel(MStatus* status = nullptr) const;
    MStatus setSelectionLevel(SelectionLevel level);

private:
    SelectionLevel level_;
};

class OPENMAYA_EXPORT MIntersection
{
public:
    /// Host side: a hit of the primitive of that index (in the item's index buffer order).
    MIntersection(int index, int instanceID)
        : index_(index)
        , instance_(instanceID)
    {
    }
    int index() const { return index_; }
    int instanceID() const { return instance_; }
    /// The headless pick does not compute hit positions: zeros.
    MStatus barycentricCoordinates(float& a, float& b, float& c) const;
    MStatus edgeInfluence(float& influence) const;

private:
    int index_;
    int instance_;
};

} // namespace MHWRender
