// The surface comb node's attributes, its evaluation and what it hands the operator.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/SurfaceCombNode.h"

#include "NativeTools/AssertManager.h"
#include "NativeTools/RaiseAssertFailure.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/CurvesSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/LockedPlug.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeSetUp.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"

#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnGenericAttribute.h>
#include <maya/MFnMatrixAttribute.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MRampAttribute.h>
#include <maya/MSceneMessage.h>

#include <memory>
#include <string>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

MStatus AddHiddenRamp(MObject& attribute, const std::string& longName, const std::string& shortName)
{
    MStatus status;
    attribute = MRampAttribute::createCurveRamp(longName.c_str(), shortName.c_str(), &status);
    HV_RETURN_ON_FAILURE(status, "status");
    MFnAttribute fn(attribute);
    fn.setHidden(true);
    fn.setStorable(false);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(attribute), "addAttribute( SlopeRampAttributeInternal[index] )");
    return MS::kSuccess;
}

MStatus AddOverrideDataAttribute()
{
    MFnTypedAttribute typed;
    MStatus status;
    const struct
    {
        MObject* attribute;
        const char* longName;
        const char* shortName;
        MFnData::Type type;
    } children[] = {
        {&SurfaceCombNode::SlopeRampOverridePositionsAttribute, "slopeRampOverridePositions", "sropos",
         MFnData::kFloatArray},
        {&SurfaceCombNode::SlopeRampOverrideValuesAttribute, "slopeRampOverrideValues", "sroval", MFnData::kFloatArray},
        {&SurfaceCombNode::SlopeRampOverrideInterpolationsAttribute, "slopeRampOverrideInterpolations", "srointerp",
         MFnData::kIntArray},
    };
    for (const auto& child : children)
    {
        *child.attribute = typed.create(child.longName, child.shortName, child.type, MObject::kNullObj, &status);
        HV_RETURN_ON_FAILURE(status, "status");
    }
    MFnCompoundAttribute compound;
    SurfaceCombNode::SlopeRampAttributeOverrideData = compound.create("slopeRampOverrideData", "srodat", &status);
    HV_RETURN_ON_FAILURE(status, "status");
    for (const auto& child : children)
    {
        HV_RETURN_ON_FAILURE(compound.addChild(*child.attribute), "status");
    }
    compound.setHidden(true);
    compound.setStorable(true);
    compound.setArray(true);
    compound.setUsesArrayDataBuilder(true);
    compound.setIndexMatters(false);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(SurfaceCombNode::SlopeRampAttributeOverrideData),
                         "addAttribute( SlopeRampAttributeOverrideData )");
    return MS::kSuccess;
}

MStatus AddSinkCurvesAttribute()
{
    MFnTypedAttribute typed;
    MStatus status;
    SurfaceCombNode::SinkCurvesAttribute =
        typed.create("sinkCurves", "sc", MFnData::kNurbsCurve, MObject::kNullObj, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    typed.setArray(true);
    typed.setIndexMatters(true);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(SurfaceCombNode::SinkCurvesAttribute),
                         "addAttribute( SinkCurvesAttribute )");
    return MS::kSuccess;
}

MStatus AddDummyManipAttribute()
{
    MFnNumericAttribute numeric;
    MStatus status;
    SurfaceCombNode::DummyManipAttribute =
        numeric.create("dummyManipAttribute", "dma", MFnNumericData::k3Double, 0.0, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    numeric.setHidden(true);
    numeric.setStorable(false);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(SurfaceCombNode::DummyManipAttribute), "status");
    return MS::kSuccess;
}

/// The attributes through which the distribution mesh and its matrix come in.
MStatus AddDistributionMeshAttributes()
{
    MFnTypedAttribute typed;
    MFnMatrixAttribute matrix;
    SurfaceCombNode::DistributionMeshAttribute = CreateDistributionMeshAttribute(typed);
    HV_RETURN_ON_FAILURE(
        MPxNode::addAttribute(SurfaceCombNode::DistributionMeshAttribute),
        "addAttribute( DistributionMeshAttribute = CreateDistributionMeshAttribute( typedAttribute ) )");
    SurfaceCombNode::DistributionMeshMatrixAttribute = CreateDistributionMeshMatrixAttribute(matrix);
    HV_RETURN_ON_FAILURE(
        MPxNode::addAttribute(SurfaceCombNode::DistributionMeshMatrixAttribute),
        "addAttribute( DistributionMeshMatrixAttribute = CreateDistributionMeshMatrixAttribute( matrixAttribute ) )");
    return MS::kSuccess;
}

} // namespace

MObject SurfaceCombNode::DistributionMeshAttribute;
MObject SurfaceCombNode::DistributionMeshMatrixAttribute;
MObject SurfaceCombNode::StrandGroupPatternAttribute;
MObject SurfaceCombNode::RandomSeedAttribute;
MObject SurfaceCombNode::SlopeMultiplierAttribute;
MObject SurfaceCombNode::SlopeRampAttribute;
MObject SurfaceCombNode::SlopeChannelAttribute;
MObject SurfaceCombNode::SlopeRampAttributeOverride;
MObject SurfaceCombNode::SlopeRampAttributeInternal[InternalRampCount];
MObject SurfaceCombNode::SelectedSinkAttribute;
MObject SurfaceCombNode::SlopeRampAttributeOverrideData;
MObject SurfaceCombNode::SlopeRampOverridePositionsAttribute;
MObject SurfaceCombNode::SlopeRampOverrideValuesAttribute;
MObject SurfaceCombNode::SlopeRampOverrideInterpolationsAttribute;
MObject SurfaceCombNode::ChaosAttribute;
MObject SurfaceCombNode::ChaosMultiplierAttribute;
MObject SurfaceCombNode::ChaosChannelAttribute;
MObject SurfaceCombNode::OrientationMultiplierAttribute;
MObject SurfaceCombNode::SinkOrientationTypeAttribute;
MObject SurfaceCombNode::OrientationChannelAttribute;
MObject SurfaceCombNode::AffectWholeStrandAttribute;
MObject SurfaceCombNode::UseVectorOrientationMapAttribute;
MObject SurfaceCombNode::GroupIdAttribute;
MObject SurfaceCombNode::DetachSinksAttribute;
MObject SurfaceCombNode::ApplyToDirection;
MObject SurfaceCombNode::ApplyToShape;
MObject SurfaceCombNode::IntegerDataArrayAttribute;
MObject SurfaceCombNode::Vector3DataArrayAttribute;
MObject SurfaceCombNode::VertexSinkDirectionsAttribute;
MObject SurfaceCombNode::VertexFaceAssociationsAttribute;
MObject SurfaceCombNode::DummyManipAttribute;
MObject SurfaceCombNode::ComberDirtyTriggerAttribute;
MObject SurfaceCombNode::SinkDirectionsAttribute;
MObject SurfaceCombNode::MinimumBendValueAttribute;
MObject SurfaceCombNode::MaximumBendValueAttribute;
MObject SurfaceCombNode::SinkSymmetryTypesAttribute;
MObject SurfaceCombNode::SinkSymmetrySourceIndicesAttribute;
MObject SurfaceCombNode::SinkCurvesAttribute;
MObject SurfaceCombNode::SinkCurvesSampleCountAttribute;
MObject SurfaceCombNode::FreezeSinkCurvesAttribute;
MObject SurfaceCombNode::CurvedSinkPositionsAttribute;
MObject SurfaceCombNode::CurvedSinkDirectionsAttribute;
MObject SurfaceCombNode::CurvedSinkCoordinatesAttribute;
MObject SurfaceCombNode::CurvedSinkAssociationsAttribute;
SurfaceCombNode::StrandsPorts SurfaceCombNode::Ports;
std::map<std::int32_t, MObject> SurfaceCombNode::ParameterMap;

void* SurfaceCombNode::Create()
{
    return new SurfaceCombNode();
}

SurfaceCombNode::SurfaceCombNode() = default;

SurfaceCombNode::~SurfaceCombNode()
{
    beforeSave_.Remove();
    cachedMesh_ = MObject();
    if (meshAccess_ != nullptr)
    {
        ReleaseMeshAccess(meshAccess_);
    }
}

MStatus SurfaceCombNode::Initialize()
{
    MFnGenericAttribute genericAttribute;
    MFnMessageAttribute messageAttribute;
    MFnNumericAttribute fn;
    StrandsPorts::Initialize(Ports, genericAttribute, messageAttribute, false);

    using Type = MFnNumericData::Type;
    const auto numeric = [&fn](NumericAttributeRow row) { return [&fn, row] { return AddNumericAttribute(fn, row); }; };
    const auto map = [&fn](MObject& attribute, const char* longName, const char* shortName, float value)
    {
        return [&fn, &attribute, longName, shortName, value]
        { return InitializeMapAttribute(fn, attribute, longName, shortName, value); };
    };
    const auto typed = [](MObject& attribute, const char* longName, const char* shortName, MFnData::Type type)
    {
        return [&attribute, longName, shortName, type]
        { return AddTypedAttribute(attribute, longName, shortName, type, "status", true); };
    };
    const auto flag = [&numeric](MObject& attribute, const char* longName, const char* shortName, double value,
                                 const char* text) {
        return numeric({&attribute, longName, shortName, Type::kBoolean, value, text, true});
    };

    const MStatus status = RunSetUpSteps({
        AddDistributionMeshAttributes,
        []
        {
            return AddStringAttribute(StrandGroupPatternAttribute, "strandGroupPattern", "sgp",
                                      "addAttribute( StrandGroupPatternAttribute )", false);
        },
        numeric({&RandomSeedAttribute,
                 "randomSeed",
                 "rs",
                 Type::kInt,
                 1.0,
                 "addAttribute( RandomSeedAttribute )",
                 false,
                 1.0,
                 {},
                 {},
                 1000.0}),
        map(SlopeMultiplierAttribute, "slopeMultiplier", "sm", 1.0f),
        []
        { return AddCurveRampAttribute(SlopeRampAttribute, "slopeRamp", "sr", "addAttribute( SlopeRampAttribute )"); },
        numeric({&SlopeChannelAttribute, "slopeChannel", "schan", Type::kInt, 0.0,
                 "addAttribute( SlopeChannelAttribute )", true}),
        []
        {
            return AddCurveRampAttribute(SlopeRampAttributeOverride, "slopeRampOverride", "sro",
                                         "addAttribute( SlopeRampAttributeOverride )");
        },
        []
        {
            for (int index = 0; index < InternalRampCount; ++index)
            {
                const MStatus added = AddHiddenRamp(SlopeRampAttributeInternal[index],
                                                    "slopeRampAttributeInternal" + std::to_string(index),
                                                    "srint" + std::to_string(index));
                if (!added)
                {
                    return added;
                }
            }
            return MStatus(MS::kSuccess);
        },
        [&fn]
        {
            MStatus created;
            SelectedSinkAttribute = fn.create("selectedSinkIndex", "ssi", MFnNumericData::kInt, -1.0, &created);
            HV_RETURN_ON_FAILURE(created, "status");
            fn.setHidden(false);
            fn.setStorable(false);
            HV_RETURN_ON_FAILURE(MPxNode::addAttribute(SelectedSinkAttribute), "addAttribute( SelectedSinkAttribute )");
            return MStatus(MS::kSuccess);
        },
        AddOverrideDataAttribute,
        numeric({&ChaosAttribute,
                 "chaos",
                 "c",
                 Type::kFloat,
                 0.1,
                 "addAttribute( ChaosAttribute )",
                 true,
                 0.0,
                 {},
                 {},
                 1.0}),
        map(ChaosMultiplierAttribute, "chaosMultiplier", "cm", 1.0f),
        numeric({&ChaosChannelAttribute,
                 "chaosChannel",
                 "cchan",
                 Type::kInt,
                 0.0,
                 "addAttribute( ChaosChannelAttribute )",
                 true,
                 0.0,
                 {},
                 {},
                 1.0}),
        map(OrientationMultiplierAttribute, "orientationMultiplier", "om", 0.5f),
        []
        {
            return AddEnumAttribute(
                SinkOrientationTypeAttribute, "sinkOrientationType", "sot", short(SurfaceComber::Relative),
                {{"Absolute",
                  R"(enumAttribute.addField( "Absolute", short( SurfaceComber::SinkOrientationType::Absolute ) ))"},
                 {"Relative",
                  R"(enumAttribute.addField( "Relative", short( SurfaceComber::SinkOrientationType::Relative ) ))"}});
        },
        numeric({&OrientationChannelAttribute, "orientationChannel", "ochan", Type::kInt, 0.0,
                 "addAttribute( OrientationChannelAttribute )", true}),
        flag(AffectWholeStrandAttribute, "affectWholeStrand", "aws", 0.0, "addAttribute( AffectWholeStrandAttribute )"),
        flag(UseVectorOrientationMapAttribute, "useVectorOrientationMap", "uvom", 0.0,
             "addAttribute( UseVectorOrientationMapAttribute )"),
        numeric(
            {&GroupIdAttribute, "strandGroup", "gi", Type::kInt, 0.0, "addAttribute( GroupIdAttribute )", false, 0.0}),
        numeric({&DetachSinksAttribute, "detachSinks", "ds", Type::kBoolean, 0.0,
                 "addAttribute( DetachSinksAttribute )", false}),
        flag(ApplyToDirection, "applyToDirection", "aptd", 1.0, "addAttribute( ApplyToDirection )"),
        flag(ApplyToShape, "applyToShape", "apts", 1.0, "addAttribute( ApplyToShape )"),
        typed(IntegerDataArrayAttribute, "integerDataArray", "ida", MFnData::kIntArray),
        typed(Vector3DataArrayAttribute, "vector3DataArray", "vda", MFnData::kVectorArray),
        typed(VertexSinkDirectionsAttribute, "vertexSinkDirections", "vsd", MFnData::kVectorArray),
        typed(VertexFaceAssociationsAttribute, "vertexFaceAssociations", "vfa", MFnData::kIntArray),
        AddDummyManipAttribute,
        numeric({&ComberDirtyTriggerAttribute,
                 "comberDirtyTrigger",
                 "cdt",
                 Type::kInt,
                 0.0,
                 "status",
                 false,
                 {},
                 {},
                 {},
                 {},
                 true}),
        []
        {
            MFnAttribute(ComberDirtyTriggerAttribute).setStorable(false);
            return MStatus(MS::kSuccess);
        },
        typed(SinkDirectionsAttribute, "SinkDirections", "sd", MFnData::kVectorArray),
        numeric({&MinimumBendValueAttribute, "minimumBendValue", "mnbv", Type::kFloat, 0.0,
                 "addAttribute( MinimumBendValueAttribute )", true, -1.0, 1.0}),
        numeric({&MaximumBendValueAttribute, "maximumBendValue", "mxbv", Type::kFloat, 0.5,
                 "addAttribute( MaximumBendValueAttribute )", true, -1.0, 1.0}),
        typed(SinkSymmetryTypesAttribute, "sinkSymmetryTypesArray", "ssta", MFnData::kIntArray),
        typed(SinkSymmetrySourceIndicesAttribute, "sinkSymmetrySourceIndicesArray", "sssia", MFnData::kIntArray),
        AddSinkCurvesAttribute,
        numeric({&SinkCurvesSampleCountAttribute, "sinkCurvesSampleCount", "scsc", Type::kInt, 5.0,
                 "addAttribute( SinkCurvesSampleCountAttribute )", true}),
        flag(FreezeSinkCurvesAttribute, "freezeSinkCurves", "fsc", 0.0, "addAttribute( FreezeSinkCurvesAttribute )"),
        typed(CurvedSinkPositionsAttribute, "curvedSinkPositions", "csp", MFnData::kVectorArray),
        typed(CurvedSinkDirectionsAttribute, "curvedSinkDirections", "csd", MFnData::kVectorArray),
        typed(CurvedSinkCoordinatesAttribute, "curvedSinkCoordinates", "csc", MFnData::kVectorArray),
        typed(CurvedSinkAssociationsAttribute, "curvedSinkAssociations", "csa", MFnData::kIntArray),
    });
    if (!status)
    {
        return status;
    }

    for (const MObject* attribute : {&DistributionMeshAttribute,
                                     &DistributionMeshMatrixAttribute,
                                     &RandomSeedAttribute,
                                     &SlopeRampAttribute,
                                     &SlopeMultiplierAttribute,
                                     &ChaosAttribute,
                                     &ChaosMultiplierAttribute,
                                     &OrientationMultiplierAttribute,
                                     &AffectWholeStrandAttribute,
                                     &GroupIdAttribute,
                                     &StrandGroupPatternAttribute,
                                     &ComberDirtyTriggerAttribute,
                                     &SlopeChannelAttribute,
                                     &ChaosChannelAttribute,
                                     &OrientationChannelAttribute,
                                     &DetachSinksAttribute,
                                     &ApplyToDirection,
                                     &ApplyToShape,
                                     &MinimumBendValueAttribute,
                                     &MaximumBendValueAttribute,
                                     &SinkCurvesAttribute,
                                     &SinkCurvesSampleCountAttribute,
                                     &FreezeSinkCurvesAttribute,
                                     &UseVectorOrientationMapAttribute,
                                     &SlopeRampAttributeOverride,
                                     &SlopeRampOverridePositionsAttribute,
                                     &SlopeRampOverrideValuesAttribute,
                                     &SlopeRampOverrideInterpolationsAttribute,
                                     &SlopeRampAttributeOverrideData,
                                     &SinkOrientationTypeAttribute})
    {
        StrandsPorts::SetAffectsOutput(Ports, *attribute);
    }

    ParameterMap = {
        {SurfaceComber::Parameter_AffectWholeStrand, AffectWholeStrandAttribute},
        {SurfaceComber::Parameter_Chaos, ChaosAttribute},
        {SurfaceComber::Parameter_RandomSeed, RandomSeedAttribute},
        {SurfaceComber::Parameter_SlopeCurve, SlopeRampAttribute},
        {SurfaceComber::Parameter_StrandGroup, GroupIdAttribute},
        {SurfaceComber::Parameter_ApplyToShape, ApplyToShape},
        {SurfaceComber::Parameter_ApplyToDirection, ApplyToDirection},
        {SurfaceComber::Parameter_SinkOrientationType, SinkOrientationTypeAttribute},
        {SurfaceComber::Parameter_StrandGroupPattern, StrandGroupPatternAttribute},
        {SurfaceComber::Parameter_MinimumBendValue, MinimumBendValueAttribute},
        {SurfaceComber::Parameter_MaximumBendValue, MaximumBendValueAttribute},
        {SurfaceComber::Parameter_UseVectorOrientationMap, UseVectorOrientationMapAttribute},
    };
    return MS::kSuccess;
}

const std::map<std::string, int>& SurfaceCombNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> names =
        MakeParameterIndexMap(SurfaceComber::GetDefinition(), {"integerSinkData", "vector3SinkData"});
    return names;
}

void SurfaceCombNode::postConstructor()
{
    lastVertexCount_ = 0;
    areRampOverridesLoaded_ = false;
    slopeRampFunction_.SetAttribute(thisMObject(), SlopeRampAttribute);
    if (!IsReadingFile())
    {
        slopeRampFunction_.InitializeFalloff(false);
    }
    StrandsOperatorNode::postConstructor();

    // The sinks reach the hidden arrays before every save of the scene.
    MStatus status;
    const MCallbackId id = MSceneMessage::addCallback(
        MSceneMessage::kBeforeSave, static_cast<void (*)(void*)>(&InvokeScopedCallback), &beforeSave_, &status);
    if (CheckStatus(status, ZANTIV_LOCATION, "RegisterBeforeSaveCallback()"))
    {
        beforeSave_.Replace([this] { OnBeforeSave(); }, id);
    }
}

MStatus SurfaceCombNode::connectionMade(const MPlug& plug, const MPlug& otherPlug, bool asSource)
{
    if (plug.attribute() == DistributionMeshAttribute)
    {
        FixMeshQuadSplit(otherPlug.node());
    }
    return MPxNode::connectionMade(plug, otherPlug, asSource);
}

void SurfaceCombNode::PreEvaluationDirtyPlug(const MPlug& plug)
{
    const MObject attribute = plug.attribute();
    const bool isEditingRamp = attribute == SlopeRampAttributeOverride ||
                               (plug.isChild() && plug.parent().attribute() == SlopeRampAttributeOverride) ||
                               (plug.isElement() && plug.array().attribute() == SlopeRampAttributeOverride);
    if (attribute == SlopeRampAttributeOverrideData ||
        (plug.isChild() && plug.parent().attribute() == SlopeRampAttributeOverrideData))
    {
        areRampOverridesLoaded_ = false;
    }
    else if (isEditingRamp)
    {
        MDataBlock block = forceCache();
        if (GetDataHandleValue<int>(GetDataBlockOutputHandle(block, SelectedSinkAttribute)) != -1)
        {
            areRampOverridesLoaded_ = false;
        }
    }
    else if (attribute == SinkCurvesAttribute || attribute == SinkCurvesSampleCountAttribute ||
             attribute == DistributionMeshMatrixAttribute || attribute == FreezeSinkCurvesAttribute)
    {
        areSinkCurvesLoaded_ = false;
    }
    StrandsOperatorNode::PreEvaluationDirtyPlug(plug);
}

void SurfaceCombNode::BeforeTemplateSave()
{
    Core::ParameterContainer::CopyParameters(*this, surfaceComber_, SurfaceComber::GetDefinition(), nullptr, nullptr);
}

void SurfaceCombNode::AfterTemplateLoad()
{
    Core::ParameterContainer::CopyParameters(surfaceComber_, *this, SurfaceComber::GetDefinition(), nullptr, nullptr);
    // The template's sinks replace whatever the scene stored.
    isComberDataLoaded_ = true;
    StoreComberData(true);
}

MObject SurfaceCombNode::GetInputMesh()
{
    MDataBlock block = forceCache();
    return GetDataBlockInputHandle(block, DistributionMeshAttribute).asMesh();
}

MMatrix SurfaceCombNode::GetInputMatrix()
{
    MDataBlock block = forceCache();
    return GetDataBlockInputHandle(block, DistributionMeshMatrixAttribute).asMatrix();
}

MStatus SurfaceCombNode::OpenDistributionMesh(MDataBlock& block, Hair& output)
{
    cachedMesh_ = GetDataBlockInputHandle(block, DistributionMeshAttribute).asMesh();
    if (cachedMesh_.isNull())
    {
        AssertManager::OnAssertFailed(*AssertManager::Instance(), ZANTIV_LOCATION, "!cachedMesh_.isNull()", "");
        return MS::kFailure;
    }
    if (meshAccess_ != nullptr)
    {
        ReleaseMeshAccess(meshAccess_);
        meshAccess_ = nullptr;
    }
    meshAccess_ = OpenMeshAccess(cachedMesh_);
    meshView_ = PolygonMeshMaya(meshAccess_);
    const bool valid = IsMeshAccessValid(meshAccess_);
    output.SetDistributionMesh(valid ? &meshView_ : nullptr);
    if (valid)
    {
        // The hair holds its own reference on this access: later evaluations open new ones.
        output.UpdateDistributionMesh();
    }
    surfaceComber_.SetHair(&output);
    surfaceComber_.SetDistributionMesh(valid ? &meshView_ : nullptr);
    return MS::kSuccess;
}

void SurfaceCombNode::LoadSinkCurves(MDataBlock& block)
{
    if (areSinkCurvesLoaded_ || GetDataHandleValue<bool>(block, FreezeSinkCurvesAttribute))
    {
        return;
    }
    const std::vector<MObject> curves = GetObjectArrayFromDataHandle(block, SinkCurvesAttribute, WorldSpaceGeometry);
    // The operator samples the curves during this evaluation's Apply and forgets them then.
    std::vector<std::shared_ptr<CurvesSA>> adapters;
    std::vector<::Zantiv::Hirsuvel::ICurves*> list;
    for (const MObject& curve : curves)
    {
        adapters.push_back(std::make_shared<CurvesSA>(curve));
        list.push_back(adapters.back().get());
    }
    sinkCurveAdapters_ = std::move(adapters);
    surfaceComber_.SetSinkCurves(Span<::Zantiv::Hirsuvel::ICurves* const>(list.data(), list.size()));
    surfaceComber_.SetSinkCurvesSampleCount(GetDataHandleValue<int>(block, SinkCurvesSampleCountAttribute));
    surfaceComber_.SetSinkCurvesTransform(
        ToXform3(GetDataBlockInputHandle(block, DistributionMeshMatrixAttribute).asMatrix()));
    areSinkCurvesLoaded_ = true;
}

void SurfaceCombNode::UpdateAttachmentsForMesh(MDataBlock& block)
{
    if (GetDataHandleValue<bool>(block, DetachSinksAttribute))
    {
        lastVertexCount_ = 0;
    }
    else if (lastVertexCount_ == 0)
    {
        lastVertexCount_ = GetVertexCount(meshAccess_);
    }
    const int vertexCount = GetVertexCount(meshAccess_);
    if (vertexCount != lastVertexCount_)
    {
        UpdateAttachments();
        lastVertexCount_ = vertexCount;
    }
}

MStatus SurfaceCombNode::Compute(MDataBlock& data, const Hair&, Hair& output)
{
    EnsureComberDataLoaded(data);
    if (!areRampOverridesLoaded_)
    {
        const MStatus status = UpdateRampOverrideData(data);
        if (!CheckStatus(status, ZANTIV_LOCATION, "UpdateRampOverrideData( data )"))
        {
            return status;
        }
        areRampOverridesLoaded_ = true;
    }
    slopeRampFunction_.SetAttribute(thisMObject(), SlopeRampAttribute);
    slopeRampFunction_.CacheRamp();

    const MStatus opened = OpenDistributionMesh(data, output);
    if (!opened)
    {
        return opened;
    }
    Core::ParameterContainer::CopyParameters(*this, surfaceComber_, SurfaceComber::GetDefinition(), nullptr, nullptr);
    surfaceComber_.SetSlopeFunction(&slopeRampFunction_);
    SurfaceComber::SlopeRampOverrides overrides;
    for (const auto& [sink, rampOverride] : rampOverrideFunctions_)
    {
        overrides[sink] = &rampOverride.function;
    }
    surfaceComber_.SetSlopeRampOverrides(std::move(overrides));

    const MObject node = thisMObject();
    const PlugTextureMap slopeMap(node, SlopeMultiplierAttribute);
    const PlugTextureMap chaosMap(node, ChaosMultiplierAttribute);
    const PlugTextureMap orientationMap(node, OrientationMultiplierAttribute);
    // An unconnected white slope or chaos map scales by exactly 1: the operator is given none rather than sample
    // it at every point. (A white orientation map still turns the strands.)
    surfaceComber_.SetSlopeMultiplierMap(slopeMap.SamplerInEffect());
    surfaceComber_.SetSlopeChannel(GetChannelSelector(data, SlopeChannelAttribute));
    surfaceComber_.SetChaosMultiplierMap(chaosMap.SamplerInEffect());
    surfaceComber_.SetChaosChannel(GetChannelSelector(data, ChaosChannelAttribute));
    surfaceComber_.SetOrientationMultiplierMap(::Zantiv::Hirsuvel::StrandMapSampler(orientationMap.Get(), false));
    surfaceComber_.SetOrientationChannel(GetChannelSelector(data, OrientationChannelAttribute));
    surfaceComber_.SetDetachSinks(GetDataHandleValue<bool>(data, DetachSinksAttribute));

    LoadSinkCurves(data);
    UpdateAttachmentsForMesh(data);

    bool cachesRebuilt = false;
    surfaceComber_.Apply(cachesRebuilt);
    sinkCurveAdapters_.clear();
    // The maps live only in this evaluation; the operator must not sample them later.
    const ::Zantiv::Hirsuvel::StrandMapSampler none;
    surfaceComber_.SetSlopeMultiplierMap(none);
    surfaceComber_.SetChaosMultiplierMap(none);
    surfaceComber_.SetOrientationMultiplierMap(none);
    surfaceComber_.SetDistributionMesh(nullptr);
    surfaceComber_.SetHair(nullptr);
    if (cachesRebuilt)
    {
        StoreComberData(false);
    }
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
