// Delaunay cells through the reentrant qhull library. Each call owns its qhull state, so no lock and no process-wide
// variable is needed; qhull reports its errors by returning from qh_new_qhull, never by ending the process.
#include "Private/QhullDelaunay.h"

#include "NativeTools/Assert.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

// qhull's headers define macros such as True and False: keep them last and out of every header.
#include <libqhull_r/qhull_ra.h>

namespace Zantiv::Hirsuvel
{

namespace
{

struct FileCloser
{
    void operator()(FILE* file) const { std::fclose(file); }
};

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

} // namespace

bool ComputeDelaunayCells(int dimension, const std::vector<double>& coordinates, int siteCount,
                          std::vector<std::array<int, 4>>& cells)
{
    cells.clear();
    if (dimension < 2 || dimension > 3 || siteCount <= dimension ||
        coordinates.size() < static_cast<std::size_t>(siteCount) * static_cast<std::size_t>(dimension))
    {
        return false;
    }

    const std::unique_ptr<FILE, FileCloser> nullDevice(std::fopen("/dev/null", "w"));
    FILE* const DFILE = nullDevice.get();
    ZANTIV_REQUIRE(DFILE, std::logic_error);

    // qhull reads the coordinates without changing them when ismalloc is false and no scaling option is given;
    // it takes a non-const pointer all the same.
    std::vector<coordT> input(coordinates.begin(),
                              coordinates.begin() + static_cast<std::ptrdiff_t>(siteCount) * dimension);

    // d: Delaunay triangulation by lifting onto a paraboloid. Qbb: scale the lifted coordinate for precision.
    // Qz: add a point above the paraboloid, which keeps cospherical sites well conditioned and lets the smallest
    // inputs (dimension + 1 sites) build. Qt: split non-simplicial regions into simplices that fit face to face.
    char command[] = "qhull d Qbb Qz Qt";
    const auto run = std::make_unique<QhullRun>(DFILE);
    qhT* const qh = &run->state;
    const int exitCode = qh_new_qhull(qh, dimension, siteCount, input.data(), False, command, nullptr, DFILE);
    if (exitCode != 0)
    {
        return false;
    }

    const int cornerCount = dimension + 1;
    facetT* facet = nullptr;
    FORALLfacets
    {
        if (facet->upperdelaunay || facet->visible)
        {
            continue;
        }
        std::array<int, 4> cell = {0, 0, 0, 0};
        int corner = 0;
        bool valid = facet->simplicial != 0;
        vertexT* vertex = nullptr;
        vertexT** vertexp = nullptr;
        FOREACHvertex_(facet->vertices)
        {
            const int site = qh_pointid(qh, vertex->point);
            if (corner >= cornerCount || site < 0 || site >= siteCount)
            {
                valid = false;
                break;
            }
            cell[static_cast<std::size_t>(corner++)] = site;
        }
        if (!valid || corner != cornerCount)
        {
            cells.clear();
            return false;
        }
        std::sort(cell.begin(), cell.begin() + cornerCount);
        cells.push_back(cell);
    }
    return !cells.empty();
}

} // namespace Zantiv::Hirsuvel
