#include "Private/Mesh/InMemoryPolygonMeshSA.h"

#include "Geometry/Native/ClosestPointOnTriangle.h"
#include "Geometry/Native/PolygonMesh.h"
#include "NativeTools/Assert.h"
#include "Private/Hair/IndexRange.h"
#include "Private/Mesh/NearestTriangleFinder.h"

#include <algorithm>
#include <limits>
#include <typeinfo>

namespace Zantiv
{
namespace Hirsuvel
{

InMemoryPolygonMeshSA::InMemoryPolygonMeshSA(const Geometry::PolygonMesh& source)
{
    Geometry::PolygonMesh mesh = source;
    unsigned faceCount = 0;
    const int* faceOffsets = nullptr;
    const int* faceVertexIndices = nullptr;
    const int* textureIndices = nullptr;
    int cornerCount = 0;
    mesh.GetFaces(faceCount, faceOffsets, faceVertexIndices, textureIndices, cornerCount);

    const unsigned vertexCount = mesh.GetVertexCount();
    const Geometry::Vector3* vertices = mesh.GetVertices();
    vertices_.assign(vertices, vertices + (vertices ? vertexCount : 0u));
    if (faceCount > 0 && faceOffsets != nullptr)
    {
        faceOffsets_.assign(faceOffsets, faceOffsets + faceCount);
    }
    if (cornerCount > 0 && faceVertexIndices != nullptr)
    {
        faceVertexIndices_.assign(faceVertexIndices, faceVertexIndices + cornerCount);
    }
    materialIds_.assign(faceOffsets_.size(), 0);
    faceSelected_.assign(faceOffsets_.size(), 0);

    const unsigned textureCount = mesh.GetTextureCoordinateCount();
    if (textureCount > 0 && textureIndices != nullptr && cornerCount > 0)
    {
        const Geometry::Vector3* coordinates = mesh.GetTextureCoordinates();
        TextureChannel channel;
        channel.coordinates.assign(coordinates, coordinates + textureCount);
        channel.cornerIndices.assign(textureIndices, textureIndices + cornerCount);
        textureChannels_.push_back(std::move(channel));
    }
    const std::vector<Vector3>& normals = mesh.GetVertexNormals();
    if (!normals.empty() && normals.size() == vertices_.size())
    {
        explicitNormals_ = normals;
        normalsAreExplicit_ = true;
    }
}

bool InMemoryPolygonMeshSA::Set(const std::vector<Vector3>& vertices, const std::vector<int>& faceVertexCounts,
                                const std::vector<int>& faceVertexIndices)
{
    *this = InMemoryPolygonMeshSA();
    std::size_t total = 0;
    for (int count : faceVertexCounts)
    {
        if (!ZANTIV_CHECK(count >= 0))
        {
            return false;
        }
        total += std::size_t(count);
    }
    if (!ZANTIV_CHECK(total == faceVertexIndices.size()))
    {
        return false;
    }
    for (int index : faceVertexIndices)
    {
        if (!ZANTIV_CHECK(index >= 0 && std::size_t(index) < vertices.size()))
        {
            return false;
        }
    }
    vertices_ = vertices;
    faceOffsets_.reserve(faceVertexCounts.size());
    int offset = 0;
    for (int count : faceVertexCounts)
    {
        faceOffsets_.push_back(offset);
        offset += count;
    }
    faceVertexIndices_ = faceVertexIndices;
    materialIds_.assign(faceOffsets_.size(), 0);
    faceSelected_.assign(faceOffsets_.size(), 0);
    InvalidateTopology();
    return true;
}

int InMemoryPolygonMeshSA::AddTextureChannel(std::vector<Vector3> coordinates, std::vector<int> cornerIndices)
{
    if (!ZANTIV_CHECK(cornerIndices.size() == faceVertexIndices_.size()))
    {
        return -1;
    }
    for (int index : cornerIndices)
    {
        if (!ZANTIV_CHECK(index >= 0 && std::size_t(index) < coordinates.size()))
        {
            return -1;
        }
    }
    textureChannels_.push_back(TextureChannel{std::move(coordinates), std::move(cornerIndices)});
    return int(textureChannels_.size()) - 1;
}

int InMemoryPolygonMeshSA::AddVertexColorSet(std::vector<Vector3> colorsPerVertex)
{
    if (!ZANTIV_CHECK(colorsPerVertex.size() == vertices_.size()))
    {
        return -1;
    }
    colorSets_.push_back(std::move(colorsPerVertex));
    return int(colorSets_.size()) - 1;
}

void InMemoryPolygonMeshSA::SetFaceSelected(int polygon, bool selected)
{
    if (polygon < 0 || polygon >= GetPolygonCount())
    {
        return;
    }
    faceSelected_.resize(faceOffsets_.size(), 0);
    faceSelected_[std::size_t(polygon)] = selected ? 1 : 0;
    auto found = std::lower_bound(selectedFaces_.begin(), selectedFaces_.end(), polygon);
    const bool present = found != selectedFaces_.end() && *found == polygon;
    if (selected && !present)
    {
        selectedFaces_.insert(found, polygon);
    }
    else if (!selected && present)
    {
        selectedFaces_.erase(found);
    }
}

bool InMemoryPolygonMeshSA::SetVertexNormals(std::vector<Vector3> normals)
{
    if (!ZANTIV_CHECK(normals.size() == vertices_.size()))
    {
        return false;
    }
    explicitNormals_ = std::move(normals);
    normalsAreExplicit_ = true;
    return true;
}

bool InMemoryPolygonMeshSA::ToPolygonMesh(Geometry::PolygonMesh& out) const
{
    return GetPolygonMesh(out, true, true, true, true, false);
}

// Derived data ---------------------------------------------------------------------------------------------------

void InMemoryPolygonMeshSA::InvalidateTopology()
{
    // Writers fill meshes face by face: nothing to invalidate is the common case and takes no lock.
    if (!derived_.trianglesValid.load(std::memory_order_acquire) &&
        !derived_.normalsValid.load(std::memory_order_acquire))
    {
        return;
    }
    std::lock_guard<std::mutex> guard(derived_.mutex);
    derived_.trianglesValid = false;
    derived_.normalsValid = false;
}

void InMemoryPolygonMeshSA::InvalidateNormals()
{
    std::lock_guard<std::mutex> guard(derived_.mutex);
    derived_.normalsValid = false;
}

void InMemoryPolygonMeshSA::EnsureTriangles() const
{
    if (derived_.trianglesValid.load(std::memory_order_acquire))
    {
        return;
    }
    std::lock_guard<std::mutex> guard(derived_.mutex);
    if (derived_.trianglesValid.load(std::memory_order_relaxed))
    {
        return;
    }
    derived_.triangleCorners.clear();
    derived_.trianglePolygons.clear();
    derived_.polygonFirstTriangles.assign(faceOffsets_.size() + 1, 0);
    for (int polygon = 0; polygon < GetPolygonCount(); ++polygon)
    {
        derived_.polygonFirstTriangles[std::size_t(polygon)] = int(derived_.trianglePolygons.size());
        const int offset = CornerOffset(polygon);
        const int corners = GetPolygonVertexCount(polygon);
        for (int j = 1; j + 1 < corners; ++j)
        {
            derived_.triangleCorners.push_back(offset);
            derived_.triangleCorners.push_back(offset + j);
            derived_.triangleCorners.push_back(offset + j + 1);
            derived_.trianglePolygons.push_back(polygon);
        }
    }
    derived_.polygonFirstTriangles.back() = int(derived_.trianglePolygons.size());
    derived_.trianglesValid.store(true, std::memory_order_release);
}

void InMemoryPolygonMeshSA::EnsureNormals() const
{
    if (derived_.normalsValid.load(std::memory_order_acquire))
    {
        return;
    }
    EnsureTriangles();
    std::lock_guard<std::mutex> guard(derived_.mutex);
    if (derived_.normalsValid.load(std::memory_order_relaxed))
    {
        return;
    }
    // Area-weighted sums of the fan triangles: the face normal and, unless given, the vertex normals.
    std::vector<Vector3> faceNormals(faceOffsets_.size(), Vector3(0.0f, 0.0f, 0.0f));
    std::vector<Vector3> vertexNormals;
    const bool deriveVertexNormals = !normalsAreExplicit_;
    if (deriveVertexNormals)
    {
        vertexNormals.assign(vertices_.size(), Vector3(0.0f, 0.0f, 0.0f));
    }
    for (std::size_t triangle = 0; triangle < derived_.trianglePolygons.size(); ++triangle)
    {
        const int a = faceVertexIndices_[std::size_t(derived_.triangleCorners[3 * triangle])];
        const int b = faceVertexIndices_[std::size_t(derived_.triangleCorners[3 * triangle + 1])];
        const int c = faceVertexIndices_[std::size_t(derived_.triangleCorners[3 * triangle + 2])];
        if (a < 0 || b < 0 || c < 0 || std::size_t(std::max({a, b, c})) >= vertices_.size())
        {
            continue;
        }
        const Vector3 normal = (vertices_[std::size_t(b)] - vertices_[std::size_t(a)])
                                   .cross(vertices_[std::size_t(c)] - vertices_[std::size_t(a)]);
        faceNormals[std::size_t(derived_.trianglePolygons[triangle])] += normal;
        if (deriveVertexNormals)
        {
            vertexNormals[std::size_t(a)] += normal;
            vertexNormals[std::size_t(b)] += normal;
            vertexNormals[std::size_t(c)] += normal;
        }
    }
    for (Vector3& normal : faceNormals)
    {
        normal.Normalize();
    }
    derived_.faceNormals = std::move(faceNormals);
    if (deriveVertexNormals)
    {
        for (Vector3& normal : vertexNormals)
        {
            normal.Normalize();
        }
        derived_.vertexNormals = std::move(vertexNormals);
    }
    derived_.normalsValid.store(true, std::memory_order_release);
}

// Vertices -------------------------------------------------------------------------------------------------------

void InMemoryPolygonMeshSA::SetVertexCount(int count)
{
    vertices_.resize(std::size_t(std::max(count, 0)), Vector3(0.0f, 0.0f, 0.0f));
    for (auto& colors : colorSets_)
    {
        colors.resize(vertices_.size(), Vector3(0.0f, 0.0f, 0.0f));
    }
    if (normalsAreExplicit_)
    {
        explicitNormals_.resize(vertices_.size(), Vector3(0.0f, 0.0f, 1.0f));
    }
    InvalidateNormals();
}

void InMemoryPolygonMeshSA::GetVertices(int first, int count, Vector3* out) const
{
    if (!ZANTIV_CHECK(IsRange(first, count, vertices_.size())))
    {
        return;
    }
    std::copy_n(vertices_.begin() + first, count, out);
}

void InMemoryPolygonMeshSA::SetVertices(int first, int count, const Vector3* values)
{
    if (!ZANTIV_CHECK(IsRange(first, count, vertices_.size())))
    {
        return;
    }
    std::copy_n(values, count, vertices_.begin() + first);
    InvalidateNormals();
}

bool InMemoryPolygonMeshSA::HasVertexSelection() const
{
    return std::any_of(vertexSelectionBits_.begin(), vertexSelectionBits_.end(),
                       [](std::uint32_t word) { return word != 0; });
}

void InMemoryPolygonMeshSA::SetVertexSelected(int vertex, bool on)
{
    if (!ZANTIV_CHECK(vertex >= 0))
    {
        return;
    }
    const std::size_t word = std::size_t(vertex) / 32;
    const std::uint32_t bit = 1u << (std::uint32_t(vertex) % 32u);
    if (word >= vertexSelectionBits_.size())
    {
        vertexSelectionBits_.resize(word + 1, 0u);
    }
    if (on)
    {
        vertexSelectionBits_[word] |= bit;
    }
    else
    {
        vertexSelectionBits_[word] &= ~bit;
    }
    vertexSelectionChanged_ = true;
}

// Triangles and polygons -----------------------------------------------------------------------------------------

int InMemoryPolygonMeshSA::GetTriangleCount() const
{
    EnsureTriangles();
    return int(derived_.trianglePolygons.size());
}

void InMemoryPolygonMeshSA::GetTriangleVertexIndices(int firstTriangle, int count, int* outTriples) const
{
    EnsureTriangles();
    if (!ZANTIV_CHECK(IsRange(firstTriangle, count, derived_.trianglePolygons.size())))
    {
        return;
    }
    for (int t = 0; t < count; ++t)
    {
        for (int corner = 0; corner < 3; ++corner)
        {
            outTriples[3 * t + corner] = faceVertexIndices_[std::size_t(TriangleCorner(firstTriangle + t, corner))];
        }
    }
}

void InMemoryPolygonMeshSA::GetTriangleTextureCoordinateIndices(int* outTriple, int channel, int triangle) const
{
    EnsureTriangles();
    if (!ZANTIV_CHECK(IsTextureCoordinateChannelValid(channel) &&
                      IsRange(triangle, 1, derived_.trianglePolygons.size())))
    {
        outTriple[0] = outTriple[1] = outTriple[2] = 0;
        return;
    }
    const TextureChannel& textureChannel = textureChannels_[std::size_t(channel)];
    for (int corner = 0; corner < 3; ++corner)
    {
        outTriple[corner] = textureChannel.cornerIndices[std::size_t(TriangleCorner(triangle, corner))];
    }
}

void InMemoryPolygonMeshSA::SetPolygonCount(int polygonCount, int cornersPerPolygon)
{
    polygonCount = std::max(polygonCount, 0);
    cornersPerPolygon = std::max(cornersPerPolygon, 0);
    faceOffsets_.resize(std::size_t(polygonCount));
    for (int polygon = 0; polygon < polygonCount; ++polygon)
    {
        faceOffsets_[std::size_t(polygon)] = polygon * cornersPerPolygon;
    }
    const std::size_t cornerCount = std::size_t(polygonCount) * std::size_t(cornersPerPolygon);
    faceVertexIndices_.resize(cornerCount, 0);
    for (TextureChannel& channel : textureChannels_)
    {
        channel.cornerIndices.resize(cornerCount, 0);
    }
    materialIds_.resize(std::size_t(polygonCount), 0);
    faceSelected_.assign(std::size_t(polygonCount), 0);
    selectedFaces_.clear();
    InvalidateTopology();
}

int InMemoryPolygonMeshSA::GetPolygonVertexCount(int polygon) const
{
    if (!ZANTIV_CHECK(IsRange(polygon, 1, faceOffsets_.size())))
    {
        return 0;
    }
    const std::size_t end = std::size_t(polygon) + 1 < faceOffsets_.size()
                                ? std::size_t(faceOffsets_[std::size_t(polygon) + 1])
                                : faceVertexIndices_.size();
    return int(end) - faceOffsets_[std::size_t(polygon)];
}

void InMemoryPolygonMeshSA::GetPolygonVertexIndices(int polygon, int firstCorner, int count, int* out) const
{
    const int corners = GetPolygonVertexCount(polygon);
    if (!ZANTIV_CHECK(IsRange(firstCorner, count, std::size_t(corners))))
    {
        return;
    }
    std::copy_n(faceVertexIndices_.begin() + CornerOffset(polygon) + firstCorner, count, out);
}

void InMemoryPolygonMeshSA::SetPolygonVertexIndices(int polygon, int firstIndex, int count, const int* indices)
{
    ZANTIV_CHECK(firstIndex == 0);
    const int corners = GetPolygonVertexCount(polygon);
    const int written = std::min(std::max(count, 0), corners);
    std::copy_n(indices, written, faceVertexIndices_.begin() + CornerOffset(polygon));
    InvalidateTopology();
}

int InMemoryPolygonMeshSA::GetPolygonTriangleCount(int polygon) const
{
    EnsureTriangles();
    if (!ZANTIV_CHECK(IsRange(polygon, 1, faceOffsets_.size())))
    {
        return 0;
    }
    return derived_.polygonFirstTriangles[std::size_t(polygon) + 1] -
           derived_.polygonFirstTriangles[std::size_t(polygon)];
}

void InMemoryPolygonMeshSA::GetPolygonTriangleIndices(int polygon, int first, int count, int* out) const
{
    const int triangles = GetPolygonTriangleCount(polygon);
    if (!ZANTIV_CHECK(IsRange(first, count, std::size_t(triangles))))
    {
        return;
    }
    for (int k = 0; k < count; ++k)
    {
        out[k] = derived_.polygonFirstTriangles[std::size_t(polygon)] + first + k;
    }
}

// Texture coordinates --------------------------------------------------------------------------------------------

void InMemoryPolygonMeshSA::SetTextureCoordinateChannelCount(int count)
{
    textureChannels_.resize(std::size_t(std::max(count, 0)));
}

bool InMemoryPolygonMeshSA::IsTextureCoordinateChannelValid(int channel) const
{
    return channel >= 0 && std::size_t(channel) < textureChannels_.size() &&
           !textureChannels_[std::size_t(channel)].coordinates.empty() &&
           textureChannels_[std::size_t(channel)].cornerIndices.size() == faceVertexIndices_.size();
}

int InMemoryPolygonMeshSA::GetTextureCoordinateCount(int channel) const
{
    if (channel < 0 || std::size_t(channel) >= textureChannels_.size())
    {
        return 0;
    }
    return int(textureChannels_[std::size_t(channel)].coordinates.size());
}

void InMemoryPolygonMeshSA::SetTextureCoordinateCount(int channel, int count)
{
    if (!ZANTIV_CHECK(channel >= 0 && std::size_t(channel) < textureChannels_.size()))
    {
        return;
    }
    textureChannels_[std::size_t(channel)].coordinates.resize(std::size_t(std::max(count, 0)),
                                                              Vector3(0.0f, 0.0f, 0.0f));
}

void InMemoryPolygonMeshSA::GetPolygonTextureCoordinateIndices(int channel, int polygon, int firstCorner, int count,
                                                               int* out) const
{
    const int corners = GetPolygonVertexCount(polygon);
    if (!ZANTIV_CHECK(IsTextureCoordinateChannelValid(channel) && IsRange(firstCorner, count, std::size_t(corners))))
    {
        return;
    }
    std::copy_n(textureChannels_[std::size_t(channel)].cornerIndices.begin() + CornerOffset(polygon) + firstCorner,
                count, out);
}

void InMemoryPolygonMeshSA::SetPolygonTextureVertexIndices(int channel, int polygon, int firstPolygonVertexIndex,
                                                           int count, const int* indices)
{
    ZANTIV_CHECK(firstPolygonVertexIndex == 0);
    if (!ZANTIV_CHECK(channel >= 0 && std::size_t(channel) < textureChannels_.size()))
    {
        return;
    }
    TextureChannel& textureChannel = textureChannels_[std::size_t(channel)];
    textureChannel.cornerIndices.resize(faceVertexIndices_.size(), 0);
    const int corners = GetPolygonVertexCount(polygon);
    const int written = std::min(std::max(count, 0), corners);
    std::copy_n(indices, written, textureChannel.cornerIndices.begin() + CornerOffset(polygon));
}

void InMemoryPolygonMeshSA::GetTextureCoordinates(int channel, int first, int count, Vector3* out) const
{
    if (!ZANTIV_CHECK(channel >= 0 && std::size_t(channel) < textureChannels_.size()))
    {
        return;
    }
    const std::vector<Vector3>& coordinates = textureChannels_[std::size_t(channel)].coordinates;
    if (!ZANTIV_CHECK(IsRange(first, count, coordinates.size())))
    {
        return;
    }
    for (int k = 0; k < count; ++k)
    {
        const Vector3& uv = coordinates[std::size_t(first + k)];
        out[k] = Vector3(uv[0], uv[1], 0.0f);
    }
}

void InMemoryPolygonMeshSA::SetTextureCoordinates(int channel, int first, int count, const Vector3* values)
{
    if (!ZANTIV_CHECK(channel >= 0 && std::size_t(channel) < textureChannels_.size()))
    {
        return;
    }
    std::vector<Vector3>& coordinates = textureChannels_[std::size_t(channel)].coordinates;
    if (!ZANTIV_CHECK(IsRange(first, count, coordinates.size())))
    {
        return;
    }
    for (int k = 0; k < count; ++k)
    {
        coordinates[std::size_t(first + k)] = Vector3(values[k][0], values[k][1], 0.0f);
    }
}

// Selection, materials, colours ----------------------------------------------------------------------------------

bool InMemoryPolygonMeshSA::IsFaceSelected(int triangle) const
{
    EnsureTriangles();
    if (!ZANTIV_CHECK(IsRange(triangle, 1, derived_.trianglePolygons.size())))
    {
        return false;
    }
    const std::size_t polygon = std::size_t(derived_.trianglePolygons[std::size_t(triangle)]);
    return polygon < faceSelected_.size() && faceSelected_[polygon] != 0;
}

std::uint16_t InMemoryPolygonMeshSA::GetMaterialID(int triangle) const
{
    EnsureTriangles();
    if (!ZANTIV_CHECK(IsRange(triangle, 1, derived_.trianglePolygons.size())))
    {
        return 0;
    }
    const std::size_t polygon = std::size_t(derived_.trianglePolygons[std::size_t(triangle)]);
    return polygon < materialIds_.size() ? std::uint16_t(std::uint32_t(materialIds_[polygon]) & 0xFFFFu) : 0;
}

void InMemoryPolygonMeshSA::SetMaterialID(int face, int id)
{
    if (!ZANTIV_CHECK(IsRange(face, 1, faceOffsets_.size())))
    {
        return;
    }
    materialIds_.resize(faceOffsets_.size(), 0);
    materialIds_[std::size_t(face)] = id;
}

void InMemoryPolygonMeshSA::GetVertexColors(int triangle, int colorChannel, int firstCorner, int count,
                                            Vector3* out) const
{
    EnsureTriangles();
    if (!ZANTIV_CHECK(colorChannel >= 0 && std::size_t(colorChannel) < colorSets_.size() &&
                      IsRange(triangle, 1, derived_.trianglePolygons.size()) && IsRange(firstCorner, count, 3)))
    {
        return;
    }
    const std::vector<Vector3>& colors = colorSets_[std::size_t(colorChannel)];
    for (int k = 0; k < count; ++k)
    {
        const int vertex = faceVertexIndices_[std::size_t(TriangleCorner(triangle, firstCorner + k))];
        out[k] = vertex >= 0 && std::size_t(vertex) < colors.size() ? colors[std::size_t(vertex)]
                                                                    : Vector3(0.0f, 0.0f, 0.0f);
    }
}

void InMemoryPolygonMeshSA::PrepareVertexColorChannel(int) const
{
    // The colours are held in memory; preparing only builds the triangle tables used to read them.
    EnsureTriangles();
}

Span<const int> InMemoryPolygonMeshSA::GetSelection() const
{
    return Span<const int>(selectedFaces_.empty() ? nullptr : selectedFaces_.data(), int(selectedFaces_.size()));
}

// Normals --------------------------------------------------------------------------------------------------------

void InMemoryPolygonMeshSA::GetVertexNormals(int firstVertex, int count, Vector3* out) const
{
    EnsureNormals();
    const std::vector<Vector3>& normals = VertexNormals();
    if (!ZANTIV_CHECK(IsRange(firstVertex, count, normals.size())))
    {
        return;
    }
    std::copy_n(normals.begin() + firstVertex, count, out);
}

void InMemoryPolygonMeshSA::GetPolygonNormal(Vector3& out, int polygon) const
{
    EnsureNormals();
    if (!ZANTIV_CHECK(IsRange(polygon, 1, derived_.faceNormals.size())))
    {
        out = Vector3(0.0f, 0.0f, 1.0f);
        return;
    }
    out = derived_.faceNormals[std::size_t(polygon)];
}

void InMemoryPolygonMeshSA::SetVertexNormal(int vertex, const Vector3& normal)
{
    if (!ZANTIV_CHECK(IsRange(vertex, 1, vertices_.size())))
    {
        return;
    }
    // The first explicit normal keeps the derived ones of the other vertices.
    EnsureNormals();
    if (!normalsAreExplicit_)
    {
        explicitNormals_ = derived_.vertexNormals;
    }
    explicitNormals_.resize(vertices_.size(), Vector3(0.0f, 0.0f, 1.0f));
    explicitNormals_[std::size_t(vertex)] = normal;
    normalsAreExplicit_ = true;
}

void InMemoryPolygonMeshSA::PrepareVertexNormals() const
{
    EnsureNormals();
}

void InMemoryPolygonMeshSA::GetTriangleVertexNormals(int triangle, int firstCorner, int count, Vector3* out) const
{
    EnsureNormals();
    if (!ZANTIV_CHECK(IsRange(triangle, 1, derived_.trianglePolygons.size()) && IsRange(firstCorner, count, 3)))
    {
        return;
    }
    const std::vector<Vector3>& normals = VertexNormals();
    for (int k = 0; k < count; ++k)
    {
        const int vertex = faceVertexIndices_[std::size_t(TriangleCorner(triangle, firstCorner + k))];
        out[k] = vertex >= 0 && std::size_t(vertex) < normals.size() ? normals[std::size_t(vertex)]
                                                                     : Vector3(0.0f, 0.0f, 1.0f);
    }
}

// Whole-mesh queries ---------------------------------------------------------------------------------------------

void InMemoryPolygonMeshSA::GetBoundingBox(Geometry::Box<3, float>& out) const
{
    out = Geometry::Box<3, float>::makeEmpty();
    for (const Vector3& vertex : vertices_)
    {
        out.expand(vertex);
    }
}

bool InMemoryPolygonMeshSA::GetPolygonMesh(Geometry::PolygonMesh& out, bool getVertices, bool getFaces,
                                           bool getTextureCoordinates, bool getVertexNormals, bool triangulate) const
{
    std::vector<int> counts;
    std::vector<int> indices;
    std::vector<int> textureIndices;
    const bool withTexture = getTextureCoordinates && IsTextureCoordinateChannelValid(0);
    if (getFaces)
    {
        if (triangulate)
        {
            EnsureTriangles();
            counts.assign(derived_.trianglePolygons.size(), 3);
            indices.reserve(derived_.triangleCorners.size());
            for (int corner : derived_.triangleCorners)
            {
                indices.push_back(faceVertexIndices_[std::size_t(corner)]);
                if (withTexture)
                {
                    textureIndices.push_back(textureChannels_[0].cornerIndices[std::size_t(corner)]);
                }
            }
        }
        else
        {
            counts.reserve(faceOffsets_.size());
            for (int polygon = 0; polygon < GetPolygonCount(); ++polygon)
            {
                counts.push_back(GetPolygonVertexCount(polygon));
            }
            indices = faceVertexIndices_;
            if (withTexture)
            {
                textureIndices = textureChannels_[0].cornerIndices;
            }
        }
    }
    const bool texture = withTexture && getFaces;
    const std::vector<Vector3> noVertices;
    const std::vector<Vector3>& vertices = getVertices ? vertices_ : noVertices;
    const bool result =
        out.Set(vertices.empty() ? nullptr : vertices.data(), unsigned(vertices.size()),
                counts.empty() ? nullptr : counts.data(), unsigned(counts.size()),
                indices.empty() ? nullptr : indices.data(), texture ? textureChannels_[0].coordinates.data() : nullptr,
                texture ? unsigned(textureChannels_[0].coordinates.size()) : 0u,
                texture && !textureIndices.empty() ? textureIndices.data() : nullptr);
    if (getVertexNormals && getVertices)
    {
        EnsureNormals();
        out.GetVertexNormals() = VertexNormals();
    }
    return result;
}

void InMemoryPolygonMeshSA::GetSurfaceDependenciesFromPositions(const std::vector<Vector3>& positions,
                                                                std::vector<MeshSurfacePosition>& out,
                                                                const void*) const
{
    EnsureTriangles();
    out.reserve(out.size() + positions.size());
    const int triangleCount = int(derived_.trianglePolygons.size());
    if (positions.size() * std::size_t(triangleCount) > 65536)
    {
        // Many queries on a large mesh: through the nearest-triangle finder.
        const StrandTransform identity = StrandTransform::Identity();
        const NearestTriangleFinder finder(&identity, this, &identity);
        for (const Vector3& position : positions)
        {
            MeshSurfacePosition best{-1, Vector3(0.0f, 0.0f, 0.0f)};
            float squaredDistance = 0.0f;
            finder.FindNearestTriangle(position, best.barycentricCoordinate, squaredDistance, best.faceIndex);
            out.push_back(best);
        }
        return;
    }
    for (const Vector3& position : positions)
    {
        MeshSurfacePosition best{-1, Vector3(0.0f, 0.0f, 0.0f)};
        float bestDistance = std::numeric_limits<float>::max();
        for (int triangle = 0; triangle < triangleCount; ++triangle)
        {
            const int a = faceVertexIndices_[std::size_t(TriangleCorner(triangle, 0))];
            const int b = faceVertexIndices_[std::size_t(TriangleCorner(triangle, 1))];
            const int c = faceVertexIndices_[std::size_t(TriangleCorner(triangle, 2))];
            float s = 0.0f;
            float t = 0.0f;
            const float distance = GetClosestPointOnTriangle(
                position, vertices_[std::size_t(a)], vertices_[std::size_t(b)], vertices_[std::size_t(c)], &s, &t);
            if (distance < bestDistance)
            {
                bestDistance = distance;
                best.faceIndex = triangle;
                best.barycentricCoordinate = Vector3(1.0f - s - t, s, t);
            }
        }
        out.push_back(best);
    }
}

void InMemoryPolygonMeshSA::CopyTopologyFrom(const IPolygonMeshSA& other, int polygonOffset)
{
    const InMemoryPolygonMeshSA& source = dynamic_cast<const InMemoryPolygonMeshSA&>(other);
    const int kept = std::min(std::max(polygonOffset, 0), GetPolygonCount());
    const std::size_t keptCorners =
        kept < GetPolygonCount() ? std::size_t(CornerOffset(kept)) : faceVertexIndices_.size();
    faceOffsets_.resize(std::size_t(kept));
    faceVertexIndices_.resize(keptCorners);
    materialIds_.resize(std::size_t(kept), 0);
    for (std::size_t polygon = 0; polygon < source.faceOffsets_.size(); ++polygon)
    {
        faceOffsets_.push_back(int(keptCorners) + source.faceOffsets_[polygon]);
        materialIds_.push_back(polygon < source.materialIds_.size() ? source.materialIds_[polygon] : 0);
    }
    faceVertexIndices_.insert(faceVertexIndices_.end(), source.faceVertexIndices_.begin(),
                              source.faceVertexIndices_.end());
    if (textureChannels_.size() < source.textureChannels_.size())
    {
        textureChannels_.resize(source.textureChannels_.size());
    }
    for (std::size_t channel = 0; channel < textureChannels_.size(); ++channel)
    {
        TextureChannel& target = textureChannels_[channel];
        target.cornerIndices.resize(keptCorners, 0);
        if (channel < source.textureChannels_.size() &&
            source.textureChannels_[channel].cornerIndices.size() == source.faceVertexIndices_.size())
        {
            const TextureChannel& from = source.textureChannels_[channel];
            const int base = int(target.coordinates.size());
            target.coordinates.insert(target.coordinates.end(), from.coordinates.begin(), from.coordinates.end());
            for (int index : from.cornerIndices)
            {
                target.cornerIndices.push_back(base + index);
            }
        }
        else
        {
            target.cornerIndices.resize(faceVertexIndices_.size(), 0);
        }
    }
    faceSelected_.assign(faceOffsets_.size(), 0);
    selectedFaces_.clear();
    InvalidateTopology();
}

} // namespace Hirsuvel
} // namespace Zantiv
