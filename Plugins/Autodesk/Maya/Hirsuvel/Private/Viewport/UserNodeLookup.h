// The plug-in node behind a Maya object, for the viewport overrides and tools that are handed the object only.
#pragma once

#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MObject.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// The object's user node as T. Null when the function set cannot attach or the object has no user node (both
/// reported as "status" with Maya's error text), or when the user node is no T (unreported).
template <class T>
T* FindUserNode(const MObject& object)
{
    MStatus status;
    MFnDependencyNode nodeFn(object, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return nullptr;
    }
    MPxNode* node = nodeFn.userNode(&status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return nullptr;
    }
    return dynamic_cast<T*>(node);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
