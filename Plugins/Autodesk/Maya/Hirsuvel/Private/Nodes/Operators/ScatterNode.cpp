#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/ScatterNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/LockedPlug.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeSetUp.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include "NativeTools/Log.h"

#include <maya/MArrayDataHandle.h>
#include <maya/MFnGenericAttribute.h>
#include <maya/MFnMessageAttribute.h>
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

void* ScatterNode::Create()
{
    return new ScatterNode();
}

ScatterNode::ScatterNode()
    : MayaRenderRepresentable("outputStrands")
{
}

namespace
{

MStatus AddReferenceAttribute(MObject& attribute)
{
    MFnGenericAttribute genericAttribute;
    MStatus status;
    attribute = genericAttribute.create("referenceObject", "ro", &status);
    HV_RETURN_ON_FAILURE(status, "status");
    genericAttribute.addDataAccept(HairDataTypeId());
    genericAttribute.addDataAccept(GuidesDataTypeId());
    genericAttribute.setArray(true);
    genericAttribute.setReadable(false);
    genericAttribute.setCached(false);
    genericAttribute.setStorable(false);
    genericAttribute.setIndexMatters(false);
    genericAttribute.setDisconnectBehavior(MFnAttribute::kDelete);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(attribute), "addAttribute( ReferenceObjectAttribute )");
    return MS::kSuccess;
}

/// The four "None", "Base", "Scattered", "Both" fields of the per-strand modes.
MStatus AddPerStrandModeAttribute(MObject& attribute, const char* longName, const char* shortName)
{
    return AddEnumAttribute(
        attribute, longName, shortName, short(Scatter::Both),
        {{"None", "enumAttribute.addField( \"None\", short( Scatter::PerStrandMode::None ) )"},
         {"Base", "enumAttribute.addField( \"Base\", short( Scatter::PerStrandMode::Base ) )"},
         {"Scattered", "enumAttribute.addField( \"Scattered\", short( Scatter::PerStrandMode::Scattered ) )"},
         {"Both", "enumAttribute.addField( \"Both\", short( Scatter::PerStrandMode::Both ) )"}});
}

} // namespace

MStatus ScatterNode::Initialize()
{
    using S = ScatterNode;
    MFnGenericAttribute genericAttribute;
    MFnMessageAttribute messageAttribute;
    MFnNumericAttribute fn;
    StrandsPorts::Initialize(Ports, genericAttribute, messageAttribute, true);

    using Type = MFnNumericData::Type;
    const auto numeric = [&fn](NumericAttributeRow row) { return [&fn, row] { return AddNumericAttribute(fn, row); }; };
    const auto flag = [&numeric](MObject& attribute, const char* longName, const char* shortName, bool value,
                                 const char* text) {
        return numeric({&attribute, longName, shortName, Type::kBoolean, value ? 1.0 : 0.0, text});
    };

    const MStatus status = RunSetUpSteps({
        [] { return AddReferenceAttribute(S::ReferenceObjectAttribute); },
        numeric({&RandomSeedAttribute,
                 "randomSeed",
                 "rs",
                 Type::kInt,
                 1.0,
                 "addAttribute( RandomSeedAttribute )",
                 true,
                 1.0,
                 {},
                 {},
                 50.0}),
        []
        {
            return AddStringAttribute(S::StrandGroupPatternAttribute, "strandGroupPattern", "sgp",
                                      "addAttribute( StrandGroupPatternAttribute )", false);
        },
        flag(UseBaseStrandShapeAttribute, "useBaseStrandShape", "sibs", true,
             "addAttribute( UseBaseStrandShapeAttribute )"),
        numeric({&DistributionChannelAttribute, "distributionChannel", "dc", Type::kInt, 0.0,
                 "addAttribute( DistributionChannelAttribute )", true, 0.0}),
        [&fn] { return InitializeMapAttribute(fn, S::DistributionMapAttribute, "distributionMap", "dmp", 1.0f); },
        []
        {
            return AddEnumAttribute(
                S::DistributionMethodAttribute, "distributionMethod", "dmt", short(Scatter::Random),
                {{"Random", "enumAttribute.addField( \"Random\", short( Scatter::DistributionMethod::Random ) )"},
                 {"Channel", "enumAttribute.addField( \"Channel\", short( Scatter::DistributionMethod::Channel ) )"},
                 {"Map", "enumAttribute.addField( \"Map\", short( Scatter::DistributionMethod::Map ) )"}});
        },
        flag(IgnoredStrandsChannelsAttribute, "ignoredStrandsChannels", "isc", true,
             "addAttribute( IgnoredStrandsChannelsAttribute )"),
        flag(IgnoredStrandsTextureCoordinatesAttribute, "ignoredStrandsTextureCoordinates", "ist", true,
             "addAttribute( IgnoredStrandsTextureCoordinatesAttribute )"),
        flag(PerVertexChannelsAttribute, "perVertexChannels", "pvc", true,
             "addAttribute( PerVertexChannelsAttribute )"),
        flag(PerVertexTextureCoordinatesAttribute, "perVertexTextureCoordinates", "pvt", true,
             "addAttribute( PerVertexTextureCoordinatesAttribute )"),
        [] { return AddPerStrandModeAttribute(S::PerStrandChannelsAttribute, "perStrandChannels", "psc"); },
        [] {
            return AddPerStrandModeAttribute(S::PerStrandTextureCoordinatesAttribute, "perStrandTextureCoordinates",
                                             "pst");
        },
        flag(SeparatePerStrandTextureCoordinatesAttribute, "separatePerStrandTextureCoordinates", "sst", false,
             "addAttribute( SeparatePerStrandTextureCoordinatesAttribute )"),
        flag(SeparatePerVertexTextureCoordinatesAttribute, "separatePerVertexTextureCoordinates", "svt", false,
             "addAttribute( SeparatePerVertexTextureCoordinatesAttribute )"),
        []
        {
            return AddEnumAttribute(
                S::TargetWidthMethodAttribute, "targetWidthMethod", "twm", short(Scatter::Proportional),
                {{"Reference",
                  "enumAttribute.addField( \"Reference\", short( Scatter::TargetWidthMethod::Reference ) )"},
                 {"Input Width",
                  "enumAttribute.addField( \"Input Width\", short( Scatter::TargetWidthMethod::InputWidth ) )"},
                 {"Proportional",
                  "enumAttribute.addField( \"Proportional\", short( Scatter::TargetWidthMethod::Proportional ) )"}});
        },
        []
        {
            return AddEnumAttribute(
                S::TextureCoordinateGenerationMethodAttribute, "textureCoordinateGenerationMethod", "tcm",
                short(Scatter::NoGeneration),
                {{"None",
                  "enumAttribute.addField( \"None\", short( Scatter::TextureCoordinateGenerationMethod::None ) )"},
                 {"Copy Reference", "enumAttribute.addField( \"Copy Reference\", short( "
                                    "Scatter::TextureCoordinateGenerationMethod::CopyReference ) )"},
                 {"Copy Input", "enumAttribute.addField( \"Copy Input\", short( "
                                "Scatter::TextureCoordinateGenerationMethod::CopyInput ) )"},
                 {"Atlas",
                  "enumAttribute.addField( \"Atlas\", short( Scatter::TextureCoordinateGenerationMethod::Atlas ) )"}});
        },
        []
        {
            return AddEnumAttribute(
                S::TextureAtlasGenerationMethodAttribute, "textureAtlasGenerationMethod", "tam",
                short(Scatter::PerReferenceHair),
                {{"Per Reference", "enumAttribute.addField( \"Per Reference\", short( "
                                   "Scatter::TextureAtlasGenerationMethod::PerReferenceHair ) )"},
                 {"Per Strand Group", "enumAttribute.addField( \"Per Strand Group\", short( "
                                      "Scatter::TextureAtlasGenerationMethod::PerStrandGroup ) )"},
                 {"Channel",
                  "enumAttribute.addField( \"Channel\", short( Scatter::TextureAtlasGenerationMethod::Channel ) )"}});
        },
        []
        {
            return AddEnumAttribute(
                S::TextureAtlasScalingMethodAttribute, "textureAtlasScalingMethod", "tas",
                short(Scatter::ScaleByReference),
                {{"None", "enumAttribute.addField( \"None\", short( Scatter::TextureAtlasScalingMethod::None ) )"},
                 {"Reference",
                  "enumAttribute.addField( \"Reference\", short( Scatter::TextureAtlasScalingMethod::Reference ) )"},
                 {"Input", "enumAttribute.addField( \"Input\", short( Scatter::TextureAtlasScalingMethod::Input ) )"}});
        },
        numeric({&TextureAtlasChannelAttribute, "textureAtlasChannel", "tac", Type::kInt, 0.0,
                 "addAttribute( TextureAtlasChannelAttribute )", true, 0.0}),
        numeric({&TextureAtlasMaxIslandCountAttribute,
                 "textureAtlasMaxIslandCount",
                 "mic",
                 Type::kInt,
                 2.0,
                 "addAttribute( TextureAtlasMaxIslandCountAttribute )",
                 false,
                 2.0,
                 {},
                 {},
                 10.0}),
        flag(UseInputStrandGroupsAttribute, "useInputStrandGroups", "uig", false,
             "addAttribute( UseInputStrandGroupsAttribute )"),
        []
        {
            return AddEnumAttribute(
                S::OutputShapeMethodAttribute, "outputShapeMethod", "osm", short(Scatter::Input),
                {{"Reference",
                  "enumAttribute.addField( \"Reference\", short( Scatter::OutputShapeMethod::Reference ) )"},
                 {"Input", "enumAttribute.addField( \"Input\", short( Scatter::OutputShapeMethod::Input ) )"},
                 {"AdoptInputShape", "enumAttribute.addField( \"AdoptInputShape\", short( "
                                     "Scatter::OutputShapeMethod::AdoptInputShape ) )"},
                 {"EnvelopAverage", "enumAttribute.addField( \"EnvelopAverage\", short( "
                                    "Scatter::OutputShapeMethod::EnvelopAverage ) )"}});
        },
        flag(EnableInViewportAttribute, "enableInViewport", "ev", true, "addAttribute( EnableInViewportAttribute )"),
    });
    if (!status)
    {
        return status;
    }

    const std::vector<MObject*> parameterAttributes = {
        &RandomSeedAttribute,
        &StrandGroupPatternAttribute,
        &UseBaseStrandShapeAttribute,
        &DistributionMethodAttribute,
        &IgnoredStrandsChannelsAttribute,
        &IgnoredStrandsTextureCoordinatesAttribute,
        &PerVertexChannelsAttribute,
        &PerVertexTextureCoordinatesAttribute,
        &PerStrandChannelsAttribute,
        &PerStrandTextureCoordinatesAttribute,
        &SeparatePerStrandTextureCoordinatesAttribute,
        &SeparatePerVertexTextureCoordinatesAttribute,
        &TargetWidthMethodAttribute,
        &TextureCoordinateGenerationMethodAttribute,
        &TextureAtlasGenerationMethodAttribute,
        &TextureAtlasScalingMethodAttribute,
        &TextureAtlasMaxIslandCountAttribute,
        &UseInputStrandGroupsAttribute,
        &OutputShapeMethodAttribute,
    };
    for (const MObject* attribute : {&ReferenceObjectAttribute,
                                     &RandomSeedAttribute,
                                     &StrandGroupPatternAttribute,
                                     &UseBaseStrandShapeAttribute,
                                     &DistributionChannelAttribute,
                                     &DistributionMapAttribute,
                                     &DistributionMethodAttribute,
                                     &IgnoredStrandsChannelsAttribute,
                                     &IgnoredStrandsTextureCoordinatesAttribute,
                                     &PerVertexChannelsAttribute,
                                     &PerVertexTextureCoordinatesAttribute,
                                     &PerStrandChannelsAttribute,
                                     &PerStrandTextureCoordinatesAttribute,
                                     &SeparatePerStrandTextureCoordinatesAttribute,
                                     &SeparatePerVertexTextureCoordinatesAttribute,
                                     &TargetWidthMethodAttribute,
                                     &TextureCoordinateGenerationMethodAttribute,
                                     &TextureAtlasGenerationMethodAttribute,
                                     &TextureAtlasScalingMethodAttribute,
                                     &TextureAtlasChannelAttribute,
                                     &TextureAtlasMaxIslandCountAttribute,
                                     &UseInputStrandGroupsAttribute,
                                     &OutputShapeMethodAttribute,
                                     &EnableInViewportAttribute})
    {
        StrandsPorts::SetAffectsOutput(Ports, *attribute);
    }
    std::map<std::int32_t, MObject> parameters;
    for (std::size_t id = 0; id < parameterAttributes.size(); ++id)
    {
        parameters.emplace(static_cast<std::int32_t>(id), *parameterAttributes[id]);
    }
    ParameterMap.swap(parameters);
    return MS::kSuccess;
}

const std::map<std::string, int>& ScatterNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> names = MakeParameterIndexMap(Scatter::GetDefinition());
    return names;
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
