// The working data of one scatter call: the output arrays filled strand by strand in output order (ignored input
// strands copied, reference strands placed), the copy plans that say which element ranges of which source hair
// land where in the output for channels and texture coordinates, and the final write into the output hair with
// channels merged by name and texture coordinates copied or laid out as an atlas.
#pragma once

#include "Private/Hair/HairRecords.h"
#include "Private/Hair/IHair.h"

#include <map>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class IPolygonMeshSA;
class StrandPoints;

/// One call's data: made by the scatter operator, filled by its shape methods, written by CopyOutput; one thread.
/// The shape methods write a placed strand's vertices, widths, group, rotation angle, island and scale at the
/// cursors before calling AddScatteredStrand.
class ScatterData
{
public:
    /// The scatter parameters the output step reads (copied in by the operator).
    struct Settings
    {
        bool ignoredStrandsChannels = true;
        bool ignoredStrandsTextureCoordinates = true;
        bool perVertexChannels = true;
        bool perVertexTextureCoordinates = true;
        int perStrandChannels = 3;
        int perStrandTextureCoordinates = 3;
        bool separatePerStrandTextureCoordinates = false;
        bool separatePerVertexTextureCoordinates = false;
        bool atlas = false;
        int textureCoordinateGenerationMethod = 0;
        int textureAtlasGenerationMethod = 0;
        int textureAtlasScalingMethod = 1;
        int textureAtlasMaxIslandCount = 2;
        bool useInputStrandGroups = false;
    };

    /// The copy plans.
    enum Plan : int
    {
        Plan_PerStrandChannels = 1,
        Plan_PerVertexChannels = 2,
        Plan_PerStrandTextureCoordinates = 3,
        Plan_PerVertexTextureCoordinates = 4,
        Plan_SeparatePerStrandTextureCoordinates = 5,
        Plan_SeparatePerVertexTextureCoordinates = 6,
        Plan_GeneratedPerStrandTextureCoordinates = 7,
        Plan_GeneratedPerVertexTextureCoordinates = 8,
    };

    /// One copied range: source elements [sourceFirst, sourceFirst + count) to [destinationFirst, ...).
    struct Run
    {
        int sourceFirst;
        int destinationFirst;
        int count;
    };

    /// The input and the references are not owned and must outlive the data.
    ScatterData(const IHair& input, const std::vector<const IHair*>& references, const Settings& settings);

    /// Sizes every output array to the counts set in outputStrandCount_ and outputVertexCount_, and the
    /// input-to-output map to the input's strand count (every entry -1).
    void Prepare(int inputStrandCount);

    /// Adds what a reference carries (widths, per-strand rotation angles, strand groups) to the used flags. False
    /// for a null reference, which is reported (Warning "Internal error: null reference object").
    bool NoteReference(const IHair* reference);

    /// Counts the output and prepares it (Prepare): input strand k becomes unit table[k] of unitStrandCounts
    /// strands and unitVertexCounts vertices, or is carried over with its inputPointCounts[k] points when the
    /// entry is -1. The table holds an entry for every input strand.
    void CountAndPrepare(const std::vector<int>& table, const std::vector<int>& inputPointCounts,
                         const std::vector<int>& unitStrandCounts, const std::vector<int>& unitVertexCounts);

    /// Writes the group of the strand at the cursor when groups are used: input strand inputStrand's with
    /// useInputStrandGroups, else reference strand referenceStrand's. A failed read is reported and raised as
    /// std::logic_error "result".
    void CopyStrandGroup(const IHair& input, int inputStrand, const IHair& reference, int referenceStrand);

    /// Appends a run to a plan, merged with the source's last run when both ranges continue it. The input hair
    /// is filed first, the references after it in list order.
    void RecordCopy(const IHair& source, int sourceFirst, int destinationFirst, int count, int plan);

    /// Copies input strand s unchanged to the cursors, its points from inputPoints (the input's points in the
    /// output's space). False, after the Error "Internal error: Cannot find old parent strand for skipped strand",
    /// when the strand hangs on a strand that was not output before it. A strand whose points cannot be read and
    /// a failed read of its widths or group are reported and raised as std::logic_error "result".
    bool CopyInputStrand(const IHair& input, const StrandPoints& inputPoints, int strand, int inputStrandCount);

    /// Finishes placed strand r of the reference (first vertex f, m points) at the cursors, in place of input
    /// strand k: surface position, id from both strands' ids, copy plans; advances the cursors.
    void AddScatteredStrand(const IHair& input, const IHair& reference, int inputStrand, int referenceStrand,
                            int referenceFirstVertex, int pointCount, const MeshSurfacePosition& surfacePosition);

    /// Writes everything into the output hair (in the given space, with or without strand transforms; with a mesh
    /// given, strand transforms are rebuilt from it at once). Mismatched cursors ("outputStrandIndex_ ==
    /// outputStrandCount_", "outputVertexOffset_ == outputVertexCount_") and failed writes ("result") are reported
    /// and raised as std::logic_error.
    void CopyOutput(IHair& output, int space, bool strandTransforms, const IPolygonMeshSA* mesh);

    void CopySelectedChannelDataToOutput(IHair& output, IHair::StrandDataType type, int count) const;
    std::vector<std::vector<Vector3>> GetSelectedTextureCoordinatesByChannel(int plan, IHair::StrandDataType type,
                                                                             int count) const;
    void CopySelectedTextureDataToOutput(int plan, IHair& output, IHair::StrandDataType type, int count) const;
    void CreateTextureAtlas(IHair& output, int plan, IHair::StrandDataType type) const;

    /// Islands in a grid of cells, in island-number order: columns = floor(sqrt(k - 1)) + 1, rows = (k - 1) /
    /// columns + 1; a coordinate in [0, 1] stays inside its cell with a margin. Returns (element, (u', v', 0)).
    static std::vector<std::pair<int, Vector3>>
    LayOutIslandsInGrid(const std::map<int, std::vector<std::pair<int, Geometry::Vector2>>>& islands);

    const std::map<int, std::vector<Run>>& GetPlan(int plan) const { return plans_[std::size_t(plan - 1)]; }
    const Settings& GetSettings() const { return settings_; }

    // Output arrays and cursors -----------------------------------------------------------------------------------
    int outputStrandCount_ = 0;
    int outputVertexCount_ = 0;
    int outputVertexOffset_ = 0;
    int outputStrandIndex_ = 0;
    std::vector<Vector3> vertices_;
    std::vector<StrandTopology> topologies_;
    std::vector<MeshSurfacePosition> surfaceDependencies_;
    std::vector<unsigned> strandIds_;
    std::vector<float> widths_;
    std::vector<int> strandGroups_;
    std::vector<float> rotationAngles_;
    std::vector<int> inputToOutput_;
    std::vector<int> islandNumbers_;
    std::vector<Geometry::Vector2> atlasScales_;
    bool widthsUsed_ = false;
    bool rotationAnglesUsed_ = false;
    bool strandGroupsUsed_ = false;

private:
    int SourceKey(const IHair& source) const;
    const IHair* SourceOf(int key) const;

    const IHair* input_;
    std::vector<const IHair*> references_;
    Settings settings_;
    std::vector<std::map<int, std::vector<Run>>> plans_;
};

/// Whether a surface position is set (no coordinate NaN or positive infinity) and whether it hangs on a strand
/// of the same hair (set, third coordinate below -0.5).
bool IsSurfacePositionSet(const MeshSurfacePosition& position);
bool IsPropagatedSurfacePosition(const MeshSurfacePosition& position);

/// The strand id of a strand when the hair has ids and it can be read, else its index.
unsigned GetStrandIdOrIndex(const IHair& hair, int strand);

/// The surface position of a strand; unset ({-1, (0, 0, 0)}) when it cannot be read.
MeshSurfacePosition ReadSurfacePosition(const IHair& hair, int strand);

/// The per-strand rotation angle of a strand; 0 when it cannot be read.
float ReadRotationAngle(const IHair& hair, int strand);

} // namespace Hirsuvel
} // namespace Zantiv
