#include "Private/Operators/SurfaceAndWeaving/HairGrounder.h"

#include "NativeTools/Log.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/StrandPoints.h"
#include "Private/Hair/Utilities.h"
#include "Private/Mesh/NearestTriangleFinder.h"
#include "Private/Operators/Strands/OperatorUtilities.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

StrandTransform InverseOfTransform(const StrandTransform& transform)
{
    StrandTransform inverse;
    Geometry::InvertTransform(inverse, transform, true);
    return inverse;
}

// The 3x3 part of a transform as a transform without translation.
StrandTransform RotationOf(StrandTransform transform)
{
    transform.setColumn(3, Vector3(0.0f, 0.0f, 0.0f));
    return transform;
}

// One strand's grounding, as GroundHair computes it.
struct Grounding
{
    int face = 0;
    Vector3 barycentric{0.0f, 0.0f, 0.0f};
    Vector3 direction{1.0f, 0.0f, 0.0f};
    Vector3 edge{1.0f, 0.0f, 0.0f};
    Vector3 offset{0.0f, 0.0f, 0.0f};
    bool flipped = false;
};

} // namespace

// What every strand of one Apply reads.
struct HairGrounder::ApplyContext
{
    IHair& hair;
    const IPolygonMeshSA& mesh;
    const std::shared_ptr<void>& handle;
    const StrandTransform& strandsToSurface;
    const std::unordered_map<int, int>& rotationEntries;
    const std::vector<MeshSurfacePosition>& surface;
    bool setRotations;
    bool setPositions;
};

const Core::OperatorDefinition& HairGrounder::GetDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "GroundStrands", OperatorId,
        {ParameterDefinition("setPositions", ParameterType_Bool, ParameterValue(true), ParameterKind_None),
         ParameterDefinition("setRotations", ParameterType_Bool, ParameterValue(true), ParameterKind_None),
         ParameterDefinition("strandFaceIndices", ParameterType_IntArray, ParameterValue(), ParameterKind_None),
         ParameterDefinition("strandFaceBarycentricCoordinates", ParameterType_Vector3Array, ParameterValue(),
                             ParameterKind_None),
         ParameterDefinition("firstSegmentDirections", ParameterType_Vector3Array, ParameterValue(),
                             ParameterKind_None),
         ParameterDefinition("initialRootOffsetsInFaceSpace", ParameterType_Vector3Array, ParameterValue(),
                             ParameterKind_None),
         ParameterDefinition("flipStrands", ParameterType_BoolArray, ParameterValue(), ParameterKind_None),
         ParameterDefinition("strandIds", ParameterType_IntArray, ParameterValue(), ParameterKind_None),
         ParameterDefinition("setTextureCoordinates", ParameterType_Bool, ParameterValue(true), ParameterKind_None)});
    return definition;
}

HairGrounder::HairGrounder()
    : ParameterContainer(GetDefinition())
{
}

namespace
{

// What grounding one strand reads.
struct GroundingInputs
{
    const StrandPoints& strands;
    const NearestTriangleFinder& finder;
    const IPolygonMeshSA& mesh;
    const StrandTransform& strandsToWorld;
    const StrandTransform& strandsToSurface;
    const std::shared_ptr<void>& handle;
    bool detectFlippedStrands;
};

// The face nearest the strand's root (or its tip, when flipped strands are detected and the tip lies nearer), the
// first segment's direction and the root's offset in that face's frame. A strand without points is grounded on
// face 0 at (0, 0, 0).
Grounding GroundOneStrand(const GroundingInputs& in, int strand)
{
    Grounding g;
    const StrandSlice<const Vector3> points = in.strands[strand];
    const int count = points.size();
    if (count <= 0)
    {
        return g;
    }
    float distance = 0.0f;
    if (!in.finder.FindNearestTriangle(in.strandsToWorld.transformPoint(points.front()), g.barycentric, distance,
                                       g.face))
    {
        g.face = 0;
        g.barycentric = Vector3(0.0f, 0.0f, 0.0f);
        distance = 0.0f;
    }
    if (in.detectFlippedStrands)
    {
        int tipFace = 0;
        Vector3 tipBarycentric(0.0f, 0.0f, 0.0f);
        float tipDistance = std::numeric_limits<float>::max();
        if (!in.finder.FindNearestTriangle(in.strandsToWorld.transformPoint(points.back()), tipBarycentric, tipDistance,
                                           tipFace))
        {
            tipDistance = std::numeric_limits<float>::max();
        }
        if (distance > tipDistance)
        {
            g.flipped = true;
            g.face = tipFace;
            g.barycentric = tipBarycentric;
        }
    }
    const StrandTransform surfaceFrame = GetSurfaceTransform(in.mesh, g.face, g.barycentric, &g.edge, in.handle);
    const StrandTransform toFace = InverseOfTransform(surfaceFrame);
    const Vector3& base = g.flipped ? points.back() : points.front();
    // A one-point strand has no second point: its direction is that of a zero vector, (1, 0, 0).
    const int secondIndex = count < 2 ? 0 : (g.flipped ? count - 2 : 1);
    g.direction = toFace.transformVector(points[secondIndex] - base).Normalized();
    g.offset = (toFace * in.strandsToSurface).transformPoint(base);
    return g;
}

} // namespace

void HairGrounder::ResizeGroundingArrays(int strandCount)
{
    for (int index : {Parameter_StrandFaceIndices, Parameter_StrandFaceBarycentricCoordinates,
                      Parameter_InitialRootOffsetsInFaceSpace, Parameter_FlipStrands, Parameter_StrandIds})
    {
        ResizeParameterArray(index, std::size_t(std::max(strandCount, 0)));
    }
    ResizeParameterArray(Parameter_FirstSegmentDirections, std::size_t(std::max(strandCount, 0)) * 2u);
}

void HairGrounder::GroundHair(IHair& hair, const StrandTransform& strandsToWorld, const IPolygonMeshSA& mesh,
                              const StrandTransform& surfaceToWorld, bool detectFlippedStrands)
{
    if (mesh.GetTriangleCount() == 0)
    {
        return;
    }
    HairBaseSA* hairBase = AsHairBase(hair);
    if (hairBase == nullptr)
    {
        ZANTIV_LOG_WARNING("GroundStrands: the strands cannot be grounded because the hair is not a hair base object");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    // Roots lie on or next to the surface, where the search ends within a few triangles anyway: the near-vertex
    // start would cost its grid's build and walk and save nothing, and the candidates' plane bounds would take
    // longer to build than they save over one query per strand.
    const NearestTriangleFinder finder(&strandsToWorld, &mesh, &surfaceToWorld,
                                       NearestTriangleFinder::SearchStart::Unbounded,
                                       NearestTriangleFinder::CandidateBounds::None);
    const int n = hair.GetStrandCount();
    const StrandTransform strandsToSurface = InverseOfTransform(surfaceToWorld) * strandsToWorld;
    const std::shared_ptr<void> handle = mesh.GetAccessHandle();
    ResizeGroundingArrays(n);
    hairBase->ResizeVertexToObjectTransforms();

    std::vector<std::int32_t>& faces = entries[Parameter_StrandFaceIndices].intArray;
    std::vector<Vector3>& barycentrics = entries[Parameter_StrandFaceBarycentricCoordinates].vector3Array;
    std::vector<Vector3>& directions = entries[Parameter_FirstSegmentDirections].vector3Array;
    std::vector<Vector3>& offsets = entries[Parameter_InitialRootOffsetsInFaceSpace].vector3Array;
    std::vector<std::int32_t>& ids = entries[Parameter_StrandIds].intArray;
    // The packed bool array cannot take concurrent writes: flags are collected per strand and packed afterwards.
    std::vector<char> flips(std::size_t(std::max(n, 0)), 0);

    const StrandPoints strands(hair, CoordinateSpace_Object);
    const GroundingInputs inputs{strands, finder, mesh, strandsToWorld, strandsToSurface, handle, detectFlippedStrands};
    const bool done = ParallelFor(0, n,
                                  [&](int first, int last)
                                  {
                                      std::vector<unsigned> strandIds(std::size_t(last - first));
                                      IHair::GetStrandIds(hair, first, last - first, strandIds.data());
                                      for (int i = first; i < last; ++i)
                                      {
                                          const Grounding g = GroundOneStrand(inputs, i);
                                          const std::size_t k = std::size_t(i);
                                          ids[k] = std::int32_t(strandIds[k - std::size_t(first)]);
                                          faces[k] = g.face;
                                          barycentrics[k] = g.barycentric;
                                          directions[2u * k] = g.direction;
                                          directions[2u * k + 1u] = g.edge;
                                          offsets[k] = g.offset;
                                          flips[k] = g.flipped ? 1 : 0;
                                      }
                                  });
    if (!done)
    {
        ZANTIV_LOG_WARNING("GroundStrands: some strands could not be grounded");
    }
    std::vector<bool>& flipStrands = entries[Parameter_FlipStrands].boolArray;
    for (std::size_t k = 0; k < flips.size(); ++k)
    {
        flipStrands[k] = flips[k] != 0;
    }
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    ZANTIV_LOG_VERBOSE("Grounded {} strands in {} ms", n, elapsed.count());
}

bool HairGrounder::SetSurfaceDependencies(IHair& target) const
{
    const std::vector<std::int32_t>& faces = entries[Parameter_StrandFaceIndices].intArray;
    if (faces.empty())
    {
        return false;
    }
    const std::vector<Vector3>& barycentrics = entries[Parameter_StrandFaceBarycentricCoordinates].vector3Array;
    std::vector<MeshSurfacePosition> positions(faces.size());
    for (std::size_t k = 0; k < faces.size(); ++k)
    {
        // A coordinate array shorter than the faces (restored data) gives the missing entries (0, 0, 0).
        positions[k] =
            MeshSurfacePosition{faces[k], k < barycentrics.size() ? barycentrics[k] : Vector3(0.0f, 0.0f, 0.0f)};
    }
    target.SetHasSurfaceDependency(true);
    target.SetStrandCount(int(faces.size()));
    target.SetSurfaceDependencies(0, int(positions.size()), positions.data());
    return true;
}

void HairGrounder::ClearGroundingData()
{
    for (int index :
         {Parameter_StrandFaceIndices, Parameter_StrandFaceBarycentricCoordinates, Parameter_FirstSegmentDirections,
          Parameter_FlipStrands, Parameter_InitialRootOffsetsInFaceSpace, Parameter_StrandIds})
    {
        ClearParameterArrays(index);
    }
    strandIdToIndex_.clear();
}

void HairGrounder::FillStrandIdMap(std::unordered_map<int, int>& map) const
{
    const std::vector<std::int32_t>& ids = entries[Parameter_StrandIds].intArray;
    map.clear();
    map.reserve(ids.size());
    for (std::size_t k = 0; k < ids.size(); ++k)
    {
        // A repeated id keeps its first entry.
        map.emplace(ids[k], int(k));
    }
}

// The working state of one Apply: each strand's frame before it, its entry in the grounding arrays, its recorded
// surface position, and whether it keeps its shape.
struct HairGrounder::PlacementPass
{
    explicit PlacementPass(int strandCount)
        : oldTransforms(std::size_t(std::max(strandCount, 0)), StrandTransform::Identity())
        , strandEntries(std::size_t(std::max(strandCount, 0)), -1)
        , surface(std::size_t(std::max(strandCount, 0)))
        , kept(std::size_t(std::max(strandCount, 0)), 0)
    {
    }

    std::vector<StrandTransform> oldTransforms;
    std::vector<int> strandEntries;
    std::vector<MeshSurfacePosition> surface;
    std::vector<char> kept;
};

bool HairGrounder::PlaceOnRecordedSurfaces(const IHair& source, IHair& hair, int faceCount, PlacementPass& pass) const
{
    const int n = hair.GetStrandCount();
    const std::vector<bool>& flips = entries[Parameter_FlipStrands].boolArray;
    std::vector<unsigned> ids(std::size_t(std::max(n, 0)));
    IHair::GetStrandIds(hair, 0, n, ids.data());
    std::atomic<int> outsideCount{0};
    const int sourceCount = source.GetStrandCount();
    StrandPoints placed(hair, CoordinateSpace_Strand, StrandPoints::Writable);
    const bool done =
        ParallelFor(0, n,
                    [&](int first, int last)
                    {
                        for (int j = first; j < last; ++j)
                        {
                            const std::size_t k = std::size_t(j);
                            int entry = -1;
                            if (!strandIdToIndex_.empty())
                            {
                                const auto found = strandIdToIndex_.find(int(ids[k]));
                                entry = found != strandIdToIndex_.end() ? found->second : -1;
                            }
                            else if (j < sourceCount)
                            {
                                entry = j;
                            }
                            MeshSurfacePosition dep{0, Vector3(0.0f, 0.0f, 0.0f)};
                            if (entry >= sourceCount || (entry >= 0 && !source.GetSurfaceDependencies(entry, 1, &dep)))
                            {
                                entry = -1;
                                dep = MeshSurfacePosition{0, Vector3(0.0f, 0.0f, 0.0f)};
                            }
                            if (dep.faceIndex < 0 || dep.faceIndex >= faceCount)
                            {
                                ++outsideCount;
                                pass.kept[k] = 1;
                                continue;
                            }
                            const StrandSlice<Vector3> points = placed.GetWritable(j);
                            if (points.empty())
                            {
                                pass.kept[k] = 1;
                                continue;
                            }
                            if (entry >= 0 && std::size_t(entry) < flips.size() && flips[std::size_t(entry)])
                            {
                                std::reverse(points.begin(), points.end());
                            }
                            for (Vector3& p : points)
                            {
                                p = pass.oldTransforms[k].transformPoint(p);
                            }
                            placed.Store(j);
                            hair.SetSurfaceDependencies(j, 1, &dep);
                            pass.strandEntries[k] = entry;
                            pass.surface[k] = dep;
                        }
                    });
    if (outsideCount.load() > 0)
    {
        ZANTIV_LOG_WARNING("GroundStrands: {} strands keep their shape because their surface position names no "
                           "triangle of the {} in the mesh",
                           outsideCount.load(), faceCount);
    }
    return done;
}

bool HairGrounder::GroundPlacedStrands(const ApplyContext& context, const PlacementPass& pass) const
{
    StrandPoints grounded(context.hair, CoordinateSpace_Strand, StrandPoints::Writable);
    return ParallelFor(0, context.hair.GetStrandCount(),
                       [&](int first, int last)
                       {
                           for (int j = first; j < last; ++j)
                           {
                               const StrandSlice<Vector3> points = grounded.GetWritable(j);
                               if (pass.kept[std::size_t(j)] != 0 || points.empty())
                               {
                                   continue;
                               }
                               ApplyToStrand(context, j, pass.strandEntries[std::size_t(j)], points.data(),
                                             points.size());
                               grounded.Store(j);
                           }
                       });
}

bool HairGrounder::Apply(const IHair& source, IHair& hair, const StrandTransform& /*strandsToWorld*/,
                         const StrandTransform& strandsToSurface, const IPolygonMeshSA& mesh)
{
    if (entries[Parameter_FlipStrands].boolArray.empty() || entries[Parameter_StrandFaceIndices].intArray.empty() ||
        entries[Parameter_StrandFaceBarycentricCoordinates].vector3Array.empty())
    {
        return true;
    }
    HairBaseSA* hairBase = AsHairBase(hair);
    if (hairBase == nullptr)
    {
        ZANTIV_LOG_WARNING("GroundStrands: the strands cannot be grounded because the hair is not a hair base object");
        return false;
    }
    const bool setRotations = GetBoolValue(Parameter_SetRotations);
    const bool setPositions = GetBoolValue(Parameter_SetPositions);
    const bool setTextureCoordinates = GetBoolValue(Parameter_SetTextureCoordinates);
    std::unordered_map<int, int> rotationEntries;
    if (setRotations)
    {
        FillStrandIdMap(rotationEntries);
    }

    const int n = hair.GetStrandCount();
    hair.SetCoordinateSpace(CoordinateSpace_Strand);
    PlacementPass pass(n);
    if (n > 0 && !hair.GetStrandToObjectTransforms(0, n, pass.oldTransforms.data()))
    {
        pass.oldTransforms.assign(std::size_t(n), StrandTransform::Identity());
    }
    hair.SetHasSurfaceDependency(true);
    hair.SetStrandCount(n);
    hairBase->SetUsesTopologyOrientation(true);
    const int faceCount = mesh.GetTriangleCount();
    if (strandIdToIndex_.empty())
    {
        FillStrandIdMap(strandIdToIndex_);
    }
    hairBase->ResizeVertexToObjectTransforms();
    const std::shared_ptr<void> handle = mesh.GetAccessHandle();
    mesh.PrepareVertexNormals();

    // Each strand's entry and surface position; its points become object-space values in the stored space. A
    // strand whose surface position names no triangle of the mesh, or that has no points, is kept.
    bool done = PlaceOnRecordedSurfaces(source, hair, faceCount, pass);
    // The strand frames at the new surface positions; kept strands keep their frames.
    hairBase->UpdateStrandTransformationsFromDistributionMesh(&mesh, 0, -1, true, true);
    for (int j = 0; j < n; ++j)
    {
        if (pass.kept[std::size_t(j)] != 0)
        {
            hair.SetStrandToObjectTransforms(j, 1, &pass.oldTransforms[std::size_t(j)]);
        }
    }
    // Each strand is placed on its surface frame as the switches ask.
    const ApplyContext context{hair,         mesh,         handle,      strandsToSurface, rotationEntries,
                               pass.surface, setRotations, setPositions};
    done = GroundPlacedStrands(context, pass) && done;
    if (!done)
    {
        ZANTIV_LOG_WARNING("GroundStrands: some strands could not be grounded");
    }
    if (setTextureCoordinates)
    {
        hairBase->GenerateTextureChannelFromMesh(&mesh, 0, 0);
    }
    hair.InvalidateCaches();
    return true;
}

void HairGrounder::ApplyToStrand(const ApplyContext& context, int strand, int entry, Vector3* points, int count) const
{
    StrandTransform transform = StrandTransform::Identity();
    if (!context.hair.GetStrandToObjectTransforms(strand, 1, &transform))
    {
        transform = StrandTransform::Identity();
    }
    const StrandTransform toStrand = InverseOfTransform(transform);
    const std::vector<Vector3>& directions = entries[Parameter_FirstSegmentDirections].vector3Array;
    const std::vector<Vector3>& offsets = entries[Parameter_InitialRootOffsetsInFaceSpace].vector3Array;

    // Rotation mode for strands whose id is remembered with a direction.
    int rotationEntry = -1;
    if (context.setRotations)
    {
        unsigned id = 0;
        IHair::GetStrandIds(context.hair, strand, 1, &id);
        const auto found = context.rotationEntries.find(int(id));
        if (found != context.rotationEntries.end() && std::size_t(found->second) * 2u + 1u < directions.size())
        {
            rotationEntry = found->second;
        }
    }
    // The root offset of the strand's own grounding entry; none for a strand without one.
    const int offsetEntry = rotationEntry >= 0 ? rotationEntry : entry;
    const Vector3 offset = offsetEntry >= 0 && std::size_t(offsetEntry) < offsets.size()
                               ? offsets[std::size_t(offsetEntry)]
                               : Vector3(0.0f, 0.0f, 0.0f);
    auto weight = [&](int i)
    {
        if (positionBlendFunction_ == nullptr)
        {
            return 0.0f;
        }
        const float t = count > 1 ? float(i) / float(count - 1) : 0.0f;
        return 1.0f - positionBlendFunction_->Evaluate(t);
    };

    if (rotationEntry >= 0)
    {
        const Vector3 direction = directions[std::size_t(rotationEntry) * 2u];
        const Vector3 up = directions[std::size_t(rotationEntry) * 2u + 1u];
        const MeshSurfacePosition& dep = context.surface[std::size_t(strand)];
        Vector3 edge(1.0f, 0.0f, 0.0f);
        const StrandTransform surfaceFrame =
            GetSurfaceTransform(context.mesh, dep.faceIndex, dep.barycentricCoordinate, &edge, context.handle);
        const Vector3 root = points[0];
        const Vector3 second = count > 1 ? points[1] : points[0];
        const StrandTransform current = StrandTransform::LookAt(root, (root - second).Normalized(), up);
        const Vector3 faceUp = InverseOfTransform(surfaceFrame).transformVector(edge);
        const StrandTransform remembered =
            StrandTransform::LookAt(Vector3(0.0f, 0.0f, 0.0f), direction * -1.0f, faceUp);
        const StrandTransform placement = toStrand * surfaceFrame * remembered * InverseOfTransform(current);
        const StrandTransform turn = RotationOf(context.strandsToSurface);
        for (int i = 0; i < count; ++i)
        {
            points[i] = placement.transformPoint(root + turn.transformVector(points[i] - root)) + offset * weight(i);
        }
        return;
    }
    if (context.setPositions)
    {
        const Vector3 root = toStrand.transformPoint(points[0]);
        for (int i = 0; i < count; ++i)
        {
            points[i] = toStrand.transformPoint(points[i]) - root + offset * weight(i);
        }
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        points[i] = toStrand.transformPoint(points[i]);
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
