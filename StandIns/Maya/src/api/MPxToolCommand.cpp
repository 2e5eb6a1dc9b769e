// Tool commands: journaling a finalized command and handing it to the undo queue.
#include <maya/MPxToolCommand.h>

#include <sstream>

#include "StandIns/Maya/src/graph/Notify.h"
#include "StandIns/Maya/src/graph/Scene.h"
#include "StandIns/Maya/src/graph/Session.h"
#include "StandIns/Maya/src/mel/MelInterpreter.h"

namespace
{
/// One argument as journal text: strings as they stand (the command text among them), numbers in decimal.
void WriteArgument(std::ostream& out, const MArgList::Item& item)
{
    switch (item.kind)
    {
    case MArgList::Item::kBool:
        out << (item.boolean ? "true" : "false");
        break;
    case MArgList::Item::kInt:
        out << item.integer;
        break;
    case MArgList::Item::kDouble:
        out << item.number;
        break;
    case MArgList::Item::kString:
        out << item.text;
        break;
    case MArgList::Item::kStringArray:
        for (std::size_t i = 0; i < item.strings.size(); ++i)
            out << (i ? " " : "") << item.strings[i];
        break;
    default:
        for (std::size_t i = 0; i < item.numbers.size(); ++i)
            out << (i ? " " : "") << item.numbers[i];
        break;
    }
}
} // namespace

MPxToolCommand::MPxToolCommand() = default;
MPxToolCommand::~MPxToolCommand() = default;

MStatus MPxToolCommand::doIt(const MArgList&)
{
    return MS::kSuccess;
}

MStatus MPxToolCommand::cancel()
{
    return MS::kSuccess;
}

MStatus MPxToolCommand::finalize()
{
    MArgList command;
    command.addArg(commandString());
    return doFinalize(command);
}

MStatus MPxToolCommand::doFinalize(MArgList& command)
{
    using namespace MayaHost;
    if (finalized_)
        return MStatus(MS::kFailure, "the tool command was finalized already");
    finalized_ = true;
    std::ostringstream journal;
    for (std::size_t i = 0; i < command.items().size(); ++i)
    {
        if (i)
            journal << ' ';
        WriteArgument(journal, command.items()[i]);
    }
    const std::string line = journal.str();
    Session& session = Session::Get();
    Notify::CommandOutput(line, 0);
    std::unique_ptr<MPxCommand> owned(this);
    bool undoable = false;
    try
    {
        undoable = isUndoable();
    }
    catch (...)
    {
    }
    if (undoable)
        session.scene().undoQueue().add(MakeCommandUndoEntry(std::move(owned)), line, true);
    else
        session.retiredCommands.push_back(std::move(owned));
    return MS::kSuccess;
}
