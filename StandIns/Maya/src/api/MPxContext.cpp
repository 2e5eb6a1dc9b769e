// Tool contexts: the do-nothing handlers of MPxContext, its texts, marquee, manipulators and tool commands.
#include <maya/MEvent.h>
#include <maya/MPxContext.h>
#include <maya/MPxManipulatorNode.h>
#include <maya/MPxToolCommand.h>

#include <algorithm>

#include "StandIns/Maya/src/graph/Contexts.h"
#include "StandIns/Maya/src/graph/GuardedCall.h"
#include "StandIns/Maya/src/graph/MessageCenter.h"
#include "StandIns/Maya/src/graph/Node.h"
#include "StandIns/Maya/src/graph/Scene.h"
#include "StandIns/Maya/src/graph/Session.h"

#include "StandIns/Maya/src/graph/SetStatus.h"

MPxContext::MPxContext() = default;
MPxContext::~MPxContext() = default;

void MPxContext::toolOnSetup(MEvent&) {}
void MPxContext::toolOffCleanup() {}
MStatus MPxContext::doPress(MEvent&)
{
    return MS::kNotImplemented;
}
MStatus MPxContext::doRelease(MEvent&)
{
    return MS::kNotImplemented;
}
MStatus MPxContext::doDrag(MEvent&)
{
    return MS::kNotImplemented;
}
MStatus MPxContext::doHold(MEvent&)
{
    return MS::kNotImplemented;
}
MStatus MPxContext::doPress(MEvent&, MHWRender::MUIDrawManager&, const MHWRender::MFrameContext&)
{
    return MS::kNotImplemented;
}
MStatus MPxContext::doRelease(MEvent&, MHWRender::MUIDrawManager&, const MHWRender::MFrameContext&)
{
    return MS::kNotImplemented;
}
MStatus MPxContext::doDrag(MEvent&, MHWRender::MUIDrawManager&, const MHWRender::MFrameContext&)
{
    return MS::kNotImplemented;
}
MStatus MPxContext::doHold(MEvent&, MHWRender::MUIDrawManager&, const MHWRender::MFrameContext&)
{
    return MS::kNotImplemented;
}
MStatus MPxContext::doEnterRegion(MEvent&)
{
    return MS::kNotImplemented;
}

MStatus MPxContext::doEnterRegion(MEvent& event, MHWRender::MUIDrawManager&, const MHWRender::MFrameContext&)
{
    return doEnterRegion(event);
}

MStatus MPxContext::doPtrMoved(MEvent&)
{
    return MS::kNotImplemented;
}

MStatus MPxContext::doPtrMoved(MEvent&, MHWRender::MUIDrawManager&, const MHWRender::MFrameContext&)
{
    return MS::kNotImplemented;
}

void MPxContext::abortAction() {}
void MPxContext::completeAction() {}
void MPxContext::deleteAction() {}
void MPxContext::getClassName(MString& name) const
{
    name = MString();
}

MStatus MPxContext::setTitleString(const MString& title)
{
    title_ = title;
    return MS::kSuccess;
}

MStatus MPxContext::setHelpString(const MString& help)
{
    help_ = help;
    return MS::kSuccess;
}

MStatus MPxContext::setImage(const MString& image, ImageIndex index)
{
    if (index < kImage1 || index > kImage3)
        return MStatus(MS::kInvalidParameter, "the image index must be kImage1, kImage2 or kImage3");
    images_[index] = image;
    return MS::kSuccess;
}

MString MPxContext::getImage(ImageIndex index, MStatus* status) const
{
    if (index < kImage1 || index > kImage3)
    {
        MayaHost::SetStatus(status, MS::kInvalidParameter);
        return MString();
    }
    MayaHost::SetStatus(status, MS::kSuccess);
    return images_[index];
}

MStatus MPxContext::setCursor(const MCursor& cursor)
{
    cursor_ = cursor;
    return MS::kSuccess;
}

void MPxContext::beginMarquee(MEvent& event)
{
    event.getPosition(marqueeX_, marqueeY_);
    marquee_ = true;
}

void MPxContext::dragMarquee(MEvent&) {}

void MPxContext::releaseMarquee(MEvent& event, short& top, short& left, short& bottom, short& right)
{
    short x = 0, y = 0;
    event.getPosition(x, y);
    const short x0 = marquee_ ? marqueeX_ : x;
    const short y0 = marquee_ ? marqueeY_ : y;
    marquee_ = false;
    top = std::max(y0, y);
    bottom = std::min(y0, y);
    left = std::min(x0, x);
    right = std::max(x0, x);
}

MStatus MPxContext::addManipulator(const MObject& manipulator)
{
    if (!manipulator.hasFn(MFn::kPluginManipulatorNode) && !manipulator.hasFn(MFn::kPluginManipContainer))
        return MStatus(MS::kInvalidParameter, "the object is no manipulator node");
    if (std::find(manipulators_.begin(), manipulators_.end(), manipulator) == manipulators_.end())
        manipulators_.push_back(manipulator);
    return MS::kSuccess;
}

MStatus MPxContext::deleteManipulators()
{
    using namespace MayaHost;
    std::vector<MObject> doomed;
    doomed.swap(manipulators_);
    for (const MObject& object : doomed)
    {
        NodePtr node = NodePtrOf(object);
        if (!node || !node->alive)
            continue;
        // A container's base manipulators go with it. No undo brings manipulators back, so their plug-in objects
        // are destroyed at once.
        std::vector<NodePtr> gone;
        for (Node* child : std::vector<Node*>(node->children))
            if (child->alive && child->doNotWrite)
                gone.push_back(child->self());
        gone.push_back(node);
        for (const NodePtr& manipulator : gone)
        {
            manipulator->scene->disconnectAll(manipulator.get());
            manipulator->scene->withdrawNode(manipulator);
        }
        for (const NodePtr& manipulator : gone)
            manipulator->discard();
    }
    return MS::kSuccess;
}

MPxToolCommand* MPxContext::newToolCommand()
{
    using namespace MayaHost;
    Session& session = Session::Get();
    const std::string contextCommand = Contexts::Get().commandNameOf(this);
    for (const auto& r : session.recorded)
    {
        if (r.kind != "context" || r.name != contextCommand || r.extra.empty())
            continue;
        const CommandType* type = session.findCommand(r.extra);
        if (!type || !type->creator)
            return nullptr;
        MPxToolCommand* command = nullptr;
        try
        {
            command = static_cast<MPxToolCommand*>(type->creator());
        }
        catch (...)
        {
            ReportCallbackException(("creator of tool command " + r.extra).c_str());
            return nullptr;
        }
        if (command)
        {
            command->setHostCommandName(MString(r.extra.c_str()));
            if (command->commandString().length() == 0)
                command->setCommandString(MString(r.extra.c_str()));
        }
        return command;
    }
    return nullptr;
}
