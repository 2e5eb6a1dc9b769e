// Surface positions: the nearest point of a mesh as a triangle of the mesh access and barycentric weights.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostMeshFunctions.h"

#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include "NativeTools/FloatingPointExceptionsScope.h"

#include <limits>
#include <memory>
#include <stdexcept>

namespace Zantiv::Plugins
{

void GetSurfaceDependenciesFromPositions(MeshAccessPointer& h,
                                         const std::vector<::Zantiv::Hirsuvel::Vector3>& positions,
                                         std::vector<::Zantiv::Hirsuvel::MeshSurfacePosition>& out,
                                         const MMeshIntersector* intersector)
{
    std::unique_ptr<MMeshIntersector> own;
    if (intersector == nullptr)
    {
        const FloatingPointExceptionsScope noExceptions(false);
        own = std::make_unique<MMeshIntersector>();
        MObject mesh = h->GetObject();
        own->create(mesh, MMatrix::identity);
        intersector = own.get();
    }
    out.reserve(out.size() + positions.size());
    for (const ::Zantiv::Hirsuvel::Vector3& position : positions)
    {
        MPoint point(position[0], position[1], position[2]);
        MPointOnMesh hit;
        const MStatus status = intersector->getClosestPoint(point, hit, std::numeric_limits<double>::max());
        if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
        {
            throw std::logic_error("Bad MStatus");
        }
        float w0 = 0.0f, w1 = 0.0f;
        hit.getBarycentricCoords(w0, w1);
        const int triangle = h->FindClosestTriangleInPolygon(hit.getPoint(), hit.faceIndex(), w0, w1);
        out.push_back({triangle, ::Zantiv::Hirsuvel::Vector3(w0, w1, 1.0f - w0 - w1)});
    }
}

} // namespace Zantiv::Plugins
