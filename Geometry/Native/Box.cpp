// The nine box instances of the geometry library.
#include "Geometry/Native/Box.h"

namespace Zantiv::Geometry
{

template class Box<1, int>;
template class Box<2, int>;
template class Box<3, int>;
template class Box<1, float>;
template class Box<2, float>;
template class Box<3, float>;
template class Box<1, double>;
template class Box<2, double>;
template class Box<3, double>;

} // namespace Zantiv::Geometry
