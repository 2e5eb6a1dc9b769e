// The guides display shared by the viewport drawing paths of the guides, edit-guides and hair shapes: guides become
// line strips with one vertex per strand point in the display cache, coloured by a strand channel, by strand group,
// by frozen and selected strands and by soft-selection weights, with the control points of the guide editing
// tools; it adds the guides-only render items and refines component picking (select by group, component level).
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/HairAndGuidesShapeCommon.h"

#include <maya/MColor.h>
#include <maya/MDagPath.h>
#include <maya/MMatrix.h>
#include <maya/MObject.h>

#include <array>
#include <cstdint>
#include <vector>

class MPxSurfaceShape;

namespace MHWRender
{
class MSelectionContext;
class MVertexBuffer;
} // namespace MHWRender

namespace Zantiv::Hirsuvel
{
class HairSelectionStatus;
} // namespace Zantiv::Hirsuvel

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class Hair;
class IEditGuidesReaders;

/// The colour of strand group g: entry g modulo 30 of a palette drawn once per process under a fixed seed.
const MColor& GetStrandGroupColor(int group);

class GuidesShapeOverrideLogic
{
public:
    explicit GuidesShapeOverrideLogic(const MObject& node);

    /// Rebuilds the cache and this logic's state from the shape's guides. Read failures of a strand's channel,
    /// group or selection value are logged and give that strand default values.
    void updateDG(HairAndGuidesShapeCommon& common, MPxSurfaceShape* shape);
    /// Disables every item, then (for a displayed shape with strands) sets up the cache's items and the guides
    /// items: user data on the pickable items, the per-vertex wire's matrix and the vertex ticks.
    void updateRenderItems(HairAndGuidesShapeCommon& common, const MDagPath& path, RenderItemSequence& items);
    /// The strands of the shape's active component and their control-point spans.
    void FillActiveControlPoints(HairAndGuidesShapeCommon& common, MPxSurfaceShape* shape);
    /// Per-vertex colours of the strands; false when the buffer cannot be acquired.
    bool FillColorStream(HairAndGuidesShapeCommon& common, MHWRender::MVertexBuffer& buffer);
    /// With select-by-group on, adds every strand of the picked strands' groups (above 0) to the component.
    /// Always true.
    bool RefineSelectionPath(HairAndGuidesShapeCommon& common, MObject& components);
    /// Asks for component-level picking of an edit-guides shape being edited.
    void UpdateSelectionGranularity(HairAndGuidesShapeCommon& common, const MDagPath& path,
                                    MHWRender::MSelectionContext& context);
    std::int64_t GetMemoryUsage() const;

    bool hideSelectionTint_ = false;
    bool perVertexChannel_ = false;
    bool colorByGroups_ = false;
    bool showVertexTicks_ = false;
    std::vector<bool> notFrozen_;
    std::vector<std::int32_t> activeStrands_;
    std::vector<float> colorValues_;
    std::vector<float> selectionValues_;
    MMatrix itemMatrix_;
    std::int32_t frozenCount_ = 0;
    std::vector<std::int32_t> strandToDisplay_;
    MObject node_;

private:
    enum class ColorSource
    {
        None,
        Channel,
        StrandGroups,
    };
    struct StrandPass
    {
        const Hair* hair = nullptr;
        IEditGuidesReaders* edit = nullptr;
        ColorSource source = ColorSource::None;
        int channel = 0;
        bool strandMode = false;
        bool selectionWeights = false;
    };

    void ClearState(HairAndGuidesShapeCommon& common);
    ColorSource ChooseColorSource(const Hair& hair, IEditGuidesReaders* edit, int& channel);
    void AddStrand(HairAndGuidesShapeCommon& common, const StrandPass& pass,
                   const Zantiv::Hirsuvel::HairSelectionStatus& status, int strand);
    void AddStrandColorValues(const StrandPass& pass, int strand, int pointCount);
    void AddStrandSelectionValue(const StrandPass& pass, bool selected, int strand);
    void SetGuidesItems(const HairAndGuidesShapeCommon& common, const MDagPath& path, RenderItemSequence& items);
    void WriteStrandColors(const HairAndGuidesShapeCommon& common, float* colors) const;
    void WriteSelectionColors(const HairAndGuidesShapeCommon& common, float* colors) const;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
