/*
 * Gathers each face's data from separate matrices into two arrays indexed by face, one for corner
 * positions and one for the rest. Both arrays get their full size first; each row then writes only
 * its own entries, so rows can run in parallel.
 */
#include "Geometry/SignedDistance/FaceRecords.h"

#include "Geometry/SignedDistance/HugePageArrays.h"
#include "Geometry/SignedDistance/ParallelRows.h"
#include "Geometry/SignedDistance/TriangleMeasures.h"

namespace Zantiv::Geometry
{

void BuildFaceRecords(const Eigen::MatrixX3d& V, const Eigen::MatrixX3i& F, const Eigen::MatrixX3d& faceNormals,
                      const Eigen::VectorXi& edgeSlotMap, double smallDoubleArea, FaceRecords& records)
{
    const Eigen::Index faceCount = F.rows();
    ResizeOnHugePages(records.corners, std::size_t(faceCount));
    ResizeOnHugePages(records.records, std::size_t(faceCount));
    ParallelRows(
        faceCount,
        [&](Eigen::Index f)
        {
            FaceCorners& corners = records.corners[std::size_t(f)];
            FaceRecord& record = records.records[std::size_t(f)];
            double* rows[3] = {corners.a, corners.b, corners.c};
            for (int k = 0; k < 3; ++k)
            {
                for (int x = 0; x < 3; ++x)
                {
                    rows[k][x] = V(F(f, k), x);
                }
                record.normal[k] = faceNormals(f, k);
                record.vertices[k] = F(f, k);
                // The map holds all first edges, then all second, then all third: with 10 faces,
                // edge 2 of face 3 is entry 23.
                record.edges[k] = edgeSlotMap(k * faceCount + f);
            }
            // Strictly greater, so an area equal to the limit is not well sized.
            record.wellSized =
                GetDoubleAreaFromCorners(V.row(F(f, 0)), V.row(F(f, 1)), V.row(F(f, 2))) > smallDoubleArea;
        },
        1024);
}

} // namespace Zantiv::Geometry
