#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RenderSettingsNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/RenderSettingsData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/LockedPlug.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeCompute.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampAttributeFunction.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/SharedData.h"

#include "Core/RenderSettingsOperatorDefinition.h"
#include "NativeTools/Assert.h"
#include "Private/Maps/StrandChannelSelector.h"

#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MRampAttribute.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

/// The node state "has no effect".
constexpr int SettingsStateHasNoEffect = 1;

/// A map over the node's plug that keeps the plug alive as long as any copy of the settings refers to it.
std::shared_ptr<::Zantiv::Hirsuvel::ITextureMapSA> MakeRadiusMap(const std::shared_ptr<LockedPlug>& plug)
{
    struct Holder
    {
        explicit Holder(std::shared_ptr<LockedPlug> p)
            : plug(std::move(p))
            , map(plug.get())
        {
        }
        std::shared_ptr<LockedPlug> plug;
        TextureMapSA map;
    };
    const auto holder = std::make_shared<Holder>(plug);
    return std::shared_ptr<::Zantiv::Hirsuvel::ITextureMapSA>(holder, &holder->map);
}

/// The packed channel id of a channel attribute's value: none for values that name no channel.
std::int32_t PackedChannelId(int value)
{
    const MeshValueSource source = MakeMeshValueSource(value);
    ::Zantiv::Hirsuvel::StrandChannelSelector selector;
    selector.type = source.type;
    selector.index = source.index;
    return selector.ToPackedId();
}

} // namespace

MObject RenderSettingsNode::InputStackAttribute;
MObject RenderSettingsNode::OutputStackAttribute;
MObject RenderSettingsNode::InputRenderSettingsAttribute;
MObject RenderSettingsNode::StrandGroupIntegerAttribute;
MObject RenderSettingsNode::StrandGroupPatternAttribute;
MObject RenderSettingsNode::RadiusAttribute;
MObject RenderSettingsNode::RadiusRampAttribute;
MObject RenderSettingsNode::RadiusMultiplierAttribute;
MObject RenderSettingsNode::RadiusChannelAttribute;
MObject RenderSettingsNode::OutputRenderSettingsAttribute;
std::map<std::int32_t, MObject> RenderSettingsNode::ParameterMap;

void* RenderSettingsNode::Create()
{
    return new RenderSettingsNode();
}

RenderSettingsNode::RenderSettingsNode() = default;
RenderSettingsNode::~RenderSettingsNode() = default;

// The node state passes the upstream settings through, so it changes the result too.
const AttributeTable RenderSettingsNode::Attributes = {
    {
        InputStackRow(HV_HANDLE(InputStackAttribute)).AffectsNothing(),
        OutputStackRow(HV_HANDLE(OutputStackAttribute)).AffectsNothing(),
        InputRenderSettingsRow(HV_HANDLE(InputRenderSettingsAttribute)),
        NumericRow(HV_HANDLE(StrandGroupIntegerAttribute), "strandGroup", "sg", MFnNumericData::kInt, 0.0)
            .Min(0.0)
            .SoftMax(10.0)
            .Parameter(2),
        StringRow(HV_HANDLE(StrandGroupPatternAttribute), "strandGroupPattern", "sgp").Hidden(),
        NumericRow(HV_HANDLE(RadiusAttribute), "radius", "r", MFnNumericData::kFloat,
                   Zantiv::Plugins::Hirsuvel::DefaultRenderRadius)
            .Min(0.0)
            .SoftMax(1.0)
            .Keyable()
            .Parameter(0),
        CurveRampRow(HV_HANDLE(RadiusRampAttribute), "radiusRamp", "rr").Parameter(1),
        MapRow(HV_HANDLE(RadiusMultiplierAttribute), "radiusMultiplier", "rmp"),
        ChannelRow(HV_HANDLE(RadiusChannelAttribute), "radiusChannel", "rc"),
        OutputRenderSettingsRow(HV_HANDLE(OutputRenderSettingsAttribute)).AffectsNothing(),
    },
    nullptr,
    {&OutputRenderSettingsAttribute},
    {},
    {{&MPxNode::state, {&OutputRenderSettingsAttribute}}}};

MStatus RenderSettingsNode::Initialize()
{
    return AddAttributeTable(Attributes, &ParameterMap);
}

const std::map<std::string, int>& RenderSettingsNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> names =
        MakeParameterIndexMap(Zantiv::Plugins::Hirsuvel::GetRenderSettingsOperatorDefinition());
    return names;
}

void RenderSettingsNode::postConstructor()
{
    const MObject node = thisMObject();
    if (!IsReadingFile())
    {
        RampAttributeFunction(node, RadiusRampAttribute).InitializeFalloff(true);
    }
    radiusMultiplierPlug_ = std::make_shared<LockedPlug>(MPlug(node, RadiusMultiplierAttribute));
    stackNodeDeletedCallback_.Register(node);
    renderSettingsRewirer_.RegisterPlugPair(node, "inputRenderSettings", "outputRenderSettings");
}

MStatus RenderSettingsNode::compute(const MPlug& plug, MDataBlock& data)
{
    if (plug != OutputRenderSettingsAttribute)
    {
        return MS::kUnknownParameter;
    }
    return RunNodeCompute(thisMObject(), plug, [&] { return ComputeOutput(data); });
}

MStatus RenderSettingsNode::ComputeOutput(MDataBlock& data)
{
    MDataHandle output = GetDataBlockOutputHandle(data, OutputRenderSettingsAttribute);
    auto* outputData = dynamic_cast<RenderSettingsData*>(output.asPluginData());
    if (outputData == nullptr)
    {
        output.set(SharedData<RenderSettingsData>::CreateNew(RenderSettingsDataTypeId()).get());
        data.setClean(OutputRenderSettingsAttribute);
        outputData = dynamic_cast<RenderSettingsData*>(output.asPluginData());
        if (!ZANTIV_CHECK(outputData != nullptr))
        {
            return MS::kFailure;
        }
    }
    const auto* input = dynamic_cast<const RenderSettingsData*>(
        GetDataBlockInputHandle(data, InputRenderSettingsAttribute).asPluginData());
    if (input != nullptr)
    {
        outputData->copy(*input);
    }
    else
    {
        outputData->CopyProperties(Zantiv::Plugins::Hirsuvel::HairRenderingPropertiesContainer());
    }
    if (GetDataHandleValue<short>(data, MPxNode::state) != SettingsStateHasNoEffect)
    {
        UpdateEntry(data, outputData->GetProperties());
    }
    output.set(outputData);
    data.setClean(OutputRenderSettingsAttribute);
    return MS::kSuccess;
}

void RenderSettingsNode::UpdateEntry(MDataBlock& data,
                                     Zantiv::Plugins::Hirsuvel::HairRenderingPropertiesContainer& settings)
{
    const std::string pattern = GetStrandGroupPattern(data, StrandGroupIntegerAttribute, StrandGroupPatternAttribute);
    auto& entry = settings.GetOrAddProperties(pattern);

    // The curve is a copy of the ramp's keys, so readers on any thread never ask Maya.
    auto curve = std::make_shared<CachedRampAttributeFunction>(thisMObject(), RadiusRampAttribute);
    curve->CacheRamp();
    entry.SetSharedRadiusCurve(std::move(curve));
    entry.SetRadius(GetDataHandleValue<float>(data, RadiusAttribute));
    entry.SetSharedRadiusMap(MakeRadiusMap(radiusMultiplierPlug_));
    entry.SetRadiusChannel(PackedChannelId(GetDataHandleValue<int>(data, RadiusChannelAttribute)));
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
