// Rotating a vector about a unit axis (Rodrigues' formula), as the translator turns a strand's up vector by its
// rotation angle.
#pragma once

#include "Private/Hair/HairRecords.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// v rotated about the unit axis k by the angle t (radians): v·cos t + (v × k)·sin t + k·(k·v)·(1 − cos t).
/// Never fails; an axis not of unit length gives a scaled, not a rotated, vector.
::Zantiv::Hirsuvel::Vector3 RotateAroundAxis(const ::Zantiv::Hirsuvel::Vector3& v, const ::Zantiv::Hirsuvel::Vector3& k,
                                             float t);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
