// SelectComponentManipulatorNode: the child manipulator of a container whose components are picked one at a time
// (ISlectableComponent). It draws nothing of its own: its drawing goes to the owner, which names each component
// after this node's first handle, and a click on a component tells the owner which one was picked.
#pragma once

#include <maya/MPxManipulatorNode.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class ISlectableComponent;

class SelectComponentManipulatorNode : public MPxManipulatorNode
{
public:
    static constexpr unsigned TypeNumber = 62;
    static constexpr const char* TypeName = "SelectComponentManipulatorNode";

    /// A node with no owner and no first handle yet.
    static void* Create();
    /// Adds no attributes.
    static MStatus Initialize() { return MS::kSuccess; }

    /// Takes the node's first handle name.
    void postConstructor() override;
    /// Both go to the owner's drawing of its components; nothing is drawn without an owner.
    void draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style, M3dView::DisplayStatus status) override;
    void drawUI(MHWRender::MUIDrawManager& drawManager, const MHWRender::MFrameContext& frameContext) const override;
    /// Tells the owner which component the active handle names (-1 for a name of no component). Succeeds, doing
    /// nothing, without an owner, without a first handle or without an active handle.
    MStatus doPress(M3dView& view) override;

    /// The owner is not owned; its container sets it right after adding this node.
    void SetOwner(ISlectableComponent* owner) { owner_ = owner; }
    ISlectableComponent* GetOwner() const { return owner_; }
    MGLuint GetFirstHandle() const { return firstHandle_; }

private:
    ISlectableComponent* owner_ = nullptr;
    MGLuint firstHandle_ = 0;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
