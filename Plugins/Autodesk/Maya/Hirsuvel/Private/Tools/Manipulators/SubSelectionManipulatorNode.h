// SubSelectionManipulatorNode: the manipulator of a sub-selection tool. It is bound to a node with parts to select
// (ISubSelectableNode), draws those parts in the viewport, red or yellow by whether they are selected, and draws
// them one by one into the pick buffer for the tool's region selection. Subclasses say what the parts are.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/IMayaSubSelectionCallback.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/ISubSelectableNode.h"
#include "Plugins/Autodesk/Maya/ISubSelectable.h"

#include <maya/MColor.h>
#include <maya/MObject.h>
#include <maya/MObjectHandle.h>
#include <maya/MPxManipContainer.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class SubSelectionManipulatorNode : public MPxManipContainer, public IMayaSubSelectionCallback, public ISubSelectable
{
public:
    /// The colour of a part: yellow when selected, red otherwise.
    static const MColor& GetPartColor(bool selected);

    /// Binds the manipulator to the node when it is sub-selectable; fails, keeping the old target, otherwise.
    MStatus connectToDependNode(const MObject& node) override;

    /// The bound node, or null.
    ISubSelectableNode* GetTarget() const { return target_; }
    /// The manipulator's own node, set by the tool that made it.
    const MObjectHandle& GetManipulatorHandle() const { return manipulator_; }
    void SetManipulatorHandle(const MObject& manipulator) { manipulator_ = MObjectHandle(manipulator); }

private:
    MObjectHandle manipulator_;
    ISubSelectableNode* target_ = nullptr;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
