// Base class of manipulator nodes: DAG nodes that a tool context makes (newManipulator, then
// MPxContext::addManipulator) to draw handles over the view, in the legacy viewport (draw) and in Viewport 2.0
// (preDrawUI, then drawUI). The host keeps manipulators out of scene files and deletes them with the context's
// deleteManipulators.
//
// Handles: a manipulator draws each of its handles under a handle name of its own block, which starts at
// glFirstHandle: in Viewport 2.0 as a named drawable (MUIDrawManager::beginDrawable(name, pickable)), in the legacy
// viewport after colorAndName. When a button goes down over a pickable handle of a tool's manipulators (the front
// one where handles overlap), that handle becomes the manipulator's active one (glActiveName) and the gesture goes
// to the manipulator's doPress, doDrag and doRelease instead of the tool's handlers.
#pragma once

#include <maya/M3dView.h>
#include <maya/MGLdefinitions.h>
#include <maya/MObject.h>
#include <maya/MPxNode.h>
#include <maya/MString.h>

namespace MHWRender
{
class MUIDrawManager;
class MFrameContext;
} // namespace MHWRender

class OPENMAYA_EXPORT MPxManipulatorNode : public MPxNode
{
public:
    MPxManipulatorNode();
    ~MPxManipulatorNode() override;

    Type type() const override { return kManipulatorNode; }

    /// Makes a manipulator node of a registered manipulator type; its object goes to manipObject. Null, with
    /// kInvalidParameter, for a type that is unknown or no manipulator.
    static MPxManipulatorNode* newManipulator(const MString& manipName, MObject& manipObject,
                                              MStatus* status = nullptr);

    /// The world-space ray under the pointer in the active view: its near point and unit direction. Fails when the
    /// view has no camera.
    MStatus mouseRayWorld(MPoint& linePoint, MVector& lineDirection) const;

    /// Legacy viewport drawing, inside the view's beginGL and endGL. The base draws nothing.
    virtual void draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style, M3dView::DisplayStatus status);
    /// Viewport 2.0: preDrawUI runs before drawUI on every frame of a view. The bases do nothing.
    virtual void preDrawUI(const M3dView& view);
    virtual void drawUI(MHWRender::MUIDrawManager& drawManager, const MHWRender::MFrameContext& frameContext) const;

    /// A gesture that began on one of the manipulator's handles: the button went down, moved, came up. The bases
    /// do nothing and return kUnknownParameter.
    virtual MStatus doPress(M3dView& view);
    virtual MStatus doDrag(M3dView& view);
    virtual MStatus doRelease(M3dView& view);

    /// The first name of the manipulator's block of handle names (never 0; blocks of two manipulators never meet).
    MStatus glFirstHandle(MGLuint& firstHandle) const;
    /// The name of the handle the current gesture began on; kFailure when the last press met none of this
    /// manipulator's handles.
    MStatus glActiveName(MGLuint& name) const;
    /// Legacy drawing: sets the colour at colorIndex of the view's active colours and names what is drawn next for
    /// picking by glName; what is drawn under a name that is not pickable is never picked.
    void colorAndName(M3dView& view, MGLuint glName, bool glNameIsPickable, short colorIndex) const;
    /// The colour index handles are drawn in by default.
    short mainColor() const;

    /// Host side: the block of handle names the host gives each manipulator.
    static constexpr MGLuint HostHandleBlock = 4096;
    /// Host side: makes the handle of the name active (the press met it) or clears the active handle.
    void hostSetActiveName(MGLuint name) { activeName_ = name; }
    void hostClearActiveName() { activeName_ = 0; }

private:
    MGLuint firstHandle_;
    MGLuint activeName_ = 0;
};
