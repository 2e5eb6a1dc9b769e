#include "Plugins/Hirsuvel/Private/IProfileCurve.h"

#include "NativeTools/RaiseAssertFailure.h"

#include <stdexcept>

namespace Zantiv::Plugins::Hirsuvel
{

void IProfileCurve::setValueRange(const std::pair<float, float>& range)
{
    if (!(range.first < range.second))
    {
        RaiseAssertFailure<std::logic_error>("range.first < range.second", "", ZANTIV_LOCATION);
    }
    valueRange = range;
}

void IProfileCurve::NotifyViews(bool keysAddedOrRemoved) const
{
    for (IProfileCurveView* view : views)
    {
        view->curveChanged(keysAddedOrRemoved);
    }
}

} // namespace Zantiv::Plugins::Hirsuvel
