#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/HairAndGuidesShapeSubSceneOverride.h"

#include "NativeTools/Log.h"
#include "NativeTools/ProfileTarget.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Fnv1aHash.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShapeReaders.h"

#include <GL/glew.h>

#include <maya/M3dView.h>
#include <maya/MAnimControl.h>
#include <maya/MDagPathArray.h>
#include <maya/MFnDagNode.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MObjectArray.h>
#include <maya/MPlug.h>
#include <maya/MPlugArray.h>
#include <maya/MPxData.h>
#include <maya/MShaderManager.h>
#include <maya/MViewport2Renderer.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using namespace MHWRender;

namespace
{

constexpr const char* ProfileComponentName = "SubSceneOverride";
const MString OverlayItemName("overlayItem");

/// The blend mode of the overlay last updated; read by the overlay's draw callbacks.
std::atomic<int> OverlayBlendMode{0};

/// The overlay: the vertex colour with the opacity as alpha (blend mode 0), or a mix from white toward seven times
/// the colour by the opacity.
const char* const OverlayEffect = R"(
uniform mat4 gWVPXf : WorldViewProjection;
uniform float opacity = 1.0;
uniform int blendMode = 0;

attribute VertexInput
{
    vec3 inPosition : POSITION;
    vec3 inColor : TEXCOORD0;
};

attribute VertexOutput
{
    vec3 color;
};

attribute PixelOutput
{
    vec4 outColor : COLOR0;
};

GLSLShader OverlayVertex
{
    void main()
    {
        color = inColor;
        gl_Position = gWVPXf * vec4(inPosition, 1.0);
    }
}

GLSLShader OverlayPixel
{
    void main()
    {
        if (blendMode == 0)
            outColor = vec4(color, opacity);
        else
            outColor = vec4(mix(vec3(1.0), 7.0 * color, opacity), 1.0);
    }
}

technique Main
{
    pass P0
    {
        VertexShader (in VertexInput, out VertexOutput) = OverlayVertex;
        PixelShader (in VertexOutput, out PixelOutput) = OverlayPixel;
    }
}
)";

void OverlayPreDraw(MDrawContext&, const MRenderItemList&, MShaderInstance*)
{
    if (OverlayBlendMode.load() == 1)
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void OverlayPostDraw(MDrawContext&, const MRenderItemList&, MShaderInstance*)
{
    if (OverlayBlendMode.load() == 1)
    {
        glDisable(GL_BLEND);
    }
}

/// A hash of the 16 values of the matrix, row by row.
std::uint64_t MatrixSignature(const MMatrix& m)
{
    std::uint64_t h = 0;
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            const double value = m(r, c);
            const std::uint64_t x = Fnv1aHash(&value, sizeof(value));
            h ^= x + 0x9e3779b9 + (h << 6) + (h >> 2);
        }
    }
    return h;
}

/// The shape's object-to-view matrix for its first path; false without a path.
bool ObjectToView(const MObject& shape, MDagPath& path, MMatrix& matrix)
{
    MStatus status;
    MFnDagNode node(shape, &status);
    if (!status || !node.getPath(path))
    {
        return false;
    }
    MMatrix view;
    M3dView::active3dView().modelViewMatrix(view);
    matrix = path.inclusiveMatrix() * view;
    return true;
}

template <class T, class Read>
T ReadPlug(const MObject& node, const char* name, T fallback, Read read)
{
    MStatus status;
    MPlug plug = MFnDependencyNode(node).findPlug(name, true, &status);
    return status && !plug.isNull() ? read(plug) : fallback;
}

bool IsFloatOfDimension(const MVertexBufferDescriptor& d, int dimension)
{
    return d.dataType() == MGeometry::kFloat && d.dimension() == dimension;
}

} // namespace

const MString HairAndGuidesShapeSubSceneOverride::Classification("drawdb/subscene/GuidesShape");
const MString HairAndGuidesShapeSubSceneOverride::RegistrantId("HairAndGuidesShapeSubSceneOverride");

MPxSubSceneOverride* HairAndGuidesShapeSubSceneOverride::Creator(const MObject& shape)
{
    return new HairAndGuidesShapeSubSceneOverride(shape);
}

HairAndGuidesShapeSubSceneOverride::HairAndGuidesShapeSubSceneOverride(const MObject& shape,
                                                                       RefreshLimiter::Clock clock)
    : MPxSubSceneOverride(shape)
    , GuidesShapeOverrideLogic(shape)
    , shape_(shape)
    , buffers_(clock)
    , cameraLimiter_(60, clock)
    , rebuildLimiter_(30, clock)
{
    common_.pointVertexCount_ = 1;
    if (IHairShapeReaders* readers = GetHairShapeReaders(shape_))
    {
        readers->GetProfileTarget().SetActiveComponent(ProfileComponentName, static_cast<IActiveComponent*>(this));
    }
}

HairAndGuidesShapeSubSceneOverride::~HairAndGuidesShapeSubSceneOverride()
{
    if (IHairShapeReaders* readers = GetHairShapeReaders(shape_))
    {
        readers->GetProfileTarget().SetActiveComponent(ProfileComponentName, static_cast<IActiveComponent*>(nullptr));
    }
    buffers_.ReleaseBuffers();
    MRenderer* renderer = MRenderer::theRenderer();
    const MShaderManager* shaders = renderer != nullptr ? renderer->getShaderManager() : nullptr;
    if (shaders != nullptr)
    {
        for (MShaderInstance** shader : {&surfaceShader_, &overlayShader_, &fallbackShader_})
        {
            shaders->releaseShader(*shader);
            *shader = nullptr;
        }
    }
}

DrawAPI HairAndGuidesShapeSubSceneOverride::supportedDrawAPIs() const
{
    return kAllDevices;
}

int HairAndGuidesShapeSubSceneOverride::GetOverlayBlendMode()
{
    return OverlayBlendMode.load();
}

bool HairAndGuidesShapeSubSceneOverride::UsesGpu() const
{
    return settings_.gpuMode && program_.IsReady();
}

bool HairAndGuidesShapeSubSceneOverride::requiresUpdate(const MSubSceneContainer& container, const MFrameContext&) const
{
    // The view signature and the camera-driven compute pass are this override's own state, kept across frames.
    return const_cast<HairAndGuidesShapeSubSceneOverride*>(this)->CheckUpdate(container);
}

bool HairAndGuidesShapeSubSceneOverride::CheckUpdate(const MSubSceneContainer& container)
{
    IHairShapeReaders* readers = GetHairShapeReaders(shape_);
    if (readers == nullptr || readers->IsBeingRendered())
    {
        return false;
    }
    MDagPath path;
    MMatrix objectToView;
    const bool hasView = ObjectToView(shape_, path, objectToView);
    const std::uint64_t previous = viewSignature_;
    if (hasView)
    {
        viewSignature_ = MatrixSignature(objectToView);
    }
    // The first update also records the view, so that the next frame of a still camera is no camera move.
    if (container.count() == 0)
    {
        return true;
    }
    if (!hasView)
    {
        return false;
    }
    const double time = MAnimControl::currentTime().value();
    const bool timeChanged = !(time == buffers_.GetLastTime());
    const bool unchanged = viewSignature_ == previous;
    const bool result = unchanged || timeChanged || !cameraMoved_;
    if (!unchanged && !timeChanged)
    {
        if (UsesGpu() && settings_.cameraFacingHair && buffers_.GetRibbonVertexCountOfLastFill() != 0 &&
            cameraLimiter_.IsDue())
        {
            std::array<float, 3> viewPoint{};
            GetViewPoint(path, viewPoint);
            buffers_.DispatchComputeShader(program_, buffers_.GetVertexCountOfLastFill(), viewPoint,
                                           settings_.cameraFacingHair, settings_.cameraFacingNormals);
            cameraLimiter_.MarkRefreshed();
            ++cameraDispatches_;
        }
        cameraMoved_ = true;
    }
    return result;
}

bool HairAndGuidesShapeSubSceneOverride::GetViewPoint(const MDagPath& path, std::array<float, 3>& viewPoint) const
{
    MMatrix view;
    if (!M3dView::active3dView().modelViewMatrix(view))
    {
        return false;
    }
    const MMatrix inverse = (path.inclusiveMatrix() * view).inverse();
    viewPoint = {float(inverse(3, 0)), float(inverse(3, 1)), float(inverse(3, 2))};
    return true;
}

bool HairAndGuidesShapeSubSceneOverride::IsGuidesMode() const
{
    IHairShapeReaders* readers = GetHairShapeReaders(shape_);
    MPxData* input = readers != nullptr ? readers->GetInputHairData() : nullptr;
    return !IsNodeOfType(shape_, HairShapeTypeNumber) || input == nullptr || input->typeId() != HairDataTypeId();
}

HairAndGuidesShapeSubSceneOverride::ShapeSettings HairAndGuidesShapeSubSceneOverride::ReadSettings() const
{
    // Read through plugs: a missing or unreadable attribute keeps its default (nothing is thrown while drawing).
    ShapeSettings s;
    s.overlayBlendMode =
        ReadPlug<int>(shape_, "hvDisplayOverlayBlendMode", 0, [](const MPlug& p) { return int(p.asShort()); });
    s.overlayOpacity = ReadPlug<float>(shape_, "hvDisplayOverlay", 0.0f, [](const MPlug& p) { return p.asFloat(); });
    s.gpuMode = ReadPlug<int>(shape_, "hvHairDisplayMode", 0, [](const MPlug& p) { return int(p.asShort()); }) == 2;
    s.cameraFacingNormals =
        ReadPlug<bool>(shape_, "hvCameraFacingNormals", false, [](const MPlug& p) { return p.asBool(); });
    s.cameraFacingHair = ReadPlug<bool>(shape_, "hvCameraFacingHair", true, [](const MPlug& p) { return p.asBool(); });
    return s;
}

void HairAndGuidesShapeSubSceneOverride::FirstUpdate(const MShaderManager& shaders)
{
    firstUpdate_ = false;
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK)
    {
        ZANTIV_LOG_WARNING("The OpenGL entry points of the GPU hair display could not be loaded");
    }
    else
    {
        program_.CreateComputeShader();
    }
    overlayShader_ = shaders.getEffectsBufferShader(OverlayEffect, unsigned(std::strlen(OverlayEffect)), "Main",
                                                    nullptr, 0, false, OverlayPreDraw, OverlayPostDraw);
    if (overlayShader_ == nullptr)
    {
        ZANTIV_LOG_WARNING("The hair overlay shader could not be built; no overlay is drawn");
    }
}

void HairAndGuidesShapeSubSceneOverride::update(MSubSceneContainer& container, const MFrameContext&)
{
    MRenderer* renderer = MRenderer::theRenderer();
    const MShaderManager* shaders = renderer != nullptr ? renderer->getShaderManager() : nullptr;
    IHairShapeReaders* readers = GetHairShapeReaders(shape_);
    MDagPath path;
    MStatus status;
    MFnDagNode node(shape_, &status);
    if (shaders == nullptr || readers == nullptr || readers->IsBeingRendered() || !status || !node.getPath(path))
    {
        return;
    }
    ++updates_;
    RenderItemSequence items;
    MSubSceneContainer::Iterator* it = container.getIterator();
    while (MRenderItem* item = it->next())
    {
        items.push_back(item);
    }
    it->destroy();
    const std::size_t existing = items.size();

    const bool guides = IsGuidesMode();
    if (guides != common_.isGuides_)
    {
        common_.Reset();
        common_.pointVertexCount_ = 1;
        common_.isGuides_ = guides;
    }
    currentHair_ = readers->GetOutputHair();
    bounds_ = MBoundingBox();
    if (currentHair_ != nullptr)
    {
        const auto box = currentHair_->GetBoundingBox();
        if (!box.isEmpty())
        {
            bounds_ = MBoundingBox(MPoint(box.min()[0], box.min()[1], box.min()[2]),
                                   MPoint(box.max()[0], box.max()[1], box.max()[2]));
        }
    }
    settings_ = ReadSettings();
    OverlayBlendMode = settings_.overlayBlendMode;
    if (firstUpdate_)
    {
        FirstUpdate(*shaders);
    }
    if (settings_.gpuMode && !program_.IsReady() && !loggedGpuFallback_)
    {
        loggedGpuFallback_ = true;
        ZANTIV_LOG_WARNING("The GPU hair display is not available here; the hair is drawn as CPU ribbons");
    }
    const std::uint64_t stamp = currentHair_ != nullptr ? currentHair_->GetInstanceNumber() : 0;
    bool rebuild = existing == 0 || (rebuildLimiter_.IsDue() &&
                                     (stamp != lastHairStamp_ || UsesGpu() != buffers_.GetGpuModeOfLastFill()));
    if (guides)
    {
        GuidesShapeOverrideLogic::updateDG(common_, GetSurfaceShape(shape_));
        GuidesShapeOverrideLogic::updateRenderItems(common_, path, items);
        buffers_.PopulateGuideBuffers(common_, *this);
        buffers_.ForgetHairFill();
    }
    else
    {
        rebuild = UpdateHairItems(path, items, *shaders, rebuild);
    }
    AssociateBuffers(items, bounds_);
    for (std::size_t i = existing; i < items.size(); ++i)
    {
        container.add(items[i]);
    }
    if (rebuild)
    {
        MRenderer::setLightsAndShadowsDirty();
        M3dView::active3dView().refresh(false, false);
    }
    // A change the limiter held back stays pending: the stamp is recorded only once it is drawn.
    if (rebuild || guides)
    {
        lastHairStamp_ = stamp;
    }
    currentHair_ = nullptr;
}

bool HairAndGuidesShapeSubSceneOverride::UpdateHairItems(const MDagPath& path, RenderItemSequence& items,
                                                         const MShaderManager& shaders, bool rebuild)
{
    if (cameraMoved_ && !UsesGpu())
    {
        for (const int slot : {HairDisplayBuffers::Positions, HairDisplayBuffers::Normals, HairDisplayBuffers::Tangents,
                               HairDisplayBuffers::Bitangents})
        {
            buffers_.Vertex(slot).CopyToSecondBuffer();
        }
    }
    MRenderItem* shaded = FindOrCreateRenderItem(
        items, shaders, HairAndGuidesShapeCommon::ShadedItemName, MGeometry::kTriangles,
        MGeometry::DrawMode(MGeometry::kShaded | MGeometry::kTextured), MRenderItem::sDormantFilledDepthPriority);
    if (shaded != nullptr && UpdateSurfaceShader(path, *shaded, shaders))
    {
        rebuild = true;
        buffers_.ForceFullRefill();
    }
    // The visibility pass runs before the items are set up, so that a first rebuild already shows ribbons.
    const bool refill = rebuild && currentHair_ != nullptr;
    if (refill)
    {
        buffers_.PrepareStrandVisibility(currentHair_, MAnimControl::currentTime().value(), common_);
    }
    GuidesShapeOverrideLogic::updateRenderItems(common_, path, items);
    UpdateOverlayItem(path, items);
    if (refill)
    {
        cameraMoved_ = false;
        HairFillSettings fill;
        fill.gpuMode = UsesGpu();
        fill.cameraFacingHair = settings_.cameraFacingHair;
        fill.cameraFacingNormals = settings_.cameraFacingNormals;
        fill.parallel = GetParallelEvaluation();
        GetViewPoint(path, fill.viewPoint);
        buffers_.PopulateHairBuffers(*currentHair_, fill, &program_);
        rebuildLimiter_.MarkRefreshed();
        ++rebuilds_;
    }
    buffers_.ForgetGuideFill();
    return rebuild;
}

bool HairAndGuidesShapeSubSceneOverride::UpdateSurfaceShader(const MDagPath& path, MRenderItem& shaded,
                                                             const MShaderManager& shaders)
{
    const MObject node = FindSurfaceShaderNode();
    if (node == surfaceShaderNode_ && shaded.getShader() != nullptr)
    {
        return false;
    }
    MShaderInstance* shader = node.isNull() ? nullptr : shaders.getShaderFromNode(node, path);
    if (shader == nullptr && fallbackShader_ == nullptr)
    {
        fallbackShader_ = shaders.getStockShader(MShaderManager::k3dDefaultMaterialShader);
    }
    shaded.setShader(shader != nullptr ? shader : fallbackShader_);
    // The item holds its own reference; the previous surface shader is given back.
    shaders.releaseShader(surfaceShader_);
    surfaceShader_ = shader;
    surfaceShaderNode_ = node;
    return true;
}

MObject HairAndGuidesShapeSubSceneOverride::FindSurfaceShaderNode() const
{
    MObjectArray sets, components;
    if (!MFnDagNode(shape_).getConnectedSetsAndMembers(0, sets, components, true))
    {
        return MObject();
    }
    for (unsigned int i = 0; i < sets.length(); ++i)
    {
        MStatus status;
        MPlug plug = MFnDependencyNode(sets[i]).findPlug("surfaceShader", true, &status);
        MPlugArray sources;
        if (status && plug.isDestination() && plug.connectedTo(sources, true, false) && sources.length() > 0 &&
            !sources[0].node().isNull())
        {
            return sources[0].node();
        }
    }
    return MObject();
}

void HairAndGuidesShapeSubSceneOverride::UpdateOverlayItem(const MDagPath& path, RenderItemSequence& items)
{
    if (settings_.overlayOpacity <= 0.01f || overlayShader_ == nullptr)
    {
        return;
    }
    MRenderItem* item = nullptr;
    for (MRenderItem* candidate : items)
    {
        if (candidate->name() == OverlayItemName)
        {
            item = candidate;
        }
    }
    if (item == nullptr)
    {
        item = MRenderItem::Create(OverlayItemName, MRenderItem::NonMaterialSceneItem, MGeometry::kTriangles);
        items.push_back(item);
    }
    overlayShader_->setParameter("blendMode", settings_.overlayBlendMode);
    overlayShader_->setParameter("opacity", settings_.overlayOpacity);
    item->setDrawMode(MGeometry::DrawMode(MGeometry::kShaded | MGeometry::kTextured));
    item->enable(true);
    item->castsShadows(false);
    item->receivesShadows(false);
    item->setSupportsAdvancedTransparency(true);
    item->setExcludedFromPostEffects(true);
    item->depthPriority(MRenderItem::sActivePointDepthPriority);
    item->setShader(overlayShader_);
    const MMatrix matrix = path.inclusiveMatrix();
    item->setMatrix(&matrix);
}

void HairAndGuidesShapeSubSceneOverride::AssociateBuffers(RenderItemSequence& items, const MBoundingBox& bounds)
{
    int channel2D = 0, channel3D = 0;
    for (MRenderItem* item : items)
    {
        if (item->getShader() == nullptr)
        {
            continue;
        }
        MVertexBufferArray array;
        if (!AddVertexBuffers(*item, array, channel2D, channel3D))
        {
            continue;
        }
        if (MIndexBuffer* indices = ChooseIndexBuffer(*item))
        {
            setGeometryForRenderItem(*item, array, *indices, &bounds);
        }
    }
}

bool HairAndGuidesShapeSubSceneOverride::AddVertexBuffers(MRenderItem& item, MVertexBufferArray& array, int& channel2D,
                                                          int& channel3D)
{
    MVertexBufferDescriptorList required;
    item.getShader()->requiredVertexBuffers(required);
    const bool overlay = item.name() == OverlayItemName;
    const int lastChannel = std::max(buffers_.GetTextureChannelCount() - 1, 0);
    const auto drawn = [&](int slot) { return buffers_.Vertex(slot).GetDrawnBuffer(); };
    const auto fails = [&](const char* check)
    {
        // Reported, and the item is left without geometry: nothing is thrown while drawing.
        ZANTIV_LOG_ERROR("{} failed for the item \"{}\" of the hair display", check, item.name().asChar());
        return false;
    };
    for (int k = 0; k < required.length(); ++k)
    {
        MVertexBufferDescriptor d;
        required.getDescriptor(k, d);
        switch (d.semantic())
        {
        case MGeometry::kPosition:
        case MGeometry::kNormal:
        case MGeometry::kTangent:
        case MGeometry::kBitangent:
        {
            if (!IsFloatOfDimension(d, 3))
            {
                return fails("dataType == MGeometry::kFloat && dimension == 3");
            }
            const MGeometry::Semantic s = d.semantic();
            const int slot = s == MGeometry::kPosition
                                 ? (buffers_.GetGuidePointTotalOfLastFill() != 0 ? HairDisplayBuffers::GuidePositions
                                                                                 : HairDisplayBuffers::Positions)
                             : s == MGeometry::kNormal  ? HairDisplayBuffers::Normals
                             : s == MGeometry::kTangent ? HairDisplayBuffers::Tangents
                                                        : HairDisplayBuffers::Bitangents;
            const char* name = s == MGeometry::kPosition  ? "positions"
                               : s == MGeometry::kNormal  ? "normals"
                               : s == MGeometry::kTangent ? "tangents"
                                                          : "bitangents";
            array.addBuffer(name, drawn(slot));
            break;
        }
        case MGeometry::kColor:
            if (!IsFloatOfDimension(d, 4))
            {
                return fails("dataType == MGeometry::kFloat && dimension == 4");
            }
            array.addBuffer("colors",
                            drawn(overlay && common_.pointVertexCount_ == 2 ? HairDisplayBuffers::OverlayColors
                                                                            : HairDisplayBuffers::GuideColors));
            break;
        case MGeometry::kTexture:
            if (overlay)
            {
                if (d.dataType() != MGeometry::kFloat || (d.dimension() != 4 && d.dimension() != 3))
                {
                    return fails("dataType == MGeometry::kFloat && (dimension == 4 || dimension == 3 )");
                }
                array.addBuffer("col", drawn(HairDisplayBuffers::OverlayColors));
                break;
            }
            if (d.dimension() <= 0 || d.dimension() >= 4)
            {
                return fails("dimension > 0 && dimension < 4");
            }
            if (d.dimension() == 2)
            {
                array.addBuffer("uv2D", drawn(HairDisplayBuffers::Texture2D + channel2D));
                channel2D = std::min(channel2D + 1, lastChannel);
            }
            else if (d.dimension() == 3)
            {
                if (currentHair_ != nullptr)
                {
                    buffers_.FillTexture3DChannel(*currentHair_, channel3D);
                }
                array.addBuffer("uv3D", drawn(HairDisplayBuffers::Texture3D + channel3D));
                channel3D = std::min(channel3D + 1, lastChannel);
            }
            break;
        default:
            break;
        }
    }
    return true;
}

MIndexBuffer* HairAndGuidesShapeSubSceneOverride::ChooseIndexBuffer(const MRenderItem& item)
{
    const MString name = item.name();
    int slot = -1;
    switch (item.primitive())
    {
    case MGeometry::kPoints:
        slot = !common_.isGuides_ ? HairDisplayBuffers::PointTicks
               : name == HairAndGuidesShapeCommon::NonActiveControlPointItemName
                   ? HairDisplayBuffers::NonActiveControlPoints
               : name == HairAndGuidesShapeCommon::ActiveControlPointItemName ? HairDisplayBuffers::ActiveControlPoints
               : name == HairAndGuidesShapeCommon::ActiveControlPointInfluenceItemName
                   ? HairDisplayBuffers::ControlPointInfluence
                   : HairDisplayBuffers::PointTicks;
        break;
    case MGeometry::kLines:
        if (common_.pointVertexCount_ == 1 && common_.isGuides_)
        {
            slot = HairDisplayBuffers::GuideLines;
        }
        else if (common_.pointVertexCount_ == 2)
        {
            slot = HairDisplayBuffers::RibbonLines;
        }
        break;
    case MGeometry::kTriangles:
        if (common_.pointVertexCount_ == 2 &&
            (name == HairAndGuidesShapeCommon::ShadedItemName || name == OverlayItemName))
        {
            slot = HairDisplayBuffers::RibbonTriangles;
        }
        break;
    default:
        break;
    }
    return slot < 0 ? nullptr : buffers_.Index(slot).GetBuffer();
}

bool HairAndGuidesShapeSubSceneOverride::furtherUpdateRequired(const MFrameContext&)
{
    return false;
}

bool HairAndGuidesShapeSubSceneOverride::getSelectionPath(const MRenderItem&, MDagPath& dagPath) const
{
    MStatus status;
    MFnDagNode node(shape_, &status);
    return status && node.getPath(dagPath) == MS::kSuccess;
}

bool HairAndGuidesShapeSubSceneOverride::getInstancedSelectionPath(const MRenderItem&,
                                                                   const MIntersection& intersection,
                                                                   MDagPath& dagPath) const
{
    MDagPathArray paths;
    MStatus status;
    MFnDagNode node(shape_, &status);
    if (!status || !node.getAllPaths(paths) || paths.length() == 0)
    {
        return false;
    }
    if (paths.length() == 1 || intersection.instanceID() == -1)
    {
        dagPath = paths[0];
        return true;
    }
    // The view's isolate-select filter, which would tell the instance apart, is not available here.
    return false;
}

void HairAndGuidesShapeSubSceneOverride::updateSelectionGranularity(const MDagPath& path,
                                                                    MSelectionContext& selectionContext)
{
    if (common_.isGuides_)
    {
        GuidesShapeOverrideLogic::UpdateSelectionGranularity(common_, path, selectionContext);
    }
}

std::int64_t HairAndGuidesShapeSubSceneOverride::GetValue(std::int32_t id, void*)
{
    if (id != 2)
    {
        return -1;
    }
    return common_.GetMemoryUsage() + GuidesShapeOverrideLogic::GetMemoryUsage() + buffers_.GetMemoryUsage();
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
