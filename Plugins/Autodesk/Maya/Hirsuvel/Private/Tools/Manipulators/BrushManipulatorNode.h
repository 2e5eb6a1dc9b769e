// BrushManipulatorNode: the manipulator that draws the brush tool's outline and label, in Viewport 2.0 (only in
// the panel whose camera is the tool's view) and in the legacy viewport. It has no attributes and draws nothing of
// its own: the brush draws itself.
#pragma once

#include <maya/MPxManipulatorNode.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class BrushContext;

class BrushManipulatorNode : public MPxManipulatorNode
{
public:
    static constexpr unsigned TypeNumber = 12;
    static constexpr const char* TypeName = "BrushManipulatorNode";

    static void* Create() { return new BrushManipulatorNode(); }
    static MStatus Initialize() { return MS::kSuccess; }

    void preDrawUI(const M3dView& view) override;
    void drawUI(MHWRender::MUIDrawManager& drawManager, const MHWRender::MFrameContext& frameContext) const override;
    /// Draws in a 2D projection of the port; the GL matrices and the depth test are left as they were.
    void draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style, M3dView::DisplayStatus status) override;

    void SetVisible(bool visible) { visible_ = visible; }
    bool IsVisible() const { return visible_; }
    void SetContext(BrushContext* context) { context_ = context; }

private:
    bool visible_ = false;
    BrushContext* context_ = nullptr;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
