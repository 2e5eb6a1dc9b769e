#include "PluginHairTestSupport.h"
#include "Tests/Support/ScratchFolder.h"

#include <Alembic/Abc/All.h>
#include <Alembic/AbcCoreOgawa/All.h>
#include <Alembic/AbcGeom/All.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace HairAlembicLoadTests
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;
using PluginHairTestSupport::TestHair;
using Zantiv::Plugins::Hirsuvel::HairBase;
using StrandDataType = IHair::StrandDataType;

namespace
{
namespace AbcGeom = Alembic::AbcGeom;

using Zantiv::Testing::ScratchFolder;

struct Curves
{
    std::vector<std::int32_t> counts;
    std::vector<float> widths;   // empty: none
    std::vector<Imath::V2f> uvs; // empty: none
    bool uvsPerVertex = false;
    std::vector<std::uint32_t> ids;   // empty: none
    std::vector<std::int32_t> groups; // empty: none
};

// Writes one curves object; strand s point p at (s, p, 0.5 s).
void WriteArchive(const std::filesystem::path& path, const Curves& curves)
{
    AbcGeom::OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path.string());
    AbcGeom::OCurves object(archive.getTop(), "hair");
    AbcGeom::OCurvesSchema& schema = object.getSchema();
    std::vector<Imath::V3f> points;
    for (std::size_t s = 0; s < curves.counts.size(); ++s)
    {
        for (int p = 0; p < curves.counts[s]; ++p)
        {
            points.emplace_back(float(s), float(p), 0.5f * float(s));
        }
    }
    AbcGeom::OCurvesSchema::Sample sample(points, curves.counts, AbcGeom::kLinear, AbcGeom::kNonPeriodic);
    if (!curves.widths.empty())
    {
        sample.setWidths(AbcGeom::OFloatGeomParam::Sample(curves.widths, AbcGeom::kVertexScope));
    }
    if (!curves.uvs.empty())
    {
        sample.setUVs(AbcGeom::OV2fGeomParam::Sample(curves.uvs, curves.uvsPerVertex ? AbcGeom::kVertexScope
                                                                                     : AbcGeom::kUniformScope));
    }
    if (!curves.ids.empty())
    {
        Alembic::Abc::OUInt32ArrayProperty ids(schema.getUserProperties(), "StrandIds");
        ids.set(Alembic::Abc::UInt32ArraySample(curves.ids));
    }
    if (!curves.groups.empty())
    {
        Alembic::Abc::OInt32ArrayProperty groups(schema.getUserProperties(), "StrandGroups");
        groups.set(Alembic::Abc::Int32ArraySample(curves.groups));
    }
    schema.set(sample);
}

std::wstring Wide(const std::filesystem::path& path)
{
    return path.wstring();
}
} // namespace

TEST(HairAlembicLoad, UniformStrandsWithEverything)
{
    ScratchFolder folder;
    Curves curves;
    curves.counts = {10, 10, 10};
    for (int v = 0; v < 30; ++v)
    {
        curves.widths.push_back(0.01f * float(v));
        curves.uvs.emplace_back(0.1f * float(v), 0.5f);
    }
    curves.uvsPerVertex = true;
    curves.ids = {7, 8, 9};
    curves.groups = {1, 2, 1};
    WriteArchive(folder.File("hair.abc"), curves);

    EXPECT_TRUE(HairBase::IsAlembicHairFile(Wide(folder.File("hair.abc"))));
    EXPECT_FALSE(HairBase::IsAlembicHairFile(L"hair.ma"));

    TestHair hair;
    ASSERT_TRUE(hair.LoadFromFile(Wide(folder.File("hair.abc")), {}));
    EXPECT_FALSE(hair.UsesStrandTopology());
    EXPECT_EQ(static_cast<const Zantiv::Hirsuvel::IHair&>(hair).GetGlobalStrandPointCount(), 10);
    EXPECT_EQ(hair.GetStrandCount(), 3);
    EXPECT_EQ(hair.GetVertexCount(), 30);
    EXPECT_TRUE(hair.HasStrandToObjectTransforms());
    EXPECT_FALSE(hair.HasSurfaceDependency() || hair.HasGuideDependency());
    EXPECT_EQ(hair.GetCoordinateSpace(), CoordinateSpace_Object);
    ExpectNear(HairTestSupport::ReadStrand(hair, 2, CoordinateSpace_Object)[9], Vector3(2, 9, 1));
    ASSERT_TRUE(hair.HasWidths());
    float width = 0.0f;
    ASSERT_TRUE(hair.GetWidths(29, 1, &width));
    EXPECT_FLOAT_EQ(width, 0.29f);
    ASSERT_EQ(hair.GetTextureCoordinateChannelCount(), 1);
    EXPECT_EQ(hair.GetTextureCoordinateChannelDataType(0), StrandDataType::PerVertex);
    Vector3 uv;
    ASSERT_TRUE(hair.GetTextureCoordinates(0, 12, 1, &uv, StrandDataType::PerVertex));
    ExpectNear(uv, Vector3(1.2f, 0.5f, 0.0f));
    EXPECT_EQ(hair.Ids(), (std::vector<unsigned>{7, 8, 9}));
    EXPECT_EQ(hair.Groups(), (Zantiv::Hirsuvel::UnsetVector<int>{1, 2, 1}));
}

TEST(HairAlembicLoad, UnevenStrandsWithoutIds)
{
    ScratchFolder folder;
    Curves curves;
    curves.counts = {2, 3, 4};
    curves.uvs = {Imath::V2f(0.1f, 0.2f), Imath::V2f(0.3f, 0.4f), Imath::V2f(0.5f, 0.6f)};
    WriteArchive(folder.File("hair.abc"), curves);

    TestHair hair;
    ASSERT_TRUE(hair.LoadFromFile(Wide(folder.File("hair.abc")), {}));
    EXPECT_TRUE(hair.UsesStrandTopology());
    ASSERT_EQ(hair.Topologies().size(), 3u);
    EXPECT_EQ(hair.Topologies()[2].firstVertexIndex, 5);
    EXPECT_EQ(hair.Topologies()[2].pointCount, 4);
    EXPECT_FALSE(hair.HasWidths() || hair.HasStrandGroups());
    EXPECT_EQ(hair.Ids(), (std::vector<unsigned>{0, 1, 2}));
    EXPECT_EQ(hair.GetTextureCoordinateChannelDataType(0), StrandDataType::PerStrand);
    ExpectNear(hair.ComputeTextureCoordinate(1, 0, 0), Vector3(0.3f, 0.4f, 0));
}

TEST(HairAlembicLoad, FailuresLeaveTheHair)
{
    ReportCapture capture;
    ScratchFolder folder;
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 2, 3);
    EXPECT_FALSE(hair.LoadFromFile(Wide(folder.File("missing.abc")), {}));
    EXPECT_EQ(capture.log.Count(L"Hair object in alembic archive does not have any vertices"), 1);

    // A file whose only strand has no points.
    Curves empty;
    empty.counts = {0};
    WriteArchive(folder.File("empty.abc"), empty);
    EXPECT_FALSE(hair.LoadFromFile(Wide(folder.File("empty.abc")), {}));
    EXPECT_EQ(hair.GetStrandCount(), 2);
    EXPECT_EQ(hair.GetVertexCount(), 6);

    // A strand of no points among others is refused instead of giving a point count of 0.
    Curves gap;
    gap.counts = {3, 0, 2};
    WriteArchive(folder.File("gap.abc"), gap);
    capture.log.messages.clear();
    EXPECT_FALSE(hair.LoadFromFile(Wide(folder.File("gap.abc")), {}));
    EXPECT_EQ(hair.GetStrandCount(), 2);
    EXPECT_EQ(hair.GetVertexCount(), 6);
    EXPECT_FALSE(capture.log.messages.empty());
}

TEST(HairAlembicLoad, FilesOfTheAlembicLibrary)
{
    const std::string data = std::string(HV_TEST_DATA_DIR) + "/Alembic/";
    // An instance of the two curves loads as two more strands.
    TestHair instanced;
    ASSERT_TRUE(instanced.LoadFromFile(Wide(data + "instance.abc"), {}));
    EXPECT_EQ(instanced.GetStrandCount(), 4);
    EXPECT_EQ(instanced.GetVertexCount(), 10);
    ExpectNear(HairTestSupport::ReadStrand(instanced, 2, CoordinateSpace_Object)[1],
               HairTestSupport::ReadStrand(instanced, 0, CoordinateSpace_Object)[1]);

    // Curves whose counts change later load their first sample.
    TestHair changing;
    ASSERT_TRUE(changing.LoadFromFile(Wide(data + "acyclic.abc"), {}));
    EXPECT_EQ(changing.GetStrandCount(), 2);
    EXPECT_EQ(changing.GetVertexCount(), 8);
}

} // namespace HairAlembicLoadTests
