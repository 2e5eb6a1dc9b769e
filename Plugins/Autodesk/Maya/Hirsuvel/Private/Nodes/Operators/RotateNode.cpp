#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/RotateNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/LockedPlug.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include "Private/Operators/Strands/StrandRotator.h"

#include <maya/MFnNumericAttribute.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::StrandRotator;

MObject RotateNode::OrientBasedOnStrandShapeAttribute;
MObject RotateNode::AngleAttribute;
MObject RotateNode::AngleMultiplierAttribute;
MObject RotateNode::AngleChannelAttribute;
MObject RotateNode::InvertAngleMultiplierAttribute;
MObject RotateNode::FaceCoordinateAttribute;
MObject RotateNode::ChaosAttribute;
MObject RotateNode::ChaosMultiplierAttribute;
MObject RotateNode::ChaosChannelAttribute;
MObject RotateNode::InvertChaosMultiplierAttribute;
MObject RotateNode::RandomSeedAttribute;
MObject RotateNode::GroupIdAttribute;
MObject RotateNode::StrandGroupPatternAttribute;
MObject RotateNode::PointIndexForStrandDirectionVectorAttribute;
MObject RotateNode::UseLastPointIndexForStrandDirectionVectorAttribute;
StrandsOperatorNode::StrandsPorts RotateNode::Ports;
std::map<std::int32_t, MObject> RotateNode::ParameterMap;

const AttributeTable RotateNode::Attributes = {
    {
        ParameterRow(HV_HANDLE(OrientBasedOnStrandShapeAttribute), StrandRotator::Parameter_OrientBasedOnStrandShape,
                     "obs")
            .Keyable(),
        ParameterRow(HV_HANDLE(AngleAttribute), StrandRotator::Parameter_GlobalAngle, "ga")
            .Keyable()
            .SoftRange(-HalfTurn, HalfTurn),
        MapRow(HV_HANDLE(AngleMultiplierAttribute), "globalAngleMultiplier", "gamp"),
        ChannelRow(HV_HANDLE(AngleChannelAttribute), "globalAngleChannel", "gachan"),
        SwitchRow(HV_HANDLE(InvertAngleMultiplierAttribute), "invertGlobalAngleMultiplier", "igamp", false).Keyable(),
        ParameterRow(HV_HANDLE(FaceCoordinateAttribute), StrandRotator::Parameter_FaceCoordinate, "fc").Keyable(),
        ParameterRow(HV_HANDLE(ChaosAttribute), StrandRotator::Parameter_GlobalChaos, "gc")
            .Keyable()
            .Min(0.0)
            .SoftMax(1.0),
        MapRow(HV_HANDLE(ChaosMultiplierAttribute), "globalChaosMultiplier", "gcmp"),
        ChannelRow(HV_HANDLE(ChaosChannelAttribute), "globalChaosChannel", "gcchan"),
        SwitchRow(HV_HANDLE(InvertChaosMultiplierAttribute), "invertGlobalChaosMultiplier", "igcmp", false).Keyable(),
        ParameterRow(HV_HANDLE(RandomSeedAttribute), StrandRotator::Parameter_RandomSeed, "rs").Min(1.0),
        NumericRow(HV_HANDLE(GroupIdAttribute), "groupId", "gi", MFnNumericData::kInt, 0.0)
            .Min(0.0)
            .SoftMax(10.0)
            .Parameter(StrandRotator::Parameter_StrandGroup),
        ParameterRow(HV_HANDLE(StrandGroupPatternAttribute), StrandRotator::Parameter_StrandGroupPattern, "sgp"),
        ParameterRow(HV_HANDLE(PointIndexForStrandDirectionVectorAttribute),
                     StrandRotator::Parameter_PointIndexForStrandVector, "pisv")
            .Keyable()
            .Min(1.0)
            .SoftMax(10.0),
        ParameterRow(HV_HANDLE(UseLastPointIndexForStrandDirectionVectorAttribute),
                     StrandRotator::Parameter_UseLastPointForStrandVector, "ulpsv")
            .Keyable(),
    },
    &StrandRotator::GetDefinition()};

MStatus RotateNode::Compute(MDataBlock& data, const Hair&, Hair& output)
{
    StrandRotator rotator;
    Core::ParameterContainer::CopyParameters(*this, rotator, StrandRotator::GetDefinition(), nullptr, nullptr);

    // The attributes' own colours act while nothing is connected to them; the operator applies the inversion.
    const PlugTextureMap angleMap(thisMObject(), AngleMultiplierAttribute);
    rotator.SetAngleMultiplier(::Zantiv::Hirsuvel::StrandMapSampler(angleMap.Get(), false));
    rotator.SetAngleChannel(GetChannelSelector(data, AngleChannelAttribute));
    rotator.SetInvertAngleMultiplier(GetDataHandleValue<bool>(data, InvertAngleMultiplierAttribute));

    const PlugTextureMap chaosMap(thisMObject(), ChaosMultiplierAttribute);
    rotator.SetChaosMultiplier(::Zantiv::Hirsuvel::StrandMapSampler(chaosMap.Get(), false));
    rotator.SetChaosChannel(GetChannelSelector(data, ChaosChannelAttribute));
    rotator.SetInvertChaosMultiplier(GetDataHandleValue<bool>(data, InvertChaosMultiplierAttribute));

    const std::unique_ptr<PolygonMeshMaya> mesh = MakeDistributionMeshView(output);
    rotator.Apply(output, mesh.get());
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
