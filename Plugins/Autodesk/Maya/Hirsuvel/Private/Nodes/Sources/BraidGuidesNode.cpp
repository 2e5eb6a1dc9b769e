#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/BraidGuidesNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairDataAccess.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeSetUp.h"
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

namespace
{

MStatus AddStackLinks()
{
    MFnMessageAttribute messageAttribute;
    using B = BraidGuidesNode;
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(B::InputStackAttribute = CreateInputStackAttribute(messageAttribute)),
                         "addAttribute( InputStackAttribute = CreateInputStackAttribute( messageAttribute ) )");
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(B::OutputStackAttribute = CreateOutputStackAttribute(messageAttribute)),
                         "addAttribute( OutputStackAttribute = CreateOutputStackAttribute( messageAttribute ) )");
    return MS::kSuccess;
}

MStatus AddPresetIndex()
{
    MFnEnumAttribute enumAttr;
    MStatus status;
    BraidGuidesNode::PresetIndexAttribute = enumAttr.create("presetIndex", "pi", short(Braider::Pigtail), &status);
    HV_RETURN_ON_FAILURE(status, "status");
    HV_RETURN_ON_FAILURE(enumAttr.addField("Curl", short(Braider::Curl)),
                         "enumAttr.addField( \"Curl\", short( Braider::Preset::Curl ) )");
    HV_RETURN_ON_FAILURE(enumAttr.addField("Pigtail", short(Braider::Pigtail)),
                         "enumAttr.addField( \"Pigtail\", short( Braider::Preset::Pigtail ) )");
    HV_RETURN_ON_FAILURE(enumAttr.addField("Swirl", short(Braider::Swirl3)),
                         "enumAttr.addField( \"Swirl\", short( Braider::Preset::Swirl3 ) )");
    HV_RETURN_ON_FAILURE(enumAttr.addField("5-stem", short(Braider::Braid5)),
                         "enumAttr.addField( \"5-stem\", short( Braider::Preset::Braid5 ) )");
    HV_RETURN_ON_FAILURE(enumAttr.addField("6-stem", short(Braider::Braid6)),
                         "enumAttr.addField( \"6-stem\", short( Braider::Preset::Braid6 ) )");
    enumAttr.setKeyable(true);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(BraidGuidesNode::PresetIndexAttribute),
                         "addAttribute( PresetIndexAttribute )");
    return MS::kSuccess;
}

MStatus AddOutputGuides()
{
    MFnTypedAttribute typedAttribute;
    HV_RETURN_ON_FAILURE(
        MPxNode::addAttribute(BraidGuidesNode::OutputGuidesAttribute = CreateOutputGuidesAttribute(typedAttribute)),
        "addAttribute( OutputGuidesAttribute = CreateOutputGuidesAttribute( typedAttribute ) )");
    return MS::kSuccess;
}

} // namespace

void* BraidGuidesNode::Create()
{
    return new BraidGuidesNode();
}

MStatus BraidGuidesNode::Initialize()
{
    using B = BraidGuidesNode;
    MFnNumericAttribute numeric;
    constexpr auto Float = MFnNumericData::kFloat;
    constexpr auto Int = MFnNumericData::kInt;
    const double smallest = double(0.001f);
    const auto add = [&](const NumericAttributeRow& row)
    { return [&numeric, row] { return AddNumericAttribute(numeric, row); }; };
    MStatus status = RunSetUpSteps({
        &AddStackLinks,
        add({&B::PointCountAttribute,
             "pointCount",
             "pc",
             Int,
             50.0,
             "addAttribute( PointCountAttribute )",
             true,
             2.0,
             {},
             {},
             100.0}),
        add({&B::LengthAttribute,
             "length",
             "l",
             Float,
             10.0,
             "addAttribute( LengthAttribute )",
             true,
             0.0,
             {},
             {},
             100.0}),
        add({&B::FrequencyAttribute,
             "frequency",
             "f",
             Float,
             0.5,
             "addAttribute( FrequencyAttribute )",
             true,
             smallest,
             {},
             {},
             10.0}),
        &AddPresetIndex,
        add({&B::ScaleAttribute,
             "scale",
             "s",
             Float,
             1.0,
             "addAttribute( ScaleAttribute )",
             true,
             smallest,
             {},
             {},
             10.0}),
        [] {
            return AddCurveRampAttribute(B::ScaleRampAttribute, "scaleRamp", "sr",
                                         "addAttribute( ScaleRampAttribute )");
        },
        add({&B::VerticalScaleAttribute,
             "verticalScale",
             "vs",
             Float,
             0.5,
             "addAttribute( VerticalScaleAttribute )",
             true,
             smallest,
             {},
             {},
             10.0}),
        add({&B::PhaseAttribute, "phase", "p", Float, 0.0, "addAttribute( PhaseAttribute )", true, {}, {}, -1.0, 1.0}),
        [] {
            return AddCurveRampAttribute(B::PhaseRampAttribute, "phaseRamp", "pr",
                                         "addAttribute( PhaseRampAttribute )");
        },
        &AddOutputGuides,
    });
    if (!status)
    {
        return status;
    }
    const struct
    {
        const MObject* attribute;
        const char* text;
    } affects[] = {
        {&PresetIndexAttribute, "attributeAffects( PresetIndexAttribute, OutputGuidesAttribute )"},
        {&PointCountAttribute, "attributeAffects( PointCountAttribute, OutputGuidesAttribute )"},
        {&LengthAttribute, "attributeAffects( LengthAttribute, OutputGuidesAttribute )"},
        {&FrequencyAttribute, "attributeAffects( FrequencyAttribute, OutputGuidesAttribute )"},
        {&ScaleAttribute, "attributeAffects( ScaleAttribute, OutputGuidesAttribute )"},
        {&ScaleRampAttribute, "attributeAffects( ScaleRampAttribute, OutputGuidesAttribute )"},
        {&VerticalScaleAttribute, "attributeAffects( VerticalScaleAttribute, OutputGuidesAttribute )"},
        {&PhaseAttribute, "attributeAffects( PhaseAttribute, OutputGuidesAttribute )"},
        {&PhaseRampAttribute, "attributeAffects( PhaseRampAttribute, OutputGuidesAttribute )"},
    };
    for (const auto& entry : affects)
    {
        HV_RETURN_ON_FAILURE(attributeAffects(*entry.attribute, OutputGuidesAttribute), entry.text);
    }
    std::map<std::int32_t, MObject> parameters = {
        {Braider::Length, LengthAttribute},
        {Braider::PointCount, PointCountAttribute},
        {Braider::Frequency, FrequencyAttribute},
        {Braider::Scale, ScaleAttribute},
        {Braider::VerticalScale, VerticalScaleAttribute},
        {Braider::Phase, PhaseAttribute},
    };
    ParameterMap.swap(parameters);
    return MS::kSuccess;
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
    return RunNodeCompute(thisMObject(), plug, [&] { return ComputeGuides(data); });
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
