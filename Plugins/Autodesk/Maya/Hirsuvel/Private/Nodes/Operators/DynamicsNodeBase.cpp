#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/DynamicsNodeBase.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginScripts.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/ForceField.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackQueries.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MelText.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"

#include "NativeTools/Log.h"
#include "Private/HairSimulatorBase.h"

#include <maya/MArrayDataHandle.h>
#include <maya/MDagPath.h>
#include <maya/MFnDagNode.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MGlobal.h>
#include <maya/MMatrix.h>
#include <maya/MStringArray.h>

#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::AnimatedPolygonMesh;
using ::Zantiv::Hirsuvel::HairSimulatorBase;

namespace
{

/// Reports a failed call with its text and throws "Bad MStatus".
void Require(const MStatus& status, const Log::Location& location, const char* text)
{
    if (!CheckStatus(status, location, text))
    {
        throw std::logic_error("Bad MStatus");
    }
}

#define HV_REQUIRE(call, text) Require((call), ZANTIV_LOCATION, (text))

int RunIntProcedure(const char* procedure, const MString& meshName)
{
    const std::string command = std::string(procedure) + " " + ToMelStringLiteral(meshName.asChar());
    int result = 0;
    HV_REQUIRE(MGlobal::executeCommand(MString(command.c_str()), result), command.c_str());
    return result;
}

/// Object-space vertices and triangles of mesh data; an empty mesh for no data.
void ReadDynamicsMeshGeometry(const MObject& meshData, ::Zantiv::Geometry::PolygonMesh& target)
{
    if (!GetCommonValue(meshData, target, true, true, false, false, true))
    {
        target = ::Zantiv::Geometry::PolygonMesh();
    }
}

/// Reports a refused element access as "<text>: <Maya's error>"; false then.
bool DynamicsElementReadable(const MStatus& status, const char* text)
{
    if (status)
    {
        return true;
    }
    ZANTIV_FAIL(std::string(text) + ": " + status.errorString().asChar());
    return false;
}

} // namespace

MStatus DynamicsNodeBase::CommonAttributes::InitializeWithTable(CommonAttributes& attributes, StrandsPorts& ports,
                                                                AttributeTable table,
                                                                std::map<std::int32_t, MObject>& parameters)
{
    for (const wchar_t* script : {L"HvMeshUtils.mel", L"AEDynamics.mel"})
    {
        if (!SourcePluginMelScript(script))
        {
            ZANTIV_LOG_WARNING(L"{} could not be sourced from the plug-in's scripts folder", script);
        }
    }
    const std::vector<AttributeRow> common = {
        DistributionMeshRow(HV_HANDLE(attributes.DistributionMeshAttribute)).AffectsNothing(),
        NumericRow(HV_HANDLE(attributes.PhysicsEngineCountAttribute), "physicsEngineCount", "pec", MFnNumericData::kInt,
                   0.0)
            .NotWritable()
            .NotStorable()
            .NotCached()
            .On(AttributeFlag::Internal)
            .AffectsNothing(),
        NumericRow(HV_HANDLE(attributes.BaseMeshAnimTypeAttribute), "baseMeshAnimType", "bmat", MFnNumericData::kInt,
                   0.0)
            .Hidden()
            .AffectsNothing(),
        MessageRow(HV_HANDLE(attributes.ForceFieldsAttribute), "forceFields", "ff")
            .Array()
            .NotReadable()
            .Off(AttributeFlag::IndexMatters),
        TypedRow(HV_HANDLE(attributes.CollisionMeshesAttribute), "collisionMeshes", "gcm", MFnData::kMatrix)
            .Array()
            .On(AttributeFlag::ArrayDataBuilder)
            .Hidden(),
        CollisionMeshArrayRow(HV_HANDLE(attributes.CollisionMeshesArrayAttribute)),
        SwitchRow(HV_HANDLE(attributes.HasRecordedDataAttribute), "hasRecordedData", "hrd", false)
            .Hidden()
            .AffectsNothing(),
    };
    table.rows.insert(table.rows.begin(), common.begin(), common.end());
    return StrandsPorts::InitializeWithTable(ports, false, std::move(table), parameters);
}

bool DynamicsNodeBase::getInternalValue(const MPlug& plug, MDataHandle& handle)
{
    if (plug == GetCommonAttributes().PhysicsEngineCountAttribute)
    {
        handle.setInt(physicsEngineCount_);
        return true;
    }
    return StrandsOperatorNode::getInternalValue(plug, handle);
}

void DynamicsNodeBase::PreEvaluationDirtyPlug(const MPlug& plug)
{
    const MPlug array = plug.isElement() ? plug.array() : plug;
    if (array.attribute() == GetCommonAttributes().CollisionMeshesArrayAttribute)
    {
        meshesDirty_ = true;
    }
    else if (array.attribute() == GetCommonAttributes().ForceFieldsAttribute)
    {
        forceFieldsDirty_ = true;
    }
    StrandsOperatorNode::PreEvaluationDirtyPlug(plug);
}

MeshAnimationType DynamicsNodeBase::GetMeshAnimationType(const MString& meshName)
{
    const int animated = RunIntProcedure("HvMeshIsAnimated", meshName);
    const int deformed = RunIntProcedure("HvMeshIsDeformed", meshName);
    if (deformed != 0)
    {
        return MeshAnimationType::Deformed;
    }
    return animated != 0 ? MeshAnimationType::Animated : MeshAnimationType::Static;
}

Geometry::Matrix<3, 4, float> DynamicsNodeBase::GetWorldTransform() const
{
    MMatrix matrix;
    GetStackShapeWorldMatrix(thisMObject(), matrix);
    return ToXform3(matrix);
}

int DynamicsNodeBase::GetBaseMeshAnimationType()
{
    MDataBlock cache = forceCache();
    return GetDataHandleValue<int>(cache, GetCommonAttributes().BaseMeshAnimTypeAttribute);
}

void DynamicsNodeBase::SetBaseMeshAnimationType(int type)
{
    SetPlugValue<int>(thisMObject(), GetCommonAttributes().BaseMeshAnimTypeAttribute, type);
}

DynamicsNodeBase::MeshPointer
DynamicsNodeBase::ReadBaseMesh(MDataBlock& data, const Geometry::Matrix<3, 4, float>& transform, MeshAnimationType type)
{
    auto mesh = std::make_shared<AnimatedPolygonMesh>();
    ReadDynamicsMeshGeometry(GetDataBlockInputHandle(data, GetCommonAttributes().DistributionMeshAttribute).asMesh(),
                             mesh->mesh);
    mesh->transform = transform;
    mesh->animationType = type;
    return mesh;
}

void DynamicsNodeBase::ResetSimulatorMeshesAndFields(MDataBlock& data)
{
    HairSimulatorBase* simulator = GetSimulator();
    if (simulator == nullptr)
    {
        return;
    }
    auto type = static_cast<MeshAnimationType>(GetBaseMeshAnimationType());
    const std::string command = "HvGetStackBaseShape " + ToMelStringLiteral(name().asChar());
    MStringArray shapes;
    HV_REQUIRE(MGlobal::executeCommand(MString(command.c_str()), shapes), "status");
    if (shapes.length() > 0)
    {
        type = GetMeshAnimationType(shapes[0]);
    }
    simulator->SetBaseMesh(ReadBaseMesh(data, GetWorldTransform(), type));

    forceFieldsDirty_ = true;
    SetForceFieldsClean(data);
    meshesDirty_ = true;
    SetMeshesClean(data);
}

std::vector<DynamicsNodeBase::MeshPointer> DynamicsNodeBase::GetConnectedCollisionMeshes(MDataBlock& data)
{
    std::vector<MObjectHandle> sources;
    return GatherCollisionMeshes(data, sources);
}

std::vector<DynamicsNodeBase::MeshPointer> DynamicsNodeBase::GatherCollisionMeshes(MDataBlock& data,
                                                                                   std::vector<MObjectHandle>& sources)
{
    const MObject& attribute = GetCommonAttributes().CollisionMeshesArrayAttribute;
    MArrayDataHandle meshArrayHandle = GetDataBlockInputArrayHandle(data, attribute);
    MStatus status;
    const unsigned meshCount = meshArrayHandle.elementCount(&status);
    HV_REQUIRE(status, "status");
    std::vector<MeshPointer> meshes;
    meshes.reserve(meshCount);
    TraverseConnectedArrayAttributeObjects(
        attribute,
        [&](const MObject& srcNode, unsigned position, unsigned logicalIndex)
        {
            ZANTIV_CHECK(position < meshCount);
            MDagPath path;
            if (!DynamicsElementReadable(MDagPath::getAPathTo(srcNode, path), "localStatus") ||
                !DynamicsElementReadable(meshArrayHandle.jumpToElement(logicalIndex), "localStatus"))
            {
                return false;
            }
            MStatus localStatus;
            const MDataHandle element = meshArrayHandle.inputValue(&localStatus);
            if (!DynamicsElementReadable(localStatus, "localStatus"))
            {
                return false;
            }
            auto mesh = std::make_shared<AnimatedPolygonMesh>();
            ReadDynamicsMeshGeometry(element.asMesh(), mesh->mesh);
            mesh->transform = ToXform3(element.geometryTransformMatrix());
            mesh->animationType = GetMeshAnimationType(path.fullPathName());
            meshes.push_back(std::move(mesh));
            sources.emplace_back(srcNode);
            return true;
        });
    return meshes;
}

std::vector<DynamicsNodeBase::FieldPointer> DynamicsNodeBase::GetConnectedForceFields()
{
    std::vector<FieldPointer> fields;
    TraverseConnectedArrayAttributeObjects(GetCommonAttributes().ForceFieldsAttribute,
                                           [&](const MObject& srcNode, unsigned, unsigned)
                                           {
                                               auto field = std::make_shared<ForceField>();
                                               if (field->SetField(srcNode))
                                               {
                                                   fields.push_back(std::move(field));
                                               }
                                               return true;
                                           });
    return fields;
}

bool DynamicsNodeBase::CollisionSourcesChanged(const std::vector<MObjectHandle>& sources) const
{
    return sources != collisionMeshSources_;
}

void DynamicsNodeBase::SetMeshesClean(MDataBlock& data)
{
    HairSimulatorBase* simulator = GetSimulator();
    if ((!meshesDirty_ && !meshSetChanged_) || simulator == nullptr)
    {
        return;
    }
    std::vector<MObjectHandle> sources;
    std::vector<MeshPointer> meshes = GatherCollisionMeshes(data, sources);
    // Another mesh in a place is a change of the set even when the count stays.
    if (meshes.size() != simulator->CollisionMeshes().size() || CollisionSourcesChanged(sources))
    {
        meshSetChanged_ = true;
    }
    if (typeId() == MTypeId(TypeIdBlock, HairDynamicsTypeNumber))
    {
        for (const MeshPointer& mesh : meshes)
        {
            mesh->animationType = MeshAnimationType::Animated;
        }
    }
    simulator->CollisionMeshes() = std::move(meshes);
    collisionMeshSources_ = std::move(sources);
    meshesDirty_ = false;
    MArrayDataHandle meshArrayHandle =
        GetDataBlockInputArrayHandle(data, GetCommonAttributes().CollisionMeshesArrayAttribute);
    SetMeshesClean(meshArrayHandle);
}

void DynamicsNodeBase::SetMeshesClean(MArrayDataHandle& meshArrayHandle)
{
    HV_REQUIRE(meshArrayHandle.setAllClean(), "meshArrayHandle.setAllClean()");
}

void DynamicsNodeBase::SetForceFieldsClean(MDataBlock& data)
{
    HairSimulatorBase* simulator = GetSimulator();
    if ((!forceFieldsDirty_ && !meshSetChanged_) || simulator == nullptr)
    {
        return;
    }
    std::vector<FieldPointer> fields = GetConnectedForceFields();
    if (fields.size() != simulator->ForceFields().size())
    {
        meshSetChanged_ = true;
    }
    simulator->ForceFields() = std::move(fields);
    forceFieldsDirty_ = false;
    MArrayDataHandle forceFieldsHandle = GetDataBlockInputArrayHandle(data, GetCommonAttributes().ForceFieldsAttribute);
    SetForceFieldsClean(forceFieldsHandle);
}

void DynamicsNodeBase::SetForceFieldsClean(MArrayDataHandle& forceFieldsHandle)
{
    HV_REQUIRE(forceFieldsHandle.setAllClean(), "forceFieldsHandle.setAllClean()");
}

void DynamicsNodeBase::UpdateTransforms(MDataBlock& data)
{
    HairSimulatorBase* simulator = GetSimulator();
    if (simulator == nullptr)
    {
        return;
    }
    if (const MeshPointer& baseMesh = simulator->GetBaseMesh())
    {
        if (baseMesh->animationType != MeshAnimationType::Static)
        {
            baseMesh->transform = GetWorldTransform();
        }
        if (baseMesh->animationType == MeshAnimationType::Deformed)
        {
            ReadDynamicsMeshGeometry(
                GetDataBlockInputHandle(data, GetCommonAttributes().DistributionMeshAttribute).asMesh(),
                baseMesh->mesh);
        }
    }
    const MObject& attribute = GetCommonAttributes().CollisionMeshesArrayAttribute;
    MArrayDataHandle meshArrayHandle = GetDataBlockInputArrayHandle(data, attribute);
    MStatus status;
    const unsigned meshCount = meshArrayHandle.elementCount(&status);
    HV_REQUIRE(status, "status");
    const std::vector<MeshPointer>& collisionMeshes = simulator->CollisionMeshes();
    std::size_t index = 0;
    TraverseConnectedArrayAttributeObjects(
        attribute,
        [&](const MObject&, unsigned position, unsigned logicalIndex)
        {
            ZANTIV_REQUIRE(position < meshCount, std::logic_error);
            ZANTIV_REQUIRE(index < collisionMeshes.size(), std::logic_error);
            if (!DynamicsElementReadable(meshArrayHandle.jumpToElement(logicalIndex), "status"))
            {
                return false;
            }
            MStatus elementStatus;
            const MDataHandle element = meshArrayHandle.inputValue(&elementStatus);
            if (!DynamicsElementReadable(elementStatus, "status"))
            {
                return false;
            }
            if (const MeshPointer& mesh = collisionMeshes[index])
            {
                mesh->transform = ToXform3(element.geometryTransformMatrix());
                ReadDynamicsMeshGeometry(element.asMesh(), mesh->mesh);
            }
            ++index;
            return true;
        });
    ZANTIV_REQUIRE(index == collisionMeshes.size(), std::logic_error);
}

void DynamicsNodeBase::UpdateBaseMesh(MDataBlock& data)
{
    HairSimulatorBase* simulator = GetSimulator();
    if (simulator == nullptr)
    {
        return;
    }
    MeshPointer mesh = simulator->GetBaseMesh();
    if (mesh == nullptr)
    {
        mesh = std::make_shared<AnimatedPolygonMesh>();
    }
    ReadDynamicsMeshGeometry(GetDataBlockInputHandle(data, GetCommonAttributes().DistributionMeshAttribute).asMesh(),
                             mesh->mesh);
    simulator->SetBaseMesh(std::move(mesh));
}

#undef HV_REQUIRE

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
