// Undo commands: undo, redo (each followed by its event), undoInfo and flushUndo over the scene's undo queue.
#include <maya/MGlobal.h>

#include "StandIns/Maya/src/commands/BuiltinCommand.h"
#include "StandIns/Maya/src/graph/Notify.h"
#include "StandIns/Maya/src/graph/UndoQueue.h"

namespace MayaHost
{
namespace
{
/// undo and redo: one step back or forth through the undo queue.
template <bool Redo>
class UndoStepCommand : public MPxCommand
{
public:
    static MSyntax Syntax() { return MSyntax(); }
    MStatus doIt(const MArgList&) override
    {
        UndoQueue& queue = Session::Get().scene().undoQueue();
        std::string name;
        if (Redo ? queue.redo(&name) : queue.undo(&name))
        {
            Session::Get().displayInfo((Redo ? "Redo: " : "Undo: ") + name);
            // Maya's "Undo" and "Redo" events follow the step.
            Notify::Event(Redo ? "Redo" : "Undo");
        }
        else
            Session::Get().displayWarning(Redo ? "There are no more commands to redo."
                                               : "There are no more commands to undo.");
        return MS::kSuccess;
    }
};
using UndoCommand = UndoStepCommand<false>;
using RedoCommand = UndoStepCommand<true>;

class UndoInfoCommand : public ParsedCommand<>
{
public:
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
    MStatus run(const MArgDatabase& db) override
    {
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
                setResult(db.isFlagSet("in"));
            else
                setResult(queue.enabled());
            return MS::kSuccess;
        }
        if (db.isFlagSet("st"))
        {
            bool state = FlagBool(db, "st");
            queue.setEnabled(state);
            if (!state)
                queue.flush();
        }
        if (db.isFlagSet("swf"))
            queue.setEnabled(FlagBool(db, "swf"));
        if (db.isFlagSet("l"))
        {
            int length = FlagInt(db, "l", 0);
            queue.setLimit(length > 0 ? static_cast<std::size_t>(length) : 0);
        }
        if (FlagBool(db, "in"))
            queue.setLimit(0);
        if (db.isFlagSet("fq"))
            queue.flush();
        if (db.isFlagSet("ock"))
            queue.openChunk(FlagString(db, "cn", "chunk"));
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
    AddBuiltinCommand(session, "undo", CreateCommand<UndoCommand>, UndoCommand::Syntax);
    AddBuiltinCommand(session, "redo", CreateCommand<RedoCommand>, RedoCommand::Syntax);
    AddBuiltinCommand(session, "undoInfo", CreateCommand<UndoInfoCommand>, UndoInfoCommand::Syntax);
    AddBuiltinCommand(session, "flushUndo", CreateCommand<FlushUndoCommand>, FlushUndoCommand::Syntax);
}

} // namespace MayaHost
