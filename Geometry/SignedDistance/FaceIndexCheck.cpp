/*
 * Reads a face matrix entry by entry and throws at the first index that is no vertex row.
 */
#include "Geometry/SignedDistance/FaceIndexCheck.h"

#include <climits>
#include <new>
#include <stdexcept>

namespace Zantiv::Geometry
{

void CheckFaceVertexIndices(Eigen::Index vertexCount, const Eigen::MatrixX3i& F)
{
    // Tested first, so an oversized matrix throws before any entry is read.
    if (F.rows() > INT_MAX)
    {
        throw std::bad_alloc();
    }
    for (Eigen::Index j = 0; j < 3; ++j)
    {
        for (Eigen::Index f = 0; f < F.rows(); ++f)
        {
            const int v = F(f, j);
            if (v < 0 || v >= vertexCount)
            {
                throw std::out_of_range("0 <= F(f, j) && F(f, j) < V.rows()");
            }
        }
    }
}

} // namespace Zantiv::Geometry
