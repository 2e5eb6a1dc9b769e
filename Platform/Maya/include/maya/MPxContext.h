// Base class of tool contexts: the handlers Maya calls for mouse events in the legacy viewport (MEvent& only) and
// in Viewport 2.0 (with a draw manager and the frame), the set-up and clean-up when the tool becomes current or
// stops being current, and the texts and images the tool shows.
//
// The headless host calls the Viewport 2.0 handlers when a tool is driven through Viewport 2.0 and the MEvent&
// handlers otherwise (MHostContext.h). As in Maya, the base handlers of either kind do nothing and return
// kNotImplemented.
#pragma once

#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>

class MEvent;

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

    // Host side: the texts set above.
    const MString& hostTitle() const { return title_; }
    const MString& hostHelp() const { return help_; }

private:
    MString title_;
    MString help_;
    MString images_[3];
};
