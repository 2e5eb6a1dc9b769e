// The Viewport 2.0 geometry override base of the hair and guides shapes: the shape's hair becomes flat ribbons (two
// vertices across the strand at every point) in the display cache, and the cache (ribbons, or the guides the
// derived override builds) is handed to the viewport as vertex streams and index buffers, with normals, tangents
// and bitangents computed when a shader asks for them. The derived override supplies the render items.
#pragma once

#include "NativeTools/IActiveComponent.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/HairAndGuidesShapeCommon.h"
#include "Private/ParallelEvaluationUser.h"

#include <maya/MObject.h>
#include <maya/MPxGeometryOverride.h>

#include <cstdint>
#include <unordered_set>

namespace Zantiv::Hirsuvel
{
class IHair;
} // namespace Zantiv::Hirsuvel

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class HairShapeGeometryOverride : public MHWRender::MPxGeometryOverride,
                                  public Zantiv::Hirsuvel::ParallelEvaluationUser,
                                  public Zantiv::Profile::IActiveComponent
{
public:
    /// Attaches itself, without ownership, as the shape's "GeometryOverride" profile component.
    explicit HairShapeGeometryOverride(const MObject& shape);
    /// Detaches from the shape's profile entries when the shape is still there.
    ~HairShapeGeometryOverride() override;

    MHWRender::DrawAPI supportedDrawAPIs() const override;
    /// Rebuilds the ribbons when the shape's hair object is a new one (not while the scene is being rendered).
    void updateDG() override;
    bool isIndexingDirty(const MHWRender::MRenderItem& item) override;
    bool isStreamDirty(const MHWRender::MVertexBufferDescriptor& descriptor) override;
    /// Fills the requested streams and the enabled items' index buffers from the cache. A requested stream whose
    /// format does not fit is skipped with an Error; the others are filled.
    void populateGeometry(const MHWRender::MGeometryRequirements& requirements,
                          const MHWRender::MRenderItemList& renderItems, MHWRender::MGeometry& data) override;
    void cleanUp() override;

    virtual std::int64_t GetMemoryUsage() const;
    /// Fills a colour stream of the strand vertices; false when it cannot be acquired.
    virtual bool FillColorStream(MHWRender::MVertexBuffer& buffer);

    /// Counter 2: GetMemoryUsage; -1 for others.
    std::int64_t GetValue(std::int32_t id, void* context) override;

    const HairAndGuidesShapeCommon& GetDisplayCache() const { return common_; }

protected:
    /// The hair update: new ribbons into the cache when the shape's hair object changed.
    void UpdateHair();
    /// Per-vertex normals, tangents and bitangents of the cache's strands.
    void ComputeNormals();

    MObject shape_;
    std::uint64_t hairStamp_ = 0;
    HairAndGuidesShapeCommon common_;

private:
    struct Streams;
    void CreateStreams(const MHWRender::MGeometryRequirements& requirements, MHWRender::MGeometry& data,
                       Streams& streams);
    void FillStreams(const Streams& streams);
    void FillIndices(const MHWRender::MRenderItemList& renderItems, MHWRender::MGeometry& data);
    void BuildRibbonLayout(const Zantiv::Hirsuvel::IHair& hair, const std::unordered_set<unsigned>& hidden);
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
