// Viewport 2.0 events of a plain tool context handled by its legacy handlers.
#include "Plugins/Autodesk/Maya/LegacySupportContext.h"

namespace Zantiv::Plugins::Autodesk::Maya
{

MStatus LegacySupportContext::doPress(MEvent& event)
{
    return MPxContext::doPress(event);
}

MStatus LegacySupportContext::doRelease(MEvent& event)
{
    return MPxContext::doRelease(event);
}

MStatus LegacySupportContext::doDrag(MEvent& event)
{
    return MPxContext::doDrag(event);
}

MStatus LegacySupportContext::doHold(MEvent& event)
{
    return MPxContext::doHold(event);
}

MStatus LegacySupportContext::doPress(MEvent& event, MHWRender::MUIDrawManager&, const MHWRender::MFrameContext&)
{
    return doPress(event);
}

MStatus LegacySupportContext::doRelease(MEvent& event, MHWRender::MUIDrawManager&, const MHWRender::MFrameContext&)
{
    return doRelease(event);
}

MStatus LegacySupportContext::doDrag(MEvent& event, MHWRender::MUIDrawManager&, const MHWRender::MFrameContext&)
{
    return doDrag(event);
}

MStatus LegacySupportContext::doHold(MEvent& event, MHWRender::MUIDrawManager&, const MHWRender::MFrameContext&)
{
    return doHold(event);
}

} // namespace Zantiv::Plugins::Autodesk::Maya
