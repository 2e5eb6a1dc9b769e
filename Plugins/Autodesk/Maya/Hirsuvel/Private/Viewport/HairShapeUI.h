// HairShapeUI: the legacy viewport's companion of the hair and guides shapes. It turns the shape's output hair into
// draw requests (strands, vertices or the bounding box in Maya's status colours), draws them with immediate-mode
// OpenGL, and selects the shape, its strands or its vertices by drawing each candidate in OpenGL's selection mode.
// The edit-guides shape's UI derives from it and replaces the control-point drawing and picking.
#pragma once

#include <maya/M3dView.h>
#include <maya/MPointArray.h>
#include <maya/MPxSurfaceShapeUI.h>
#include <maya/MSelectionList.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class Hair;

class HairShapeUI : public MPxSurfaceShapeUI
{
public:
    /// Draw request tokens.
    enum Token
    {
        DrawVerticesToken = 0,
        DrawControlPointsToken = 1,
        DrawEndControlPointsToken = 2,
        DrawHairToken = 3,
        DrawBoundingBoxToken = 7
    };

    /// The creator registered with the hair and guides shapes.
    static void* Create();

    /// No requests without hair (reported), without vertices, when the shape's stack shows another node or when
    /// the view hides meshes; otherwise the strands (or the box in bounding-box style) in the status colour, plus
    /// the vertices in points style or when hilited, and the active strand and vertex components.
    void getDrawRequests(const MDrawInfo& info, bool objectAndActiveOnly, MDrawRequestQueue& queue) override;
    /// Dispatches on the request's token through the drawing operations below.
    void draw(const MDrawRequest& request, M3dView& view) const override;
    /// Picks the shape by its strands, unless component selection is on with hilited objects (false then).
    bool select(MSelectInfo& selectInfo, MSelectionList& selectionList, MPointArray& worldSpacePoints) const override;
    bool canDrawUV() const override { return false; }
    void drawUV(M3dView& view, const MTextureEditorDrawInfo& info) const override;

    /// Every strand, or the strands of the request's component, as lines, lighting off.
    virtual void DrawHair(const MDrawRequest& request, M3dView& view) const;
    /// Every vertex at point size 2, or the component's vertices at point size 4.
    virtual void DrawHairVertices(const MDrawRequest& request, M3dView& view) const;
    /// Draws nothing here; the edit-guides UI draws guide control points.
    virtual void DrawControlPoints(const MDrawRequest& request, M3dView& view, bool endPoints) const;
    /// The twelve edges of the shape's local bounding box.
    virtual void DrawBoundingBox(const MDrawRequest& request, M3dView& view) const;
    /// Picks hair vertices one by one (the nearest one for a single selection) as a vertex component; false when
    /// nothing was hit or the hair has no vertices.
    virtual bool SelectControlPoints(MSelectInfo& selectInfo, MSelectionList& selectionList,
                                     MPointArray& worldSpacePoints, bool byGroup) const;
    /// Picks strands one by one, skipping hidden and frozen strands (and back-facing ones when the shape ignores
    /// them): the shape itself, or a strand component (with whole groups when byGroup is set). A failed component
    /// update is reported and gives false; false when nothing was hit.
    virtual bool SelectStrands(MSelectInfo& selectInfo, MSelectionList& selectionList, MPointArray& worldSpacePoints,
                               bool asComponents, bool byGroup) const;
    /// The shape this UI draws.
    virtual MPxSurfaceShape* GetShape() const;
    /// The shape's output hair; null without computed hair or when the shape is no hair shape.
    virtual Hair* GetHair() const;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
