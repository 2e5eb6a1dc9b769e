// Tool contexts: the do-nothing handlers of MPxContext and the selecting handlers of MPxSelectionContext.
#include <maya/MEvent.h>
#include <maya/MPxContext.h>
#include <maya/MPxManipulatorNode.h>
#include <maya/MPxSelectionContext.h>
#include <maya/MPxToolCommand.h>

#include <algorithm>

#include "Platform/Maya/src/graph/Contexts.h"
#include "Platform/Maya/src/graph/GuardedCall.h"
#include "Platform/Maya/src/graph/MessageCenter.h"
#include "Platform/Maya/src/graph/Node.h"
#include "Platform/Maya/src/graph/Scene.h"
#include "Platform/Maya/src/graph/Session.h"

#include "Platform/Maya/src/graph/SetStatus.h"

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

MStatus MPxContext::addManipulator(const MObject& manipulator)
{
    if (!manipulator.hasFn(MFn::kPluginManipulatorNode))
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
        if (node && node->alive)
            node->scene->withdrawNode(node);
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

// ---- MPxSelectionContext ---------------------------------------------------------------------------------------

namespace
{
enum SelectionPhase
{
    kPress,
    kDrag,
    kHold,
    kRelease
};
} // namespace

MPxSelectionContext::MPxSelectionContext() = default;
MPxSelectionContext::~MPxSelectionContext() = default;

MStatus MPxSelectionContext::select(MEvent& event, int phase)
{
    short x = 0, y = 0;
    event.getPosition(x, y);
    switch (phase)
    {
    case kPress:
        selecting_ = true;
        startX_ = lastX_ = x;
        startY_ = lastY_ = y;
        break;
    case kDrag:
        lastX_ = x;
        lastY_ = y;
        break;
    case kRelease:
        selecting_ = false;
        lastX_ = x;
        lastY_ = y;
        break;
    default:
        break;
    }
    return MS::kSuccess;
}

MStatus MPxSelectionContext::doPress(MEvent& event)
{
    return select(event, kPress);
}
MStatus MPxSelectionContext::doRelease(MEvent& event)
{
    return select(event, kRelease);
}
MStatus MPxSelectionContext::doDrag(MEvent& event)
{
    return select(event, kDrag);
}
MStatus MPxSelectionContext::doHold(MEvent& event)
{
    return select(event, kHold);
}
MStatus MPxSelectionContext::doPress(MEvent& event, MHWRender::MUIDrawManager&, const MHWRender::MFrameContext&)
{
    return select(event, kPress);
}
MStatus MPxSelectionContext::doRelease(MEvent& event, MHWRender::MUIDrawManager&, const MHWRender::MFrameContext&)
{
    return select(event, kRelease);
}
MStatus MPxSelectionContext::doDrag(MEvent& event, MHWRender::MUIDrawManager&, const MHWRender::MFrameContext&)
{
    return select(event, kDrag);
}
MStatus MPxSelectionContext::doHold(MEvent& event, MHWRender::MUIDrawManager&, const MHWRender::MFrameContext&)
{
    return select(event, kHold);
}

void MPxSelectionContext::startPoint(short& x, short& y) const
{
    x = startX_;
    y = startY_;
}

void MPxSelectionContext::lastDragPoint(short& x, short& y) const
{
    x = lastX_;
    y = lastY_;
}
