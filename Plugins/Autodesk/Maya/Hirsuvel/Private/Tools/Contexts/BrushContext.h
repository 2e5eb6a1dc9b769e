// BrushContext: the grooming-brush tool. It acts on the selected or hilited edit-guides shape and turns mouse,
// pen and keyboard input in the active 3D view into brush strokes: it fills the brush settings from the shape's
// attributes, drives the brush through the shape's guides editor, writes the edited guides to the shape after
// every step, and records each stroke as one HvEditGuides tool command. B and M held while dragging change the
// brush size and strength; Control with a digit picks a brush; Shift strokes with the Select brush. Scripts stroke
// without the mouse through the external strokes of the context set up last (CurrentInstance).
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampAttributeFunction.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/MayaView3d.h"
#include "Plugins/Autodesk/Maya/SceneClosingCallback.h"
#include "Private/Brushes/BrushesParameters.h"

#include <maya/M3dView.h>
#include <maya/MObject.h>
#include <maya/MPxContext.h>

#include <QtCore/QObject>

#include <memory>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class BrushManipulatorNode;
class BrushMouseEventHandler;
class EditGuidesShape;
namespace Commands
{
class EditGuidesCommand;
}

class BrushContext : public QObject, public MPxContext
{
public:
    static constexpr const char* CommandName = "hirsuvelBrushTool";
    static constexpr const char* ToolCommandName = "HvEditGuides";

    /// A screen position in view pixels, origin at the bottom left.
    struct Position
    {
        short x = 0;
        short y = 0;
    };

    /// The context set up last; null once it is destroyed.
    static BrushContext* CurrentInstance;
    /// Whether the brush tool is in use on an edit-guides shape.
    static bool IsActive;

    BrushContext();
    ~BrushContext() override;

    void toolOnSetup(MEvent& event) override;
    void toolOffCleanup() override;
    MStatus doPress(MEvent& event) override;
    MStatus doPress(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                    const MHWRender::MFrameContext& context) override;
    MStatus doRelease(MEvent& event) override;
    MStatus doRelease(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                      const MHWRender::MFrameContext& context) override;
    MStatus doDrag(MEvent& event) override;
    MStatus doDrag(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                   const MHWRender::MFrameContext& context) override;
    MStatus doEnterRegion(MEvent& event) override;

    /// Keyboard shortcuts and the global mouse move; consumes only the shortcuts it acts on. Never throws.
    bool eventFilter(QObject* watched, QEvent* event) override;

    /// A stroke that does not come from the mouse (positions in view pixels). Begin fails when the brush
    /// settings cannot be read; the others succeed.
    MStatus BeginExternalStroke(float x, float y);
    MStatus ContinueExternalStroke(float x, float y);
    MStatus EndExternalStroke();

    /// Finds the shape and refreshes the brush settings from its attributes; succeeds without change when no shape
    /// is selected. Throws std::logic_error when an attribute cannot be read.
    MStatus UpdateBrushParameters();
    /// Writes the editor's guides to the shape's cached guides; fails without a shape.
    MStatus UpdateGuidesShapeFromEditedGuides();
    /// Installs the mouse handler on the view's widget; true when the target changed.
    bool UpdateMouseEventsTarget();
    void RemoveMouseEventsTarget();
    /// The editable guides' distribution mesh for the brushes (none when its access is not valid).
    void UpdateSurfaceMesh();
    /// The view becomes the active one, for the brushes too.
    void UpdateActiveView();
    /// Lets go of everything of the scene: a stroke under way ends, the manipulator, the shape, its guides editor,
    /// mesh and ramps are dropped and the brush object is made again at the next read. The tool stays set up: its
    /// next event in the new scene makes a manipulator again. Run before the scene goes.
    void DropSceneObjects();

    Zantiv::Hirsuvel::Brushes::Parameters& GetBrushParameters() { return parameters_; }
    /// Whether the frame is drawn through the camera of the context's view.
    bool IsDrawingInContextView(const MHWRender::MFrameContext& frameContext) const;
    M3dView& GetView() { return view_; }
    MayaView3d& GetView3d() { return view3d_; }
    BrushManipulatorNode* GetManipulator() const { return manipulator_; }
    bool IsStroking() const { return isStroking_; }
    const Position& GetLastPosition() const { return lastPosition_; }
    const Position& GetCurrentPosition() const { return currentPosition_; }
    /// A hover step's position: kept unless a stroke runs (a stroke's positions come from its own events).
    void SetHoverPosition(const Position& position);

private:
    /// Viewport 2.0 handlers draw the frame again and measure the next event from this one.
    void RefreshAfterViewport2Event();
    MStatus Press(MEvent& event);
    MStatus Drag(MEvent& event);
    MStatus Release(MEvent& event);
    MStatus BeginStroke(const Position& start);
    MStatus StrokeStep(const Position& position);
    void EndStroke();
    MStatus AdjustSizeOrStrength();
    void ReadAttributes(EditGuidesShape& shape);
    bool OnKey(QEvent* event);
    void OnGlobalMouseMove(QEvent* event);
    void ShowBrushAtCursor();
    /// Runs MEL without echo and undo; a failure is reported.
    static void RunMel(const MString& command);
    /// Makes the manipulator that draws the brush when the tool is set up and has none.
    void EnsureManipulator();

    M3dView view_;
    BrushManipulatorNode* manipulator_ = nullptr;
    Commands::EditGuidesCommand* toolCommand_ = nullptr;
    Position pressPosition_;
    Position lastPosition_;
    Position currentPosition_;
    MObject editedGuideShape_;
    bool hasEditedGuideShape_ = false;
    bool isStroking_ = false;
    bool isSizeKeyHeld_ = false;
    bool isStrengthKeyHeld_ = false;
    bool isSelectStroke_ = false;
    Zantiv::Hirsuvel::Brushes::Parameters parameters_;
    MayaView3d view3d_;
    QObject* mouseEventsWidget_ = nullptr;
    std::unique_ptr<BrushMouseEventHandler> mouseEventHandler_;
    int savedBrushType_ = -1;
    /// The shape's attenuation ramps, copied when the settings are read: a stroke evaluates them for every vertex.
    CachedRampAttributeFunction brushAttenuation_;
    CachedRampAttributeFunction strandAttenuation_;
    /// Between toolOnSetup and toolOffCleanup.
    bool isSetUp_ = false;
    SceneClosingCallback sceneClosing_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
