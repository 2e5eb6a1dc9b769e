// The value of a ramp at a position, as the API describes ramps: a list of entries (a position from 0 to 1, a value,
// and the interpolation used from that entry to the next), evaluated by the ramp function sets of the host.
#pragma once

#include <vector>

namespace MayaHost
{

/// One entry of a ramp: its position, one component of its value and its MRampAttribute::MInterpolation.
struct RampKey
{
    float position;
    float value;
    int interpolation;
};

/// The ramp's value at position; keys are sorted by position (entries at one position keep their order). Before the
/// first entry the first entry's value holds, from the last on the last entry's. Between two entries the first one's
/// interpolation applies, with t the fraction of the way from its position to the next one's:
/// - kNone keeps the first entry's value up to the next entry;
/// - kLinear blends the two values linearly, (1 - t) a + t b;
/// - kSmooth blends them with the smooth step (3 - 2t) t² in place of t, so that the curve is flat at both entries;
/// - kSpline runs the cubic Hermite segment whose slopes at the two entries are Catmull-Rom's: half the difference of
///   the values of the entries on either side, an end entry standing in for its missing neighbour.
/// An unknown interpolation value evaluates as kLinear. No entries give 0; a position that is not a number gives the
/// first entry's value. Never fails.
float EvaluateRamp(const std::vector<RampKey>& keys, float position);

} // namespace MayaHost
