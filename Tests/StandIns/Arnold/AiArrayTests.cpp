// Typed arrays of the renderer stand-in: motion keys laid out key after key, and the refusals (a type the array
// does not hold, an index past its elements, arrays it cannot make), each reported and writing nothing.
#include <ai.h>
#include <ai/AiHost.h>

#include <gtest/gtest.h>

namespace AiArrayTests
{

TEST(AiArray, KeysFollowEachOther)
{
    ArnoldHost::Reset();
    AtArray* array = AiArrayAllocate(3, 2, AI_TYPE_VECTOR);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(AiArrayGetNumElements(array), 3u);
    EXPECT_EQ(AiArrayGetNumKeys(array), 2);
    EXPECT_EQ(AiArrayGetType(array), AI_TYPE_VECTOR);
    for (std::uint32_t i = 0; i < 6; ++i)
    {
        EXPECT_TRUE(AiArraySetVec(array, i, AtVector(float(i), 0, 0)));
    }
    EXPECT_EQ(AiArrayGetVec(array, 3).x, 3.0f) << "element 0 of key 1";
    const float values[] = {1.5f, -2.0f};
    AtArray* converted = AiArrayConvert(2, 1, AI_TYPE_FLOAT, values);
    EXPECT_EQ(AiArrayGetFlt(converted, 1), -2.0f);
    EXPECT_TRUE(ArnoldHost::Messages().empty());
    AiArrayDestroy(array);
    AiArrayDestroy(converted);
}

TEST(AiArray, RefusalsWriteNothingAndAreReported)
{
    ArnoldHost::Reset();
    AtArray* array = AiArrayAllocate(2, 1, AI_TYPE_UINT);
    ASSERT_TRUE(AiArraySetUInt(array, 1, 7u));
    struct Case
    {
        const char* what;
        bool done;
    };
    const Case cases[] = {{"an INT into UINT", AiArraySetInt(array, 0, -1)},
                          {"a FLOAT into UINT", AiArraySetFlt(array, 0, 1.0f)},
                          {"past the elements", AiArraySetUInt(array, 2, 1u)},
                          {"no array", AiArraySetUInt(nullptr, 0, 1u)}};
    for (const Case& c : cases)
    {
        EXPECT_FALSE(c.done) << c.what;
    }
    EXPECT_EQ(AiArrayGetUInt(array, 0), 0u);
    EXPECT_EQ(AiArrayGetUInt(array, 1), 7u);
    EXPECT_EQ(AiArrayGetInt(array, 1), 0) << "a get of another type gives zero";
    EXPECT_EQ(ArnoldHost::MessageTexts(ArnoldHost::Severity::Error).size(), 5u);
    EXPECT_EQ(AiArrayAllocate(1, 0, AI_TYPE_FLOAT), nullptr) << "no keys";
    EXPECT_EQ(AiArrayAllocate(1, 1, AI_TYPE_STRING), nullptr) << "strings";
    EXPECT_EQ(AiArrayAllocate(0xFFFFFFFFu, 255, AI_TYPE_MATRIX), nullptr) << "too large";
    AiArrayDestroy(array);
}

} // namespace AiArrayTests
