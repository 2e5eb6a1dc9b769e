// How Viewport 2.0 shows a DAG path: its display status (dormant, active, lead, hilited, templated, ...) and the
// wireframe colour that goes with it. The headless host derives both from the active selection, the hilite list,
// the selection mode and the path's templating.
#pragma once

#include <maya/MColor.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

class MDagPath;

namespace MHWRender
{

enum DisplayStatus
{
    kActive,
    kLive,
    kDormant,
    kInvisible,
    kHilite,
    kTemplate,
    kActiveTemplate,
    kActiveComponent,
    kLead,
    kIntermediateObject,
    kActiveAffected,
    kNoStatus
};

class OPENMAYA_EXPORT MGeometryUtilities
{
public:
    /// kLead for the last selected object, kActive for the others selected (the shape or its transform),
    /// kActiveComponent for a hilited object with selected components, kHilite for a hilited one, kTemplate or
    /// kActiveTemplate for templated paths, kInvisible for hidden ones, else kDormant. kInvalidParameter for an
    /// invalid path (kNoStatus).
    static DisplayStatus displayStatus(const MDagPath& path, MStatus* status = nullptr);
    /// The wireframe colour of the path's display status: dark blue when dormant, white when active, green when
    /// lead, grey when templated.
    static MColor wireframeColor(const MDagPath& path);
};

} // namespace MHWRender
