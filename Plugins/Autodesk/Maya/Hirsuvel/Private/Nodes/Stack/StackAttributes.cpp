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

/// Hidden; readable and writable as the data direction says.
void SetInput(MFnAttribute& fn, bool storable)
{
    fn.setStorable(storable);
    fn.setHidden(true);
}

void SetOutput(MFnAttribute& fn)
{
    fn.setWritable(false);
    fn.setStorable(false);
    fn.setHidden(true);
}

MObject CreateStrandsAttribute(MFnGenericAttribute& fn, const char* longName, const char* shortName)
{
    MStatus status;
    const MObject attribute = fn.create(longName, shortName, &status);
    if (!status)
    {
        return MObject();
    }
    fn.addDataAccept(HairDataTypeId());
    fn.addDataAccept(GuidesDataTypeId());
    return attribute;
}

template <class TFunctionSet, class TCreate>
AttributeRow StackRow(MObject& handle, const char* handleText, TCreate create)
{
    return MadeRow(handle, handleText,
                   [create]
                   {
                       TFunctionSet fn;
                       return create(fn);
                   });
}

} // namespace

AttributeRow InputStackRow(MObject& handle, const char* handleText)
{
    return StackRow<MFnMessageAttribute>(handle, handleText, [](auto& fn) { return CreateInputStackAttribute(fn); });
}

AttributeRow OutputStackRow(MObject& handle, const char* handleText)
{
    return StackRow<MFnMessageAttribute>(handle, handleText, [](auto& fn) { return CreateOutputStackAttribute(fn); });
}

AttributeRow InputHairRow(MObject& handle, const char* handleText, bool storable, const char* longName,
                          const char* shortName)
{
    return StackRow<MFnTypedAttribute>(
        handle, handleText, [=](auto& fn) { return CreateInputHairAttribute(fn, storable, longName, shortName); });
}

AttributeRow OutputHairRow(MObject& handle, const char* handleText)
{
    return StackRow<MFnTypedAttribute>(handle, handleText, [](auto& fn) { return CreateOutputHairAttribute(fn); });
}

AttributeRow InputGuidesRow(MObject& handle, const char* handleText, bool storable)
{
    return StackRow<MFnTypedAttribute>(handle, handleText,
                                       [storable](auto& fn) { return CreateInputGuidesAttribute(fn, storable); });
}

AttributeRow OutputGuidesRow(MObject& handle, const char* handleText)
{
    return StackRow<MFnTypedAttribute>(handle, handleText, [](auto& fn) { return CreateOutputGuidesAttribute(fn); });
}

AttributeRow InputStrandsRow(MObject& handle, const char* handleText, const char* shortName)
{
    return StackRow<MFnGenericAttribute>(handle, handleText,
                                         [shortName](auto& fn) { return CreateInputStrandsAttribute(fn, shortName); });
}

AttributeRow OutputStrandsRow(MObject& handle, const char* handleText, const char* shortName)
{
    return StackRow<MFnGenericAttribute>(handle, handleText,
                                         [shortName](auto& fn) { return CreateOutputStrandsAttribute(fn, shortName); });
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
    return StackRow<MFnTypedAttribute>(handle, handleText,
                                       [](auto& fn) { return CreateDistributionMeshAttribute(fn); });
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
    return StackRow<MFnMatrixAttribute>(handle, handleText,
                                        [](auto& fn) { return CreateDistributionMeshMatrixAttribute(fn); });
}

AttributeRow InputRenderSettingsRow(MObject& handle, const char* handleText)
{
    return StackRow<MFnTypedAttribute>(handle, handleText,
                                       [](auto& fn) { return CreateInputRenderSettingsAttribute(fn); });
}

AttributeRow OutputRenderSettingsRow(MObject& handle, const char* handleText)
{
    return StackRow<MFnTypedAttribute>(handle, handleText,
                                       [](auto& fn) { return CreateOutputRenderSettingsAttribute(fn); });
}

AttributeRow InterfaceProviderRow(MObject& handle, const char* handleText)
{
    return StackRow<MFnNumericAttribute>(handle, handleText,
                                         [](auto& fn) { return CreateInterfaceProviderAttribute(fn); });
}

AttributeRow VersionRow(MObject& handle, const char* handleText)
{
    return StackRow<MFnNumericAttribute>(handle, handleText, [](auto& fn) { return CreateVersionAttribute(fn); });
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

MObject CreateInputStackAttribute(MFnMessageAttribute& fn)
{
    MStatus status;
    const MObject attribute = fn.create(InputStackAttributeName, "ink", &status);
    if (!status)
    {
        return MObject();
    }
    fn.setHidden(true);
    return attribute;
}

MObject CreateOutputStackAttribute(MFnMessageAttribute& fn)
{
    MStatus status;
    const MObject attribute = fn.create(OutputStackAttributeName, "outk", &status);
    if (!status)
    {
        return MObject();
    }
    fn.setHidden(true);
    return attribute;
}

MObject CreateInputHairAttribute(MFnTypedAttribute& fn, bool storable, const char* longName, const char* shortName)
{
    MStatus status;
    const MObject attribute = fn.create(longName, shortName, HairDataTypeId(), MObject::kNullObj, &status);
    if (!status)
    {
        return MObject();
    }
    fn.setReadable(false);
    SetInput(fn, storable);
    fn.setAffectsAppearance(true);
    return attribute;
}

MObject CreateOutputHairAttribute(MFnTypedAttribute& fn)
{
    MStatus status;
    const MObject attribute = fn.create("outputHair", "outh", HairDataTypeId(), MObject::kNullObj, &status);
    if (!status)
    {
        return MObject();
    }
    SetOutput(fn);
    fn.setAffectsAppearance(true);
    return attribute;
}

MObject CreateInputGuidesAttribute(MFnTypedAttribute& fn, bool storable)
{
    MStatus status;
    const MObject attribute = fn.create("inputGuides", "ing", GuidesDataTypeId(), MObject::kNullObj, &status);
    if (!status)
    {
        return MObject();
    }
    SetInput(fn, storable);
    return attribute;
}

MObject CreateOutputGuidesAttribute(MFnTypedAttribute& fn)
{
    MStatus status;
    const MObject attribute = fn.create("outputGuides", "outg", GuidesDataTypeId(), MObject::kNullObj, &status);
    if (!status)
    {
        return MObject();
    }
    SetOutput(fn);
    return attribute;
}

MObject CreateInputStrandsAttribute(MFnGenericAttribute& fn, const char* shortName)
{
    const MObject attribute = CreateStrandsAttribute(fn, "inputStrands", shortName);
    if (!attribute.isNull())
    {
        SetInput(fn, false);
    }
    return attribute;
}

MObject CreateOutputStrandsAttribute(MFnGenericAttribute& fn, const char* shortName)
{
    const MObject attribute = CreateStrandsAttribute(fn, "outputStrands", shortName);
    if (!attribute.isNull())
    {
        SetOutput(fn);
    }
    return attribute;
}

MObject CreateDistributionMeshAttribute(MFnTypedAttribute& fn)
{
    MStatus status;
    const MObject attribute = fn.create("distributionMesh", "dm", MFnData::kMesh, MObject::kNullObj, &status);
    if (!status)
    {
        return MObject();
    }
    fn.setHidden(true);
    return attribute;
}

MObject CreateDistributionMeshMatrixAttribute(MFnMatrixAttribute& fn)
{
    MStatus status;
    const MObject attribute = fn.create("distributionMeshMatrix", "dmm", MFnMatrixAttribute::kDouble, &status);
    if (!status)
    {
        return MObject();
    }
    fn.setHidden(true);
    return attribute;
}

MObject CreateInputRenderSettingsAttribute(MFnTypedAttribute& fn)
{
    MStatus status;
    const MObject attribute =
        fn.create("inputRenderSettings", "irs", RenderSettingsDataTypeId(), MObject::kNullObj, &status);
    if (!status)
    {
        return MObject();
    }
    fn.setHidden(true);
    fn.setStorable(false);
    fn.setDisconnectBehavior(MFnAttribute::kReset);
    return attribute;
}

MObject CreateOutputRenderSettingsAttribute(MFnTypedAttribute& fn)
{
    MStatus status;
    const MObject attribute =
        fn.create("outputRenderSettings", "ors", RenderSettingsDataTypeId(), MObject::kNullObj, &status);
    if (!status)
    {
        return MObject();
    }
    fn.setWritable(false);
    return attribute;
}

MObject CreateInterfaceProviderAttribute(MFnNumericAttribute& fn)
{
    MStatus status;
    const MObject attribute = fn.createAddr("interfaceProvider", "ip", nullptr, &status);
    if (!status)
    {
        return MObject();
    }
    fn.setHidden(true);
    fn.setWritable(false);
    fn.setConnectable(false);
    fn.setInternal(true);
    return attribute;
}

MObject CreateVersionAttribute(MFnNumericAttribute& fn)
{
    MStatus status;
    const MObject attribute = fn.create("hirsuvelVersion", "hvv", MFnNumericData::kInt, 0.0, &status);
    if (!status)
    {
        return MObject();
    }
    fn.setHidden(true);
    return attribute;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
