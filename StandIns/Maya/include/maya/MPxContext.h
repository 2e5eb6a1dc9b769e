// Base class of tool contexts: the handlers Maya calls for mouse events in the legacy viewport (MEvent& only) and
// in Viewport 2.0 (with a draw manager and the frame), the set-up and clean-up when the tool becomes current or
// stops being current, and the texts and images the tool shows.
//
// The headless host calls the Viewport 2.0 handlers for events in a panel whose renderer is Viewport 2.0 and the
// MEvent& handlers for a panel on the legacy renderer (MHostContext.h). As in Maya, the base handlers of either
// kind do nothing and return kNotImplemented.
//
// A context makes the commands it journals with newToolCommand (the tool command registered with its context
// command), shows a cursor with setCursor, and keeps manipulator nodes with addManipulator until
// deleteManipulators.
#pragma once

#include <maya/MCursor.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>
#include <vector>

class MEvent;
class MPxToolCommand;

namespace MHWRender
{
class MUIDrawManager;
class MFrameContext;
} // namespace MHWRender

class OPENMAYA_EXPORT MPxContext
{
public:
    enum ImageIndex
    {
        kImage1 = 0,
        kImage2,
        kImage3
    };

    MPxContext();
    virtual ~MPxContext();

    virtual void toolOnSetup(MEvent& event);
    virtual void toolOffCleanup();
    virtual MStatus doPress(MEvent& event);
    virtual MStatus doRelease(MEvent& event);
    virtual MStatus doDrag(MEvent& event);
    virtual MStatus doHold(MEvent& event);
    virtual MStatus doPress(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                            const MHWRender::MFrameContext& context);
    virtual MStatus doRelease(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                              const MHWRender::MFrameContext& context);
    virtual MStatus doDrag(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                           const MHWRender::MFrameContext& context);
    virtual MStatus doHold(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                           const MHWRender::MFrameContext& context);
    /// The mouse entered the view. The legacy base does nothing and returns kNotImplemented; the Viewport 2.0 base
    /// calls the legacy one, so a tool that overrides only that one is told in either viewport.
    virtual MStatus doEnterRegion(MEvent& event);
    virtual MStatus doEnterRegion(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                                  const MHWRender::MFrameContext& context);
    /// The mouse moved with no button down. The bases do nothing and return kNotImplemented.
    virtual MStatus doPtrMoved(MEvent& event);
    virtual MStatus doPtrMoved(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                               const MHWRender::MFrameContext& context);
    virtual void abortAction();
    virtual void completeAction();
    virtual void deleteAction();
    /// The class name the tool settings look up ("" by default).
    virtual void getClassName(MString& name) const;

    MStatus setTitleString(const MString& title);
    MStatus setHelpString(const MString& help);
    /// Fails with kInvalidParameter for an index other than the three images.
    MStatus setImage(const MString& image, ImageIndex index);
    MString getImage(ImageIndex index, MStatus* status = nullptr) const;
    MStatus setCursor(const MCursor& cursor);

    /// The marquee Maya draws for a tool: begun at the event's position, dragged to the event's position, and
    /// released at the event's position, giving the rectangle's edges in view pixels (top the larger y, left the
    /// smaller x). A release without a begin gives the one-pixel rectangle at the release position.
    void beginMarquee(MEvent& event);
    void dragMarquee(MEvent& event);
    void releaseMarquee(MEvent& event, short& top, short& left, short& bottom, short& right);

    /// Keeps a manipulator node (made with MPxManipulatorNode::newManipulator) for the context; fails with
    /// kInvalidParameter for an object that is no manipulator node.
    MStatus addManipulator(const MObject& manipulator);
    /// Deletes the manipulator nodes the context keeps.
    MStatus deleteManipulators();

    // Host side: the texts set above.
    const MString& hostTitle() const { return title_; }
    const MString& hostHelp() const { return help_; }
    const MCursor& hostCursor() const { return cursor_; }
    /// The manipulator nodes added and not yet deleted.
    const std::vector<MObject>& hostManipulators() const { return manipulators_; }

protected:
    /// A new command of the tool command registered with the context command that made this context, or null
    /// when there is none. The caller owns it until it is finalized.
    MPxToolCommand* newToolCommand();

private:
    MString title_;
    MString help_;
    MString images_[3];
    MCursor cursor_;
    std::vector<MObject> manipulators_;
    bool marquee_ = false;
    short marqueeX_ = 0;
    short marqueeY_ = 0;
};
