// Base class of manipulator nodes: DAG nodes that a tool context makes (newManipulator, then
// MPxContext::addManipulator) to draw handles over the view, in the legacy viewport (draw) and in Viewport 2.0
// (preDrawUI, then drawUI). The host keeps manipulators out of scene files and deletes them with the context's
// deleteManipulators.
#pragma once

#include <maya/M3dView.h>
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
};
