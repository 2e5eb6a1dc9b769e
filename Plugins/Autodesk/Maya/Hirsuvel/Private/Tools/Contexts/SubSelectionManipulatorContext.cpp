#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/SubSelectionManipulatorContext.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/SubSelectionEditCommand.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/SubSelectionManipulatorNode.h"
#include "Plugins/Autodesk/Maya/RegionSelection.h"

#include <maya/M3dView.h>
#include <maya/MEvent.h>
#include <maya/MModelMessage.h>

#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

SubSelectionManipulatorContext::SubSelectionManipulatorContext(const MString& targetNodeType,
                                                               const MString& manipulatorNodeType, int selectionLevel)
    : targetNodeType_(targetNodeType)
    , manipulatorNodeType_(manipulatorNodeType)
    , selectionLevel_(selectionLevel)
{
}

SubSelectionManipulatorContext::~SubSelectionManipulatorContext() = default;

std::vector<bool> SubSelectionManipulatorContext::CombineSelection(const std::vector<bool>& region,
                                                                   const std::vector<bool>& old,
                                                                   const Modifiers& modifiers)
{
    if (!modifiers.any || old.size() != region.size())
    {
        return region;
    }
    std::vector<bool> result(region.size());
    for (std::size_t i = 0; i < region.size(); ++i)
    {
        if (modifiers.control)
        {
            result[i] = region[i] ? modifiers.shift : old[i];
        }
        else if (modifiers.shift)
        {
            result[i] = region[i] ? !old[i] : old[i];
        }
        else
        {
            result[i] = region[i];
        }
    }
    return result;
}

void SubSelectionManipulatorContext::toolOnSetup(MEvent& event)
{
    UpdateTargetNode();
    activeListCallback_.Replace(
        [this] { UpdateTargetNode(); },
        MModelMessage::addCallback(MModelMessage::kActiveListModified, &InvokeScopedCallback, &activeListCallback_));
    MPxContext::toolOnSetup(event);
    if (HasTargetNode())
    {
        ISubSelectableNode* target = manipulator_->GetTarget();
        savedSelectionLevel_ = target->GetSelectionLevel();
        savedLevelNode_ = MObjectHandle(target->GetNode()->thisMObject());
        target->SetSelectionLevel(selectionLevel_);
    }
}

void SubSelectionManipulatorContext::toolOffCleanup()
{
    if (savedLevelNode_.isValid())
    {
        if (ISubSelectableNode* node = GetSubSelectableNode(savedLevelNode_.object()))
        {
            node->SetSelectionLevel(savedSelectionLevel_);
        }
    }
    savedLevelNode_ = MObjectHandle();
    activeListCallback_.Remove();
    HvSelectionContext::toolOffCleanup();
}

void SubSelectionManipulatorContext::DropSceneObjects()
{
    savedLevelNode_ = MObjectHandle();
    HvSelectionContext::DropSceneObjects();
}

MStatus SubSelectionManipulatorContext::deleteManipulators()
{
    manipulator_ = nullptr;
    return HvSelectionContext::deleteManipulators();
}

MStatus SubSelectionManipulatorContext::SetTargetNode(const MObject& node)
{
    const bool sameTarget = manipulator_ != nullptr && !node.isNull() && node == GetTargetNode();
    MStatus status = HvSelectionContext::SetTargetNode(node);
    if (!status || sameTarget)
    {
        return status;
    }
    MObject manipulatorObject;
    MPxManipContainer* container = MPxManipContainer::newManipulator(manipulatorNodeType_, manipulatorObject, &status);
    manipulator_ = dynamic_cast<SubSelectionManipulatorNode*>(container);
    if (!status)
    {
        ZANTIV_LOG_ERROR("Failed to create manipulator {}", manipulatorNodeType_.asChar());
        HvSelectionContext::SetTargetNode(MObject::kNullObj);
        return MS::kFailure;
    }
    ZANTIV_REQUIRE(manipulator_ != nullptr, std::logic_error);
    addManipulator(manipulatorObject);
    manipulator_->SetManipulatorHandle(manipulatorObject);
    manipulator_->connectToDependNode(node);
    manipulator_->OnSubSelectionChanged(0);
    return MS::kSuccess;
}

bool SubSelectionManipulatorContext::HasTargetNode() const
{
    return manipulator_ != nullptr && manipulator_->GetTarget() != nullptr;
}

void SubSelectionManipulatorContext::GetTargetNodeTypes(MStringArray& types) const
{
    types.append(targetNodeType_);
}

void SubSelectionManipulatorContext::GetRequiredAttributes(MStringArray&) const {}

MStatus SubSelectionManipulatorContext::FinalizeSelection(MEvent& event)
{
    if (!ZANTIV_CHECK(manipulator_ != nullptr))
    {
        return MS::kFailure;
    }
    auto* command = dynamic_cast<SubSelectionEditCommand*>(newToolCommand());
    if (!ZANTIV_CHECK(command != nullptr))
    {
        return MS::kFailure;
    }
    ISubSelectableNode* target = manipulator_->GetTarget();
    command->SetManipulator(manipulator_->GetManipulatorHandle().object(), manipulator_);
    command->SetTarget(target);
    const std::int32_t count = manipulator_->GetSubObjectCount();
    std::vector<bool> region(static_cast<std::size_t>(count < 0 ? 0 : count), false);
    SelectionRegion selectionRegion;
    selectionRegion.SetContour(GetContour());
    SelectComponentsInRegion(M3dView::active3dView(), *manipulator_, selectionRegion, region, IsClick());
    const std::vector<bool> old = target->GetSubSelection(command->GetSelectionType());
    const Modifiers modifiers{!event.isModifierNone(), event.isModifierShift(), event.isModifierControl()};
    command->AppendSelections(CombineSelection(region, old, modifiers), old);
    command->redoIt();
    command->finalize();
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
