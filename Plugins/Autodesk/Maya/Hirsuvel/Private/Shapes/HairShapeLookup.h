// Finding the hair shape behind a Maya node: the exporters, the Alembic export and the hair commands reach a
// shape's hair through it.
#pragma once

#include <maya/MObject.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class HairShape;

/// The hair shape (a hair, guides or edit-guides shape) the object is, or null for a null object, a node of any
/// other type or an object that is no node. Never fails.
HairShape* GetHairShape(const MObject& node);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
