// The Maya type ids of the plug-in's data types, shapes and nodes: MTypeId(block, n), the block a build setting
// (HV_MAYA_TYPE_ID_BLOCK) and n the class's TypeNumber (1 to 68, 65 unused). Cheap to include.
#pragma once

#include <maya/MTypeId.h>

#ifndef HV_MAYA_TYPE_ID_BLOCK
#error "HV_MAYA_TYPE_ID_BLOCK must be set by the build"
#endif

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// The plug-in's 24-bit type-id block.
constexpr unsigned int TypeIdBlock = HV_MAYA_TYPE_ID_BLOCK;

/// The one id of type T (which declares `static constexpr unsigned TypeNumber`), built on first use under
/// thread-safe initialisation and returned by reference on every later call. Never fails.
template <class T>
const MTypeId& GetMTypeId()
{
    static const MTypeId id(TypeIdBlock, T::TypeNumber);
    return id;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
