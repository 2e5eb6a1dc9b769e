// IProfileCurveView: a widget that shows a profile curve and redraws it when the curve says it changed.
#pragma once

namespace Zantiv::Plugins::Hirsuvel
{

class IProfileCurveView
{
public:
    virtual ~IProfileCurveView() = default;
    /// The curve changed; keysAddedOrRemoved when keys were added or removed (else only positions, values or
    /// interpolations changed). The view re-reads the curve's lists.
    virtual void curveChanged(bool keysAddedOrRemoved) = 0;
};

} // namespace Zantiv::Plugins::Hirsuvel
