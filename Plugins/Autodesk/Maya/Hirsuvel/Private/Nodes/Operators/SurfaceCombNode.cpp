// The surface comb node's attributes, its evaluation and what it hands the operator.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/SurfaceCombNode.h"

#include "NativeTools/AssertManager.h"
#include "NativeTools/RaiseAssertFailure.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/CurvesSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/LockedPlug.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"

#include <maya/MRampAttribute.h>
#include <maya/MSceneMessage.h>

#include <memory>
#include <string>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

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

SurfaceCombNode::SurfaceCombNode()
{
    AddRamp(slopeRampFunction_, SlopeRampAttribute, RampDefault::Rising);
}

SurfaceCombNode::~SurfaceCombNode()
{
    beforeSave_.Remove();
    cachedMesh_ = MObject();
    if (meshAccess_ != nullptr)
    {
        ReleaseMeshAccess(meshAccess_);
    }
}

namespace
{

using Comb = SurfaceCombNode;
using Comber = SurfaceCombNode::SurfaceComber;

/// A hidden array the sinks are stored in at each save and read back from at the first evaluation.
AttributeRow SinkDataRow(MObject& handle, const char* handleText, const char* longName, const char* shortName,
                         MFnData::Type type)
{
    return TypedRow(handle, handleText, longName, shortName, type).Hidden().AffectsNothing();
}

/// One of the hidden ramps a sink's own slope ramp is evaluated through.
AttributeRow InternalSlopeRampRow(int index)
{
    const std::string number = std::to_string(index);
    return CurveRampRow(Comb::SlopeRampAttributeInternal[index], "SlopeRampAttributeInternal[index]",
                        "slopeRampAttributeInternal" + number, "srint" + number)
        .Hidden()
        .NotStorable()
        .AffectsNothing();
}

/// The per-sink slope ramps: one element per sink of three parallel arrays.
AttributeRow SlopeRampOverrideDataRow()
{
    return CompoundRow(HV_HANDLE(Comb::SlopeRampAttributeOverrideData), "slopeRampOverrideData", "srodat",
                       {
                           TypedRow(HV_HANDLE(Comb::SlopeRampOverridePositionsAttribute), "slopeRampOverridePositions",
                                    "sropos", MFnData::kFloatArray),
                           TypedRow(HV_HANDLE(Comb::SlopeRampOverrideValuesAttribute), "slopeRampOverrideValues",
                                    "sroval", MFnData::kFloatArray),
                           TypedRow(HV_HANDLE(Comb::SlopeRampOverrideInterpolationsAttribute),
                                    "slopeRampOverrideInterpolations", "srointerp", MFnData::kIntArray),
                       })
        .Hidden()
        .Array()
        .On(AttributeFlag::ArrayDataBuilder)
        .Off(AttributeFlag::IndexMatters);
}

std::vector<AttributeRow> SurfaceCombRows()
{
    std::vector<AttributeRow> rows = {
        DistributionMeshRow(HV_HANDLE(Comb::DistributionMeshAttribute)),
        DistributionMeshMatrixRow(HV_HANDLE(Comb::DistributionMeshMatrixAttribute)),
        ParameterRow(HV_HANDLE(Comb::StrandGroupPatternAttribute), Comber::Parameter_StrandGroupPattern, "sgp"),
        ParameterRow(HV_HANDLE(Comb::RandomSeedAttribute), Comber::Parameter_RandomSeed, "rs").Min(1.0).SoftMax(1000.0),
        MapRow(HV_HANDLE(Comb::SlopeMultiplierAttribute), "slopeMultiplier", "sm"),
        CurveRampRow(HV_HANDLE(Comb::SlopeRampAttribute), "slopeRamp", "sr").Parameter(Comber::Parameter_SlopeCurve),
        ChannelRow(HV_HANDLE(Comb::SlopeChannelAttribute), "slopeChannel", "schan"),
        CurveRampRow(HV_HANDLE(Comb::SlopeRampAttributeOverride), "slopeRampOverride", "sro"),
    };
    for (int index = 0; index < Comb::InternalRampCount; ++index)
    {
        rows.push_back(InternalSlopeRampRow(index));
    }
    const std::vector<AttributeRow> settings = {
        NumericRow(HV_HANDLE(Comb::SelectedSinkAttribute), "selectedSinkIndex", "ssi", MFnNumericData::kInt, -1.0)
            .NotStorable()
            .AffectsNothing(),
        SlopeRampOverrideDataRow(),
        ParameterRow(HV_HANDLE(Comb::ChaosAttribute), Comber::Parameter_Chaos, "c").Keyable().Min(0.0).SoftMax(1.0),
        MapRow(HV_HANDLE(Comb::ChaosMultiplierAttribute), "chaosMultiplier", "cm"),
        ChannelRow(HV_HANDLE(Comb::ChaosChannelAttribute), "chaosChannel", "cchan").Min(0.0).SoftMax(1.0),
        MapRow(HV_HANDLE(Comb::OrientationMultiplierAttribute), "orientationMultiplier", "om").Default(0.5),
        ParameterRow(HV_HANDLE(Comb::SinkOrientationTypeAttribute), Comber::Parameter_SinkOrientationType, "sot")
            .Keyable(),
        ChannelRow(HV_HANDLE(Comb::OrientationChannelAttribute), "orientationChannel", "ochan"),
        ParameterRow(HV_HANDLE(Comb::AffectWholeStrandAttribute), Comber::Parameter_AffectWholeStrand, "aws").Keyable(),
        ParameterRow(HV_HANDLE(Comb::UseVectorOrientationMapAttribute), Comber::Parameter_UseVectorOrientationMap,
                     "uvom")
            .Keyable(),
        ParameterRow(HV_HANDLE(Comb::GroupIdAttribute), Comber::Parameter_StrandGroup, "gi").Min(0.0),
        SwitchRow(HV_HANDLE(Comb::DetachSinksAttribute), "detachSinks", "ds", false),
        ParameterRow(HV_HANDLE(Comb::ApplyToDirection), Comber::Parameter_ApplyToDirection, "aptd").Keyable(),
        ParameterRow(HV_HANDLE(Comb::ApplyToShape), Comber::Parameter_ApplyToShape, "apts").Keyable(),
        SinkDataRow(HV_HANDLE(Comb::IntegerDataArrayAttribute), "integerDataArray", "ida", MFnData::kIntArray),
        SinkDataRow(HV_HANDLE(Comb::Vector3DataArrayAttribute), "vector3DataArray", "vda", MFnData::kVectorArray),
        SinkDataRow(HV_HANDLE(Comb::VertexSinkDirectionsAttribute), "vertexSinkDirections", "vsd",
                    MFnData::kVectorArray),
        SinkDataRow(HV_HANDLE(Comb::VertexFaceAssociationsAttribute), "vertexFaceAssociations", "vfa",
                    MFnData::kIntArray),
        NumericRow(HV_HANDLE(Comb::DummyManipAttribute), "dummyManipAttribute", "dma", MFnNumericData::k3Double, 0.0)
            .Hidden()
            .NotStorable()
            .AffectsNothing(),
        NumericRow(HV_HANDLE(Comb::ComberDirtyTriggerAttribute), "comberDirtyTrigger", "cdt", MFnNumericData::kInt, 0.0)
            .Hidden()
            .NotStorable(),
        SinkDataRow(HV_HANDLE(Comb::SinkDirectionsAttribute), "SinkDirections", "sd", MFnData::kVectorArray),
        ParameterRow(HV_HANDLE(Comb::MinimumBendValueAttribute), Comber::Parameter_MinimumBendValue, "mnbv")
            .Keyable()
            .Range(-1.0, 1.0),
        ParameterRow(HV_HANDLE(Comb::MaximumBendValueAttribute), Comber::Parameter_MaximumBendValue, "mxbv")
            .Keyable()
            .Range(-1.0, 1.0),
        SinkDataRow(HV_HANDLE(Comb::SinkSymmetryTypesAttribute), "sinkSymmetryTypesArray", "ssta", MFnData::kIntArray),
        SinkDataRow(HV_HANDLE(Comb::SinkSymmetrySourceIndicesAttribute), "sinkSymmetrySourceIndicesArray", "sssia",
                    MFnData::kIntArray),
        TypedRow(HV_HANDLE(Comb::SinkCurvesAttribute), "sinkCurves", "sc", MFnData::kNurbsCurve)
            .Array()
            .On(AttributeFlag::IndexMatters),
        NumericRow(HV_HANDLE(Comb::SinkCurvesSampleCountAttribute), "sinkCurvesSampleCount", "scsc",
                   MFnNumericData::kInt, 5.0)
            .Keyable(),
        SwitchRow(HV_HANDLE(Comb::FreezeSinkCurvesAttribute), "freezeSinkCurves", "fsc", false).Keyable(),
        SinkDataRow(HV_HANDLE(Comb::CurvedSinkPositionsAttribute), "curvedSinkPositions", "csp", MFnData::kVectorArray),
        SinkDataRow(HV_HANDLE(Comb::CurvedSinkDirectionsAttribute), "curvedSinkDirections", "csd",
                    MFnData::kVectorArray),
        SinkDataRow(HV_HANDLE(Comb::CurvedSinkCoordinatesAttribute), "curvedSinkCoordinates", "csc",
                    MFnData::kVectorArray),
        SinkDataRow(HV_HANDLE(Comb::CurvedSinkAssociationsAttribute), "curvedSinkAssociations", "csa",
                    MFnData::kIntArray),
    };
    rows.insert(rows.end(), settings.begin(), settings.end());
    return rows;
}

} // namespace

const AttributeTable SurfaceCombNode::Attributes = {SurfaceCombRows(), &SurfaceComber::GetDefinition()};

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
    OperatorNode::postConstructor();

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
    CacheRamps();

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
