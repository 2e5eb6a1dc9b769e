#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/ElementManipulatorContext.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MeshAccessHandle.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TriangleMeshAccess.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/DistributionSurfaceHit.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/M3dView.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>
#include <maya/MItSelectionList.h>
#include <maya/MModelMessage.h>
#include <maya/MSelectionList.h>

#include <cmath>
#include <exception>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

MVector AnyTangent(const MVector& normal)
{
    const MVector axis = std::fabs(normal.x) < 0.5 ? MVector(1.0, 0.0, 0.0) : MVector(0.0, 1.0, 0.0);
    return (axis - (axis * normal) * normal).normal();
}

ElementManipulatorContext::ElementManipulatorContext(const ToolNames& names, const MString& title,
                                                     const MString& imageName)
    : names_(names)
{
    setTitleString(title);
    setImage(imageName + ".xpm", MPxContext::kImage1);
    sceneClosing_.Register([this] { DropSceneObjects(); });
}

ElementManipulatorContext::~ElementManipulatorContext()
{
    selectionCallback_.Remove();
}

void ElementManipulatorContext::toolOnSetup(MEvent&)
{
    UpdateManipulators();
    MStatus status;
    const MCallbackId id = MModelMessage::addCallback(MModelMessage::kActiveListModified, &InvokeScopedCallback,
                                                      &selectionCallback_, &status);
    if (ZANTIV_CHECK_MSTATUS_TEXT(status, "MModelMessage::addCallback( MModelMessage::kActiveListModified )"))
    {
        selectionCallback_.Replace([this] { UpdateManipulators(); }, id);
    }
}

void ElementManipulatorContext::toolOffCleanup()
{
    selectionCallback_.Remove();
    DropSceneObjects();
    MPxSelectionContext::toolOffCleanup();
}

void ElementManipulatorContext::DropSceneObjects()
{
    ManipulatorsDropped();
    target_ = MObject::kNullObj;
    deleteManipulators();
}

void ElementManipulatorContext::UpdateManipulators()
{
    try
    {
        MakeManipulators();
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

void ElementManipulatorContext::MakeManipulators()
{
    ManipulatorsDropped();
    target_ = MObject::kNullObj;
    deleteManipulators();
    MSelectionList selection;
    if (!ZANTIV_CHECK_MSTATUS_TEXT(MGlobal::getActiveSelectionList(selection),
                                   "MGlobal::getActiveSelectionList( selection )"))
    {
        return;
    }
    for (MItSelectionList item(selection); !item.isDone(); item.next())
    {
        MObject node;
        MStatus status = item.getDependNode(node);
        MFnDependencyNode function(node, &status);
        if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
        {
            return;
        }
        if (function.typeName() != names_.nodeType)
        {
            MGlobal::displayWarning(names_.wrongTypeWarning);
            continue;
        }
        MObject manipObject;
        MPxManipContainer* manipulator =
            MPxManipContainer::newManipulator(names_.manipulatorType, manipObject, &status);
        if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status") || manipulator == nullptr)
        {
            return;
        }
        target_ = node;
        ManipulatorMade(*manipulator, manipObject);
        addManipulator(manipObject);
        if (!manipulator->connectToDependNode(node))
        {
            MGlobal::displayWarning(MString("Error connecting manipulator to object: ") + function.name());
        }
        ManipulatorConnected(*manipulator);
    }
}

bool ElementManipulatorContext::PickSurface(MEvent& event, const MObject& mesh, const MMatrix& matrix,
                                            SurfacePick& pick)
{
    short x = 0, y = 0;
    event.getPosition(x, y);
    DistributionSurfaceHit hit;
    if (!HitDistributionSurface(M3dView::active3dView(), x, y, mesh, matrix, hit))
    {
        return false;
    }
    MeshAccessHandle access(mesh, true);
    float u = hit.b1, v = hit.b2;
    pick.triangle = access.GetAccess()->FindTriangleInPolygon(hit.rayOrigin, hit.rayDirection, hit.face, u, v);
    pick.coordinates = MVector(u, v, 1.0 - u - v);
    pressPoint_ = hit.position;
    faceNormal_ = hit.normal;
    return true;
}

bool ElementManipulatorContext::DragOnTangentPlane(MEvent& event, const MMatrix& matrix, MVector& drag) const
{
    short x = 0, y = 0;
    event.getPosition(x, y);
    MPoint rayPoint;
    MVector rayDirection;
    if (!M3dView::active3dView().viewToObjectSpace(x, y, matrix.inverse(), rayPoint, rayDirection))
    {
        return false;
    }
    const double a = faceNormal_ * rayDirection;
    if (std::fabs(a) <= 1e-4)
    {
        return false;
    }
    const double t = ((pressPoint_ - rayPoint) * faceNormal_) / a;
    if (t <= 1e-4)
    {
        return false;
    }
    drag = (rayPoint + t * rayDirection) - pressPoint_;
    return true;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
