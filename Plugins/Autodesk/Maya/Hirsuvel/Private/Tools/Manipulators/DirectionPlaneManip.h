// DirectionPlaneManip: the manipulator of the direction-plane tools. A rotate handle edits the "rotate" angles of
// a direction-plane operator node (gravity, symmetry) about its "rotatePivot"; a square plane with an arrow along
// its normal, sized to the hair and placed at the hair shape, shows the direction the angles give. The handle and
// both drawings turn by one rotation, the handle's (x first, then y, then z).
#pragma once

#include "Geometry/Native/Matrix.h"

#include <maya/MColor.h>
#include <maya/MDagPath.h>
#include <maya/MObject.h>
#include <maya/MPxManipContainer.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class DirectionPlaneManip : public MPxManipContainer
{
public:
    static constexpr unsigned TypeNumber = 29;
    static constexpr const char* TypeName = "DirectionPlaneManip";

    static void* Create() { return new DirectionPlaneManip(); }
    static MStatus Initialize() { return MPxManipContainer::initialize(); }

    /// Adds the rotate handle.
    MStatus createChildren() override;
    /// Ties the handle to the node's "rotate" (through a conversion) and "rotatePivot" plugs and places the figure.
    /// A node without either plug is reported (displayed error) and left unconnected; that still succeeds.
    MStatus connectToDependNode(const MObject& node) override;
    void draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style, M3dView::DisplayStatus status) override;
    void preDrawUI(const M3dView& view) override;
    void drawUI(MHWRender::MUIDrawManager& drawManager, const MHWRender::MFrameContext& frameContext) const override;

    /// The node the manipulator edits; set before connecting.
    void SetTarget(const MObject& node) { target_ = node; }
    const MObject& GetTarget() const { return target_; }
    const MDagPath& GetRotateManip() const { return rotateManip_; }

    /// Where the figure's unit square and arrow go, in both drawings: translation * handle rotation * scale.
    Geometry::Matrix<3, 4, float> GetFigureTransform() const;
    /// The points of the figure's nine lines (square edges, then the arrow), two per line, before the transform.
    static const Geometry::Matrix<3, 1, float> (&GetFigureLines())[18];

private:
    /// The handle's rotation as three doubles for the "rotate" plug; never throws.
    MManipData RotationChanged(unsigned int plugIndex);
    /// Placement, size and angles of the figure from the target (nothing for another kind of node).
    void UpdateDrawData();

    double scale_[3] = {1.0, 1.0, 1.0};
    double angles_[3] = {0.0, 0.0, 0.0};
    double translation_[3] = {0.0, 0.0, 0.0};
    MColor drawColor_;
    MObject target_;
    unsigned int rotationCallbackIndex_ = 0;
    MDagPath rotateManip_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
