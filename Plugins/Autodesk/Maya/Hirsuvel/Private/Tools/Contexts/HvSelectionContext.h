// HvSelectionContext: the base of the tools that pick parts of one target node by a region drawn in the viewport.
// It keeps the target (taken from the active selection or set by the context command, checked against the node
// types and attributes the tool names), records a lasso, marquee or circle from the mouse, draws it in Viewport
// 2.0 while the mouse is dragged, and hands the finished region to the tool's FinalizeSelection on release.
// Without a target it selects as Maya's selection tool does.
#pragma once

#include "Plugins/Autodesk/Maya/LegacySupportSelectionContext.h"
#include "Plugins/Autodesk/Maya/SceneClosingCallback.h"

#include <maya/MBoundingBox.h>
#include <maya/MObject.h>
#include <maya/MPointArray.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class HvSelectionContext : public LegacySupportSelectionContext
{
public:
    enum SelectionMode
    {
        Lasso = 0,
        Marquee = 1,
        Circle = 2
    };
    /// The help line shown while the tool has no acceptable target.
    static constexpr const char* InvalidTargetHelp = "Please select a valid node as target for this context";

    HvSelectionContext();
    ~HvSelectionContext() override;

    /// Takes a target from the active selection when there is none.
    void toolOnSetup(MEvent& event) override;
    /// Forgets the target (deleteManipulators).
    void toolOffCleanup() override;
    /// With a target: starts a region at the event's position. Without one: Maya's selection.
    MStatus doPress(MEvent& event) override;
    /// With a target and a region started by a press: ends the region and returns FinalizeSelection's status; a
    /// release that ends no region does nothing. Without a target: Maya's selection.
    MStatus doRelease(MEvent& event) override;
    /// With a target: extends the region (nothing before a press). Without one: Maya's selection.
    MStatus doDrag(MEvent& event) override;
    /// The same, then draws the region with the draw manager (nothing before a press).
    MStatus doDrag(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                   const MHWRender::MFrameContext& context) override;
    /// Forgets the target, then deletes the context's manipulators.
    virtual MStatus deleteManipulators();

    /// Makes the node the target when its type is one of GetTargetNodeTypes (or that list is empty) and it has
    /// every attribute of GetRequiredAttributes; shows the tool's help. Otherwise the tool is left without a target,
    /// the help line asks for a valid node, and the failure carries that text.
    virtual MStatus SetTargetNode(const MObject& node);
    virtual bool HasTargetNode() const;
    /// The node type names accepted as target; empty accepts every type.
    virtual void GetTargetNodeTypes(MStringArray& types) const = 0;
    /// The attributes a target must have.
    virtual void GetRequiredAttributes(MStringArray& attributes) const = 0;
    /// Takes the first acceptable node of the active selection as target. Failures to read the selection are
    /// reported, never raised.
    virtual void UpdateTargetNode();
    /// Acts on the finished region (GetContour, GetContourBounds) on release.
    virtual MStatus FinalizeSelection(MEvent& event) = 0;

    const MString& GetHelpString() const { return helpString_; }
    /// Stores the help and shows it.
    MStatus SetHelpString(const MString& help);
    MStatus SetTitleString(const MString& title);
    int GetSelectionMode() const { return selectionMode_; }
    /// Sets the mode modulo 3.
    void SetSelectionMode(unsigned int mode) { selectionMode_ = static_cast<int>(mode % 3); }
    const MObject& GetTargetNode() const { return targetNode_; }
    /// The region in view pixels (x, y, 0, 1): the lasso's points, the marquee's (left, top) and (right, bottom),
    /// or the circle's eight points; and its bounds.
    const MPointArray& GetContour() const { return contour_; }
    const MBoundingBox& GetContourBounds() const { return contourBounds_; }
    /// Whether the region is a click: bounds at most 5 pixels wide and high.
    bool IsClick() const;

protected:
    /// Run before the scene goes: forgets the region and, through deleteManipulators, the target and whatever the
    /// tool keeps of it. The tool stays set up and takes its next target from the new scene's selection.
    virtual void DropSceneObjects();

private:
    void AddContourPoint(const MPoint& point);
    void DragStep(MEvent& event);
    void DrawRegion(MEvent& event, MHWRender::MUIDrawManager& drawManager) const;
    void SelectionEnd(MEvent& event);

    int selectionMode_ = Marquee;
    MPointArray contour_;
    MBoundingBox contourBounds_;
    MObject targetNode_;
    MString helpString_;
    /// A press with a target started a region that no release has ended.
    bool regionStarted_ = false;
    SceneClosingCallback sceneClosing_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
