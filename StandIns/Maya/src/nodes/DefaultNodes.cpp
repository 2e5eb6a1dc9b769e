// The nodes every scene starts with: Maya's startup nodes (time, render settings, partitions, shading groups,
// lists) and cameras, and, in a new scene, the layers and the light linker that a scene file brings itself.
#include <maya/MPlug.h>

#include "StandIns/Maya/src/graph/DataObjects.h"
#include "StandIns/Maya/src/graph/PlugAccess.h"
#include "StandIns/Maya/src/graph/SelectionNames.h"
#include "StandIns/Maya/src/graph/Session.h"
#include "StandIns/Maya/src/nodes/TransformNode.h"

namespace MayaHost
{
namespace
{
struct NamedNode
{
    const char* type;
    const char* name;
};

/// Startup nodes: kept by file -new and -open, locked, and referred to by files as ":name".
constexpr NamedNode kStartupNodes[] = {
    {"time", "time1"},
    {"sequenceManager", "sequenceManager1"},
    {"hardwareRenderingGlobals", "hardwareRenderingGlobals"},
    {"partition", "renderPartition"},
    {"renderGlobalsList", "renderGlobalsList1"},
    {"defaultLightList", "defaultLightList1"},
    {"defaultShaderList", "defaultShaderList1"},
    {"postProcessList", "postProcessList1"},
    {"defaultRenderUtilityList", "defaultRenderUtilityList1"},
    {"defaultRenderingList", "defaultRenderingList1"},
    {"lightList", "lightList1"},
    {"defaultTextureList", "defaultTextureList1"},
    {"lambert", "lambert1"},
    {"particleCloud", "particleCloud1"},
    {"shadingEngine", "initialShadingGroup"},
    {"shadingEngine", "initialParticleSE"},
    {"materialInfo", "initialMaterialInfo"},
    {"shaderGlow", "shaderGlow1"},
    {"dof", "dof1"},
    {"renderGlobals", "defaultRenderGlobals"},
    {"renderQuality", "defaultRenderQuality"},
    {"resolution", "defaultResolution"},
    {"objectSet", "defaultLightSet"},
    {"objectSet", "defaultObjectSet"},
    {"viewColorManager", "defaultViewColorManager"},
    {"colorManagementGlobals", "defaultColorMgtGlobals"},
    {"hwRenderGlobals", "hardwareRenderGlobals"},
    {"partition", "characterPartition"},
    {"hwRenderGlobals", "defaultHardwareRenderGlobals"},
    {"ikSystem", "ikSystem"},
    {"hyperGraphInfo", "hyperGraphInfo"},
    {"hyperLayout", "hyperGraphLayout"},
    {"strokeGlobals", "strokeGlobals"},
};

/// The nodes file -new makes and a scene file brings itself.
constexpr NamedNode kNewSceneNodes[] = {
    {"lightLinker", "lightLinker1"},
    {"shapeEditorManager", "shapeEditorManager"},
    {"poseInterpolatorManager", "poseInterpolatorManager"},
    {"displayLayerManager", "layerManager"},
    {"displayLayer", "defaultLayer"},
    {"renderLayerManager", "renderLayerManager"},
    {"renderLayer", "defaultRenderLayer"},
};

/// The startup cameras: a perspective view and three orthographic ones, placed as Maya places them.
struct StartupCamera
{
    const char* name;
    double translate[3];
    double rotateDegrees[3];
    bool orthographic;
    double centerOfInterest;
    const char* viewFlag;
};

constexpr StartupCamera kCameras[] = {
    {"persp", {28, 21, 28}, {-27.938352729602379, 44.999999999999972, 0}, false, 44.82186966202994, "-p"},
    {"top", {0, 1000.1, 0}, {-90, 0, 0}, true, 1000.1, "-t"},
    {"front", {0, 0, 1000.1}, {0, 0, 0}, true, 1000.1, "-f"},
    {"side", {1000.1, 0, 0}, {0, 90, 0}, true, 1000.1, "-s"},
};

void SetNumber(Node& node, const char* attribute, double value)
{
    if (Attribute* a = node.findAttribute(attribute))
        WritePlug(MPlug(node.self(), WholeAttributePath(a)), NumericValue(MFnNumericData::kDouble, value));
}

void SetText(Node& node, const char* attribute, const std::string& text)
{
    Attribute* a = node.findAttribute(attribute);
    if (!a)
        return;
    auto data = std::make_shared<StringData>();
    data->text = text.c_str();
    Value value;
    value.data = data;
    WritePlug(MPlug(node.self(), WholeAttributePath(a)), value);
}

void CreateStartupCamera(Scene& scene, const StartupCamera& camera)
{
    MStatus status;
    NodePtr transform = scene.createNode("transform", camera.name, nullptr, &status);
    if (!transform)
        return;
    NodePtr shape = scene.createNode("camera", std::string(camera.name) + "Shape", transform.get(), &status);
    if (!shape)
        return;
    TransformChannels channels = ReadTransformChannels(*transform);
    for (int i = 0; i < 3; ++i)
    {
        channels.translate[i] = camera.translate[i];
        channels.rotate[i] = camera.rotateDegrees[i] * 3.14159265358979323846 / 180.0;
    }
    WriteTransformChannels(*transform, channels);
    SetNumber(*transform, "visibility", 0);
    SetNumber(*shape, "orthographic", camera.orthographic ? 1 : 0);
    SetNumber(*shape, "renderable", camera.orthographic ? 0 : 1);
    SetNumber(*shape, "centerOfInterest", camera.centerOfInterest);
    SetText(*shape, "imageName", camera.name);
    SetText(*shape, "depthName", std::string(camera.name) + "_depth");
    SetText(*shape, "maskName", std::string(camera.name) + "_mask");
    SetText(*shape, "homeCommand", std::string("viewSet ") + camera.viewFlag + " %camera");
    // Startup cameras can be neither deleted nor renamed; files refer to them as shared nodes.
    for (Node* node : {transform.get(), shape.get()})
    {
        node->lockedNode = true;
        node->shared = true;
    }
}

void Connect(Scene& scene, const std::string& source, const std::string& destination)
{
    MPlug from, to;
    if (ResolvePlugName(scene, source, from) && ResolvePlugName(scene, destination, to))
        scene.connect(from, to, false);
}
} // namespace

bool IsSceneManagerNode(const Node& node)
{
    for (const auto& perScene : kNewSceneNodes)
        if (node.name == perScene.name && node.type->name == perScene.type)
            return true;
    return false;
}

void CreateDefaultNodes(Scene& scene, bool newScene)
{
    MStatus status;
    for (const auto& startup : kStartupNodes)
        if (NodePtr node = scene.createNode(startup.type, startup.name, nullptr, &status))
        {
            node->isDefault = true;
            node->lockedNode = true;
        }
    for (const auto& camera : kCameras)
        CreateStartupCamera(scene, camera);
    if (!newScene)
        return;
    for (const auto& perScene : kNewSceneNodes)
        scene.createNode(perScene.type, perScene.name, nullptr, &status);
    Connect(scene, "layerManager.dli[0]", "defaultLayer.id");
    Connect(scene, "renderLayerManager.rlmi[0]", "defaultRenderLayer.rlid");
}

} // namespace MayaHost
