// The UV of a mesh at a point: the closest point of the mesh, its triangle's corner UVs in a UV set mixed by the
// point's barycentric weights.
#include <maya/MFnMesh.h>
#include <maya/MIntArray.h>

#include "StandIns/Maya/src/nodes/MeshGeometry.h"
#include "StandIns/Maya/src/nodes/MeshNode.h"
#include "StandIns/Maya/src/nodes/MeshSurfaceQueries.h"

#include <limits>

using namespace MayaHost;

MStatus MFnMesh::getUVAtPoint(const MPoint& toThisPoint, float2& uvPoint, MSpace::Space space, const MString* uvSet,
                              int* closestPolygon) const
{
    auto g = MeshGeometryForRead(object_);
    if (!g)
    {
        return MStatus(MS::kFailure, "no mesh is attached");
    }
    TreeHit hit;
    if (!ClosestMeshPoint(*g, toThisPoint, space == MSpace::kWorld ? MeshWorldMatrix(object_) : MMatrix(),
                          std::numeric_limits<double>::infinity(), hit))
    {
        return MStatus(MS::kFailure, "the mesh has no triangles");
    }
    const MeshTriangulation& triangles = g->triangulation();
    const int face = triangles.polygons[static_cast<std::size_t>(hit.triangle)];
    const int local = triangles.localIndex(hit.triangle);
    int vertices[3];
    MStatus status = getPolygonTriangleVertices(face, local, vertices);
    if (!status)
    {
        return status;
    }
    MIntArray polygonVertices;
    getPolygonVertices(face, polygonVertices);
    const double weights[3] = {hit.w0, hit.w1, 1.0 - hit.w0 - hit.w1};
    double u = 0.0, v = 0.0;
    for (int c = 0; c < 3; ++c)
    {
        int corner = 0;
        while (corner < static_cast<int>(polygonVertices.length()) &&
               polygonVertices[static_cast<unsigned int>(corner)] != vertices[c])
        {
            ++corner;
        }
        float cu = 0.0f, cv = 0.0f;
        status = getPolygonUV(face, corner, cu, cv, uvSet);
        if (!status)
        {
            return status;
        }
        u += weights[c] * cu;
        v += weights[c] * cv;
    }
    uvPoint[0] = static_cast<float>(u);
    uvPoint[1] = static_cast<float>(v);
    if (closestPolygon != nullptr)
    {
        *closestPolygon = face;
    }
    return MS::kSuccess;
}
