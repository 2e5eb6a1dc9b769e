// Tool commands: journaling a finalized command and handing it to the undo queue.
#include <maya/MPxToolCommand.h>

#include <sstream>

#include "Platform/Maya/src/commands/MelInterpreter.h"
#include "Platform/Maya/src/graph/DataObjects.h"
#include "Platform/Maya/src/graph/Notify.h"
#include "Platform/Maya/src/graph/Scene.h"
#include "Platform/Maya/src/graph/Session.h"

namespace
{
void WriteNumbers(std::ostream& out, const std::vector<double>& numbers)
{
    for (double n : numbers)
        out << ' ' << n;
}

/// One argument as MEL text: flags and words as written, other strings quoted.
void WriteArgument(std::ostream& out, const MArgList& args, unsigned index)
{
    const MArgList::Item& item = args.items()[index];
    switch (item.kind)
    {
    case MArgList::Item::kBool:
        out << ' ' << (item.boolean ? "true" : "false");
        break;
    case MArgList::Item::kInt:
        out << ' ' << item.integer;
        break;
    case MArgList::Item::kDouble:
        out << ' ' << item.number;
        break;
    case MArgList::Item::kString:
        out << ' ' << (item.word || args.isFlag(index) ? item.text : MayaHost::QuoteMel(item.text));
        break;
    case MArgList::Item::kStringArray:
        for (const auto& text : item.strings)
            out << ' ' << MayaHost::QuoteMel(text);
        break;
    default:
        WriteNumbers(out, item.numbers);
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
    MArgList none;
    return doFinalize(none);
}

MStatus MPxToolCommand::doFinalize(MArgList& command)
{
    using namespace MayaHost;
    if (finalized_)
        return MStatus(MS::kFailure, "the tool command was finalized already");
    finalized_ = true;
    std::ostringstream journal;
    journal << hostCommandName().asChar();
    for (unsigned i = 0; i < command.items().size(); ++i)
        WriteArgument(journal, command, i);
    const std::string line = journal.str();
    setCommandString(MString(line.c_str()));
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
        session.scene().undoQueue().add(MakeCommandUndoEntry(std::move(owned)), line);
    else
        session.retiredCommands.push_back(std::move(owned));
    return MS::kSuccess;
}
