// The plant-guide tool: the target shape, the planting feedback under the pointer and the planting click.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/PlantGuideContext.h"

#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/EditGuidesCommand.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TriangleMeshAccess.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/EditGuidesShape.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/DistributionSurfaceHit.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/GuideToolSupport.h"
#include "Plugins/Autodesk/Maya/MayaTransforms.h"

#include <maya/MCursor.h>
#include <maya/MEvent.h>
#include <maya/MModelMessage.h>
#include <maya/MUIDrawManager.h>
#include <maya/MViewport2Renderer.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

PlantGuideContext::PlantGuideContext()
{
    setTitleString("Plant Guide Tool");
    setImage("HvPlantGuideContext.xpm", MPxContext::kImage1);
    sceneClosing_.Register([this] { shape_ = MObject(); });
}

void PlantGuideContext::getClassName(MString& name) const
{
    name = "HvPlantGuideContext";
}

void PlantGuideContext::UpdateTarget()
{
    if (GetSelectedGuidesShapeForManipulation(shape_))
    {
        setHelpString("Click on the distribution surface to plant new guides");
        return;
    }
    shape_ = MObject();
    setHelpString(MString("Please select a ") + EditGuidesShape::TypeName);
}

void PlantGuideContext::toolOnSetup(MEvent& event)
{
    UpdateTarget();
    activeListCallback_.Replace(
        [this] { UpdateTarget(); },
        MModelMessage::addCallback(MModelMessage::kActiveListModified, &InvokeScopedCallback, &activeListCallback_));
    setCursor(MCursor::crossHairCursor);
    MPxContext::toolOnSetup(event);
}

void PlantGuideContext::toolOffCleanup()
{
    shape_ = MObject();
    activeListCallback_.Remove();
    MPxContext::toolOffCleanup();
}

EditGuidesShape* PlantGuideContext::Shape() const
{
    return GetToolShape(shape_);
}

bool PlantGuideContext::UpdatePlanting(MEvent& event, EditGuidesShape& shape, int* triangle, float* barycentric)
{
    plantingPosition_ = MPoint();
    plantingNormal_ = MVector();
    const PolygonMeshSA* mesh =
        triangle != nullptr ? shape.GetGuidesEditor().GetEditableDistributionMesh() : GetOutputDistributionMesh(shape);
    if (mesh == nullptr)
        return false;
    TriangleMeshAccess* access = mesh->GetAccess();
    const MMatrix groom = GetSelectedShapeTransform(EditGuidesShape::TypeName);
    short x = 0, y = 0;
    event.getPosition(x, y);
    DistributionSurfaceHit hit;
    if (!HitDistributionSurface(M3dView::active3dView(), x, y, access->GetObject(), groom, hit))
        return false;
    if (triangle != nullptr)
    {
        float w0 = hit.b1, w1 = hit.b2;
        *triangle = access->FindTriangleInPolygon(hit.rayOrigin, hit.rayDirection, hit.face, w0, w1);
        barycentric[0] = w0;
        barycentric[1] = w1;
        barycentric[2] = 1.0f - w0 - w1;
    }
    plantingPosition_ = ToWorldPoint(hit.position, groom);
    plantingNormal_ = ToWorldNormal(hit.normal, groom);
    return true;
}

MStatus PlantGuideContext::doPtrMoved(MEvent& event)
{
    plantingPosition_ = MPoint();
    plantingNormal_ = MVector();
    if (EditGuidesShape* shape = Shape())
        UpdatePlanting(event, *shape, nullptr, nullptr);
    return MPxContext::doPtrMoved(event);
}

MStatus PlantGuideContext::doPtrMoved(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                                      const MHWRender::MFrameContext& context)
{
    plantingPosition_ = MPoint();
    plantingNormal_ = MVector();
    if (EditGuidesShape* shape = Shape())
        UpdatePlanting(event, *shape, nullptr, nullptr);
    if (plantingNormal_.length() > 0.0)
    {
        drawManager.beginDrawable();
        drawManager.setColor(MColor(1.0f, 1.0f, 1.0f, 1.0f));
        drawManager.line(plantingPosition_, plantingPosition_ + plantingNormal_);
        drawManager.circle(plantingPosition_, plantingNormal_, 1.0, false);
        drawManager.endDrawable();
    }
    return MPxContext::doPtrMoved(event, drawManager, context);
}

MStatus PlantGuideContext::doPress(MEvent& event)
{
    EditGuidesShape* shape = Shape();
    if (shape == nullptr)
        return MPxContext::doPress(event);
    MayaGuidesEditor& editor = shape->GetGuidesEditor();
    auto* command = dynamic_cast<Commands::EditGuidesCommand*>(newToolCommand());
    editor.SetCommand(command, false);
    editor.BeginTrackingChanges(ChangeKinds(true, true, true, true, true));
    const PolygonMeshSA* mesh = editor.GetEditableDistributionMesh();
    if (mesh == nullptr)
    {
        AbandonToolEdit(editor, command);
        ZANTIV_LOG_WARNING("Cannot plant strands on hair without an assigned distribution mesh");
        return MS::kFailure;
    }
    int triangle = -1;
    float barycentric[3] = {};
    const bool hit = UpdatePlanting(event, *shape, &triangle, barycentric);
    const Zantiv::Hirsuvel::Vector3 coordinate(barycentric[0], barycentric[1], barycentric[2]);
    // A press off the surface, or a plant the editor refuses, records nothing: no command and no open edit.
    if (!hit || !editor.PlantGuide(triangle, coordinate, mesh, adoptShape, float(guideLength), pointCount))
    {
        AbandonToolEdit(editor, command);
        return MPxContext::doPress(event);
    }
    shape->ApplyAutoPushAwayFromSurface();
    if (editor.GetCommand() == command)
        editor.SetCommand(nullptr, false);
    if (command != nullptr)
        command->finalize();
    return MPxContext::doPress(event);
}

MStatus PlantGuideContext::doRelease(MEvent& event)
{
    if (EditGuidesShape* shape = Shape())
    {
        MHWRender::MRenderer::setGeometryDrawDirty(shape->thisMObject(), true);
        RefreshActiveView();
    }
    return MPxContext::doRelease(event);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
