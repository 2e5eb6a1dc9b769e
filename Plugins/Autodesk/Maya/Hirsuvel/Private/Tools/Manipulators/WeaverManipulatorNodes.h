// The manipulators of the weaver's face and edge tools, bound to a weaver node: WeaverFaceManipulatorNode shows the
// selectable faces of the weaver's layout (the quads its faces split into) as filled quads, WeaverEdgeManipulatorNode
// the edges of its layout as lines, each red or yellow by the node's face or edge selection, and both draw those
// parts one by one for picking. The layout lies in the plane of Maya's first and third axes, scaled as the
// weaver's UV space.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/SubSelectionManipulatorNode.h"

#include <maya/MPoint.h>
#include <maya/MPointArray.h>

#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class WeaverNode;

/// What both weaver manipulators share: the bound weaver, the selection level they show and a copy of its
/// selection taken at each change notification; the parts drawn in one drawable and one by one for picking.
class WeaverPartsManipulatorNode : public SubSelectionManipulatorNode
{
public:
    static MStatus Initialize();

    /// Viewport 2.0: every part in one drawable, yellow when selected, red otherwise.
    void drawUI(MHWRender::MUIDrawManager& drawManager, const MHWRender::MFrameContext& frameContext) const override;
    /// The legacy viewport shows nothing of the manipulator's own.
    void draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style, M3dView::DisplayStatus status) override;
    /// Copies the weaver's selection at the manipulator's level (empty without a target).
    void OnSubSelectionChanged(int selectionType) override;
    /// The weaver's count of selectable faces or edges; 0 without a target.
    std::int32_t GetSubObjectCount() override;
    /// The index-th part into the pick buffer; nothing for an index of no part.
    void DrawSubObject(std::uint32_t index) override;

    /// The selection copied at the last notification.
    const std::vector<bool>& GetSelectionCopy() const { return selection_; }

protected:
    WeaverPartsManipulatorNode(int selectionLevel, int pickPrimitive);

    /// A layout point where the manipulator draws it.
    static MPoint ToView(const WeaverNode& node, const MPoint& layoutPoint);

private:
    /// The points of part index, where they are drawn (the node has the part).
    virtual MPointArray GetPartPoints(const WeaverNode& node, std::size_t index) const = 0;
    /// Sets the drawing up before the parts are drawn.
    virtual void BeginParts(MHWRender::MUIDrawManager& drawManager) const = 0;
    virtual void DrawPart(MHWRender::MUIDrawManager& drawManager, const MPointArray& points) const = 0;
    /// The bound weaver, or null.
    WeaverNode* GetWeaverNode() const;

    int selectionLevel_;
    int pickPrimitive_;
    std::vector<bool> selection_;
};

/// The faces: each quad as the triangles (0, 1, 2) and (0, 2, 3).
class WeaverFaceManipulatorNode : public WeaverPartsManipulatorNode
{
public:
    static constexpr unsigned TypeNumber = 58;
    static constexpr const char* TypeName = "WeaverFaceManipulatorNode";

    static void* Create() { return new WeaverFaceManipulatorNode(); }

    WeaverFaceManipulatorNode();

private:
    MPointArray GetPartPoints(const WeaverNode& node, std::size_t index) const override;
    void BeginParts(MHWRender::MUIDrawManager&) const override {}
    void DrawPart(MHWRender::MUIDrawManager& drawManager, const MPointArray& points) const override;
};

/// The edges: each as a line strip of its two ends, two pixels wide.
class WeaverEdgeManipulatorNode : public WeaverPartsManipulatorNode
{
public:
    static constexpr unsigned TypeNumber = 59;
    static constexpr const char* TypeName = "WeaverEdgeManipulatorNode";

    static void* Create() { return new WeaverEdgeManipulatorNode(); }

    WeaverEdgeManipulatorNode();

private:
    MPointArray GetPartPoints(const WeaverNode& node, std::size_t index) const override;
    void BeginParts(MHWRender::MUIDrawManager& drawManager) const override;
    void DrawPart(MHWRender::MUIDrawManager& drawManager, const MPointArray& points) const override;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
