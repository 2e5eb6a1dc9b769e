// The Viewport 2.0 sub-scene override of the hair shape in the optimized and GPU hair display modes. Hair is drawn
// as flat ribbons shaded with the surface shader of the shape's shading group, with the wireframe and control-point
// items of the shared display cache and an optional colour overlay; guides are drawn through the guides override
// logic. The override owns every buffer it binds, decides once per refresh whether anything must be rebuilt, paces
// rebuilds (30 a second) and, in the GPU mode, turns camera-facing ribbons toward a moving camera with the compute
// pass (60 a second) without rebuilding.
#pragma once

#include "NativeTools/IActiveComponent.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/GpuRibbonProgram.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/GuidesShapeOverrideLogic.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/HairAndGuidesShapeCommon.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/HairDisplayBuffers.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/RefreshLimiter.h"
#include "Private/ParallelEvaluationUser.h"

#include <maya/MBoundingBox.h>
#include <maya/MObject.h>
#include <maya/MPxSubSceneOverride.h>

#include <array>
#include <cstdint>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class Hair;

class HairAndGuidesShapeSubSceneOverride : public MHWRender::MPxSubSceneOverride,
                                           public Zantiv::Profile::IActiveComponent,
                                           public GuidesShapeOverrideLogic,
                                           public Zantiv::Hirsuvel::ParallelEvaluationUser
{
public:
    static const MString Classification;
    static const MString RegistrantId;
    static MHWRender::MPxSubSceneOverride* Creator(const MObject& shape);

    /// Attaches itself, without ownership, as the shape's "SubSceneOverride" profile component; the limiters run on
    /// the clock (the steady clock when none is given).
    explicit HairAndGuidesShapeSubSceneOverride(const MObject& shape, RefreshLimiter::Clock clock = {});
    /// Detaches from the shape, waits for the GPU and releases the buffers and the shaders it made.
    ~HairAndGuidesShapeSubSceneOverride() override;

    MHWRender::DrawAPI supportedDrawAPIs() const override;
    /// True when the view is unchanged, the time changed or a camera move was not seen yet; a camera move in the GPU
    /// mode turns the ribbons toward the camera (at most 60 times a second). False for a shape being rendered.
    bool requiresUpdate(const MHWRender::MSubSceneContainer& container,
                        const MHWRender::MFrameContext& frameContext) const override;
    /// Sets the items up and rebuilds the buffers when the hair, the display mode or the surface shader changed
    /// (at most 30 times a second; a change held back is drawn once the limiter is due).
    void update(MHWRender::MSubSceneContainer& container, const MHWRender::MFrameContext& frameContext) override;
    bool furtherUpdateRequired(const MHWRender::MFrameContext& frameContext) override;
    bool hasUIDrawables() const override { return false; }
    bool getSelectionPath(const MHWRender::MRenderItem& renderItem, MDagPath& dagPath) const override;
    bool getInstancedSelectionPath(const MHWRender::MRenderItem& renderItem,
                                   const MHWRender::MIntersection& intersection, MDagPath& dagPath) const override;
    void updateSelectionGranularity(const MDagPath& path, MHWRender::MSelectionContext& selectionContext) override;

    /// Counter 2: bytes held by the display cache, the guides logic, the visibility mask and the signatures; -1 for
    /// other counters.
    std::int64_t GetValue(std::int32_t id, void* context) override;

    const HairDisplayBuffers& GetBuffers() const { return buffers_; }
    const HairAndGuidesShapeCommon& GetDisplayCache() const { return common_; }
    /// Updates, hair rebuilds and camera-driven compute passes so far.
    int GetUpdateCount() const { return updates_; }
    int GetRebuildCount() const { return rebuilds_; }
    int GetCameraDispatchCount() const { return cameraDispatches_; }
    /// The blend mode of the overlay last updated (shared by every overlay draw).
    static int GetOverlayBlendMode();

private:
    struct ShapeSettings
    {
        bool gpuMode = false;
        bool cameraFacingHair = true;
        bool cameraFacingNormals = false;
        float overlayOpacity = 0.0f;
        int overlayBlendMode = 0;
    };

    bool CheckUpdate(const MHWRender::MSubSceneContainer& container);
    bool IsGuidesMode() const;
    ShapeSettings ReadSettings() const;
    void FirstUpdate(const MHWRender::MShaderManager& shaders);
    bool UpdateHairItems(const MDagPath& path, RenderItemSequence& items, const MHWRender::MShaderManager& shaders,
                         bool rebuild);
    bool UpdateSurfaceShader(const MDagPath& path, MHWRender::MRenderItem& shaded,
                             const MHWRender::MShaderManager& shaders);
    void UpdateOverlayItem(const MDagPath& path, RenderItemSequence& items);
    MObject FindSurfaceShaderNode() const;
    void AssociateBuffers(RenderItemSequence& items, const MBoundingBox& bounds);
    bool AddVertexBuffers(MHWRender::MRenderItem& item, MHWRender::MVertexBufferArray& array, int& channel2D,
                          int& channel3D);
    MHWRender::MIndexBuffer* ChooseIndexBuffer(const MHWRender::MRenderItem& item);
    /// The camera position in the shape's object space; false without a view.
    bool GetViewPoint(const MDagPath& path, std::array<float, 3>& viewPoint) const;
    bool UsesGpu() const;

    MObject shape_;
    MObject surfaceShaderNode_;
    MHWRender::MShaderInstance* surfaceShader_ = nullptr;
    MHWRender::MShaderInstance* overlayShader_ = nullptr;
    MHWRender::MShaderInstance* fallbackShader_ = nullptr;
    bool cameraMoved_ = false;
    bool firstUpdate_ = true;
    bool loggedGpuFallback_ = false;
    HairAndGuidesShapeCommon common_;
    MBoundingBox bounds_;
    std::uint64_t lastHairStamp_ = 0;
    ShapeSettings settings_;
    std::uint64_t viewSignature_ = 0;
    GpuRibbonProgram program_;
    HairDisplayBuffers buffers_;
    RefreshLimiter cameraLimiter_;
    RefreshLimiter rebuildLimiter_;
    Hair* currentHair_ = nullptr;
    int updates_ = 0;
    int rebuilds_ = 0;
    int cameraDispatches_ = 0;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
