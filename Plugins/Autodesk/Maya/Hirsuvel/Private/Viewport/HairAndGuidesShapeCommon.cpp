#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/HairAndGuidesShapeCommon.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShapeReaders.h"

#include <maya/MHWGeometryUtilities.h>
#include <maya/MSelectionMask.h>

#include <algorithm>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using namespace MHWRender;

const MString HairAndGuidesShapeCommon::ShadedItemName("shaded");
const MString HairAndGuidesShapeCommon::WireframeConstColorItemName("wireframeConstColor");
const MString HairAndGuidesShapeCommon::WireframeColorPerVertexItemName("wireframeColorPerVertex");
const MString HairAndGuidesShapeCommon::NonActiveControlPointItemName("nonActiveCP");
const MString HairAndGuidesShapeCommon::ActiveControlPointItemName("activeCP");
const MString HairAndGuidesShapeCommon::ActiveControlPointInfluenceItemName("activeCPInfluence");
const MString HairAndGuidesShapeCommon::VertexTicksItemName("vertexTicks");

namespace
{

using Common = HairAndGuidesShapeCommon;

/// The items UpdateRenderItems sets, found or made in this update.
struct DisplayItems
{
    MRenderItem* shaded = nullptr;
    MRenderItem* constWire = nullptr;
    MRenderItem* colorWire = nullptr;
    MRenderItem* nonActivePoints = nullptr;
    MRenderItem* activePoints = nullptr;
    MRenderItem* influencePoints = nullptr;
};

const MColor Black(0.0f, 0.0f, 0.0f, 1.0f);

template <class T>
std::int64_t CapacityBytes(const std::vector<T>& list)
{
    return std::int64_t(list.capacity() * sizeof(T));
}

/// The material assigned to the shape: the shader of the first "StandardShadedItem" that has one.
const MShaderInstance* FindAssignedMaterial(const RenderItemSequence& items)
{
    for (const MRenderItem* item : items)
    {
        if (item != nullptr && item->name() == "StandardShadedItem" && item->getShader() != nullptr)
        {
            return item->getShader();
        }
    }
    return nullptr;
}

DisplayItems FindOrCreateItems(Common& common, RenderItemSequence& items, const MShaderManager& shaders)
{
    DisplayItems found;
    if (common.pointVertexCount_ >= 2)
    {
        const bool existed =
            std::find_if(items.begin(), items.end(),
                         [](const MRenderItem* item) { return item->name() == Common::ShadedItemName; }) != items.end();
        found.shaded = FindOrCreateRenderItem(items, shaders, Common::ShadedItemName, MGeometry::kTriangles,
                                              MGeometry::DrawMode(MGeometry::kShaded | MGeometry::kTextured),
                                              MRenderItem::sDormantFilledDepthPriority);
        const MShaderInstance* material = existed ? nullptr : FindAssignedMaterial(items);
        if (material != nullptr)
        {
            found.shaded->setShader(material);
        }
    }
    found.constWire = FindOrCreateRenderItem(items, shaders, Common::WireframeConstColorItemName, MGeometry::kLines,
                                             common.pointVertexCount_ < 2 ? MGeometry::kAll : MGeometry::kWireframe,
                                             MRenderItem::sDormantWireDepthPriority);
    found.colorWire = FindOrCreateRenderItem(items, shaders, Common::WireframeColorPerVertexItemName, MGeometry::kLines,
                                             MGeometry::kAll, MRenderItem::sDormantWireDepthPriority);
    found.nonActivePoints =
        FindOrCreateRenderItem(items, shaders, Common::NonActiveControlPointItemName, MGeometry::kPoints,
                               MGeometry::kAll, MRenderItem::sDormantPointDepthPriority);
    found.activePoints = FindOrCreateRenderItem(items, shaders, Common::ActiveControlPointItemName, MGeometry::kPoints,
                                                MGeometry::kAll, MRenderItem::sDormantPointDepthPriority);
    found.influencePoints =
        FindOrCreateRenderItem(items, shaders, Common::ActiveControlPointInfluenceItemName, MGeometry::kPoints,
                               MGeometry::kAll, MRenderItem::sActivePointDepthPriority);
    return found;
}

/// The wire colour of a dormant-like status: Maya's for dormant, the fixed one of the templated and affected ones.
MColor DormantWireColor(DisplayStatus status, const MColor& mayaWire)
{
    const HairDisplayColors& colors = GetHairDisplayColors();
    switch (status)
    {
    case kTemplate:
        return colors.templatedWire;
    case kActiveTemplate:
        return colors.activeTemplatedWire;
    case kActiveAffected:
        return colors.activeAffectedWire;
    default:
        return mayaWire;
    }
}

void SetStrandItems(Common& common, const DisplayItems& items, DisplayStatus status, const MColor& mayaWire)
{
    const HairDisplayColors& colors = GetHairDisplayColors();
    const bool hair = !common.isGuides_;
    const bool guides = common.isGuides_;
    const float width = common.lineWidth_;
    switch (status)
    {
    case kActive:
    case kLead:
    {
        const MColor& wire = status == kLead ? colors.leadWire : colors.activeWire;
        SetRenderItemAppearance(items.shaded, hair, Black, 0.0f);
        items.constWire->setDrawMode(MGeometry::kAll);
        SetRenderItemAppearance(items.constWire, true, wire, width);
        SetRenderItemAppearance(items.colorWire, false, wire, width);
        common.baseColor_ = wire;
        common.frozenColor_ = colors.frozenStrands;
        common.activeStrandColor_ = colors.activeStrands;
        break;
    }
    case kHilite:
    case kActiveComponent:
        SetRenderItemAppearance(items.shaded, hair, Black, 0.0f);
        SetRenderItemAppearance(items.constWire, hair, colors.componentEditWire, width);
        items.colorWire->setSelectionMask(MSelectionMask(MSelectionMask::kSelectComponentsMask));
        SetRenderItemAppearance(items.colorWire, guides, colors.componentEditWire, width);
        common.baseColor_ = colors.componentEditWire;
        common.frozenColor_ = colors.frozenStrands;
        common.activeStrandColor_ = colors.activeStrands;
        break;
    case kDormant:
    case kTemplate:
    case kActiveTemplate:
    case kActiveAffected:
    {
        const MColor wire = DormantWireColor(status, mayaWire);
        SetRenderItemAppearance(items.shaded, hair, Black, 0.0f);
        SetRenderItemAppearance(items.constWire, hair, wire, width);
        SetRenderItemAppearance(items.colorWire, guides, wire, width);
        common.baseColor_ = wire;
        break;
    }
    default:
        SetRenderItemAppearance(items.shaded, false, Black, 0.0f);
        SetRenderItemAppearance(items.constWire, false, Black, 0.0f);
        SetRenderItemAppearance(items.colorWire, false, Black, 0.0f);
        break;
    }
}

void SetControlPointItems(const Common& common, const DisplayItems& items, DisplayStatus status, bool templated)
{
    const HairDisplayColors& colors = GetHairDisplayColors();
    const bool editing = status == kHilite || status == kActiveComponent;
    const bool shown = editing && common.isGuides_ && !templated;
    const bool active = shown && !common.activeControlPoints_.empty();
    const float size = 2.0f * common.lineWidth_;
    SetRenderItemAppearance(items.nonActivePoints, shown && !common.nonActiveControlPoints_.empty(),
                            colors.nonActiveControlPoints, size);
    SetRenderItemAppearance(items.activePoints, active, colors.activeControlPoints, size);
    SetRenderItemAppearance(items.influencePoints, active, colors.controlPointInfluence, 4.0f);
}

} // namespace

const HairDisplayColors& GetHairDisplayColors()
{
    static const HairDisplayColors colors{
        MColor(0.263f, 1.0f, 0.639f, 1.0f), MColor(1.0f, 1.0f, 1.0f, 1.0f), MColor(0.5f, 0.0f, 1.0f, 1.0f),
        MColor(0.45f, 0.45f, 0.45f, 1.0f),  MColor(1.0f, 0.5f, 0.5f, 1.0f), MColor(0.3f, 0.3f, 0.3f, 1.0f),
        MColor(1.0f, 0.0f, 0.0f, 1.0f),     MColor(0.0f, 0.0f, 1.0f, 1.0f), MColor(0.0f, 0.0f, 1.0f, 1.0f),
        MColor(1.0f, 1.0f, 0.0f, 1.0f),     MColor(0.0f, 1.0f, 1.0f, 1.0f)};
    return colors;
}

void HairAndGuidesShapeCommon::Reset()
{
    strandVertexCounts_.clear();
    strandFirstVertices_.clear();
    positions_.clear();
    normals_.clear();
    tangents_.clear();
    bitangents_.clear();
    textureCoordinates_.clear();
    nonActiveControlPoints_.clear();
    activeControlPoints_.clear();
    controlPointInfluence_.clear();
    controlPointSpans_.clear();
    indexingDirty_ = true;
    streamsDirty_ = true;
}

bool HairAndGuidesShapeCommon::FillColorBuffer(MVertexBuffer& buffer) const
{
    auto* colors = static_cast<float*>(buffer.acquire(static_cast<unsigned int>(positions_.size()), true));
    if (colors == nullptr)
    {
        return false;
    }
    for (std::size_t v = 0; v < positions_.size(); ++v)
    {
        colors[4 * v + 0] = baseColor_.r;
        colors[4 * v + 1] = baseColor_.g;
        colors[4 * v + 2] = baseColor_.b;
        colors[4 * v + 3] = baseColor_.a;
    }
    buffer.commit(colors);
    return true;
}

std::int64_t HairAndGuidesShapeCommon::GetMemoryUsage() const
{
    std::int64_t bytes =
        CapacityBytes(strandVertexCounts_) + CapacityBytes(strandFirstVertices_) + CapacityBytes(controlPointSpans_);
    for (const auto* list : {&positions_, &normals_, &tangents_, &bitangents_, &textureCoordinates_,
                             &nonActiveControlPoints_, &activeControlPoints_, &controlPointInfluence_})
    {
        bytes += std::int64_t(list->capacity()) * 12;
    }
    return bytes;
}

void HairAndGuidesShapeCommon::UpdateRenderItems(const MDagPath& path, RenderItemSequence& items,
                                                 const MShaderManager& shaders)
{
    const DisplayItems found = FindOrCreateItems(*this, items, shaders);
    found.activePoints->enable(false);
    found.colorWire->setSelectionMask(MSelectionMask(MSelectionMask::kSelectMeshes));
    found.nonActivePoints->setSelectionMask(MSelectionMask(MSelectionMask::kSelectComponentsMask));
    found.activePoints->setSelectionMask(MSelectionMask(MSelectionMask::kSelectComponentsMask));
    const MObject edited = GetSelectedEditGuidesShape();
    if (!edited.isNull() && edited == path.node())
    {
        found.constWire->setDepthPriority(MRenderItem::sHiliteWireDepthPriority);
        found.colorWire->setDepthPriority(MRenderItem::sHiliteWireDepthPriority);
    }
    const bool templated = path.isTemplated();
    const MColor mayaWire = MGeometryUtilities::wireframeColor(path);
    const DisplayStatus status = MGeometryUtilities::displayStatus(path);
    SetStrandItems(*this, found, status, mayaWire);
    SetControlPointItems(*this, found, status, templated);
}

MRenderItem* FindOrCreateRenderItem(RenderItemSequence& items, const MShaderManager& shaders, const MString& name,
                                    MGeometry::Primitive primitive, MGeometry::DrawMode drawMode,
                                    unsigned int depthPriority)
{
    for (MRenderItem* item : items)
    {
        if (item != nullptr && item->name() == name)
        {
            item->setDrawMode(drawMode);
            item->setDepthPriority(depthPriority);
            return item;
        }
    }
    MRenderItem* item = MRenderItem::Create(name, MRenderItem::MaterialSceneItem, primitive);
    item->setDrawMode(drawMode);
    item->castsShadows(true);
    item->receivesShadows(true);
    item->setSupportsAdvancedTransparency(true);
    item->setExcludedFromPostEffects(false);
    item->setDepthPriority(depthPriority);
    if (const auto stock = GetItemStockShader(name))
    {
        MShaderInstance* shader = shaders.getStockShader(*stock);
        if (shader != nullptr)
        {
            item->setShader(shader);
            shaders.releaseShader(shader);
        }
    }
    items.push_back(item);
    return item;
}

std::optional<MShaderManager::MStockShader> GetItemStockShader(const MString& name)
{
    if (name == Common::ShadedItemName)
    {
        return MShaderManager::k3dDefaultMaterialShader;
    }
    if (name == Common::WireframeConstColorItemName)
    {
        return MShaderManager::k3dThickLineShader;
    }
    if (name == Common::WireframeColorPerVertexItemName)
    {
        return MShaderManager::k3dCPVThickLineShader;
    }
    if (name == Common::NonActiveControlPointItemName || name == Common::ActiveControlPointItemName ||
        name == Common::ActiveControlPointInfluenceItemName || name == Common::VertexTicksItemName)
    {
        return MShaderManager::k3dFatPointShader;
    }
    return std::nullopt;
}

void SetRenderItemAppearance(MRenderItem* item, bool enable, const MColor& color, float size)
{
    if (item == nullptr)
    {
        return;
    }
    item->enable(enable);
    MShaderInstance* shader = item->getShader();
    if (!enable || shader == nullptr)
    {
        return;
    }
    const float rgba[4] = {color.r, color.g, color.b, color.a};
    shader->setParameter("solidColor", rgba);
    if (size > 0.0f)
    {
        const float pair[2] = {size, size};
        shader->setParameter("pointSize", pair);
        shader->setParameter("lineWidth", pair);
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
