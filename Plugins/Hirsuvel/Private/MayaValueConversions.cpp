// Conversions between the host's value types and the hair's vectors and frames.
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"

namespace Zantiv
{
namespace Plugins
{
namespace Autodesk
{
namespace Maya
{

Geometry::Matrix<3, 1, float> ToVector3(const MPoint& point)
{
    return Geometry::Matrix<3, 1, float>(float(point.x), float(point.y), float(point.z));
}

MPoint ToMPoint(const Geometry::Matrix<3, 1, float>& vector)
{
    return MPoint(double(vector[0]), double(vector[1]), double(vector[2]), 1.0);
}

Geometry::Matrix<3, 4, float> ToXform3(const MMatrix& matrix)
{
    Geometry::Matrix<3, 4, float> transform;
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 3; ++row)
        {
            transform(row, column) = float(matrix(unsigned(column), unsigned(row)));
        }
    }
    return transform;
}

MMatrix ToMMatrix(const Geometry::Matrix<3, 4, float>& transform)
{
    MMatrix matrix;
    for (unsigned row = 0; row < 4; ++row)
    {
        for (unsigned column = 0; column < 3; ++column)
        {
            matrix(row, column) = double(transform(int(column), int(row)));
        }
        matrix(row, 3) = row == 3 ? 1.0 : 0.0;
    }
    return matrix;
}

MBoundingBox ToMBoundingBox(const Geometry::Box<3, float>& box)
{
    constexpr double margin = 1e-5;
    const MPoint min(double(box.min()[0]) - margin, double(box.min()[1]) - margin, double(box.min()[2]) - margin);
    const MPoint max(double(box.max()[0]) + margin, double(box.max()[1]) + margin, double(box.max()[2]) + margin);
    return MBoundingBox(min, max);
}

Geometry::Box<3, float> ToBox3(const MBoundingBox& box)
{
    const MPoint min = box.min();
    const MPoint max = box.max();
    return Geometry::Box<3, float>(Geometry::Matrix<3, 1, float>(float(min.x), float(min.y), float(min.z)),
                                   Geometry::Matrix<3, 1, float>(float(max.x), float(max.y), float(max.z)));
}

} // namespace Maya
} // namespace Autodesk
} // namespace Plugins
} // namespace Zantiv
