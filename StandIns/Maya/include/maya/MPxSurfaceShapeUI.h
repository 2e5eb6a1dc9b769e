// Base class of the legacy viewport's companions of surface shapes: a UI turns its shape into draw requests,
// draws them with OpenGL and selects the shape or its components. The plug-in registers a creator with the shape
// type; the host makes one UI per shape node on first use and deletes it with the node.
#pragma once

#include <maya/M3dView.h>
#include <maya/MDrawData.h>
#include <maya/MDrawInfo.h>
#include <maya/MDrawRequest.h>
#include <maya/MDrawRequestQueue.h>
#include <maya/MPointArray.h>
#include <maya/MSelectInfo.h>
#include <maya/MSelectionList.h>
#include <maya/MSnapInfo.h>
#include <maya/MTextureEditorDrawInfo.h>

class MPxSurfaceShape;

class OPENMAYA_EXPORT MPxSurfaceShapeUI
{
public:
    MPxSurfaceShapeUI() = default;
    virtual ~MPxSurfaceShapeUI();

    /// Adds the requests that draw the shape; the base adds none.
    virtual void getDrawRequests(const MDrawInfo& info, bool objectAndActiveOnly, MDrawRequestQueue& requests);
    /// Draws one request; the base draws nothing.
    virtual void draw(const MDrawRequest& request, M3dView& view) const;
    /// Selects the shape or its components; the base selects nothing and answers false.
    virtual bool select(MSelectInfo& selectInfo, MSelectionList& selectionList, MPointArray& worldSpacePoints) const;
    /// Snaps to the shape; the base answers false.
    virtual bool snap(MSnapInfo& snapInfo) const;
    virtual bool canDrawUV() const;
    virtual void drawUV(M3dView& view, const MTextureEditorDrawInfo& info) const;
    virtual bool selectUV(M3dView& view, int selectionType, int xmin, int ymin, int xmax, int ymax, bool singleSelect,
                          MSelectionList& selectionList) const;

    /// The shape this UI belongs to; null for a UI the host did not make.
    MPxSurfaceShape* surfaceShape() const { return shape_; }
    /// Wraps the geometry as draw data.
    void getDrawData(const void* geometry, MDrawData& data);

    /// The UI of the shape at the path, made with the shape type's registered creator on first use; null when the
    /// path is not a plug-in shape or its type has no UI creator.
    static MPxSurfaceShapeUI* surfaceShapeUI(const MDagPath& path, MStatus* status = nullptr);

    /// Host side: ties a UI to its shape.
    void setSurfaceShape(MPxSurfaceShape* shape) { shape_ = shape; }

private:
    MPxSurfaceShape* shape_ = nullptr;
};
