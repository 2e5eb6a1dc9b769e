// The display state that both viewport drawing paths of the hair and guides shapes keep: whether hair ribbons or
// guide line strips are shown, the dirty flags the viewport polls, the per-strand layout and vertex streams built
// from the hair, the control points to draw, and the fixed set of render items with their look for each display
// status of the shape.
#pragma once

#include "Private/Hair/HairRecords.h"

#include <maya/MColor.h>
#include <maya/MDagPath.h>
#include <maya/MHWGeometry.h>
#include <maya/MShaderManager.h>
#include <maya/MString.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using RenderItemSequence = std::vector<MHWRender::MRenderItem*>;

/// Fixed colours of the hair and guides display.
struct HairDisplayColors
{
    MColor leadWire;
    MColor activeWire;
    MColor activeAffectedWire;
    MColor templatedWire;
    MColor activeTemplatedWire;
    MColor frozenStrands;
    MColor activeStrands;
    MColor componentEditWire;
    MColor nonActiveControlPoints;
    MColor activeControlPoints;
    MColor controlPointInfluence;
};

/// Made once per process.
const HairDisplayColors& GetHairDisplayColors();

struct HairAndGuidesShapeCommon
{
    using Vector3 = Zantiv::Hirsuvel::Vector3;

    static const MString ShadedItemName;
    static const MString WireframeConstColorItemName;
    static const MString WireframeColorPerVertexItemName;
    static const MString NonActiveControlPointItemName;
    static const MString ActiveControlPointItemName;
    static const MString ActiveControlPointInfluenceItemName;
    static const MString VertexTicksItemName;

    /// Empties every vertex stream, the per-strand layout and the control-point lists, and marks indices and
    /// streams dirty; the colours, the line width, the display kind and the vertices per point stay.
    void Reset();
    /// Sets every vertex of the colour buffer (as many as positions_) to baseColor_ and commits it; false when the
    /// buffer cannot be acquired.
    bool FillColorBuffer(MHWRender::MVertexBuffer& buffer) const;
    /// Bytes reserved by the lists.
    std::int64_t GetMemoryUsage() const;
    /// Makes sure the render items exist in items (new ones are appended) and sets their state for the shape's
    /// display status. Needs the shader manager to give shaders to new items.
    void UpdateRenderItems(const MDagPath& path, RenderItemSequence& items, const MHWRender::MShaderManager& shaders);

    bool isGuides_ = true;
    bool indexingDirty_ = true;
    bool streamsDirty_ = true;
    float lineWidth_ = 1.0f;
    MColor baseColor_;
    MColor frozenColor_;
    MColor activeStrandColor_;
    /// 1: line strips, one vertex per strand point; 2: ribbons, two vertices across the strand at every point.
    std::int32_t pointVertexCount_ = 0;
    std::vector<std::int32_t> strandVertexCounts_;
    std::vector<std::int32_t> strandFirstVertices_;
    std::vector<Vector3> positions_;
    std::vector<Vector3> normals_;
    std::vector<Vector3> tangents_;
    std::vector<Vector3> bitangents_;
    std::vector<Vector3> textureCoordinates_;
    std::vector<Vector3> nonActiveControlPoints_;
    std::vector<Vector3> activeControlPoints_;
    /// Two end points per active strand.
    std::vector<Vector3> controlPointInfluence_;
    /// The first and last point index of each active strand's control-point span.
    std::vector<std::int32_t> controlPointSpans_;
};

/// The item of that name in items; when found, its draw mode and depth priority are set again (it keeps its
/// shader). Otherwise a new material item with the stock shader GetItemStockShader names (none for other names),
/// appended to items.
MHWRender::MRenderItem* FindOrCreateRenderItem(RenderItemSequence& items, const MHWRender::MShaderManager& shaders,
                                               const MString& name, MHWRender::MGeometry::Primitive primitive,
                                               MHWRender::MGeometry::DrawMode drawMode, unsigned int depthPriority);
/// The stock shader of an item name; none for names the display does not know.
std::optional<MHWRender::MShaderManager::MStockShader> GetItemStockShader(const MString& name);
/// Enables or disables the item (nothing for null); an enabled item with a shader gets "solidColor" and, for a
/// size above 0, "pointSize" and "lineWidth" (size, size).
void SetRenderItemAppearance(MHWRender::MRenderItem* item, bool enable, const MColor& color, float size);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
