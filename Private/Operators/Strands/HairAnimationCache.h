// HairAnimationCache: an animation of strands kept in memory as time samples. It records samples from a hair or
// reads them from an Alembic archive, writes them to an archive, and plays them back onto a hair at any time,
// matching the hair's strands to the cached ones by strand id or else by nearest root, or replacing the hair with
// the cached strands. Its parameters form the operator definition "HairAnimationCache" (operator id 25), which
// is not entered into the operator definition library.
#pragma once

#include "Core/OperatorDefinition.h"
#include "Core/ParameterContainer.h"
#include "Private/Hair/IHair.h"
#include "Private/Hair/RootPositionRemapper.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class AlembicLoader;
class IPolygonMeshSA;
class HairAnimationCache;
class StrandPoints;
struct AlembicNodeState;

// The record the save hands to the exporter as its node handle.
struct HairAnimationCachePtr
{
    HairAnimationCache* cache = nullptr;
};

class HairAnimationCache : public Core::ParameterContainer
{
public:
    static constexpr Core::OperatorType OperatorId = 25;

    // Parameter indices of the definition.
    enum Parameter
    {
        Parameter_FilePath = 0,                 // string "", file path
        Parameter_TimeOffset = 1,               // float 0, time
        Parameter_TimeScale = 2,                // float 1, fraction
        Parameter_ApplyAmount = 3,              // float 1, fraction
        Parameter_StrandGroup = 4,              // int 0 (declared, not read)
        Parameter_StrandGroupPattern = 5,       // string ""
        Parameter_ImportWidths = 6,             // bool false
        Parameter_ImportTextureCoordinates = 7, // bool false
        Parameter_ImportChannelData = 8,        // bool true
        Parameter_ImportStrandGroups = 9,       // bool false
        Parameter_ImportStrandIds = 10,         // bool true
        Parameter_OverwriteInput = 11,          // bool false
    };

    // One cached strand: its id, its first vertex within a sample and its point count.
    struct StrandInformation
    {
        std::int32_t strandId;
        std::int32_t firstVertex;
        std::int32_t pointCount;
    };

    // Which cached strand each strand of a target hair plays, owned by the caller of Evaluate. An empty index list
    // makes the next Evaluate build it; the owner empties it (and clears applyInFull) to force a rebuild.
    struct TargetHairSampleMapping
    {
        std::vector<std::int32_t> cachedStrandIndices;
        // Per target strand: 1 when it was matched by root position rather than by id.
        std::vector<std::uint8_t> matchedByRoot;
        // Plays with an apply amount of 1 whatever "applyAmount" says.
        bool applyInFull = false;

        void Clear()
        {
            cachedStrandIndices.clear();
            matchedByRoot.clear();
            applyInFull = false;
        }
    };

    HairAnimationCache();
    ~HairAnimationCache() override;
    HairAnimationCache(const HairAnimationCache&) = delete;
    HairAnimationCache& operator=(const HairAnimationCache&) = delete;

    // The operator definition (built once, on first use from any thread).
    static const Core::OperatorDefinition& GetDefinition();

    bool HasPositions() const { return !positions_.empty(); }
    bool HasSamples() const { return !sampleTimes_.empty(); }
    int GetSampleCount() const { return sampleCount_; }

    // Empties every sample, the strand information and the strand-id map, and marks the roots stale.
    void ClearSamples();

    // A change of "filePath" empties the cache; other parameters change nothing here.
    void OnParameterChanged(int index) override;

    // Records hair (set to object space) as the sample at time. A time equal to the last sample's adds nothing and
    // returns true. Returns false, with an Error log record and nothing recorded, when the hair's vertex count or
    // strand layout (point counts and first vertices) differs from the first sample's, or a read fails.
    bool AddSample(float time, IHair& hair);
    // Called after a recording pass; does nothing.
    void FinishRecording() {}

    // Replaces the samples by those of the archive (or frame-numbered archives) named by "filePath". Returns false
    // and keeps the cache when nothing can be loaded or the loaded positions do not form whole samples of the
    // loaded strands (logged); false with an empty cache and the Warning "No data has been loaded from Alembic
    // file" when the archive holds no vertices. Channel data, widths or texture coordinates that do not fit the
    // loaded strands are dropped with a Warning.
    bool Load();

    // Plays the samples onto target at time (the unit of the sample times). With "overwriteInput" on this is
    // Transfer. Otherwise the strands that pass "strandGroupPattern" and map to a cached strand take its shape,
    // resampled to their own point count and blended by the apply amount; strands matched by root keep their first
    // point. A mapping of another strand count than target's is rebuilt. Reports "!strandInformation_.empty()"
    // when nothing is cached; logs "No samples to evaluate" (Warning) when no sample time is held. False in these
    // cases, when target's strands cannot be mapped, and when a range of strands threw (reported; the other strands
    // are played). True otherwise.
    bool Evaluate(float time, IHair& target, TargetHairSampleMapping& mapping, const IPolygonMeshSA* distributionMesh,
                  float displayFraction);

    // Replaces target by the cached strands at time: the strands that pass the pattern, thinned to
    // displayFraction by a fixed random sequence, with their ids, channels, widths, groups and texture
    // coordinates. Logs "No samples to transfer" (Warning) when no sample time is held, and returns false then;
    // false too when a range of strands threw (reported; the other strands are written). True otherwise.
    bool Transfer(float time, IHair& target, const IPolygonMeshSA* distributionMesh, float displayFraction);

    // Builds mapping for target when it is empty: by strand id, else by nearest cached root (logging "Unable to
    // remap positions" at Error level when that fails; such strands keep cached strand 0). Leaves it empty when
    // target's ids cannot be read, or when a range of strands threw while matched by id (reported).
    void ValidateTargetHairSampleMappings(IHair& target, TargetHairSampleMapping& mapping);

    // Writes the samples to the archive named by "filePath", evaluating them onto hair (an empty hair object that
    // the cache shapes) at every sample time. Reports "sampleCount_ > 0" and writes nothing when the cache is
    // empty; logs "There was an error exporting Alembic file" (Error) and returns false when the export fails or
    // raises. True when the archive was written.
    bool Save(IHair& hair);

    // The cached data, for the node and for tests.
    const std::vector<Vector3>& GetPositions() const { return positions_; }
    const std::vector<StrandInformation>& GetStrandInformation() const { return strandInformation_; }
    const std::vector<float>& GetSampleTimes() const { return sampleTimes_; }
    const std::vector<float>& GetWidths() const { return widths_; }
    const std::vector<Vector3>& GetStrandTextureCoordinates() const { return strandTextureCoordinates_; }
    const std::vector<Vector3>& GetVertexTextureCoordinates() const { return vertexTextureCoordinates_; }
    const std::vector<float>& GetVertexChannelData() const { return vertexChannelData_; }
    const std::vector<std::int32_t>& GetVertexChannelIndices() const { return vertexChannelIndices_; }
    const std::vector<std::wstring>& GetVertexChannelNames() const { return vertexChannelNames_; }
    const std::vector<float>& GetStrandChannelData() const { return strandChannelData_; }
    const std::vector<std::int32_t>& GetStrandChannelIndices() const { return strandChannelIndices_; }
    const std::vector<std::wstring>& GetStrandChannelNames() const { return strandChannelNames_; }
    const std::vector<std::int32_t>& GetStrandGroups() const { return strandGroups_; }

    // The playback time of a sample time: (s - s0) * timeScale + s0 + timeOffset, s0 the first sample time.
    float GetPlaybackTime(float sampleTime) const;

    // The samples around a query time and the blend factor between them.
    struct SampleInterval
    {
        int k0 = 0;
        int k1 = 0;
        float t = 0.0f;
    };
    // Before the first sample's playback time: sample 0; at or after the last one's: the last sample; else the
    // bracketing pair. When the playback times do not increase (a time scale of 0 or below, unsorted or
    // non-finite times) the end sample whose playback time is nearer (the first on a tie) plays unblended; a query
    // that is not a number plays sample 0.
    SampleInterval FindSampleInterval(float time) const;

private:
    struct EvaluationContext;
    struct SampleLayout;
    struct StrandPlayback; // one range of Evaluate's strand loop

    // Load's steps.
    bool LoadArchive(AlembicLoader& loader, const std::wstring& path) const;
    static bool FormsWholeSamples(const AlembicLoader& loader, const std::wstring& path);
    static void DropUnfittingChannels(AlembicLoader& loader, const std::wstring& path);
    void TakeSamples(AlembicLoader& loader);
    void TakeOptionalData(AlembicLoader& loader, const std::wstring& path);

    // AddSample's steps.
    bool ReadLayout(const IHair& hair, float time, bool first, SampleLayout& layout) const;
    void RecordFirstSample(const IHair& hair, const std::vector<std::uint32_t>& ids, const SampleLayout& layout);
    void RecordTextureCoordinates(const IHair& hair, const SampleLayout& layout);
    void ChooseChannels(const IHair& hair);
    static void AppendChannels(const IHair& hair, IHair::StrandDataType kind, const std::vector<std::int32_t>& indices,
                               std::vector<float>& data, int elementCount);

    // Vertices of one sample (V), cached strands (S), recorded channels (Cv, Cs).
    int VerticesPerSample() const;
    int CachedStrandCount() const { return int(strandInformation_.size()); }
    int VertexChannelCount() const { return int(vertexChannelIndices_.size()); }
    int StrandChannelCount() const { return int(strandChannelIndices_.size()); }

    void BuildStrandIdMap();
    void SetChannelNames(IHair& target) const;
    void BuildFirstVertexTable(std::vector<std::int32_t>& table) const;
    // Evaluate's steps.
    bool FitTargetMapping(IHair& target, TargetHairSampleMapping& mapping);
    void ChoosePlaybackTextureChannels(EvaluationContext& context, IHair& target) const;
    void PlayStrandGroups(IHair& target, const TargetHairSampleMapping& mapping, int cachedStrandCount) const;
    void EvaluateStrands(const EvaluationContext& context, IHair& target, const TargetHairSampleMapping& mapping,
                         StrandPoints& strands, int first, int end) const;
    void EvaluateVertexChannels(const EvaluationContext& context, IHair& target, int strand, int firstVertex,
                                int cachedFirstVertex, int cachedPointCount, int pointCount,
                                std::vector<float>& buffer) const;
    // Transfer's steps.
    std::int64_t ChooseTransferredStrands(EvaluationContext& context, float displayFraction,
                                          bool& samePointCount) const;
    void LayOutTransferTarget(IHair& target, const std::vector<int>& transferred, bool samePointCount,
                              std::int64_t totalPoints) const;
    void DescribeTransferTarget(EvaluationContext& context, IHair& target) const;
    void TransferStrands(const EvaluationContext& context, IHair& target, StrandPoints& strands, int first,
                         int end) const;
    void TransferStrandValues(const EvaluationContext& context, IHair& target, int a, int firstVertex,
                              std::vector<float>& values, std::vector<Vector3>& coordinates) const;
    // Save's steps.
    void LayOutSaveHair(IHair& hair) const;
    static AlembicNodeState SaveEvaluator(void* nodeHandle, double time, float progress, bool& cancel);

    // Hair that Save is filling; null outside Save.
    IHair* saveTarget_ = nullptr;
    std::vector<Vector3> positions_;
    std::vector<StrandInformation> strandInformation_;
    std::vector<float> widths_;
    std::vector<Vector3> strandTextureCoordinates_;
    std::vector<Vector3> vertexTextureCoordinates_;
    std::vector<float> vertexChannelData_;
    std::vector<std::int32_t> vertexChannelIndices_;
    std::vector<std::wstring> vertexChannelNames_;
    std::vector<float> strandChannelData_;
    std::vector<std::int32_t> strandChannelIndices_;
    std::vector<std::wstring> strandChannelNames_;
    std::vector<std::int32_t> strandGroups_;
    std::vector<float> sampleTimes_;
    std::unordered_map<std::int32_t, std::int32_t> strandIdMap_;
    std::int32_t sampleCount_ = -1;
    RootPositionRemapper rootRemapper_;
    bool rootsStale_ = false;
    TargetHairSampleMapping saveMapping_;
};

} // namespace Hirsuvel
} // namespace Zantiv
