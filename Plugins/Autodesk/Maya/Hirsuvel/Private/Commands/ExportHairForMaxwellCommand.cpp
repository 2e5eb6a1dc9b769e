#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/ExportHairForMaxwellCommand.h"

#include "Maxwell/MaxwellMayaApi.h"
#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/RenderSettingsData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/MaxwellApiBinding.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShape.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Private/Hair/HairRecords.h"
#include "Private/Hair/HairRenderingProperties.h"
#include "Private/IFunction.h"

#include <maya/MArgDatabase.h>
#include <maya/MFloatArray.h>
#include <maya/MFnDagNode.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>
#include <maya/MPoint.h>
#include <maya/MSelectionList.h>

#include <cstdint>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

MStatus Fail(const MString& message)
{
    MGlobal::displayError(message);
    return MS::kFailure;
}

/// The hair shape's output hair at the path; null for another node or a shape without hair.
const Hair* HairAt(const MDagPath& path, MObject* node = nullptr)
{
    MStatus status;
    const MFnDagNode function(path, &status);
    const auto* shape = status ? dynamic_cast<const HairShape*>(function.userNode()) : nullptr;
    if (node != nullptr)
    {
        *node = status ? function.object() : MObject();
    }
    return shape != nullptr ? shape->GetOutputHair() : nullptr;
}

/// Every point of every strand in object space, x y z, strand after strand.
MFloatArray ObjectPoints(const Hair& hair)
{
    MFloatArray points;
    std::vector<::Zantiv::Hirsuvel::Vector3> strand;
    for (int i = 0; i < hair.GetStrandCount(); ++i)
    {
        const int count = int(hair.GetStrandPointCount(i));
        strand.resize(std::size_t(std::max(count, 0)));
        if (count > 0)
        {
            hair.GetStrandPoints(i, 0, count, strand.data(), ::Zantiv::Hirsuvel::CoordinateSpace_Object);
        }
        for (const auto& point : strand)
        {
            points.append(point[0]);
            points.append(point[1]);
            points.append(point[2]);
        }
    }
    return points;
}

/// Root and tip radius: 0.5 and 0, shaped by strand group 0's radius curve and scaled by its radius map at the
/// middle of the map, when the shape has render settings for that group.
std::pair<double, double> StrandRadii(const MObject& shape)
{
    double root = 0.5;
    double tip = 0.0;
    const SharedData<RenderSettingsData> settings = GetRenderSettings(shape);
    const auto* properties = settings ? settings->GetPropertiesForGroup(0) : nullptr;
    if (properties == nullptr)
    {
        return {root, tip};
    }
    if (const auto* curve = properties->GetRadiusCurve())
    {
        root = double(properties->GetRadius()) * double(curve->Evaluate(0.0f));
        tip = double(properties->GetRadius()) * double(curve->Evaluate(1.0f));
    }
    const double mapValue = double(properties->SampleRadiusMap(0.5f, 0.5f));
    return {root * mapValue, tip * mapValue};
}

void SetStrands(::Maxwell::IParameterSet& parameters, const Hair& hair)
{
    const std::uint32_t strandCount = std::uint32_t(std::max(hair.GetStrandCount(), 0));
    std::vector<std::int32_t> pointCounts;
    MFloatArray rootUvs;
    for (std::uint32_t i = 0; i < strandCount; ++i)
    {
        pointCounts.push_back(std::int32_t(hair.GetStrandPointCount(int(i))));
        const MPoint uv = hair.GetTextureCoordinate(int(i), 0, 0);
        rootUvs.append(float(uv.x));
        rootUvs.append(float(1.0 - uv.y));
    }
    const std::uint8_t rootUvFlag = 1;
    parameters.SetRawData("HAIR_GUIDES_COUNT", sizeof strandCount, &strandCount);
    parameters.SetRawData("HAIR_GUIDES_POINT_COUNT", std::uint32_t(pointCounts.size() * sizeof(std::int32_t)),
                          pointCounts.data());
    parameters.SetFloatArray("HAIR_POINTS", ObjectPoints(hair));
    parameters.SetRawData("HAIR_FLAG_ROOT_UVS", sizeof rootUvFlag, &rootUvFlag);
    parameters.SetFloatArray("HAIR_ROOT_UVS", rootUvs);
}

} // namespace

MSyntax ExportHairForMaxwellCommand::CreateSyntax()
{
    MSyntax syntax;
    syntax.setObjectType(MSyntax::kSelectionList, 1, 1);
    syntax.useSelectionAsDefault(false);
    return syntax;
}

MStatus ExportHairForMaxwellCommand::doIt(const MArgList& arguments)
{
    return Commands::RunCommandBody([&] { return Run(arguments); });
}

MStatus ExportHairForMaxwellCommand::Run(const MArgList& arguments)
{
    MStatus status;
    const MArgDatabase argData(syntax(), arguments, &status);
    MSelectionList selection;
    if (status)
    {
        status = argData.getObjects(selection);
    }
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "argData.getObjects( selection )"))
    {
        return status;
    }
    MObject hairShapeObj;
    status = selection.getDependNode(0, hairShapeObj);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "selection.getDependNode( 0, hairShapeObj )"))
    {
        return status;
    }
    ::Maxwell::IMayaApi* api = GetMaxwellApi();
    MDagPath path;
    const bool hasPath = api != nullptr && api->GetExportedPath(path);
    const bool isHairShape = dynamic_cast<HairShape*>(MFnDependencyNode(hairShapeObj).userNode()) != nullptr;
    if (api == nullptr)
    {
        return MS::kFailure;
    }
    if (!isHairShape)
    {
        return Fail(MString("HvExportHairForMaxwell: ") + GetObjectName(hairShapeObj, true) + " is not a hair shape");
    }
    if (!hasPath)
    {
        return Fail("HvExportHairForMaxwell: Maxwell names no object being exported");
    }
    const int phase = api->GetExportPhase();
    ZANTIV_LOG_VERBOSE("state {}, object {}", phase, GetObjectName(hairShapeObj, true).asChar());
    if (phase == 2)
    {
        return CreateHairObject(*api, path);
    }
    if (phase == 3 && api->GetMotionSubState() == 2 && api->GetMotionValue() == 1.0)
    {
        return UpdateMotionBlur(*api, path);
    }
    return MS::kSuccess;
}

MStatus ExportHairForMaxwellCommand::CreateHairObject(::Maxwell::IMayaApi& api, const MDagPath& path)
{
    MObject shape;
    const Hair* hair = HairAt(path, &shape);
    if (hair == nullptr)
    {
        return Fail(MString("HvExportHairForMaxwell: ") + path.fullPathName() + " holds no hair");
    }
    const MPlug hairType = MFnDependencyNode(shape).findPlug("mxHairType", false);
    const bool blade = !hairType.isNull() && hairType.asShort() == 1;
    const MString extension = blade ? "MGrassP" : "MaxwellHair";
    ::Maxwell::IParameterSet* parameters = api.CreateExtensionParameters(extension);
    if (parameters == nullptr)
    {
        return Fail(MString("HvExportHairForMaxwell: Maxwell offers no ") + extension + " extension");
    }
    const auto [root, tip] = StrandRadii(shape);
    parameters->SetNumber("Root Radius", root);
    parameters->SetNumber("Tip Radius", tip);
    SetStrands(*parameters, *hair);
    MString name;
    api.GetObjectName(name, path);
    ::Maxwell::IObject* object = api.CreateObject(name, nullptr, parameters);
    MStatus status = MS::kSuccess;
    if (object == nullptr)
    {
        MGlobal::displayError("Failed to create Maxwell hair object.");
        status = MS::kFailure;
    }
    else
    {
        object->SetState(0);
        object->SetState(1);
        api.ObjectCreated(object, 255);
        object->Release();
    }
    parameters->Release();
    return status;
}

MStatus ExportHairForMaxwellCommand::UpdateMotionBlur(::Maxwell::IMayaApi& api, const MDagPath& path)
{
    const Hair* hair = HairAt(path);
    if (hair == nullptr)
    {
        return Fail(MString("HvExportHairForMaxwell: ") + path.fullPathName() + " holds no hair");
    }
    ::Maxwell::IObject* object = api.GetUpdatedObject();
    ::Maxwell::IParameterSet* parameters = object != nullptr ? object->GetParameters() : nullptr;
    if (parameters == nullptr)
    {
        if (object != nullptr)
        {
            object->Release();
        }
        return Fail("HvExportHairForMaxwell: Maxwell gives no object to update");
    }
    parameters->SetFloatArray("HAIR_POINTS_MB", ObjectPoints(*hair));
    parameters->Release();
    object->Release();
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
