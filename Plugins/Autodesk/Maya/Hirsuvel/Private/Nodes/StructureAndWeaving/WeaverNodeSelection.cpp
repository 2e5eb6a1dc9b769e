// The weaver node's face and edge selections: what can be selected, and the editing attributes showing the record of
// the first selected face or edge.
#include "NativeTools/RaiseAssertFailure.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/WeaverNode.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MFnIntArrayData.h>
#include <maya/MIntArray.h>
#include <maya/MPlug.h>

#include <algorithm>
#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::Weaver;

namespace
{
[[noreturn]] void RaiseUnknownWeaverLevel()
{
    RaiseAssertFailure<std::logic_error>("level == FaceLevel || level == EdgeLevel", "Assert failed", ZANTIV_LOCATION);
}

/// Sets a flag for its lifetime.
class ScopedShowing
{
public:
    explicit ScopedShowing(bool& flag)
        : flag_(flag)
    {
        flag_ = true;
    }
    ~ScopedShowing() { flag_ = false; }
    ScopedShowing(const ScopedShowing&) = delete;
    ScopedShowing& operator=(const ScopedShowing&) = delete;

private:
    bool& flag_;
};

/// The index of the first set flag; -1 when none is set.
int FirstSelectedWeaverPart(const std::vector<bool>& selection)
{
    const auto found = std::find(selection.begin(), selection.end(), true);
    return found != selection.end() ? int(found - selection.begin()) : -1;
}
} // namespace

void WeaverNode::PreEvaluationDirtyPlug(const MPlug& plug)
{
    const MObject attribute = plug.attribute();
    const bool face = attribute == FacePatternRotationAttribute || attribute == FacePatternIndicesAttribute;
    const bool edge = attribute == EdgePatternDivisionMethodAttribute || attribute == FacePatternCountAttribute ||
                      attribute == FacePatternDivisionLengthAttribute;
    if ((!face && !edge) || showingRecord_ || (reportingEvaluationDirt_ && HoldsShownValue(plug)))
    {
        return;
    }
    (face ? faceEditPending_ : edgeEditPending_) = true;
}

MStatus WeaverNode::preEvaluation(const MDGContext& context, const MEvaluationNode& evaluationNode)
{
    reportingEvaluationDirt_ = true;
    const MStatus status =
        MPxNodeExtensions<MayaPreEvaluationHelper<MPxLocatorNode>>::preEvaluation(context, evaluationNode);
    reportingEvaluationDirt_ = false;
    shown_.face = false;
    shown_.edge = false;
    return status;
}

bool WeaverNode::HoldsShownValue(const MPlug& plug) const
{
    const MObject attribute = plug.attribute();
    if (attribute == FacePatternRotationAttribute)
    {
        return shown_.face && plug.asInt() == shown_.rotation;
    }
    if (attribute == FacePatternIndicesAttribute)
    {
        MObject data;
        std::vector<int> indices;
        if (plug.getValue(data) && !data.isNull())
        {
            const MIntArray array = MFnIntArrayData(data).array();
            indices.assign(array.begin(), array.end());
        }
        return shown_.face && indices == shown_.patternIndices;
    }
    if (attribute == EdgePatternDivisionMethodAttribute)
    {
        return shown_.edge && plug.asShort() == shown_.method;
    }
    if (attribute == FacePatternCountAttribute)
    {
        return shown_.edge && plug.asInt() == shown_.count;
    }
    return shown_.edge && plug.asFloat() == shown_.length;
}

std::vector<bool>& WeaverNode::Selection(int level)
{
    if (level == FaceLevel)
    {
        return selectedFaces_;
    }
    if (level == EdgeLevel)
    {
        return selectedEdges_;
    }
    RaiseUnknownWeaverLevel();
}

std::vector<bool> WeaverNode::GetSubSelection(int level) const
{
    return const_cast<WeaverNode*>(this)->Selection(level);
}

void WeaverNode::SetSubSelection(int level, const std::vector<bool>& selection)
{
    Selection(level) = selection;
    UpdateSubObjectGuiFromSelection(level);
}

void WeaverNode::UpdateLayoutQuads()
{
    LayoutQuads quads;
    std::vector<Geometry::Triangle> triangles;
    const Geometry::PolygonMesh& mesh = GetLayoutMesh();
    mesh.GetTrianglesAndQuads(triangles, quads.corners);
    // The split above lists the quads face by face: j = 3, 5, ... below the face's corner count.
    for (unsigned face = 0; face < mesh.GetFaceCount(); ++face)
    {
        for (int j = 3; j < mesh.GetFaceVertexCount(face); j += 2)
        {
            quads.faces.push_back(int(face));
        }
    }
    layoutQuads_ = std::move(quads);
}

int WeaverNode::GetSubSelectableCount(int level) const
{
    if (level == FaceLevel)
    {
        return int(layoutQuads_.corners.size());
    }
    if (level == EdgeLevel)
    {
        return GetLayoutEdges().GetEdgeCount();
    }
    RaiseUnknownWeaverLevel();
}

MStatus WeaverNode::UpdateSubObjectGuiFromSelection(int level)
{
    if (level == FaceLevel)
    {
        return ShowFaceRecord();
    }
    if (level == EdgeLevel)
    {
        return ShowEdgeRecord();
    }
    RaiseUnknownWeaverLevel();
}

MStatus WeaverNode::ShowFaceRecord()
{
    const int quad = FirstSelectedWeaverPart(selectedFaces_);
    const std::vector<int>& quadFaces = layoutQuads_.faces;
    const Weaver::FaceData* record = nullptr;
    if (quad >= 0 && quad < int(quadFaces.size()))
    {
        record = operator_.FindFaceData(quadFaces[std::size_t(quad)]);
    }
    if (record == nullptr)
    {
        record = operator_.FindFaceData(-1);
    }
    const MObject node = thisMObject();
    {
        const ScopedShowing showing(showingRecord_);
        MPlug(node, FacePatternRotationAttribute).setInt(record->boundaryRotation);
        SetPlugArrayValue(MPlug(node, FacePatternIndicesAttribute), MakeSpan(record->patternIndices));
    }
    shown_.face = true;
    shown_.rotation = record->boundaryRotation;
    shown_.patternIndices = record->patternIndices;
    // What was pending applied to the old selection; the values shown now are the new selection's own.
    faceEditPending_ = false;
    return MS::kSuccess;
}

MStatus WeaverNode::ShowEdgeRecord()
{
    const int edge = FirstSelectedWeaverPart(selectedEdges_);
    const Geometry::RenderDynamicPolygonMesh& edges = GetLayoutEdges();
    const Weaver::EdgeData* record = nullptr;
    if (edge >= 0 && edge < edges.GetEdgeCount())
    {
        record = operator_.FindEdgeData(edges.GetEdgeVertices(edge));
    }
    if (record == nullptr)
    {
        record = operator_.FindEdgeData(Weaver::EdgeKey(-1, -1));
    }
    const MStatus status = WriteEdgeValues(*record);
    if (!status)
    {
        // The values now shown are partly the old ones: the next compute gives them to the selected edges.
        edgeEditPending_ = true;
        return status;
    }
    shown_.edge = true;
    shown_.method = short(record->divisionMethod);
    shown_.count = record->divisionCount;
    shown_.length = record->divisionLength;
    edgeEditPending_ = false;
    return MS::kSuccess;
}

MStatus WeaverNode::WriteEdgeValues(const Weaver::EdgeData& record)
{
    const MObject node = thisMObject();
    const ScopedShowing showing(showingRecord_);
    MPlug divisionPlug(node, EdgePatternDivisionMethodAttribute);
    MStatus status = ZANTIV_CHECK_MSTATUS_TEXT(divisionPlug.setShort(short(record.divisionMethod)),
                                               "divisionPlug.setShort( method )");
    if (!status)
    {
        return status;
    }
    MPlug countPlug(node, FacePatternCountAttribute);
    status = ZANTIV_CHECK_MSTATUS_TEXT(countPlug.setInt(record.divisionCount), "countPlug.setInt( count )");
    if (!status)
    {
        return status;
    }
    MPlug lengthPlug(node, FacePatternDivisionLengthAttribute);
    return ZANTIV_CHECK_MSTATUS_TEXT(lengthPlug.setFloat(record.divisionLength), "lengthPlug.setFloat( length )");
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
