/*
 * Checks how a parameter definition holds its default value and enumeration entries, and how it
 * turns text into typed values. The overload of GetValue is chosen by the type of the output
 * argument. Failure takes two forms, so callers need to handle both: a false result for text that
 * doesn't fit, and an exception for numbers out of range or malformed array elements. Single
 * values keep their old content on failure, while arrays may be partly replaced.
 */
#include "Core/ParameterDefinition.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Zantiv::Core
{
namespace ParameterDefinitionTests
{

namespace
{

// Returns a reference into the shared test definition, not a copy. The index must be valid: a
// negative one would turn into a huge unsigned number in the cast.
const ParameterDefinition& Parameter(int index)
{
    return Tests::GetTestOperatorDefinition().GetParameterDefinition(static_cast<std::uint32_t>(index));
}

TEST(ParameterDefinition, EnumerationFormHasEntriesAndIntDefault)
{
    // Passing entries makes this an int parameter with kind None; the default stays a plain number
    // and is not converted to an entry's text.
    const ParameterDefinition definition("mode", 2, {L"A", L"B", L"C"});
    EXPECT_EQ(definition.GetType(), ParameterType_Int);
    EXPECT_EQ(definition.kind, ParameterKind_None);
    EXPECT_EQ(definition.defaultValue.GetInt(), 2);
    EXPECT_EQ(definition.valueEnumerationEntries, (std::vector<std::wstring>{L"A", L"B", L"C"}));

    const ParameterDefinition copy = definition;
    EXPECT_EQ(copy.valueEnumerationEntries, definition.valueEnumerationEntries);
    EXPECT_STREQ(copy.name, "mode");
}

TEST(ParameterDefinition, TextValuesKeepAbsenceApartFromEmptiness)
{
    // The cast selects the wide-text constructor for a null argument. Null has to survive as null
    // and not become an empty text.
    EXPECT_EQ(ParameterValue(static_cast<const wchar_t*>(nullptr)).GetString(), nullptr);
    const ParameterValue empty(L"");
    ASSERT_NE(empty.GetString(), nullptr);
    EXPECT_STREQ(empty.GetString(), L"");
    // The temporary lives until the end of the full expression, just long enough for the
    // comparison; the pointer must not be kept beyond it.
    EXPECT_STREQ(ParameterValue(std::wstring(L"moved")).GetString(), L"moved");
}

TEST(ParameterDefinition, IntegerAndEnumerationTexts)
{
    const ParameterDefinition& count = Parameter(Tests::TestParameter_Count);
    const ParameterDefinition& mode = Parameter(Tests::TestParameter_Mode);
    int value = -99;
    // Leading white space is accepted before a number.
    EXPECT_TRUE(count.GetValue(L" -42", value));
    EXPECT_EQ(value, -42);
    EXPECT_FALSE(count.GetValue(L"forty", value));
    EXPECT_EQ(value, -42);
    // Above 2147483647, so it doesn't fit an int. This throws, whereas text that is no number at
    // all returns false.
    EXPECT_THROW(count.GetValue(L"3000000000", value), std::out_of_range);

    EXPECT_TRUE(mode.GetValue(L"Random", value));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(mode.GetValue(L"random", value)); // case-sensitive
    // Entries are compared as whole texts, so one trailing space is enough to miss. A null text is
    // a failure too, not a crash, and value keeps the 2 from the last match.
    EXPECT_FALSE(mode.GetValue(L"Smooth ", value));
    EXPECT_FALSE(mode.GetValue(nullptr, value));
    EXPECT_EQ(value, 2);
}

TEST(ParameterDefinition, FloatAndVectorTexts)
{
    const ParameterDefinition& length = Parameter(Tests::TestParameter_Length);
    float value = 0.0f;
    EXPECT_TRUE(length.GetValue(L"2.5", value));
    EXPECT_EQ(value, 2.5f);
    // Empty text is no number and fails here, while the array overloads accept it as an array
    // without elements.
    EXPECT_FALSE(length.GetValue(L"", value));
    EXPECT_THROW(length.GetValue(L"1e999", value), std::out_of_range);

    const ParameterDefinition& offset = Parameter(Tests::TestParameter_Offset);
    Vector3 vector(9.0f, 9.0f, 9.0f);
    EXPECT_TRUE(offset.GetValue(L"1 2 3", vector));
    EXPECT_EQ(vector, Vector3(1.0f, 2.0f, 3.0f));
    // Two or four numbers are reported and leave the vector unchanged.
    EXPECT_FALSE(offset.GetValue(L"4 5", vector));
    EXPECT_FALSE(offset.GetValue(L"4 5 6 7", vector));
    // The 4 is readable, yet nothing of it may reach the vector: the components are stored only
    // once all three are known to be good.
    EXPECT_FALSE(offset.GetValue(L"4 x 6", vector));
    EXPECT_EQ(vector, Vector3(1.0f, 2.0f, 3.0f));
}

TEST(ParameterDefinition, ArrayTexts)
{
    const ParameterDefinition& points = Parameter(Tests::TestParameter_Points);
    std::vector<float> floats{1.0f};
    std::vector<int> ints{1};
    std::vector<Vector3> vectors{Vector3(1.0f, 1.0f, 1.0f)};
    // One definition serves all three element types. The vectors start filled, so success must
    // also mean that old content was removed.
    EXPECT_TRUE(points.GetValue(L"", floats));
    EXPECT_TRUE(points.GetValue(L"", ints));
    EXPECT_TRUE(points.GetValue(L"", vectors));
    EXPECT_TRUE(floats.empty() && ints.empty() && vectors.empty());

    EXPECT_TRUE(points.GetValue(L"1 2 3 4 5 6", vectors));
    EXPECT_EQ(vectors, (std::vector<Vector3>{Vector3(1.0f, 2.0f, 3.0f), Vector3(4.0f, 5.0f, 6.0f)}));
    // A trailing incomplete group is dropped and reported as a failed value.
    EXPECT_FALSE(points.GetValue(L"1 2 3 4", vectors));
    EXPECT_EQ(vectors, std::vector<Vector3>{Vector3(1.0f, 2.0f, 3.0f)});

    EXPECT_TRUE(points.GetValue(L"-1 0 7", ints));
    EXPECT_EQ(ints, (std::vector<int>{-1, 0, 7}));
    // A single space separates elements, so a doubled one leaves an empty element between 1 and 2.
    // A bad element throws here, unlike in the scalar and vector overloads, which return false.
    EXPECT_THROW(points.GetValue(L"1  2", floats), std::invalid_argument);
    EXPECT_THROW(points.GetValue(L"1 x", ints), std::invalid_argument);
}

} // namespace

} // namespace ParameterDefinitionTests
} // namespace Zantiv::Core
