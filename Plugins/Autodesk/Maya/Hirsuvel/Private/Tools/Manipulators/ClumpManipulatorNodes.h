// The manipulators of the clump tools, bound to a clump node: ClumpHairManipulatorNode shows every strand of the
// node's output hair, ClumpManipulatorNode the stem strand of every clump, each red or yellow by the node's
// clump-hair or clump selection, and draws them one by one for picking. Both draw and pick the curves of the draw
// data the node last built, so the count of pickable parts is always that of the curves.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/SubSelectionManipulatorNode.h"

#include <maya/MPointArray.h>

#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class ClumpNode;

/// The part both clump manipulators share: the curves of the clump node, their selection level and line width.
class ClumpCurvesManipulatorNode : public SubSelectionManipulatorNode
{
public:
    /// Viewport 2.0: the curves as line strips, yellow where the node's selection at the level is set.
    void drawUI(MHWRender::MUIDrawManager& drawManager, const MHWRender::MFrameContext& frameContext) const override;
    /// The legacy viewport shows nothing of the manipulator's own.
    void draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style, M3dView::DisplayStatus status) override;
    /// The drawing reads the node's selection each time.
    void OnSubSelectionChanged(int) override {}
    /// The number of curves; 0 without a target.
    std::int32_t GetSubObjectCount() override;
    /// The index-th curve as a line strip; nothing for an index of no curve.
    void DrawSubObject(std::uint32_t index) override;

protected:
    ClumpCurvesManipulatorNode(int selectionLevel, float lineWidth);

private:
    /// The curves' points and coordinates of the bound clump node; false without one.
    virtual bool GetCurves(ClumpNode& node, const std::vector<MPointArray>*& points,
                           const std::vector<std::vector<float>>*& coordinates) const = 0;
    ClumpNode* GetClumpNode() const;

    int selectionLevel_;
    float lineWidth_;
};

class ClumpHairManipulatorNode : public ClumpCurvesManipulatorNode
{
public:
    static constexpr unsigned TypeNumber = 47;
    static constexpr const char* TypeName = "ClumpHairManipulatorNode";

    static void* Create() { return new ClumpHairManipulatorNode(); }
    static MStatus Initialize();

    ClumpHairManipulatorNode();

private:
    bool GetCurves(ClumpNode& node, const std::vector<MPointArray>*& points,
                   const std::vector<std::vector<float>>*& coordinates) const override;
};

class ClumpManipulatorNode : public ClumpCurvesManipulatorNode
{
public:
    static constexpr unsigned TypeNumber = 48;
    static constexpr const char* TypeName = "ClumpManipulatorNode";

    static void* Create() { return new ClumpManipulatorNode(); }
    static MStatus Initialize();

    ClumpManipulatorNode();

private:
    bool GetCurves(ClumpNode& node, const std::vector<MPointArray>*& points,
                   const std::vector<std::vector<float>>*& coordinates) const override;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
