// The weave pattern: one tile of a weave, a set of curves inside a unit cell whose outline is a regular polygon (a
// square by default). It normalises input curves into the cell, finds where each curve meets the outline for every
// rotation of the cell (connections, so that the weaver can join the curves of neighbouring tiles), gives the curve
// points in barycentric form over a fan triangulation of the cell, and hashes the connection layout.
#pragma once

#include "Core/ParameterContainer.h"
#include "Geometry/Native/PolylineMesh.h"
#include "Private/Hair/HairRecords.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class ICurves;
class IHair;

/// A curve point relative to the cell's fan triangulation: the triangle, the barycentric weights of its three
/// corners and the height divided by the corners' weighted scale.
struct WeavePatternCurvePoint
{
    std::int32_t triangleIndex;
    float weights[3];
    float heightRatio;
};

/// Where a curve's first or last point meets a side of the cell.
struct WeavePatternConnection
{
    std::int32_t curveIndex;
    /// The side position within its boundary record (side (record + position) mod n of the cell).
    std::int32_t sidePosition;
    /// The curve's first point; otherwise its last point.
    bool isStart;
    /// Along the side: 0 at its first corner, 1 at its second.
    float parameter;
    /// The other connection of the same curve, -1 when none; a reference is (index within its side's list) x 2^32
    /// + side position.
    std::int64_t partner;
};

static_assert(sizeof(WeavePatternCurvePoint) == 20, "curve point layout");
static_assert(sizeof(WeavePatternConnection) == 24, "connection layout");

/// The cell seen from one boundary index i: side position c is side (i + c) mod n.
struct WeavePatternBoundary
{
    /// Per curve, per curve point; filled on demand.
    std::vector<std::vector<WeavePatternCurvePoint>> barycentricCurvePoints;
    /// Per side position, the connections in the order they were found.
    std::vector<std::vector<WeavePatternConnection>> connections;
    /// Per side position, the indices of its connections by ascending parameter.
    std::vector<std::vector<int>> order;
    /// Per curve, the references of the connections of its start and of its end point, -1 when not on the outline.
    std::vector<std::array<std::int64_t, 2>> curveEnds;
};

/// Parameter 0 "boundaryCount" (int, 4): the number of sides of the cell, at least 3; smaller values are refused
/// with a warning and the count stays as it was.
///
/// The lazy builds (corners, boundary cache, barycentric points) write members without a lock: a caller that reads
/// one pattern from several threads builds beforehand, on one thread, what it will read (GetBoundaryHash builds the
/// boundary cache, GetBoundary each record's barycentric points).
class WeavePattern : public Core::ParameterContainer
{
public:
    enum Parameter : int
    {
        BoundaryCount = 0,
    };

    using Vector2 = Geometry::Vector2;

    /// Four sides, no curves, empty caches, hash -1.
    WeavePattern();
    ~WeavePattern() override = default;

    static const Core::ParameterContainerDefinition& GetDefinition();

    /// Refuses a "boundaryCount" below 3 (logged as a warning; the count keeps its value); every other value is
    /// stored as the container stores it.
    void SetInt(int index, std::int32_t value) override;

    /// Samples every curve set (its curve 0) at samples uniform parameters into the curves, then maps each point
    /// (x, y, z) to ((x + width / 2) / width, (y + height / 2) / height, z / width), so that a cell of width x
    /// height centred on the origin becomes the unit square; empties the boundary cache.
    void SetCurves(const std::vector<ICurves*>& curves, const std::vector<StrandTransform>& transforms, int samples,
                   float width, float height);

    /// Empties the hair and appends the curves to it as strands.
    void WriteCurves(IHair& hair) const;

    const Geometry::PolylineMesh& GetCurves() const { return curves_; }

    /// The n corners of the cell, computed when empty.
    const std::vector<Vector2>& GetBoundaryCorners();
    void ClearBoundaryCorners() { corners_.clear(); }

    /// Builds the boundary cache when it is empty: the connections of every record and the hash.
    void ValidateBoundaryCurves();

    /// The connection lists (one per side position) of record i mod n.
    const std::vector<std::vector<WeavePatternConnection>>& GetBoundaryCurvePoints(int boundary);
    /// The curve-ends list of record i mod n.
    const std::vector<std::array<std::int64_t, 2>>& GetCurveEnds(int boundary);
    /// Record i mod n with its barycentric curve points.
    const WeavePatternBoundary& GetBoundary(int boundary);

    /// Fills the barycentric points of record i mod n when it has none, triangulating from corner i: callers pass
    /// i in 0 .. n - 1.
    void ValidateBarycentricCurvePoints(int boundary);

    /// The connection of side position c of record i mod n whose parameter is nearest x (the earlier one on a tie),
    /// or null when the side has none or c is not a side position.
    const WeavePatternConnection* FindNearestConnection(int boundary, int sidePosition, float x);

    /// (i + n / 2) mod n.
    int GetOppositeBoundary(int boundary) const;

    /// The hash of the connection layout (after ValidateBoundaryCurves); -1 before the first validation.
    std::int32_t GetBoundaryHash();

    void ClearBoundaryCache() { boundaries_.clear(); }
    void ClearBarycentricCurvePoints();

    /// The connection a reference names, or null when it names none.
    static const WeavePatternConnection* FindConnection(const WeavePatternBoundary& record, std::int64_t reference);

private:
    int GetBoundaryCountValue() const;
    // Record i's connections: where each curve's first and last points lie on a side of the cell (the sides taken
    // from position i on), partners linked, and each curve's end references.
    void ConnectCurvesToSides(int record, const std::vector<Vector2>& corners);
    int ReduceBoundary(int boundary) const;

    Geometry::PolylineMesh curves_;
    std::vector<WeavePatternBoundary> boundaries_;
    std::vector<Vector2> corners_;
    std::int32_t boundaryHash_ = -1;
};

} // namespace Hirsuvel
} // namespace Zantiv
