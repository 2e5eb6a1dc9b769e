#include "Private/ZuvoHairSimulator.h"

#include "Geometry/Native/Matrix.h"
#include "Private/Frames/TransformDecomposition.h"

#include <algorithm>
#include <cmath>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
/// The hair's space for a simulator space: World is read and written through object space.
int HairSpace(ZuvoHairSimulator::CoordinateSpace space)
{
    return space == ZuvoHairSimulator::CoordinateSpace::Strand ? CoordinateSpace_Strand : CoordinateSpace_Object;
}

StrandTransform InvertedTransform(const StrandTransform& transform)
{
    StrandTransform inverse;
    Geometry::InvertTransform(inverse, transform, true);
    return inverse;
}

/// The rotation taking +Z onto d (not of length 0), as x, y, z, w.
std::array<float, 4> RotationFromZ(const Vector3& d)
{
    const float length = d.length();
    if (std::abs(d[2] / length + 1.0f) < 1e-7f)
    {
        return {0.0f, 1.0f, 0.0f, 0.0f};
    }
    if (std::abs(d[2] / length - 1.0f) < 1e-7f)
    {
        return {0.0f, 0.0f, 0.0f, 1.0f};
    }
    const float w = length + d[2];
    const float norm = std::sqrt(d[1] * d[1] + d[0] * d[0] + w * w);
    return {-d[1] / norm, d[0] / norm, 0.0f, w / norm};
}
} // namespace

ZuvoHairSimulator::ZuvoHairSimulator(const ZuvoHairSimulator& other)
    : HairSimulatorBase(other)
    , objectTransform_(other.objectTransform_)
    , previousObjectTransform_(other.previousObjectTransform_)
    , inverseObjectTransform_(other.inverseObjectTransform_)
    , substepCount_(other.substepCount_)
    , selectedSubstep_(other.selectedSubstep_)
    , pointsWritten_(other.pointsWritten_)
{
    polygonMeshes_.reserve(other.polygonMeshes_.size());
    for (const MeshWrapperPointer& mesh : other.polygonMeshes_)
    {
        polygonMeshes_.push_back(mesh != nullptr ? std::make_shared<PolygonMeshWrapper>(*mesh) : nullptr);
    }
}

ZuvoHairSimulator& ZuvoHairSimulator::operator=(const ZuvoHairSimulator& other)
{
    if (this != &other)
    {
        ZuvoHairSimulator copy(other);
        *this = std::move(copy);
    }
    return *this;
}

ZuvoHairSimulator::~ZuvoHairSimulator() = default;

void ZuvoHairSimulator::SetObjectTransform(const StrandTransform& transform, bool resetPrevious)
{
    previousObjectTransform_ = resetPrevious ? transform : objectTransform_;
    objectTransform_ = transform;
    inverseObjectTransform_ = InvertedTransform(transform);
}

void ZuvoHairSimulator::ClearPolygonMeshes()
{
    polygonMeshes_.clear();
    objectTransform_ = StrandTransform::Identity();
    previousObjectTransform_ = StrandTransform::Identity();
    inverseObjectTransform_ = StrandTransform::Identity();
    substepCount_ = 0;
    selectedSubstep_ = 0;
    pointsWritten_ = false;
    SetHair(nullptr);
}

void ZuvoHairSimulator::ResetPolygonMeshes()
{
    if (baseMesh_ == nullptr)
    {
        return;
    }
    polygonMeshes_.clear();
    std::vector<MeshWrapperPointer> meshes;
    meshes.reserve(collisionMeshes_.size() + 1);
    for (std::size_t k = 0; k <= collisionMeshes_.size(); ++k)
    {
        meshes.push_back(std::make_shared<PolygonMeshWrapper>());
    }
    meshes[0]->Reset(*baseMesh_);
    for (std::size_t k = 0; k < collisionMeshes_.size(); ++k)
    {
        if (collisionMeshes_[k] != nullptr)
        {
            meshes[k + 1]->Reset(*collisionMeshes_[k]);
        }
    }
    polygonMeshes_ = std::move(meshes);
}

bool ZuvoHairSimulator::UpdatePolygonMeshes()
{
    if (polygonMeshes_.size() != collisionMeshes_.size() + 1)
    {
        return false;
    }
    if (baseMesh_ != nullptr)
    {
        polygonMeshes_[0]->Update(*baseMesh_);
    }
    for (std::size_t k = 0; k < collisionMeshes_.size(); ++k)
    {
        if (collisionMeshes_[k] != nullptr)
        {
            polygonMeshes_[k + 1]->Update(*collisionMeshes_[k]);
        }
    }
    return true;
}

void ZuvoHairSimulator::SetSubstepCount(int count)
{
    selectedSubstep_ = 0;
    substepCount_ = count <= 0 ? 1 : count;
    for (const MeshWrapperPointer& mesh : polygonMeshes_)
    {
        mesh->SetSubstepCount(substepCount_);
    }
}

void ZuvoHairSimulator::SelectSubstep(int index)
{
    if (substepCount_ <= 0)
    {
        return;
    }
    selectedSubstep_ = std::clamp(index, 0, substepCount_ - 1);
    for (const MeshWrapperPointer& mesh : polygonMeshes_)
    {
        if (selectedSubstep_ < mesh->GetSubstepCount())
        {
            mesh->SelectSubstep(selectedSubstep_);
        }
    }
}

Vector3 ZuvoHairSimulator::GetStrandPoint(int strandIndex, int pointIndex, CoordinateSpace space) const
{
    ZANTIV_REQUIRE(GetHair() != nullptr, std::logic_error);
    Vector3 point(0.0f, 0.0f, 0.0f);
    if (!hair_->GetStrandPoints(strandIndex, pointIndex, 1, &point, HairSpace(space)))
    {
        point = Vector3(0.0f, 0.0f, 0.0f);
    }
    return space == CoordinateSpace::World ? objectTransform_.transformPoint(point) : point;
}

void ZuvoHairSimulator::SetStrandPoint(int strandIndex, int pointIndex, const Vector3& position, CoordinateSpace space)
{
    ZANTIV_REQUIRE(GetHair() != nullptr, std::logic_error);
    hair_->InvalidateCaches();
    const Vector3 point = space == CoordinateSpace::World ? inverseObjectTransform_.transformPoint(position) : position;
    hair_->SetStrandPoints(strandIndex, pointIndex, 1, &point, HairSpace(space));
}

std::vector<Vector3> ZuvoHairSimulator::GetStrandPointsInWorldCoordinates(unsigned strandIndex) const
{
    const int count = GetStrandPointCount(int(strandIndex));
    // A count of -1 cannot size the points: std::length_error.
    std::vector<Vector3> points(static_cast<std::size_t>(count));
    if (!hair_->GetStrandPoints(int(strandIndex), 0, count, points.data(), CoordinateSpace_Object))
    {
        return {};
    }
    for (Vector3& point : points)
    {
        point = objectTransform_.transformPoint(point);
    }
    return points;
}

std::vector<Vector3> ZuvoHairSimulator::GetStrandsPointsInWorldCoordinates(const std::vector<int>& strandIndices,
                                                                           int firstPoint, int endPoint) const
{
    const int first = std::max(firstPoint, 0);
    if (hair_ == nullptr || strandIndices.empty() || first >= endPoint)
    {
        return {};
    }
    // The points each strand gives, counted first so that the points are gathered into one allocation.
    std::vector<int> counts(strandIndices.size(), 0);
    std::size_t total = 0;
    for (std::size_t k = 0; k < strandIndices.size(); ++k)
    {
        int pointCount = -1;
        if (!hair_->GetStrandPointCounts(strandIndices[k], 1, &pointCount))
        {
            pointCount = -1;
        }
        counts[k] = std::max(std::min(pointCount, endPoint) - first, 0);
        total += std::size_t(counts[k]);
    }
    std::vector<Vector3> points(total);
    std::size_t gathered = 0;
    for (std::size_t k = 0; k < strandIndices.size(); ++k)
    {
        if (counts[k] > 0 && hair_->GetStrandPoints(strandIndices[k], first, counts[k], points.data() + gathered,
                                                    CoordinateSpace_Object))
        {
            gathered += std::size_t(counts[k]);
        }
    }
    points.resize(gathered);
    for (Vector3& point : points)
    {
        point = objectTransform_.transformPoint(point);
    }
    return points;
}

void ZuvoHairSimulator::SetStrandPointsInWorldCoordinates(unsigned strandIndex, int firstPoint, int endPoint,
                                                          Span<const Vector3> points)
{
    const int first = std::max(firstPoint, 0);
    const int strand = int(strandIndex);
    if (hair_ == nullptr || first >= endPoint)
    {
        return;
    }
    MeshSurfacePosition position{-1, Vector3(0.0f, 0.0f, 0.0f)};
    if (hair_->HasSurfaceDependency() && hair_->GetSurfaceDependencies(strand, 1, &position) &&
        position.barycentricCoordinate[2] < -0.5f)
    {
        hair_->InvalidateCaches();
    }
    const int storedSpace = hair_->GetCoordinateSpace();
    StrandTransform toStored = inverseObjectTransform_;
    if (storedSpace == CoordinateSpace_Strand)
    {
        StrandTransform strandToObject = StrandTransform::Identity();
        if (!hair_->GetStrandToObjectTransforms(strand, 1, &strandToObject))
        {
            strandToObject = StrandTransform::Identity();
        }
        toStored = InvertedTransform(strandToObject) * toStored;
    }
    const int pointCount = GetStrandPointCount(strand);
    const int count = std::min({pointCount - first, endPoint - first, points.size()});
    // Mapped in blocks on the stack: no allocation per strand.
    constexpr int blockSize = 64;
    Vector3 stored[blockSize];
    for (int start = 0; start < count; start += blockSize)
    {
        const int blockCount = std::min(blockSize, count - start);
        for (int i = 0; i < blockCount; ++i)
        {
            stored[i] = toStored.transformPoint(points.data()[start + i]);
        }
        hair_->SetStrandPoints(strand, first + start, blockCount, stored, storedSpace);
        pointsWritten_ = true;
    }
}

void ZuvoHairSimulator::FlushPointWrites()
{
    if (pointsWritten_ && hair_ != nullptr)
    {
        hair_->InvalidateCaches();
    }
    pointsWritten_ = false;
}

std::array<float, 4> ZuvoHairSimulator::GetStrandOrientationQuaternion(int strandIndex) const
{
    const IHair* hair = GetHair();
    ZANTIV_REQUIRE(hair != nullptr, std::logic_error);
    int count = -1;
    Vector3 segment[2];
    if (hair->GetStrandPointCounts(strandIndex, 1, &count) && count >= 2 &&
        hair->GetStrandPoints(strandIndex, 0, 2, segment, CoordinateSpace_Object))
    {
        const Vector3 d = objectTransform_.transformVector(segment[1] - segment[0]);
        if (d.length() == 0.0f)
        {
            return {0.0f, 0.0f, 0.0f, 1.0f};
        }
        return RotationFromZ(d);
    }
    StrandTransform strandToObject = StrandTransform::Identity();
    if (!hair->GetStrandToObjectTransforms(strandIndex, 1, &strandToObject))
    {
        strandToObject = StrandTransform::Identity();
    }
    return GetRotationQuaternion(objectTransform_ * strandToObject);
}

} // namespace Hirsuvel
} // namespace Zantiv
