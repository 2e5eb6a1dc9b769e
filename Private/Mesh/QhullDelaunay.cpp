// Delaunay cells and their neighbours through the reentrant qhull library. Each call owns its qhull state, so no lock
// and no process-wide variable is needed; qhull reports its errors by a long jump back to the build, never by ending
// the process.
#include "Private/Mesh/QhullDelaunay.h"

#include "NativeTools/Assert.h"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <stdexcept>

// qhull's headers define macros such as True and False: keep them last and out of every header.
#include <libqhull_r/qhull_ra.h>

namespace Zantiv::Hirsuvel
{

namespace
{

/// The null device that receives qhull's diagnostics, opened on first use and then shared by every call for the
/// life of the process (stdio serialises writes from several threads). Null while it cannot be opened; a later
/// call tries again.
FILE* QhullNullDevice()
{
    static std::atomic<FILE*> shared{nullptr};
    FILE* device = shared.load(std::memory_order_acquire);
    if (device != nullptr)
    {
        return device;
    }
    FILE* const opened = std::fopen("/dev/null", "w");
    if (opened == nullptr)
    {
        return nullptr;
    }
    if (shared.compare_exchange_strong(device, opened, std::memory_order_acq_rel))
    {
        return opened;
    }
    // Another thread opened it first.
    std::fclose(opened);
    return device;
}

/// Releases everything one qhull run allocated, whether it succeeded or not.
struct QhullRun
{
    qhT state;

    explicit QhullRun(FILE* errorFile) { qh_zero(&state, errorFile); }
    QhullRun(const QhullRun&) = delete;
    QhullRun& operator=(const QhullRun&) = delete;
    ~QhullRun()
    {
        qh_freeqhull(&state, !qh_ALL);
        int currentLong = 0;
        int totalLong = 0;
        qh_memfreeshort(&state, &currentLong, &totalLong);
    }
};

/// qhull's build as qh_new_qhull runs it (options, lifted copy of the sites, hull, checks), followed by only the
/// triangulation that 'Qt' asks of the output preparation: the preparation would also mark the facets that output
/// options call good, three more passes over every facet whose mark nothing here reads. qhull leaves an error by a
/// long jump back into this frame, which holds no object with a destructor. False when qhull failed.
bool BuildQhullTriangulation(qhT* qh, int dimension, int siteCount, coordT* coordinates, char* command, FILE* errorFile)
{
    if (!qh->qhmem.ferr)
    {
        qh_meminit(qh, errorFile);
    }
    else
    {
        qh_memcheck(qh);
    }
    qh_initqhull_start(qh, nullptr, nullptr, errorFile);
    if (setjmp(qh->errexit) != 0)
    {
        qh->NOerrexit = True;
        return false;
    }
    qh->NOerrexit = False;
    qh_initflags(qh, command);
    qh->PROJECTdelaunay = True;
    qh_init_B(qh, coordinates, siteCount, dimension, False);
    qh_qhull(qh);
    qh_check_output(qh);
    if (qh->TRIangulate && !qh->hasTriangulation)
    {
        qh_triangulate(qh);
    }
    qh->NOerrexit = True;
    return true;
}

/// Walks qhull's facet list once: the sites of every lower facet (a finite cell, in list order) and its neighbour
/// facets in the facet's own vertex order. Each lower facet's visit mark is set to its cell number plus one, so that
/// neighbours can be numbered afterwards without a search; nothing of qhull reads the mark after the build.
bool CollectQhullLowerFacets(qhT* qh, int cornerCount, int siteCount, DelaunayCells& cells,
                             std::vector<facetT*>& neighbourFacets)
{
    cells.sites.reserve(static_cast<std::size_t>(qh->num_facets));
    neighbourFacets.reserve(static_cast<std::size_t>(qh->num_facets) * static_cast<std::size_t>(cornerCount));
    facetT* facet = nullptr;
    FORALLfacets
    {
        if (facet->upperdelaunay || facet->visible)
        {
            continue;
        }
        // A simplicial facet lists its kth neighbour opposite its kth vertex.
        if (!facet->simplicial || qh_setsize(qh, facet->vertices) != cornerCount ||
            qh_setsize(qh, facet->neighbors) != cornerCount)
        {
            return false;
        }
        std::array<int, 4> sites = {0, 0, 0, 0};
        for (int k = 0; k < cornerCount; ++k)
        {
            const vertexT* const vertex = static_cast<vertexT*>(facet->vertices->e[k].p);
            const int site = qh_pointid(qh, vertex->point);
            if (site < 0 || site >= siteCount)
            {
                return false;
            }
            sites[static_cast<std::size_t>(k)] = site;
            neighbourFacets.push_back(static_cast<facetT*>(facet->neighbors->e[k].p));
        }
        facet->visitid = static_cast<unsigned>(cells.sites.size()) + 1u;
        cells.sites.push_back(sites);
    }
    return !cells.sites.empty();
}

/// The cell number of every neighbour facet: -1 for an upper facet (the face is on the convex hull). False for a
/// neighbour that is neither a cell nor an upper facet.
bool NumberQhullNeighbours(int cornerCount, const std::vector<facetT*>& neighbourFacets, DelaunayCells& cells)
{
    const std::size_t cellCount = cells.sites.size();
    cells.neighbours.assign(cellCount, {-1, -1, -1, -1});
    for (std::size_t cell = 0; cell < cellCount; ++cell)
    {
        for (int k = 0; k < cornerCount; ++k)
        {
            const facetT* const neighbour =
                neighbourFacets[cell * static_cast<std::size_t>(cornerCount) + static_cast<std::size_t>(k)];
            if (neighbour->upperdelaunay)
            {
                continue;
            }
            if (neighbour->visible || neighbour->visitid == 0u || neighbour->visitid > cellCount)
            {
                return false;
            }
            cells.neighbours[cell][static_cast<std::size_t>(k)] = static_cast<int>(neighbour->visitid) - 1;
        }
    }
    return true;
}

/// Puts every cell's sites in ascending order, its neighbours moving with them.
void SortQhullCellSites(int cornerCount, DelaunayCells& cells)
{
    for (std::size_t cell = 0; cell < cells.sites.size(); ++cell)
    {
        std::array<int, 4>& sites = cells.sites[cell];
        std::array<int, 4>& neighbours = cells.neighbours[cell];
        for (int k = 1; k < cornerCount; ++k)
        {
            for (int m = k; m > 0 && sites[static_cast<std::size_t>(m - 1)] > sites[static_cast<std::size_t>(m)]; --m)
            {
                std::swap(sites[static_cast<std::size_t>(m - 1)], sites[static_cast<std::size_t>(m)]);
                std::swap(neighbours[static_cast<std::size_t>(m - 1)], neighbours[static_cast<std::size_t>(m)]);
            }
        }
    }
}

/// The sites of a cell without the one in the given slot, in order, padded with -1.
std::array<int, 3> QhullCellFace(const std::array<int, 4>& sites, int cornerCount, int slot)
{
    std::array<int, 3> face = {-1, -1, -1};
    std::size_t count = 0;
    for (int k = 0; k < cornerCount; ++k)
    {
        if (k != slot)
        {
            face[count++] = sites[static_cast<std::size_t>(k)];
        }
    }
    return face;
}

/// Every neighbour link is returned by the neighbour, and the two cells share every site but the linked slots'.
bool QhullCellsFitFaceToFace(int cornerCount, const DelaunayCells& cells)
{
    for (std::size_t cell = 0; cell < cells.sites.size(); ++cell)
    {
        for (int k = 0; k < cornerCount; ++k)
        {
            const int other = cells.neighbours[cell][static_cast<std::size_t>(k)];
            if (other < 0)
            {
                continue;
            }
            const std::array<int, 4>& back = cells.neighbours[static_cast<std::size_t>(other)];
            const auto slot = std::find(back.begin(), back.begin() + cornerCount, static_cast<int>(cell));
            if (slot == back.begin() + cornerCount)
            {
                return false;
            }
            const int j = static_cast<int>(slot - back.begin());
            const std::array<int, 4>& mine = cells.sites[cell];
            const std::array<int, 4>& theirs = cells.sites[static_cast<std::size_t>(other)];
            if (mine[static_cast<std::size_t>(k)] == theirs[static_cast<std::size_t>(j)] ||
                QhullCellFace(mine, cornerCount, k) != QhullCellFace(theirs, cornerCount, j))
            {
                return false;
            }
        }
    }
    return true;
}

} // namespace

bool ComputeDelaunayCells(int dimension, std::vector<double> coordinates, int siteCount, DelaunayCells& cells)
{
    cells.Clear();
    if (dimension < 2 || dimension > 3 || siteCount <= dimension ||
        coordinates.size() < static_cast<std::size_t>(siteCount) * static_cast<std::size_t>(dimension))
    {
        return false;
    }

    FILE* const DFILE = QhullNullDevice();
    ZANTIV_REQUIRE(DFILE, std::logic_error);

    // d: Delaunay triangulation by lifting onto a paraboloid. Qbb: scale the lifted coordinate for precision.
    // Qz: add a point above the paraboloid, which keeps cospherical sites well conditioned and lets the smallest
    // inputs (dimension + 1 sites) build. Qt: split non-simplicial regions into simplices that fit face to face.
    // qhull reads the coordinates without changing them when ismalloc is false and no scaling option is given (its
    // lifted copy is its own); it takes a non-const pointer all the same.
    char command[] = "qhull d Qbb Qz Qt";
    const auto run = std::make_unique<QhullRun>(DFILE);
    qhT* const qh = &run->state;
    if (!BuildQhullTriangulation(qh, dimension, siteCount, coordinates.data(), command, DFILE))
    {
        return false;
    }

    const int cornerCount = dimension + 1;
    std::vector<facetT*> neighbourFacets;
    if (!CollectQhullLowerFacets(qh, cornerCount, siteCount, cells, neighbourFacets) ||
        !NumberQhullNeighbours(cornerCount, neighbourFacets, cells))
    {
        cells.Clear();
        return false;
    }
    SortQhullCellSites(cornerCount, cells);
    if (!QhullCellsFitFaceToFace(cornerCount, cells))
    {
        cells.Clear();
        return false;
    }
    return true;
}

} // namespace Zantiv::Hirsuvel
