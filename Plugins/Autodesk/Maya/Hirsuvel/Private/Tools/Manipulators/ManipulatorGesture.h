// What the parting and sink manipulators do at the ends of a handle gesture: the press opens a modify of the
// selected element with its current values (which undo writes back), the release hands it to Maya's undo queue,
// or drops it when the gesture changed nothing.
#pragma once

#include <maya/MObject.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// Makes the new command (null allowed) a modify of the element at index of the node, refreshing the manipulator,
/// starting from the element's values; returns it.
template <class TCommand, class TManipulator, class TValues>
TCommand* OpenModifyGesture(TCommand* command, TManipulator* manipulator, const MObject& node, int index,
                            const TValues& values)
{
    if (command != nullptr)
    {
        command->SetManipulator(manipulator);
        command->SetNode(node);
        command->SetModify(index);
        command->SetValues(values);
        command->SetSavedValues(values);
    }
    return command;
}

/// Finalises the gesture's command, or deletes it when its values are still those it started from (a press that
/// moved nothing leaves no undo step); the pointer is cleared.
template <class TCommand>
void CloseModifyGesture(TCommand*& command)
{
    if (command == nullptr)
    {
        return;
    }
    if (command->GetValues() == command->GetSavedValues())
    {
        delete command;
    }
    else
    {
        command->finalize();
    }
    command = nullptr;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
