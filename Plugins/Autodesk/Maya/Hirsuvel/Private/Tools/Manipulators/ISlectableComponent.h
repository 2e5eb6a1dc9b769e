// ISlectableComponent: a manipulator whose components (partings, sinks) are picked one at a time through a
// SelectComponentManipulatorNode child. The owner draws each component under its own handle name (the child's
// first handle plus the component's index), drawing the selected one as not pickable so a click can only move the
// selection to another component, and is told which component a click picked.
#pragma once

#include <maya/M3dView.h>

class MPxManipulatorNode;
namespace MHWRender
{
class MUIDrawManager;
class MFrameContext;
} // namespace MHWRender

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class ISlectableComponent
{
public:
    virtual ~ISlectableComponent() = default;

    /// How many components there are.
    virtual int GetComponentCount() const = 0;
    /// Viewport 2.0: draws every component in a drawable of its own, named by the caller's first handle plus the
    /// component's index.
    virtual void DrawComponents(const MPxManipulatorNode& caller, MHWRender::MUIDrawManager& drawManager,
                                const MHWRender::MFrameContext& frameContext) = 0;
    /// Legacy viewport: the same in OpenGL between the view's beginGL and endGL, each component named with the
    /// caller's colorAndName.
    virtual void DrawComponentsLegacy(const MPxManipulatorNode& caller, M3dView& view, const MDagPath& path,
                                      M3dView::DisplayStyle style, M3dView::DisplayStatus status) = 0;
    /// Makes the component of the index the selected one; index is -1 when the picked name is no component's.
    virtual void SelectComponent(M3dView& view, unsigned int name, int index) = 0;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
