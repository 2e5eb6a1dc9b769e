#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/DynamicsNodeBase.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/PluginScripts.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MeshAccessHandle.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackQueries.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MelText.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"

#include "NativeTools/Log.h"
#include "Private/HairSimulatorBase.h"

#include <maya/MArrayDataHandle.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MGlobal.h>
#include <maya/MMatrix.h>
#include <maya/MStringArray.h>

#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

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

/// A mesh adapter that owns the read-only access it reads through.
struct OwnedMeshView
{
    explicit OwnedMeshView(const MObject& mesh)
        : access(mesh, true)
        , view(access.GetAccess())
    {
    }
    MeshAccessHandle access;
    PolygonMeshMaya view;
};

void AddCommonNumeric(MFnNumericAttribute& fn, MObject& attribute, const char* longName, const char* shortName,
                      MFnNumericData::Type type)
{
    MStatus status;
    attribute = fn.create(longName, shortName, type, 0.0, &status);
    HV_REQUIRE(status, "status");
}

int RunIntProcedure(const char* procedure, const MString& meshName)
{
    const std::string command = std::string(procedure) + " " + ToMelStringLiteral(meshName.asChar());
    int result = 0;
    HV_REQUIRE(MGlobal::executeCommand(MString(command.c_str()), result), command.c_str());
    return result;
}

} // namespace

void DynamicsNodeBase::CommonAttributes::Initialize(CommonAttributes& attributes, MFnNumericAttribute& numericAttribute,
                                                    MFnGenericAttribute& genericAttribute,
                                                    MFnMessageAttribute& messageAttribute,
                                                    MFnTypedAttribute& typedAttribute)
{
    for (const wchar_t* script : {L"HvMeshUtils.mel", L"AEDynamics.mel"})
    {
        if (!SourcePluginMelScript(script))
        {
            ZANTIV_LOG_WARNING(L"{} could not be sourced from the plug-in's scripts folder", script);
        }
    }
    StrandsPorts::Initialize(attributes.Ports, genericAttribute, messageAttribute, false);

    attributes.DistributionMeshAttribute = CreateDistributionMeshAttribute(typedAttribute);
    HV_REQUIRE(MPxNode::addAttribute(attributes.DistributionMeshAttribute),
               "addAttribute( DistributionMeshAttribute = CreateDistributionMeshAttribute( typedAttribute ) )");

    AddCommonNumeric(numericAttribute, attributes.PhysicsEngineCountAttribute, "physicsEngineCount", "pec",
                     MFnNumericData::kInt);
    HV_REQUIRE(numericAttribute.setWritable(false), "numericAttribute.setWritable( false )");
    HV_REQUIRE(numericAttribute.setStorable(false), "numericAttribute.setStorable( false )");
    HV_REQUIRE(numericAttribute.setCached(false), "numericAttribute.setCached( false )");
    HV_REQUIRE(numericAttribute.setInternal(true), "numericAttribute.setInternal( true )");
    HV_REQUIRE(MPxNode::addAttribute(attributes.PhysicsEngineCountAttribute),
               "addAttribute( PhysicsEngineCountAttribute )");

    AddCommonNumeric(numericAttribute, attributes.BaseMeshAnimTypeAttribute, "baseMeshAnimType", "bmat",
                     MFnNumericData::kInt);
    HV_REQUIRE(numericAttribute.setKeyable(false), "numericAttribute.setKeyable( false )");
    HV_REQUIRE(numericAttribute.setHidden(true), "numericAttribute.setHidden( true )");
    HV_REQUIRE(MPxNode::addAttribute(attributes.BaseMeshAnimTypeAttribute),
               "addAttribute( BaseMeshAnimTypeAttribute )");

    MStatus status;
    attributes.ForceFieldsAttribute = messageAttribute.create("forceFields", "ff", &status);
    HV_REQUIRE(status, "status");
    HV_REQUIRE(messageAttribute.setArray(true), "messageAttribute.setArray( true )");
    HV_REQUIRE(messageAttribute.setReadable(false), "messageAttribute.setReadable( false )");
    HV_REQUIRE(messageAttribute.setIndexMatters(false), "messageAttribute.setIndexMatters( false )");
    HV_REQUIRE(MPxNode::addAttribute(attributes.ForceFieldsAttribute), "addAttribute( ForceFieldsAttribute )");

    attributes.CollisionMeshesAttribute =
        typedAttribute.create("collisionMeshes", "gcm", MFnData::kMatrix, MObject::kNullObj, &status);
    HV_REQUIRE(status, "status");
    HV_REQUIRE(typedAttribute.setArray(true), "typedAttribute.setArray( true )");
    HV_REQUIRE(typedAttribute.setUsesArrayDataBuilder(true), "typedAttribute.setUsesArrayDataBuilder( true )");
    HV_REQUIRE(typedAttribute.setHidden(true), "typedAttribute.setHidden( true )");
    HV_REQUIRE(MPxNode::addAttribute(attributes.CollisionMeshesAttribute), "addAttribute( CollisionMeshesAttribute )");

    attributes.CollisionMeshesArrayAttribute =
        typedAttribute.create("collisionMeshArray", "cma", MFnData::kMesh, MObject::kNullObj, &status);
    HV_REQUIRE(status, "status");
    HV_REQUIRE(typedAttribute.setArray(true), "typedAttribute.setArray( true )");
    HV_REQUIRE(typedAttribute.setReadable(false), "typedAttribute.setReadable( false )");
    HV_REQUIRE(typedAttribute.setIndexMatters(false), "typedAttribute.setIndexMatters( false )");
    HV_REQUIRE(MPxNode::addAttribute(attributes.CollisionMeshesArrayAttribute),
               "addAttribute( CollisionMeshesArrayAttribute )");

    AddCommonNumeric(numericAttribute, attributes.HasRecordedDataAttribute, "hasRecordedData", "hrd",
                     MFnNumericData::kBoolean);
    HV_REQUIRE(numericAttribute.setKeyable(false), "numericAttribute.setKeyable( false )");
    HV_REQUIRE(numericAttribute.setHidden(true), "numericAttribute.setHidden( true )");
    HV_REQUIRE(MPxNode::addAttribute(attributes.HasRecordedDataAttribute), "addAttribute( HasRecordedDataAttribute )");

    for (const MObject* attribute : {&attributes.ForceFieldsAttribute, &attributes.CollisionMeshesAttribute,
                                     &attributes.CollisionMeshesArrayAttribute})
    {
        SetAffectsOutput(attributes, *attribute);
    }
}

void DynamicsNodeBase::CommonAttributes::SetAffectsOutput(const CommonAttributes& attributes,
                                                          const MObject& inputAttribute)
{
    HV_REQUIRE(StrandsPorts::SetAffectsOutput(attributes.Ports, inputAttribute),
               "Ports.SetAffectsOutput( inputAttribute )");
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
    return animated != 0 ? MeshAnimationType::TransformAnimated : MeshAnimationType::Static;
}

Geometry::Matrix<3, 4, float> DynamicsNodeBase::GetWorldTransform() const
{
    MMatrix matrix;
    GetStackShapeWorldMatrix(thisMObject(), matrix);
    return ToXform3(matrix);
}

void DynamicsNodeBase::ResetSimulatorMeshesAndFields(MDataBlock& data)
{
    if (GetSimulator() == nullptr)
    {
        return;
    }
    const CommonAttributes& attributes = GetCommonAttributes();
    auto type = static_cast<MeshAnimationType>(GetDataHandleValue<int>(data, attributes.BaseMeshAnimTypeAttribute));
    const std::string command = "HvGetStackBaseShape " + ToMelStringLiteral(name().asChar());
    MStringArray shapes;
    HV_REQUIRE(MGlobal::executeCommand(MString(command.c_str()), shapes), command.c_str());
    if (shapes.length() > 0)
    {
        type = GetMeshAnimationType(shapes[0]);
    }
    baseMesh_.mesh = GetDataBlockInputHandle(data, attributes.DistributionMeshAttribute).asMesh();
    baseMesh_.transform = GetWorldTransform();
    baseMesh_.animationType = type;

    // Force fields reach the simulators with the dynamics nodes that read them.
    forceFieldsDirty_ = true;
    meshesDirty_ = true;
    SetMeshesClean(data);
}

void DynamicsNodeBase::SetMeshesClean(MDataBlock& data)
{
    ::Zantiv::Hirsuvel::HairSimulatorBase* simulator = GetSimulator();
    if ((!meshesDirty_ && !meshSetChanged_) || simulator == nullptr)
    {
        return;
    }
    MArrayDataHandle elements = GetDataBlockInputArrayHandle(data, GetCommonAttributes().CollisionMeshesArrayAttribute);
    std::vector<std::shared_ptr<const ::Zantiv::Hirsuvel::IPolygonMeshSA>> meshes;
    for (unsigned i = 0; i < elements.elementCount(); ++i)
    {
        if (!elements.jumpToArrayElement(i))
        {
            continue;
        }
        const MObject mesh = elements.inputValue().asMesh();
        if (mesh.isNull())
        {
            continue;
        }
        const auto owner = std::make_shared<OwnedMeshView>(mesh);
        meshes.emplace_back(owner, &owner->view);
    }
    if (meshes.size() != simulator->CollisionMeshes().size())
    {
        meshSetChanged_ = true;
    }
    simulator->CollisionMeshes() = std::move(meshes);
    meshesDirty_ = false;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
