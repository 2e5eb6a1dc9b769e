#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"

#include <maya/MFnData.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{

constexpr unsigned HairDataTypeNumber = 1;
constexpr unsigned GuidesDataTypeNumber = 3;
constexpr unsigned RenderSettingsDataTypeNumber = 9;

/// Hidden, stored as asked.
AttributeRow StackInput(AttributeRow row, bool storable)
{
    row = row.Hidden();
    return storable ? row : row.NotStorable();
}

/// Computed: hidden, neither written nor stored.
AttributeRow StackOutput(AttributeRow row)
{
    return row.NotWritable().NotStorable().Hidden();
}

MObject CreateInterfaceProvider()
{
    MFnNumericAttribute fn;
    MStatus status;
    const MObject attribute = fn.createAddr("interfaceProvider", "ip", nullptr, &status);
    return status ? attribute : MObject();
}

} // namespace

AttributeRow InputStackRow(MObject& handle, const char* handleText)
{
    return MessageRow(handle, handleText, InputStackAttributeName, "ink").Hidden();
}

AttributeRow OutputStackRow(MObject& handle, const char* handleText)
{
    return MessageRow(handle, handleText, OutputStackAttributeName, "outk").Hidden();
}

AttributeRow InputHairRow(MObject& handle, const char* handleText, bool storable, const char* longName,
                          const char* shortName)
{
    return StackInput(PluginTypedRow(handle, handleText, longName, shortName, &HairDataTypeId), storable)
        .NotReadable()
        .AffectsAppearance();
}

AttributeRow OutputHairRow(MObject& handle, const char* handleText)
{
    return StackOutput(PluginTypedRow(handle, handleText, "outputHair", "outh", &HairDataTypeId)).AffectsAppearance();
}

AttributeRow InputGuidesRow(MObject& handle, const char* handleText, bool storable)
{
    return StackInput(PluginTypedRow(handle, handleText, "inputGuides", "ing", &GuidesDataTypeId), storable);
}

AttributeRow OutputGuidesRow(MObject& handle, const char* handleText)
{
    return StackOutput(PluginTypedRow(handle, handleText, "outputGuides", "outg", &GuidesDataTypeId));
}

AttributeRow InputStrandsRow(MObject& handle, const char* handleText, const char* shortName)
{
    return StackInput(GenericRow(handle, handleText, "inputStrands", shortName, {&HairDataTypeId, &GuidesDataTypeId}),
                      false);
}

AttributeRow OutputStrandsRow(MObject& handle, const char* handleText, const char* shortName)
{
    return StackOutput(
        GenericRow(handle, handleText, "outputStrands", shortName, {&HairDataTypeId, &GuidesDataTypeId}));
}

AttributeRow ChannelRow(MObject& handle, const char* handleText, const char* longName, const char* shortName)
{
    return NumericRow(handle, handleText, longName, shortName, MFnNumericData::kInt, 0.0).Keyable();
}

AttributeRow SwitchRow(MObject& handle, const char* handleText, const char* longName, const char* shortName, bool on)
{
    return NumericRow(handle, handleText, longName, shortName, MFnNumericData::kBoolean, on ? 1.0 : 0.0);
}

AttributeRow HairInputRow(MObject& handle, const char* handleText, const char* longName, const char* shortName,
                          bool storable)
{
    const AttributeRow row =
        GenericRow(handle, handleText, longName, shortName, {&HairDataTypeId, &GuidesDataTypeId}).NotReadable();
    return storable ? row : row.NotStorable().NotCached();
}

AttributeRow HairArrayInputRow(MObject& handle, const char* handleText, const char* longName, const char* shortName)
{
    return HairInputRow(handle, handleText, longName, shortName, false)
        .Array()
        .Off(AttributeFlag::IndexMatters)
        .Disconnect(MFnAttribute::kDelete);
}

AttributeRow DistributionMeshRow(MObject& handle, const char* handleText)
{
    return TypedRow(handle, handleText, "distributionMesh", "dm", MFnData::kMesh).Hidden();
}

AttributeRow CollisionMeshArrayRow(MObject& handle, const char* handleText)
{
    return TypedRow(handle, handleText, "collisionMeshArray", "cma", MFnData::kMesh)
        .Array()
        .NotReadable()
        .Off(AttributeFlag::IndexMatters);
}

AttributeRow DistributionMeshMatrixRow(MObject& handle, const char* handleText)
{
    return MatrixRow(handle, handleText, "distributionMeshMatrix", "dmm").Hidden();
}

AttributeRow InputRenderSettingsRow(MObject& handle, const char* handleText)
{
    return PluginTypedRow(handle, handleText, "inputRenderSettings", "irs", &RenderSettingsDataTypeId)
        .Hidden()
        .NotStorable()
        .Disconnect(MFnAttribute::kReset);
}

AttributeRow OutputRenderSettingsRow(MObject& handle, const char* handleText)
{
    return PluginTypedRow(handle, handleText, "outputRenderSettings", "ors", &RenderSettingsDataTypeId).NotWritable();
}

AttributeRow InterfaceProviderRow(MObject& handle, const char* handleText)
{
    return MadeRow(handle, handleText, &CreateInterfaceProvider)
        .Hidden()
        .NotWritable()
        .Off(AttributeFlag::Connectable)
        .On(AttributeFlag::Internal);
}

AttributeRow VersionRow(MObject& handle, const char* handleText)
{
    return NumericRow(handle, handleText, "hirsuvelVersion", "hvv", MFnNumericData::kInt, 0.0).Hidden();
}

MTypeId HairDataTypeId()
{
    return MTypeId(TypeIdBlock, HairDataTypeNumber);
}

MTypeId GuidesDataTypeId()
{
    return MTypeId(TypeIdBlock, GuidesDataTypeNumber);
}

MTypeId RenderSettingsDataTypeId()
{
    return MTypeId(TypeIdBlock, RenderSettingsDataTypeNumber);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
