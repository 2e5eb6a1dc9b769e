// Undo commands: undo, redo, undoInfo and flushUndo over the scene's undo queue.
#include <maya/MGlobal.h>

#include "Platform/Maya/src/commands/BuiltinCommand.h"
#include "Platform/Maya/src/graph/UndoQueue.h"

namespace MayaHost
{
namespace
{
class UndoCommand : public MPxCommand
{
public:
    static void* Create() { return new UndoCommand(); }
    static MSyntax Syntax() { return MSyntax(); }
    MStatus doIt(const MArgList&) override
    {
        UndoQueue& queue = Session::Get().scene().undoQueue();
        std::string name;
        if (!queue.undo(&name))
        {
            Session::Get().displayWarning("There are no more commands to undo.");
            return MS::kSuccess;
        }
        Session::Get().displayInfo("Undo: " + name);
        return MS::kSuccess;
    }
};

class RedoCommand : public MPxCommand
{
public:
    static void* Create() { return new RedoCommand(); }
    static MSyntax Syntax() { return MSyntax(); }
    MStatus doIt(const MArgList&) override
    {
        UndoQueue& queue = Session::Get().scene().undoQueue();
        std::string name;
        if (!queue.redo(&name))
        {
            Session::Get().displayWarning("There are no more commands to redo.");
            return MS::kSuccess;
        }
        Session::Get().displayInfo("Redo: " + name);
        return MS::kSuccess;
    }
};

class UndoInfoCommand : public MPxCommand
{
public:
    static void* Create() { return new UndoInfoCommand(); }
    static MSyntax Syntax()
    {
        MSyntax s;
        s.enableQuery();
        s.addFlag("st", "state", MSyntax::kBoolean);
        s.addFlag("swf", "stateWithoutFlush", MSyntax::kBoolean);
        s.addFlag("ock", "openChunk");
        s.addFlag("cck", "closeChunk");
        s.addFlag("cn", "chunkName", MSyntax::kString);
        s.addFlag("fq", "flush");
        s.addFlag("un", "undoName");
        s.addFlag("rn", "redoName");
        s.addFlag("ul", "undoQueueEmpty");
        s.addFlag("rq", "redoQueueEmpty");
        s.addFlag("l", "length", MSyntax::kLong);
        s.addFlag("in", "infinity", MSyntax::kBoolean);
        s.addFlag("pq", "printQueue");
        return s;
    }
    MStatus doIt(const MArgList& args) override
    {
        MStatus status;
        MArgDatabase db(syntax(), args, &status);
        if (!status)
            return status;
        UndoQueue& queue = Session::Get().scene().undoQueue();
        if (db.isQuery())
        {
            if (db.isFlagSet("st") || db.isFlagSet("swf"))
                setResult(queue.enabled());
            else if (db.isFlagSet("un"))
                setResult(MString(queue.undoName().c_str()));
            else if (db.isFlagSet("rn"))
                setResult(MString(queue.redoName().c_str()));
            else if (db.isFlagSet("ul"))
                setResult(queue.size() == 0);
            else if (db.isFlagSet("rq"))
                setResult(queue.redoName().empty());
            else if (db.isFlagSet("in") || db.isFlagSet("l"))
                setResult(db.isFlagSet("in") ? true : false);
            else
                setResult(queue.enabled());
            return MS::kSuccess;
        }
        if (db.isFlagSet("st"))
        {
            bool state = false;
            db.getFlagArgument("st", 0, state);
            queue.setEnabled(state);
            if (!state)
                queue.flush();
        }
        if (db.isFlagSet("swf"))
        {
            bool state = false;
            db.getFlagArgument("swf", 0, state);
            queue.setEnabled(state);
        }
        if (db.isFlagSet("l"))
        {
            int length = 0;
            db.getFlagArgument("l", 0, length);
            queue.setLimit(length > 0 ? static_cast<std::size_t>(length) : 0);
        }
        if (db.isFlagSet("in"))
        {
            bool infinite = false;
            db.getFlagArgument("in", 0, infinite);
            if (infinite)
                queue.setLimit(0);
        }
        if (db.isFlagSet("fq"))
            queue.flush();
        if (db.isFlagSet("ock"))
        {
            std::string name = "chunk";
            if (db.isFlagSet("cn"))
                name = db.flagArgumentString("cn", 0).asChar();
            queue.openChunk(name);
        }
        if (db.isFlagSet("cck"))
        {
            if (!queue.closeChunk())
                Session::Get().displayWarning("undoInfo: there is no open chunk to close.");
        }
        if (db.isFlagSet("pq"))
        {
            std::string name = queue.undoName();
            Session::Get().displayInfo("Undo queue: " + std::to_string(queue.size()) + " item(s)" +
                                       (name.empty() ? std::string() : ", last: " + name));
        }
        return MS::kSuccess;
    }
};

class FlushUndoCommand : public MPxCommand
{
public:
    static void* Create() { return new FlushUndoCommand(); }
    static MSyntax Syntax() { return MSyntax(); }
    MStatus doIt(const MArgList&) override
    {
        Session::Get().scene().undoQueue().flush();
        return MS::kSuccess;
    }
};
} // namespace

void RegisterUndoCommands(Session& session)
{
    AddBuiltinCommand(session, "undo", UndoCommand::Create, UndoCommand::Syntax);
    AddBuiltinCommand(session, "redo", RedoCommand::Create, RedoCommand::Syntax);
    AddBuiltinCommand(session, "undoInfo", UndoInfoCommand::Create, UndoInfoCommand::Syntax);
    AddBuiltinCommand(session, "flushUndo", FlushUndoCommand::Create, FlushUndoCommand::Syntax);
}

} // namespace MayaHost
