// LegacySupportContext: a tool context whose Viewport 2.0 handlers of press, release, drag and hold call the legacy
// handlers, so that a tool overrides only the legacy ones and behaves the same in both viewports.
#pragma once

#include <maya/MPxContext.h>

namespace Zantiv::Plugins::Autodesk::Maya
{

class LegacySupportContext : public MPxContext
{
public:
    /// Maya's defaults.
    MStatus doPress(MEvent& event) override;
    MStatus doRelease(MEvent& event) override;
    MStatus doDrag(MEvent& event) override;
    MStatus doHold(MEvent& event) override;
    /// The legacy handler of the same name, through the virtual table; the draw manager and frame are not used.
    MStatus doPress(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                    const MHWRender::MFrameContext& context) override;
    MStatus doRelease(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                      const MHWRender::MFrameContext& context) override;
    MStatus doDrag(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                   const MHWRender::MFrameContext& context) override;
    MStatus doHold(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                   const MHWRender::MFrameContext& context) override;
};

} // namespace Zantiv::Plugins::Autodesk::Maya
