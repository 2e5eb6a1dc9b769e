// PolygonMeshHandle: a solver library mesh held in shared ownership (deleted through Zuvo_DeleteMesh when the last
// owner goes) or, around a mesh that already exists, a view that never deletes it.
#pragma once

#include "Zuvo/ZuvoWrapper/Library.h"
#include "Zuvo/ZuvoWrapper/LibraryErrors.h"
#include "Zuvo/ZuvoWrapper/ValueTypes.h"

#include <climits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Zantiv::Zuvo
{

class PolygonMeshHandle
{
public:
    /// A new, empty mesh of the solver library. Throws std::runtime_error "Library not loaded", "Unsupported
    /// version" or "Mesh creation failed"; a failed creation leaves no mesh behind.
    PolygonMeshHandle()
    {
        const Library& library = GetSolverLibrary();
        library.CheckVersion();
        mesh_ = std::shared_ptr<Zuvo_PolygonMesh>(library.Zuvo_CreateMesh(), Deleter{library.Zuvo_DeleteMesh});
        if (!mesh_)
        {
            throw std::runtime_error("Mesh creation failed");
        }
    }

    /// A view of an existing mesh (the mesh a particle description names): releasing it never deletes the mesh.
    /// Throws std::runtime_error "Attempted mesh creation with null pointer" for null, then the version check's
    /// errors.
    explicit PolygonMeshHandle(Zuvo_PolygonMesh* mesh)
    {
        if (mesh == nullptr)
        {
            throw std::runtime_error("Attempted mesh creation with null pointer");
        }
        GetSolverLibrary().CheckVersion();
        mesh_ = std::shared_ptr<Zuvo_PolygonMesh>(mesh, Deleter{nullptr});
    }

    Zuvo_PolygonMesh* Get() const { return mesh_.get(); }
    /// Whether this handle shares the ownership of its mesh (false for a view).
    bool IsOwning() const
    {
        const Deleter* deleter = std::get_deleter<Deleter>(mesh_);
        return deleter != nullptr && deleter->release != nullptr;
    }

    /// Replaces the vertices; a different count drops the triangles. Throws std::runtime_error with the library's
    /// text when it refuses them (the mesh then keeps what it had), std::length_error beyond INT_MAX vertices.
    void SetVertices(const std::vector<Vector<float, 3>>& points) const
    {
        const LibraryErrorScope errors;
        const int failed =
            GetSolverLibrary().Zuvo_Mesh_SetVertices(mesh_.get(), points.data(), CheckedCount(points.size()));
        errors.ThrowIfFailed(failed != 0, "Mesh vertices were refused");
    }

    /// Replaces the faces by the whole triples of the indices (a trailing one or two are not passed). Every index
    /// must be at least 0 and below the vertex count: otherwise std::runtime_error "Face vertex index larger than
    /// vertex count." (the library's text) and the mesh keeps the triangles it had.
    void SetTriangles(const std::vector<int>& indices) const
    {
        const LibraryErrorScope errors;
        const int failed =
            GetSolverLibrary().Zuvo_Mesh_SetTriangles(mesh_.get(), CheckedCount(indices.size() / 3), indices.data());
        errors.ThrowIfFailed(failed != 0, "Mesh triangles were refused");
    }

    /// The counts and copies of the mesh's data; a view of a mesh the library no longer holds throws
    /// std::runtime_error with the library's text.
    int GetVertexCount() const
    {
        const LibraryErrorScope errors;
        const int count = GetSolverLibrary().Zuvo_Mesh_GetVertexCount(mesh_.get());
        errors.ThrowIfFailed("Mesh vertices cannot be read");
        return count;
    }
    int GetFaceCount() const
    {
        const LibraryErrorScope errors;
        const int count = GetSolverLibrary().Zuvo_Mesh_GetFaceCount(mesh_.get());
        errors.ThrowIfFailed("Mesh faces cannot be read");
        return count;
    }
    std::vector<Vector<float, 3>> GetVertices() const
    {
        const int count = GetVertexCount();
        std::vector<Vector<float, 3>> points(static_cast<std::size_t>(count > 0 ? count : 0), Vector<float, 3>{});
        if (count > 0)
        {
            const LibraryErrorScope errors;
            GetSolverLibrary().Zuvo_Mesh_GetVertices(mesh_.get(), points.data(), count);
            errors.ThrowIfFailed("Mesh vertices cannot be read");
        }
        return points;
    }
    std::vector<int> GetTriangles() const
    {
        const int count = GetFaceCount();
        std::vector<int> indices(count > 0 ? 3 * static_cast<std::size_t>(count) : 0, 0);
        if (count > 0)
        {
            const LibraryErrorScope errors;
            GetSolverLibrary().Zuvo_Mesh_GetTriangles(mesh_.get(), indices.data(), count);
            errors.ThrowIfFailed("Mesh faces cannot be read");
        }
        return indices;
    }

private:
    /// Deletes through the entry read when the mesh was made; a view's is null.
    struct Deleter
    {
        decltype(&::Zuvo_DeleteMesh) release;
        void operator()(Zuvo_PolygonMesh* mesh) const
        {
            if (release != nullptr && mesh != nullptr)
            {
                release(mesh);
            }
        }
    };

    static int CheckedCount(std::size_t count)
    {
        if (count > static_cast<std::size_t>(INT_MAX))
        {
            throw std::length_error("Too many mesh elements for the solver library");
        }
        return static_cast<int>(count);
    }

    std::shared_ptr<Zuvo_PolygonMesh> mesh_;
};

} // namespace Zantiv::Zuvo
