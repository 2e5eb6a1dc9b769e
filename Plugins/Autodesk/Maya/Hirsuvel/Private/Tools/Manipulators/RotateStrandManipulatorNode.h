// RotateStrandManipulatorNode: the rotate-strand tool's manipulator. While the artist drags it shows the pivot,
// the drag point and the line between them (red); over the distribution surface it turns the tool's cursor into a
// hand. It has no attributes.
#pragma once

#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MPoint.h>
#include <maya/MPxContext.h>
#include <maya/MPxManipulatorNode.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class RotateStrandManipulatorNode : public MPxManipulatorNode
{
public:
    static constexpr unsigned TypeNumber = 44;
    static constexpr const char* TypeName = "RotateStrandManipulatorNode";

    static void* Create() { return new RotateStrandManipulatorNode(); }
    static MStatus Initialize() { return MS::kSuccess; }

    void drawUI(MHWRender::MUIDrawManager& drawManager, const MHWRender::MFrameContext& frameContext) const override;
    /// Draws in a pixel projection of the port; the GL matrices and the line stipple are left as they were.
    void draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style, M3dView::DisplayStatus status) override;

    /// Whether the pointer's ray meets the distribution surface.
    bool IsOverSurface() const;

    MObject distributionMesh;
    MMatrix groomTransform;
    MPxContext* context = nullptr;
    MPoint startPoint;
    MPoint endPoint;
    bool dragging = false;

private:
    /// The hand cursor over the surface, the default one elsewhere.
    void UpdateCursor() const;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
