// The sink interface of the surface comb: sink records in the two sink parameters, mirrored copies, lengths and
// the per-triangle frames through which sink directions are expressed.
#include "Private/Operators/SurfaceAndWeaving/SurfaceComber.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Private/Hair/Utilities.h"

#include <cmath>
#include <stdexcept>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

// The element at index after the span check of the sink arrays ("0 <= index && index < size()", raised as
// std::out_of_range).
template <typename T>
T& CheckedElement(std::vector<T>& values, int index)
{
    (void)MakeSpan(values)[index];
    return values[std::size_t(index)];
}

bool IsSingular(const StrandTransform& frame)
{
    const Vector3 x = frame.column(0);
    const Vector3 y = frame.column(1);
    const Vector3 z = frame.column(2);
    const float determinant = x.dot(y.cross(z));
    return determinant == 0.0f || !std::isfinite(determinant);
}

} // namespace

int SurfaceComber::GetSinkCount() const
{
    return int(entries[Parameter_IntegerSinkData].intArray.size() / 2u);
}

int SurfaceComber::GetSinkTriangle(int index) const
{
    const std::vector<std::int32_t>& ints = entries[Parameter_IntegerSinkData].intArray;
    ZANTIV_REQUIRE(0 <= index && index < GetSinkCount(), std::out_of_range);
    return ints[std::size_t(index) * 2u + 1u];
}

Vector3 SurfaceComber::GetSinkVector(int index, int slot) const
{
    ZANTIV_REQUIRE(0 <= index && index < GetSinkCount(), std::out_of_range);
    const std::vector<Vector3>& vectors = entries[Parameter_Vector3SinkData].vector3Array;
    return MakeSpan(vectors)[index * 3 + slot];
}

void SurfaceComber::SetSinkVector(int index, int slot, const Vector3& value)
{
    ZANTIV_REQUIRE(0 <= index && index < GetSinkCount(), std::out_of_range);
    CheckedElement(entries[Parameter_Vector3SinkData].vector3Array, index * 3 + slot) = value;
}

bool SurfaceComber::IsMirroredSink(int index) const
{
    return !sinkMirrorTypes_.empty() && MakeSpan(sinkMirrorTypes_)[index] != None;
}

int SurfaceComber::GetMirroredSinkSourceIndex(int index) const
{
    ZANTIV_REQUIRE(IsMirroredSink(index), std::logic_error);
    return MakeSpan(sinkMirrorSourceIndices_)[index];
}

int SurfaceComber::GetMirroredSinkIndex(int sourceIndex) const
{
    const int count = std::min(GetSinkCount(), int(sinkMirrorTypes_.size()));
    for (int i = 0; i < count; ++i)
    {
        if (IsMirroredSink(i) && sinkMirrorSourceIndices_[std::size_t(i)] == sourceIndex)
        {
            return i;
        }
    }
    return -1;
}

int SurfaceComber::GetSinkType(int index) const
{
    ZANTIV_REQUIRE(0 <= index && index < GetSinkCount(), std::out_of_range);
    return entries[Parameter_IntegerSinkData].intArray[std::size_t(index) * 2u];
}

Vector3 SurfaceComber::GetSinkPosition(int index) const
{
    return GetSinkVector(index, 0);
}

Vector3 SurfaceComber::GetSinkDirection(int index) const
{
    return GetSinkVector(index, 1);
}

void SurfaceComber::GetSinkSurfacePosition(int index, int& triangle, Vector3& barycentric) const
{
    triangle = GetSinkTriangle(index);
    barycentric = GetSinkVector(index, 2);
}

int SurfaceComber::GetSinkMirrorType(int index) const
{
    ZANTIV_REQUIRE(IsMirroredSink(index), std::logic_error);
    return sinkMirrorTypes_[std::size_t(index)];
}

int SurfaceComber::GetSinkMirroring(int index) const
{
    const int mirrored = GetMirroredSinkIndex(index);
    return mirrored < 0 ? int(None) : sinkMirrorTypes_[std::size_t(mirrored)];
}

Vector3 SurfaceComber::TransformFromFace(const Vector3& vector, int triangle, bool inverse) const
{
    ZANTIV_REQUIRE(triangle >= 0, std::out_of_range);
    if (faceFrames_.empty() || std::size_t(triangle) >= faceFrames_.size())
    {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    const StrandTransform& frame = faceFrames_[std::size_t(triangle)];
    if (!inverse)
    {
        return frame.transformVector(vector);
    }
    if (IsSingular(frame))
    {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    StrandTransform toFace;
    Geometry::InvertTransform(toFace, frame, true);
    return toFace.transformVector(vector);
}

Vector3 SurfaceComber::GetSinkFaceDirection(int index, bool inverse) const
{
    return TransformFromFace(GetSinkDirection(index), GetSinkTriangle(index), inverse);
}

float SurfaceComber::GetSinkLength(int index) const
{
    if (sinkLengths_.empty() || index < 0 || std::size_t(index) >= sinkLengths_.size())
    {
        return 1.0f;
    }
    return sinkLengths_[std::size_t(index)];
}

void SurfaceComber::SetSinkPoint(int index, const Vector3& point)
{
    CheckedElement(sinkPoints_, index) = point;
}

void SurfaceComber::SetSinkMirrorData(std::vector<int> types, std::vector<int> sourceIndices)
{
    sinkMirrorTypes_ = std::move(types);
    sinkMirrorSourceIndices_ = std::move(sourceIndices);
    if (sinkMirrorTypes_.empty() && sinkMirrorSourceIndices_.empty())
    {
        return;
    }
    FitMirrorListsToSinkCount();
    // Saved lists come from the host's scene: an entry that does not name an earlier plain sink of the same list
    // is kept as a plain sink.
    for (std::size_t i = 0; i < sinkMirrorTypes_.size(); ++i)
    {
        const int type = sinkMirrorTypes_[i];
        const int source = sinkMirrorSourceIndices_[i];
        const bool copy = type == X || type == Y || type == Z;
        const bool sourceValid =
            source >= 0 && std::size_t(source) < i && sinkMirrorTypes_[std::size_t(source)] == None;
        if (!copy || !sourceValid)
        {
            sinkMirrorTypes_[i] = None;
            sinkMirrorSourceIndices_[i] = -1;
        }
    }
}

void SurfaceComber::FitMirrorListsToSinkCount()
{
    const std::size_t count = std::size_t(GetSinkCount());
    if (sinkMirrorTypes_.size() == count && sinkMirrorSourceIndices_.size() == count)
    {
        return;
    }
    sinkMirrorTypes_.resize(count, None);
    sinkMirrorSourceIndices_.resize(count, -1);
    for (std::size_t i = 0; i < count; ++i)
    {
        if (sinkMirrorSourceIndices_[i] >= int(count))
        {
            sinkMirrorTypes_[i] = None;
            sinkMirrorSourceIndices_[i] = -1;
        }
    }
}

void SurfaceComber::OnParameterChanged(int index)
{
    if (index != Parameter_IntegerSinkData)
    {
        return;
    }
    const int count = GetSinkCount();
    if (sinkMirrorTypes_.empty())
    {
        if (count > 0)
        {
            sinkMirrorTypes_.assign(std::size_t(count), None);
            sinkMirrorSourceIndices_.assign(std::size_t(count), -1);
        }
        return;
    }
    // Kept lists follow the sink count, so that no mirror entry outlives its sink or names one that is gone.
    FitMirrorListsToSinkCount();
}

void SurfaceComber::EnsureSinkPointsSized()
{
    if (sinkPointsSized_)
    {
        return;
    }
    const std::size_t count = std::size_t(GetSinkCount());
    if (sinkPoints_.size() != count)
    {
        sinkPoints_.resize(count, Vector3(0.0f, 0.0f, 0.0f));
    }
    sinkPointsSized_ = true;
}

int SurfaceComber::AddSink()
{
    EnsureSinkPointsSized();
    std::vector<std::int32_t> ints = entries[Parameter_IntegerSinkData].intArray;
    std::vector<Vector3> vectors = entries[Parameter_Vector3SinkData].vector3Array;
    ints.insert(ints.end(), {0, 0});
    vectors.insert(vectors.end(), 3u, Vector3(0.0f, 0.0f, 0.0f));
    sinkPoints_.push_back(Vector3(0.0f, 0.0f, 0.0f));
    SetVector3Array(Parameter_Vector3SinkData, MakeSpan(vectors));
    SetIntArray(Parameter_IntegerSinkData, MakeSpan(ints));
    const int count = GetSinkCount();
    sinkLengths_.resize(std::size_t(count), 1.0f);
    if (int(sinkMirrorTypes_.size()) != count)
    {
        sinkMirrorTypes_.push_back(None);
        sinkMirrorSourceIndices_.push_back(-1);
    }
    return count - 1;
}

int SurfaceComber::AddMirroredSink(int mirrorType, int sourceIndex)
{
    ZANTIV_REQUIRE(!IsMirroredSink(sourceIndex), std::logic_error);
    const int index = AddSink();
    entries[Parameter_IntegerSinkData].intArray[std::size_t(index) * 2u] = GetSinkType(sourceIndex);
    sinkMirrorTypes_[std::size_t(index)] = mirrorType;
    sinkMirrorSourceIndices_[std::size_t(index)] = sourceIndex;
    return index;
}

void SurfaceComber::DeleteSink(int sinkIndex)
{
    if (sinkIndex < 0 || sinkIndex >= GetSinkCount())
    {
        ReportCheckFailure(ZANTIV_LOCATION, "sinkIndex < GetSinkCount()", nullptr);
        return;
    }
    EnsureSinkPointsSized();
    // The member lists lose their entry first: writing the arrays refits the mirror lists to the new count.
    auto erase = [sinkIndex](auto& list)
    {
        if (!list.empty() && std::size_t(sinkIndex) < list.size())
        {
            list.erase(list.begin() + sinkIndex);
        }
    };
    erase(sinkPoints_);
    erase(sinkLengths_);
    erase(sinkMirrorTypes_);
    erase(sinkMirrorSourceIndices_);
    std::vector<std::int32_t> ints = entries[Parameter_IntegerSinkData].intArray;
    std::vector<Vector3> vectors = entries[Parameter_Vector3SinkData].vector3Array;
    ints.erase(ints.begin() + sinkIndex * 2, ints.begin() + sinkIndex * 2 + 2);
    vectors.erase(vectors.begin() + sinkIndex * 3, vectors.begin() + std::min(sinkIndex * 3 + 3, int(vectors.size())));
    SetVector3Array(Parameter_Vector3SinkData, MakeSpan(vectors));
    SetIntArray(Parameter_IntegerSinkData, MakeSpan(ints));
    for (int i = GetSinkCount() - 1; i >= 0; --i)
    {
        if (i >= int(sinkMirrorTypes_.size()) || !IsMirroredSink(i))
        {
            continue;
        }
        int& source = sinkMirrorSourceIndices_[std::size_t(i)];
        if (source == sinkIndex)
        {
            DeleteSink(i);
        }
        else if (source > sinkIndex)
        {
            --source;
        }
    }
}

void SurfaceComber::SetSinkType(int index, int value)
{
    ZANTIV_REQUIRE(!IsMirroredSink(index), std::logic_error);
    ZANTIV_REQUIRE(0 <= index && index < GetSinkCount(), std::out_of_range);
    entries[Parameter_IntegerSinkData].intArray[std::size_t(index) * 2u] = value;
    for (int i = 0; i < GetSinkCount() && i < int(sinkMirrorTypes_.size()); ++i)
    {
        if (IsMirroredSink(i) && sinkMirrorSourceIndices_[std::size_t(i)] == index)
        {
            entries[Parameter_IntegerSinkData].intArray[std::size_t(i) * 2u] = value;
            areMirroredSinksValid_ = false;
        }
    }
}

void SurfaceComber::SetSinkMirrorType(int index, int value)
{
    ZANTIV_REQUIRE(value == SinkMirrorType::X || value == SinkMirrorType::Y || value == SinkMirrorType::Z,
                   std::logic_error);
    ZANTIV_REQUIRE(IsMirroredSink(index), std::logic_error);
    sinkMirrorTypes_[std::size_t(index)] = value;
}

void SurfaceComber::SetSinkPosition(int index, const Vector3& position)
{
    SetSinkVector(index, 0, position);
}

void SurfaceComber::SetSinkDirection(int index, const Vector3& direction)
{
    SetSinkVector(index, 1, direction);
    areMirroredSinksValid_ = false;
}

void SurfaceComber::SetSinkSurfacePosition(int index, int triangle, const Vector3& barycentric)
{
    SetSinkVector(index, 2, barycentric);
    entries[Parameter_IntegerSinkData].intArray[std::size_t(index) * 2u + 1u] = triangle;
}

void SurfaceComber::SetSinkLength(int index, float value)
{
    if (sinkLengths_.empty())
    {
        sinkLengths_.assign(std::size_t(GetSinkCount()), 1.0f);
    }
    ZANTIV_REQUIRE(index >= 0 && index < int(sinkLengths_.size()), std::invalid_argument);
    sinkLengths_[std::size_t(index)] = value;
    areMirroredSinksValid_ = false;
}

int SurfaceComber::GetMirrorAxisIndex(int mirrorType)
{
    switch (mirrorType)
    {
    case X:
        return 0;
    case Y:
        return 1;
    case Z:
        return 2;
    default:
        ZANTIV_FAIL("");
        return -1;
    }
}

void SurfaceComber::UpdateSinkFrames(int kindMask)
{
    if (distributionMesh_ == nullptr)
    {
        return;
    }
    const int triangleCount = distributionMesh_->GetTriangleCount();
    faceFrames_.resize(std::size_t(std::max(triangleCount, 0)));
    const std::shared_ptr<void> handle = distributionMesh_->GetAccessHandle();
    for (int i = 0; i < GetSinkCount(); ++i)
    {
        const int kind = (i < int(sinkMirrorTypes_.size()) && IsMirroredSink(i)) ? SinkKind_Mirrored : SinkKind_Regular;
        if ((kind & kindMask) == 0)
        {
            continue;
        }
        int triangle = -1;
        Vector3 barycentric;
        GetSinkSurfacePosition(i, triangle, barycentric);
        if (triangle < 0 || triangle >= triangleCount)
        {
            continue;
        }
        const StrandTransform frame = GetSurfaceTransform(*distributionMesh_, triangle, barycentric, nullptr, handle);
        faceFrames_[std::size_t(triangle)] = frame;
        SetSinkPosition(i, frame.column(3));
    }
    for (std::size_t j = 0;
         j < curvedSinkAssociations_.size() && j < curvedSinkCoordinates_.size() && j < curvedSinkPositions_.size();
         ++j)
    {
        const int triangle = curvedSinkAssociations_[j];
        if (triangle < 0 || triangle >= triangleCount)
        {
            continue;
        }
        const StrandTransform frame =
            GetSurfaceTransform(*distributionMesh_, triangle, curvedSinkCoordinates_[j], nullptr, handle);
        faceFrames_[std::size_t(triangle)] = frame;
        curvedSinkPositions_[j] = frame.column(3);
    }
}

void SurfaceComber::ValidateMirroredSinks(const void* intersector)
{
    if (areMirroredSinksValid_)
    {
        return;
    }
    std::vector<int> mirrored;
    std::vector<Vector3> points;
    for (int i = 0; i < GetSinkCount() && i < int(sinkMirrorTypes_.size()); ++i)
    {
        if (!IsMirroredSink(i))
        {
            continue;
        }
        Vector3 point = GetSinkPosition(GetMirroredSinkSourceIndex(i));
        const int axis = GetMirrorAxisIndex(sinkMirrorTypes_[std::size_t(i)]);
        if (axis >= 0)
        {
            point[axis] = -point[axis];
        }
        mirrored.push_back(i);
        points.push_back(point);
    }
    if (distributionMesh_ == nullptr)
    {
        ZANTIV_LOG_ERROR("Cannot update mirrored sinks, there is no distribution mesh");
        return;
    }
    std::vector<MeshSurfacePosition> surface;
    if (!points.empty())
    {
        distributionMesh_->GetSurfaceDependenciesFromPositions(points, surface, intersector);
    }
    surface.resize(points.size(), MeshSurfacePosition{-1, Vector3(0.0f, 0.0f, 0.0f)});
    for (std::size_t k = 0; k < mirrored.size(); ++k)
    {
        SetSinkSurfacePosition(mirrored[k], surface[k].faceIndex, surface[k].barycentricCoordinate);
    }
    UpdateSinkFrames(SinkKind_Mirrored);
    for (int i : mirrored)
    {
        const int source = GetMirroredSinkSourceIndex(i);
        Vector3 direction = GetSinkFaceDirection(source, false);
        const int axis = GetMirrorAxisIndex(sinkMirrorTypes_[std::size_t(i)]);
        if (axis >= 0)
        {
            direction[axis] = -direction[axis];
        }
        SetSinkVector(i, 1, direction);
        const int triangle = GetSinkTriangle(i);
        SetSinkVector(i, 1, triangle >= 0 ? GetSinkFaceDirection(i, true) : Vector3(0.0f, 0.0f, 0.0f));
        SetSinkLength(i, GetSinkLength(source));
    }
    areMirroredSinksValid_ = true;
}

void SurfaceComber::ConvertSinkDirectionsToObjectSpace()
{
    UpdateSinkFrames(SinkKind_Regular | SinkKind_Mirrored);
    for (int i = 0; i < GetSinkCount(); ++i)
    {
        const int triangle = GetSinkTriangle(i);
        SetSinkVector(i, 1, triangle >= 0 ? GetSinkFaceDirection(i, false) : Vector3(0.0f, 0.0f, 0.0f));
    }
    areMirroredSinksValid_ = false;
}

void SurfaceComber::AttachSinksToMesh()
{
    if (distributionMesh_ == nullptr)
    {
        ZANTIV_LOG_ERROR("Cannot update mirrored sinks, there is no distribution mesh");
        return;
    }
    const int count = GetSinkCount();
    std::vector<Vector3> positions;
    for (int i = 0; i < count; ++i)
    {
        positions.push_back(GetSinkPosition(i));
    }
    std::vector<MeshSurfacePosition> surface;
    if (!positions.empty())
    {
        distributionMesh_->GetSurfaceDependenciesFromPositions(positions, surface, nullptr);
    }
    surface.resize(positions.size(), MeshSurfacePosition{-1, Vector3(0.0f, 0.0f, 0.0f)});
    for (int i = 0; i < count; ++i)
    {
        SetSinkSurfacePosition(i, surface[std::size_t(i)].faceIndex, surface[std::size_t(i)].barycentricCoordinate);
    }
    UpdateSinkFrames(SinkKind_Regular);
    for (int i = 0; i < count; ++i)
    {
        const int triangle = GetSinkTriangle(i);
        SetSinkVector(i, 1, triangle >= 0 ? GetSinkFaceDirection(i, true) : Vector3(0.0f, 0.0f, 0.0f));
    }
    areMirroredSinksValid_ = false;
    ValidateMirroredSinks(nullptr);
    ClearCache();
}

} // namespace Hirsuvel
} // namespace Zantiv
