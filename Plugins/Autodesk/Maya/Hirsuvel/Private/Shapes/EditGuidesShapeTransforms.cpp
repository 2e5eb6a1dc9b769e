// Maya's move, rotate and scale of the edit-guides shape's components: whole guides, roots sliding over the
// distribution mesh, or guides following their control points rigidly or through an elastic field; the points
// saved for Maya's undo and put back, and the end of the edit when Maya echoes the finished command.
#include "Geometry/Native/Rotations.h"
#include "NativeTools/Log.h"
#include "NativeTools/RaiseAssertFailure.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TriangleMeshAccess.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/EditGuidesShape.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"

#include <maya/MEventMessage.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MGlobal.h>
#include <maya/MMeshIntersector.h>
#include <maya/MTransformationMatrix.h>
#include <maya/MViewport2Renderer.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::CoordinateSpace_Strand;
using Zantiv::Hirsuvel::GuideControlPointsData;
using Zantiv::Hirsuvel::KelvinletType;
using Zantiv::Hirsuvel::MeshSurfacePosition;
using Zantiv::Hirsuvel::RegularizedKelvinlet;
using Zantiv::Hirsuvel::Vector3;

namespace
{

/// The scale the elastic move applies to its field.
constexpr float ElasticScale = -500.0f;

std::vector<Vector3> ReadStrandPoints(const Zantiv::Hirsuvel::IHair& guides, int strand, int space)
{
    int count = 0;
    guides.GetStrandPointCounts(strand, 1, &count);
    std::vector<Vector3> points(std::size_t(std::max(count, 0)), Vector3::Zero());
    if (count > 0)
    {
        guides.GetStrandPoints(strand, 0, count, points.data(), space);
    }
    return points;
}

Vector3 Transformed(const Vector3& q, const MMatrix& matrix)
{
    const MPoint p = MPoint(q[0], q[1], q[2]) * matrix;
    return Vector3(float(p.x), float(p.y), float(p.z));
}

/// The weight of a strand under soft selection: its per-strand channel 0, or 0 when that cannot be read.
float GetSoftWeight(const Zantiv::Hirsuvel::IHair& guides, int strand)
{
    float value = 0.0f;
    if (guides.GetStrandChannelCount(Zantiv::Hirsuvel::IHair::StrandDataType::PerStrand) <= 0 ||
        !guides.GetStrandChannelData(Zantiv::Hirsuvel::IHair::StrandDataType::PerStrand, 0, strand, 1, &value))
    {
        return 0.0f;
    }
    return value;
}

/// The Maya mesh behind the guides' distribution mesh; null without one.
MObject GetDistributionMeshObject(Hair& guides)
{
    const auto* mesh = dynamic_cast<const PolygonMeshSA*>(guides.GetDistributionMeshView());
    if (mesh == nullptr || !IsMeshAccessValid(mesh->GetAccess()))
    {
        return MObject();
    }
    return mesh->GetAccess()->GetObject();
}

} // namespace

Vector3 GetAxisScales(const MMatrix& matrix)
{
    Vector3 scales;
    for (int r = 0; r < 3; ++r)
    {
        scales[r] =
            float(std::sqrt(matrix(r, 0) * matrix(r, 0) + matrix(r, 1) * matrix(r, 1) + matrix(r, 2) * matrix(r, 2)));
    }
    return scales;
}

void SetElasticLoadFromTool(const std::string& toolName, const MMatrix& matrix, bool useAffine,
                            RegularizedKelvinlet& field)
{
    std::string tool = toolName;
    std::transform(tool.begin(), tool.end(), tool.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (tool.find("move") != std::string::npos)
    {
        field.type_ = KelvinletType::Grab;
        return;
    }
    RegularizedKelvinlet::Matrix3 load = RegularizedKelvinlet::Matrix3::Zero();
    if (tool.find("scale") != std::string::npos)
    {
        const Vector3 s = GetAxisScales(matrix);
        const float shift = useAffine ? 1.0f : (s[0] + s[1] + s[2]) / 3.0f;
        for (int i = 0; i < 3; ++i)
        {
            load(i, i) = s[i] - shift;
        }
        field.type_ = useAffine ? KelvinletType::Affine : KelvinletType::Pinch;
        field.SetAffineMatrix(load);
        return;
    }
    // Rotation (and any other tool): the rows of the 3x3 part made unit length.
    const Vector3 s = GetAxisScales(matrix);
    float rotation[3][3];
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
        {
            rotation[r][c] = s[r] > 0.0f ? float(matrix(r, c)) / s[r] : 0.0f;
            load(r, c) = rotation[r][c];
        }
    }
    if (useAffine)
    {
        field.type_ = KelvinletType::Affine;
        field.SetAffineMatrix(load);
        return;
    }
    const std::array<float, 4> q = Zantiv::Geometry::RotationMatrixToQuaternion(rotation);
    const float norm = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    const float angle = norm < 1e-5f ? 0.0f : 2.0f * std::acos(std::clamp(q[3] / norm, -1.0f, 1.0f));
    const Vector3 axis(q[0], q[1], q[2]);
    const float axisLength = axis.length();
    // No turn (the identity) has no axis: the load is zero rather than undefined.
    field.twistVector_ = axisLength > 0.0f ? Vector3(axis * (angle / axisLength)) : Vector3::Zero();
    field.type_ = KelvinletType::Twist;
}

bool IsTransformToolEcho(const MString& text)
{
    static const char* const prefixes[] = {"move ",         "Redo: move ", "rotate ",
                                           "Redo: rotate ", "scale ",      "Redo: scale "};
    const std::string value = text.asChar();
    return std::any_of(std::begin(prefixes), std::end(prefixes),
                       [&](const char* prefix) { return value.rfind(prefix, 0) == 0; });
}

void EditGuidesShape::transformUsing(const MMatrix& matrix, const MObjectArray& componentList,
                                     MVertexCachingMode cachingMode, MPointArray* pointCache)
{
    try
    {
        ZANTIV_LOG_VERBOSE("cachingMode: {}", int(cachingMode));
        if (!inputNodeWaiting_)
        {
            SetInputNodeWaiting();
            inputNodeWaiting_ = true;
        }
        if (cachingMode == kRestorePoints)
        {
            RestoreTransformationFromPoints(componentList, pointCache);
        }
        else
        {
            TransformPoints(*guidesEditor_.GetEditableGuides(), matrix, componentList, cachingMode == kSavePoints,
                            pointCache);
        }
        childChanged(kBoundingBoxChanged);
        MHWRender::MRenderer::setGeometryDrawDirty(thisMObject(), true);
    }
    catch (const std::exception& e)
    {
        // Maya's tool is mid-drag: the failure is reported, nothing reaches Maya.
        ZANTIV_LOG_ERROR("Transforming the guides of {} failed: {}", name().asChar(), e.what());
    }
}

void EditGuidesShape::weightedTransformUsing(const MTransformationMatrix& transformation, const MMatrix*,
                                             const MObjectArray& componentList, MVertexCachingMode cachingMode,
                                             MPointArray* pointCache, const MPlane*)
{
    transformUsing(transformation.asMatrix(), componentList, cachingMode, pointCache);
}

void EditGuidesShape::EnsureTrackingChanges(const MObjectArray& componentList)
{
    const Zantiv::Hirsuvel::GuidesChangeTypes& open = guidesEditor_.GetChangeTypes();
    if (open.shape || open.roots)
    {
        return;
    }
    Zantiv::Hirsuvel::GuidesChangeTypes kinds;
    if (componentList.length() > 0 && componentList[0].apiType() == MFn::kMeshPolygonComponent &&
        ReadValue<bool>(ModifyRootsAttribute))
    {
        kinds.roots = true;
        kinds.rotation = true;
    }
    else
    {
        kinds.shape = true;
    }
    guidesEditor_.BeginTrackingChanges(kinds);
}

void EditGuidesShape::TransformPoints(IHair& guides, const MMatrix& matrix, const MObjectArray& componentList,
                                      bool savePoints, MPointArray* pointCache)
{
    EnsureTrackingChanges(componentList);
    const bool elastic = ReadValue<bool>(UseElasticBrushAttribute);
    const Vector3 force = Vector3(float(matrix(3, 0)), float(matrix(3, 1)), float(matrix(3, 2))) * 100.0f;
    GuideControlPointsData& points = GetControlPointsData();
    if (elastic)
    {
        points.kelvinlet_.useRk4Integration_ = ReadValue<bool>(ElasticUseRK4IntegrationAttribute) ? 1 : 0;
        points.kelvinlet_.SetPoissonRatio(ReadValue<float>(ElasticPoissonRatioAttribute));
        points.kelvinlet_.useMultiscale_ = ReadValue<bool>(ElasticUseMultiscaleAttribute);
        MString tool;
        MGlobal::executeCommand("currentCtx", tool);
        SetElasticLoadFromTool(tool.asChar(), matrix, ReadValue<bool>(ElasticUseAffineAttribute), points.kelvinlet_);
    }
    const bool useIk = GetUseStrandIk();
    const int ikIterations = GetIkIterations();
    const bool optimize = GetOptimizeStrandGeometry();
    const bool resample = GetResampleStrands();
    auto save = [&](int strand)
    {
        if (savePoints && pointCache != nullptr)
        {
            for (const Vector3& p : ReadStrandPoints(guides, strand, CoordinateSpace_Strand))
            {
                pointCache->append(MPoint(p[0], p[1], p[2]));
            }
        }
    };
    auto follow = [&](int strand, const Vector3& centre, float weight)
    {
        if (elastic)
        {
            points.MoveElastic(guides, strand, centre, force * weight, ElasticScale * weight, useIk, resample);
            return;
        }
        const Vector3 q = points.GetControlPoint(strand);
        points.ApplyToStrands(guides, guidesEditor_, strand, Transformed(q, matrix) - q, useIk, ikIterations, weight,
                              optimize, resample, false);
    };

    if (componentList.length() == 0)
    {
        const int count = guides.GetStrandCount();
        ZANTIV_LOG_VERBOSE("TRANSFORM ALL [{}] strands", count);
        Vector3 centre = Vector3::Zero();
        if (elastic)
        {
            centre = points.GetCentroid(true);
            points.kelvinlet_.radius_ = points.GetAverageSegmentLength(true);
        }
        for (int s = 0; s < count; ++s)
        {
            save(s);
            follow(s, centre, 1.0f);
        }
    }
    else
    {
        TransformComponents(guides, matrix, componentList, savePoints, pointCache, elastic, save, follow);
    }
    SharedData<GuidesData> cached = SharedData<GuidesData>::CreateNew(GuidesDataTypeId());
    cached->GetHairPointer()->Assign(static_cast<Hair&>(guides));
    SetDataAttributeValue(GuidesAttributes.CachedHairAttribute, cached.get());
    if (savePoints)
    {
        transformPending_ = true;
        WaitForTransformEnd();
    }
}

void EditGuidesShape::TransformComponents(IHair& guides, const MMatrix& matrix, const MObjectArray& componentList,
                                          bool savePoints, MPointArray* pointCache, bool elastic,
                                          const std::function<void(int)>& save,
                                          const std::function<void(int, const Vector3&, float)>& follow)
{
    GuideControlPointsData& points = GetControlPointsData();
    const bool modifyRoots = ReadValue<bool>(ModifyRootsAttribute);
    const bool soft = GetUseSoftSelection();
    MObject meshObject = GetDistributionMeshObject(static_cast<Hair&>(guides));
    MMeshIntersector intersector;
    const bool meshReady = !meshObject.isNull() && intersector.create(meshObject);
    for (const MObject& component : componentList)
    {
        const bool isGuides = component.apiType() == MFn::kMeshPolygonComponent;
        const bool wholeGuides = isGuides && !modifyRoots;
        Vector3 centre = Vector3::Zero();
        if (elastic && !isGuides)
        {
            MFnSingleIndexedComponent fn(component);
            const int k = fn.elementCount();
            float sum = 0.0f;
            for (int e = 0; e < k; ++e)
            {
                const int index = fn.element(e);
                const Vector3 q = points.GetControlPoint(index);
                centre += q;
                Vector3 first, last;
                int firstIndex = 0, lastIndex = 0;
                points.GetStrandEndControlPoints(index, first, last, firstIndex, lastIndex);
                sum += (q - first).lengthSquared() + (q - last).lengthSquared();
            }
            // An empty component leaves the radius as it was.
            if (k > 0)
            {
                centre /= float(k);
                points.kelvinlet_.radius_ = std::sqrt(sum / (2.0f * float(k)));
            }
        }
        for (int s : editableStrandIndices_)
        {
            const float weight = soft ? GetSoftWeight(guides, s) : 1.0f;
            if (!(isGuides && !wholeGuides))
            {
                save(s);
            }
            if (wholeGuides)
            {
                guidesEditor_.TransformStrand(s, ToXform3(matrix));
            }
            else if (isGuides)
            {
                MoveRootOverMesh(guides, s, weight, matrix, meshReady ? &intersector : nullptr, savePoints, pointCache);
            }
            else
            {
                follow(s, centre, weight);
            }
        }
    }
}

void EditGuidesShape::MoveRootOverMesh(IHair& guides, int strand, float weight, const MMatrix& matrix,
                                       const MMeshIntersector* intersector, bool savePoints, MPointArray* pointCache)
{
    MeshSurfacePosition position{};
    guides.GetSurfaceDependencies(strand, 1, &position);
    if (savePoints && pointCache != nullptr)
    {
        float angle = 0.0f;
        if (guides.IsUsingPerStrandRotationAngles())
        {
            guides.GetPerStrandRotationAngles(strand, 1, &angle);
        }
        pointCache->append(MPoint(position.barycentricCoordinate[0], position.barycentricCoordinate[1],
                                  double(position.faceIndex), angle));
    }
    if (intersector == nullptr)
    {
        ReportCheckFailure(ZANTIV_LOCATION, "distributionMeshAccess != nullptr", nullptr);
        return;
    }
    const std::vector<Vector3> points = ReadStrandPoints(guides, strand, CoordinateSpace_Object);
    if (points.empty())
    {
        return;
    }
    const Vector3 root = points.front();
    const Vector3 target = root * (1.0f - weight) + Transformed(root, matrix) * weight;
    MPoint query(target[0], target[1], target[2]);
    MPointOnMesh closest;
    if (!intersector->getClosestPoint(query, closest, DBL_MAX))
    {
        return;
    }
    float b0 = 0.0f;
    float b1 = 0.0f;
    closest.getBarycentricCoords(b0, b1);
    Hair& hair = static_cast<Hair&>(guides);
    const auto* mesh = dynamic_cast<const PolygonMeshSA*>(hair.GetDistributionMeshView());
    MeshAccessPointer access = mesh != nullptr ? mesh->GetAccess() : nullptr;
    const int triangle = GetPolygonTriangleIndex(access, closest.faceIndex(), closest.triangleIndex());
    guidesEditor_.MoveStrandRoot(strand, MeshSurfacePosition{triangle, Vector3(b0, b1, 1.0f - b0 - b1)}, mesh);
}

void EditGuidesShape::RestoreTransformationFromPoints(const MObjectArray& componentList, MPointArray* pointCache)
{
    EnsureTrackingChanges(componentList);
    IHair& guides = *guidesEditor_.GetEditableGuides();
    const unsigned available = pointCache != nullptr ? pointCache->length() : 0;
    unsigned k = 0;
    auto restoreStrand = [&](int strand)
    {
        std::vector<Vector3> points = ReadStrandPoints(guides, strand, CoordinateSpace_Strand);
        std::size_t used = 0;
        for (; used < points.size() && k < available; ++used, ++k)
        {
            const MPoint& p = (*pointCache)[k];
            points[used] = Vector3(float(p.x), float(p.y), float(p.z));
        }
        if (used > 0)
        {
            guides.SetStrandPoints(strand, 0, int(used), points.data(), CoordinateSpace_Strand);
        }
    };
    if (componentList.length() == 0)
    {
        ZANTIV_LOG_VERBOSE("RESTORE ALL [{}] strands", guides.GetStrandCount());
        for (int s = 0; s < guides.GetStrandCount() && k < available; ++s)
        {
            restoreStrand(s);
        }
    }
    else
    {
        const bool modifyRoots = ReadValue<bool>(ModifyRootsAttribute);
        for (const MObject& component : componentList)
        {
            const bool isGuides = component.apiType() == MFn::kMeshPolygonComponent;
            const bool wholeGuides = isGuides && !modifyRoots;
            for (int s : editableStrandIndices_)
            {
                if (!(isGuides && !wholeGuides))
                {
                    restoreStrand(s);
                    continue;
                }
                if (k >= available)
                {
                    continue;
                }
                const MPoint& p = (*pointCache)[k++];
                const MeshSurfacePosition position{int(p.z), Vector3(float(p.x), float(p.y), float(1.0 - p.x - p.y))};
                guides.SetSurfaceDependencies(s, 1, &position);
                if (guides.IsUsingPerStrandRotationAngles())
                {
                    const float angle = float(p.w);
                    guides.SetPerStrandRotationAngles(s, 1, &angle);
                }
            }
        }
        GetControlPointsData().Update(guides, guidesEditor_);
    }
    guidesEditor_.EndTrackingChanges();
}

void EditGuidesShape::OnCommandOutput(const MString& message, int messageType)
{
    if (transformPending_ && (messageType == 0 || messageType == 2) && IsTransformToolEcho(message))
    {
        EndPendingTransform();
    }
}

void EditGuidesShape::WaitForTransformEnd()
{
    if (idleCallback_.GetId() != 0)
    {
        return;
    }
    idleCallback_.Replace(
        [this]
        {
            if (transformPending_)
            {
                ZANTIV_LOG_VERBOSE("The transform of {} ended without an echo", name().asChar());
                EndPendingTransform();
            }
        },
        MEventMessage::addEventCallback("idle", &InvokeScopedCallback, &idleCallback_));
}

void EditGuidesShape::EndPendingTransform()
{
    // Ended once: output written while the edit ends finds nothing pending.
    transformPending_ = false;
    ResetEditingState();
    idleCallback_.Remove();
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
