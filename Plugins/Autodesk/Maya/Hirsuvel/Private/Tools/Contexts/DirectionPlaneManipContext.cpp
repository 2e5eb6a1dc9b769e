#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/DirectionPlaneManipContext.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/DirectionPlaneManip.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>
#include <maya/MItSelectionList.h>
#include <maya/MModelMessage.h>
#include <maya/MSelectionList.h>

#include <exception>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

DirectionPlaneManipContext::DirectionPlaneManipContext(const MString& imageName, const MString& title,
                                                       const MString& acceptedTypeName)
    : acceptedTypeName_(acceptedTypeName)
{
    setTitleString(title);
    setImage(imageName + ".xpm", MPxContext::kImage1);
    sceneClosing_.Register([this] { deleteManipulators(); });
}

DirectionPlaneManipContext::~DirectionPlaneManipContext()
{
    RemoveCallback();
}

void DirectionPlaneManipContext::toolOnSetup(MEvent&)
{
    setHelpString("Rotate the object using the rotation handles");
    UpdateManipulators(this);
    MStatus status;
    selectionCallback_ = MModelMessage::addCallback(MModelMessage::kActiveListModified,
                                                    &DirectionPlaneManipContext::UpdateManipulators, this, &status);
    hasSelectionCallback_ = bool(status);
    if (!status)
    {
        MGlobal::displayError("Model addCallback failed");
    }
}

void DirectionPlaneManipContext::toolOffCleanup()
{
    deleteManipulators();
    RemoveCallback();
    MPxSelectionContext::toolOffCleanup();
}

void DirectionPlaneManipContext::RemoveCallback()
{
    if (!hasSelectionCallback_)
    {
        return;
    }
    hasSelectionCallback_ = false;
    if (!MMessage::removeCallback(selectionCallback_))
    {
        MGlobal::displayError("Model remove callback failed");
    }
}

void DirectionPlaneManipContext::UpdateManipulators(void* context)
{
    try
    {
        static_cast<DirectionPlaneManipContext*>(context)->MakeManipulators();
    }
    catch (const std::exception& error)
    {
        MGlobal::displayError(MString("The manipulators could not be made: ") + error.what());
    }
    catch (...)
    {
        MGlobal::displayError("The manipulators could not be made");
    }
}

void DirectionPlaneManipContext::MakeManipulators()
{
    deleteManipulators();
    MSelectionList selection;
    MGlobal::getActiveSelectionList(selection);
    for (MItSelectionList item(selection); !item.isDone(); item.next())
    {
        MObject node;
        item.getDependNode(node);
        MStatus status;
        MFnDependencyNode function(node, &status);
        if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
        {
            return;
        }
        if (function.typeName() != acceptedTypeName_)
        {
            MGlobal::displayWarning("Please select a correct operator node!");
            continue;
        }
        MObject manipObject;
        auto* manip = dynamic_cast<DirectionPlaneManip*>(
            MPxManipContainer::newManipulator(DirectionPlaneManip::TypeName, manipObject));
        if (manip == nullptr)
        {
            continue;
        }
        manip->SetTarget(node);
        addManipulator(manipObject);
        if (!manip->connectToDependNode(node))
        {
            MGlobal::displayWarning(MString("Error connecting manipulator to object: ") + function.name());
        }
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
