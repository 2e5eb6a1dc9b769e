#include "Plugins/Autodesk/Maya/Hirsuvel/Arnold/RotateAroundAxis.h"

#include <cmath>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

::Zantiv::Hirsuvel::Vector3 RotateAroundAxis(const ::Zantiv::Hirsuvel::Vector3& v, const ::Zantiv::Hirsuvel::Vector3& k,
                                             float t)
{
    const float c = std::cos(t);
    const float s = std::sin(t);
    return v * c + v.cross(k) * s + k * (k.dot(v) * (1.0f - c));
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
