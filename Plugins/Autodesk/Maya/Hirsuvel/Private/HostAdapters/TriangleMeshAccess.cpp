// The triangle mesh access: lazily read tables, the own triangulation, edits and their write-back.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TriangleMeshAccess.h"

#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include "NativeTools/Assert.h"

#include <maya/MFloatVectorArray.h>
#include <maya/MStringArray.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

void AppendPolygonTriangles(int start, int count, std::vector<std::int32_t>& corners)
{
    const std::size_t size = corners.size();
    corners.resize(size + 3 * static_cast<std::size_t>(std::max(count - 2, 0)));
    WritePolygonTriangles(start, count, corners.data() + size);
}

std::int32_t* WritePolygonTriangles(std::int32_t start, std::int32_t count, std::int32_t* out)
{
    if (count == 4)
    {
        const std::int32_t quad[6] = {start, start + 1, start + 3, start + 3, start + 1, start + 2};
        return std::copy(quad, quad + 6, out);
    }
    for (std::int32_t l = 1; l + 1 < count; ++l)
    {
        *out++ = start;
        *out++ = start + l;
        *out++ = start + l + 1;
    }
    return out;
}

// TextureChannel ----------------------------------------------------------------------------------------------------

void TriangleMeshAccess::TextureChannel::UpdateStartingIndices()
{
    uvStartingIndices.setLength(uvCounts.length());
    int sum = 0;
    for (unsigned int i = 0; i < uvCounts.length(); ++i)
    {
        uvStartingIndices[i] = sum;
        sum += uvCounts[i];
    }
}

void TriangleMeshAccess::TextureChannel::InitializeDefault(TriangleMeshAccess& access, int index)
{
    name = MString(("map" + std::to_string(index + 1)).c_str());
    uvCounts.clear();
    if (access.faceCount_ >= 1 && access.fixedPolygonVertexCount_ >= 1)
    {
        uvCounts.setLength(static_cast<unsigned int>(access.faceCount_));
        for (unsigned int p = 0; p < uvCounts.length(); ++p)
        {
            uvCounts[p] = access.fixedPolygonVertexCount_;
        }
    }
    else
    {
        access.ValidateMeshTopologyArrays();
        for (const std::int32_t count : access.faceVertexCounts_)
        {
            uvCounts.append(count);
        }
    }
    UpdateStartingIndices();
    const unsigned int last = uvCounts.length();
    const int total = last == 0 ? 0 : uvStartingIndices[last - 1] + uvCounts[last - 1];
    uvIds = MIntArray(static_cast<unsigned int>(total), 0);
}

void TriangleMeshAccess::TextureChannel::Append(const TextureChannel& source)
{
    const int firstUV = static_cast<int>(uCoordinates.length());
    for (unsigned int i = 0; i < source.uvCounts.length(); ++i)
    {
        uvCounts.append(source.uvCounts[i]);
    }
    for (unsigned int i = 0; i < source.uCoordinates.length(); ++i)
    {
        uCoordinates.append(source.uCoordinates[i]);
        vCoordinates.append(i < source.vCoordinates.length() ? source.vCoordinates[i] : 0.0f);
    }
    for (unsigned int i = 0; i < source.uvIds.length(); ++i)
    {
        uvIds.append(source.uvIds[i] + firstUV);
    }
    edited = true;
}

// Life cycle --------------------------------------------------------------------------------------------------------

TriangleMeshAccess::TriangleMeshAccess(const MObject& mesh, bool readOnly)
    : meshHandle_(mesh)
    , readOnly_(readOnly)
{
    fnMesh_.setObject(mesh);
}

TriangleMeshAccess::~TriangleMeshAccess()
{
    if (!readOnly_)
    {
        Commit();
    }
}

MObject TriangleMeshAccess::GetObject() const
{
    return meshHandle_.isValid() ? meshHandle_.object() : MObject::kNullObj;
}

void TriangleMeshAccess::SetVertexFlag(int vertex, bool value)
{
    if (vertex < 0)
    {
        return;
    }
    // Flags beyond the sized range grow the array instead of writing past it.
    if (static_cast<std::size_t>(vertex) >= vertexFlags_.size())
    {
        vertexFlags_.resize(static_cast<std::size_t>(vertex) + 1, false);
    }
    vertexFlags_[static_cast<std::size_t>(vertex)] = value;
    hasVertexFlags_ = true;
}

void TriangleMeshAccess::SetCachedFaceSelection(std::vector<bool> flags)
{
    faceSelection_ = std::move(flags);
    faceSelectionLoaded_ = true;
}

void TriangleMeshAccess::SetCachedPolygonShaders(const MIntArray& shaders)
{
    polygonShaders_ = shaders;
    polygonShadersLoaded_ = true;
}

// Points ------------------------------------------------------------------------------------------------------------

MFloatPointArray& TriangleMeshAccess::GetPointArray()
{
    if (pointsLoaded_)
    {
        return pointArray_;
    }
    if (!meshHandle_.isValid())
    {
        pointsLoaded_ = true;
        return pointArray_;
    }
    if (ZANTIV_CHECK_MSTATUS_TEXT(fnMesh_.getPoints(pointArray_, MSpace::kObject), "fnMesh_.getPoints( pointArray_ )"))
    {
        pointsLoaded_ = true;
    }
    return pointArray_;
}

int TriangleMeshAccess::GetVertexCount()
{
    return pointsLoaded_ ? static_cast<int>(pointArray_.length()) : fnMesh_.numVertices();
}

void TriangleMeshAccess::SetVertexCount(int count)
{
    if (count == GetVertexCount() || count < 0)
    {
        return;
    }
    const unsigned int value = static_cast<unsigned int>(count);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(GetPointArray().setLength(value), "GetPointArray().setLength( value )"))
    {
        return;
    }
    vertexFlags_.resize(value, false);
    pointsEdited_ = true;
}

MPoint TriangleMeshAccess::GetVertex(int vertex)
{
    if (pointsLoaded_)
    {
        return MPoint(pointArray_[static_cast<unsigned int>(vertex)]);
    }
    MPoint result;
    const int index = vertex;
    if (!ZANTIV_CHECK_MSTATUS_TEXT(fnMesh_.getPoint(index, result, MSpace::kObject),
                                   "fnMesh_.getPoint( index, result )"))
    {
        return MPoint(0.0, 0.0, 0.0, 1.0);
    }
    return result;
}

void TriangleMeshAccess::SetVertex(int vertex, const MPoint& point)
{
    if (pointsLoaded_)
    {
        pointArray_[static_cast<unsigned int>(vertex)] =
            MFloatPoint(static_cast<float>(point.x), static_cast<float>(point.y), static_cast<float>(point.z),
                        static_cast<float>(point.w));
        pointsEdited_ = true;
        return;
    }
    const int index = vertex;
    const MPoint& value = point;
    ZANTIV_CHECK_MSTATUS_TEXT(fnMesh_.setPoint(index, value, MSpace::kObject), "fnMesh_.setPoint( index, value )");
}

MFloatPoint* TriangleMeshAccess::GetEditablePoints()
{
    if (!pointsLoaded_ || pointArray_.length() == 0)
    {
        return nullptr;
    }
    // Parallel writers find the flag set already (the vertex count was set first): no write races here.
    if (!pointsEdited_)
    {
        pointsEdited_ = true;
    }
    return &pointArray_[0];
}

MBoundingBox TriangleMeshAccess::GetBoundingBox()
{
    MBoundingBox box;
    const MFloatPointArray& points = GetPointArray();
    for (unsigned int i = 0; i < points.length(); ++i)
    {
        box.expand(MPoint(points[i]));
    }
    return box;
}

// Topology ----------------------------------------------------------------------------------------------------------

int TriangleMeshAccess::PolygonStart(int polygon) const
{
    if (!polygonStartingIndices_.empty())
    {
        return polygonStartingIndices_[static_cast<std::size_t>(polygon)];
    }
    return polygon * fixedPolygonVertexCount_;
}

bool TriangleMeshAccess::ValidateMeshTopologyArrays()
{
    if (!faceVertexCounts_.empty())
    {
        return true;
    }
    if (!meshHandle_.isValid())
    {
        return false;
    }
    return ReadTopology();
}

bool TriangleMeshAccess::ReadTopology()
{
    MStatus status;
    MFnMesh fnMesh(meshHandle_.object(), &status);
    if (!status)
    {
        return false;
    }
    const int vertexCount = fnMesh.numVertices(&status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return false;
    }
    const int polygonCount = fnMesh.numPolygons(&status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return false;
    }
    if (vertexCount == 0 || polygonCount == 0)
    {
        return true;
    }
    MIntArray faceVertexCounts, faceVertexIndices;
    if (!ZANTIV_CHECK_MSTATUS_TEXT(fnMesh.getVertices(faceVertexCounts, faceVertexIndices),
                                   "fnMesh.getVertices( faceVertexCounts, faceVertexIndices )"))
    {
        return false;
    }
    faceVertexCounts_.assign(faceVertexCounts.begin(), faceVertexCounts.end());
    faceVertexIndices_.assign(faceVertexIndices.begin(), faceVertexIndices.end());
    Triangulate();
    return true;
}

void TriangleMeshAccess::Triangulate()
{
    // Sized once: a million-polygon mesh should not regrow its tables polygon by polygon.
    std::size_t triangleCount = 0;
    for (const std::int32_t count : faceVertexCounts_)
    {
        triangleCount += static_cast<std::size_t>(std::max(count - 2, 0));
    }
    const std::size_t polygonCount = faceVertexCounts_.size();
    polygonStartingIndices_.resize(polygonCount);
    polygonFirstTriangles_.resize(polygonCount);
    triangleCorners_.resize(triangleCount * 3);
    trianglePolygonIndices_.resize(triangleCount);
    std::int32_t* corner = triangleCorners_.data();
    std::int32_t* polygonOfTriangle = trianglePolygonIndices_.data();
    std::int32_t start = 0;
    for (std::size_t p = 0; p < polygonCount; ++p)
    {
        const std::int32_t count = faceVertexCounts_[p];
        polygonStartingIndices_[p] = start;
        polygonFirstTriangles_[p] = static_cast<std::int32_t>(polygonOfTriangle - trianglePolygonIndices_.data());
        corner = WritePolygonTriangles(start, count, corner);
        polygonOfTriangle = std::fill_n(polygonOfTriangle, std::max(count - 2, 0), static_cast<std::int32_t>(p));
        start += count;
    }
    triangulated_ = true;
}

int TriangleMeshAccess::GetTriangleCount()
{
    return ValidateMeshTopologyArrays() ? static_cast<int>(triangleCorners_.size() / 3) : 0;
}

int TriangleMeshAccess::GetPolygonCount()
{
    return faceCount_ >= 0 ? faceCount_ : fnMesh_.numPolygons();
}

int TriangleMeshAccess::GetPolygonVertexCount(int polygon)
{
    return fixedPolygonVertexCount_ >= 0 ? fixedPolygonVertexCount_ : fnMesh_.polygonVertexCount(polygon);
}

int TriangleMeshAccess::GetTriangulatedPolygonVertexCount(int polygon)
{
    return triangulated_ ? 3 : GetPolygonVertexCount(polygon);
}

int TriangleMeshAccess::GetTriangleVertexIndex(int triangle, int corner)
{
    ValidateMeshTopologyArrays();
    const std::size_t position = static_cast<std::size_t>(triangle) * 3 + static_cast<std::size_t>(corner);
    return faceVertexIndices_[static_cast<std::size_t>(triangleCorners_[position])];
}

int TriangleMeshAccess::GetTrianglePolygonIndex(int triangle)
{
    if (!ValidateMeshTopologyArrays() || triangle < 0 ||
        static_cast<std::size_t>(triangle) >= trianglePolygonIndices_.size())
    {
        return -1;
    }
    return trianglePolygonIndices_[static_cast<std::size_t>(triangle)];
}

int TriangleMeshAccess::GetPolygonVertexIndex(int polygon, int corner)
{
    ValidateMeshTopologyArrays();
    return faceVertexIndices_[static_cast<std::size_t>(PolygonStart(polygon) + corner)];
}

void TriangleMeshAccess::SetPolygonVertexIndex(int polygon, int corner, int vertex)
{
    ValidateMeshTopologyArrays();
    faceVertexIndices_[static_cast<std::size_t>(PolygonStart(polygon) + corner)] = vertex;
}

void TriangleMeshAccess::SetPolygonVertexIndices(int polygon, const MIntArray& vertices)
{
    const int count = static_cast<int>(vertices.length());
    SetPolygonVertexIndices(polygon, count > 0 ? &vertices[0] : nullptr, count);
}

void TriangleMeshAccess::SetPolygonVertexIndices(int polygon, const int* vertices, int count)
{
    if (faceCount_ < 0 || fixedPolygonVertexCount_ < 0)
    {
        return;
    }
    const int start = PolygonStart(polygon);
    const int corners = std::min(faceVertexCounts_[static_cast<std::size_t>(polygon)], count);
    for (int k = 0; k < corners; ++k)
    {
        faceVertexIndices_[static_cast<std::size_t>(start + k)] = vertices[k];
    }
}

int TriangleMeshAccess::GetPolygonTriangleCount(int polygon)
{
    const std::size_t p = static_cast<std::size_t>(polygon);
    if (p + 1 < polygonFirstTriangles_.size())
    {
        return polygonFirstTriangles_[p + 1] - polygonFirstTriangles_[p];
    }
    const int triangleCount = GetTriangleCount();
    return p < polygonFirstTriangles_.size() ? triangleCount - polygonFirstTriangles_[p] : 0;
}

int TriangleMeshAccess::GetPolygonTriangleIndex(int polygon, int k)
{
    if (!ValidateMeshTopologyArrays() || polygon < 0 ||
        static_cast<std::size_t>(polygon) >= polygonFirstTriangles_.size())
    {
        return -1;
    }
    return polygonFirstTriangles_[static_cast<std::size_t>(polygon)] + k;
}

void TriangleMeshAccess::SetTopology(int polygonCount, int cornersPerPolygon)
{
    // The UV sets (read now, under the old polygons) keep their names and start again on the new polygons.
    GetTextureChannels();
    faceCount_ = polygonCount;
    fixedPolygonVertexCount_ = cornersPerPolygon;
    const std::size_t polygons = static_cast<std::size_t>(std::max(polygonCount, 0));
    faceVertexIndices_.resize(polygons * static_cast<std::size_t>(std::max(cornersPerPolygon, 0)), 0);
    faceVertexCounts_.assign(polygons, cornersPerPolygon);
    if (cornersPerPolygon == 3)
    {
        const std::int32_t first = static_cast<std::int32_t>(triangleCorners_.size() / 3);
        for (std::int32_t i = 0; i < 3 * polygonCount; ++i)
        {
            triangleCorners_.push_back(i);
        }
        for (std::int32_t p = 0; p < polygonCount; ++p)
        {
            polygonFirstTriangles_.push_back(first + p);
            trianglePolygonIndices_.push_back(p);
        }
    }
    for (std::size_t i = 0; i < textureChannels_.size(); ++i)
    {
        const MString name = textureChannels_[i].name;
        textureChannels_[i].InitializeDefault(*this, static_cast<int>(i));
        textureChannels_[i].name = name;
        textureChannels_[i].edited = true;
    }
    textureChannelsEdited_ = true;
}

void TriangleMeshAccess::AppendMesh(TriangleMeshAccess& source, int polygonOffset)
{
    source.ValidateMeshTopologyArrays();
    fixedPolygonVertexCount_ = 4;
    const int sourcePolygons = source.faceCount_ >= 0 ? source.faceCount_ : source.fnMesh_.numPolygons();
    faceCount_ = std::max(faceCount_, 0) + sourcePolygons;
    const std::int32_t cornerBase = static_cast<std::int32_t>(faceVertexIndices_.size());
    for (const std::int32_t start : source.polygonStartingIndices_)
    {
        polygonStartingIndices_.push_back(start + cornerBase);
    }
    std::int32_t d = 0;
    for (int p = 0; p < polygonOffset && static_cast<std::size_t>(p) < faceVertexCounts_.size(); ++p)
    {
        d += faceVertexCounts_[static_cast<std::size_t>(p)];
    }
    auto copyAt = [](std::vector<std::int32_t>& target, const std::vector<std::int32_t>& from, std::size_t at)
    {
        target.resize(target.size() + from.size());
        std::copy(from.begin(), from.end(), target.begin() + static_cast<std::ptrdiff_t>(at));
    };
    copyAt(faceVertexIndices_, source.faceVertexIndices_, static_cast<std::size_t>(d));
    copyAt(faceVertexCounts_, source.faceVertexCounts_, static_cast<std::size_t>(std::max(polygonOffset, 0)));
    copyAt(triangleCorners_, source.triangleCorners_, static_cast<std::size_t>(d));
    const std::vector<TextureChannel> sourceChannels = source.GetTextureChannels();
    for (const TextureChannel& sourceChannel : sourceChannels)
    {
        auto found = std::find_if(textureChannels_.begin(), textureChannels_.end(),
                                  [&](const TextureChannel& c) { return c.name == sourceChannel.name; });
        if (found == textureChannels_.end())
        {
            textureChannels_.emplace_back();
            textureChannels_.back().name = sourceChannel.name;
            found = textureChannels_.end() - 1;
        }
        found->Append(sourceChannel);
        found->UpdateStartingIndices();
    }
    textureChannelsLoaded_ = true;
    textureChannelsEdited_ = true;
}

// Triangles of one polygon ------------------------------------------------------------------------------------------

bool TriangleMeshAccess::FillTriangleFaceIndices()
{
    // The lists follow the own triangulation, so that a triangle has one number everywhere.
    if (!ValidateMeshTopologyArrays())
    {
        return false;
    }
    const int polygonCount = static_cast<int>(polygonFirstTriangles_.size());
    for (int p = 0; p < polygonCount; ++p)
    {
        std::vector<std::int32_t>& list = polygonTriangles_[static_cast<std::uint32_t>(p)];
        const int first = polygonFirstTriangles_[static_cast<std::size_t>(p)];
        const int count = GetPolygonTriangleCount(p);
        for (int k = 0; k < count; ++k)
        {
            list.push_back(first + k);
        }
    }
    return true;
}

int TriangleMeshAccess::GetPolygonTriangle(int polygon, int k)
{
    if (polygonTriangles_.empty() && !FillTriangleFaceIndices())
    {
        return 0;
    }
    const auto found = polygonTriangles_.find(static_cast<std::uint32_t>(polygon));
    if (found == polygonTriangles_.end() || k < 0 || static_cast<std::size_t>(k) >= found->second.size())
    {
        return 0;
    }
    return found->second[static_cast<std::size_t>(k)];
}

int TriangleMeshAccess::GetPolygonTriangleListSize(int polygon)
{
    if (polygonTriangles_.empty() && !FillTriangleFaceIndices())
    {
        return 0;
    }
    const auto found = polygonTriangles_.find(static_cast<std::uint32_t>(polygon));
    return found == polygonTriangles_.end() ? 0 : static_cast<int>(found->second.size());
}

template <typename Test>
int TriangleMeshAccess::FindTriangle(int polygon, Test&& test)
{
    if (polygonTriangles_.empty() && !FillTriangleFaceIndices())
    {
        return 0;
    }
    const auto found = polygonTriangles_.find(static_cast<std::uint32_t>(polygon));
    if (found == polygonTriangles_.end() || found->second.empty())
    {
        return 0;
    }
    const std::vector<std::int32_t>& list = found->second;
    if (list.size() == 1)
    {
        return list.front();
    }
    // The corners are read from the loaded points: a query per corner would ask Maya for each point.
    GetPointArray();
    for (const std::int32_t t : list)
    {
        const MPoint p0 = GetVertex(GetTriangleVertexIndex(t, 0));
        const MPoint p1 = GetVertex(GetTriangleVertexIndex(t, 1));
        const MPoint p2 = GetVertex(GetTriangleVertexIndex(t, 2));
        if (test(p0, p1, p2))
        {
            return t;
        }
    }
    return list.back();
}

bool TriangleMeshAccess::PrepareTriangleSearch()
{
    if (polygonTriangles_.empty() && !FillTriangleFaceIndices())
    {
        return false;
    }
    GetPointArray();
    return !polygonTriangles_.empty() && pointsLoaded_;
}

int TriangleMeshAccess::FindTriangleInPolygon(const MPoint& origin, const MVector& direction, int polygon, float& w0,
                                              float& w1)
{
    return FindTriangle(polygon,
                        [&](const MPoint& p0, const MPoint& p1, const MPoint& p2)
                        {
                            const MVector e1 = p1 - p0;
                            const MVector e2 = p0 - p2;
                            const MVector n = e2 ^ e1;
                            const double m = n * direction;
                            const MVector t = (p0 - origin) * (1.0 / m);
                            const MVector q = direction ^ t;
                            const double f = q * e2;
                            const double e = q * e1;
                            if (f >= 0.0 && e >= 0.0 && e + f <= 1.0)
                            {
                                w0 = static_cast<float>(1.0 - f - e);
                                w1 = static_cast<float>(f);
                                return true;
                            }
                            return false;
                        });
}

int TriangleMeshAccess::FindClosestTriangleInPolygon(const MPoint& point, int polygon, float& w0, float& w1)
{
    return FindTriangle(polygon,
                        [&](const MPoint& p0, const MPoint& p1, const MPoint& p2)
                        {
                            const MVector v0 = p1 - p0;
                            const MVector v1 = p2 - p0;
                            const MVector v2 = point - p0;
                            const double d00 = v0 * v0, d01 = v0 * v1, d11 = v1 * v1;
                            const double d20 = v2 * v0, d21 = v2 * v1;
                            const double den = d11 * d00 - d01 * d01;
                            const double b1 = (d20 * d11 - d21 * d01) / den;
                            if (!(b1 >= 0.0))
                            {
                                return false;
                            }
                            const double b2 = (d21 * d00 - d20 * d01) / den;
                            if (b2 >= 0.0 && b1 + b2 <= 1.0)
                            {
                                w0 = static_cast<float>(1.0 - b1 - b2);
                                w1 = static_cast<float>(b1);
                                return true;
                            }
                            return false;
                        });
}

// Normals -----------------------------------------------------------------------------------------------------------

bool TriangleMeshAccess::InitializeVertexNormals()
{
    MFloatVectorArray normals;
    if (!ZANTIV_CHECK_MSTATUS_TEXT(fnMesh_.getVertexNormals(true, normals, MSpace::kObject),
                                   "fnMesh.getVertexNormals( true, normals )"))
    {
        return false;
    }
    vertexNormals_.setLength(normals.length());
    for (unsigned int i = 0; i < normals.length(); ++i)
    {
        vertexNormals_[i] = MVector(normals[i].x, normals[i].y, normals[i].z);
    }
    return true;
}

const MVectorArray& TriangleMeshAccess::GetVertexNormals()
{
    if (!normalsInitialized_.load(std::memory_order_acquire))
    {
        std::lock_guard<std::mutex> lock(normalsMutex_);
        if (!normalsInitialized_.load(std::memory_order_relaxed) && InitializeVertexNormals())
        {
            normalsInitialized_.store(true, std::memory_order_release);
        }
    }
    return vertexNormals_;
}

MVector TriangleMeshAccess::GetVertexNormal(int vertex)
{
    const MVectorArray& normals = GetVertexNormals();
    if (vertex < 0 || static_cast<unsigned int>(vertex) >= normals.length())
    {
        return MVector::zero;
    }
    return normals[static_cast<unsigned int>(vertex)];
}

MVectorArray& TriangleMeshAccess::EditableVertexNormals()
{
    if (!normalsInitialized_.load(std::memory_order_acquire))
    {
        std::lock_guard<std::mutex> lock(normalsMutex_);
        if (!normalsInitialized_.load(std::memory_order_relaxed))
        {
            vertexNormals_.clear();
            normalsInitialized_.store(true, std::memory_order_release);
        }
    }
    return vertexNormals_;
}

void TriangleMeshAccess::SetVertexNormal(int vertex, const MVector& normal)
{
    if (!pointsLoaded_ || vertex < 0 || static_cast<unsigned int>(vertex) >= pointArray_.length())
    {
        return;
    }
    normalsEdited_ = true;
    MVectorArray& normals = EditableVertexNormals();
    normals.setLength(pointArray_.length());
    normals[static_cast<unsigned int>(vertex)] = normal;
}

MVector TriangleMeshAccess::GetPolygonNormal(int triangle)
{
    const int polygon = GetTrianglePolygonIndex(triangle);
    return polygon < 0 ? MVector::zero : GetPolygonNormalOfPolygon(polygon);
}

MVector TriangleMeshAccess::GetPolygonNormalOfPolygon(int polygon)
{
    MVector result;
    const int faceIndex = polygon;
    if (!ZANTIV_CHECK_MSTATUS_TEXT(fnMesh_.getPolygonNormal(faceIndex, result, MSpace::kObject),
                                   "fnMesh_.getPolygonNormal( faceIndex, result )"))
    {
        return MVector::zero;
    }
    return result;
}

// UV channels -------------------------------------------------------------------------------------------------------

std::vector<TriangleMeshAccess::TextureChannel>& TriangleMeshAccess::GetTextureChannels()
{
    if (!textureChannelsLoaded_ && ReadTextureChannels())
    {
        textureChannelsLoaded_ = true;
    }
    return textureChannels_;
}

bool TriangleMeshAccess::ReadTextureChannels()
{
    MStatus status;
    const int setCount = meshHandle_.isValid() ? fnMesh_.numUVSets(&status) : 0;
    if (status && setCount > 0)
    {
        MStringArray uvSetNames;
        if (!ZANTIV_CHECK_MSTATUS_TEXT(fnMesh_.getUVSetNames(uvSetNames), "fnMesh_.getUVSetNames( uvSetNames )"))
        {
            return false;
        }
        textureChannels_.resize(uvSetNames.length());
        for (auto iterator = textureChannels_.begin(); iterator != textureChannels_.end(); ++iterator)
        {
            iterator->name = uvSetNames[static_cast<unsigned int>(iterator - textureChannels_.begin())];
            if (!ZANTIV_CHECK_MSTATUS_TEXT(
                    fnMesh_.getUVs(iterator->uCoordinates, iterator->vCoordinates, &iterator->name),
                    "fnMesh_.getUVs( iterator->uCoordinates, iterator->vCoordinates, &iterator->name )") ||
                !ZANTIV_CHECK_MSTATUS_TEXT(
                    fnMesh_.getAssignedUVs(iterator->uvCounts, iterator->uvIds, &iterator->name),
                    "fnMesh_.getAssignedUVs( iterator->uvCounts, iterator->uvIds, &iterator->name )"))
            {
                return false;
            }
            iterator->UpdateStartingIndices();
            iterator->edited = false;
        }
    }
    if (textureChannels_.empty())
    {
        // A mesh without UV sets reads as one default channel. Reading alone writes nothing: the set is created
        // only when something edits the channels.
        textureChannels_.emplace_back();
        textureChannels_.back().edited = true;
        textureChannels_.back().InitializeDefault(*this, 0);
    }
    return true;
}

void TriangleMeshAccess::SetTextureChannelCount(int count)
{
    GetTextureChannels();
    const std::size_t previous = textureChannels_.size();
    textureChannels_.resize(static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = previous; i < textureChannels_.size(); ++i)
    {
        textureChannels_[i].InitializeDefault(*this, static_cast<int>(i));
        textureChannels_[i].edited = true;
    }
    textureChannelsEdited_ = true;
}

void TriangleMeshAccess::SetTextureCoordinateCount(int channel, int count)
{
    TextureChannel& c = GetTextureChannels()[static_cast<std::size_t>(channel)];
    c.uCoordinates.setLength(static_cast<unsigned int>(count));
    c.vCoordinates.setLength(static_cast<unsigned int>(count));
    c.edited = true;
}

void TriangleMeshAccess::SetTextureCoordinate(int channel, int uv, const MPoint& value)
{
    TextureChannel& c = GetTextureChannels()[static_cast<std::size_t>(channel)];
    c.uCoordinates[static_cast<unsigned int>(uv)] = static_cast<float>(value.x);
    c.vCoordinates[static_cast<unsigned int>(uv)] = static_cast<float>(value.y);
    c.edited = true;
    textureChannelsEdited_ = true;
}

TriangleMeshAccess::TextureChannel& TriangleMeshAccess::GetEditableTextureChannel(int channel)
{
    TextureChannel& c = GetTextureChannels()[static_cast<std::size_t>(channel)];
    c.edited = true;
    textureChannelsEdited_ = true;
    return c;
}

int TriangleMeshAccess::GetPolygonTextureCoordinateIndex(int channel, int polygon, int corner)
{
    if (textureChannelsLoaded_)
    {
        const TextureChannel& uvChannel = textureChannels_[static_cast<std::size_t>(channel)];
        const int polygonIndex = polygon;
        if (!ZANTIV_CHECK(polygonIndex < int(uvChannel.uvStartingIndices.length())))
        {
            return -1;
        }
        const int uvIdIndex = uvChannel.uvStartingIndices[static_cast<unsigned int>(polygon)] + corner;
        if (!ZANTIV_CHECK(uvIdIndex < int(uvChannel.uvIds.length())))
        {
            return -1;
        }
        return uvChannel.uvIds[static_cast<unsigned int>(uvIdIndex)];
    }
    MStringArray uvSetNames;
    fnMesh_.getUVSetNames(uvSetNames);
    int result = 0;
    const int polygonIndex = polygon;
    const int polygonVertexIndex = corner;
    const int textureChannel = channel;
    if (textureChannel < 0 || static_cast<unsigned int>(textureChannel) >= uvSetNames.length())
    {
        ZANTIV_CHECK(unsigned(textureChannel) < uvSetNames.length());
        return 0;
    }
    if (!ZANTIV_CHECK_MSTATUS_TEXT(
            fnMesh_.getPolygonUVid(polygonIndex, polygonVertexIndex, result,
                                   &uvSetNames[static_cast<unsigned int>(textureChannel)]),
            "fnMesh_.getPolygonUVid( polygonIndex, polygonVertexIndex, result, &uvSetNames[textureChannel] )"))
    {
        return 0;
    }
    return result;
}

int TriangleMeshAccess::GetFaceTextureCoordinateIndex(int channel, int face, int corner)
{
    if (!triangulated_)
    {
        return GetPolygonTextureCoordinateIndex(channel, face, corner);
    }
    const int vertex = GetTriangleVertexIndex(face, corner);
    const int polygon = GetTrianglePolygonIndex(face);
    const int polygonVertexCount = polygon < 0 ? 0 : faceVertexCounts_[static_cast<std::size_t>(polygon)];
    int polygonVertexIndex = 0;
    while (polygonVertexIndex < polygonVertexCount && GetPolygonVertexIndex(polygon, polygonVertexIndex) != vertex)
    {
        ++polygonVertexIndex;
    }
    if (!ZANTIV_CHECK(polygonVertexIndex < polygonVertexCount))
    {
        return 0;
    }
    return GetPolygonTextureCoordinateIndex(channel, polygon, polygonVertexIndex);
}

void TriangleMeshAccess::SetFaceTextureVertexIndices(int channel, int polygon, const MIntArray& ids)
{
    const int count = static_cast<int>(ids.length());
    SetFaceTextureVertexIndices(channel, polygon, count > 0 ? &ids[0] : nullptr, count);
}

void TriangleMeshAccess::SetFaceTextureVertexIndices(int channel, int polygon, const int* ids, int idCount)
{
    TextureChannel& c = GetTextureChannels()[static_cast<std::size_t>(channel)];
    const unsigned int faceIndex = static_cast<unsigned int>(polygon);
    const unsigned int startingIndicesCount = c.uvStartingIndices.length();
    const unsigned int uvIdsCount = c.uvIds.length();
    const int count = faceIndex < startingIndicesCount ? c.uvCounts[faceIndex] : 1;
    for (int k = 0; k < count && k < idCount; ++k)
    {
        if (!ZANTIV_CHECK(faceIndex < startingIndicesCount))
        {
            return;
        }
        const int uvIdIndex = c.uvStartingIndices[faceIndex] + k;
        if (!ZANTIV_CHECK(unsigned(uvIdIndex) < uvIdsCount))
        {
            return;
        }
        c.uvIds[static_cast<unsigned int>(uvIdIndex)] = ids[k];
    }
    // Parallel writers of disjoint polygons find the flag set already by the first, sizing write.
    if (!c.edited)
    {
        c.edited = true;
    }
}

// Colour sets -------------------------------------------------------------------------------------------------------

bool TriangleMeshAccess::PrepareVertexColorSet(int colorSet)
{
    if (colorSet < 0 || !ValidateMeshTopologyArrays())
    {
        return false;
    }
    const std::size_t s = static_cast<std::size_t>(colorSet);
    if (s < vertexColors_.size() && vertexColors_[s].length() != 0)
    {
        return true;
    }
    // The set number comes from the user: the table grows only for a set the mesh has.
    MStringArray names;
    if (!fnMesh_.getColorSetNames(names) || s >= names.length())
    {
        return false;
    }
    if (vertexColors_.size() < s + 1)
    {
        vertexColors_.resize(s + 1);
    }
    const MColor unset(0.5f, 0.5f, 0.5f, 1.0f);
    return static_cast<bool>(fnMesh_.getVertexColors(vertexColors_[s], &names[static_cast<unsigned int>(s)], &unset));
}

MColor TriangleMeshAccess::GetVertexColor(int vertex, int colorSet) const
{
    const std::size_t colorSetIndex = static_cast<std::size_t>(colorSet);
    if (!ZANTIV_CHECK_MSG(colorSetIndex < vertexColors_.size(),
                          fmt::format("PrepareVertexColorSet wasn't called for set {}", colorSet)))
    {
        return MColor();
    }
    const MColorArray& vertexColors = vertexColors_[colorSetIndex];
    const unsigned int vertexIndex = static_cast<unsigned int>(vertex);
    if (!ZANTIV_CHECK_MSG(vertexIndex < vertexColors.length(),
                          fmt::format("Colors were not available for set {}", colorSet)))
    {
        return MColor();
    }
    return vertexColors[vertexIndex];
}

// Write-back --------------------------------------------------------------------------------------------------------

void TriangleMeshAccess::Commit()
{
    if (!meshHandle_.isValid())
    {
        return;
    }
    const bool rewritten = faceCount_ >= 0 && fixedPolygonVertexCount_ >= 0;
    if (rewritten ? !CommitTopology() : !CommitPoints())
    {
        return;
    }
    const int n = fnMesh_.numVertices();
    if (textureChannelsEdited_ && n > 0 && !CommitTextureChannels(n))
    {
        return;
    }
    CommitNormals(n);
}

bool TriangleMeshAccess::CommitTopology()
{
    const MFloatPointArray& pointArray = GetPointArray();
    const MIntArray faceVertexCounts(faceVertexCounts_.data(), static_cast<unsigned int>(faceVertexCounts_.size()));
    const MIntArray faceVertexIndices(faceVertexIndices_.data(), static_cast<unsigned int>(faceVertexIndices_.size()));
    MStatus status;
    MFnMesh fnMesh(meshHandle_.object(), &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return false;
    }
    const int vertexCount = static_cast<int>(pointArray.length());
    return static_cast<bool>(ZANTIV_CHECK_MSTATUS_TEXT(
        fnMesh.createInPlace(vertexCount, faceCount_, pointArray, faceVertexCounts, faceVertexIndices),
        "fnMesh.createInPlace( vertexCount, faceCount_, pointArray, faceVertexCounts, faceVertexIndices )"));
}

bool TriangleMeshAccess::CommitPoints()
{
    // Points edited in the buffer over the mesh's own topology are written back too.
    if (!pointsEdited_ || !pointsLoaded_ || static_cast<int>(pointArray_.length()) != fnMesh_.numVertices())
    {
        return true;
    }
    return static_cast<bool>(
        ZANTIV_CHECK_MSTATUS_TEXT(fnMesh_.setPoints(pointArray_, MSpace::kObject), "fnMesh_.setPoints( pointArray_ )"));
}

bool TriangleMeshAccess::ReconcileUVSets(MFnMesh& fnMesh, const MStringArray& uvSetNames)
{
    const unsigned int channelCount = static_cast<unsigned int>(textureChannels_.size());
    for (unsigned int index = uvSetNames.length(); index-- > channelCount;)
    {
        if (!ZANTIV_CHECK_MSTATUS_TEXT(fnMesh.deleteUVSet(uvSetNames[index]),
                                       "fnMesh.deleteUVSet( uvSetNames[index] )"))
        {
            return false;
        }
    }
    const MFn::Type type = meshHandle_.object().apiType();
    for (unsigned int index = uvSetNames.length(); index < channelCount; ++index)
    {
        MString uvSetName = textureChannels_[index].name;
        if (type == MFn::kMesh &&
            !ZANTIV_CHECK_MSTATUS_TEXT(fnMesh.createUVSet(uvSetName), "fnMesh.createUVSet( uvSetName )"))
        {
            return false;
        }
        if (type == MFn::kMeshData && !ZANTIV_CHECK_MSTATUS_TEXT(fnMesh.createUVSetDataMesh(uvSetName),
                                                                 "fnMesh.createUVSetDataMesh( uvSetName )"))
        {
            return false;
        }
    }
    return true;
}

bool TriangleMeshAccess::CommitTextureChannels(int)
{
    GetTextureChannels();
    MStatus status;
    MFnMesh fnMesh(meshHandle_.object(), &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return false;
    }
    fnMesh.numUVSets(&status);
    MStringArray uvSetNames;
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status") ||
        !ZANTIV_CHECK_MSTATUS_TEXT(fnMesh.getUVSetNames(uvSetNames), "fnMesh.getUVSetNames( uvSetNames )") ||
        !ReconcileUVSets(fnMesh, uvSetNames))
    {
        return false;
    }
    for (const TextureChannel& textureChannelAfterEditing : textureChannels_)
    {
        if (!textureChannelAfterEditing.edited)
        {
            continue;
        }
        if (!ZANTIV_CHECK_MSTATUS_TEXT(fnMesh.clearUVs(&textureChannelAfterEditing.name),
                                       "fnMesh.clearUVs( &textureChannelAfterEditing.name )"))
        {
            return false;
        }
        if (textureChannelAfterEditing.uCoordinates.length() == 0)
        {
            continue;
        }
        if (!ZANTIV_CHECK_MSTATUS_TEXT(fnMesh.setUVs(textureChannelAfterEditing.uCoordinates,
                                                     textureChannelAfterEditing.vCoordinates,
                                                     &textureChannelAfterEditing.name),
                                       "fnMesh.setUVs( textureChannelAfterEditing.uCoordinates, "
                                       "textureChannelAfterEditing.vCoordinates, &textureChannelAfterEditing.name )") ||
            !ZANTIV_CHECK_MSTATUS_TEXT(fnMesh.assignUVs(textureChannelAfterEditing.uvCounts,
                                                        textureChannelAfterEditing.uvIds,
                                                        &textureChannelAfterEditing.name),
                                       "fnMesh.assignUVs( textureChannelAfterEditing.uvCounts, "
                                       "textureChannelAfterEditing.uvIds, &textureChannelAfterEditing.name )"))
        {
            return false;
        }
    }
    return true;
}

void TriangleMeshAccess::CommitNormals(int vertexCount)
{
    if (!normalsEdited_ || vertexCount <= 0)
    {
        return;
    }
    MVectorArray& normals = EditableVertexNormals();
    if (static_cast<int>(normals.length()) != vertexCount)
    {
        return;
    }
    MStatus status;
    MFnMesh fnMesh(meshHandle_.object(), &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return;
    }
    MIntArray vertexList(static_cast<unsigned int>(vertexCount), 0);
    for (int i = 0; i < vertexCount; ++i)
    {
        vertexList[static_cast<unsigned int>(i)] = i;
    }
    fnMesh.setVertexNormals(normals, vertexList, MSpace::kObject);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
