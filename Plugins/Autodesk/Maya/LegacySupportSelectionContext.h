// The base of the plug-in's selection tools: a tool that handles only Maya's legacy mouse events (the MEvent&
// handlers) handles the Viewport 2.0 events the same way, because each Viewport 2.0 handler calls the legacy
// handler of the same name. A tool that overrides no handler selects as Maya's selection tool does in both.
#pragma once

#include <maya/MPxSelectionContext.h>

namespace Zantiv::Plugins::Autodesk::Maya
{

class LegacySupportSelectionContext : public MPxSelectionContext
{
public:
    /// Maya's selection behaviour (MPxSelectionContext).
    MStatus doPress(MEvent& event) override;
    /// The Viewport 2.0 handlers ignore the draw manager and the frame and return what the MEvent& handler of the
    /// same name returns.
    MStatus doPress(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                    const MHWRender::MFrameContext& context) override;
    MStatus doRelease(MEvent& event) override;
    MStatus doRelease(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                      const MHWRender::MFrameContext& context) override;
    MStatus doDrag(MEvent& event) override;
    MStatus doDrag(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                   const MHWRender::MFrameContext& context) override;
    MStatus doHold(MEvent& event) override;
    MStatus doHold(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                   const MHWRender::MFrameContext& context) override;
};

} // namespace Zantiv::Plugins::Autodesk::Maya
