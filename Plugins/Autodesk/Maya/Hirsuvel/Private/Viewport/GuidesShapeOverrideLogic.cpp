#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/GuidesShapeOverrideLogic.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "NativeTools/Random.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginState.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackQueries.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShapeReaders.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/RenderItemUserData.h"
#include "Private/GuideEditing/GuideControlPointsData.h"
#include "Private/Hair/HairSelectionStatus.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MGlobal.h>
#include <maya/MHWGeometryUtilities.h>
#include <maya/MIntArray.h>
#include <maya/MObjectArray.h>
#include <maya/MPxSurfaceShape.h>
#include <maya/MSelectionContext.h>
#include <maya/MViewport2Renderer.h>

#include <algorithm>
#include <set>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using namespace MHWRender;
using Zantiv::Hirsuvel::HairSelectionStatus;
using Zantiv::Hirsuvel::IHair;
using StrandDataType = IHair::StrandDataType;

namespace
{

constexpr int PaletteSize = 30;
constexpr std::uint32_t PaletteSeed = 1;

void WriteColor(float* colors, int vertex, const MColor& color)
{
    colors[4 * vertex + 0] = color.r;
    colors[4 * vertex + 1] = color.g;
    colors[4 * vertex + 2] = color.b;
    colors[4 * vertex + 3] = color.a;
}

void WriteStrandColor(float* colors, const HairAndGuidesShapeCommon& common, std::size_t display, const MColor& color)
{
    const int first = common.strandFirstVertices_[display];
    for (int v = 0; v < common.strandVertexCounts_[display]; ++v)
    {
        WriteColor(colors, first + v, color);
    }
}

MColor Grey(float value)
{
    const float x = value > 0.0f ? value : 0.0f;
    return MColor(x, x, x, 1.0f);
}

MColor WeightColor(float weight)
{
    return MColor(1.0f, 1.0f - weight, 0.0f, 1.0f);
}

/// The strand indices of the shape's first active component; empty without one.
MIntArray GetActiveStrandIndices(MPxSurfaceShape* shape)
{
    MIntArray elements;
    if (shape == nullptr || !shape->hasActiveComponents())
    {
        return elements;
    }
    const MObjectArray components = shape->activeComponents();
    if (components.length() > 0)
    {
        MFnSingleIndexedComponent(components[0]).getElements(elements);
    }
    return elements;
}

MObject GetNodeOf(MPxSurfaceShape* shape, const MObject& fallback)
{
    return shape != nullptr ? shape->thisMObject() : fallback;
}

} // namespace

const MColor& GetStrandGroupColor(int group)
{
    static const std::vector<MColor> palette = []
    {
        RandomEngine engine(PaletteSeed);
        std::vector<MColor> colors;
        for (int i = 0; i < PaletteSize; ++i)
        {
            const float r = engine.NextFloat();
            const float g = engine.NextFloat();
            const float b = engine.NextFloat();
            colors.emplace_back(r, g, b, 1.0f);
        }
        return colors;
    }();
    const int index = group % PaletteSize;
    return palette[std::size_t(index < 0 ? index + PaletteSize : index)];
}

GuidesShapeOverrideLogic::GuidesShapeOverrideLogic(const MObject& node)
    : node_(node)
{
}

void GuidesShapeOverrideLogic::ClearState(HairAndGuidesShapeCommon& common)
{
    common.Reset();
    notFrozen_.clear();
    activeStrands_.clear();
    colorValues_.clear();
    selectionValues_.clear();
    frozenCount_ = 0;
    hideSelectionTint_ = false;
    perVertexChannel_ = false;
    colorByGroups_ = false;
    showVertexTicks_ = false;
}

GuidesShapeOverrideLogic::ColorSource
GuidesShapeOverrideLogic::ChooseColorSource(const Hair& hair, IEditGuidesReaders* edit, int& channel)
{
    ColorSource source = ColorSource::None;
    const int channelType = edit != nullptr ? edit->GetCurrentChannelType() : -1;
    if (channelType == 0 || channelType == 1)
    {
        perVertexChannel_ = channelType == 1;
        channel = edit->GetCurrentChannelIndex();
        const int count =
            hair.GetStrandChannelCount(perVertexChannel_ ? StrandDataType::PerVertex : StrandDataType::PerStrand);
        if (channel >= count)
        {
            ZANTIV_LOG_WARNING("Selected channel index {} is larger than channel count {}", channel, count);
            channel = 0;
        }
        // Per-strand channel 0 holds the selection weights and is never shown as colour.
        if (perVertexChannel_ || channel > 0)
        {
            source = ColorSource::Channel;
        }
    }
    const bool showGroups =
        (edit != nullptr && edit->GetShowColorGuides()) || hair.HasDisplayFlags(Hair::ShowColorGuides);
    if (source == ColorSource::None && showGroups && hair.HasStrandGroups())
    {
        source = ColorSource::StrandGroups;
    }
    if (source == ColorSource::Channel)
    {
        hideSelectionTint_ = edit->GetEditMode() == GuidesEditMode::Brush && edit->GetBrush() == PaintBrush;
    }
    else if (source == ColorSource::StrandGroups)
    {
        perVertexChannel_ = false;
        colorByGroups_ = true;
    }
    return source;
}

void GuidesShapeOverrideLogic::updateDG(HairAndGuidesShapeCommon& common, MPxSurfaceShape* shape)
{
    ClearState(common);
    IHairShapeReaders* readers = shape != nullptr ? dynamic_cast<IHairShapeReaders*>(shape) : nullptr;
    const Hair* hair = readers != nullptr ? readers->GetOutputHair() : nullptr;
    if (hair == nullptr)
    {
        return;
    }
    StrandPass pass;
    pass.hair = hair;
    pass.edit = dynamic_cast<IEditGuidesReaders*>(shape);
    if (!IsStackNodeDisplayed(shape->thisMObject()) || (pass.edit != nullptr && pass.edit->GetHideGuides()))
    {
        return;
    }
    showVertexTicks_ = pass.edit != nullptr && pass.edit->GetShowVertexTicks();
    const GuidesEditMode mode = pass.edit != nullptr ? pass.edit->GetEditMode() : GuidesEditMode::None;
    common.lineWidth_ = pass.edit != nullptr ? pass.edit->GetGuidesWidth() : hair->GetGuidesWidth();
    pass.source = ChooseColorSource(*hair, pass.edit, pass.channel);

    const int strandCount = hair->GetStrandCount();
    common.positions_.reserve(std::size_t(std::max(0, hair->GetVertexCount())));
    common.strandVertexCounts_.reserve(std::size_t(std::max(0, strandCount)));
    common.strandFirstVertices_.reserve(std::size_t(std::max(0, strandCount)));
    strandToDisplay_.assign(std::size_t(std::max(0, strandCount)), -1);

    const HairSelectionStatus status(*hair, true, true, true);
    const bool brushSelection = mode == GuidesEditMode::Brush && !status.GetSelectedStrandIds().empty();
    pass.strandMode = mode == GuidesEditMode::Strand;
    pass.selectionWeights = brushSelection || (pass.edit != nullptr && pass.edit->GetUseSoftSelection());
    for (int strand = 0; strand < strandCount; ++strand)
    {
        if (!status.IsStrandHidden(status.GetStrandId(strand)))
        {
            AddStrand(common, pass, status, strand);
        }
    }
    FillActiveControlPoints(common, shape);
}

void GuidesShapeOverrideLogic::AddStrand(HairAndGuidesShapeCommon& common, const StrandPass& pass,
                                         const HairSelectionStatus& status, int strand)
{
    const Hair& hair = *pass.hair;
    const int id = status.GetStrandId(strand);
    strandToDisplay_[std::size_t(strand)] = int(common.strandVertexCounts_.size());
    const int pointCount = int(hair.GetStrandPointCount(strand));
    common.strandVertexCounts_.push_back(pointCount);
    const bool frozen = status.IsStrandFrozen(id);
    notFrozen_.push_back(!frozen);
    frozenCount_ += frozen ? 1 : 0;
    const std::size_t first = common.positions_.size();
    common.strandFirstVertices_.push_back(int(first));
    common.positions_.resize(first + std::size_t(pointCount));
    if (pointCount > 0 && !hair.GetStrandPoints(strand, 0, pointCount, common.positions_.data() + first,
                                                Zantiv::Hirsuvel::CoordinateSpace_Object))
    {
        std::fill(common.positions_.begin() + std::ptrdiff_t(first), common.positions_.end(),
                  Zantiv::Hirsuvel::Vector3());
    }
    const bool selected = status.IsStrandSelected(id);
    if (pass.strandMode && !frozen)
    {
        const auto point = pass.edit->GetControlPointsData().GetControlPoint(strand);
        (selected ? common.activeControlPoints_ : common.nonActiveControlPoints_).push_back(point);
    }
    AddStrandColorValues(pass, strand, pointCount);
    if (pass.selectionWeights)
    {
        AddStrandSelectionValue(pass, selected, strand);
    }
}

void GuidesShapeOverrideLogic::AddStrandColorValues(const StrandPass& pass, int strand, int pointCount)
{
    const Hair& hair = *pass.hair;
    if (pass.source == ColorSource::Channel)
    {
        const std::size_t first = colorValues_.size();
        const int count = perVertexChannel_ ? pointCount : 1;
        colorValues_.resize(first + std::size_t(count), 0.0f);
        const int element = perVertexChannel_ ? hair.GetFirstVertexIndex(strand) : strand;
        const bool read = count == 0 || hair.GetStrandChannelData(perVertexChannel_ ? StrandDataType::PerVertex
                                                                                    : StrandDataType::PerStrand,
                                                                  pass.channel, element, count, &colorValues_[first]);
        if (!read)
        {
            std::fill(colorValues_.begin() + std::ptrdiff_t(first), colorValues_.end(), 0.0f);
            ZANTIV_LOG_ERROR("Cannot get strand channel data");
        }
    }
    else if (pass.source == ColorSource::StrandGroups)
    {
        int group = 0;
        if (!hair.GetStrandGroups(strand, 1, &group))
        {
            group = 0;
            ZANTIV_LOG_ERROR("Cannot get strand group data");
        }
        colorValues_.push_back(float(group));
    }
}

void GuidesShapeOverrideLogic::AddStrandSelectionValue(const StrandPass& pass, bool selected, int strand)
{
    float weight = 1.0f;
    if (!pass.hair->GetStrandChannelData(StrandDataType::PerStrand, 0, strand, 1, &weight))
    {
        // A selected strand whose weight cannot be read shows as fully selected.
        weight = 1.0f;
        ZANTIV_LOG_ERROR("Cannot get strand selection data");
    }
    selectionValues_.push_back(selected ? weight : -1.0f);
}

void GuidesShapeOverrideLogic::FillActiveControlPoints(HairAndGuidesShapeCommon& common, MPxSurfaceShape* shape)
{
    activeStrands_.clear();
    common.controlPointInfluence_.clear();
    common.controlPointSpans_.clear();
    const MIntArray elements = GetActiveStrandIndices(shape);
    IHairShapeReaders* readers = GetHairShapeReaders(GetNodeOf(shape, node_));
    const Hair* hair = readers != nullptr ? readers->GetOutputHair() : nullptr;
    if (!ZANTIV_CHECK(hair != nullptr))
    {
        return;
    }
    IEditGuidesReaders* edit = dynamic_cast<IEditGuidesReaders*>(shape);
    if (edit == nullptr)
    {
        return;
    }
    const HairSelectionStatus status(*hair, false, true, false);
    const auto& controlPoints = edit->GetControlPointsData();
    const int strandCount = std::min(hair->GetStrandCount(), status.GetStrandCount());
    for (unsigned i = 0; i < elements.length(); ++i)
    {
        const int strand = elements[i];
        if (strand < 0 || strand >= strandCount || status.IsStrandHidden(status.GetStrandId(strand)) ||
            std::size_t(strand) >= strandToDisplay_.size())
        {
            continue;
        }
        activeStrands_.push_back(strandToDisplay_[std::size_t(strand)]);
        Zantiv::Hirsuvel::Vector3 firstPoint, lastPoint;
        int firstIndex = 0, lastIndex = 0;
        controlPoints.GetStrandEndControlPoints(strand, firstPoint, lastPoint, firstIndex, lastIndex);
        common.controlPointInfluence_.push_back(firstPoint);
        common.controlPointInfluence_.push_back(lastPoint);
        common.controlPointSpans_.push_back(firstIndex);
        common.controlPointSpans_.push_back(lastIndex);
    }
}

void GuidesShapeOverrideLogic::updateRenderItems(HairAndGuidesShapeCommon& common, const MDagPath& path,
                                                 RenderItemSequence& items)
{
    for (MRenderItem* item : items)
    {
        item->enable(false);
    }
    if (!IsStackNodeDisplayed(node_) || common.strandVertexCounts_.empty())
    {
        return;
    }
    MRenderer* renderer = MRenderer::theRenderer();
    const MShaderManager* shaders = renderer != nullptr ? renderer->getShaderManager() : nullptr;
    if (shaders == nullptr)
    {
        return;
    }
    common.UpdateRenderItems(path, items, *shaders);
    if (!common.isGuides_)
    {
        return;
    }
    SetGuidesItems(common, path, items);
    MRenderItem* ticks =
        FindOrCreateRenderItem(items, *shaders, HairAndGuidesShapeCommon::VertexTicksItemName, MGeometry::kPoints,
                               MGeometry::kAll, MRenderItem::sDormantPointDepthPriority);
    const DisplayStatus status = MGeometryUtilities::displayStatus(path);
    const bool active = status == kActive || status == kHilite || status == kActiveComponent || status == kLead;
    SetRenderItemAppearance(ticks, active && showVertexTicks_, MColor(0.4f, 0.0f, 0.4f, 1.0f), 3.0f);
}

void GuidesShapeOverrideLogic::SetGuidesItems(const HairAndGuidesShapeCommon&, const MDagPath& path,
                                              RenderItemSequence& items)
{
    for (MRenderItem* item : items)
    {
        const bool wire = item->name() == HairAndGuidesShapeCommon::WireframeColorPerVertexItemName &&
                          item->primitive() == MGeometry::kLines;
        const bool points = (item->name() == HairAndGuidesShapeCommon::NonActiveControlPointItemName ||
                             item->name() == HairAndGuidesShapeCommon::ActiveControlPointItemName) &&
                            item->primitive() == MGeometry::kPoints;
        if ((!wire && !points) || item->drawMode() != MGeometry::kAll)
        {
            continue;
        }
        item->setCustomData(new RenderItemUserData());
        if (wire && !UseLegacyHairDrawing)
        {
            itemMatrix_ = item->selectionMask().intersects(MSelectionMask::kSelectComponentsMask)
                              ? MMatrix::identity
                              : path.inclusiveMatrix();
            item->setMatrix(&itemMatrix_);
        }
    }
}

bool GuidesShapeOverrideLogic::FillColorStream(HairAndGuidesShapeCommon& common, MVertexBuffer& buffer)
{
    if (!common.isGuides_)
    {
        return common.FillColorBuffer(buffer);
    }
    auto* colors = static_cast<float*>(buffer.acquire(static_cast<unsigned int>(common.positions_.size()), true));
    if (colors == nullptr)
    {
        return false;
    }
    for (std::size_t v = 0; v < common.positions_.size(); ++v)
    {
        WriteColor(colors, int(v), common.baseColor_);
    }
    WriteStrandColors(common, colors);
    if (frozenCount_ > 0)
    {
        for (std::size_t s = 0; s < notFrozen_.size() && s < common.strandVertexCounts_.size(); ++s)
        {
            if (!notFrozen_[s])
            {
                WriteStrandColor(colors, common, s, common.frozenColor_);
            }
        }
    }
    if (!hideSelectionTint_ && !activeStrands_.empty())
    {
        WriteSelectionColors(common, colors);
    }
    buffer.commit(colors);
    return true;
}

void GuidesShapeOverrideLogic::WriteStrandColors(const HairAndGuidesShapeCommon& common, float* colors) const
{
    if (colorValues_.empty())
    {
        return;
    }
    for (std::size_t s = 0; s < common.strandVertexCounts_.size(); ++s)
    {
        const int first = common.strandFirstVertices_[s];
        if (perVertexChannel_)
        {
            for (int v = 0; v < common.strandVertexCounts_[s] && std::size_t(first + v) < colorValues_.size(); ++v)
            {
                WriteColor(colors, first + v, Grey(colorValues_[std::size_t(first + v)]));
            }
            continue;
        }
        if (s >= colorValues_.size())
        {
            break;
        }
        const float x = colorValues_[s] > 0.0f ? colorValues_[s] : 0.0f;
        WriteStrandColor(colors, common, s, colorByGroups_ ? GetStrandGroupColor(int(x)) : Grey(x));
    }
}

void GuidesShapeOverrideLogic::WriteSelectionColors(const HairAndGuidesShapeCommon& common, float* colors) const
{
    const std::size_t strands = common.strandVertexCounts_.size();
    for (std::size_t s = 0; s < selectionValues_.size() && s < strands; ++s)
    {
        if (selectionValues_[s] >= 0.0f)
        {
            WriteStrandColor(colors, common, s, WeightColor(selectionValues_[s]));
        }
    }
    for (std::size_t k = 0; k < activeStrands_.size(); ++k)
    {
        const std::size_t s = std::size_t(activeStrands_[k]);
        if (s >= strands)
        {
            continue;
        }
        if (common.activeControlPoints_.empty())
        {
            const bool weighted = s < selectionValues_.size() && selectionValues_[s] >= 0.0f;
            WriteStrandColor(colors, common, s,
                             weighted ? WeightColor(selectionValues_[s]) : common.activeStrandColor_);
            continue;
        }
        if (2 * k + 1 >= common.controlPointSpans_.size())
        {
            break;
        }
        const int first = common.strandFirstVertices_[s];
        const int begin = first + common.controlPointSpans_[2 * k] + 1;
        const int end = std::min(std::max(first + common.controlPointSpans_[2 * k + 1], begin),
                                 first + common.strandVertexCounts_[s]);
        for (int v = begin; v < end; ++v)
        {
            WriteColor(colors, v, common.activeStrandColor_);
        }
    }
}

bool GuidesShapeOverrideLogic::RefineSelectionPath(HairAndGuidesShapeCommon&, MObject& components)
{
    const MFn::Type type = components.apiType();
    IEditGuidesReaders* edit = GetEditGuidesShape(node_);
    IHairShapeReaders* readers = GetHairShapeReaders(node_);
    if ((type != MFn::kMeshPolygonComponent && type != MFn::kCurveEPComponent) || edit == nullptr ||
        readers == nullptr || !edit->GetSelectByGroup())
    {
        return true;
    }
    const Hair* hair = readers->GetOutputHair();
    if (hair == nullptr || !hair->HasStrandGroups())
    {
        return true;
    }
    const int strandCount = hair->GetStrandCount();
    std::vector<int> groups(std::size_t(std::max(0, strandCount)), 0);
    if (strandCount > 0 && !hair->GetStrandGroups(0, strandCount, groups.data()))
    {
        return true;
    }
    MFnSingleIndexedComponent picked(components);
    MIntArray elements;
    picked.getElements(elements);
    std::set<int> pickedGroups;
    for (unsigned i = 0; i < elements.length(); ++i)
    {
        if (elements[i] >= 0 && elements[i] < strandCount && groups[std::size_t(elements[i])] > 0)
        {
            pickedGroups.insert(groups[std::size_t(elements[i])]);
        }
    }
    for (int strand = 0; strand < strandCount && !pickedGroups.empty(); ++strand)
    {
        if (pickedGroups.count(groups[std::size_t(strand)]) != 0)
        {
            picked.addElement(strand);
        }
    }
    return true;
}

void GuidesShapeOverrideLogic::UpdateSelectionGranularity(HairAndGuidesShapeCommon&, const MDagPath& path,
                                                          MSelectionContext& context)
{
    if (!IsNodeOfType(node_, EditGuidesShapeTypeNumber))
    {
        return;
    }
    const DisplayStatus status = MGeometryUtilities::displayStatus(path);
    if (status != kHilite && status != kActiveComponent)
    {
        return;
    }
    const MSelectionMask mask = MGlobal::selectionMode() == MGlobal::kSelectComponentMode
                                    ? MGlobal::componentSelectionMask()
                                    : MGlobal::objectSelectionMask();
    if (mask.intersects(MSelectionMask::kSelectComponentsMask))
    {
        context.setSelectionLevel(MSelectionContext::kComponent);
    }
}

std::int64_t GuidesShapeOverrideLogic::GetMemoryUsage() const
{
    return std::int64_t((notFrozen_.capacity() + 31) / 32 * 4) +
           std::int64_t(activeStrands_.capacity() * sizeof(std::int32_t)) +
           std::int64_t(colorValues_.capacity() * sizeof(float)) +
           std::int64_t(selectionValues_.capacity() * sizeof(float)) +
           std::int64_t(strandToDisplay_.capacity() * sizeof(std::int32_t));
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
