// Viewport 2.0 events handled by the legacy handlers.
#include "Plugins/Autodesk/Maya/LegacySupportSelectionContext.h"

namespace Zantiv::Plugins::Autodesk::Maya
{

MStatus LegacySupportSelectionContext::doPress(MEvent& event)
{
    return MPxSelectionContext::doPress(event);
}

MStatus LegacySupportSelectionContext::doPress(MEvent& event, MHWRender::MUIDrawManager&,
                                               const MHWRender::MFrameContext&)
{
    return doPress(event);
}

MStatus LegacySupportSelectionContext::doRelease(MEvent& event)
{
    return MPxSelectionContext::doRelease(event);
}

MStatus LegacySupportSelectionContext::doRelease(MEvent& event, MHWRender::MUIDrawManager&,
                                                 const MHWRender::MFrameContext&)
{
    return doRelease(event);
}

MStatus LegacySupportSelectionContext::doDrag(MEvent& event)
{
    return MPxSelectionContext::doDrag(event);
}

MStatus LegacySupportSelectionContext::doDrag(MEvent& event, MHWRender::MUIDrawManager&,
                                              const MHWRender::MFrameContext&)
{
    return doDrag(event);
}

MStatus LegacySupportSelectionContext::doHold(MEvent& event)
{
    return MPxSelectionContext::doHold(event);
}

MStatus LegacySupportSelectionContext::doHold(MEvent& event, MHWRender::MUIDrawManager&,
                                              const MHWRender::MFrameContext&)
{
    return doHold(event);
}

} // namespace Zantiv::Plugins::Autodesk::Maya
