// AnimationCacheNode: the stack node that records the strands reaching it over a frame range into an animation
// cache, writes the cache to an Alembic file, and afterwards plays the cached animation back onto the strands
// reaching it: the input strands moved to the cached positions, or replaced by the cached strands.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/IAnimationRecording.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/StrandsOperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaParameterContainer.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaRenderRepresentable.h"
#include "Plugins/Hirsuvel/Private/IGroomOperator.h"

#include "Private/Operators/Strands/HairAnimationCache.h"

#include <cstdint>
#include <map>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// Maya's main thread only: Record re-enters Maya (time changes, MEL, plug reads) and so the node's compute.
class AnimationCacheNode : public StrandsOperatorNode,
                           public MayaParameterContainer,
                           public MayaRenderRepresentable,
                           public Zantiv::Plugins::Hirsuvel::IGroomOperator,
                           public IAnimationRecording
{
public:
    static constexpr unsigned TypeNumber = 43;
    static constexpr const char* TypeName = "AnimationCacheNode";

    /// Asks for the render callbacks, then makes the node.
    static void* Create();
    /// Creates the ports and attributes; the first failed creation or addition is reported and returned.
    static MStatus Initialize();

    AnimationCacheNode();

    std::string GetOperatorName() const override { return "AnimationCache"; }
    const StrandsPorts& GetStrandsPorts() const override { return Ports; }
    /// Records the hair as the sample of the current time while recording; otherwise plays the cache back onto it
    /// (loading the file first when the cache is empty). With nothing to play (no file, or one that cannot be read:
    /// a Warning) the input strands pass through. Exceptions are the base's to report.
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    /// A new file path or import flag empties the cache (the file is read again at the next compute), clears
    /// "hasRecordedData" and dirties the node; then Maya stores the value. Never throws.
    bool setInternalValue(const MPlug& plug, const MDataHandle& handle) override;

    const std::map<std::string, int>& GetParameterIndexMap() const override;
    const std::map<std::int32_t, MObject>& GetParameterAttributeMap() const override { return ParameterMap; }
    MDataBlock GetDataBlock() const override { return const_cast<AnimationCacheNode*>(this)->forceCache(); }
    Core::IParameterContainer* GetParameterContainer() override { return this; }

    // IAnimationRecording.
    bool HasRecordedData() const override { return cache_.HasSamples(); }
    /// Empties the cache (the file stays), clears "hasRecordedData" and dirties the node.
    void ClearCache() override;
    bool IsRecording() const override { return isRecording_; }
    /// Ends a running recording after its current frame.
    void StopRecording() override { isRecording_ = false; }
    /// Records every frame from start to end (both included) and writes the cache to "filePath", asking for a
    /// file when it is empty (none given: a Warning, nothing recorded, success). The scene is left at the end time.
    /// Returns kFailure when the cache cannot be written, and when Maya or the cache throws (reported); the
    /// rendering state is restored on every way out.
    MStatus Record(const MTime& start, const MTime& end) override;
    /// Calls HvUpdateRecordAnimationButtonAction and HvUpdateRecordFrameButtonAction, those that exist, with the
    /// node's name and the state.
    void UpdateRecordButtons(int state) override;

    /// The fraction of the cached strands to play: all while rendering, when not replacing the input, or when
    /// the display fraction is 1 within 1e-6; else the display fraction.
    static float GetPlaybackFraction(float displayFraction, bool rendering, bool overwriteInput);

    const ::Zantiv::Hirsuvel::HairAnimationCache& GetCache() const { return cache_; }

    static MObject CurrentTimeAttribute;
    static MObject DisplayFractionAttribute;
    static MObject OverwriteInputAttribute;
    static MObject ApplyAmountAttribute;
    static MObject StrandGroupAttribute;
    static MObject StrandGroupPatternAttribute;
    static MObject FilePathAttribute;
    static MObject TimeOffsetAttribute;
    static MObject TimeScaleAttribute;
    static MObject HasRecordedDataAttribute;
    static MObject RecordRenderHairAttribute;
    static MObject ImportWidthsAttribute;
    static MObject ImportTextureCoordinatesAttribute;
    static MObject ImportChannelDataAttribute;
    static MObject ImportStrandGroupsAttribute;
    static MObject ImportStrandIdsAttribute;
    static StrandsPorts Ports;
    static std::map<std::int32_t, MObject> ParameterMap;
    static const AttributeTable Attributes;

private:
    /// Makes sure the cache holds samples, loading "filePath" with the import flags when they changed since the
    /// last attempt; false when it still holds none.
    bool EnsureCacheLoaded(MDataBlock& data);
    /// The recording's frame loop; the caller restores the state around it.
    void RecordFrames(const MTime& start, const MTime& end);
    /// Plays the cache back onto hair at the time.
    void Play(MDataBlock& data, const Hair& input, Hair& hair, float seconds);
    /// The file path, asking for one through the file browser when it is empty.
    MString GetRecordFilePath();
    void SetHasRecordedData(bool value);
    /// Clears the cache's samples, "hasRecordedData", and dirties the node.
    void EmptyCache();

    ::Zantiv::Hirsuvel::HairAnimationCache cache_;
    ::Zantiv::Hirsuvel::HairAnimationCache::TargetHairSampleMapping sampleMappings_;
    std::uint64_t topologyHash_ = 0;
    bool isRecording_ = false;
    bool isFirstRecordedFrame_ = false;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
