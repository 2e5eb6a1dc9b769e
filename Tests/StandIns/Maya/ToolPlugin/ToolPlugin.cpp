// A plug-in with tools: a context command whose context counts the presses it handles in each viewport, with an
// edit and query flag; a stroke tool whose context keeps a manipulator, shows a cursor while the button is down
// and journals one tool command per stroke (the command adds the stroke's length to an option variable, undo
// takes it off again); a dial manipulator container whose rotate handle turns a transform at twice its angles; a
// marker container whose triad moves a transform, whose direction handle starts there and sets its scale, and
// whose state handle cycles an integer attribute, counting its presses, drags and releases; and user-interface
// procedures that record when the host runs them.
#include <maya/M3dView.h>
#include <maya/MArgDatabase.h>
#include <maya/MEvent.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnDirectionManip.h>
#include <maya/MFnFreePointTriadManip.h>
#include <maya/MFnNumericData.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnRotateManip.h>
#include <maya/MFnStateManip.h>
#include <maya/MFrameContext.h>
#include <maya/MGlobal.h>
#include <maya/MHostMel.h>
#include <maya/MPxContextCommand.h>
#include <maya/MPxManipContainer.h>
#include <maya/MPxManipulatorNode.h>
#include <maya/MPxSelectionContext.h>
#include <maya/MPxToolCommand.h>
#include <maya/MUIDrawManager.h>

namespace
{
class CountingContext : public MPxSelectionContext
{
public:
    CountingContext() { setTitleString("Counting tool"); }
    MStatus doPress(MEvent& event) override
    {
        ++legacyPresses;
        return MPxSelectionContext::doPress(event);
    }
    MStatus doPress(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                    const MHWRender::MFrameContext& context) override
    {
        ++viewport2Presses;
        return MPxSelectionContext::doPress(event, drawManager, context);
    }
    void toolOnSetup(MEvent&) override { ++setups; }
    void toolOffCleanup() override { ++cleanups; }

    int legacyPresses = 0;
    int viewport2Presses = 0;
    int setups = 0;
    int cleanups = 0;
    int value = 0;
};

class CountingContextCommand : public MPxContextCommand
{
public:
    static void* creator() { return new CountingContextCommand(); }
    MPxContext* makeObj() override
    {
        context_ = new CountingContext();
        return context_;
    }
    MStatus appendSyntax() override
    {
        MSyntax s = syntax();
        return s.addFlag("v", "value", MSyntax::kLong);
    }
    MStatus doEditFlags() override
    {
        MArgParser args = parser();
        if (args.isFlagSet("v"))
            context_->value = args.flagArgumentInt("v", 0);
        return MS::kSuccess;
    }
    MStatus doQueryFlags() override
    {
        MArgParser args = parser();
        if (args.isFlagSet("v"))
            return setResult(context_->value);
        return setResult(context_->legacyPresses * 100 + context_->viewport2Presses);
    }

private:
    CountingContext* context_ = nullptr;
};

/// Adds its length to the option variable "strokeTotal"; undo takes it off. Undoable only with a length.
class StrokeCommand : public MPxToolCommand
{
public:
    static void* creator() { return new StrokeCommand(); }
    static MSyntax newSyntax()
    {
        MSyntax s;
        s.addFlag("l", "length", MSyntax::kLong);
        return s;
    }
    MStatus doIt(const MArgList& args) override
    {
        MArgDatabase db(syntax(), args);
        if (db.isFlagSet("l"))
            db.getFlagArgument("l", 0, length);
        return redoIt();
    }
    MStatus redoIt() override { return Add(length); }
    MStatus undoIt() override { return Add(-length); }
    bool isUndoable() const override { return length != 0; }
    MStatus finalize() override
    {
        MArgList args;
        args.addArg(commandString());
        args.addArg(MString("-l"));
        args.addArg(length);
        return doFinalize(args);
    }

    int length = 0;

private:
    static MStatus Add(int amount)
    {
        int total = MGlobal::optionVarIntValue("strokeTotal");
        MGlobal::setOptionVarValue("strokeTotal", total + amount);
        return MS::kSuccess;
    }
};

/// A rotate handle tied to a transform's "rotate" through conversions: the plug turns at twice the handle's angles,
/// and the handle shows half the plug's; its centre follows "rotatePivot".
class DialManip : public MPxManipContainer
{
public:
    static void* creator() { return new DialManip(); }
    MStatus createChildren() override
    {
        dial = addRotateManip("dial", "rotation");
        return dial.isValid() ? MStatus(MS::kSuccess) : MStatus(MS::kFailure);
    }
    MStatus connectToDependNode(const MObject& node) override
    {
        MFnDependencyNode function(node);
        MPlug rotate = function.findPlug("rotate", false);
        MFnRotateManip handle(dial);
        plugIndex =
            addManipToPlugConversionCallback(rotate, static_cast<manipToPlugConversionCallback>(&DialManip::ToPlug));
        addPlugToManipConversionCallback(handle.rotationIndex(),
                                         static_cast<plugToManipConversionCallback>(&DialManip::ToManip));
        handle.connectToRotationCenterPlug(function.findPlug("rotatePivot", false));
        finishAddingManips();
        return MPxManipContainer::connectToDependNode(node);
    }
    MManipData ToPlug(unsigned int)
    {
        MEulerRotation r;
        getConverterManipValue(MFnRotateManip(dial).rotationIndex(), r);
        MFnNumericData numbers;
        MObject data = numbers.create(MFnNumericData::k3Double);
        numbers.setData3Double(2 * r.x, 2 * r.y, 2 * r.z);
        return MManipData(data);
    }
    MManipData ToManip(unsigned int)
    {
        MVector angles;
        getConverterPlugValue(plugIndex, angles);
        MFnNumericData numbers;
        MObject data = numbers.create(MFnNumericData::k3Double);
        numbers.setData3Double(angles.x / 2, angles.y / 2, angles.z / 2);
        return MManipData(data);
    }

    MDagPath dial;
    unsigned int plugIndex = 0;
};

/// A triad tied to a transform's "translate", a direction handle from there whose direction is the transform's
/// "scale" (through conversions), and a three-state handle tied to its integer "mode". The option variable
/// "markerGestures" records the container's handlers as "p", "d" and "r".
class MarkerManip : public MPxManipContainer
{
public:
    static void* creator() { return new MarkerManip(); }
    MStatus createChildren() override
    {
        triad = addFreePointTriadManip("markerTriad", "point");
        arrow = addDirectionManip("markerArrow", "direction");
        toggle = addStateManip("markerToggle", "state");
        return triad.isValid() && arrow.isValid() && toggle.isValid() ? MStatus(MS::kSuccess) : MStatus(MS::kFailure);
    }
    MStatus connectToDependNode(const MObject& node) override
    {
        MFnDependencyNode function(node);
        MFnFreePointTriadManip(triad).connectToPointPlug(function.findPlug("translate", false));
        MFnStateManip states(toggle);
        states.setMaxStates(3);
        states.connectToStatePlug(function.findPlug("mode", false));
        MPlug scale = function.findPlug("scale", false);
        scaleIndex =
            addManipToPlugConversionCallback(scale, static_cast<manipToPlugConversionCallback>(&MarkerManip::ToScale));
        MFnDirectionManip direction(arrow);
        addPlugToManipConversionCallback(direction.startPointIndex(),
                                         static_cast<plugToManipConversionCallback>(&MarkerManip::ToStart));
        addPlugToManipConversionCallback(direction.directionIndex(),
                                         static_cast<plugToManipConversionCallback>(&MarkerManip::ToDirection));
        finishAddingManips();
        return MPxManipContainer::connectToDependNode(node);
    }
    MStatus doPress() override { return Record("p"); }
    MStatus doDrag() override { return Record("d"); }
    MStatus doRelease() override { return Record("r"); }
    MManipData ToScale(unsigned int)
    {
        MVector direction;
        getConverterManipValue(MFnDirectionManip(arrow).directionIndex(), direction);
        return Triple(direction);
    }
    MManipData ToStart(unsigned int)
    {
        MPoint point;
        getConverterManipValue(MFnFreePointTriadManip(triad).pointIndex(), point);
        return Triple(MVector(point));
    }
    MManipData ToDirection(unsigned int)
    {
        MVector scale;
        getConverterPlugValue(scaleIndex, scale);
        return Triple(scale);
    }

    MDagPath triad;
    MDagPath arrow;
    MDagPath toggle;
    unsigned int scaleIndex = 0;

private:
    static MManipData Triple(const MVector& v)
    {
        MFnNumericData numbers;
        MObject data = numbers.create(MFnNumericData::k3Double);
        numbers.setData3Double(v.x, v.y, v.z);
        return MManipData(data);
    }
    static MStatus Record(const char* handler)
    {
        MGlobal::setOptionVarValue("markerGestures", MGlobal::optionVarStringValue("markerGestures") + handler);
        return MS::kSuccess;
    }
};

/// Draws one line in the panel whose camera is its tool's view camera, in either viewport, while visible.
class StrokeManipulator : public MPxManipulatorNode
{
public:
    static void* creator() { return new StrokeManipulator(); }
    static MStatus initialize() { return MS::kSuccess; }
    void drawUI(MHWRender::MUIDrawManager& drawManager, const MHWRender::MFrameContext& frame) const override
    {
        if (!(frame.getCurrentCameraPath() == camera))
            return;
        drawManager.beginDrawable();
        MPointArray points;
        points.append(MPoint(0, 0));
        points.append(MPoint(10, 10));
        drawManager.lineStrip(points, true);
        drawManager.endDrawable();
    }
    void draw(M3dView&, const MDagPath&, M3dView::DisplayStyle, M3dView::DisplayStatus) override { ++legacyDraws; }

    MDagPath camera;
    int legacyDraws = 0;
};

class StrokeContext : public MPxContext
{
public:
    void toolOnSetup(MEvent&) override
    {
        MObject object;
        manipulator = static_cast<StrokeManipulator*>(MPxManipulatorNode::newManipulator("strokeManip", object));
        if (manipulator)
        {
            M3dView::active3dView().getCamera(manipulator->camera);
            addManipulator(object);
        }
    }
    void toolOffCleanup() override
    {
        deleteManipulators();
        manipulator = nullptr;
    }
    MStatus doPress(MEvent& event) override { return Press(event); }
    MStatus doPress(MEvent& event, MHWRender::MUIDrawManager&, const MHWRender::MFrameContext&) override
    {
        return Press(event);
    }
    MStatus doDrag(MEvent& event) override { return Drag(event); }
    MStatus doDrag(MEvent& event, MHWRender::MUIDrawManager&, const MHWRender::MFrameContext&) override
    {
        return Drag(event);
    }
    MStatus doRelease(MEvent&) override { return Release(); }
    MStatus doRelease(MEvent&, MHWRender::MUIDrawManager&, const MHWRender::MFrameContext&) override
    {
        return Release();
    }
    MStatus doEnterRegion(MEvent& event) override
    {
        ++enters;
        return event.getPosition(x, y);
    }

    StrokeManipulator* manipulator = nullptr;
    short x = 0;
    short y = 0;
    int enters = 0;

private:
    MStatus Press(MEvent& event)
    {
        setCursor(MCursor::handCursor);
        event.getPosition(x, y);
        startX_ = x;
        command_ = static_cast<StrokeCommand*>(newToolCommand());
        return command_ ? MStatus(MS::kSuccess) : MStatus(MS::kFailure);
    }
    MStatus Drag(MEvent& event)
    {
        event.getPosition(x, y);
        if (command_)
            command_->length = x - startX_;
        return MS::kSuccess;
    }
    MStatus Release()
    {
        setCursor(MCursor::defaultCursor);
        StrokeCommand* command = command_;
        command_ = nullptr;
        return command ? command->finalize() : MStatus(MS::kFailure);
    }

    StrokeCommand* command_ = nullptr;
    short startX_ = 0;
};

/// strokeTool: -q answers the last event position "x y", -q -e the number of enters, -q -c 1 while the hand
/// cursor shows.
class StrokeContextCommand : public MPxContextCommand
{
public:
    static void* creator() { return new StrokeContextCommand(); }
    MPxContext* makeObj() override
    {
        context_ = new StrokeContext();
        return context_;
    }
    MStatus appendSyntax() override
    {
        MSyntax s = syntax();
        s.addFlag("en", "enters");
        return s.addFlag("c", "cursor");
    }
    MStatus doQueryFlags() override
    {
        MArgParser args = parser();
        if (args.isFlagSet("en"))
            return setResult(context_->enters);
        if (args.isFlagSet("c"))
            return setResult(context_->hostCursor() == MCursor::handCursor);
        MIntArray position;
        position.append(context_->x);
        position.append(context_->y);
        return setResult(position);
    }

private:
    StrokeContext* context_ = nullptr;
};

MStatus SetUiState(const char* state)
{
    MGlobal::setOptionVarValue("toolPluginUi", MString(state));
    return MS::kSuccess;
}
} // namespace

PLUGIN_EXPORT MStatus initializePlugin(MObject object)
{
    MFnPlugin plugin(object, "Hirsuvel tests", "1.0", "Any");
    MHostDeregisterMelProcedure("toolPluginCreateUI");
    MHostDeregisterMelProcedure("toolPluginDeleteUI");
    MHostRegisterMelProcedure("toolPluginCreateUI", [](const MArgList&) { return SetUiState("created"); });
    MHostRegisterMelProcedure("toolPluginDeleteUI", [](const MArgList&) { return SetUiState("deleted"); });
    MStatus status = plugin.registerContextCommand("countingTool", CountingContextCommand::creator);
    if (!status)
        return status;
    status = plugin.registerNode("strokeManip", MTypeId(0x7f101), StrokeManipulator::creator,
                                 StrokeManipulator::initialize, MPxNode::kManipulatorNode);
    if (!status)
        return status;
    status = plugin.registerNode("dialManip", MTypeId(0x7f102), DialManip::creator, MPxManipContainer::initialize,
                                 MPxNode::kManipContainer);
    if (!status)
        return status;
    status = plugin.registerNode("markerManip", MTypeId(0x7f103), MarkerManip::creator, MPxManipContainer::initialize,
                                 MPxNode::kManipContainer);
    if (!status)
        return status;
    status = plugin.registerContextCommand("strokeTool", StrokeContextCommand::creator, "strokeStep",
                                           StrokeCommand::creator, StrokeCommand::newSyntax);
    if (!status)
        return status;
    return plugin.registerUI("", "", "toolPluginCreateUI", "toolPluginDeleteUI");
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject object)
{
    MFnPlugin plugin(object);
    plugin.deregisterContextCommand("strokeTool", "strokeStep");
    plugin.deregisterNode(MTypeId(0x7f101));
    plugin.deregisterNode(MTypeId(0x7f102));
    plugin.deregisterNode(MTypeId(0x7f103));
    return plugin.deregisterContextCommand("countingTool");
}
