#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/BraidGuidesNode.h"

#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairDataAccess.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/InputValueCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeCompute.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/SharedData.h"

#include <maya/MFnEnumAttribute.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnTypedAttribute.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::Braider;

MObject BraidGuidesNode::InputStackAttribute;
MObject BraidGuidesNode::OutputStackAttribute;
MObject BraidGuidesNode::PointCountAttribute;
MObject BraidGuidesNode::LengthAttribute;
MObject BraidGuidesNode::FrequencyAttribute;
MObject BraidGuidesNode::PresetIndexAttribute;
MObject BraidGuidesNode::ScaleAttribute;
MObject BraidGuidesNode::ScaleRampAttribute;
MObject BraidGuidesNode::VerticalScaleAttribute;
MObject BraidGuidesNode::PhaseAttribute;
MObject BraidGuidesNode::PhaseRampAttribute;
MObject BraidGuidesNode::OutputGuidesAttribute;
std::map<std::int32_t, MObject> BraidGuidesNode::ParameterMap;

void* BraidGuidesNode::Create()
{
    return new BraidGuidesNode();
}

namespace
{

/// A keyable size of the braid above the smallest that makes one.
AttributeRow BraidSizeRow(MObject& handle, const char* handleText, int index, const char* shortName)
{
    return ParameterRow(handle, handleText, index, shortName).Keyable().Min(0.001f).SoftMax(10.0);
}

} // namespace

const AttributeTable BraidGuidesNode::Attributes = {
    {
        InputStackRow(HV_HANDLE(InputStackAttribute)).AffectsNothing(),
        OutputStackRow(HV_HANDLE(OutputStackAttribute)).AffectsNothing(),
        ParameterRow(HV_HANDLE(PointCountAttribute), Braider::PointCount, "pc").Keyable().Min(2.0).SoftMax(100.0),
        ParameterRow(HV_HANDLE(LengthAttribute), Braider::Length, "l").Keyable().Min(0.0).SoftMax(100.0),
        BraidSizeRow(HV_HANDLE(FrequencyAttribute), Braider::Frequency, "f"),
        EnumRow(HV_HANDLE(PresetIndexAttribute), "presetIndex", "pi", short(Braider::Pigtail),
                {HV_ENUM_FIELD("Curl", Braider::Curl), HV_ENUM_FIELD("Pigtail", Braider::Pigtail),
                 HV_ENUM_FIELD("Swirl", Braider::Swirl3), HV_ENUM_FIELD("5-stem", Braider::Braid5),
                 HV_ENUM_FIELD("6-stem", Braider::Braid6)})
            .Keyable(),
        BraidSizeRow(HV_HANDLE(ScaleAttribute), Braider::Scale, "s"),
        CurveRampRow(HV_HANDLE(ScaleRampAttribute), "scaleRamp", "sr"),
        BraidSizeRow(HV_HANDLE(VerticalScaleAttribute), Braider::VerticalScale, "vs"),
        ParameterRow(HV_HANDLE(PhaseAttribute), Braider::Phase, "p").Keyable().SoftRange(-1.0, 1.0),
        CurveRampRow(HV_HANDLE(PhaseRampAttribute), "phaseRamp", "pr"),
        OutputGuidesRow(HV_HANDLE(OutputGuidesAttribute)).AffectsNothing(),
    },
    &Braider::GetDefinition(),
    {&OutputGuidesAttribute}};

MStatus BraidGuidesNode::Initialize()
{
    return AddAttributeTable(Attributes, &ParameterMap);
}

void BraidGuidesNode::postConstructor()
{
    stackNodeDeleted_.Register(thisMObject());
    if (!IsReadingFile())
    {
        scaleCurve_.SetAttribute(thisMObject(), ScaleRampAttribute);
        scaleCurve_.InitializeConstant(1.0f);
        phaseCurve_.SetAttribute(thisMObject(), PhaseRampAttribute);
        phaseCurve_.InitializeConstant(1.0f);
    }
}

const std::map<std::string, int>& BraidGuidesNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> names = MakeParameterIndexMap(Braider::GetDefinition());
    return names;
}

MStatus BraidGuidesNode::compute(const MPlug& plug, MDataBlock& data)
{
    if (plug != OutputGuidesAttribute)
    {
        return MS::kUnknownParameter;
    }
    return RunNodeCompute(thisMObject(), plug,
                          [&]
                          {
                              const std::string unusable =
                                  FindUnusableInputValue(thisMObject(), OutputGuidesAttribute, data);
                              if (!unusable.empty())
                              {
                                  ZANTIV_LOG_WARNING("{}; the guides keep their last shape", unusable);
                                  data.setClean(plug);
                                  return MStatus(MS::kSuccess);
                              }
                              return ComputeGuides(data);
                          });
}

MStatus BraidGuidesNode::ComputeGuides(MDataBlock& data)
{
    if (!braider_)
    {
        braider_ = std::make_unique<Braider>();
    }
    const int preset = GetDataHandleValue<int>(data, PresetIndexAttribute);
    if (preset != lastPreset_)
    {
        braider_->SetPreset(preset);
        lastPreset_ = preset;
    }
    braider_->SetInt(Braider::PointCount, GetDataHandleValue<int>(data, PointCountAttribute));
    if (const std::string excess = braider_->FindExcessiveCount(); !excess.empty())
    {
        WarnUnusableInputValue(thisMObject(), excess, "the guides keep their last shape");
        data.setClean(OutputGuidesAttribute);
        return MS::kSuccess;
    }
    braider_->SetFloat(Braider::Length, GetDataHandleValue<float>(data, LengthAttribute));
    braider_->SetFloat(Braider::Frequency, GetDataHandleValue<float>(data, FrequencyAttribute));
    braider_->SetFloat(Braider::Scale, GetDataHandleValue<float>(data, ScaleAttribute));
    braider_->SetFloat(Braider::VerticalScale, GetDataHandleValue<float>(data, VerticalScaleAttribute));
    braider_->SetFloat(Braider::Phase, GetDataHandleValue<float>(data, PhaseAttribute));
    scaleCurve_.SetAttribute(thisMObject(), ScaleRampAttribute);
    scaleCurve_.CacheRamp();
    braider_->scaleRamp = &scaleCurve_;
    phaseCurve_.SetAttribute(thisMObject(), PhaseRampAttribute);
    phaseCurve_.CacheRamp();
    braider_->phaseRamp = &phaseCurve_;

    // A new hair each time: the previous one may be shared downstream. The output value is made when missing.
    auto hair = std::make_shared<Hair>();
    braider_->Apply(*hair);
    HairData* output = GetOutputHairData(data, OutputGuidesAttribute);
    if (output == nullptr)
    {
        SharedData<HairData> guides = SharedData<HairData>::CreateNew(GetMTypeId<GuidesData>());
        guides->SetHair(std::move(hair));
        SetDataBlockOutputData(data, OutputGuidesAttribute, guides);
    }
    else
    {
        output->SetHair(std::move(hair));
    }
    data.setClean(OutputGuidesAttribute);
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
