// Forwarding the select-component manipulator's drawing and clicks to its owner.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/SelectComponentManipulatorNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/ISlectableComponent.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

void* SelectComponentManipulatorNode::Create()
{
    auto* node = new SelectComponentManipulatorNode();
    node->owner_ = nullptr;
    node->firstHandle_ = 0;
    return node;
}

void SelectComponentManipulatorNode::postConstructor()
{
    glFirstHandle(firstHandle_);
}

void SelectComponentManipulatorNode::draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style,
                                          M3dView::DisplayStatus status)
{
    if (owner_ != nullptr)
        owner_->DrawComponentsLegacy(*this, view, path, style, status);
}

void SelectComponentManipulatorNode::drawUI(MHWRender::MUIDrawManager& drawManager,
                                            const MHWRender::MFrameContext& frameContext) const
{
    if (owner_ != nullptr)
        owner_->DrawComponents(*this, drawManager, frameContext);
}

MStatus SelectComponentManipulatorNode::doPress(M3dView& view)
{
    MGLuint activeName = 0;
    if (owner_ == nullptr || firstHandle_ == 0 || !glActiveName(activeName))
        return MS::kSuccess;
    // Names below the first handle or past the last component name no component.
    const long long index = static_cast<long long>(activeName) - static_cast<long long>(firstHandle_);
    const bool isComponent = index >= 0 && index < owner_->GetComponentCount();
    owner_->SelectComponent(view, activeName, isComponent ? static_cast<int>(index) : -1);
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
