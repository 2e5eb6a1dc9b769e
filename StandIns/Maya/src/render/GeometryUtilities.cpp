// Display status and wireframe colour of a DAG path, from the selection, the hilite list and templating.
#include <maya/MDagPath.h>
#include <maya/MGlobal.h>
#include <maya/MHWGeometryUtilities.h>
#include <maya/MSelectionList.h>

#include "StandIns/Maya/src/graph/SetStatus.h"

namespace MHWRender
{
namespace
{

/// Whether a selected path names the shape: the path itself or its transform (a shape is active with it).
bool Names(const MDagPath& selected, const MDagPath& shape)
{
    if (selected == shape)
        return true;
    MDagPath parent(shape);
    return parent.length() > 1 && parent.pop() && selected == parent;
}

/// The position of the path's entry in the list (-1 when absent); *component tells whether that entry has one.
int FindIn(const MSelectionList& list, const MDagPath& path, bool* component)
{
    int found = -1;
    for (unsigned int i = 0; i < list.length(); ++i)
    {
        MDagPath selected;
        MObject components;
        if (list.getDagPath(i, selected, components) && Names(selected, path))
        {
            found = static_cast<int>(i);
            if (component)
                *component = *component || !components.isNull();
        }
    }
    return found;
}

} // namespace

DisplayStatus MGeometryUtilities::displayStatus(const MDagPath& path, MStatus* status)
{
    if (!path.isValid())
    {
        MayaHost::SetStatus(status, MS::kInvalidParameter);
        return kNoStatus;
    }
    MayaHost::SetStatus(status, MS::kSuccess);
    if (!path.isVisible())
        return kInvisible;
    MSelectionList active, hilite;
    MGlobal::getActiveSelectionList(active);
    MGlobal::getHiliteList(hilite);
    bool hasComponents = false;
    const int at = FindIn(active, path, &hasComponents);
    if (path.isTemplated())
        return at >= 0 ? kActiveTemplate : kTemplate;
    if (FindIn(hilite, path, nullptr) >= 0)
        return hasComponents ? kActiveComponent : kHilite;
    if (at < 0)
        return kDormant;
    if (hasComponents)
        return kActiveComponent;
    return at == static_cast<int>(active.length()) - 1 ? kLead : kActive;
}

MColor MGeometryUtilities::wireframeColor(const MDagPath& path)
{
    switch (displayStatus(path))
    {
    case kLead:
        return MColor(0.263f, 1.0f, 0.639f, 1.0f);
    case kActive:
        return MColor(1.0f, 1.0f, 1.0f, 1.0f);
    case kTemplate:
        return MColor(0.467f, 0.467f, 0.467f, 1.0f);
    case kActiveTemplate:
        return MColor(1.0f, 0.471f, 0.471f, 1.0f);
    case kActiveAffected:
        return MColor(0.784f, 0.0f, 0.784f, 1.0f);
    default:
        return MColor(0.0f, 0.016f, 0.376f, 1.0f);
    }
}

} // namespace MHWRender
