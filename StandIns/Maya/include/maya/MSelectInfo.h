// What the legacy viewport tells a surface shape UI when it selects: the view with its selection region, the path
// being selected, whether a single object is picked, and the matrix along which the nearest pick is chosen; the
// UI reports what it picked through addSelection.
#pragma once

#include <maya/MDrawInfo.h>
#include <maya/MMatrix.h>
#include <maya/MPoint.h>
#include <maya/MPointArray.h>
#include <maya/MSelectionList.h>
#include <maya/MSelectionMask.h>

class OPENMAYA_EXPORT MSelectInfo : public MDrawInfo
{
public:
    MSelectInfo() = default;
    /// Host side: a selection of path in the region of the view (pixels, origin at the bottom left, corners
    /// inclusive) while the path shows with the display status; the view's beginSelect counts hits in that region
    /// for the path's world matrix.
    MSelectInfo(const MDagPath& path, const M3dView& view, int x0, int y0, int x1, int y1, bool singleSelection,
                M3dView::DisplayStatus status = M3dView::kDormant);

    bool singleSelection() const { return single_; }
    bool selectClosest() const { return single_; }
    bool isRay() const { return false; }
    /// The region's corner and size in pixels.
    void selectRect(unsigned int& x, unsigned int& y, unsigned int& width, unsigned int& height) const;
    /// Object space to a space whose z grows toward the viewer (the path's world matrix, then the camera's view
    /// matrix): of two picks, the one with the greater z is nearer.
    MMatrix getAlignmentMatrix() const;
    MDagPath selectPath() const { return path_; }
    /// Adds the item to the list and the point to the points; the mask and component flag are recorded.
    bool addSelection(const MSelectionList& item, const MPoint& point, MSelectionList& list, MPointArray& points,
                      const MSelectionMask& mask, bool isComponent);

    /// Host side: the mask and component flag of the last addSelection.
    MSelectionMask lastMask() const { return lastMask_; }
    bool lastIsComponent() const { return lastIsComponent_; }

private:
    int region_[4] = {0, 0, 0, 0};
    bool single_ = false;
    MSelectionMask lastMask_;
    bool lastIsComponent_ = false;
};
