#include "Private/Brushes/BrushesBase.h"

#include "NativeTools/Assert.h"
#include "Private/Brushes/BrushScreenSpace.h"
#include "Private/Brushes/BrushStrandAccess.h"
#include "Private/Brushes/IView3d.h"
#include "Private/GuideEditing/IGuidesEditor.h"
#include "Private/Hair/HairSelectionStatus.h"
#include "Private/Hair/IHair.h"
#include "Private/Hair/StrandPoints.h"
#include "Private/Mesh/IPolygonMeshSA.h"

#include <cmath>

namespace Zantiv
{
namespace Hirsuvel
{
namespace Brushes
{

LineStroke& LineStroke::Get()
{
    static LineStroke stroke;
    return stroke;
}

Base::Base(Parameters& parameters)
    : parameters_(&parameters)
{
    changeTypes_.shape = true;
    changeTypes_.roots = true;
    UpdateBrushOutline();
}

Base::~Base() = default;

int Base::QueryHost()
{
    return 0;
}

std::wstring Base::GetUndoName() const
{
    return L"Hv: Brush edit";
}

float Base::GetSelectionWeight(const IHair& guides, int strand)
{
    float value = 0.0f;
    if (!guides.GetStrandChannelData(IHair::StrandDataType::PerStrand, 0, strand, 1, &value))
    {
        return 0.0f;
    }
    return value;
}

void Base::RecordLineStart(const Vector2& point) const
{
    if (IsLineShape())
    {
        LineStroke& line = LineStroke::Get();
        line.start = point;
        line.end = point;
        line.active = true;
    }
}

bool Base::ExtendLineStroke(const Vector2& current) const
{
    if (!IsLineShape())
    {
        return false;
    }
    LineStroke::Get().end = current;
    return true;
}

void Base::RefreshVertexWeights()
{
    if (!parameters_->respectVertexWeights_)
    {
        UpdateVertexWeights(false);
    }
}

Vector3 Base::MirrorDirection(const Vector3& direction) const
{
    return parameters_->GetMirrorTransform().transformVector(direction);
}

float Base::GetDragAmount(const Vector2& previous, const Vector2& cursor) const
{
    const float distance = (cursor - previous).length();
    const float amount = 0.2f * distance;
    return surfaceMode_ ? amount : std::min(0.2f * amount, 1.0f);
}

StrandTransform Base::ViewerFacingFrame(const Vector3& anchor) const
{
    const StrandTransform view = parameters_->Get3dView().GetViewToWorldTransform();
    const Vector3 towards = (-view.column(2)).Normalized();
    return StrandTransform::LookAt(anchor, towards, Vector3(0.0f, 1.0f, 0.0f));
}

float Base::DistanceToEye(const Vector3& point) const
{
    return (point - parameters_->Get3dView().GetViewToWorldTransform().column(3)).length();
}

void Base::BeginTracking()
{
    if (IGuidesEditor* editor = parameters_->guidesEditor_)
    {
        GuidesChangeTypes types = changeTypes_;
        types.rotation = false;
        editor->BeginTrackingChanges(types);
    }
}

void Base::EndTracking()
{
    if (IGuidesEditor* editor = parameters_->guidesEditor_)
    {
        editor->EndTrackingChanges();
    }
}

bool Base::BrushPressed(const Vector2& cursor)
{
    // A surface brush seen edge-on has no point under the cursor to start from: no stroke.
    Vector3 unused;
    if (surfaceMode_ && !IntersectBrushPlane(cursor, unused))
    {
        return false;
    }
    affectedSet_.assign(affectedSet_.size(), false);
    if (changeTypes_.Any() && parameters_->guidesEditor_ != nullptr)
    {
        BeginTracking();
    }
    UpdateAffectList(cursor, cursor, false);
    anchor_ = parameters_->respectVertexWeights_ ? GetClosestAffectedPoint() : UpdateVertexWeights(false);
    depth_ = DistanceToEye(anchor_);
    if (!surfaceMode_)
    {
        brushFrame_ = ViewerFacingFrame(anchor_);
    }
    return true;
}

void Base::PressAlongLine(const Vector2& start, const Vector2& end)
{
    affectedSet_.assign(affectedSet_.size(), false);
    if (changeTypes_.Any())
    {
        BeginTracking();
    }
    UpdateAffectList(start, end, false);
    anchor_ = parameters_->respectVertexWeights_ ? GetClosestAffectedPoint() : UpdateVertexWeights(false);
    depth_ = DistanceToEye(anchor_);
}

void Base::BrushHovered(const Vector2& /*previous*/, const Vector2& cursor, int modifiers)
{
    const bool wasSurface = surfaceMode_;
    const bool control = (modifiers & Modifier_Control) != 0 && (modifiers & Modifier_Shift) == 0;
    surfaceMode_ = (surfaceToggleAllowed_ && control) != parameters_->useSurfaceBrush_;
    if (surfaceMode_)
    {
        UpdateSurfaceBrushFrame(cursor);
    }
    if (surfaceMode_ != wasSurface || lastSize_ != parameters_->GetSize())
    {
        UpdateBrushRadius(true);
    }
    if (parameters_->IsMirrorEnabled())
    {
        lastCursor_ = cursor;
    }
}

void Base::BrushMoved(const Vector2& previous, const Vector2& cursor, int /*modifiers*/)
{
    if (anchored_)
    {
        return;
    }
    UpdateAffectList(previous, cursor, false);
    if (surfaceMode_)
    {
        UpdateSurfaceBrushFrame(cursor);
    }
    if (parameters_->IsMirrorEnabled())
    {
        lastCursor_ = cursor;
    }
}

void Base::PostCompute()
{
    if (changeTypes_.Any() && parameters_->guidesEditor_ != nullptr)
    {
        EndTracking();
    }
}

void Base::UpdateBrushRadius(bool force)
{
    const float size = parameters_->GetSize();
    if (!force && lastSize_ == size)
    {
        return;
    }
    if (surfaceMode_ && depth_ > 0.0f && depth_ < 1e8f)
    {
        const IView3d& view = parameters_->Get3dView();
        const Vector3 a = view.GetViewCoordinate(Vector2(0.0f, 0.0f), depth_);
        const Vector3 b = view.GetViewCoordinate(Vector2(size, 0.0f), depth_);
        radius_ = (b - a).length();
        secondRadius_ = radius_;
    }
    else
    {
        radius_ = size;
        secondRadius_ = parameters_->GetSecondSize();
    }
    UpdateBrushOutline();
    lastSize_ = size;
}

bool Base::UpdateSurfaceBrushFrame(const Vector2& cursor)
{
    IGuidesEditor* editor = parameters_->guidesEditor_;
    const IPolygonMeshSA* mesh = parameters_->distributionMesh_;
    if (editor == nullptr || mesh == nullptr)
    {
        // Without a mesh there is no surface to sit on: the frame stays as it was.
        return false;
    }
    const StrandTransform objectTransform = editor->GetObjectTransform();
    const IView3d& view = parameters_->Get3dView();
    int triangle = -1;
    Vector3 barycentric(0.0f, 0.0f, 0.0f);
    if (!view.IntersectMesh(*mesh, objectTransform, cursor, triangle, barycentric) || triangle < 0 ||
        triangle >= mesh->GetTriangleCount())
    {
        depth_ = DistanceToEye(objectTransform.column(3));
        return false;
    }
    int corners[3] = {0, 0, 0};
    mesh->GetTriangleVertexIndices(triangle, 1, corners);
    Vector3 point(0.0f, 0.0f, 0.0f);
    Vector3 normal(0.0f, 0.0f, 0.0f);
    for (int k = 0; k < 3; ++k)
    {
        Vector3 position;
        Vector3 vertexNormal;
        mesh->GetVertices(corners[k], 1, &position);
        mesh->GetVertexNormals(corners[k], 1, &vertexNormal);
        point += position * barycentric[k];
        normal += vertexNormal * barycentric[k];
    }
    point = objectTransform.transformPoint(point);
    normal = objectTransform.transformVector(normal).Normalized();
    for (int k = 0; k < 3; ++k)
    {
        if (!(std::abs(point[k]) <= 1e9f))
        {
            return false;
        }
    }
    brushFrame_ = StrandTransform::LookAt(point, normal, Vector3(0.0f, 1.0f, 0.0f));
    depth_ = DistanceToEye(point);
    return true;
}

bool Base::IntersectBrushPlane(const Vector2& pixel, Vector3& point, float* rayParameter) const
{
    const IView3d& view = parameters_->Get3dView();
    const StrandTransform viewToWorld = view.GetViewToWorldTransform();
    const Vector3 nearPoint = viewToWorld.transformPoint(view.GetViewCoordinate(pixel, 0.0f));
    const Vector3 farPoint = viewToWorld.transformPoint(view.GetViewCoordinate(pixel, 1.0f));
    const Vector3 direction = (farPoint - nearPoint).Normalized();
    const Vector3 normal = brushFrame_.column(2).Normalized();
    const Vector3 origin = brushFrame_.column(3);
    const float den = normal.dot(direction);
    if (!(std::abs(den) > 1e-4f))
    {
        return false;
    }
    const float t = normal.dot(origin - nearPoint) / den;
    point = nearPoint + direction * t;
    if (rayParameter != nullptr)
    {
        *rayParameter = t;
    }
    return true;
}

Vector3 Base::GetBrushDirectionVector(const Vector2& previous, const Vector2& cursor)
{
    Vector3 from;
    Vector3 to;
    float fromParameter = 0.0f;
    if (!IntersectBrushPlane(previous, from, &fromParameter))
    {
        ZANTIV_FAIL("brushWorldPlane.GetIntersection( fromWorldRay, &fromViewRayIntersection )");
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    if (!IntersectBrushPlane(cursor, to))
    {
        ZANTIV_FAIL("brushWorldPlane.GetIntersection( toWorldRay, &toViewRayIntersection )");
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    Vector3 result = to - from;
    const IView3d& view = parameters_->Get3dView();
    const bool negated = view.IsDepthNegated();
    if ((!negated && fromParameter < 0.0f) || (negated && view.IsOrthographic() && fromParameter > 0.0f))
    {
        result = -result;
    }
    return result;
}

void Base::MarkStrands(const std::vector<int>& list, std::vector<bool>& bits, int strandCount)
{
    bits.assign(std::size_t(std::max(strandCount, 0)), false);
    for (int strand : list)
    {
        if (strand >= 0 && strand < strandCount)
        {
            bits[std::size_t(strand)] = true;
        }
    }
}

bool Base::UpdateAffectList(const Vector2& previous, const Vector2& cursor, bool ignoreSelectionFilter)
{
    if (parameters_->guidesEditor_ == nullptr)
    {
        return false;
    }
    affectedStrands_.clear();
    mirroredAffectedStrands_.clear();
    if (!surfaceMode_)
    {
        return UpdateScreenBrushAffectList(previous, cursor, ignoreSelectionFilter);
    }
    if (affectedStrands_.capacity() < 50)
    {
        affectedStrands_.reserve(50);
    }
    if (!UpdateSurfaceBrushAffectList(ignoreSelectionFilter, brushFrame_, affectedStrands_, affectedSet_))
    {
        return false;
    }
    if (!parameters_->IsMirrorEnabled())
    {
        return true;
    }
    return UpdateSurfaceBrushAffectList(ignoreSelectionFilter, parameters_->GetMirrorTransform() * brushFrame_,
                                        mirroredAffectedStrands_, mirroredAffectedSet_);
}

bool Base::UpdateScreenBrushAffectList(const Vector2& previous, const Vector2& cursor, bool ignoreSelectionFilter)
{
    IGuidesEditor* editor = parameters_->guidesEditor_;
    IHair* guides = editor != nullptr ? editor->GetGuides() : nullptr;
    if (guides == nullptr)
    {
        return false;
    }
    const IView3d& view = parameters_->Get3dView();
    const StrandTransform objectTransform = editor->GetObjectTransform();
    const int kind = parameters_->GetBrushShape();
    const bool selectedOnly = !ignoreSelectionFilter && parameters_->GetAffectSelectedOnly();
    const float width = float(view.GetWidth());
    const float height = float(view.GetHeight());
    const Geometry::Matrix<4, 4, float> projection = view.GetProjectionMatrix();
    const StrandTransform viewToWorld = view.GetViewToWorldTransform();
    if (kind == HirsuvelEditGuidesBrushShape_Line)
    {
        GatherStrandsCrossingLine(*guides, previous, cursor, width, height, projection, viewToWorld, objectTransform,
                                  parameters_->ignoreBackfacingStrands_, selectedOnly, affectedStrands_);
    }
    else
    {
        const BrushAreaTest test = kind == HirsuvelEditGuidesBrushShape_Circle      ? BrushAreaTest_Circle
                                   : kind == HirsuvelEditGuidesBrushShape_Rectangle ? BrushAreaTest_Rectangle
                                                                                    : BrushAreaTest_None;
        const bool rootsOnly = parameters_->GetAffectByRootsOnly();
        GatherStrandsInBrushArea(*guides, cursor, width, height, projection, viewToWorld, objectTransform, test,
                                 radius_, secondRadius_, rootsOnly, !rootsOnly, parameters_->ignoreBackfacingStrands_,
                                 selectedOnly, affectedStrands_);
    }
    MarkStrands(affectedStrands_, affectedSet_, guides->GetStrandCount());
    UpdateMirroredScreenBrushAffectList(view, *guides, previous, cursor, objectTransform, ignoreSelectionFilter, kind);
    return !affectedStrands_.empty() || !mirroredAffectedStrands_.empty();
}

void Base::UpdateMirroredScreenBrushAffectList(const IView3d& view, IHair& guides, const Vector2& previous,
                                               const Vector2& cursor, const StrandTransform& objectTransform,
                                               bool ignoreSelectionFilter, int kind)
{
    if (!parameters_->IsMirrorEnabled())
    {
        return;
    }
    mirroredAffectedStrands_.clear();
    // Projecting through the mirrored view puts each strand where its mirror image appears.
    const StrandTransform viewToWorld = parameters_->GetMirrorTransform() * view.GetViewToWorldTransform();
    const bool selectedOnly = !ignoreSelectionFilter && parameters_->GetAffectSelectedOnly();
    const float width = float(view.GetWidth());
    const float height = float(view.GetHeight());
    const Geometry::Matrix<4, 4, float> projection = view.GetProjectionMatrix();
    if (kind == HirsuvelEditGuidesBrushShape_Line)
    {
        GatherStrandsCrossingLine(guides, previous, cursor, width, height, projection, viewToWorld, objectTransform,
                                  parameters_->ignoreBackfacingStrands_, selectedOnly, mirroredAffectedStrands_);
    }
    else
    {
        const BrushAreaTest test = kind == HirsuvelEditGuidesBrushShape_Circle      ? BrushAreaTest_Circle
                                   : kind == HirsuvelEditGuidesBrushShape_Rectangle ? BrushAreaTest_Rectangle
                                                                                    : BrushAreaTest_None;
        const bool rootsOnly = parameters_->GetAffectByRootsOnly();
        GatherStrandsInBrushArea(guides, cursor, width, height, projection, viewToWorld, objectTransform, test, radius_,
                                 secondRadius_, rootsOnly, !rootsOnly, parameters_->ignoreBackfacingStrands_,
                                 selectedOnly, mirroredAffectedStrands_);
    }
    MarkStrands(mirroredAffectedStrands_, mirroredAffectedSet_, guides.GetStrandCount());
}

bool Base::UpdateSurfaceBrushAffectList(bool ignoreSelectionFilter, const StrandTransform& frame,
                                        std::vector<int>& list, std::vector<bool>& bits)
{
    IGuidesEditor* editor = parameters_->guidesEditor_;
    IHair* guides = editor != nullptr ? editor->GetGuides() : nullptr;
    if (guides == nullptr)
    {
        return false;
    }
    IHair& hair = *guides;
    bits.assign(std::size_t(std::max(hair.GetStrandCount(), 0)), false);
    if (!ZANTIV_CHECK(hair.GetVertexCount() > 0))
    {
        return false;
    }
    const bool selectedOnly = !ignoreSelectionFilter && parameters_->GetAffectSelectedOnly();
    const StrandTransform objectTransform = editor->GetObjectTransform();
    const StrandTransform objectToFrame = InverseTransform(frame) * objectTransform;
    const float r2 = radius_ * radius_;
    hair.SetCoordinateSpace(CoordinateSpace_Object);
    const HairSelectionStatus status(hair, true, true, true);
    const Matrix3 rotation = LinearPart(objectTransform);
    const Vector3 frameAxis = frame.column(2);
    const StrandPoints strands(hair, CoordinateSpace_Object);
    for (int s = 0; s < status.GetStrandCount() && s < strands.GetStrandCount(); ++s)
    {
        const int id = status.GetStrandId(s);
        if (status.IsStrandHidden(id) || status.IsStrandFrozen(id) || (selectedOnly && !status.IsStrandSelected(id)))
        {
            continue;
        }
        if (parameters_->ignoreBackfacingStrands_ && GetStrandRootDirection(hair, rotation, s).dot(frameAxis) < 0.0f)
        {
            continue;
        }
        for (const Vector3& p : strands[s])
        {
            if (objectToFrame.transformPoint(p).lengthSquared() < r2)
            {
                list.push_back(s);
                bits[std::size_t(s)] = true;
                break;
            }
        }
    }
    return true;
}

bool Base::AffectAllStrands(bool selectedOnly)
{
    IGuidesEditor* editor = parameters_->guidesEditor_;
    IHair* guides = editor != nullptr ? editor->GetGuides() : nullptr;
    if (guides == nullptr)
    {
        return false;
    }
    affectedStrands_.clear();
    mirroredAffectedStrands_.clear();
    const HairSelectionStatus status(*guides, true, true, true);
    for (int s = 0; s < status.GetStrandCount(); ++s)
    {
        const int id = status.GetStrandId(s);
        if (status.IsStrandHidden(id) || status.IsStrandFrozen(id) || (selectedOnly && !status.IsStrandSelected(id)))
        {
            continue;
        }
        affectedStrands_.push_back(s);
        mirroredAffectedStrands_.push_back(s);
    }
    MarkStrands(affectedStrands_, affectedSet_, guides->GetStrandCount());
    MarkStrands(mirroredAffectedStrands_, mirroredAffectedSet_, guides->GetStrandCount());
    return !affectedStrands_.empty();
}

} // namespace Brushes
} // namespace Hirsuvel
} // namespace Zantiv
