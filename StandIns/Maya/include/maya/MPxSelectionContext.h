// Base class of tools that select as Maya's selection tool does, and let derived tools add to it. Its handlers of
// both kinds (legacy and Viewport 2.0) select: a press starts a selection at the event's position, a drag extends
// it to a rectangle, a release ends it and changes the active list through MGlobal::selectCommand (undoable). A
// click (at most 5 by 5 pixels) picks the frontmost visible object under the cursor, a marquee every visible
// object whose screen extent meets the rectangle; objects are picked by their bounding boxes in the active view
// and selected by their transforms. No key replaces the selection, Shift toggles, Control removes, Shift and
// Control add. A release without a press selects nothing.
#pragma once

#include <maya/MPxContext.h>

class OPENMAYA_EXPORT MPxSelectionContext : public MPxContext
{
public:
    MPxSelectionContext();
    ~MPxSelectionContext() override;

    MStatus doPress(MEvent& event) override;
    MStatus doRelease(MEvent& event) override;
    MStatus doDrag(MEvent& event) override;
    MStatus doHold(MEvent& event) override;
    MStatus doPress(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                    const MHWRender::MFrameContext& context) override;
    MStatus doRelease(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                      const MHWRender::MFrameContext& context) override;
    MStatus doDrag(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                   const MHWRender::MFrameContext& context) override;
    MStatus doHold(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                   const MHWRender::MFrameContext& context) override;

    /// Whether a press started a selection that no release has ended yet.
    bool isSelecting() const { return selecting_; }
    /// Where the selection started and where the last drag was (in view pixels).
    void startPoint(short& x, short& y) const;
    void lastDragPoint(short& x, short& y) const;

private:
    MStatus select(MEvent& event, int phase);

    bool selecting_ = false;
    short startX_ = 0, startY_ = 0, lastX_ = 0, lastY_ = 0;
};
