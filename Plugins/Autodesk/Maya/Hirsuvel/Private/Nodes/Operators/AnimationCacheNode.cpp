#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/AnimationCacheNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/PluginScripts.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/RecordButtons.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/MelText.h"

#include "NativeTools/Log.h"
#include "NativeTools/StringTools.h"

#include <maya/MAnimControl.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MGlobal.h>

#include <QCoreApplication>

#include <cmath>
#include <exception>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::HairAnimationCache;

MObject AnimationCacheNode::CurrentTimeAttribute;
MObject AnimationCacheNode::DisplayFractionAttribute;
MObject AnimationCacheNode::OverwriteInputAttribute;
MObject AnimationCacheNode::ApplyAmountAttribute;
MObject AnimationCacheNode::StrandGroupAttribute;
MObject AnimationCacheNode::StrandGroupPatternAttribute;
MObject AnimationCacheNode::FilePathAttribute;
MObject AnimationCacheNode::TimeOffsetAttribute;
MObject AnimationCacheNode::TimeScaleAttribute;
MObject AnimationCacheNode::HasRecordedDataAttribute;
MObject AnimationCacheNode::RecordRenderHairAttribute;
MObject AnimationCacheNode::ImportWidthsAttribute;
MObject AnimationCacheNode::ImportTextureCoordinatesAttribute;
MObject AnimationCacheNode::ImportChannelDataAttribute;
MObject AnimationCacheNode::ImportStrandGroupsAttribute;
MObject AnimationCacheNode::ImportStrandIdsAttribute;
StrandsOperatorNode::StrandsPorts AnimationCacheNode::Ports;
std::map<std::int32_t, MObject> AnimationCacheNode::ParameterMap;

namespace
{

using A = AnimationCacheNode;

/// The import flags, in the order of the cache's parameters 6 to 10.
const MObject* const ImportFlagAttributes[] = {&A::ImportWidthsAttribute, &A::ImportTextureCoordinatesAttribute,
                                               &A::ImportChannelDataAttribute, &A::ImportStrandGroupsAttribute,
                                               &A::ImportStrandIdsAttribute};

/// An import flag of the cache file, read when the file is loaded.
AttributeRow ImportFlagRow(MObject& handle, const char* handleText, int index, const char* shortName)
{
    return ParameterRow(handle, handleText, index, shortName).On(AttributeFlag::Internal);
}

bool IsCacheSourceAttribute(const MObject& attribute)
{
    if (attribute == A::FilePathAttribute)
    {
        return true;
    }
    for (const MObject* flag : ImportFlagAttributes)
    {
        if (attribute == *flag)
        {
            return true;
        }
    }
    return false;
}

/// Runs a MEL statement of the recording; a failure is reported and ignored.
void RunRecordingMel(const std::string& statement)
{
    ZANTIV_CHECK_MSG(MGlobal::executeCommand(MString(statement.c_str()), false, false), statement);
}

/// Puts the scene into rendering for the life of the scope when asked: render-aware nodes then give their
/// render-quality strands. Leaves rendering however the scope ends.
class RenderingScope
{
public:
    explicit RenderingScope(bool rendering)
        : rendering_(rendering)
    {
        if (rendering_)
        {
            RunRecordingMel("HvSetIsRendering(true)");
        }
    }
    ~RenderingScope()
    {
        if (rendering_)
        {
            RunRecordingMel("HvSetIsRendering(false)");
        }
    }
    RenderingScope(const RenderingScope&) = delete;
    RenderingScope& operator=(const RenderingScope&) = delete;

private:
    bool rendering_;
};

} // namespace

void* AnimationCacheNode::Create()
{
    InstallRenderCallbacks();
    return new AnimationCacheNode();
}

AnimationCacheNode::AnimationCacheNode()
    : MayaRenderRepresentable("outputStrands")
{
}

const AttributeTable AnimationCacheNode::Attributes = {
    {
        TimeRow(HV_HANDLE(CurrentTimeAttribute), "currentTime", "ctm"),
        NumericRow(HV_HANDLE(DisplayFractionAttribute), "displayFraction", "df", MFnNumericData::kFloat, 0.1)
            .Keyable()
            .Range(0.0, 1.0),
        ParameterRow(HV_HANDLE(OverwriteInputAttribute), HairAnimationCache::Parameter_OverwriteInput, "oi"),
        ParameterRow(HV_HANDLE(ApplyAmountAttribute), HairAnimationCache::Parameter_ApplyAmount, "aa")
            .Keyable()
            .Range(0.0, 1.0),
        ParameterRow(HV_HANDLE(StrandGroupAttribute), HairAnimationCache::Parameter_StrandGroup, "sg")
            .Keyable()
            .Min(0.0)
            .SoftMax(10.0),
        ParameterRow(HV_HANDLE(StrandGroupPatternAttribute), HairAnimationCache::Parameter_StrandGroupPattern, "sgp"),
        ParameterRow(HV_HANDLE(FilePathAttribute), HairAnimationCache::Parameter_FilePath, "fp")
            .Hidden()
            .On(AttributeFlag::Internal),
        ParameterRow(HV_HANDLE(TimeOffsetAttribute), HairAnimationCache::Parameter_TimeOffset, "to")
            .Keyable()
            .SoftRange(-50.0, 50.0),
        ParameterRow(HV_HANDLE(TimeScaleAttribute), HairAnimationCache::Parameter_TimeScale, "tc")
            .Keyable()
            .Min(0.001)
            .SoftMax(999.0),
        SwitchRow(HV_HANDLE(HasRecordedDataAttribute), "hasRecordedData", "hrd", false).Hidden().AffectsNothing(),
        SwitchRow(HV_HANDLE(RecordRenderHairAttribute), "recordRenderHair", "rrh", false).Hidden().AffectsNothing(),
        ImportFlagRow(HV_HANDLE(ImportWidthsAttribute), HairAnimationCache::Parameter_ImportWidths, "imw"),
        ImportFlagRow(HV_HANDLE(ImportTextureCoordinatesAttribute),
                      HairAnimationCache::Parameter_ImportTextureCoordinates, "imtc"),
        ImportFlagRow(HV_HANDLE(ImportChannelDataAttribute), HairAnimationCache::Parameter_ImportChannelData, "imcd"),
        ImportFlagRow(HV_HANDLE(ImportStrandGroupsAttribute), HairAnimationCache::Parameter_ImportStrandGroups, "imga"),
        ImportFlagRow(HV_HANDLE(ImportStrandIdsAttribute), HairAnimationCache::Parameter_ImportStrandIds, "imid"),
    },
    &HairAnimationCache::GetDefinition()};

MStatus AnimationCacheNode::Initialize()
{
    return StrandsPorts::InitializeWithTable(Ports, false, Attributes, ParameterMap);
}

const std::map<std::string, int>& AnimationCacheNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> names = MakeParameterIndexMap(HairAnimationCache::GetDefinition());
    return names;
}

bool AnimationCacheNode::setInternalValue(const MPlug& plug, const MDataHandle& handle)
{
    try
    {
        if (IsCacheSourceAttribute(plug.attribute()))
        {
            EmptyCache();
        }
    }
    catch (const std::exception& error)
    {
        ZANTIV_LOG_ERROR("{}: the cache could not be emptied: {}", name().asChar(), error.what());
    }
    return StrandsOperatorNode::setInternalValue(plug, handle);
}

void AnimationCacheNode::SetHasRecordedData(bool value)
{
    SetPlugValue<bool>(thisMObject(), HasRecordedDataAttribute, value);
}

void AnimationCacheNode::EmptyCache()
{
    cache_.ClearSamples();
    SetHasRecordedData(false);
    RunRecordingMel("dgdirty " + ToMelStringLiteral(name().asChar()));
}

void AnimationCacheNode::ClearCache()
{
    EmptyCache();
}

float AnimationCacheNode::GetPlaybackFraction(float displayFraction, bool rendering, bool overwriteInput)
{
    const bool full = rendering || std::abs(displayFraction - 1.0f) < 1e-6f;
    return full || !overwriteInput ? 1.0f : displayFraction;
}

bool AnimationCacheNode::EnsureCacheLoaded(MDataBlock& data)
{
    if (cache_.HasPositions())
    {
        return true;
    }
    const MString path = GetDataBlockInputHandle(data, FilePathAttribute).asString();
    bool flags[5];
    bool unchanged = true;
    const wchar_t* cachedPath = nullptr;
    cache_.GetString(HairAnimationCache::Parameter_FilePath, cachedPath);
    const std::wstring widePath = ToWideString(path.asChar());
    unchanged = cachedPath != nullptr && widePath == cachedPath;
    for (int i = 0; i < 5; ++i)
    {
        flags[i] = GetDataHandleValue<bool>(data, *ImportFlagAttributes[i]);
        bool cached = false;
        cache_.GetBool(HairAnimationCache::Parameter_ImportWidths + i, cached);
        unchanged = unchanged && cached == flags[i];
    }
    if (unchanged)
    {
        // Nothing changed since the last attempt: an emptied cache stays empty.
        return true;
    }
    cache_.SetString(HairAnimationCache::Parameter_FilePath, widePath.c_str());
    if (path.length() == 0)
    {
        return true;
    }
    for (int i = 0; i < 5; ++i)
    {
        cache_.SetBool(HairAnimationCache::Parameter_ImportWidths + i, flags[i]);
    }
    const bool loaded = cache_.Load();
    SetHasRecordedData(loaded);
    if (!loaded)
    {
        ZANTIV_LOG_WARNING("{}: the animation cache \"{}\" could not be read; the input strands pass through",
                           name().asChar(), path.asChar());
    }
    return loaded;
}

MStatus AnimationCacheNode::Compute(MDataBlock& data, const Hair& input, Hair& output)
{
    if (!isRecording_ && (!EnsureCacheLoaded(data) || !cache_.HasPositions()))
    {
        return MS::kSuccess;
    }
    MTime now;
    MPlug(thisMObject(), CurrentTimeAttribute).getValue(now);
    const auto seconds = static_cast<float>(now.asUnits(MTime::kSeconds));
    const Core::ParameterIndexSet withoutPath = {HairAnimationCache::Parameter_FilePath};
    Core::ParameterContainer::CopyParameters(*this, cache_, HairAnimationCache::GetDefinition(), nullptr, &withoutPath);
    if (isRecording_)
    {
        if (isFirstRecordedFrame_)
        {
            cache_.ClearSamples();
        }
        cache_.AddSample(seconds, output);
        return MS::kSuccess;
    }
    Play(data, input, output, seconds);
    return MS::kSuccess;
}

void AnimationCacheNode::Play(MDataBlock& data, const Hair& input, Hair& hair, float seconds)
{
    const float displayFraction = GetDataHandleValue<float>(data, DisplayFractionAttribute);
    const bool overwriteInput = GetDataHandleValue<bool>(data, OverwriteInputAttribute);
    if (!overwriteInput)
    {
        const std::uint64_t hash = input.ComputeTopologyHash();
        if (hash != topologyHash_)
        {
            sampleMappings_.Clear();
            topologyHash_ = hash;
        }
    }
    const float fraction = GetPlaybackFraction(displayFraction, RenderRepresentable::IsRendering(), overwriteInput);
    const std::unique_ptr<PolygonMeshMaya> mesh = MakeDistributionMeshView(input);
    cache_.Evaluate(seconds, hair, sampleMappings_, mesh.get(), fraction);
}

MString AnimationCacheNode::GetRecordFilePath()
{
    MDataBlock block = forceCache();
    MString path = GetDataBlockInputHandle(block, FilePathAttribute).asString();
    if (path.length() == 0)
    {
        const std::string plugName = std::string(name().asChar()) + ".filePath";
        RunRecordingMel("HvAEShowFileBrowser " + ToMelStringLiteral(plugName) + " \"File Name\" \"*.abc\" 1 \"\"");
        path = GetDataBlockInputHandle(block, FilePathAttribute).asString();
    }
    return path;
}

MStatus AnimationCacheNode::Record(const MTime& start, const MTime& end)
{
    const auto buttonState = [this]
    { return HasRecordedData() ? RecordButton_Recorded : RecordButton_NothingRecorded; };
    try
    {
        const MString path = GetRecordFilePath();
        if (path.length() == 0)
        {
            ZANTIV_LOG_WARNING("File name must be specified before recording");
            UpdateRecordButtons(buttonState());
            return MS::kSuccess;
        }
        cache_.SetString(HairAnimationCache::Parameter_FilePath, ToWideString(path.asChar()).c_str());
        if (MAnimControl::currentTime() == start)
        {
            MAnimControl::setCurrentTime(start + MTime(1.0, MTime::uiUnit()));
        }
        bool saved = false;
        {
            MDataBlock block = forceCache();
            const RenderingScope rendering(GetDataHandleValue<bool>(block, RecordRenderHairAttribute));
            RecordFrames(start, end);
            SetHasRecordedData(HasRecordedData());
            Hair scratch;
            saved = HasRecordedData() && cache_.Save(scratch);
        }
        UpdateRecordButtons(buttonState());
        return saved ? MS::kSuccess : MS::kFailure;
    }
    catch (const std::exception& error)
    {
        isRecording_ = false;
        ZANTIV_LOG_ERROR("{}: the recording failed: {}", name().asChar(), error.what());
        UpdateRecordButtons(buttonState());
        return MS::kFailure;
    }
}

void AnimationCacheNode::RecordFrames(const MTime& start, const MTime& end)
{
    struct RecordingFlag
    {
        bool& flag;
        ~RecordingFlag() { flag = false; }
    } recording{isRecording_};
    isFirstRecordedFrame_ = true;
    isRecording_ = true;
    const bool batch = IsBatchMode();
    const std::string dirtyTime = "dgdirty " + ToMelStringLiteral(std::string(name().asChar()) + ".currentTime") + ";";
    const MTime frame(1.0, MTime::uiUnit());
    for (MTime t = start; t <= end && isRecording_; t += frame)
    {
        MAnimControl::setCurrentTime(t);
        RunRecordingMel(dirtyTime);
        if (!batch && QCoreApplication::instance() != nullptr)
        {
            // The viewport's refresh evaluates the node; a stop request may arrive here.
            QCoreApplication::processEvents();
        }
        // Whatever evaluated the node (or nothing), the frame is computed before time moves on.
        MObject value;
        MPlug(thisMObject(), Ports.outputStrands).getValue(value);
        isFirstRecordedFrame_ = false;
    }
}

void AnimationCacheNode::UpdateRecordButtons(int state)
{
    for (const char* procedure : {"HvUpdateRecordAnimationButtonAction", "HvUpdateRecordFrameButtonAction"})
    {
        const std::string call = GetRecordButtonCall(procedure, name(), RecordButtonState(state)).asChar();
        RunRecordingMel(std::string("if (`exists ") + procedure + "`) " + call + ";");
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
