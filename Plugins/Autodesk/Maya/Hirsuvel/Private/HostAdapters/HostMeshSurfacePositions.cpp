// Surface positions: the nearest point of a mesh as a triangle of the mesh access and barycentric weights.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"

#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include "NativeTools/FloatingPointExceptionsScope.h"
#include "NativeTools/ParallelFor.h"

#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace Zantiv::Plugins
{

namespace
{

/// The first failed query of a loop over positions, whichever thread ran it.
class FirstFailure
{
public:
    explicit FirstFailure(std::size_t none)
        : index_(none)
    {
    }
    void Record(std::size_t index, const MStatus& status)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (index < index_)
        {
            index_ = index;
            status_ = status;
        }
    }
    std::size_t Index() const { return index_; }
    const MStatus& Status() const { return status_; }

private:
    std::mutex mutex_;
    std::size_t index_;
    MStatus status_;
};

} // namespace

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
    const std::size_t first = out.size();
    out.resize(first + positions.size());
    FirstFailure failure(positions.size());
    auto body = [&](int begin, int end)
    {
        for (int i = begin; i < end; ++i)
        {
            const ::Zantiv::Hirsuvel::Vector3& position = positions[std::size_t(i)];
            MPoint point(position[0], position[1], position[2]);
            MPointOnMesh hit;
            const MStatus status = intersector->getClosestPoint(point, hit, std::numeric_limits<double>::max());
            if (!status)
            {
                failure.Record(std::size_t(i), status);
                return;
            }
            float w0 = 0.0f, w1 = 0.0f;
            hit.getBarycentricCoords(w0, w1);
            const int triangle = h->FindClosestTriangleInPolygon(hit.getPoint(), hit.faceIndex(), w0, w1);
            out[first + std::size_t(i)] = {triangle, ::Zantiv::Hirsuvel::Vector3(w0, w1, 1.0f - w0 - w1)};
        }
    };
    // The intersector's queries may run on many threads at once (as Maya's do); the access may too once its
    // triangle lists and points are loaded.
    const int count = static_cast<int>(positions.size());
    if (!h->PrepareTriangleSearch() || !ParallelFor(0, count, body, 256))
    {
        body(0, std::min(count, int(failure.Index())));
    }
    if (failure.Index() < positions.size())
    {
        // As a loop point by point leaves it: the positions before the first failure answered, then the error.
        out.resize(first + failure.Index());
        ZANTIV_CHECK_MSTATUS_TEXT(failure.Status(), "status");
        throw std::logic_error("Bad MStatus");
    }
}

} // namespace Zantiv::Plugins
