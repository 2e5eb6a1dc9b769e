// The Viewport 2.0 drawing of a weave-pattern node: the cell's outline and the end points of the pattern curves
// that meet the cell's boundary.
#pragma once

#include <maya/MPointArray.h>
#include <maya/MPxDrawOverride.h>
#include <maya/MString.h>
#include <maya/MUserData.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class WeavePatternNode;

/// What one frame draws: the cell size and the boundary end points in the locator's space.
class WeavePatternNodeDrawData : public MUserData
{
public:
    WeavePatternNodeDrawData()
        : MUserData(false)
    {
    }

    float shapeWidth = 1.0f;
    float shapeHeight = 1.0f;
    MPointArray points;
};

class WeavePatternNodeDrawOverride : public MHWRender::MPxDrawOverride
{
public:
    static const MString Classification;
    static const MString RegistrantId;

    /// The override of a weave-pattern node; a failed look-up of the node is reported ("status") and leaves the
    /// override drawing nothing.
    static MHWRender::MPxDrawOverride* Creator(const MObject& object);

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
    explicit WeavePatternNodeDrawOverride(const MObject& object);

    WeavePatternNode* node_ = nullptr;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
