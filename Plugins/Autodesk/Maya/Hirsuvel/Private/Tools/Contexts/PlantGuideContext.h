// PlantGuideContext: the click tool that plants a new guide on the distribution surface of the selected
// edit-guides shape. Moving the pointer over the surface shows where and in which direction the guide would grow;
// a click plants it through the shape's guides editor and records it as one HvEditGuides tool command.
#pragma once

#include "Plugins/Autodesk/Maya/LegacySupportContext.h"
#include "Plugins/Autodesk/Maya/SceneClosingCallback.h"
#include "Plugins/Autodesk/Maya/ScopedCallback.h"

#include <maya/MObject.h>
#include <maya/MPoint.h>
#include <maya/MVector.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class EditGuidesShape;

class PlantGuideContext : public LegacySupportContext
{
public:
    static constexpr const char* CommandName = "HvPlantGuideTool";
    static constexpr const char* ToolCommandName = "HvPlantGuide";

    PlantGuideContext();

    void toolOnSetup(MEvent& event) override;
    void toolOffCleanup() override;
    /// Plants a guide where the press meets the surface; a press off the surface leaves no command and no open
    /// edit. Fails (Warning) when the guides have no distribution mesh.
    MStatus doPress(MEvent& event) override;
    MStatus doRelease(MEvent& event) override;
    /// The planting position and normal under the pointer; the Viewport 2.0 form draws them.
    MStatus doPtrMoved(MEvent& event) override;
    MStatus doPtrMoved(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                       const MHWRender::MFrameContext& context) override;
    /// Deleting does nothing in this tool.
    void deleteAction() override {}
    void getClassName(MString& name) const override;

    /// World-space planting position and normal under the pointer (a zero normal when it is off the surface).
    const MPoint& GetPlantingPosition() const { return plantingPosition_; }
    const MVector& GetPlantingNormal() const { return plantingNormal_; }

    bool adoptShape = true;
    double guideLength = 50.0;
    int pointCount = 10;

private:
    void UpdateTarget();
    /// The shape, or null (a selected node that is no edit-guides shape is a logic error).
    EditGuidesShape* Shape() const;
    /// The planting position and normal for the event; false off the surface. The triangle and barycentric
    /// coordinates of the hit go to the outputs when given.
    bool UpdatePlanting(MEvent& event, EditGuidesShape& shape, int* triangle, float* barycentric);

    ScopedCallback<void()> activeListCallback_;
    /// Before the scene goes the shape is forgotten.
    SceneClosingCallback sceneClosing_;
    MObject shape_;
    MPoint plantingPosition_;
    MVector plantingNormal_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
