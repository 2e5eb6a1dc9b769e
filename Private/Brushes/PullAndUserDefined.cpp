#include "Private/Brushes/PullAndUserDefined.h"

#include "Private/Brushes/BrushStrandAccess.h"
#include "Private/Brushes/IBrush.h"
#include "Private/GuideEditing/IGuidesEditor.h"
#include "Private/Hair/IHair.h"
#include "Private/Mesh/IPolygonMeshSA.h"

#include <cmath>
#include <memory>

namespace Zantiv
{
namespace Hirsuvel
{
namespace Brushes
{

namespace
{

// The object-space root normal of a strand: the third axis of its strand transform when the hair has them, else
// the normal of the distribution mesh at its surface position. False when there is none (or it has no length).
bool RootNormal(const IHair& guides, int strand, const StrandTransform& strandTransform, const IPolygonMeshSA* mesh,
                Vector3& normal)
{
    if (guides.HasStrandToObjectTransforms())
    {
        normal = strandTransform.column(2);
    }
    else
    {
        MeshSurfacePosition position{-1, Vector3(0.0f, 0.0f, 0.0f)};
        if (mesh == nullptr || !guides.GetSurfaceDependencies(strand, 1, &position) || position.faceIndex < 0 ||
            position.faceIndex >= mesh->GetTriangleCount())
        {
            return false;
        }
        int corners[3] = {0, 0, 0};
        mesh->GetTriangleVertexIndices(position.faceIndex, 1, corners);
        normal = Vector3(0.0f, 0.0f, 0.0f);
        for (int k = 0; k < 3; ++k)
        {
            Vector3 vertexNormal;
            mesh->GetVertexNormals(corners[k], 1, &vertexNormal);
            normal += vertexNormal * position.barycentricCoordinate[k];
        }
    }
    const float length = normal.length();
    if (!(length > 0.0f) || !std::isfinite(length))
    {
        return false;
    }
    normal /= length;
    return true;
}

} // namespace

// Pull ---------------------------------------------------------------------------------------------------------

Pull::Pull(Parameters& parameters)
    : Base(parameters)
{
    changeTypes_.roots = false;
}

int Pull::QueryHost()
{
    return AskHost(3);
}

bool Pull::BrushPressed(const Vector2& point)
{
    RecordLineStart(point);
    return Base::BrushPressed(point);
}

void Pull::PullStep(const Vector2& previous, const Vector2& current, int modifiers)
{
    Base::BrushMoved(previous, current, modifiers);
    RefreshVertexWeights();
    const float amount = GetDragAmount(previous, current);
    PullStrands(affectedStrands_, brushFrame_, amount);
    if (parameters_->IsMirrorEnabled())
    {
        PullStrands(mirroredAffectedStrands_, parameters_->GetMirrorTransform() * brushFrame_, amount);
    }
}

void Pull::BrushMoved(const Vector2& previous, const Vector2& current, int modifiers)
{
    if (IsLineShape())
    {
        LineStroke& line = LineStroke::Get();
        line.end = current;
        line.modifiers = modifiers;
        return;
    }
    PullStep(previous, current, modifiers);
}

void Pull::PostCompute()
{
    if (IsLineShape())
    {
        LineStroke& line = LineStroke::Get();
        line.active = false;
        PullStep(line.start, line.end, line.modifiers);
    }
    Base::PostCompute();
}

void Pull::PullStrands(const std::vector<int>& strands, const StrandTransform& frame, float amount)
{
    IGuidesEditor* editor = parameters_->guidesEditor_;
    IHair* guides = editor != nullptr ? editor->GetEditableGuides() : nullptr;
    if (guides == nullptr)
    {
        return;
    }
    const StrandTransform objectToFrame = InverseTransform(frame) * editor->GetObjectTransform();
    std::vector<Vector3> points;
    std::vector<float> weights;
    for (int strand : strands)
    {
        const StrandTransform strandTransform = ReadStrandTransform(*guides, strand);
        Vector3 normal;
        if (!RootNormal(*guides, strand, strandTransform, parameters_->distributionMesh_, normal))
        {
            continue;
        }
        const Vector3 up = objectToFrame.transformVector(normal);
        if (!ReadStrandPoints(*guides, strand, CoordinateSpace_Strand, points))
        {
            continue;
        }
        const int count = int(points.size());
        float s = parameters_->GetStrength(true) * amount;
        if (parameters_->GetAffectSelectedOnly())
        {
            s *= GetSelectionWeight(*guides, strand);
        }
        const StrandTransform strandToFrame = objectToFrame * strandTransform;
        const StrandTransform frameToStrand = InverseTransform(strandToFrame);
        const Vector3 side = objectToFrame.transformVector(strandTransform.column(0));
        weights.assign(std::size_t(count), 0.0f);
        editor->GetVertexWeights(strand, 0, count, weights.data());
        Vector3 previous = strandToFrame.transformPoint(points[0]);
        Vector3 accumulated = previous;
        for (int i = 1; i < count; ++i)
        {
            const Vector3 current = strandToFrame.transformPoint(points[std::size_t(i)]);
            Vector3 segment = current - previous;
            const float length = segment.length();
            if (length > 0.0f)
            {
                if (up.dot(segment / length) < -0.99f)
                {
                    // Almost straight against the normal: a sideways nudge gives the pull a direction to turn in.
                    segment += side * 0.01f;
                }
                segment += up * (weights[std::size_t(i)] * s);
                const float turned = segment.length();
                if (turned > 0.0f)
                {
                    segment *= length / turned;
                }
            }
            accumulated += segment;
            const Vector3 point = frameToStrand.transformPoint(accumulated);
            guides->SetStrandPoints(strand, i, 1, &point, CoordinateSpace_Strand);
            previous = current;
        }
    }
}

// UserDefined --------------------------------------------------------------------------------------------------

UserDefined::UserDefined(Parameters& parameters)
    : Base(parameters)
{
    changeTypes_.roots = false;
}

int UserDefined::QueryHost()
{
    return AskHost(3);
}

bool UserDefined::BrushPressed(const Vector2& point)
{
    RecordLineStart(point);
    anchored_ = !parameters_->GetIsCenterMoving();
    return Base::BrushPressed(point);
}

void UserDefined::ScriptStep(const Vector2& previous, const Vector2& current, int modifiers)
{
    Base::BrushMoved(previous, current, modifiers);
    RefreshVertexWeights();
    const Vector3 direction = GetBrushDirectionVector(previous, current);
    const float amount = GetDragAmount(previous, current);
    ApplyScript(direction, amount, affectedStrands_);
    if (parameters_->IsMirrorEnabled())
    {
        ApplyScript(MirrorDirection(direction), amount, mirroredAffectedStrands_);
    }
}

void UserDefined::BrushMoved(const Vector2& previous, const Vector2& current, int modifiers)
{
    if (IsLineShape())
    {
        LineStroke& line = LineStroke::Get();
        line.end = current;
        line.modifiers = modifiers;
        return;
    }
    ScriptStep(previous, current, modifiers);
}

void UserDefined::PostCompute()
{
    if (IsLineShape())
    {
        LineStroke& line = LineStroke::Get();
        line.active = false;
        ScriptStep(line.start, line.end, line.modifiers);
    }
    FinishAffectedStrands(parameters_->GetResampleStrands(), parameters_->GetPreserveStrandLength(), true);
    Base::PostCompute();
}

void UserDefined::ApplyScript(const Vector3& dragVector, float amount, const std::vector<int>& strands)
{
    IGuidesEditor* editor = parameters_->guidesEditor_;
    const std::shared_ptr<IBrush> script = parameters_->GetUserBrush();
    if (editor == nullptr || script == nullptr)
    {
        return;
    }
    const Vector3 direction = InverseTransform(editor->GetObjectTransform()).transformVector(dragVector);
    script->ApplyToStrandList(editor, parameters_, direction, amount, strands);
}

} // namespace Brushes
} // namespace Hirsuvel
} // namespace Zantiv
