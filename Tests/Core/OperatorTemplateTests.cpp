#include "Core/OperatorTemplate.h"

#include "CoreTestSupport.h"
#include "Geometry/Native/PolygonMesh.h"
#include "Geometry/Native/PolylineMesh.h"
#include "Geometry/Native/SplineMesh.h"
#include "LogCapture.h"
#include "NativeTools/StringTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Zantiv::Core
{
namespace OperatorTemplateTests
{

namespace
{

using namespace Tests;

std::vector<std::pair<std::string, std::wstring>> Pairs(const OperatorTemplate& operatorTemplate)
{
    std::vector<std::pair<std::string, std::wstring>> pairs;
    for (const TemplateParameter& parameter : operatorTemplate.parameters)
    {
        pairs.emplace_back(parameter.name, parameter.value);
    }
    return pairs;
}

OperatorTemplate TestTemplate(std::vector<TemplateParameter> parameters)
{
    OperatorTemplate operatorTemplate;
    operatorTemplate.type = OperatorType_Test;
    operatorTemplate.parameters = std::move(parameters);
    return operatorTemplate;
}

float GetFloat(const IParameterContainer& container, int index)
{
    float value = 0.0f;
    container.GetFloat(index, value);
    return value;
}

int GetInt(const IParameterContainer& container, int index)
{
    int value = 0;
    container.GetInt(index, value);
    return value;
}

TEST(OperatorTemplate, FormatFloatKeepsTheFixedFormAndSmallMagnitudes)
{
    struct Case
    {
        float value;
        const wchar_t* text;
    };
    const Case cases[] = {
        {1.5f, L"1.5"},
        {2.0f, L"2"},
        {-0.25f, L"-0.25"},
        {-0.0f, L"-0"},
        {0.0f, L"0"},
        {100.0f, L"100"},
        {123.456789f, L"123.456787"},
        {0.001f, L"0.001"},
        {0.0015f, L"0.0015"},
        {1e10f, L"10000000000"},
        // Six decimals would write these as 0 or with fewer than three digits.
        {1e-7f, L"1e-07"},
        {-3e-9f, L"-3e-09"},
        {0.000123456f, L"0.000123456"},
        {0.0005f, L"0.0005"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(OperatorTemplate::FormatFloat(c.value), c.text) << c.value;
    }
    for (const float value : {1e-7f, 2.5e-6f, -7.77e-5f, 0.000999f, 1e-30f, std::numeric_limits<float>::denorm_min()})
    {
        const double back = StringToDouble(ToNarrowString(std::wstring_view(OperatorTemplate::FormatFloat(value))));
        EXPECT_NEAR(back / value, 1.0, 1e-5) << value;
    }
}

TEST(OperatorTemplate, CapturesValuesThatDifferFromTheDefaults)
{
    ParameterContainer container(GetTestOperatorDefinition());
    const std::vector<std::int32_t> indices{1, 2};
    const std::vector<float> curve{0.0f, 0.5f};
    const std::vector<Vector3> points{Vector3(1.0f, 2.0f, 3.0f)};
    container.SetInt(TestParameter_Count, 20);
    container.SetFloat(TestParameter_Length, 2.5f);
    container.SetInt(TestParameter_Mode, 1);
    container.SetBool(TestParameter_Enabled, true);
    container.SetString(TestParameter_Label, L"hello");
    container.SetVector3(TestParameter_Offset, Vector3(1.0f, 0.0f, -2.0f));
    container.SetIntArray(TestParameter_Indices, Span<const std::int32_t>(indices.data(), 2));
    container.SetFloatArray(TestParameter_Curve, Span<const float>(curve.data(), 2));
    container.SetVector3Array(TestParameter_Points, Span<const Vector3>(points.data(), 1));
    container.ResizeParameterArray(TestParameter_Flags, 4);

    OperatorTemplate operatorTemplate = TestTemplate({});
    ASSERT_TRUE(operatorTemplate.GetParameterValues(container, GetTestLibrary(), 1.0f));
    const std::vector<std::pair<std::string, std::wstring>> expected{
        {"count", L"20"},      {"length", L"2.5"},  {"mode", L"Smooth"}, {"enabled", L"true"}, {"label", L"hello"},
        {"offset", L"1 0 -2"}, {"indices", L"1 2"}, {"curve", L"0 0.5"}, {"points", L"1 2 3"},
    };
    EXPECT_EQ(Pairs(operatorTemplate), expected);

    // Distances are stored in the capture factor's unit; an integer distance is truncated, and a distance that
    // only scaling moved off its default is stored.
    OperatorTemplate scaled = TestTemplate({});
    container.SetInt(TestParameter_Steps, 3);
    ASSERT_TRUE(scaled.GetParameterValues(container, GetTestLibrary(), 2.5f));
    const auto pairs = Pairs(scaled);
    EXPECT_NE(std::find(pairs.begin(), pairs.end(), std::make_pair(std::string("length"), std::wstring(L"6.25"))),
              pairs.end());
    EXPECT_NE(std::find(pairs.begin(), pairs.end(), std::make_pair(std::string("offset"), std::wstring(L"2.5 0 -5"))),
              pairs.end());
    EXPECT_NE(std::find(pairs.begin(), pairs.end(), std::make_pair(std::string("steps"), std::wstring(L"7"))),
              pairs.end());
    EXPECT_NE(std::find(pairs.begin(), pairs.end(), std::make_pair(std::string("count"), std::wstring(L"20"))),
              pairs.end());
}

TEST(OperatorTemplate, CaptureSkipsHiddenParametersAndRefusesBadEnumerations)
{
    const LogCapture log;
    HostContainer host({"amount"});
    OperatorTemplate operatorTemplate = TestTemplate({});
    EXPECT_TRUE(operatorTemplate.GetParameterValues(host, GetTestLibrary(), 1.0f));
    EXPECT_TRUE(log.HasError("Parameter amount is not exported for grooms"));
    EXPECT_TRUE(operatorTemplate.parameters.empty());

    host.SetInt(TestParameter_Count, 11);
    host.SetInt(TestParameter_Mode, 3);
    OperatorTemplate bad = TestTemplate({});
    EXPECT_FALSE(bad.GetParameterValues(host, GetTestLibrary(), 1.0f));
    EXPECT_EQ(Pairs(bad), (std::vector<std::pair<std::string, std::wstring>>{{"count", L"11"}}));

    OperatorTemplate unknown;
    unknown.type = 555;
    EXPECT_FALSE(unknown.GetParameterValues(host, GetTestLibrary(), 1.0f));
}

TEST(OperatorTemplate, ApplyScalesDistancesAndCounts)
{
    struct Case
    {
        float distanceFactor;
        float detailFactor;
        std::vector<TemplateParameter> stored;
        float length;
        int count;
        int steps;
        float amount;
        Vector3 offset;
        int seed;
    };
    // Before each case: length 4, count 99, steps 9, amount 0.9, offset (1, 1, 1), seed 123.
    const Case cases[] = {
        // Both factors 1: stored values as they are, everything else keeps the container's values.
        {1.0f, 1.0f, {{"length", L"2.5"}}, 2.5f, 99, 9, 0.9f, Vector3(1.0f, 1.0f, 1.0f), 123},
        // Within 1e-6 of 1 counts as 1.
        {1.0000005f, 0.9999995f, {}, 4.0f, 99, 9, 0.9f, Vector3(1.0f, 1.0f, 1.0f), 123},
        // A distance factor: every parameter with a kind first gets its default, rescaled.
        {0.1f, 1.0f, {{"length", L"2.5"}}, 0.25f, 10, 0, 0.5f, Vector3(0.0f, 0.0f, 0.0f), 7},
        {0.5f, 1.0f, {{"steps", L"3"}, {"offset", L"1 2 3"}}, 0.5f, 10, 1, 0.5f, Vector3(0.5f, 1.0f, 1.5f), 7},
        // A detail factor multiplies counts, stored or default.
        {1.0f, 2.0f, {}, 1.0f, 20, 3, 0.5f, Vector3(0.0f, 0.0f, 0.0f), 7},
        {1.0f, 3.0f, {{"count", L"7"}, {"amount", L"0.25"}}, 1.0f, 21, 3, 0.25f, Vector3(0.0f, 0.0f, 0.0f), 7},
        {2.0f, 0.5f, {{"count", L"7"}, {"steps", L"-3"}}, 2.0f, 3, -6, 0.5f, Vector3(0.0f, 0.0f, 0.0f), 7},
    };
    for (const Case& c : cases)
    {
        ParameterContainer container(GetTestOperatorDefinition());
        container.SetFloat(TestParameter_Length, 4.0f);
        container.SetInt(TestParameter_Count, 99);
        container.SetInt(TestParameter_Steps, 9);
        container.SetFloat(TestParameter_Amount, 0.9f);
        container.SetVector3(TestParameter_Offset, Vector3(1.0f, 1.0f, 1.0f));
        container.SetInt(TestParameter_Seed, 123);
        const OperatorTemplate operatorTemplate = TestTemplate(c.stored);
        ASSERT_TRUE(operatorTemplate.SetParameterValues(container, GetTestLibrary(), c.distanceFactor, c.detailFactor));
        const std::string label = std::to_string(c.distanceFactor) + " " + std::to_string(c.detailFactor);
        EXPECT_FLOAT_EQ(GetFloat(container, TestParameter_Length), c.length) << label;
        EXPECT_EQ(GetInt(container, TestParameter_Count), c.count) << label;
        EXPECT_EQ(GetInt(container, TestParameter_Steps), c.steps) << label;
        EXPECT_FLOAT_EQ(GetFloat(container, TestParameter_Amount), c.amount) << label;
        Vector3 offset;
        container.GetVector3(TestParameter_Offset, offset);
        EXPECT_EQ(offset, c.offset) << label;
        EXPECT_EQ(GetInt(container, TestParameter_Seed), c.seed) << label;
    }
}

TEST(OperatorTemplate, CaptureAndApplyRoundTrip)
{
    ParameterContainer source(GetTestOperatorDefinition());
    const std::vector<Vector3> points{Vector3(1.0f, 2.0f, 3.0f), Vector3(-4.0f, 0.5f, 1e-7f)};
    source.SetFloat(TestParameter_Length, 0.0000003f);
    source.SetInt(TestParameter_Mode, 2);
    source.SetString(TestParameter_Label, L"a label longer than twenty characters");
    source.SetVector3Array(TestParameter_Points, Span<const Vector3>(points.data(), 2));
    source.SetBool(TestParameter_Enabled, true);

    OperatorTemplate operatorTemplate = TestTemplate({});
    ASSERT_TRUE(operatorTemplate.GetParameterValues(source, GetTestLibrary(), 1.0f));
    operatorTemplate.parameters.push_back({"name", L"ignored"});

    HostContainer target;
    ASSERT_TRUE(operatorTemplate.SetParameterValues(target, GetTestLibrary(), 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(GetFloat(target, TestParameter_Length), 0.0000003f);
    EXPECT_EQ(GetInt(target, TestParameter_Mode), 2);
    const wchar_t* label = nullptr;
    target.GetString(TestParameter_Label, label);
    EXPECT_STREQ(label, L"a label longer than twenty characters");
    std::vector<Vector3> readPoints;
    target.GetVector3Array(TestParameter_Points, readPoints);
    ASSERT_EQ(readPoints.size(), 2u);
    EXPECT_EQ(readPoints[0], points[0]);
    EXPECT_FLOAT_EQ(readPoints[1][2], 1e-7f);
    bool enabled = false;
    target.GetBool(TestParameter_Enabled, enabled);
    EXPECT_TRUE(enabled);
}

TEST(OperatorTemplate, BadTextsFailThatValueOnlyAndNameIt)
{
    const LogCapture log;
    ParameterContainer container(GetTestOperatorDefinition());
    const OperatorTemplate operatorTemplate = TestTemplate({
        {"count", L"ten"},
        {"length", L"1e999"},
        {"mode", L"smooth"},
        {"curve", L"0 1  2"},
        {"indices", L"1 99999999999"},
        {"offset", L"1 2"},
        {"points", L"1 2 3 4"},
        {"amount", L"0.25"},
        {"label", L"kept"},
        {"enabled", L"TRUE"},
    });
    bool result = true;
    EXPECT_NO_THROW(result = operatorTemplate.SetParameterValues(container, GetTestLibrary(), 1.0f, 1.0f));
    EXPECT_FALSE(result);
    EXPECT_EQ(GetInt(container, TestParameter_Count), 10);
    EXPECT_EQ(GetFloat(container, TestParameter_Length), 1.0f);
    EXPECT_EQ(GetInt(container, TestParameter_Mode), 0);
    EXPECT_EQ(GetFloat(container, TestParameter_Amount), 0.25f);
    const wchar_t* label = nullptr;
    container.GetString(TestParameter_Label, label);
    EXPECT_STREQ(label, L"kept");
    bool enabled = true;
    container.GetBool(TestParameter_Enabled, enabled);
    EXPECT_FALSE(enabled); // only "true" is true
    for (const char* text :
         {"\"ten\"", "\"1e999\"", "\"smooth\"", "\"0 1  2\"", "\"1 99999999999\"", "\"1 2\"", "\"1 2 3 4\""})
    {
        EXPECT_TRUE(log.HasError(text)) << text;
    }
}

TEST(OperatorTemplate, ApplyStopsAtParametersTheContainerLacks)
{
    HostContainer host({"amount"});
    host.SetFloat(TestParameter_Length, 3.0f);
    // A stored value of a hidden parameter ends the operation at once.
    EXPECT_FALSE(
        TestTemplate({{"amount", L"0.1"}, {"length", L"2"}}).SetParameterValues(host, GetTestLibrary(), 1.0f, 1.0f));
    EXPECT_EQ(GetFloat(host, TestParameter_Length), 3.0f);
    // So does a hidden parameter with a kind in the default pass.
    EXPECT_FALSE(TestTemplate({}).SetParameterValues(host, GetTestLibrary(), 2.0f, 1.0f));
    // Without rescaling the hidden parameter is not needed.
    EXPECT_TRUE(TestTemplate({{"length", L"2"}}).SetParameterValues(host, GetTestLibrary(), 1.0f, 1.0f));
    EXPECT_EQ(GetFloat(host, TestParameter_Length), 2.0f);

    OperatorTemplate unknown;
    unknown.type = 555;
    EXPECT_FALSE(unknown.SetParameterValues(host, GetTestLibrary(), 1.0f, 1.0f));
}

TEST(OperatorTemplate, CopiesDuplicateMeshesAndMovesTakeThem)
{
    OperatorTemplate original;
    original.type = 10000;
    original.name = L"base";
    original.referenced = true;
    original.polygonMesh = std::make_unique<Geometry::PolygonMesh>();
    const Vector3 vertices[] = {Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f)};
    const int counts[] = {3};
    const int indices[] = {0, 1, 2};
    ASSERT_TRUE(original.polygonMesh->Set(vertices, 3, counts, 1, indices, nullptr, 0, nullptr));
    original.splineMesh = std::make_unique<Geometry::SplineMesh>();
    original.splineMesh->SetSplineCount(2);

    OperatorTemplate copy = original;
    ASSERT_NE(copy.polygonMesh, nullptr);
    EXPECT_NE(copy.polygonMesh.get(), original.polygonMesh.get());
    EXPECT_EQ(copy.polygonMesh->GetVertexCount(), 3u);
    EXPECT_EQ(copy.splineMesh->GetSplineCount(), 2u);
    EXPECT_EQ(copy.polylineMesh, nullptr);
    EXPECT_TRUE(copy.referenced);
    original.polygonMesh->SetVertex(0, Vector3(5.0f, 5.0f, 5.0f));
    EXPECT_EQ(copy.polygonMesh->GetVertex(0), Vector3(0.0f, 0.0f, 0.0f));

    Geometry::PolygonMesh* mesh = copy.polygonMesh.get();
    const OperatorTemplate moved = std::move(copy);
    EXPECT_EQ(moved.polygonMesh.get(), mesh);
    EXPECT_EQ(copy.polygonMesh, nullptr);
    EXPECT_EQ(moved.name, L"base");
}

} // namespace

} // namespace OperatorTemplateTests
} // namespace Zantiv::Core
