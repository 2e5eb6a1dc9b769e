// MeshStripManipulatorNode: the manipulator of the mesh-strip tool, bound to a hair-from-mesh-strips node. It shows
// each strip as its two side polylines, red or yellow by the node's strip selection, with an arrowhead at the end
// of the first side for the strip's direction, and draws each strip as one part into the pick buffer. It keeps its
// own copy of the strips' sides and selection, taken at each change notification.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/SubSelectionManipulatorNode.h"

#include <maya/MHWGeometry.h>

#include <memory>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class MeshStripManipulatorNode : public SubSelectionManipulatorNode
{
public:
    static constexpr unsigned TypeNumber = 31;
    static constexpr const char* TypeName = "MeshStripManipulatorNode";

    static void* Create() { return new MeshStripManipulatorNode(); }
    static MStatus Initialize();

    /// One strip: its two sides (x, y, z floats per point, in the node's space) and its pick vertices.
    class StripDisplay
    {
    public:
        StripDisplay(std::vector<float> firstSide, std::vector<float> secondSide);

        const std::vector<float>& GetFirstSide() const { return firstSide_; }
        const std::vector<float>& GetSecondSide() const { return secondSide_; }
        /// Draws the segments of both sides as lines into the pick buffer. A vertex buffer that does not take
        /// every segment point is reported and raised as std::logic_error.
        void Render();

    private:
        std::vector<float> firstSide_;
        std::vector<float> secondSide_;
        MHWRender::MVertexBuffer vertices_;
    };

    /// Viewport 2.0: both sides of every strip, and the first side's arrowhead in the frame's view.
    void drawUI(MHWRender::MUIDrawManager& drawManager, const MHWRender::MFrameContext& frameContext) const override;
    /// Legacy viewport: both sides of every strip as lines.
    void draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style, M3dView::DisplayStatus status) override;
    /// Copies the target's strips and strip selection (nothing without a target).
    void OnSubSelectionChanged(int selectionType) override;
    std::int32_t GetSubObjectCount() override { return static_cast<std::int32_t>(strips_.size()); }
    /// The strip's sides into the pick buffer; nothing for an index of no strip.
    void DrawSubObject(std::uint32_t index) override;

    const std::vector<std::unique_ptr<StripDisplay>>& GetStripDisplays() const { return strips_; }

private:
    bool IsSelected(std::size_t strip) const { return strip < selectedStrips_.size() && selectedStrips_[strip]; }

    std::vector<std::unique_ptr<StripDisplay>> strips_;
    std::vector<bool> selectedStrips_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
