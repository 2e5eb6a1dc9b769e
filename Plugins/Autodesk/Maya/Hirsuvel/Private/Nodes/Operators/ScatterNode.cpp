#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/ScatterNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/LockedPlug.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include "NativeTools/Log.h"

#include <maya/MArrayDataHandle.h>
#include <maya/MFnNumericAttribute.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::Scatter;

MObject ScatterNode::ReferenceObjectAttribute;
MObject ScatterNode::RandomSeedAttribute;
MObject ScatterNode::StrandGroupPatternAttribute;
MObject ScatterNode::UseBaseStrandShapeAttribute;
MObject ScatterNode::DistributionChannelAttribute;
MObject ScatterNode::DistributionMapAttribute;
MObject ScatterNode::DistributionMethodAttribute;
MObject ScatterNode::IgnoredStrandsChannelsAttribute;
MObject ScatterNode::IgnoredStrandsTextureCoordinatesAttribute;
MObject ScatterNode::PerVertexChannelsAttribute;
MObject ScatterNode::PerVertexTextureCoordinatesAttribute;
MObject ScatterNode::PerStrandChannelsAttribute;
MObject ScatterNode::PerStrandTextureCoordinatesAttribute;
MObject ScatterNode::SeparatePerStrandTextureCoordinatesAttribute;
MObject ScatterNode::SeparatePerVertexTextureCoordinatesAttribute;
MObject ScatterNode::TargetWidthMethodAttribute;
MObject ScatterNode::TextureCoordinateGenerationMethodAttribute;
MObject ScatterNode::TextureAtlasGenerationMethodAttribute;
MObject ScatterNode::TextureAtlasScalingMethodAttribute;
MObject ScatterNode::TextureAtlasChannelAttribute;
MObject ScatterNode::TextureAtlasMaxIslandCountAttribute;
MObject ScatterNode::UseInputStrandGroupsAttribute;
MObject ScatterNode::OutputShapeMethodAttribute;
MObject ScatterNode::EnableInViewportAttribute;
StrandsOperatorNode::StrandsPorts ScatterNode::Ports;
std::map<std::int32_t, MObject> ScatterNode::ParameterMap;

const AttributeTable ScatterNode::Attributes = {
    {
        HairArrayInputRow(HV_HANDLE(ReferenceObjectAttribute), "referenceObject", "ro"),
        ParameterRow(HV_HANDLE(RandomSeedAttribute), Scatter::RandomSeed, "rs").Keyable().Min(1.0).SoftMax(50.0),
        ParameterRow(HV_HANDLE(StrandGroupPatternAttribute), Scatter::StrandGroupPattern, "sgp"),
        ParameterRow(HV_HANDLE(UseBaseStrandShapeAttribute), Scatter::UseBaseStrandShape, "sibs"),
        ChannelRow(HV_HANDLE(DistributionChannelAttribute), "distributionChannel", "dc").Min(0.0),
        MapRow(HV_HANDLE(DistributionMapAttribute), "distributionMap", "dmp"),
        ParameterRow(HV_HANDLE(DistributionMethodAttribute), Scatter::DistributionMethodParameter, "dmt").Keyable(),
        ParameterRow(HV_HANDLE(IgnoredStrandsChannelsAttribute), Scatter::IgnoredStrandsChannels, "isc"),
        ParameterRow(HV_HANDLE(IgnoredStrandsTextureCoordinatesAttribute), Scatter::IgnoredStrandsTextureCoordinates,
                     "ist"),
        ParameterRow(HV_HANDLE(PerVertexChannelsAttribute), Scatter::PerVertexChannels, "pvc"),
        ParameterRow(HV_HANDLE(PerVertexTextureCoordinatesAttribute), Scatter::PerVertexTextureCoordinates, "pvt"),
        EnumRow(HV_HANDLE(PerStrandChannelsAttribute), "perStrandChannels", "psc", Scatter::Both,
                NumberedFields({"None", "Base", "Scattered", "Both"}))
            .Keyable()
            .Parameter(Scatter::PerStrandChannels),
        EnumRow(HV_HANDLE(PerStrandTextureCoordinatesAttribute), "perStrandTextureCoordinates", "pst", Scatter::Both,
                NumberedFields({"None", "Base", "Scattered", "Both"}))
            .Keyable()
            .Parameter(Scatter::PerStrandTextureCoordinates),
        ParameterRow(HV_HANDLE(SeparatePerStrandTextureCoordinatesAttribute),
                     Scatter::SeparatePerStrandTextureCoordinates, "sst"),
        ParameterRow(HV_HANDLE(SeparatePerVertexTextureCoordinatesAttribute),
                     Scatter::SeparatePerVertexTextureCoordinates, "svt"),
        EnumRow(HV_HANDLE(TargetWidthMethodAttribute), "targetWidthMethod", "twm", Scatter::Proportional,
                NumberedFields({"Reference", "Input Width", "Proportional"}))
            .Keyable()
            .Parameter(Scatter::TargetWidthMethodParameter),
        EnumRow(HV_HANDLE(TextureCoordinateGenerationMethodAttribute), "textureCoordinateGenerationMethod", "tcm",
                Scatter::NoGeneration, NumberedFields({"None", "Copy Reference", "Copy Input", "Atlas"}))
            .Keyable()
            .Parameter(Scatter::TextureCoordinateGenerationMethodParameter),
        EnumRow(HV_HANDLE(TextureAtlasGenerationMethodAttribute), "textureAtlasGenerationMethod", "tam",
                Scatter::PerReferenceHair, NumberedFields({"Per Reference", "Per Strand Group", "Channel"}))
            .Keyable()
            .Parameter(Scatter::TextureAtlasGenerationMethodParameter),
        ParameterRow(HV_HANDLE(TextureAtlasScalingMethodAttribute), Scatter::TextureAtlasScalingMethodParameter, "tas")
            .Keyable(),
        ChannelRow(HV_HANDLE(TextureAtlasChannelAttribute), "textureAtlasChannel", "tac").Min(0.0),
        ParameterRow(HV_HANDLE(TextureAtlasMaxIslandCountAttribute), Scatter::TextureAtlasMaxIslandCount, "mic")
            .Min(2.0)
            .SoftMax(10.0),
        ParameterRow(HV_HANDLE(UseInputStrandGroupsAttribute), Scatter::UseInputStrandGroups, "uig"),
        ParameterRow(HV_HANDLE(OutputShapeMethodAttribute), Scatter::OutputShapeMethodParameter, "osm").Keyable(),
        SwitchRow(HV_HANDLE(EnableInViewportAttribute), "enableInViewport", "ev", true),
    },
    &Scatter::GetDefinition()};

ScatterNode::ScatterNode()
    : MayaRenderRepresentable("outputStrands")
{
}

bool ScatterNode::IsComputeEnabled(MDataBlock& data)
{
    return IsRendering() || GetDataHandleValue<bool>(data, EnableInViewportAttribute);
}

void ScatterNode::BeforeTemplateSave()
{
    Core::ParameterContainer::CopyParameters(*this, scatter_, Scatter::GetDefinition(), nullptr, nullptr);
}

void ScatterNode::AfterTemplateLoad()
{
    Core::ParameterContainer::CopyParameters(scatter_, *this, Scatter::GetDefinition(), nullptr, nullptr);
}

std::vector<const ::Zantiv::Hirsuvel::IHair*> ScatterNode::ReadReferences(MDataBlock& data)
{
    MArrayDataHandle elements = GetDataBlockInputArrayHandle(data, ReferenceObjectAttribute);
    std::vector<MPxData*> values;
    GetDataHandleArrayValue(elements, values);

    std::vector<const ::Zantiv::Hirsuvel::IHair*> references;
    std::vector<std::weak_ptr<Profile::IActiveComponent>> components;
    for (MPxData* value : values)
    {
        const auto* hairData = dynamic_cast<const HairData*>(value);
        const std::shared_ptr<Hair> hair = hairData != nullptr ? hairData->GetHairPointer() : nullptr;
        references.push_back(hair.get());
        components.push_back(hair != nullptr ? std::weak_ptr<Profile::IActiveComponent>(hair)
                                             : std::weak_ptr<Profile::IActiveComponent>());
    }
    GetOrAddActiveComponent({ReferenceObjectAttribute});
    if (ActiveComponent* component = FindActiveComponent(ReferenceObjectAttribute))
    {
        component->SetChildren(std::move(components));
    }
    return references;
}

MStatus ScatterNode::Compute(MDataBlock& data, const Hair& input, Hair& output)
{
    const std::vector<const ::Zantiv::Hirsuvel::IHair*> references = ReadReferences(data);
    if (references.empty())
    {
        ZANTIV_LOG_ERROR("{}: no reference object is connected to scatter", name().asChar());
        return MS::kFailure;
    }
    Core::ParameterContainer::CopyParameters(*this, scatter_, Scatter::GetDefinition(), nullptr, nullptr);
    scatter_.SetDistributionChannel(GetChannelSelector(data, DistributionChannelAttribute));
    scatter_.SetTextureAtlasChannel(GetChannelSelector(data, TextureAtlasChannelAttribute));

    // The attribute's own colour acts while nothing is connected to it.
    const PlugTextureMap map(thisMObject(), DistributionMapAttribute);
    ::Zantiv::Hirsuvel::StrandMapMultiplier multiplier;
    multiplier.sampler = ::Zantiv::Hirsuvel::StrandMapSampler(map.Get(), false);
    multiplier.textureChannel = 0;
    scatter_.SetDistributionMap(multiplier);

    const std::unique_ptr<PolygonMeshMaya> mesh = MakeDistributionMeshView(input);
    scatter_.Apply(input, references, output, mesh.get());
    // The operator keeps no pointer to the map past this evaluation.
    scatter_.SetDistributionMap(::Zantiv::Hirsuvel::StrandMapMultiplier());
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
