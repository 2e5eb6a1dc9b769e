#include "Private/Reinterpolate.h"

#include "NativeTools/Assert.h"

#include <cmath>

namespace Zantiv
{
namespace Geometry
{

void Reinterpolate(Span<const Matrix<3, 1, float>> source, std::vector<Matrix<3, 1, float>>& destination, float start,
                   float end)
{
    const int m = source.size();
    const int n = int(destination.size());
    if (m < 2 || n < 2)
    {
        ReportCheckFailure(ZANTIV_LOCATION, "src.size() >= 2 && dest.size() >= 2", nullptr);
        return;
    }
    if (m == n && end - start >= 0.99999f)
    {
        for (int k = 0; k < n; ++k)
        {
            destination[std::size_t(k)] = source[k];
        }
        return;
    }
    const float step = 1.0f / float(n - 1);
    float t = 0.0f;
    for (int k = 0; k < n; ++k)
    {
        const float e = float(m - 1) * (t * (end - start) + start);
        const int i = int(std::floor(e));
        const int i2 = i + 1 == m ? i : i + 1;
        const float fraction = e - float(i);
        destination[std::size_t(k)] = source[i] * (1.0f - fraction) + source[i2] * fraction;
        t += step;
    }
}

} // namespace Geometry
} // namespace Zantiv
