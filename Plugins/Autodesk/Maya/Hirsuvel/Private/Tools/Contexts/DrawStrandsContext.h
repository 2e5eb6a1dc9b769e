// DrawStrandsContext: the freehand tool that draws a new guide. A press on the distribution surface of the
// selected edit-guides shape plants a root, the drag draws a stroke in the view, and the release turns the stroke
// into the guide's points: along the surface (each point projected on it and lifted towards the viewer by a growing
// distance) or in space at the depth of the point before, resampled to the point count and optionally smoothed.
// Each guide is one HvEditGuides tool command.
#pragma once

#include "Plugins/Autodesk/Maya/LegacySupportContext.h"
#include "Plugins/Autodesk/Maya/SceneClosingCallback.h"
#include "Plugins/Autodesk/Maya/ScopedCallback.h"

#include <maya/MObject.h>
#include <maya/MPoint.h>

#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class EditGuidesShape;
namespace Commands
{
class EditGuidesCommand;
}

class DrawStrandsContext : public LegacySupportContext
{
public:
    static constexpr const char* CommandName = "HvDrawStrandsTool";
    static constexpr const char* ToolCommandName = "HvDrawStrands";

    DrawStrandsContext();

    void toolOnSetup(MEvent& event) override;
    void toolOffCleanup() override;
    /// Plants the root where the press meets the surface; a press off the surface changes no guide and leaves no
    /// command. Fails (Warning) when the guides have no distribution mesh.
    MStatus doPress(MEvent& event) override;
    /// Shapes the drawn guide from the stroke, commits and journals it.
    MStatus doRelease(MEvent& event) override;
    /// Viewport 2.0: the stroke grows by the event's position and is drawn. The legacy drag collects nothing.
    using LegacySupportContext::doDrag;
    MStatus doDrag(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                   const MHWRender::MFrameContext& context) override;
    MStatus doPtrMoved(MEvent& event) override;
    MStatus doPtrMoved(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                       const MHWRender::MFrameContext& context) override;
    void deleteAction() override {}
    void getClassName(MString& name) const override;

    const std::vector<MPoint>& GetStroke() const { return stroke_; }
    bool IsDrawing() const { return drawing_; }

    double distanceFromSurface = 0.5;
    int pointCount = 10;
    bool smooth = false;
    double smoothAmount = 1.0;
    bool drawAlongSurface = true;

private:
    void UpdateTarget();
    /// Ends a stroke under way without a record and forgets the shape (the scene part of toolOffCleanup; the
    /// scene's end runs it too).
    void DropSceneObjects();
    /// The stroke as guide points in the mesh's object space, before resampling.
    std::vector<MPoint> StrokePolyline(const MObject& mesh, const MMatrix& groom) const;
    void DrawCursorFeedback(MEvent& event, MHWRender::MUIDrawManager* drawManager);
    void RedrawShape();

    ScopedCallback<void()> activeListCallback_;
    SceneClosingCallback sceneClosing_;
    MObject shape_;
    std::vector<MPoint> stroke_;
    bool drawing_ = false;
    Commands::EditGuidesCommand* command_ = nullptr;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
