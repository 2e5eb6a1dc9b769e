// The draw-strands tool: the root planted at the press, the stroke collected and drawn while dragging, and the
// guide shaped from the stroke at the release.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/DrawStrandsContext.h"

#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/EditGuidesCommand.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TriangleMeshAccess.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/EditGuidesShape.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/DistributionSurfaceHit.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/GuideToolSupport.h"
#include "Plugins/Autodesk/Maya/MayaTransforms.h"
#include "Private/CurveManipulator.h"
#include "Private/Reinterpolate.h"

#include <maya/MCursor.h>
#include <maya/MEvent.h>
#include <maya/MModelMessage.h>
#include <maya/MUIDrawManager.h>
#include <maya/MViewport2Renderer.h>

#include <algorithm>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{
constexpr const char* NoMeshWarning = "Cannot draw strands on hair without an assigned distribution mesh";

using Zantiv::Hirsuvel::Vector3;

Vector3 ToVector3(const MPoint& point)
{
    return Vector3(float(point.x), float(point.y), float(point.z));
}

/// The polyline resampled to count points, smoothed when asked.
std::vector<Vector3> GuidePoints(const std::vector<MPoint>& polyline, int count, bool smooth, double amount)
{
    std::vector<Vector3> source;
    for (const MPoint& point : polyline)
        source.push_back(ToVector3(point));
    // A stroke of one point gives a guide of coincident points at the root.
    if (source.size() == 1)
        source.push_back(source.front());
    std::vector<Vector3> points(std::size_t(std::max(count, 2)), source.front());
    Zantiv::Geometry::Reinterpolate(Span<const Vector3>(source.data(), int(source.size())), points, 0.0f, 1.0f);
    if (smooth && points.size() > 2)
    {
        const std::vector<float> weights(points.size() - 1, 1.0f);
        Zantiv::Hirsuvel::CurveManipulator(points.data(), int(points.size()))
            .Relax(float(std::clamp(amount, 0.0, 1.0)), 1e30f, Span<const float>(weights.data(), int(weights.size())),
                   2);
    }
    return points;
}
} // namespace

DrawStrandsContext::DrawStrandsContext()
{
    setTitleString("Draw Strand Tool");
    setImage("HvDrawStrandsContext.xpm", MPxContext::kImage1);
    sceneClosing_.Register([this] { DropSceneObjects(); });
}

void DrawStrandsContext::getClassName(MString& name) const
{
    name = "HvDrawStrandsContext";
}

void DrawStrandsContext::UpdateTarget()
{
    if (GetSelectedGuidesShapeForManipulation(shape_))
    {
        setHelpString("Click on the distribution surface to draw new strands");
        return;
    }
    shape_ = MObject();
    setHelpString(MString("Please select a ") + EditGuidesShape::TypeName);
}

void DrawStrandsContext::toolOnSetup(MEvent& event)
{
    UpdateTarget();
    activeListCallback_.Replace(
        [this] { UpdateTarget(); },
        MModelMessage::addCallback(MModelMessage::kActiveListModified, &InvokeScopedCallback, &activeListCallback_));
    setCursor(MCursor::pencilCursor);
    MPxContext::toolOnSetup(event);
}

void DrawStrandsContext::toolOffCleanup()
{
    DropSceneObjects();
    activeListCallback_.Remove();
    MPxContext::toolOffCleanup();
}

void DrawStrandsContext::DropSceneObjects()
{
    // A stroke cut short records nothing.
    if (drawing_)
        if (EditGuidesShape* shape = GetToolShape(shape_))
            AbandonToolEdit(shape->GetGuidesEditor(), command_);
    drawing_ = false;
    command_ = nullptr;
    stroke_.clear();
    shape_ = MObject();
}

void DrawStrandsContext::RedrawShape()
{
    if (EditGuidesShape* shape = GetToolShape(shape_))
        MHWRender::MRenderer::setGeometryDrawDirty(shape->thisMObject(), true);
    RefreshActiveView();
}

MStatus DrawStrandsContext::doPress(MEvent& event)
{
    EditGuidesShape* shape = GetToolShape(shape_);
    if (shape == nullptr)
        return MPxContext::doPress(event);
    MayaGuidesEditor& editor = shape->GetGuidesEditor();
    auto* command = dynamic_cast<Commands::EditGuidesCommand*>(newToolCommand());
    editor.SetCommand(command, false);
    editor.BeginTrackingChanges(ChangeKinds(true, true, false, true, true));
    const PolygonMeshSA* mesh = editor.GetEditableDistributionMesh();
    if (mesh == nullptr)
    {
        AbandonToolEdit(editor, command);
        ZANTIV_LOG_WARNING("{}", NoMeshWarning);
        return MS::kFailure;
    }
    short x = 0, y = 0;
    event.getPosition(x, y);
    TriangleMeshAccess* access = mesh->GetAccess();
    DistributionSurfaceHit hit;
    const MMatrix groom = GetSelectedShapeTransform(EditGuidesShape::TypeName);
    // A press off the surface draws nothing: no root, no command, no open edit.
    if (!HitDistributionSurface(M3dView::active3dView(), x, y, access->GetObject(), groom, hit))
    {
        AbandonToolEdit(editor, command);
        return MPxContext::doPress(event);
    }
    const Zantiv::Hirsuvel::MeshSurfacePosition root{access->GetPolygonTriangle(hit.face, hit.faceTriangle),
                                                     Vector3(hit.b1, hit.b2, 1.0f - hit.b1 - hit.b2)};
    stroke_.assign(1, MPoint(x, y, 0.0));
    drawing_ = true;
    command_ = command;
    editor.AppendDrawnStrand(root, mesh, pointCount, 0.0f);
    RedrawShape();
    return MPxContext::doPress(event);
}

MStatus DrawStrandsContext::doDrag(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                                   const MHWRender::MFrameContext&)
{
    if (drawing_)
    {
        short x = 0, y = 0;
        if (!event.getPosition(x, y))
            return MS::kFailure;
        stroke_.push_back(MPoint(x, y, 0.0));
        DrawCursorFeedback(event, &drawManager);
        drawManager.beginDrawable();
        drawManager.setColor(MColor(1.0f, 0.0f, 0.0f, 1.0f));
        for (std::size_t k = 1; k < stroke_.size(); ++k)
            drawManager.line2d(stroke_[k - 1], stroke_[k]);
        drawManager.endDrawable();
        RedrawShape();
    }
    return doDrag(event);
}

MStatus DrawStrandsContext::doPtrMoved(MEvent& event)
{
    if (drawing_)
        DrawCursorFeedback(event, nullptr);
    return MPxContext::doPtrMoved(event);
}

MStatus DrawStrandsContext::doPtrMoved(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                                       const MHWRender::MFrameContext& context)
{
    if (drawing_)
        DrawCursorFeedback(event, &drawManager);
    return MPxContext::doPtrMoved(event, drawManager, context);
}

void DrawStrandsContext::DrawCursorFeedback(MEvent& event, MHWRender::MUIDrawManager* drawManager)
{
    EditGuidesShape* shape = GetToolShape(shape_);
    const PolygonMeshSA* mesh = shape != nullptr ? shape->GetGuidesEditor().GetEditableDistributionMesh() : nullptr;
    if (mesh == nullptr)
        return;
    short x = 0, y = 0;
    event.getPosition(x, y);
    const MMatrix groom = GetSelectedShapeTransform(EditGuidesShape::TypeName);
    DistributionSurfaceHit hit;
    if (!HitDistributionSurface(M3dView::active3dView(), x, y, mesh->GetAccess()->GetObject(), groom, hit))
        return;
    const MVector normal = ToWorldNormal(hit.normal, groom);
    if (drawManager == nullptr || normal.length() == 0.0)
        return;
    drawManager->beginDrawable();
    drawManager->setColor(MColor(1.0f, 1.0f, 1.0f, 1.0f));
    drawManager->circle(ToWorldPoint(hit.position, groom), normal, 1.0, false);
    drawManager->endDrawable();
}

std::vector<MPoint> DrawStrandsContext::StrokePolyline(const MObject& mesh, const MMatrix& groom) const
{
    const M3dView view = M3dView::active3dView();
    const std::size_t count = stroke_.size();
    std::vector<MPoint> polyline;
    for (std::size_t i = 0; i < count; ++i)
    {
        const short x = short(stroke_[i].x), y = short(stroke_[i].y);
        if (polyline.empty() || drawAlongSurface)
        {
            DistributionSurfaceHit hit;
            if (HitDistributionSurface(view, x, y, mesh, groom, hit))
            {
                // Lifted towards the viewer along the (unit) view ray, further for later points.
                const double lift = double(i) / double(count) * distanceFromSurface;
                polyline.push_back(hit.position - hit.rayDirection.normal() * lift);
                continue;
            }
        }
        if (polyline.empty())
            continue;
        // In space: on the point's view ray, as far from its origin as the point before.
        MPoint origin;
        MVector direction;
        if (!view.viewToObjectSpace(x, y, groom.inverse(), origin, direction))
        {
            polyline.push_back(MPoint(0.0, 0.0, 0.0));
            continue;
        }
        polyline.push_back(origin + direction.normal() * (origin - polyline.back()).length());
    }
    return polyline;
}

MStatus DrawStrandsContext::doRelease(MEvent& event)
{
    EditGuidesShape* shape = GetToolShape(shape_);
    MStatus status = MS::kSuccess;
    if (shape != nullptr && drawing_)
    {
        MayaGuidesEditor& editor = shape->GetGuidesEditor();
        const PolygonMeshSA* mesh = editor.GetEditableDistributionMesh();
        if (mesh == nullptr)
        {
            AbandonToolEdit(editor, command_);
            ZANTIV_LOG_WARNING("{}", NoMeshWarning);
            status = MS::kFailure;
        }
        else
        {
            const MMatrix groom = GetSelectedShapeTransform(EditGuidesShape::TypeName);
            const std::vector<MPoint> polyline = StrokePolyline(mesh->GetAccess()->GetObject(), groom);
            if (!polyline.empty())
                editor.SetDrawnStrandPoints(GuidePoints(polyline, pointCount, smooth, smoothAmount), mesh,
                                            std::max(pointCount, 2));
            editor.FinishDrawnStrand();
            if (editor.GetCommand() == command_)
                editor.SetCommand(nullptr, false);
            RedrawShape();
            if (command_ != nullptr)
                command_->finalize();
        }
    }
    drawing_ = false;
    command_ = nullptr;
    stroke_.clear();
    const MStatus released = MPxContext::doRelease(event);
    return status ? released : status;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
