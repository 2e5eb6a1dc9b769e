// The per-strand stage of the surface comb: one target azimuth per strand from the comb field at its root, chaos
// and orientation maps or channels; then the strand is rebuilt from its root, every segment keeping its length
// (scaled by sink lengths), turning to that azimuth and bending toward the surface by the slope ramps.
#include "Private/Operators/SurfaceAndWeaving/SurfaceComber.h"

#include "NativeTools/Log.h"
#include "NativeTools/Random.h"
#include "Private/Frames/SphericalCoordinates.h"
#include "Private/Hair/CommonHairSA.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/StrandPoints.h"
#include "Private/Hair/Utilities.h"
#include "Private/Mesh/TrianglePolygonNormals.h"
#include "Private/Operators/Strands/OperatorUtilities.h"
#include "Private/ParallelFor.h"
#include "Private/StrandGroupApplicationTester.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

constexpr float CombPi = 3.1415927f;
// Strands converted and combed together: their points stay in the cache from the one to the other.
constexpr int CombBlockSize = 256;
const Vector3 TriangleCentroid(1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f);

bool IsNumber(float value)
{
    return value == value;
}

// The values of slope ramps at the points of strands of one point count, t = j / (count - 1): each ramp is evaluated
// once per point count for a range of strands instead of six times for every point of every strand. A ramp that is
// not given gives 1.
class SlopeRampTable
{
public:
    const float* Values(const IFunction<float, float>* ramp, int pointCount)
    {
        if (pointCount != pointCount_)
        {
            rows_.clear();
            pointCount_ = pointCount;
        }
        for (const Row& row : rows_)
        {
            if (row.ramp == ramp)
            {
                return row.values.data();
            }
        }
        Row row{ramp, std::vector<float>(std::size_t(pointCount), 1.0f)};
        for (int j = 1; ramp != nullptr && j < pointCount; ++j)
        {
            row.values[std::size_t(j)] = ramp->Evaluate(float(j) / float(pointCount - 1));
        }
        rows_.push_back(std::move(row));
        return rows_.back().values.data();
    }

private:
    struct Row
    {
        const IFunction<float, float>* ramp;
        std::vector<float> values;
    };
    int pointCount_ = 0;
    std::vector<Row> rows_;
};

// How the two closest sinks of a mesh vertex shape the strands around it: their slope ramps, the vertex's place
// between them (not a number when their distances are not) and their blended length.
struct VertexShape
{
    const IFunction<float, float>* ramps[2];
    float blend;
    float length;
};

} // namespace

// Everything one range of strands reads; built once per Apply, shared read-only by the workers.
struct SurfaceComber::StrandStage
{
    const SurfaceComber& comber;
    IHair& hair;
    // The strands' points in strand space, combed in place.
    StrandPoints& strands;
    // The hair when its stored points are still to be brought to strand space, block by block before they are
    // combed (see HairBaseSA::BeginCoordinateSpaceChange); null when they are there already.
    CommonHairSA* converting;
    const HairBaseSA& hairBase;
    const IPolygonMeshSA& mesh;
    const StrandGroupApplicationTester& tester;
    const std::vector<int>& triangles;
    // Per mesh vertex, the cached comb vector in object space (filled only with "applyToDirection").
    const std::vector<Vector3>& vertexDirections;
    // Per mesh triangle, the normal of its polygon.
    const std::vector<Vector3>& triangleNormals;
    const RandomSeed& seed;
    StrandChannelSelector slopeChannel;
    StrandChannelSelector chaosChannel;
    StrandChannelSelector orientationChannel;
    int triangleCount;
    float chaos;
    bool useVectorOrientationMap;
    float defaultSinkLength;
    float minimumBend;
    float bendRange;
    bool applyToDirection;
    bool applyToShape;
    bool affectWholeStrand;
    int orientationType;
    // Per mesh vertex, filled by ShapeVertices when "applyToShape" is on.
    std::vector<VertexShape> vertexShapes;

    // Fills vertexShapes once, before the strands are combed.
    void ShapeVertices();
    void operator()(int first, int last) const;

private:
    // What a range of strands reuses from block to block.
    struct Buffers
    {
        std::vector<MeshSurfacePosition> surface;
        std::vector<StrandTransform> transforms;
        // Per segment of a strand, its length and polar angle as read.
        std::vector<float> lengths;
        std::vector<float> thetas;
        std::vector<Vector3> combed;
        SlopeRampTable ramps;
    };
    struct Strand
    {
        int index;
        int triangle;
        Vector3 barycentric;
        StrandTransform toStrand; // object space to strand space (3x3 part used)
    };
    // How the sinks around a strand's triangle shape it: per corner, its two closest sinks' slope ramps at the
    // strand's points and their blend; the scale of every segment's length (the corners' blended sink lengths at
    // the strand's place, the same for all its segments).
    struct StrandShape
    {
        const float* slopes[3][2];
        float blend[3];
        float lengthScale;
    };

    // Combs the strands [first, last), already in strand space.
    void CombBlock(int first, int last, RandomEngine& engine, Buffers& buffers) const;
    // Writes the combed points to buffers.combed (sized here); false when the strand must keep its points.
    bool CombStrand(const Strand& strand, StrandSlice<const Vector3> points, RandomEngine& engine,
                    Buffers& buffers) const;
    float TargetAzimuth(const Strand& strand, StrandSlice<const Vector3> points) const;
    float ChaosOffset(const Strand& strand, RandomEngine& engine) const;
    float Orient(const Strand& strand, StrandSlice<const Vector3> points, float phi, float chaosOffset) const;
    float OrientByVector(const Vector3& direction, const Strand& strand, StrandSlice<const Vector3> points) const;
    Vector3 SurfaceNormal(const Strand& strand) const;
    bool PrepareShape(const Strand& strand, int pointCount, SlopeRampTable& ramps, StrandShape& shape) const;
    static float SegmentSlope(const Strand& strand, const StrandShape& shape, int point);
    const IFunction<float, float>* SinkRamp(int sink) const;
    float SinkLength(int sink) const;
};

void SurfaceComber::StrandStage::operator()(int first, int last) const
{
    RandomEngine engine(seed);
    Buffers buffers;
    // Block by block, so that the points are combed while the conversion has them in the cache. A block that throws
    // ends the combing of the range, not its conversion: every strand must reach strand space.
    std::exception_ptr failure;
    for (int block = first; block < last; block += CombBlockSize)
    {
        const int blockEnd = std::min(last, block + CombBlockSize);
        if (converting != nullptr)
        {
            converting->ConvertStoredStrands(block, blockEnd, CoordinateSpace_Strand, strands.GetOffsets());
        }
        if (failure != nullptr)
        {
            continue;
        }
        try
        {
            CombBlock(block, blockEnd, engine, buffers);
        }
        catch (...)
        {
            failure = std::current_exception();
        }
    }
    if (failure != nullptr)
    {
        std::rethrow_exception(failure);
    }
}

void SurfaceComber::StrandStage::CombBlock(int first, int last, RandomEngine& engine, Buffers& buffers) const
{
    const std::size_t count = std::size_t(last - first);
    std::vector<MeshSurfacePosition>& surface = buffers.surface;
    std::vector<StrandTransform>& transforms = buffers.transforms;
    surface.assign(count, MeshSurfacePosition{-1, Vector3(0.0f, 0.0f, 0.0f)});
    transforms.assign(count, StrandTransform::Identity());
    hair.GetSurfaceDependencies(first, int(count), surface.data());
    if (!hair.GetStrandToObjectTransforms(first, int(count), transforms.data()))
    {
        transforms.assign(count, StrandTransform::Identity());
    }
    for (int i = first; i < last; ++i)
    {
        const MeshSurfacePosition& position = surface[std::size_t(i - first)];
        const StrandSlice<Vector3> slice = strands.GetWritable(i);
        if (!tester.IsOperatorApplicableToStrand(i) || slice.empty() || position.faceIndex < 0 ||
            position.faceIndex >= triangleCount)
        {
            continue;
        }
        Strand strand{i, position.faceIndex, position.barycentricCoordinate, StrandTransform::Identity()};
        Geometry::InvertTransform(strand.toStrand, transforms[std::size_t(i - first)], true);
        const int strandPointCount = slice.size();
        if (!ZANTIV_CHECK(strandPointCount >= 2))
        {
            continue;
        }
        // Combed into a buffer: a strand whose bend fails half-way keeps all its points.
        if (CombStrand(strand, StrandSlice<const Vector3>(slice.data(), slice.size()), engine, buffers))
        {
            std::copy(buffers.combed.begin(), buffers.combed.end(), slice.begin());
            strands.Store(i);
        }
    }
}

bool SurfaceComber::StrandStage::CombStrand(const Strand& strand, StrandSlice<const Vector3> points,
                                            RandomEngine& engine, Buffers& buffers) const
{
    float phi = TargetAzimuth(strand, points);
    const float chaosOffset = ChaosOffset(strand, engine);
    if (chaos > 0.0f)
    {
        phi += chaosOffset;
    }
    phi = Orient(strand, points, phi, chaosOffset);

    const int n = points.size();
    StrandShape shape{};
    if (applyToShape && !PrepareShape(strand, n, buffers.ramps, shape))
    {
        return false;
    }
    // The segments as read first: they do not depend on one another, so their square roots and arc sines overlap.
    std::vector<float>& lengths = buffers.lengths;
    std::vector<float>& thetas = buffers.thetas;
    lengths.resize(std::size_t(n));
    thetas.resize(std::size_t(n));
    for (int j = 1; j < n; ++j)
    {
        const Vector3 segment = points[j] - points[j - 1];
        const float length = segment.length();
        lengths[std::size_t(j)] = length;
        thetas[std::size_t(j)] = SphericalPolarAngle(segment, length);
    }
    // The azimuth is the strand's, unless a map turns every segment on its own.
    const bool azimuthPerSegment = comber.orientationMultiplierMap_.HasMap() && affectWholeStrand;
    float cosPhi = std::cos(phi);
    float sinPhi = std::sin(phi);
    std::vector<Vector3>& combed = buffers.combed;
    combed.resize(std::size_t(n));
    combed[0] = points[0];
    for (int j = 1; j < n; ++j)
    {
        float length = lengths[std::size_t(j)];
        const float theta = thetas[std::size_t(j)];
        float slope = 0.0f;
        if (applyToShape)
        {
            slope = SegmentSlope(strand, shape, j);
            length *= shape.lengthScale;
        }
        if (comber.slopeMultiplierMap_.HasMap())
        {
            slope *= comber.slopeMultiplierMap_.GetValue(strand.index, float(j) / float(n - 1), 1.0f);
        }
        if (slopeChannel.type != StrandChannelSelector::Type_None)
        {
            slope *= hairBase.GetPointData(slopeChannel.type, slopeChannel.index, strand.index, j, &mesh);
        }
        const float newTheta = theta + slope * (bendRange - theta) + minimumBend * CombPi;
        if (!IsNumber(newTheta))
        {
            ZANTIV_LOG_WARNING("SurfaceComb: strand {} keeps its shape because its bend is not a number "
                               "(longitudeMultiplier: {})",
                               strand.index, slope);
            return false;
        }
        if (azimuthPerSegment)
        {
            const float t = float(j) / float(n - 1);
            const float newPhi =
                (2.0f * comber.orientationMultiplierMap_.GetValue(strand.index, t, 1.0f) - 1.0f) * CombPi;
            cosPhi = std::cos(newPhi);
            sinPhi = std::sin(newPhi);
        }
        const float sinTheta = std::sin(newTheta);
        const Vector3 direction(cosPhi * sinTheta, sinPhi * sinTheta, std::cos(newTheta));
        combed[std::size_t(j)] = combed[std::size_t(j - 1)] + direction * length;
    }
    return true;
}

float SurfaceComber::StrandStage::TargetAzimuth(const Strand& strand, StrandSlice<const Vector3> points) const
{
    if (applyToDirection)
    {
        Vector3 d(0.0f, 0.0f, 0.0f);
        for (int k = 0; k < 3; ++k)
        {
            const int v = triangles[std::size_t(strand.triangle) * 3u + std::size_t(k)];
            d += vertexDirections[std::size_t(v)] * strand.barycentric[k];
        }
        return SphericalAzimuth(strand.toStrand.transformVector(d));
    }
    const Vector3 s = (points.back() - points.front()).Normalized();
    const Vector3 normal = SurfaceNormal(strand);
    return SphericalAzimuth(normal.cross(s.cross(normal)));
}

float SurfaceComber::StrandStage::ChaosOffset(const Strand& strand, RandomEngine& engine) const
{
    float offset = chaos;
    if (chaos <= 0.0f)
    {
        return offset;
    }
    engine.Seek(GetStrandRandomKey(hair, strand.index));
    const float r = engine.NextSignedFloat();
    offset = chaos * (r * CombPi);
    if (comber.chaosMultiplierMap_.HasMap())
    {
        offset *= comber.chaosMultiplierMap_.GetValue(strand.index, 0.0f, 1.0f);
    }
    if (chaosChannel.type != StrandChannelSelector::Type_None)
    {
        offset *= hairBase.GetPointData(chaosChannel.type, chaosChannel.index, strand.index, 0, &mesh);
    }
    return offset;
}

float SurfaceComber::StrandStage::Orient(const Strand& strand, StrandSlice<const Vector3> points, float phi,
                                         float chaosOffset) const
{
    const StrandMapSampler& map = comber.orientationMultiplierMap_;
    auto orientByValue = [&](float value)
    {
        if (orientationType == Absolute)
        {
            phi = (2.0f * value - 1.0f) * CombPi + chaosOffset;
        }
        else if (orientationType == Relative)
        {
            phi += (2.0f * value - 1.0f) * CombPi;
        }
    };
    if (map.HasMap())
    {
        if (useVectorOrientationMap)
        {
            phi = OrientByVector(map.GetColor(strand.index, 0.0f).Normalized(), strand, points);
        }
        else
        {
            orientByValue(map.GetValue(strand.index, 0.0f, 1.0f));
        }
    }
    if (orientationChannel.type != StrandChannelSelector::Type_None)
    {
        const int type = orientationChannel.type;
        const int index = orientationChannel.index;
        if (useVectorOrientationMap)
        {
            const Vector3 m = hairBase.GetPointData3(type, index, strand.index, 0, &mesh).Normalized();
            phi = OrientByVector(m, strand, points);
        }
        else
        {
            orientByValue(hairBase.GetPointData(type, index, strand.index, 0, &mesh));
        }
    }
    return phi;
}

float SurfaceComber::StrandStage::OrientByVector(const Vector3& direction, const Strand& strand,
                                                 StrandSlice<const Vector3> points) const
{
    Vector3 v = strand.toStrand.transformVector(direction);
    if (orientationType == Relative)
    {
        v = (v + (points.back() - points.front()).Normalized()).Normalized();
    }
    const Vector3 normal = SurfaceNormal(strand);
    return SphericalAzimuth(normal.cross(v.cross(normal)));
}

Vector3 SurfaceComber::StrandStage::SurfaceNormal(const Strand& strand) const
{
    return strand.toStrand.transformVector(triangleNormals[std::size_t(strand.triangle)]);
}

void SurfaceComber::StrandStage::ShapeVertices()
{
    const std::vector<int>& indices = comber.perVertexClosestSinkIndices_;
    const std::vector<float>& distances = comber.perVertexClosestSinkDistances_;
    const int vertexCount = int(indices.size() / 2u);
    vertexShapes.resize(std::size_t(vertexCount));
    const bool done = ParallelFor(
        0, vertexCount,
        [&](int first, int last)
        {
            for (int v = first; v < last; ++v)
            {
                const std::size_t slot = 2u * std::size_t(v);
                const int s0 = indices[slot];
                const int s1 = indices[slot + 1u];
                const float d0 = distances[slot];
                const float d1 = distances[slot + 1u];
                const float a = d0 + d1 == 0.0f ? 0.0f : d0 / (d0 + d1);
                vertexShapes[std::size_t(v)] =
                    VertexShape{{SinkRamp(s0), SinkRamp(s1)}, a, (1.0f - a) * SinkLength(s0) + a * SinkLength(s1)};
            }
        },
        SetUpTaskGrain(vertexCount));
    if (!done)
    {
        ZANTIV_LOG_WARNING("SurfaceComb: the sink shapes of some vertices could not be evaluated");
    }
}

// False, with a warning, when a corner's place between its sinks is not a number: the strand keeps its shape.
bool SurfaceComber::StrandStage::PrepareShape(const Strand& strand, int pointCount, SlopeRampTable& ramps,
                                              StrandShape& shape) const
{
    constexpr int point = 1;
    float length[3];
    for (int k = 0; k < 3; ++k)
    {
        const std::size_t v = std::size_t(triangles[std::size_t(strand.triangle) * 3u + std::size_t(k)]);
        const VertexShape& corner = vertexShapes[v];
        if (!IsNumber(corner.blend))
        {
            ZANTIV_LOG_WARNING("SurfaceComb: strand {} point {} keeps its shape because its place between sinks is "
                               "not a number (closestSinkDistances[0]: {}, closestSinkDistances[1]: {}, "
                               "closestSinkIndices[0]: {}, closestSinkIndices[1], {})",
                               strand.index, point, comber.perVertexClosestSinkDistances_[2u * v],
                               comber.perVertexClosestSinkDistances_[2u * v + 1u],
                               comber.perVertexClosestSinkIndices_[2u * v],
                               comber.perVertexClosestSinkIndices_[2u * v + 1u]);
            return false;
        }
        shape.slopes[k][0] = ramps.Values(corner.ramps[0], pointCount);
        shape.slopes[k][1] = ramps.Values(corner.ramps[1], pointCount);
        shape.blend[k] = corner.blend;
        length[k] = corner.length;
    }
    shape.lengthScale = 0.0f;
    for (int k = 0; k < 3; ++k)
    {
        shape.lengthScale += strand.barycentric[k] * length[k];
    }
    return true;
}

float SurfaceComber::StrandStage::SegmentSlope(const Strand& strand, const StrandShape& shape, int point)
{
    float slope = 0.0f;
    for (int k = 0; k < 3; ++k)
    {
        const float a = shape.blend[k];
        const float cornerSlope = (1.0f - a) * shape.slopes[k][0][point] + a * shape.slopes[k][1][point];
        slope += strand.barycentric[k] * cornerSlope;
    }
    return slope;
}

const IFunction<float, float>* SurfaceComber::StrandStage::SinkRamp(int sink) const
{
    const auto found = comber.slopeRampOverrides_.find(sink);
    return found != comber.slopeRampOverrides_.end() ? found->second : comber.slopeFunction_;
}

float SurfaceComber::StrandStage::SinkLength(int sink) const
{
    const std::vector<float>& lengths = comber.sinkLengths_;
    if (lengths.empty())
    {
        return 1.0f;
    }
    return sink >= 0 && std::size_t(sink) < lengths.size() ? lengths[std::size_t(sink)] : defaultSinkLength;
}

void SurfaceComber::CombStrands(int triangleCount, const std::vector<int>& triangles,
                                const std::shared_ptr<void>& handle)
{
    IHair& hair = *hair_;
    const HairBaseSA& hairBase = *AsHairBase(hair);
    const IPolygonMeshSA& mesh = *distributionMesh_;
    const int strandCount = hair.GetStrandCount();

    std::vector<Vector3> coordinates;
    ReadStrandTextureCoordinates(hair, 0, coordinates);
    for (StrandMapSampler* map : {&slopeMultiplierMap_, &chaosMultiplierMap_, &orientationMultiplierMap_})
    {
        map->SetStrandCoordinates(MakeSpan(coordinates));
    }
    StrandChannelSelector channels[3] = {slopeChannel_, chaosChannel_, orientationChannel_};
    PrepareCombChannels(hair, mesh, channels);

    StrandGroupApplicationTester tester;
    tester.Set(&hair);
    const wchar_t* pattern = nullptr;
    GetString(Parameter_StrandGroupPattern, pattern);
    tester.SetAllowedGroupSet(ToNarrowPattern(pattern).c_str());

    const std::int32_t randomSeed = GetIntValue(Parameter_RandomSeed);
    const float chaos = GetFloatValue(Parameter_Chaos);
    const float minimumBend = GetFloatValue(Parameter_MinimumBendValue);
    const float maximumBend = GetFloatValue(Parameter_MaximumBendValue);
    const bool useVectorOrientationMap = GetBoolValue(Parameter_UseVectorOrientationMap);
    const bool applyToDirection = GetBoolValue(Parameter_ApplyToDirection);
    const bool applyToShape = GetBoolValue(Parameter_ApplyToShape);
    const bool affectWholeStrand = GetBoolValue(Parameter_AffectWholeStrand);
    const std::int32_t orientationType = GetIntValue(Parameter_SinkOrientationType);

    // The hair goes to strand-space storage. A hair whose own array the strand access writes converts each block of
    // strands in the loop that combs them, in the same pass over the points.
    CommonHairSA* convertingBase = dynamic_cast<CommonHairSA*>(&hair);
    const bool convert =
        convertingBase != nullptr && convertingBase->BeginCoordinateSpaceChange(CoordinateSpace_Strand);
    if (convertingBase == nullptr)
    {
        hair.SetCoordinateSpace(CoordinateSpace_Strand);
    }
    const RandomSeed seed(3u, OperatorId, 0u, std::uint32_t(randomSeed));
    const std::vector<Vector3> vertexDirections =
        applyToDirection ? CombVectorsOfVertices(mesh, triangleCount, handle) : std::vector<Vector3>();
    const std::vector<Vector3> triangleNormals = GetTrianglePolygonNormals(mesh);
    StrandPoints strands(hair, CoordinateSpace_Strand, StrandPoints::Writable);
    StrandStage stage{*this,
                      hair,
                      strands,
                      convert ? convertingBase : nullptr,
                      hairBase,
                      mesh,
                      tester,
                      triangles,
                      vertexDirections,
                      triangleNormals,
                      seed,
                      channels[0],
                      channels[1],
                      channels[2],
                      triangleCount,
                      chaos,
                      useVectorOrientationMap,
                      1.0f,
                      minimumBend,
                      (maximumBend - minimumBend) * CombPi,
                      applyToDirection,
                      applyToShape,
                      affectWholeStrand,
                      orientationType,
                      {}};
    if (applyToShape)
    {
        stage.ShapeVertices();
    }
    if (!ParallelFor(0, strandCount, std::as_const(stage)))
    {
        ZANTIV_LOG_WARNING("SurfaceComb: some strands could not be combed");
    }

    for (StrandMapSampler* map : {&slopeMultiplierMap_, &chaosMultiplierMap_, &orientationMultiplierMap_})
    {
        map->Reset();
    }
    hair.InvalidateCaches();
}

void SurfaceComber::PrepareCombChannels(const IHair& hair, const IPolygonMeshSA& mesh,
                                        StrandChannelSelector (&channels)[3]) const
{
    const int strandCount = hair.GetStrandCount();
    for (StrandChannelSelector& channel : channels)
    {
        channel.PrepareMesh(&mesh);
        std::string reason;
        if (channel.type != StrandChannelSelector::Type_None && strandCount > 0 &&
            !IsChannelUsable(channel, hair, &mesh, reason))
        {
            ZANTIV_LOG_WARNING("SurfaceComb: a channel is ignored because {}", reason);
            channel.type = StrandChannelSelector::Type_None;
        }
    }
}

// The cached vector of each vertex through the frame at the centroid of its associated triangle, evaluated once
// per vertex rather than three times per strand; (0, 0, 0) for a vertex without a triangle.
std::vector<Vector3> SurfaceComber::CombVectorsOfVertices(const IPolygonMeshSA& mesh, int triangleCount,
                                                          const std::shared_ptr<void>& handle) const
{
    std::vector<Vector3> vertexDirections(vertexSinkDirections_.size(), Vector3(0.0f, 0.0f, 0.0f));
    const bool done = ParallelFor(0, int(vertexDirections.size()),
                                  [&](int first, int last)
                                  {
                                      for (int v = first; v < last; ++v)
                                      {
                                          const int f = vertexFaceAssociations_[std::size_t(v)];
                                          if (f < 0 || f >= triangleCount)
                                          {
                                              continue;
                                          }
                                          const StrandTransform frame =
                                              GetSurfaceTransform(mesh, f, TriangleCentroid, nullptr, handle);
                                          vertexDirections[std::size_t(v)] =
                                              frame.transformVector(vertexSinkDirections_[std::size_t(v)]);
                                      }
                                  });
    if (!done)
    {
        ZANTIV_LOG_WARNING("SurfaceComb: the comb directions of some vertices could not be evaluated");
    }
    return vertexDirections;
}

} // namespace Hirsuvel
} // namespace Zantiv
