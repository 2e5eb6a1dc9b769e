/*
 * Exercises a parameter container in memory: default values, change notifications, absent texts,
 * array resizing and copying between containers. Values go in through typed setters addressed by
 * parameter index and come back through getters that fill a caller's variable. CountingContainer
 * tallies notifications per index, which shows which setters compare with the stored value first
 * and which notify regardless. Copying matches parameters by name and is narrowed by include and
 * exclude sets, where a null set means no restriction. Using a parameter as the wrong type raises
 * std::logic_error.
 */
#include "Core/ParameterContainer.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Zantiv::Core
{
namespace ParameterContainerTests
{

namespace
{

using namespace Tests;

TEST(ParameterContainer, StartsAtTheDefaults)
{
    const ParameterContainer container(GetTestOperatorDefinition());
    // Numbers, vector and array start with values other than the expected defaults, so a getter
    // that left its argument untouched would be noticed.
    int count = 0;
    container.GetInt(TestParameter_Count, count);
    EXPECT_EQ(count, 10);
    float amount = 0.0f;
    container.GetFloat(TestParameter_Amount, amount);
    EXPECT_EQ(amount, 0.5f);
    const wchar_t* label = nullptr;
    container.GetString(TestParameter_Label, label);
    EXPECT_STREQ(label, L"default");
    Vector3 offset(1.0f, 1.0f, 1.0f);
    container.GetVector3(TestParameter_Offset, offset);
    EXPECT_EQ(offset, Vector3(0.0f, 0.0f, 0.0f));
    std::vector<float> curve{1.0f};
    container.GetFloatArray(TestParameter_Curve, curve);
    EXPECT_TRUE(curve.empty());

    EXPECT_EQ(container.GetParameterIndex("amount"), TestParameter_Amount);
    // Names are matched with case. An unknown, empty or null name yields -1 and does not throw, so
    // callers must test for it before using the index.
    EXPECT_EQ(container.GetParameterIndex("Amount"), -1);
    EXPECT_EQ(container.GetParameterIndex(""), -1);
    EXPECT_EQ(container.GetParameterIndex(nullptr), -1);
    EXPECT_FALSE(container.IsReserved());
}

TEST(ParameterContainer, NotifiesWhenAValueIsStored)
{
    CountingContainer container;
    container.SetInt(TestParameter_Count, 10); // the stored value: no notification
    container.SetInt(TestParameter_Count, 11);
    // 0.5 is the default already stored, so this call leaves the count at 0.
    container.SetFloat(TestParameter_Amount, 0.5f);
    container.SetFloat(TestParameter_Length, std::numeric_limits<float>::quiet_NaN());
    container.SetFloat(TestParameter_Length, std::numeric_limits<float>::quiet_NaN()); // NaN always differs
    // The flag starts out false, so of these two calls only the second changes anything, giving a
    // total of 1.
    container.SetBool(TestParameter_Enabled, false);
    container.SetBool(TestParameter_Enabled, true);
    container.SetString(TestParameter_Label, L"default"); // texts always notify
    // Vectors and arrays notify even when the new value equals the old one: the zero vector and
    // the empty span both match what is stored, yet each counts once.
    container.SetVector3(TestParameter_Offset, Vector3(0.0f, 0.0f, 0.0f));
    container.SetFloatArray(TestParameter_Curve, Span<const float>());
    EXPECT_EQ(container.changes[TestParameter_Count], 1);
    EXPECT_EQ(container.changes[TestParameter_Amount], 0);
    EXPECT_EQ(container.changes[TestParameter_Length], 2);
    EXPECT_EQ(container.changes[TestParameter_Enabled], 1);
    EXPECT_EQ(container.changes[TestParameter_Label], 1);
    EXPECT_EQ(container.changes[TestParameter_Offset], 1);
    EXPECT_EQ(container.changes[TestParameter_Curve], 1);

    // Resizing and clearing are the owner's direct access: no notification.
    container.ResizeParameterArray(TestParameter_Curve, 3);
    container.ClearParameterArrays(TestParameter_Curve);
    EXPECT_EQ(container.changes[TestParameter_Curve], 1);
}

TEST(ParameterContainer, TextsMayBeAbsentOrEmpty)
{
    ParameterContainer container(GetTestOperatorDefinition());
    // A non-null start value proves that the null read below was written by the getter.
    const wchar_t* text = L"x";
    container.SetString(TestParameter_Label, nullptr);
    container.GetString(TestParameter_Label, text);
    EXPECT_EQ(text, nullptr);
    // An empty text is stored as a text of its own and must not collapse into null; readers may
    // rely on the difference.
    container.SetString(TestParameter_Label, L"");
    container.GetString(TestParameter_Label, text);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, L"");

    // Defaults come back through the setters.
    CountingContainer counting;
    // Count goes from 10 to 3 and back to 10, which makes two notifications. The label also gets
    // two, one for null and one for the default text, while the flag gets none because
    // SetDefaultValue uses the comparing setter.
    counting.SetInt(TestParameter_Count, 3);
    counting.SetString(TestParameter_Label, nullptr);
    counting.SetDefaultValue(TestParameter_Count);
    counting.SetDefaultValue(TestParameter_Label);
    counting.SetDefaultValue(TestParameter_Enabled); // already the default
    int count = 0;
    counting.GetInt(TestParameter_Count, count);
    EXPECT_EQ(count, 10);
    counting.GetString(TestParameter_Label, text);
    EXPECT_STREQ(text, L"default");
    EXPECT_EQ(counting.changes[TestParameter_Count], 2);
    EXPECT_EQ(counting.changes[TestParameter_Label], 2);
    EXPECT_EQ(counting.changes[TestParameter_Enabled], 0);
}

TEST(ParameterContainer, ArraysResizeByTypeAndOtherTypesAreProgrammingErrors)
{
    ParameterContainer container(GetTestOperatorDefinition());
    const std::vector<std::int32_t> indices{4, 5, 6};
    container.SetIntArray(TestParameter_Indices, MakeSpan(indices));
    // Growing keeps the existing elements and fills the rest with zeros: 4, 5, 6 becomes 4, 5, 6,
    // 0, 0. Shrinking cuts from the end.
    container.ResizeParameterArray(TestParameter_Indices, 5);
    std::vector<std::int32_t> read;
    container.GetIntArray(TestParameter_Indices, read);
    EXPECT_EQ(read, (std::vector<std::int32_t>{4, 5, 6, 0, 0}));
    container.ResizeParameterArray(TestParameter_Indices, 1);
    EXPECT_EQ(container.GetIntArraySpan(TestParameter_Indices).size(), 1);

    // This array was empty, so all three elements are new and have to be false. The type comes
    // from the parameter's definition, as the call itself names none.
    container.ResizeParameterArray(TestParameter_Flags, 3);
    EXPECT_EQ(container.GetBoolArray(TestParameter_Flags), (std::vector<bool>{false, false, false}));
    container.ResizeParameterArray(TestParameter_Points, 2);
    EXPECT_EQ(container.GetVector3ArraySpan(TestParameter_Points).size(), 2);
    container.ResizeParameterArray(TestParameter_Curve, 2);
    EXPECT_EQ(container.GetFloatArraySpan(TestParameter_Curve)[1], 0.0f);

    // A text counts as a scalar here, although it has a length of its own.
    for (const int index : {TestParameter_Count, TestParameter_Label})
    {
        // Written out instead of EXPECT_THROW because the message is checked as well as the type.
        // Reaching ADD_FAILURE means that nothing was thrown.
        try
        {
            container.ResizeParameterArray(index, 2);
            ADD_FAILURE() << "resized a scalar";
        }
        catch (const std::logic_error& error)
        {
            EXPECT_STREQ(error.what(), "Assert failed");
        }
    }
    // Arrays and vectors have no default that can be restored through this call, so it throws. The
    // streamed index tells which of the three failed.
    for (const int index : {TestParameter_Curve, TestParameter_Flags, TestParameter_Offset})
    {
        EXPECT_THROW(container.SetDefaultValue(index), std::logic_error) << index;
    }
}

TEST(ParameterContainer, CopiesParametersByNameAndIndexSets)
{
    ParameterContainer source(GetTestOperatorDefinition());
    const std::vector<Vector3> points{Vector3(1.0f, 2.0f, 3.0f)};
    const std::vector<float> curve{0.25f, 0.75f};
    // Each value differs from its default, so a parameter that was copied can be told from one
    // that was left alone.
    source.SetInt(TestParameter_Count, 42);
    source.SetFloat(TestParameter_Length, 3.5f);
    source.SetFloat(TestParameter_Amount, 0.125f);
    source.SetString(TestParameter_Label, nullptr);
    source.SetVector3Array(TestParameter_Points, MakeSpan(points));
    source.SetFloatArray(TestParameter_Curve, MakeSpan(curve));
    source.SetVector3(TestParameter_Offset, Vector3(7.0f, 8.0f, 9.0f));

    // Only index 1.
    HostContainer target;
    const ParameterIndexSet lengthOnly{TestParameter_Length};
    // Amount is 0.125 in the source but not in the include set, so the target must still read 0.5.
    ParameterContainer::CopyParameters(source, target, GetTestOperatorDefinition(), &lengthOnly, nullptr);
    float length = 0.0f, amount = 0.0f;
    target.GetFloat(TestParameter_Length, length);
    target.GetFloat(TestParameter_Amount, amount);
    EXPECT_EQ(length, 3.5f);
    EXPECT_EQ(amount, 0.5f);

    // Everything except the bool array (which has no copy) into a host that hides "amount".
    HostContainer hiding({"amount"});
    // Needed for the call to succeed: with a null include set the bool array would be selected
    // too, and copying one throws, as the end of this test shows.
    const ParameterIndexSet noFlags{TestParameter_Flags};
    ParameterContainer::CopyParameters(source, hiding, GetTestOperatorDefinition(), nullptr, &noFlags);
    int count = 0;
    hiding.GetInt(TestParameter_Count, count);
    EXPECT_EQ(count, 42);
    // The lookup by name fails in this host, so the copy passes over the parameter without an
    // error. Reading by index still works and returns the default.
    hiding.GetFloat(TestParameter_Amount, amount);
    EXPECT_EQ(amount, 0.5f);
    const wchar_t* label = L"x";
    // Null replaces the default text, so absence is copied like any other value.
    hiding.GetString(TestParameter_Label, label);
    EXPECT_EQ(label, nullptr);
    std::vector<Vector3> readPoints;
    hiding.GetVector3Array(TestParameter_Points, readPoints);
    EXPECT_EQ(readPoints, points);
    Vector3 offset;
    hiding.GetVector3(TestParameter_Offset, offset);
    EXPECT_EQ(offset, Vector3(7.0f, 8.0f, 9.0f));

    // An empty include set copies nothing, in contrast to the null pointer above. Since count
    // still holds 42 from the previous read, the 10 must come from this container.
    const ParameterIndexSet empty;
    HostContainer untouched;
    ParameterContainer::CopyParameters(source, untouched, GetTestOperatorDefinition(), &empty, nullptr);
    untouched.GetInt(TestParameter_Count, count);
    EXPECT_EQ(count, 10);

    EXPECT_THROW(ParameterContainer::CopyParameter(source, target, "flags", ParameterType_BoolArray), std::logic_error);
    // The same unsupported type does not throw here, because a name that isn't found ends the copy
    // before the type matters.
    EXPECT_NO_THROW(ParameterContainer::CopyParameter(source, target, "nothing", ParameterType_BoolArray));
}

} // namespace

} // namespace ParameterContainerTests
} // namespace Zantiv::Core
