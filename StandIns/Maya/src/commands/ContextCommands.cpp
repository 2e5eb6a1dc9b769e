// Commands over tool contexts and user-interface objects: lsUI, deleteUI, setToolTo, currentCtx and updateAE; and the
// host extensions that drive the current tool with mouse events.
#include <maya/M3dView.h>
#include <maya/MFrameContext.h>
#include <maya/MHostContext.h>
#include <maya/MPxContext.h>
#include <maya/MUIDrawManager.h>

#include "StandIns/Maya/src/api/ManipulatorHandles.h"
#include "StandIns/Maya/src/commands/BuiltinCommand.h"
#include "StandIns/Maya/src/graph/Contexts.h"
#include "StandIns/Maya/src/graph/GuardedCall.h"
#include "StandIns/Maya/src/graph/WorkspaceControls.h"
#include "StandIns/Maya/src/render/GlContext.h"

namespace MayaHost
{
namespace
{
/// lsUI: the contexts (-ctx/-contexts); the headless host has no other user-interface objects.
class LsUICommand : public ParsedCommand<>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.addFlag("ctx", "contexts");
        s.addFlag("wnd", "windows");
        s.addFlag("m", "menus");
        s.addFlag("ctl", "controls");
        s.addFlag("p", "panels");
        s.addFlag("dum", "dumpWidgets");
        return s;
    }
    MStatus run(const MArgDatabase& db) override
    {
        MStringArray names;
        if (db.isFlagSet("ctx"))
            for (const auto& name : Contexts::Get().names())
                names.append(MString(name.c_str()));
        setResult(names);
        return MS::kSuccess;
    }
};

/// deleteUI: deletes contexts by name; a name that is no user-interface object is an error.
class DeleteUICommand : public ParsedCommand<>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.addFlag("ctx", "contexts");
        s.setObjectType(MSyntax::kStringObjects, 1);
        return s;
    }
    MStatus run(const MArgDatabase& db) override
    {
        MStringArray names = ObjectNames(db);
        for (unsigned i = 0; i < names.length(); ++i)
        {
            if (WorkspaceControls::Get().remove(names[i].asChar()))
                continue;
            MStatus status = Contexts::Get().remove(names[i].asChar());
            if (!status)
                return status;
        }
        return MS::kSuccess;
    }
};

/// updateAE: refreshes the attribute editor of a node; the headless host has none, so it only checks that the
/// node exists (kNotFound otherwise).
class UpdateAECommand : public ParsedCommand<>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.setObjectType(MSyntax::kStringObjects, 1, 1);
        return s;
    }
    MStatus run(const MArgDatabase& db) override
    {
        const MStringArray names = ObjectNames(db);
        if (Session::Get().scene().findNode(names[0].asChar()) == nullptr)
            return MStatus(MS::kNotFound, std::string("No object matches name: ") + names[0].asChar());
        return MS::kSuccess;
    }
};

class SetToolToCommand : public ParsedCommand<>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.setObjectType(MSyntax::kStringObjects, 1, 1);
        return s;
    }
    MStatus run(const MArgDatabase& db) override { return Contexts::Get().setCurrent(ObjectNames(db)[0].asChar()); }
};

class CurrentCtxCommand : public ParsedCommand<>
{
public:
    static MSyntax Syntax() { return MSyntax(); }
    MStatus run(const MArgDatabase&) override
    {
        setResult(MString(Contexts::Get().current().c_str()));
        return MS::kSuccess;
    }
};

using LegacyHandler = MStatus (MPxContext::*)(MEvent&);
using Viewport2Handler = MStatus (MPxContext::*)(MEvent&, MHWRender::MUIDrawManager&, const MHWRender::MFrameContext&);
} // namespace

void RegisterContextCommands(Session& session)
{
    AddBuiltinCommand(session, "lsUI", CreateCommand<LsUICommand>, LsUICommand::Syntax);
    AddBuiltinCommand(session, "deleteUI", CreateCommand<DeleteUICommand>, DeleteUICommand::Syntax);
    AddBuiltinCommand(session, "setToolTo", CreateCommand<SetToolToCommand>, SetToolToCommand::Syntax);
    AddBuiltinCommand(session, "currentCtx", CreateCommand<CurrentCtxCommand>, CurrentCtxCommand::Syntax);
    AddBuiltinCommand(session, "updateAE", CreateCommand<UpdateAECommand>, UpdateAECommand::Syntax);
}

} // namespace MayaHost

namespace MayaHost
{
MStatus DispatchToolEvent(int kind, MEvent& event, const M3dView& view, bool viewport2)
{
    MPxContext* context = Contexts::Get().find(Contexts::Get().current());
    if (!context)
        return MStatus(MS::kNotFound, "no plug-in tool is current");
    static const LegacyHandler legacy[] = {&MPxContext::doPress,   &MPxContext::doDrag,        &MPxContext::doHold,
                                           &MPxContext::doRelease, &MPxContext::doEnterRegion, &MPxContext::doPtrMoved};
    static const Viewport2Handler v2[] = {&MPxContext::doPress,   &MPxContext::doDrag,        &MPxContext::doHold,
                                          &MPxContext::doRelease, &MPxContext::doEnterRegion, &MPxContext::doPtrMoved};
    if (kind < kHostToolPress || kind > kHostToolPtrMoved)
        return MS::kInvalidParameter;
    // Picked here, not inside the call below: GCC 12's bounds check misreads an index the lambda captures.
    const LegacyHandler legacyHandler = legacy[kind];
    const Viewport2Handler v2Handler = v2[kind];
    // As in Maya, the handlers run with the viewport's OpenGL context current (none on a machine without one).
    MakeGlContextCurrent(nullptr);
    return GuardedCall(
        [&]
        {
            // A gesture that begins on a manipulator's handle is the manipulator's.
            M3dView manipulatorView = view;
            const MStatus handled = DispatchHandleEvent(*context, kind, event, manipulatorView, viewport2);
            if (handled.statusCode() != MS::kNotFound)
                return handled;
            if (!viewport2)
                return (context->*legacyHandler)(event);
            MHWRender::MUIDrawManager drawManager;
            const MHWRender::MFrameContext frame(view);
            return (context->*v2Handler)(event, drawManager, frame);
        },
        [](const char* what)
        {
            Session::Get().displayError(std::string("A tool failed: ") + ExceptionText(what));
            return MStatus(MS::kFailure);
        });
}
} // namespace MayaHost

MStatus MHostSendToolEvent(MHostToolEventKind kind, MEvent& event, bool viewport2)
{
    return MayaHost::DispatchToolEvent(kind, event, M3dView::active3dView(), viewport2);
}

MPxContext* MHostFindContext(const MString& name)
{
    return MayaHost::Contexts::Get().find(name.asChar());
}
