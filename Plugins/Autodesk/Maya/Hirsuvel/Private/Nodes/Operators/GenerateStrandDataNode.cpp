// The generate-strand-data node: its attributes, the inputs it gathers for the core generator and the mirroring of
// frozen values into hidden attributes.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/GenerateStrandDataNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeSetUp.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackQueries.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaTransforms.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"

#include "NativeTools/StringTools.h"

#include <maya/MFnGenericAttribute.h>
#include <maya/MFnMatrixAttribute.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnStringData.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnUnitAttribute.h>
#include <maya/MTime.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

MObject GenerateStrandDataNode::CurrentTimeAttribute;
MObject GenerateStrandDataNode::StrandGroupAttribute;
MObject GenerateStrandDataNode::StrandGroupPatternAttribute;
MObject GenerateStrandDataNode::RandomSeedAttribute;
MObject GenerateStrandDataNode::TargetChannelAttribute;
MObject GenerateStrandDataNode::CreateNewChannelAttribute;
MObject GenerateStrandDataNode::NewChannelNameAttribute;
MObject GenerateStrandDataNode::NewChannelTypeAttribute;
MObject GenerateStrandDataNode::GenerationMethodAttribute;
MObject GenerateStrandDataNode::TargetDataAttribute;
MObject GenerateStrandDataNode::UseSourceValueRangeAttribute;
MObject GenerateStrandDataNode::MinimumSourceValueAttribute;
MObject GenerateStrandDataNode::MaximumSourceValueAttribute;
MObject GenerateStrandDataNode::UseTargetValueRangeAttribute;
MObject GenerateStrandDataNode::MinimumTargetValueAttribute;
MObject GenerateStrandDataNode::MaximumTargetValueAttribute;
MObject GenerateStrandDataNode::SceneObjectsAttribute;
MObject GenerateStrandDataNode::SceneMeshesAttribute;
MObject GenerateStrandDataNode::PreviousValueMultiplierAttribute;
MObject GenerateStrandDataNode::CurrentValueMultiplierAttribute;
MObject GenerateStrandDataNode::IsStoringValuesAttribute;
MObject GenerateStrandDataNode::StoredValuesAttribute;
MObject GenerateStrandDataNode::SampleValueCountAttribute;
MObject GenerateStrandDataNode::SeExprStringAttribute;
MObject GenerateStrandDataNode::StoredValueStrandIdsAttribute;
MObject GenerateStrandDataNode::StoredValueFirstVertexIndicesAttribute;
MObject GenerateStrandDataNode::TextureMapAttribute;
MObject GenerateStrandDataNode::TargetChannelIndexAttribute;
StrandsOperatorNode::StrandsPorts GenerateStrandDataNode::Ports;
std::map<std::int32_t, MObject> GenerateStrandDataNode::ParameterMap;

namespace GenerateStrandDataNodeSetUp
{

using G = ::Zantiv::Hirsuvel::GuideDataGenerator;
using NumericType = MFnNumericData::Type;

MStatus AddTime(MObject& attribute)
{
    MFnUnitAttribute unitAttribute;
    MStatus status;
    attribute = unitAttribute.create("currentTime", "ctm", MFnUnitAttribute::kTime, 0.0, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(attribute), "addAttribute( CurrentTimeAttribute )");
    return MS::kSuccess;
}

/// A string attribute whose default is the text, keyable when asked.
MStatus AddDefaultString(MObject& attribute, const char* longName, const char* shortName, const char* text,
                         bool keyable, const char* addText)
{
    MFnStringData stringData;
    const MObject defaultText = stringData.create(text);
    MFnTypedAttribute typedAttribute;
    MStatus status;
    attribute = typedAttribute.create(longName, shortName, MFnData::kString, defaultText, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    typedAttribute.setKeyable(keyable);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(attribute), addText);
    return MS::kSuccess;
}

MStatus AddSceneObjects(MObject& attribute)
{
    MFnMatrixAttribute matrixAttribute;
    MStatus status;
    attribute = matrixAttribute.create("sceneObjects", "so", MFnMatrixAttribute::kDouble, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    matrixAttribute.setArray(true);
    matrixAttribute.setUsesArrayDataBuilder(true);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(attribute), "addAttribute( SceneObjectsAttribute )");
    return MS::kSuccess;
}

MStatus AddSceneMeshes(MObject& attribute)
{
    MFnTypedAttribute typedAttribute;
    MStatus status;
    attribute = typedAttribute.create("sceneMeshes", "sm", MFnData::kMesh, MObject::kNullObj, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    typedAttribute.setArray(true);
    typedAttribute.setIndexMatters(false);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(attribute), "addAttribute( SceneMeshesAttribute )");
    return MS::kSuccess;
}

MStatus AddEnumerations()
{
    using N = GenerateStrandDataNode;
    return RunSetUpSteps({
        []
        {
            return AddEnumAttribute(
                N::NewChannelTypeAttribute, "newChannelType", "nct", 0,
                {{"Per-Strand", 0, "enumAttribute.addField( \"Per-Strand\", short( StrandChannelType_PerStrand ) )"},
                 {"Per-Vertex", 1, "enumAttribute.addField( \"Per-Vertex\", short( StrandChannelType_PerVertex ) )"}},
                "addAttribute( NewChannelTypeAttribute )");
        },
        []
        {
            return AddEnumAttribute(
                N::GenerationMethodAttribute, "generationMethod", "gm", G::GenerationMethod_Constant,
                {{"Constant", G::GenerationMethod_Constant,
                  "enumAttribute.addField( \"Constant\", short( GuideDataGenerator::GenerationMethod::Constant ) )"},
                 {"Expression", G::GenerationMethod_SeExpr,
                  "enumAttribute.addField( \"Expression\", short( GuideDataGenerator::GenerationMethod::SeExpr ) )"},
                 {"Random", G::GenerationMethod_Random,
                  "enumAttribute.addField( \"Random\", short( GuideDataGenerator::GenerationMethod::Random ) )"},
                 {"Index", G::GenerationMethod_Index,
                  "enumAttribute.addField( \"Index\", short( GuideDataGenerator::GenerationMethod::Index ) )"},
                 {"Strand Length", G::GenerationMethod_StrandLength,
                  "enumAttribute.addField( \"Strand Length\", short( "
                  "GuideDataGenerator::GenerationMethod::StrandLength ) )"},
                 {"Strand Curviness", G::GenerationMethod_StrandCurviness,
                  "enumAttribute.addField( \"Strand Curviness\", short( "
                  "GuideDataGenerator::GenerationMethod::StrandCurviness ) )"},
                 {"Distance to Object(s)", G::GenerationMethod_StrandDistanceToObject,
                  "enumAttribute.addField( \"Distance to Object(s)\", short( "
                  "GuideDataGenerator::GenerationMethod::StrandDistanceToObject ) )"},
                 {"Is Inside Object(s)", G::GenerationMethod_IsInsideObject,
                  "enumAttribute.addField( \"Is Inside Object(s)\", short( "
                  "GuideDataGenerator::GenerationMethod::IsInsideObject ) )"},
                 {"World Space Position", G::GenerationMethod_WorldSpacePosition,
                  "enumAttribute.addField( \"World Space Position\", short( "
                  "GuideDataGenerator::GenerationMethod::WorldSpacePosition ) )"},
                 {"Object Space Position", G::GenerationMethod_ObjectSpacePosition,
                  "enumAttribute.addField( \"Object Space Position\", short( "
                  "GuideDataGenerator::GenerationMethod::ObjectSpacePosition ) )"},
                 {"Texture Map", G::GenerationMethod_TextureMap,
                  "enumAttribute.addField( \"Texture Map\", short( GuideDataGenerator::GenerationMethod::TextureMap ) "
                  ")"}},
                "addAttribute( GenerationMethodAttribute )");
        },
        []
        {
            return AddEnumAttribute(
                N::TargetDataAttribute, "targetData", "td", G::TargetDataType_NewStrandDataChannel,
                {{"Existing Channel", G::TargetDataType_ExistingStrandDataChannel,
                  "enumAttribute.addField( \"Existing Channel\", short( "
                  "GuideDataGenerator::TargetDataType::ExistingStrandDataChannel ) )"},
                 {"New Channel", G::TargetDataType_NewStrandDataChannel,
                  "enumAttribute.addField( \"New Channel\", short( "
                  "GuideDataGenerator::TargetDataType::NewStrandDataChannel ) )"},
                 {"Strand Groups", G::TargetDataType_StrandGroups,
                  "enumAttribute.addField( \"Strand Groups\", short( GuideDataGenerator::TargetDataType::StrandGroups "
                  ") )"},
                 {"Strand Ids", G::TargetDataType_StrandIds,
                  "enumAttribute.addField( \"Strand Ids\", short( GuideDataGenerator::TargetDataType::StrandIds ) )"},
                 {"Widths", G::TargetDataType_Widths,
                  "enumAttribute.addField( \"Widths\", short( GuideDataGenerator::TargetDataType::Widths ) )"},
                 {"Texture Coordinates", G::TargetDataType_TextureCoordinates,
                  "enumAttribute.addField( \"Texture Coordinates\", short( "
                  "GuideDataGenerator::TargetDataType::TextureCoordinates ) )"},
                 {"Strand Rotations", G::TargetDataType_StrandRotations,
                  "enumAttribute.addField( \"Strand Rotations\", short( "
                  "GuideDataGenerator::TargetDataType::StrandRotations ) )"}},
                "addAttribute( TargetDataAttribute )");
        },
    });
}

} // namespace GenerateStrandDataNodeSetUp

void* GenerateStrandDataNode::Create()
{
    return new GenerateStrandDataNode();
}

MStatus GenerateStrandDataNode::Initialize()
{
    using namespace GenerateStrandDataNodeSetUp;
    using N = GenerateStrandDataNode;
    MFnGenericAttribute generic;
    MFnMessageAttribute message;
    MFnNumericAttribute fn;
    MStatus status = StrandsPorts::Initialize(Ports, generic, message, false);
    if (!status)
    {
        return status;
    }
    const auto numeric = [&fn](NumericAttributeRow row) { return [&fn, row] { return AddNumericAttribute(fn, row); }; };
    const auto flag = [&numeric](MObject& attribute, const char* longName, const char* shortName, bool value,
                                 const char* text) {
        return numeric({&attribute, longName, shortName, NumericType::kBoolean, value ? 1.0 : 0.0, text});
    };
    const auto ranged = [&numeric](MObject& attribute, const char* longName, const char* shortName, double value,
                                   double softMax, const char* text) {
        return numeric(
            {&attribute, longName, shortName, NumericType::kFloat, value, text, false, {}, {}, 0.0, softMax});
    };
    status = RunSetUpSteps({
        [] { return AddTime(N::CurrentTimeAttribute); },
        numeric(StrandGroupAttributeRow(StrandGroupAttribute, false, 10.0)),
        []
        {
            return AddStringAttribute(N::StrandGroupPatternAttribute, "strandGroupPattern", "sgp",
                                      "addAttribute( StrandGroupPatternAttribute )", false);
        },
        numeric({&RandomSeedAttribute,
                 "randomSeed",
                 "rs",
                 NumericType::kInt,
                 1.0,
                 "addAttribute( RandomSeedAttribute )",
                 false,
                 1.0,
                 {},
                 {},
                 100.0}),
        numeric({&TargetChannelAttribute, "targetChannel", "tchan", NumericType::kInt, 0.0,
                 "addAttribute( TargetChannelAttribute )", true}),
        flag(CreateNewChannelAttribute, "createNewChannel", "cnc", false, "addAttribute( CreateNewChannelAttribute )"),
        []
        {
            return AddDefaultString(N::NewChannelNameAttribute, "newChannelName", "ncn", "My Channel", false,
                                    "addAttribute( NewChannelNameAttribute )");
        },
    });
    status = status ? AddEnumerations() : status;
    if (!status)
    {
        return status;
    }
    status = RunSetUpSteps({
        flag(UseSourceValueRangeAttribute, "useSourceValueRange", "usvr", false,
             "addAttribute( UseSourceValueRangeAttribute )"),
        ranged(MinimumSourceValueAttribute, "minimumSourceValue", "mnsv", 0.0, 100.0,
               "addAttribute( MinimumSourceValueAttribute )"),
        ranged(MaximumSourceValueAttribute, "maximumSourceValue", "mxsv", 1.0, 100.0,
               "addAttribute( MaximumSourceValueAttribute )"),
        flag(UseTargetValueRangeAttribute, "useTargetValueRange", "utvr", true,
             "addAttribute( UseTargetValueRangeAttribute )"),
        ranged(MinimumTargetValueAttribute, "minimumTargetValue", "mntv", 0.0, 100.0,
               "addAttribute( MinimumTargetValueAttribute )"),
        ranged(MaximumTargetValueAttribute, "maximumTargetValue", "mxtv", 1.0, 100.0,
               "addAttribute( MaximumTargetValueAttribute )"),
        [] { return AddSceneObjects(N::SceneObjectsAttribute); },
        [] { return AddSceneMeshes(N::SceneMeshesAttribute); },
        ranged(PreviousValueMultiplierAttribute, "previousValueMultiplier", "pvm", 0.0, 1.0,
               "addAttribute( PreviousValueMultiplierAttribute )"),
        ranged(CurrentValueMultiplierAttribute, "currentValueMultiplier", "cvm", 1.0, 1.0,
               "addAttribute( CurrentValueMultiplierAttribute )"),
        flag(IsStoringValuesAttribute, "isStoringValues", "isv", false, "addAttribute( IsStoringValuesAttribute )"),
        [] {
            return AddTypedAttribute(N::StoredValuesAttribute, "storedValues", "sv", MFnData::kFloatArray, "status",
                                     true);
        },
        numeric({&SampleValueCountAttribute, "sampleValueCount", "svc", NumericType::kInt, 1.0,
                 "addAttribute( SampleValueCountAttribute )", true, 1.0, 10.0}),
        []
        {
            return AddDefaultString(N::SeExprStringAttribute, "seExprValue", "ses", "", true,
                                    "addAttribute(SeExprStringAttribute)");
        },
        []
        {
            return AddTypedAttribute(N::StoredValueStrandIdsAttribute, "storedValueStrandIds", "svsid",
                                     MFnData::kIntArray, "status", true);
        },
        []
        {
            return AddTypedAttribute(N::StoredValueFirstVertexIndicesAttribute, "storedValueFirstVertexIndices",
                                     "svfvi", MFnData::kIntArray, "status", true);
        },
        [&fn] { return InitializeMapAttribute(fn, N::TextureMapAttribute, "textureMultiplier", "tmp", 1.0f); },
        numeric({&TargetChannelIndexAttribute,
                 "targetChannelIndex",
                 "tci",
                 NumericType::kInt,
                 0.0,
                 "addAttribute( TargetChannelIndexAttribute )",
                 false,
                 0.0,
                 {},
                 {},
                 10.0}),
    });
    if (!status)
    {
        return status;
    }

    // The frozen values are written by the compute itself, so they must not dirty the output they come from.
    for (const MObject* attribute : {&CurrentTimeAttribute,
                                     &StrandGroupAttribute,
                                     &StrandGroupPatternAttribute,
                                     &RandomSeedAttribute,
                                     &TargetChannelAttribute,
                                     &CreateNewChannelAttribute,
                                     &NewChannelNameAttribute,
                                     &NewChannelTypeAttribute,
                                     &GenerationMethodAttribute,
                                     &TargetDataAttribute,
                                     &UseSourceValueRangeAttribute,
                                     &MinimumSourceValueAttribute,
                                     &MaximumSourceValueAttribute,
                                     &UseTargetValueRangeAttribute,
                                     &MinimumTargetValueAttribute,
                                     &MaximumTargetValueAttribute,
                                     &SceneObjectsAttribute,
                                     &SceneMeshesAttribute,
                                     &PreviousValueMultiplierAttribute,
                                     &CurrentValueMultiplierAttribute,
                                     &IsStoringValuesAttribute,
                                     &SampleValueCountAttribute,
                                     &SeExprStringAttribute,
                                     &TextureMapAttribute,
                                     &TargetChannelIndexAttribute})
    {
        status = StrandsPorts::SetAffectsOutput(Ports, *attribute);
        if (!status)
        {
            return status;
        }
    }
    std::map<std::int32_t, MObject> parameters = {
        {G::Parameter_StrandGroup, StrandGroupAttribute},
        {G::Parameter_RandomSeed, RandomSeedAttribute},
        {G::Parameter_GenerationMethod, GenerationMethodAttribute},
        {G::Parameter_NewChannelName, NewChannelNameAttribute},
        {G::Parameter_UseTargetValueRange, UseTargetValueRangeAttribute},
        {G::Parameter_MinimumTargetValue, MinimumTargetValueAttribute},
        {G::Parameter_MaximumTargetValue, MaximumTargetValueAttribute},
        {G::Parameter_UseSourceValueRange, UseSourceValueRangeAttribute},
        {G::Parameter_MinimumSourceValue, MinimumSourceValueAttribute},
        {G::Parameter_MaximumSourceValue, MaximumSourceValueAttribute},
        {G::Parameter_NewChannelType, NewChannelTypeAttribute},
        {G::Parameter_PreviousValueMultiplier, PreviousValueMultiplierAttribute},
        {G::Parameter_CurrentValueMultiplier, CurrentValueMultiplierAttribute},
        {G::Parameter_StrandGroupPattern, StrandGroupPatternAttribute},
        {G::Parameter_IsStoringValues, IsStoringValuesAttribute},
        {G::Parameter_StoredValues, StoredValuesAttribute},
        {G::Parameter_SampleValueCount, SampleValueCountAttribute},
        {G::Parameter_SeExprValue, SeExprStringAttribute},
        {G::Parameter_TargetData, TargetDataAttribute},
        {G::Parameter_StoredValueStrandIds, StoredValueStrandIdsAttribute},
        {G::Parameter_StoredValueFirstVertexIndices, StoredValueFirstVertexIndicesAttribute},
        {G::Parameter_TargetChannelIndex, TargetChannelIndexAttribute},
    };
    ParameterMap.swap(parameters);
    return MS::kSuccess;
}

void GenerateStrandDataNode::postConstructor()
{
    readFromFile_ = IsReadingFile();
    DirectionPlaneOperatorNode::postConstructor();
}

void GenerateStrandDataNode::PreEvaluationDirtyPlug(const MPlug& plug)
{
    if (plug.attribute() == SceneMeshesAttribute)
    {
        meshCache_.clear();
        meshCacheBuilt_ = false;
    }
    DirectionPlaneOperatorNode::PreEvaluationDirtyPlug(plug);
}

const std::map<std::string, int>& GenerateStrandDataNode::GetParameterIndexMap() const
{
    using G = GuideDataGenerator;
    static const std::map<std::string, int> names = MakeParameterIndexMap(G::GetDefinition());
    return names;
}

void GenerateStrandDataNode::UpdateMeshCache(MDataBlock& data, const MMatrix& hairToWorld)
{
    using G = GuideDataGenerator;
    std::int32_t method = G::GenerationMethod_Constant;
    GetInt(G::Parameter_GenerationMethod, method);
    const bool usesMeshes =
        method == G::GenerationMethod_StrandDistanceToObject || method == G::GenerationMethod_IsInsideObject;
    if (!usesMeshes || (meshCacheBuilt_ && meshCacheHairToWorld_ == hairToWorld))
    {
        return;
    }
    // Meshes go into the object space of the hair that ends the stack; the identity when there is none.
    MMatrix stackShapeToWorld;
    if (!GetStackShapeWorldMatrix(thisMObject(), stackShapeToWorld))
    {
        stackShapeToWorld = MMatrix();
    }
    const MMatrix worldToHair = stackShapeToWorld.inverse();
    MArrayDataHandle elements = GetDataBlockInputArrayHandle(data, SceneMeshesAttribute);
    std::vector<MMatrix> meshToWorld;
    const std::vector<MObject> meshes = GetMeshArrayFromDataHandle(elements, &meshToWorld);
    std::vector<G::WorldSpacePolygonMesh> cache(meshes.size());
    for (std::size_t i = 0; i < meshes.size(); ++i)
    {
        GetCommonValue(meshes[i], cache[i].mesh, true, true, true, false, false);
        cache[i].transform = ToXform3(meshToWorld[i] * worldToHair);
    }
    meshCache_.swap(cache);
    meshCacheBuilt_ = true;
    meshCacheHairToWorld_ = hairToWorld;
}

MStatus GenerateStrandDataNode::Compute(MDataBlock& data, const Hair&, Hair& output)
{
    using G = GuideDataGenerator;
    const MTime time = MPlug(thisMObject(), CurrentTimeAttribute).asMTime();

    // A node read from a file takes its frozen values from the attributes; any other node keeps the generator's.
    const Core::ParameterIndexSet frozen = {G::Parameter_StoredValues, G::Parameter_StoredValueStrandIds,
                                            G::Parameter_StoredValueFirstVertexIndices};
    Core::ParameterContainer::CopyParameters(*this, generator_, G::GetDefinition(), nullptr,
                                             readFromFile_ ? nullptr : &frozen);
    // An empty pattern selects the strand group, as in the other stack nodes.
    const std::string pattern = GetStrandGroupPattern(data, StrandGroupAttribute, StrandGroupPatternAttribute);
    generator_.SetString(G::Parameter_StrandGroupPattern, ToWideString(pattern).c_str());

    MMatrix hairToWorld;
    if (!GetNodeTransform(thisMObject(), hairToWorld))
    {
        hairToWorld = MMatrix();
    }
    UpdateMeshCache(data, hairToWorld);
    generator_.SetWorldSpaceMeshes(meshCache_.data(), static_cast<int>(meshCache_.size()));

    const MeshValueSource channel = MakeMeshValueSource(GetDataHandleValue<int>(data, TargetChannelAttribute));
    generator_.targetChannel_ = {channel.type, channel.index};

    // The map lives until the end of this compute; the generator samples it only inside DoEvaluate.
    const PlugTextureMap map(thisMObject(), TextureMapAttribute);
    generator_.GetTextureMapSampler() = ::Zantiv::Hirsuvel::StrandMapSampler(map.Get(), false);

    // Expressions written for this node expect "frame" in milliseconds.
    const float milliseconds = static_cast<float>(time.asUnits(MTime::kMilliseconds));
    bool storedValuesChanged = false;
    const bool written = generator_.DoEvaluate(output, storedValuesChanged, ToXform3(hairToWorld), milliseconds);
    generator_.GetTextureMapSampler() = ::Zantiv::Hirsuvel::StrandMapSampler();
    generator_.SetWorldSpaceMeshes(nullptr, 0);
    if (storedValuesChanged)
    {
        WriteStoredValues();
    }
    data.setClean(CurrentTimeAttribute);
    return written ? MS::kSuccess : MS::kFailure;
}

void GenerateStrandDataNode::WriteStoredValues()
{
    using G = GuideDataGenerator;
    std::vector<float> values;
    std::vector<std::int32_t> ids;
    std::vector<std::int32_t> firstVertices;
    generator_.GetFloatArray(G::Parameter_StoredValues, values);
    generator_.GetIntArray(G::Parameter_StoredValueStrandIds, ids);
    generator_.GetIntArray(G::Parameter_StoredValueFirstVertexIndices, firstVertices);
    const MObject node = thisMObject();
    SetPlugArrayValue(MPlug(node, StoredValuesAttribute), MakeSpan(values));
    SetPlugArrayValue(MPlug(node, StoredValueStrandIdsAttribute), MakeSpan(ids));
    SetPlugArrayValue(MPlug(node, StoredValueFirstVertexIndicesAttribute), MakeSpan(firstVertices));
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
