// Which strands of a hair the Arnold bridges emit as curves: those that reach their basis's point minimum (2
// points for the linear basis, 4 for the others), each strand below it reported and left out of every array, so
// that the arrays of a curves node always agree.
#pragma once

#include <cstdint>
#include <vector>

namespace Zantiv::Hirsuvel
{
class IHair;
} // namespace Zantiv::Hirsuvel

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

struct CurveStrands
{
    /// Per emitted curve: the strand's index in the hair, its point count and its first vertex.
    std::vector<int> strands;
    std::vector<int> pointCounts;
    std::vector<int> firstVertices;
    /// The points of the emitted curves (the sum of their point counts).
    std::int64_t vertexCount = 0;
    /// The hair's strand count.
    int hairStrandCount = 0;

    std::size_t size() const { return strands.size(); }
    /// Elements of one key of "points": the points plus, for a non-linear basis, a copy of each end.
    std::int64_t ElementCount(bool linear) const { return vertexCount + (linear ? 0 : 2 * std::int64_t(size())); }
};

/// The strands of the hair to emit. A hair whose point counts or first vertices cannot be read gives no strands
/// and an error message; a strand below its basis's minimum is left out, with the message of its basis (sent
/// through AiMsgError) unless the messages are null.
CurveStrands SelectCurveStrands(const ::Zantiv::Hirsuvel::IHair& hair, bool linear, const char* linearMessage,
                                const char* cubicMessage);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
