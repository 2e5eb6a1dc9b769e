// DirectionPlaneManipContext: the base of the tools that turn a direction-plane operator node's "rotate" angles in
// the viewport. A tool names the node type it accepts; its title and image identify it in the tool settings. While
// the tool is on, every selected node of that type has its own manipulator (DirectionPlaneManip); each change of
// the selection makes them anew.
#pragma once

#include "Plugins/Autodesk/Maya/SceneClosingCallback.h"

#include <maya/MMessage.h>
#include <maya/MPxSelectionContext.h>
#include <maya/MString.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class DirectionPlaneManipContext : public MPxSelectionContext
{
public:
    /// The context's title, and its image imageName + ".xpm"; acceptedTypeName is the node type it works on.
    DirectionPlaneManipContext(const MString& imageName, const MString& title, const MString& acceptedTypeName);
    ~DirectionPlaneManipContext() override;

    const MString& GetAcceptedTypeName() const { return acceptedTypeName_; }

    /// Shows the help, makes the manipulators and follows the selection (a failing subscription is displayed).
    void toolOnSetup(MEvent& event) override;
    /// Deletes the manipulators and stops following the selection.
    void toolOffCleanup() override;

    /// Makes a manipulator for each selected node of the accepted type; warns about each node of another type.
    /// Never throws (the selection callback calls it): a failure is displayed as an error.
    static void UpdateManipulators(void* context);

private:
    void MakeManipulators();
    void RemoveCallback();

    MString acceptedTypeName_;
    MCallbackId selectionCallback_ = 0;
    bool hasSelectionCallback_ = false;
    /// Before the scene goes the manipulators (and the targets they hold) are deleted.
    SceneClosingCallback sceneClosing_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
