// Hair from mesh strips: finds the strips of polygon meshes (connected cards, ribbons and tubes), traces each strip
// into rows of vertices running across it from a root boundary to the far end, keeps the choice of root boundary
// stable across mesh edits, and grows strands from the root row along the rows, with the strip's shape, width,
// normals and texture coordinates carried over to the hair.
#pragma once

#include "Core/ParameterContainer.h"
#include "Geometry/Native/PolygonMesh.h"
#include "Geometry/Native/RenderDynamicPolygonMesh.h"
#include "Private/CurveDiagramData.h"
#include "Private/Hair/HairRecords.h"
#include "Private/IFunction.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class IHair;

/// One input mesh: a copy of the mesh, its id (the host's input position) and its transform from mesh space into
/// the common space that the hair transform of Generate also maps into.
struct StripInputMesh
{
    Geometry::PolygonMesh mesh;
    std::int32_t meshId = 0;
    StrandTransform transform;
};

/// One strip found in a mesh: its mesh, its key (mesh id << 32 | discovery number within the mesh) and its
/// boundaries (vertex chains).
struct StripOutline
{
    std::int32_t meshIndex = -1;
    std::uint64_t stripKey = 0;
    std::vector<std::vector<int>> boundaries;
};

/// A traced strip: rows of vertices from the root boundary (row 0) to the far end, the texture rows (when the mesh
/// has texture coordinates), and the centre and root-row points written by strand generation.
struct MeshStrip
{
    std::int32_t meshIndex = -1;
    std::vector<std::vector<int>> rows;
    std::vector<std::vector<int>> textureRows;
    std::vector<Vector3> centerPoints;
    std::vector<Vector3> rootRowPoints;
    std::int32_t orientation = -1;
};

/// The value of a row of points at the parameter t (0 at the row's first index, 1 at its last): (0, 0, 0) for an
/// empty row, the one value of a single index, else the linear blend inside the segment that holds t. The two
/// indices of that segment and the fraction are written when asked. An index outside the values gives (0, 0, 0)
/// in the blend.
Vector3 InterpolateAlongRow(const std::vector<Vector3>& values, const std::vector<int>& row, float t,
                            int* segmentStart = nullptr, int* segmentEnd = nullptr, float* fraction = nullptr);

/// Parameters by index: 0 "inheritTextureCoordinatesFromStrips", 1 "distribution", 2 "hairsPerStrip", 3 "volume",
/// 4 "volumeNormalBias", 5 "pointsPerStrand", 6 "randomSeed", 7 "addStripIdChannel".
///
/// Lives in its source node: the node fills the input meshes, the overrides and the orientations, calls Generate,
/// reads the orientations back and empties the input meshes. One caller at a time.
class HairFromMeshStripsGenerator : public Core::ParameterContainer
{
public:
    static constexpr Core::OperatorType OperatorId = 37;

    enum Parameter : int
    {
        InheritTextureCoordinatesFromStrips = 0,
        Distribution = 1,
        HairsPerStrip = 2,
        Volume = 3,
        VolumeNormalBias = 4,
        PointsPerStrand = 5,
        RandomSeed = 6,
        AddStripIdChannel = 7,
    };

    enum DistributionMethod : int
    {
        PerVertex = 0,
        Uniform = 1,
        Random = 2,
    };

    HairFromMeshStripsGenerator();
    ~HairFromMeshStripsGenerator() override;

    /// "HairFromMeshStrips", id 37; not entered in the operator definition library.
    static const Core::OperatorDefinition& GetDefinition();

    /// Retraces the strips when the input meshes changed in number, vertex count or face count, traces them when
    /// there are none, gives the hair one per-strand channel when it has none, and generates the strands.
    void Generate(IHair& hair, const StrandTransform& hairTransform);

    /// Finds and traces every strip of the input meshes; nothing while strips exist or without input meshes.
    void TraceStrips(const StrandTransform& hairTransform);

    /// Fills the hair from the traced strips (see the source file for the steps). A "pointsPerStrand" that gives
    /// fewer than two points is refused: an Error is logged and the hair is emptied. A strip of a single row makes
    /// no strands (logged as a Warning). Strands beyond what a hair holds (2147483647 strands or points) or than the
    /// memory the process can get leave the hair unchanged, with the reason in GetRefusal. Does nothing while both
    /// validity flags are set.
    void GenerateStrands(IHair& hair, const StrandTransform& hairTransform);

    /// Why the last GenerateStrands left the hair unchanged, starting with the parameter that asked too much
    /// ("hairsPerStrip: the value ..."); empty after any other run.
    const std::string& GetRefusal() const { return refusal_; }

    /// Remembers each strip's direction, then drops the strips and clears both validity flags.
    void InvalidateStrips();
    void UpdateStripDirections();
    void ClearStripDirections() { stripDirections_.clear(); }
    bool HaveMeshesChanged();
    bool UpdateMeshTopologyCounts();
    void PrepareStripMeshes(bool buildAdjacency);
    void ReleaseStripMeshes();
    void Invalidate(bool positions, bool topology);
    bool IsUpToDate() const { return !strips_.empty() && topologyValid_ && positionsValid_; }
    void SetUsePerStripStrandGroups(bool on) { usePerStripStrandGroups_ = on; }
    void SetStrandCountFraction(float fraction) { strandCountFraction_ = fraction; }
    /// Copies the first min(own, given) bits; the remaining own bits are cleared; the length stays.
    void SetStripSelection(const std::vector<bool>& selection);

    /// Writes new orientations for the selected strips (all when selectedOnly is false): 0 and 1 add 1 or 2 to the
    /// orientation each strip was built with, 2 to 7 align with -Z, +Z, -X, +X, -Y, +Y, 8 to 11 with -V, +V, -U,
    /// +U of the texture; then drops the strips and the remembered directions. A rotation outside 0 to 11 is
    /// reported (no condition text) and raised as std::logic_error "Assert failed" before anything is written.
    void RotateStripOrientations(bool selectedOnly, int rotation);
    /// The boundary of strip i that best runs along the axis (0 when none runs along it at all).
    int AlignStripToAxis(int strip, const Vector3& axis) const;
    /// The same over texture coordinates; -1 when the strip's mesh has none.
    int AlignStripToTextureAxis(int strip, const Vector3& axis) const;

    const std::vector<StripOutline>& GetStripOutlines() const { return outlines_; }
    const std::vector<MeshStrip>& GetStrips() const { return strips_; }
    const std::vector<Vector3>& GetStripDirections() const { return stripDirections_; }
    const std::vector<bool>& GetStripSelection() const { return stripSelection_; }
    bool IsTopologyValid() const { return topologyValid_; }
    bool ArePositionsValid() const { return positionsValid_; }

    // Written by the host -------------------------------------------------------------------------------------

    /// Per-strip overrides by strip key.
    std::map<std::uint64_t, std::int32_t> strandCountOverrides;
    std::map<std::uint64_t, std::int32_t> distributionOverrides;
    std::map<std::uint64_t, float> volumeOverrides;
    std::map<std::uint64_t, std::int32_t> strandGroupOverrides;
    /// The volume ramp along the strands (not owned; null for none).
    const IFunction<float, float>* volumeRamp = nullptr;
    /// Per-strip volume curves by strip key, as knot lists.
    std::map<std::uint64_t, std::vector<CurveDiagramData::Knot>> volumeCurves;
    /// Filled before each use and emptied after.
    std::vector<StripInputMesh> inputMeshes;
    /// Requested root boundary per outline; -1 automatic.
    std::vector<std::int32_t> orientations;
    /// Set whenever the generator writes an orientation; the host clears it after saving them.
    bool orientationsChanged = false;

private:
    struct StripMesh;
    struct StrandPass;

    // TraceStrips' steps: the outlines, each strip's root boundary, its rows.
    void FindStripOutlines();
    int ChooseRootBoundary(std::size_t e, const StripMesh& strip, const StrandTransform& toHair, bool useDirections);
    static int BoundaryAlongDirection(const StripOutline& outline, const StripMesh& strip,
                                      const StrandTransform& toHair, const Vector3& direction);
    void BuildStripRows(const StripMesh& strip, const std::vector<int>& rootRow, MeshStrip& built) const;
    std::vector<int> TextureRowOf(const StripMesh& strip, const std::vector<int>& row) const;
    bool TraceCornerStrip(const StripMesh& strip, std::vector<std::vector<int>>& boundaries,
                          const std::vector<bool>& visited) const;
    bool TraceTubeStrip(const StripMesh& strip, std::vector<std::vector<int>>& boundaries,
                        const std::vector<bool>& visited) const;
    bool TraceAcrossStrip(const StripMesh& strip, int start, const std::set<int>& visitedEdges,
                          std::vector<int>& line) const;
    void GetBoundaryVertices(const StripMesh& strip, int start, int startEdge, std::vector<int>& out,
                             bool stopAtCorners, std::set<int>& visitedEdges) const;
    std::vector<int> AdvanceStripRow(const StripMesh& strip, const std::vector<int>& row,
                                     std::vector<bool>& visited) const;

    std::vector<StripOutline> outlines_;
    std::vector<int> meshVertexCounts_;
    std::vector<int> meshFaceCounts_;
    int meshCount_ = 0;
    std::vector<MeshStrip> strips_;
    std::vector<std::unique_ptr<StripMesh>> stripMeshes_;
    std::vector<Vector3> stripDirections_;
    std::vector<bool> stripSelection_;
    bool topologyValid_ = false;
    bool positionsValid_ = false;
    bool usePerStripStrandGroups_ = false;
    float strandCountFraction_ = 1.0f;
    std::string refusal_;
};

} // namespace Hirsuvel
} // namespace Zantiv
