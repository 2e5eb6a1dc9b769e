#include "Geometry/Native/PerElementMap.h"
#include "Geometry/Native/SingleValue.h"
#include "Geometry/Native/SurfaceBitmap.h"

#include "Tests/Support/CheckRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace MapTests
{

using namespace Zantiv::Geometry;
using Zantiv::Testing::CheckRecorder;

template <typename T>
std::vector<T> Sequence(std::size_t count)
{
    std::vector<T> values(count);
    std::iota(values.begin(), values.end(), T(0));
    return values;
}

TEST(Maps, StructureAndDataTypesFollowTheClass)
{
    struct Row
    {
        const IMap& map;
        MapStructureType structure;
        MapDataType dataType;
    };
    const SingleValue<float> singleFloat;
    const SingleValue<std::int32_t> singleInt;
    const PerElementMap<float> elementFloat;
    const PerElementMap<std::int32_t> elementInt;
    const SurfaceBitmap<float> bitmapFloat;
    const SurfaceBitmap<std::int32_t> bitmapInt;
    for (const Row& row : {Row{singleFloat, MapStructureType_SingleValue, MapDataType_Float},
                           Row{singleInt, MapStructureType_SingleValue, MapDataType_Integer},
                           Row{elementFloat, MapStructureType_PerElement, MapDataType_Float},
                           Row{elementInt, MapStructureType_PerElement, MapDataType_Integer},
                           Row{bitmapFloat, MapStructureType_Surface, MapDataType_Float},
                           Row{bitmapInt, MapStructureType_Surface, MapDataType_Integer}})
    {
        EXPECT_EQ(row.map.GetType(), row.structure);
        EXPECT_EQ(row.map.GetDataType(), row.dataType);
        EXPECT_EQ(row.map.GetMapType(), 0);
        EXPECT_EQ(row.map.GetComponentCount(), 0);
    }
}

TEST(Maps, SingleValueHoldsOneTuple)
{
    SingleValue<float> map;
    map.SetMapType(303);
    const float values[6] = {1, 2, 3, 4, 5, 6};
    map.Initialize(6, values);
    EXPECT_EQ(map.GetMapType(), 303);
    EXPECT_EQ(map.GetComponentCount(), 6);
    EXPECT_EQ(std::vector<float>(map.GetValue(), map.GetValue() + 6), std::vector<float>(values, values + 6));

    const float other[6] = {9, 8, 7, 6, 5, 4};
    map.SetValue(other);
    EXPECT_EQ(map.GetValue()[5], 4.0f);

    CheckRecorder checks;
    map.SetValue(nullptr);
    EXPECT_EQ(checks.LastCondition(), "values != nullptr");
    EXPECT_EQ(map.GetValue()[0], 9.0f);
}

TEST(Maps, PerElementMapAddressesElements)
{
    PerElementMap<std::int32_t> map;
    const std::vector<std::int32_t> values = Sequence<std::int32_t>(12);
    map.Initialize(4, 3, values.data());
    EXPECT_EQ(map.GetElementCount(), 4);
    ASSERT_NE(map.GetValue(3), nullptr);
    EXPECT_EQ(map.GetValue(3), map.GetValue(0) + 9);
    EXPECT_EQ(*map.GetValue(3), 9);
    EXPECT_EQ(map.GetValue(4), nullptr);

    const std::int32_t tuple[3] = {-1, -2, -3};
    map.SetValue(1, tuple);
    EXPECT_EQ(map.GetValues()[5], -3);

    // Growing keeps what was there and adds zeros.
    map.Initialize(6, 3, nullptr);
    EXPECT_EQ(map.GetElementCount(), 6);
    EXPECT_EQ(map.GetValues()[11], 11);
    EXPECT_EQ(map.GetValues()[17], 0);
}

TEST(Maps, PerElementMapRefusesElementsItDoesNotHold)
{
    PerElementMap<float> map;
    EXPECT_EQ(map.GetElementCount(), 0);
    EXPECT_EQ(map.GetValue(0), nullptr);

    map.Initialize(2, 2, nullptr);
    const std::vector<float> before = map.GetValues();
    const float tuple[2] = {5, 6};
    CheckRecorder checks;
    map.SetValue(2, tuple);
    map.SetValue(std::numeric_limits<std::uint32_t>::max(), tuple);
    map.SetValue(0, nullptr);
    EXPECT_EQ(checks.Count(), 3u);
    EXPECT_EQ(map.GetValues(), before);
}

TEST(Maps, SurfaceBitmapAddressesTexelsByTruncation)
{
    SurfaceBitmap<float> map;
    map.Initialize(5, 4, 2, nullptr);
    struct Row
    {
        float u, v;
        std::ptrdiff_t index;
    };
    for (const Row& row : {Row{1, 1, 38}, Row{0.5f, 0.5f, 14}, Row{0, 0, 0}, Row{0.99f, 0, 6}, Row{0, 0.34f, 10},
                           // Coordinates outside [0, 1] are clamped to the border texels.
                           Row{-0.5f, 0.5f, 10}, Row{1.5f, 1.5f, 38}, Row{0.5f, -3.0f, 4}})
    {
        EXPECT_EQ(map.GetValue(Vector2(row.u, row.v)) - map.GetData(), row.index) << row.u << ", " << row.v;
    }

    SurfaceBitmap<std::int32_t> small;
    small.Initialize(4, 3, 1, nullptr);
    EXPECT_EQ(small.GetValue(Vector2(1, 1)) - small.GetData(), 11);
    EXPECT_EQ(small.GetValue(Vector2(0.5f, 0.5f)) - small.GetData(), 5);
    const std::int32_t pixel[2] = {3, 2};
    const Vector2 uv = small.GetTextureCoordinate(pixel);
    EXPECT_EQ(uv.x(), 1.0f);
    EXPECT_EQ(uv.y(), 1.0f);
}

TEST(Maps, SurfaceBitmapRefusesNaNAndEmptyBitmaps)
{
    SurfaceBitmap<float> empty;
    EXPECT_EQ(empty.GetValue(Vector2(0.5f, 0.5f)), nullptr);

    SurfaceBitmap<float> map;
    map.Initialize(3, 3, 1, nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CheckRecorder checks;
    EXPECT_EQ(map.GetValue(Vector2(nan, 0.5f)), nullptr);
    const float one = 1.0f;
    map.SetValue(Vector2(0.5f, nan), &one);
    EXPECT_EQ(checks.Count(), 2u);
    for (const float value : map.GetValues())
    {
        EXPECT_EQ(value, 0.0f);
    }

    map.SetValue(Vector2(0.5f, 0.5f), &one);
    EXPECT_EQ(map.GetValues()[4], 1.0f);
    map.Clear();
    EXPECT_EQ(map.GetValues()[4], 0.0f);

    // One texel wide: its coordinate is 0 instead of a division by zero.
    SurfaceBitmap<float> column;
    column.Initialize(1, 4, 1, nullptr);
    const std::int32_t pixel[2] = {0, 3};
    EXPECT_EQ(column.GetTextureCoordinate(pixel).x(), 0.0f);
    EXPECT_EQ(column.GetTextureCoordinate(pixel).y(), 1.0f);
}

} // namespace MapTests
