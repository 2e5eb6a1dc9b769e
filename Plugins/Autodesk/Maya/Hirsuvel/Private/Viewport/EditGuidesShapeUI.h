// EditGuidesShapeUI: the legacy viewport's companion of the edit-guides shape. It draws the guides as the hair
// shape's UI does, adds the guides' control points (all of them in points style or when the shape is hilited, the
// selected ones in the active colours with the ends of their influence spans), and picks by the shape's edit mode:
// control points in Strand mode, guides as components in Root mode, the whole shape in Brush mode.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/HairShapeUI.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class EditGuidesShape;

class EditGuidesShapeUI : public HairShapeUI
{
public:
    /// The creator registered with the edit-guides shape.
    static void* Create();

    ~EditGuidesShapeUI() override;

    /// Nothing while the shape's stack shows another node or its guides are hidden; otherwise the hair shape's
    /// requests, then (unless only objects and active components are asked for, or the view hides meshes) every
    /// control point in points style or when hilited, and each selected control-point component with its span
    /// ends.
    void getDrawRequests(const MDrawInfo& info, bool objectAndActiveOnly, MDrawRequestQueue& queue) override;
    /// Only for a hilited shape or one showing active components: control points in Strand mode, guides in Root
    /// and Brush modes; false in any other mode and when nothing was hit.
    bool select(MSelectInfo& selectInfo, MSelectionList& selectionList, MPointArray& worldSpacePoints) const override;

    /// The hair's vertices as the hair shape draws them, only with vertex ticks shown and never for a component.
    void DrawHairVertices(const MDrawRequest& request, M3dView& view) const override;
    /// The request's control points (all without a component) as points, or with endPoints the two ends of each
    /// one's influence span; point size 3 for span ends and dormant requests, 4 otherwise. Control points outside
    /// the guides are skipped.
    void DrawControlPoints(const MDrawRequest& request, M3dView& view, bool endPoints) const override;
    /// Picks control points one by one, skipping hidden, frozen and (when the shape ignores them) back-facing
    /// guides: the nearest one for a click, every one in the region otherwise, with the whole group of each hit
    /// guide when byGroup is set. A failed component update is reported and gives false; false when nothing was
    /// hit.
    bool SelectControlPoints(MSelectInfo& selectInfo, MSelectionList& selectionList, MPointArray& worldSpacePoints,
                             bool byGroup) const override;
    /// Picks guides as the hair shape does: as components in Root mode, otherwise the whole shape (added once
    /// more with its own point). False when nothing was hit.
    bool SelectGuides(MSelectInfo& selectInfo, MSelectionList& selectionList, MPointArray& worldSpacePoints,
                      bool byGroup) const;

private:
    EditGuidesShape* GetEditShape() const;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
