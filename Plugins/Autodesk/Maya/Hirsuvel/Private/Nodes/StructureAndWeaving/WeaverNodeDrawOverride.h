// The Viewport 2.0 drawing of a weaver node: its target's UV layout as translucent red triangles in the plane of
// Maya's first and third axes, scaled by the layout scale, wherever the locator is placed.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/WeaverNode.h"

#include <maya/MMatrix.h>
#include <maya/MPointArray.h>
#include <maya/MPxDrawOverride.h>
#include <maya/MString.h>
#include <maya/MUserData.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// What one frame draws: three corners per triangle in the locator's space, and whether to draw them.
class WeaverNodeDrawData : public MUserData
{
public:
    WeaverNodeDrawData()
        : MUserData(false)
    {
    }

    MPointArray points;
    bool show = true;
};

class WeaverNodeDrawOverride : public MHWRender::MPxDrawOverride
{
public:
    static const MString Classification;
    static const MString RegistrantId;

    /// The override of a weaver node; a failed look-up of the node is reported ("status") and leaves the override
    /// drawing nothing.
    static MHWRender::MPxDrawOverride* Creator(const MObject& object);

    /// The triangle corners of the layout the last compute left (WeaverNode::GetLayoutSnapshot), each layout point
    /// v as (s v.y, s v.z, s v.x) taken into the space of a locator whose world matrix is given.
    static void FillPoints(const WeaverNode::LayoutSnapshot& layout, const MMatrix& locatorWorld,
                           WeaverNodeDrawData& data);

    MHWRender::DrawAPI supportedDrawAPIs() const override { return MHWRender::kAllDevices; }
    bool hasUIDrawables() const override { return true; }
    MBoundingBox boundingBox(const MDagPath& objPath, const MDagPath& cameraPath) const override;
    bool isBounded(const MDagPath& objPath, const MDagPath& cameraPath) const override;
    /// Reuses oldData when it is this override's data; never throws.
    MUserData* prepareForDraw(const MDagPath& objPath, const MDagPath& cameraPath,
                              const MHWRender::MFrameContext& frameContext, MUserData* oldData) override;
    void addUIDrawables(const MDagPath& objPath, MHWRender::MUIDrawManager& drawManager,
                        const MHWRender::MFrameContext& frameContext, const MUserData* data) override;

private:
    explicit WeaverNodeDrawOverride(const MObject& object);

    WeaverNode* node_ = nullptr;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
