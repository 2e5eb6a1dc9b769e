#include "Plugins/Prisk/Private/LevelSetMesher.h"

#include "Plugins/Prisk/Private/OpenVdbParticles.h"

#include <openvdb/openvdb.h>
#include <openvdb/tools/Filter.h>
#include <openvdb/tools/ParticlesToLevelSet.h>
#include <openvdb/tools/VolumeToMesh.h>

// OpenVDB's library holds the grid and tree classes of the grid types it registers: declared as instantiated there,
// they are not compiled again here with all their virtual members (input and output, statistics, printing). A
// member the library lacked would fail the link. Compiled at a level that does not expand the inline members in
// place, this file calls them out of line, and the library does not export them: the build then leaves
// HV_OPENVDB_CLASSES_FROM_LIBRARY undefined, and the classes are compiled here.
#if defined(HV_OPENVDB_CLASSES_FROM_LIBRARY)
namespace openvdb
{
OPENVDB_USE_VERSION_NAMESPACE
namespace OPENVDB_VERSION_NAME
{
OPENVDB_INSTANTIATE_CLASS Grid<FloatTree>;
namespace tree
{
OPENVDB_INSTANTIATE_CLASS Tree<FloatTree::RootNodeType>;
} // namespace tree
} // namespace OPENVDB_VERSION_NAME
} // namespace openvdb
#endif

#include <mutex>

namespace Zantiv::Plugins::Prisk
{

namespace
{

void InitializeOpenVdbOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { openvdb::initialize(); });
}

openvdb::FloatGrid::Ptr Rasterize(const ILevelSetParticles& particles, const LevelSetMeshSettings& settings)
{
    openvdb::FloatGrid::Ptr grid = openvdb::createLevelSet<openvdb::FloatGrid>(settings.voxelSize, settings.halfWidth);
    openvdb::tools::ParticlesToLevelSet<openvdb::FloatGrid> rasterizer(*grid);
    rasterizer.setRmin(settings.minRadius);
    rasterizer.setRmax(settings.maxRadius);
    rasterizer.setGrainSize(settings.grainSize);
    const OpenVdbParticles vdbParticles(particles);
    rasterizer.rasterizeSpheres(vdbParticles, settings.sphereRadius);
    if (settings.trails)
    {
        rasterizer.rasterizeTrails(vdbParticles, settings.trailSpacing);
    }
    // No finalize(): without attributes and pruning it does nothing, yet calling it would compile OpenVDB's whole
    // attribute-transfer path (trees of another value type, flood fill, CSG union) into this file.
    return grid;
}

LevelSetMesh Extract(const openvdb::FloatGrid& grid, const LevelSetMeshSettings& settings)
{
    std::vector<openvdb::Vec3s> points;
    std::vector<openvdb::Vec3I> triangles;
    std::vector<openvdb::Vec4I> quads;
    openvdb::tools::volumeToMesh(grid, points, triangles, quads, settings.isoValue, settings.adaptivity);

    LevelSetMesh mesh;
    mesh.points.reserve(points.size());
    for (const openvdb::Vec3s& point : points)
    {
        mesh.points.emplace_back(point.x(), point.y(), point.z());
    }
    if (!quads.empty())
    {
        mesh.quads.assign(quads.front().asPointer(), quads.front().asPointer() + 4 * quads.size());
    }
    if (!triangles.empty())
    {
        mesh.triangles.assign(triangles.front().asPointer(), triangles.front().asPointer() + 3 * triangles.size());
    }
    return mesh;
}

} // namespace

LevelSetMesh MeshParticles(const ILevelSetParticles& particles, const LevelSetMeshSettings& settings)
{
    InitializeOpenVdbOnce();
    const openvdb::FloatGrid::Ptr grid = Rasterize(particles, settings);
    if (settings.filterWidth > 0 && settings.filterIterations > 0)
    {
        openvdb::tools::Filter<openvdb::FloatGrid> filter(*grid);
        filter.mean(settings.filterWidth, settings.filterIterations);
    }
    return Extract(*grid, settings);
}

} // namespace Zantiv::Plugins::Prisk
