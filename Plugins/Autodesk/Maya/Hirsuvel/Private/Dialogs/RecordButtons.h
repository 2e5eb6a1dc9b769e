// The states the record buttons of the user interface show, and the MEL call that tells a button procedure of the
// interface scripts the state of a node's recording.
#pragma once

#include <maya/MString.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

enum RecordButtonState : int
{
    RecordButton_NothingRecorded = 1,
    RecordButton_Recording = 2,
    RecordButton_Recorded = 3,
};

/// procedure "node" "state": the node name as a quoted, escaped MEL string and the state as "1", "2" or "3".
MString GetRecordButtonCall(const char* procedure, const MString& nodeName, RecordButtonState state);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
