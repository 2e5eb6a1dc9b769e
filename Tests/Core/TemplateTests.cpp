#include "Core/Template.h"
#include "Core/TemplateObjectDefinitions.h"

#include "CoreTestSupport.h"
#include "Geometry/Native/PolygonMesh.h"
#include "Geometry/Native/PolylineMesh.h"
#include "Geometry/Native/SplineMesh.h"
#include "LogCapture.h"
#include "NativeTools/StringTools.h"
#include "Tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>

namespace Zantiv::Core
{
namespace TemplateTests
{

namespace
{

using namespace Tests;
namespace fs = std::filesystem;

using Testing::ScratchFolder;

std::string ReadFile(const std::wstring& path)
{
    std::ifstream stream(fs::path(path), std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

std::wstring Wide(const std::string& text)
{
    return ToWideString(std::string_view(text));
}

/// A stack with every kind of base object and operator content.
Template MakeFullTemplate()
{
    Template groom;
    groom.SetName(L"Fur");
    groom.SetTitle(L"Short fur \u00FCber <all> & \"more\"");
    groom.SetThumbnailPngBase64("iVBORw0KGgoAAAANSUhEUgAAAEAAAABA");

    OperatorTemplate& mesh = groom.AddOperator();
    mesh.type = OperatorType_PolygonMesh;
    mesh.name = L"baseMesh"; // base objects keep no name in files
    mesh.referenced = true;
    mesh.optional = true;
    mesh.polygonMesh = std::make_unique<Geometry::PolygonMesh>();
    const Vector3 vertices[] = {Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f), Vector3(1.0f, 1.0f, 0.0f),
                                Vector3(0.0f, 1.0f, 0.0f), Vector3(0.5f, 2.0f, -0.25f)};
    const int counts[] = {4, 3};
    const int indices[] = {0, 1, 2, 3, 3, 2, 4};
    EXPECT_TRUE(mesh.polygonMesh->Set(vertices, 5, counts, 2, indices, nullptr, 0, nullptr));

    OperatorTemplate& curves = groom.AddOperator();
    curves.type = OperatorType_Curves;
    curves.splineMesh = std::make_unique<Geometry::SplineMesh>();
    curves.splineMesh->SetSplineCount(2);
    curves.splineMesh->SetKnotCount(0, 2);
    curves.splineMesh->SetKnot(0, 0, Vector3(-1.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f));
    curves.splineMesh->SetKnot(0, 1, Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, 2.0f, 0.5f), Vector3(0.0f, 3.0f, 1.0f));
    curves.splineMesh->SetKnotCount(1, 1);
    curves.splineMesh->SetKnot(1, 0, Vector3(0.1f, 0.2f, 0.3f), Vector3(0.4f, 0.5f, 0.6f), Vector3(0.7f, 0.8f, 0.9f));

    OperatorTemplate& polylines = groom.AddOperator();
    polylines.type = OperatorType_PolylineMesh;
    polylines.polylineMesh = std::make_unique<Geometry::PolylineMesh>();
    std::vector<Vector3> points{Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, 2.0f, 0.0f),
                                Vector3(1.0f, 0.0f, 0.0f), Vector3(1.0f, 1.5f, 0.0f)};
    std::vector<int> offsets{0, 3};
    polylines.polylineMesh->Set(points, offsets);

    OperatorTemplate& sphere = groom.AddOperator();
    sphere.type = OperatorType_Sphere;
    sphere.name = L"ball";
    sphere.parameters.push_back({"radius", L"12.5"});

    OperatorTemplate& test = groom.AddOperator();
    test.type = OperatorType_Test;
    test.name = L"clump \u00E9";
    test.parameters.push_back({"count", L"20"});
    test.parameters.push_back({"label", L"nineteen characters"}); // 19: an attribute
    test.parameters.push_back({"mode", L"Smooth"});
    test.parameters.push_back({"curve", L"0 0.25 0.5 0.75 1 1.25"}); // 22: a child element, read after attributes

    groom.AddOperator().type = 101;                 // no parameters
    groom.AddOperator().type = OperatorType_Curves; // no spline mesh
    return groom;
}

void ExpectSameMeshes(const OperatorTemplate& a, const OperatorTemplate& b)
{
    ASSERT_EQ(a.polygonMesh != nullptr, b.polygonMesh != nullptr);
    if (a.polygonMesh)
    {
        ASSERT_EQ(a.polygonMesh->GetVertexCount(), b.polygonMesh->GetVertexCount());
        for (unsigned i = 0; i < a.polygonMesh->GetVertexCount(); ++i)
        {
            EXPECT_EQ(a.polygonMesh->GetVertex(i), b.polygonMesh->GetVertex(i));
        }
        unsigned faceCountA = 0, faceCountB = 0;
        const int *offsetsA = nullptr, *offsetsB = nullptr, *indicesA = nullptr, *indicesB = nullptr;
        const int *uvA = nullptr, *uvB = nullptr;
        int cornerCountA = 0, cornerCountB = 0;
        a.polygonMesh->GetFaces(faceCountA, offsetsA, indicesA, uvA, cornerCountA);
        b.polygonMesh->GetFaces(faceCountB, offsetsB, indicesB, uvB, cornerCountB);
        ASSERT_EQ(faceCountA, faceCountB);
        ASSERT_EQ(cornerCountA, cornerCountB);
        EXPECT_EQ(std::vector<int>(offsetsA, offsetsA + faceCountA), std::vector<int>(offsetsB, offsetsB + faceCountB));
        EXPECT_EQ(std::vector<int>(indicesA, indicesA + cornerCountA),
                  std::vector<int>(indicesB, indicesB + cornerCountB));
    }
    ASSERT_EQ(a.splineMesh != nullptr, b.splineMesh != nullptr);
    if (a.splineMesh)
    {
        ASSERT_EQ(a.splineMesh->GetSplineCount(), b.splineMesh->GetSplineCount());
        for (unsigned s = 0; s < a.splineMesh->GetSplineCount(); ++s)
        {
            ASSERT_EQ(a.splineMesh->GetKnotCount(s), b.splineMesh->GetKnotCount(s));
            for (unsigned k = 0; k < a.splineMesh->GetKnotCount(s); ++k)
            {
                Vector3 inA, positionA, outA, inB, positionB, outB;
                a.splineMesh->GetKnot(s, k, inA, positionA, outA);
                b.splineMesh->GetKnot(s, k, inB, positionB, outB);
                EXPECT_EQ(inA, inB);
                EXPECT_EQ(positionA, positionB);
                EXPECT_EQ(outA, outB);
            }
        }
    }
    ASSERT_EQ(a.polylineMesh != nullptr, b.polylineMesh != nullptr);
    if (a.polylineMesh)
    {
        EXPECT_EQ(a.polylineMesh->Vertices(), b.polylineMesh->Vertices());
        EXPECT_EQ(a.polylineMesh->StripOffsets(), b.polylineMesh->StripOffsets());
    }
}

void ExpectSameStack(const Template& saved, const Template& loaded)
{
    ASSERT_NE(loaded.GetName(), nullptr);
    EXPECT_STREQ(loaded.GetName(), saved.GetName());
    ASSERT_NE(loaded.GetTitle(), nullptr);
    EXPECT_STREQ(loaded.GetTitle(), saved.GetTitle());
    ASSERT_EQ(loaded.GetOperators().size(), saved.GetOperators().size());
    for (std::size_t i = 0; i < saved.GetOperators().size(); ++i)
    {
        SCOPED_TRACE(i);
        const OperatorTemplate& a = saved.GetOperators()[i];
        const OperatorTemplate& b = loaded.GetOperators()[i];
        EXPECT_EQ(a.type, b.type);
        const bool baseGeometry =
            a.type == OperatorType_PolygonMesh || a.type == OperatorType_Curves || a.type == OperatorType_PolylineMesh;
        EXPECT_EQ(baseGeometry ? std::wstring() : a.name, b.name);
        ASSERT_EQ(a.parameters.size(), b.parameters.size());
        for (std::size_t p = 0; p < a.parameters.size(); ++p)
        {
            EXPECT_EQ(a.parameters[p].name, b.parameters[p].name);
            EXPECT_EQ(a.parameters[p].value, b.parameters[p].value);
        }
        EXPECT_EQ(a.referenced, b.referenced);
        EXPECT_EQ(a.optional, b.optional);
        ExpectSameMeshes(a, b);
    }
}

TEST(Template, RoundTripsAStackThroughAFile)
{
    const ScratchFolder folder;
    const std::wstring path = folder.WideFile("groom.hvmaya");
    const Template saved = MakeFullTemplate();
    ASSERT_TRUE(saved.Save(path, GetTestLibrary()));
    EXPECT_EQ(folder.EntryCount(), 1u);

    Template loaded;
    ASSERT_TRUE(loaded.Load(path, GetTestLibrary()));
    ExpectSameStack(saved, loaded);
    EXPECT_TRUE(loaded.GetThumbnailPngBase64().empty()); // the thumbnail is read on its own
    EXPECT_EQ(Template::LoadThumbnailPngBase64(path, "MayaGroom"), "iVBORw0KGgoAAAANSUhEUgAAAEAAAABA");

    // The same document as text.
    const std::string text = saved.SaveToString(GetTestLibrary());
    EXPECT_EQ(text, ReadFile(path));
    Template fromText;
    ASSERT_TRUE(fromText.Load(Wide(text), GetTestLibrary()));
    ExpectSameStack(saved, fromText);
}

TEST(Template, WritesTheDocumentLayout)
{
    Template groom;
    OperatorTemplate& sphere = groom.AddOperator();
    sphere.type = OperatorType_Sphere;
    sphere.referenced = true;
    sphere.parameters.push_back({"radius", L"2"});
    OperatorTemplate& test = groom.AddOperator();
    test.type = OperatorType_Test;
    test.name = L"t";
    test.referenced = true; // flags are written on the first element only
    test.parameters.push_back({"label", L"1234567890123456789"});
    test.parameters.push_back({"curve", L"12345678901234567890"});
    EXPECT_EQ(groom.SaveToString(GetTestLibrary()), "<?xml version=\"1.0\"?>\n"
                                                    "<MayaGroom>\n"
                                                    "\t<Stack>\n"
                                                    "\t\t<Sphere referenced=\"true\" radius=\"2\" />\n"
                                                    "\t\t<TestOperator name=\"t\" label=\"1234567890123456789\">\n"
                                                    "\t\t\t<curve>12345678901234567890</curve>\n"
                                                    "\t\t</TestOperator>\n"
                                                    "\t</Stack>\n"
                                                    "</MayaGroom>\n");

    Template empty;
    EXPECT_EQ(empty.SaveToString(GetTestLibrary()),
              "<?xml version=\"1.0\"?>\n<MayaGroom>\n\t<Stack />\n</MayaGroom>\n");
}

TEST(Template, ReadsFlagsOnEveryBaseObjectAndCountsOfStoredData)
{
    const char* document = R"(<MayaGroom name="n" title="t">
        <Stack>
            <TestOperator referenced="true" count="3" />
            <Sphere name="s" referenced="yes" optional="0" radius="4" />
            <PolygonMesh optional="1"><Vertices>0 0 0 1 0 0 1 1 0 9</Vertices><VertexCounts>3</VertexCounts></PolygonMesh>
            <Curves><Splines><Spline>1 2 3 4 5 6 7 8 9 1 2 3 4 5 6 7 8 9</Spline><Other>1</Other><Spline>1 2 3 4 5 6 7 8 9 1</Spline></Splines></Curves>
            <!-- a comment -->
        </Stack>
    </MayaGroom>)";
    const LogCapture log;
    Template groom;
    ASSERT_TRUE(groom.Load(Wide(document), GetTestLibrary()));
    const std::vector<OperatorTemplate>& operators = groom.GetOperators();
    ASSERT_EQ(operators.size(), 4u);
    // A plain operator reads flags as parameters.
    EXPECT_FALSE(operators[0].referenced);
    ASSERT_EQ(operators[0].parameters.size(), 2u);
    EXPECT_EQ(operators[0].parameters[0].name, "referenced");
    // A sphere that is not first still gets its flags; "0" is false.
    EXPECT_TRUE(operators[1].referenced);
    EXPECT_FALSE(operators[1].optional);
    EXPECT_EQ(operators[1].name, L"s");
    ASSERT_EQ(operators[1].parameters.size(), 3u); // referenced, optional, radius
    EXPECT_EQ(operators[1].parameters[2].value, L"4");
    // Without "VertexConnects" the mesh is empty and the load goes on.
    ASSERT_NE(operators[2].polygonMesh, nullptr);
    EXPECT_EQ(operators[2].polygonMesh->GetVertexCount(), 0u);
    EXPECT_TRUE(operators[2].optional);
    // 18 numbers give two knots; 10 numbers are logged and give none; other children are ignored.
    ASSERT_NE(operators[3].splineMesh, nullptr);
    ASSERT_EQ(operators[3].splineMesh->GetSplineCount(), 2u);
    EXPECT_EQ(operators[3].splineMesh->GetKnotCount(0), 2u);
    EXPECT_EQ(operators[3].splineMesh->GetKnotCount(1), 0u);
    EXPECT_TRUE(log.HasError("Spline knot must have in, position, and out vectors in sets of 3"));
    EXPECT_STREQ(groom.GetTitle(), L"t");
}

TEST(Template, LoadsTheGoodFixtureAndItsThumbnail)
{
    const std::wstring path = Wide(DataPath("good.hvmaya"));
    Template groom;
    ASSERT_TRUE(groom.Load(path, GetTestLibrary()));
    ASSERT_EQ(groom.GetOperators().size(), 2u);
    EXPECT_TRUE(groom.GetOperators()[0].referenced);
    EXPECT_EQ(groom.GetOperators()[0].polygonMesh->GetFaceCount(), 1u);
    EXPECT_EQ(groom.GetOperators()[1].name, L"test1");
    EXPECT_EQ(Template::LoadThumbnailPngBase64(path, "MayaGroom"), "iVBORw0KGgoAAAANSUhEUg==");
    EXPECT_EQ(Template::LoadThumbnailPngBase64(path, "OtherGroom"), "");
    EXPECT_EQ(Template::LoadThumbnailPngBase64(Wide(DataPath("missing_stack.hvmaya")), "MayaGroom"), "abc");
    EXPECT_EQ(Template::LoadThumbnailPngBase64(Wide(DataPath("truncated.hvmaya")), "MayaGroom"), "");
    EXPECT_EQ(Template::LoadThumbnailPngBase64(Wide(DataPath("no_such_file.hvmaya")), "MayaGroom"), "");
}

TEST(Template, DamagedFilesFailCleanly)
{
    struct Case
    {
        const char* file;
        const char* error; // part of a logged error, or null when the failure is silent or a check
        std::size_t operatorsKept;
    };
    const Case cases[] = {
        {"truncated.hvmaya", "Could not read groom template", 0},
        {"empty.hvmaya", "Could not read groom template", 0},
        {"binary.hvmaya", "Could not read groom template", 0},
        {"no_such_file.hvmaya", "Could not read groom template", 0},
        {"wrong_root.hvmaya", nullptr, 0},
        {"missing_stack.hvmaya", nullptr, 0},
        {"unknown_operator.hvmaya", nullptr, 1},
        {"bad_vertex_number.hvmaya", "Invalid number \"abc\" in Vertices", 1},
        {"bad_count_number.hvmaya", "Invalid number \"three\" in VertexCounts", 1},
        {"double_blank.hvmaya", "Invalid number \"\" in Vertices", 1},
        {"index_too_large_number.hvmaya", "Invalid number \"99999999999\" in VertexConnects", 1},
        {"nan_vertex.hvmaya", "Invalid number \"nan\" in Vertices", 1},
        {"huge_vertex.hvmaya", "Invalid number \"1e300\" in Vertices", 1},
        {"no_vertices.hvmaya", "Polygon mesh inside template has invalid values", 1},
        {"empty_counts.hvmaya", "Polygon mesh inside template has no faces", 1},
        {"counts_exceed_connects.hvmaya", "has 4 face vertex indices for 6 face vertices", 1},
        {"negative_count.hvmaya", "has a face of -3 vertices", 1},
        {"face_too_small.hvmaya", "has a face of 2 vertices", 1},
        {"index_out_of_range.hvmaya", "uses vertex 3 of 3", 1},
        {"negative_index.hvmaya", "uses vertex -1 of 3", 1},
        {"polyline_no_vertices.hvmaya", "Polyline mesh inside template has invalid values", 1},
        {"polyline_no_offsets.hvmaya", "Polyline mesh inside template has no strips", 1},
        {"polyline_offset_beyond.hvmaya", "strip offset 3 at strip 1 of 3 vertices", 1},
        {"polyline_offsets_descending.hvmaya", "strip offset 1 at strip 2", 1},
        {"polyline_first_offset.hvmaya", "strip offset 1 at strip 0", 1},
        {"polyline_bad_number.hvmaya", "Invalid number \"one\" in Offsets", 1},
        {"spline_bad_number.hvmaya", "Invalid number \"q\" in Spline", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const LogCapture log;
        Template groom;
        bool loaded = true;
        EXPECT_NO_THROW(loaded = groom.Load(Wide(DataPath(c.file)), GetTestLibrary()));
        EXPECT_FALSE(loaded);
        if (c.error != nullptr)
        {
            EXPECT_TRUE(log.HasError(c.error));
        }
        EXPECT_EQ(groom.GetOperators().size(), c.operatorsKept);
    }
    // The same documents as text fail the same way.
    for (const char* file : {"bad_vertex_number.hvmaya", "counts_exceed_connects.hvmaya", "truncated.hvmaya"})
    {
        std::ifstream stream(DataPath(file));
        std::stringstream text;
        text << stream.rdbuf();
        Template groom;
        EXPECT_FALSE(groom.Load(Wide(text.str()), GetTestLibrary())) << file;
    }
    Template groom;
    EXPECT_FALSE(groom.Load(L"", GetTestLibrary()));
}

TEST(Template, BadParameterValuesLoadAndFailCleanlyWhenApplied)
{
    Template groom;
    ASSERT_TRUE(groom.Load(Wide(DataPath("bad_parameter_values.hvmaya")), GetTestLibrary()));
    ASSERT_EQ(groom.GetOperators().size(), 1u);
    const LogCapture log;
    ParameterContainer container(GetTestOperatorDefinition());
    bool applied = true;
    EXPECT_NO_THROW(applied = groom.GetOperators()[0].SetParameterValues(container, GetTestLibrary(), 1.0f, 1.0f));
    EXPECT_FALSE(applied);
    for (const char* value : {"\"ten\"", "\"1e999\"", "\"smooth\"", "\"0 1  2\"", "\"1 2\""})
    {
        EXPECT_TRUE(log.HasError(value)) << value;
    }
    float amount = 0.0f;
    container.GetFloat(TestParameter_Amount, amount);
    EXPECT_EQ(amount, 0.25f);
}

TEST(Template, SavingStopsAtAnOperatorWithoutDefinition)
{
    Template groom;
    OperatorTemplate& sphere = groom.AddOperator();
    sphere.type = OperatorType_Sphere;
    groom.AddOperator().type = 555;
    groom.AddOperator().type = OperatorType_Test;
    const ScratchFolder folder;
    ASSERT_TRUE(groom.Save(folder.WideFile("partial.hvmaya"), GetTestLibrary()));
    Template loaded;
    ASSERT_TRUE(loaded.Load(folder.WideFile("partial.hvmaya"), GetTestLibrary()));
    ASSERT_EQ(loaded.GetOperators().size(), 1u);
    EXPECT_EQ(loaded.GetOperators()[0].type, OperatorType_Sphere);

    groom.RemoveLastOperator();
    groom.RemoveLastOperator();
    EXPECT_EQ(groom.GetOperators().size(), 1u);
    EXPECT_FALSE(groom.Save(L"", GetTestLibrary()));
}

TEST(Template, FailedSaveLeavesTheEarlierFileIntact)
{
    const ScratchFolder folder;
    const std::wstring path = folder.WideFile("keep.hvmaya");
    Template small;
    small.SetName(L"Earlier");
    ASSERT_TRUE(small.Save(path, GetTestLibrary()));
    const std::string earlier = ReadFile(path);

    // A document larger than the process may write: the write fails part way.
    Template large = MakeFullTemplate();
    large.SetThumbnailPngBase64(std::string(1 << 20, 'A').c_str());
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    void (*previousHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    bool saved = true;
    {
        const LogCapture log;
        saved = large.Save(path, GetTestLibrary());
        EXPECT_TRUE(log.HasError("Could not write"));
    }
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile(path), earlier);
    EXPECT_EQ(folder.EntryCount(), 1u); // nothing left beside it

    // A folder that does not exist, and a target that is a folder.
    EXPECT_FALSE(small.Save(folder.WideFile("missing/groom.hvmaya"), GetTestLibrary()));
    fs::create_directory(fs::path(folder.WideFile("folder.hvmaya")));
    EXPECT_FALSE(small.Save(folder.WideFile("folder.hvmaya"), GetTestLibrary()));
    EXPECT_TRUE(fs::is_directory(fs::path(folder.WideFile("folder.hvmaya"))));
    EXPECT_EQ(folder.EntryCount(), 2u);
}

TEST(Template, EnsuresTheFileExtension)
{
    EXPECT_EQ(Template::EnsureFileExtension(L"a/groom", L".hvmaya"), L"a/groom.hvmaya");
    EXPECT_EQ(Template::EnsureFileExtension(L"a/groom.hvmaya", L".hvmaya"), L"a/groom.hvmaya");
    EXPECT_EQ(Template::EnsureFileExtension(L"a/groom.HVMAYA", L".hvmaya"), L"a/groom.HVMAYA.hvmaya");
    EXPECT_EQ(Template::EnsureFileExtension(L"", L".hvmaya"), L".hvmaya");
    EXPECT_EQ(Template::EnsureFileExtension(L"ya", L".hvmaya"), L"ya.hvmaya");
}

} // namespace

} // namespace TemplateTests
} // namespace Zantiv::Core
