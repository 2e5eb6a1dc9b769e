// The weaver node: lifecycle and compute.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/WeaverNode.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/WeavePatternData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/CurvesSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeCompute.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/WeaveCurveCopies.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Private/Operators/SurfaceAndWeaving/WeavePattern.h"

#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::StrandTransform;
using ::Zantiv::Hirsuvel::Vector3;
using ::Zantiv::Hirsuvel::Weaver;

namespace
{
/// (x, y, z) to (z, x, y): Maya's axes into the weaver's.
Vector3 ToWeaverAxes(const Vector3& v)
{
    return Vector3(v.z(), v.x(), v.y());
}

/// The core mesh of a Maya mesh in the weaver's axis order (points, polygons, UVs, vertex normals as converted).
bool ConvertWeaverMesh(const MObject& mesh, Geometry::PolygonMesh& out)
{
    if (mesh.isNull() || !GetCommonValue(mesh, out, true, true, true, true, false))
    {
        return false;
    }
    Vector3* points = out.GetVertices();
    for (unsigned v = 0; v < out.GetVertexCount(); ++v)
    {
        points[v] = ToWeaverAxes(points[v]);
    }
    return true;
}

/// Every vertex v of the hair becomes (s v.y, s v.z, s v.x) moved by matrix.
void ReadBackFromWeaverAxes(::Zantiv::Hirsuvel::IHair& hair, double scale, const MMatrix& matrix)
{
    const int count = hair.GetVertexCount();
    std::vector<Vector3> points(static_cast<std::size_t>(count));
    const int space = hair.GetCoordinateSpace();
    if (count == 0 || !hair.GetVertices(0, count, points.data(), space))
    {
        return;
    }
    for (Vector3& v : points)
    {
        const MPoint moved = MPoint(scale * v.y(), scale * v.z(), scale * v.x(), 1.0) * matrix;
        v = Vector3(float(moved.x), float(moved.y), float(moved.z));
    }
    hair.SetVertices(0, count, points.data(), space);
}

void EmptyHair(::Zantiv::Hirsuvel::IHair& hair)
{
    hair.SetVertexCount(0);
    hair.SetStrandCount(0);
}
} // namespace

void* WeaverNode::Create()
{
    return new WeaverNode();
}

WeaverNode::WeaverNode()
{
    operator_.patternSmoothingFunction_ = &smoothingCurve_;
}

WeaverNode::~WeaverNode() = default;

void WeaverNode::postConstructor()
{
    if (IsReadingFile())
    {
        loadStoredData_ = true;
    }
    else
    {
        smoothingCurve_.SetAttribute(thisMObject(), PatternSmoothingCurveAttribute);
        smoothingCurve_.InitializeFalloff(true);
    }
    MPxNodeExtensions<MayaPreEvaluationHelper<MPxLocatorNode>>::postConstructor();
}

MStatus WeaverNode::compute(const MPlug& plug, MDataBlock& block)
{
    if (plug != OutputGuidesAttribute && plug != OutputUVGuidesAttribute)
    {
        return MS::kUnknownParameter;
    }
    return RunNodeCompute(thisMObject(), plug, [&] { return ComputeOutput(plug, block); });
}

MStatus WeaverNode::ComputeOutput(const MPlug& plug, MDataBlock& block)
{
    CopySettings(block);
    if (loadStoredData_)
    {
        ReadDataFromAttributes(block);
        loadStoredData_ = false;
        // The editing values a file sets are the ones last shown, not edits: the stored records win.
        faceEditPending_ = false;
        edgeEditPending_ = false;
    }
    showUVMesh_ = GetDataHandleValue<bool>(block, ShowUVMeshAttribute);
    SetMeshes(block);
    operator_.PrepareMeshes();
    UpdateLayoutQuads();
    const std::vector<MObject> curves = ReadCurves(block);
    SetPatterns(block);
    ApplyFaceEdits(block);
    ApplyEdgeEdits(block);
    shown_.face = false;
    shown_.edge = false;
    const MStatus status = WeaveOutput(block, plug.attribute(), curves);
    StoreLayoutSnapshot();
    if (!status)
    {
        return status;
    }
    if (storeData_)
    {
        WriteDataToAttributes();
        storeData_ = false;
    }
    return MS::kSuccess;
}

void WeaverNode::CopySettings(MDataBlock& block)
{
    operator_.SetFloat(Weaver::Parameter_BoundaryEdgesDistanceThreshold,
                       GetDataHandleValue<float>(block, BoundaryEdgesDistanceThreshold));
    operator_.SetInt(Weaver::Parameter_BoundaryEdgesSampleCount,
                     GetDataHandleValue<int>(block, BoundaryEdgesSampleCount));
    operator_.SetBool(Weaver::Parameter_ConnectNearbyBoundaryEdges,
                      GetDataHandleValue<bool>(block, ConnectNearbyBoundaryEdgesAttribute));
    operator_.SetInt(Weaver::Parameter_CurveSampleCount, GetDataHandleValue<int>(block, CurveSampleCountAttribute));
    operator_.SetBool(Weaver::Parameter_UsePatternSmoothing,
                      GetDataHandleValue<bool>(block, UsePatternSmoothingAttribute));
    operator_.SetFloat(Weaver::Parameter_UvSpaceScale, GetDataHandleValue<float>(block, UVScaleAttribute));
    // The weaver evaluates the profile on its worker threads: it reads a copy of the ramp taken here.
    smoothingCurve_.SetAttribute(thisMObject(), PatternSmoothingCurveAttribute);
    smoothingCurve_.CacheRamp();
    operator_.patternSmoothingFunction_ = &smoothingCurve_;
}

void WeaverNode::SetMeshes(MDataBlock& block)
{
    MMatrix matrix;
    const MObject target = GetInputMeshWithTransform(block, TargetMeshAttribute, 0, &matrix);
    Geometry::PolygonMesh converted;
    if (ConvertWeaverMesh(target, converted))
    {
        targetMesh_ = std::move(converted);
        targetMatrix_ = matrix;
        hasTargetMesh_ = true;
        operator_.SetValue(Weaver::Value_TargetMesh, targetMesh_);
    }
    const MObject reference = GetInputMeshWithTransform(block, ReferenceMeshAttribute, WorldSpaceGeometry);
    Geometry::PolygonMesh layout;
    if (ConvertWeaverMesh(reference, layout))
    {
        operator_.SetFaceMesh(layout, true);
    }
    else if (hasTargetMesh_)
    {
        operator_.SetFaceMesh(targetMesh_, false);
    }
}

std::vector<MObject> WeaverNode::ReadCurves(MDataBlock& block) const
{
    std::vector<MObject> copies;
    for (const MObject& curve : GetObjectArrayFromDataHandle(block, InputCurveAttribute, WorldSpaceGeometry))
    {
        MObject copy;
        const auto toWeaver = [](const MPoint& p) { return MPoint(p.z, p.x, p.y, 1.0); };
        if (!CopyCurveMovingPoints(curve, toWeaver, copy))
        {
            throw std::logic_error("Bad MStatus");
        }
        copies.push_back(copy);
    }
    return copies;
}

void WeaverNode::SetPatterns(MDataBlock& block)
{
    MArrayDataHandle array = GetDataBlockInputArrayHandle(block, InputPatternAttribute);
    std::vector<std::shared_ptr<::Zantiv::Hirsuvel::WeavePattern>> patterns;
    const unsigned count = array.elementCount();
    for (unsigned i = 0; i < count; ++i, array.next())
    {
        MStatus status;
        const unsigned index = array.elementIndex();
        const MDataHandle element = array.inputValue(&status);
        const auto* data = status ? dynamic_cast<const WeavePatternData*>(element.asPluginData()) : nullptr;
        if (data == nullptr || data->GetPattern() == nullptr)
        {
            ZANTIV_LOG_WARNING("{}: inputPattern[{}] carries no weave pattern and is skipped",
                               GetObjectName(thisMObject(), false).asChar(), index);
            continue;
        }
        patterns.push_back(data->GetSharedPattern());
    }
    std::vector<::Zantiv::Hirsuvel::WeavePattern*> pointers;
    for (const auto& pattern : patterns)
    {
        pointers.push_back(pattern.get());
    }
    operator_.SetPatterns(pointers);
    patterns_ = std::move(patterns);
}

void WeaverNode::ApplyFaceEdits(MDataBlock& block)
{
    if (!faceEditPending_)
    {
        return;
    }
    const int rotation = GetDataHandleValue<int>(block, FacePatternRotationAttribute);
    const std::vector<int> indices = GetDataHandleIntArray(block, FacePatternIndicesAttribute);
    const std::vector<int>& quadFaces = layoutQuads_.faces;
    bool anySelected = false;
    for (std::size_t quad = 0; quad < selectedFaces_.size(); ++quad)
    {
        if (!selectedFaces_[quad])
        {
            continue;
        }
        anySelected = true;
        if (quad >= quadFaces.size())
        {
            ZANTIV_LOG_WARNING("{}: selected face {} is not a face of the layout ({} faces) and is skipped",
                               GetObjectName(thisMObject(), false).asChar(), quad, quadFaces.size());
            continue;
        }
        // The record of a picked quad is the record of the layout face the quad was cut from.
        Weaver::FaceData& record = *operator_.GetFaceData(quadFaces[quad], true);
        record.boundaryRotation = rotation;
        record.patternIndices = indices;
    }
    if (!anySelected)
    {
        // Nothing picked: the rotation edits the default record; its pattern choice stays.
        operator_.GetFaceData(-1, true)->boundaryRotation = rotation;
    }
    storeData_ = true;
    faceEditPending_ = false;
}

void WeaverNode::ApplyEdgeEdits(MDataBlock& block)
{
    if (!edgeEditPending_)
    {
        return;
    }
    const Weaver::EdgeData values{GetDataHandleValue<short>(block, EdgePatternDivisionMethodAttribute),
                                  GetDataHandleValue<float>(block, FacePatternDivisionLengthAttribute),
                                  GetDataHandleValue<int>(block, FacePatternCountAttribute)};
    const auto& edges = operator_.GetEdges();
    bool anySelected = false;
    for (std::size_t edge = 0; edge < selectedEdges_.size(); ++edge)
    {
        if (!selectedEdges_[edge])
        {
            continue;
        }
        anySelected = true;
        if (int(edge) >= edges.GetEdgeCount())
        {
            ZANTIV_LOG_WARNING("{}: selected edge {} is not an edge of the layout ({} edges) and is skipped",
                               GetObjectName(thisMObject(), false).asChar(), edge, edges.GetEdgeCount());
            continue;
        }
        *operator_.GetEdgeData(edges.GetEdgeVertices(int(edge)), true) = values;
    }
    if (!anySelected)
    {
        *operator_.GetEdgeData(Weaver::EdgeKey(-1, -1), true) = values;
    }
    storeData_ = true;
    edgeEditPending_ = false;
}

MStatus WeaverNode::WeaveOutput(MDataBlock& block, const MObject& attribute, const std::vector<MObject>& curves)
{
    GuidesData* guidesData = GetOutputGuidesData(block, attribute);
    if (guidesData == nullptr)
    {
        ReportCheckFailure(ZANTIV_LOCATION, "guidesData != nullptr", nullptr);
        return MS::kFailure;
    }
    auto& hair = *guidesData->GetHairPointer();
    EmptyHair(hair);
    std::vector<CurvesSA> adapters(curves.begin(), curves.end());
    std::vector<::Zantiv::Hirsuvel::ICurves*> curveList;
    for (CurvesSA& adapter : adapters)
    {
        curveList.push_back(&adapter);
    }
    const std::vector<StrandTransform> transforms(curveList.size(), StrandTransform::Identity());
    if (attribute == OutputGuidesAttribute)
    {
        operator_.GenerateCurves(curveList, transforms, hair, false);
        const bool targetSpace = GetDataHandleValue<bool>(block, PutIntoTargetSpaceAttribute);
        ReadBackFromWeaverAxes(hair, 1.0, targetSpace ? targetMatrix_ : MMatrix());
    }
    else if (GetDataHandleValue<bool>(block, ShowUVGuidesAttribute))
    {
        operator_.GenerateCurves(curveList, transforms, hair, true);
        ReadBackFromWeaverAxes(hair, GetUVSpaceScale(), MMatrix());
    }
    block.setClean(attribute);
    return MS::kSuccess;
}

GuidesData* WeaverNode::GetOutputGuidesData(MDataBlock& block, const MObject& attribute)
{
    MDataHandle handle = GetDataBlockOutputHandle(block, attribute);
    if (dynamic_cast<GuidesData*>(handle.asPluginData()) == nullptr)
    {
        auto created = SharedData<GuidesData>::CreateNew(GetMTypeId<GuidesData>());
        handle.set(created.get());
        handle.setClean();
    }
    return dynamic_cast<GuidesData*>(GetDataBlockOutputHandle(block, attribute).asPluginData());
}

float WeaverNode::GetUVSpaceScale() const
{
    float scale = 1.0f;
    operator_.GetFloat(Weaver::Parameter_UvSpaceScale, scale);
    return scale;
}

bool WeaverNode::IsShowingUVMesh() const
{
    std::lock_guard<std::mutex> lock(snapshotMutex_);
    return snapshot_.showUVMesh;
}

void WeaverNode::StoreLayoutSnapshot()
{
    LayoutSnapshot snapshot;
    snapshot.uvLayoutMesh = operator_.PrepareMeshes();
    snapshot.uvSpaceScale = GetUVSpaceScale();
    snapshot.showUVMesh = showUVMesh_;
    std::lock_guard<std::mutex> lock(snapshotMutex_);
    snapshot_ = std::move(snapshot);
}

WeaverNode::LayoutSnapshot WeaverNode::GetLayoutSnapshot() const
{
    std::lock_guard<std::mutex> lock(snapshotMutex_);
    return snapshot_;
}

const std::map<std::string, int>& WeaverNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> indices = MakeParameterIndexMap(Weaver::GetDefinition());
    return indices;
}

const std::map<std::int32_t, MObject>& WeaverNode::GetParameterAttributeMap() const
{
    return parameterAttributes_;
}

MDataBlock WeaverNode::GetDataBlock() const
{
    return const_cast<WeaverNode*>(this)->forceCache();
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
