// PartingThresholdManipulatorNode: the pair of bars at ±threshold beside the selected parting's root, a child of
// the parting manipulator. Dragging either bar sets the threshold to the signed distance, along the plane's x
// axis, from the root to where the pointer's ray meets the parting plane; the parting manipulator stores its
// absolute value.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/PartingDisplay.h"

#include <maya/MPoint.h>
#include <maya/MPxManipulatorNode.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class PartingThresholdManipulatorNode : public MPxManipulatorNode
{
public:
    static constexpr unsigned TypeNumber = 25;
    static constexpr const char* TypeName = "PartingThresholdManipulatorNode";

    static void* Create() { return new PartingThresholdManipulatorNode(); }
    static MStatus Initialize() { return MS::kSuccess; }

    /// The legacy bars, each under a handle name of its own (the first and the next).
    void draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style, M3dView::DisplayStatus status) override;
    /// Places the Viewport 2.0 bars at ±|threshold| beside the root.
    void preDrawUI(const M3dView& view) override;
    /// Both bars in one drawable under the first handle name, yellow.
    void drawUI(MHWRender::MUIDrawManager& drawManager, const MHWRender::MFrameContext& frameContext) const override;
    /// Takes the pressed handle and the pointer's ray; a ray that cannot be had is reported and returned.
    MStatus doPress(M3dView& view) override;
    /// The threshold follows the pointer: its signed distance along the plane's x axis; it stays as it was where the
    /// ray is parallel to the plane or meets it behind the eye. A ray that cannot be had is reported and returned.
    MStatus doDrag(M3dView& view) override;
    MStatus doRelease(M3dView& view) override;

    /// The parting the bars belong to (not owned; null hides them) and the threshold they start from.
    void SetParting(const PartingDisplay* parting) { parting_ = parting; }
    const PartingDisplay* GetParting() const { return parting_; }
    void SetThreshold(float threshold) { threshold_ = threshold; }
    /// The live value: signed while a bar is dragged.
    float GetThreshold() const { return threshold_; }

    /// The signed distance along the parting plane's x axis from the root to where the ray meets the plane; false
    /// for a ray parallel to the plane (|side · ray| <= 1e-4) or one that meets it behind its source.
    static bool ThresholdAlongRay(const PartingDisplay& parting, const MPoint& source, const MVector& ray,
                                  float& threshold);

private:
    const PartingDisplay* parting_ = nullptr;
    unsigned int activeName_ = 0;
    int leftName_ = 0;
    int rightName_ = 0;
    MPoint mousePosition_;
    float threshold_ = 0.0f;
    unsigned int firstHandle_ = 0;
    MPoint barA_[2];
    MPoint barB_[2];
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
