// Base class of the commands a tool context issues (MPxContext::newToolCommand): the tool fills the command while
// the user drags, then finalize hands it over. doFinalize journals the command's text (the arguments finalize
// gives, the command string first, joined by blanks as they stand) as a command echo and, when the command is
// undoable, puts the command on the undo queue under that text, as an item of its own also when a running command
// finalizes it; the queue owns it from then on. A command that is
// not undoable is deleted once the current top-level command has ended. A tool command is also a MEL command under
// its registered name; newToolCommand gives it that name as its command string unless its creator set one.
#pragma once

#include <maya/MPxCommand.h>

class OPENMAYA_EXPORT MPxToolCommand : public MPxCommand
{
public:
    MPxToolCommand();
    ~MPxToolCommand() override;

    /// Runs the command from MEL. The base does nothing and succeeds.
    MStatus doIt(const MArgList& args) override;
    /// The tool gave up the command before finalizing it. The base does nothing.
    virtual MStatus cancel();
    /// Journals the command with doFinalize. The base journals the bare command string.
    virtual MStatus finalize();

protected:
    /// Journals the arguments and hands the command to the undo queue (see above). Fails with kFailure when the
    /// command was finalized already; the command is then left to its caller.
    MStatus doFinalize(MArgList& command);

private:
    bool finalized_ = false;
};
