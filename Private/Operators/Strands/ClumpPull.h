// Clump's plain pull of a strand towards its stem, taken as one run of coordinates: every coordinate moves towards
// the matching coordinate of the stem's origins by its own share, four coordinates to a register, or eight where the
// processor has AVX2; both give each coordinate exactly what the one-coordinate expression gives it.
#pragma once

namespace Zantiv
{
namespace Hirsuvel
{

// Which registers the pull works in (asking for the wide ones without AVX2 gives the narrow ones).
enum class ClumpPullWidth
{
    Narrow,
    Wide,
};

// coordinates[f] = coordinates[f] + (centres[f] - coordinates[f]) * pull(f) for f in [0, count), with
// pull(f) = amounts[f] * mapAmount * amount (added left to right), or 1 * mapAmount * amount without amounts. The
// runs must not overlap. Nothing happens for count <= 0; never fails.
void PullTowardsStem(float* coordinates, const float* centres, const float* amounts, float mapAmount, float amount,
                     int count);
// The same in the given width.
void PullTowardsStem(float* coordinates, const float* centres, const float* amounts, float mapAmount, float amount,
                     int count, ClumpPullWidth width);

} // namespace Hirsuvel
} // namespace Zantiv
