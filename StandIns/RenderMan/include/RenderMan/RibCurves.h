// Reading back the RIB "Curves" statements of an export and checking that their counts agree: three position
// values per vertex, one width per varying position (per vertex for linear curves, per cubic segment end for
// cubic ones) and one value per curve for each uniform list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace RenderMan
{

/// What one "Curves" statement holds: its type, vertex counts and the number of values of each list.
struct RibCurves
{
    std::string type;
    std::vector<int> vertexCounts;
    std::size_t positionValues = 0;
    std::size_t widthValues = 0;
    bool constantWidth = false;
    std::size_t scalpSValues = 0;
    std::size_t scalpTValues = 0;
    std::size_t indexValues = 0;
};

/// The "Curves" statements of the text, in order; other lines are skipped. False (with the reason) for a Curves
/// statement that cannot be read.
bool ReadRibCurves(std::string_view text, std::vector<RibCurves>& statements, std::string& error);

/// The number of varying positions of the curves: per curve n for linear ones, (n - 4) / 3 + 2 for cubic ones.
std::size_t VaryingCount(const RibCurves& curves);

/// An empty text when the counts of the statement agree, else what disagrees.
std::string CheckRibCurvesCounts(const RibCurves& curves);

} // namespace RenderMan
