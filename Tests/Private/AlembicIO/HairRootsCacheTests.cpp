#include "Tests/Private/GeneratorTestSupport.h"

#include "NativeTools/StringTools.h"
#include "Private/AlembicIO/HairRootsSchema.h"
#include "Private/DeleteFileIfExists.h"
#include "Private/Operators/Generators/HairFromGuidesGenerator.h"
#include "Tests/Support/ScratchFolder.h"

#include <Alembic/AbcCoreFactory/All.h>
#include <Alembic/AbcCoreOgawa/All.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace HairRootsCacheTests
{

namespace
{

using namespace HairTestSupport;
using Zantiv::Hirsuvel::GuideDependency2;
using Zantiv::Hirsuvel::GuideDependencyEntriesInput;
using Zantiv::Hirsuvel::GuideDependencyEntriesOutput;
using Zantiv::Hirsuvel::HairFromGuidesGenerator;
using Zantiv::Hirsuvel::IHair;
using Zantiv::Hirsuvel::MeshSurfacePosition;
namespace Abc = Alembic::Abc;

using Zantiv::Testing::ScratchFolder;

std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

struct RootsData
{
    std::vector<MeshSurfacePosition> positions;
    std::vector<unsigned> ids;
    std::vector<std::vector<GuideDependency2>> entries;
};

RootsData ReadRoots(const IHair& roots)
{
    RootsData data;
    const int count = roots.GetStrandCount();
    data.positions.resize(std::size_t(count));
    data.ids = AllIds(roots);
    if (count == 0)
    {
        return data;
    }
    roots.GetSurfaceDependencies(0, count, data.positions.data());
    int total = 0;
    roots.GetStrandData(IHair::StrandDataKind_GuideEntryCount, 0, count, &total);
    std::vector<int> offsets(static_cast<std::size_t>(count));
    std::vector<GuideDependency2> pairs(static_cast<std::size_t>(total));
    GuideDependencyEntriesOutput record{offsets.data(), unsigned(total), pairs.data()};
    roots.GetStrandData(IHair::StrandDataKind_GuideEntries, 0, count, &record);
    for (int s = 0; s < count; ++s)
    {
        const int end = s + 1 < count ? offsets[std::size_t(s) + 1] : total;
        data.entries.emplace_back(pairs.begin() + offsets[std::size_t(s)], pairs.begin() + end);
    }
    return data;
}

void ExpectSameRoots(const RootsData& a, const RootsData& b)
{
    ASSERT_EQ(a.positions.size(), b.positions.size());
    EXPECT_EQ(a.ids, b.ids);
    for (std::size_t i = 0; i < a.positions.size(); ++i)
    {
        EXPECT_EQ(a.positions[i].faceIndex, b.positions[i].faceIndex);
        EXPECT_EQ(a.positions[i].barycentricCoordinate, b.positions[i].barycentricCoordinate);
        ASSERT_EQ(a.entries[i].size(), b.entries[i].size());
        for (std::size_t e = 0; e < a.entries[i].size(); ++e)
        {
            EXPECT_EQ(a.entries[i][e].guideIndex, b.entries[i][e].guideIndex);
            EXPECT_EQ(a.entries[i][e].weight, b.entries[i][e].weight);
        }
    }
}

// Three roots with 2, 1 and 3 guide entries.
void MakeRoots(TestHair& roots)
{
    roots.SetHasSurfaceDependency(true);
    roots.SetHasGuideDependency(true);
    roots.SetUsesStrandIds(true);
    roots.SetStrandCount(3);
    const MeshSurfacePosition positions[3] = {
        {0, Vector3(1, 0, 0)}, {1, Vector3(0.25f, 0.5f, 0.25f)}, {1, Vector3(0.1f, 0.2f, 0.7f)}};
    roots.SetSurfaceDependencies(0, 3, positions);
    const unsigned ids[3] = {40, 7, 1234567};
    roots.SetStrandIds(0, 3, ids);
    const unsigned offsets[3] = {0, 2, 3};
    const GuideDependency2 pairs[6] = {{11, 0.75f}, {12, 0.25f}, {13, 1.0f}, {11, 0.5f}, {12, 0.3f}, {14, 0.2f}};
    const GuideDependencyEntriesInput input{offsets, 6, pairs};
    roots.SetStrandData(IHair::StrandDataKind_SetGuideEntries, 0, 3, &input);
}

// Writes a cache by hand: the given arrays, any of them left out when null.
void WriteCache(const std::string& path, const std::vector<int>* faces, const std::vector<int>* ids,
                const std::vector<Abc::V3f>* coordinates, const std::vector<int>* indices,
                const std::vector<int>* offsets, const std::vector<float>* weights)
{
    Abc::OArchive archive = Abc::CreateArchiveWithInfo(Alembic::AbcCoreOgawa::WriteArchive(), path, "Test", "");
    Zantiv::Hirsuvel::OHairRootsSchemaObject object(Abc::OObject(archive, Abc::kTop), "HirsuvelHairRoots");
    auto& schema = object.getSchema();
    if (faces)
    {
        Abc::OInt32ArrayProperty(schema, ".StrandFaces").set(Abc::Int32ArraySample(*faces));
    }
    if (ids)
    {
        Abc::OInt32ArrayProperty(schema, ".StrandIds").set(Abc::Int32ArraySample(*ids));
    }
    if (coordinates)
    {
        Abc::OV3fArrayProperty(schema, ".StrandCoordinates").set(Abc::V3fArraySample(*coordinates));
    }
    if (indices)
    {
        Abc::OInt32ArrayProperty(schema, ".GuideIndices").set(Abc::Int32ArraySample(*indices));
    }
    if (offsets)
    {
        Abc::OInt32ArrayProperty(schema, ".GuideOffsets").set(Abc::Int32ArraySample(*offsets));
    }
    if (weights)
    {
        Abc::OFloatArrayProperty(schema, ".GuideWeights").set(Abc::FloatArraySample(*weights));
    }
}

struct CacheScene
{
    CacheScene()
        : mesh(MakePlaneMesh(4.0f, 4.0f, 2, 2))
    {
        generator.SetDistributionMesh(&mesh);
        generator.SetHairObjects(&guides, &output, &roots);
    }

    InMemoryPolygonMeshSA mesh;
    TestHair guides;
    TestHair roots;
    TestHair output;
    HairFromGuidesGenerator generator;
};

TEST(HairRootsCache, RoundTripThroughAnAlembicArchive)
{
    ScratchFolder folder;
    const std::string path = folder.File("roots.abc");
    TestHair source;
    MakeRoots(source);
    ASSERT_TRUE(HairFromGuidesGenerator::WriteHairRootsCacheFile(source, Wide(path)));
    EXPECT_EQ(folder.EntryCount(), 1u);

    // The layout: one object of the roots schema holding the six arrays in order.
    {
        Alembic::AbcCoreFactory::IFactory factory;
        Alembic::AbcCoreFactory::IFactory::CoreType core;
        Abc::IArchive archive = factory.getArchive(path, core);
        ASSERT_EQ(core, Alembic::AbcCoreFactory::IFactory::kOgawa);
        EXPECT_EQ(archive.getPtr()->getMetaData().get("_ai_Application"), "Hirsuvel Alembic Hair Root Exporter");
        Abc::IObject top(archive, Abc::kTop);
        ASSERT_EQ(top.getNumChildren(), 1u);
        EXPECT_EQ(top.getChildHeader(0).getName(), "HirsuvelHairRoots");
        EXPECT_EQ(top.getChildHeader(0).getMetaData().serialize(),
                  "schema=AbcGeom_HirsuvelHairRoots;schemaObjTitle=AbcGeom_HirsuvelHairRoots:.geom");
        Zantiv::Hirsuvel::IHairRootsSchemaObject object(top, "HirsuvelHairRoots");
        const auto& schema = object.getSchema();
        EXPECT_EQ(schema.getName(), ".geom");
        ASSERT_EQ(schema.getNumProperties(), 6u);
        const char* names[6] = {".StrandFaces",  ".StrandIds",    ".StrandCoordinates",
                                ".GuideIndices", ".GuideOffsets", ".GuideWeights"};
        for (std::size_t i = 0; i < 6; ++i)
        {
            EXPECT_EQ(schema.getPropertyHeader(i).getName(), names[i]);
        }
        const auto offsets = Abc::IInt32ArrayProperty(schema, ".GuideOffsets").getValue();
        ASSERT_EQ(offsets->size(), 3u);
        EXPECT_EQ((*offsets)[1], 2);
        EXPECT_EQ((*offsets)[2], 3);
        EXPECT_EQ(Abc::IInt32ArrayProperty(schema, ".GuideIndices").getValue()->size(), 6u);
        EXPECT_EQ(Abc::IV3fArrayProperty(schema, ".StrandCoordinates").getMetaData().get("interpretation"), "vector");
        EXPECT_EQ((*Abc::IInt32ArrayProperty(schema, ".StrandIds").getValue())[2], 1234567);
    }

    CacheScene scene;
    ASSERT_TRUE(scene.generator.GetHairDataFromCacheFile(Wide(path), &scene.guides, 1.0f));
    ExpectSameRoots(ReadRoots(scene.roots), ReadRoots(source));
    EXPECT_EQ(scene.roots.GetTextureCoordinateChannelCount(), 1);

    // Rewriting replaces the file; deleting it removes it.
    ASSERT_TRUE(HairFromGuidesGenerator::WriteHairRootsCacheFile(scene.roots, Wide(path)));
    EXPECT_EQ(folder.EntryCount(), 1u);
    Zantiv::DeleteFileIfExists(Wide(path));
    Zantiv::DeleteFileIfExists(Wide(path));
    EXPECT_EQ(folder.EntryCount(), 0u);
}

TEST(HairRootsCache, AFractionTakesTheSameRootsOnEveryRead)
{
    CacheScene scene;
    std::vector<int> faces(1000, 2);
    std::vector<Vector3> coordinates(1000, Vector3(0.2f, 0.3f, 0.5f));
    std::vector<int> indices(3000, 0);
    std::vector<float> weights(3000, 1.0f / 3.0f);
    ASSERT_TRUE(scene.generator.GetHairDataFromCache(faces, coordinates, {}, indices, weights, {}, nullptr, 500));
    const std::vector<unsigned> first = AllIds(scene.roots);
    EXPECT_NEAR(double(first.size()), 500.0, 60.0);
    ASSERT_TRUE(scene.generator.GetHairDataFromCache(faces, coordinates, {}, indices, weights, {}, nullptr, 500));
    EXPECT_EQ(AllIds(scene.roots), first);
    // Without strand ids the ids are the cached indices; every root has three entries.
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
    EXPECT_LT(first.back(), 1000u);
    EXPECT_EQ(ReadRoots(scene.roots).entries[0].size(), 3u);

    ASSERT_TRUE(scene.generator.GetHairDataFromCache(faces, coordinates, {}, indices, weights, {}, nullptr, -1));
    EXPECT_EQ(scene.roots.GetStrandCount(), 1000);
    ASSERT_TRUE(scene.generator.GetHairDataFromCache(faces, coordinates, {}, indices, weights, {}, nullptr, 0));
    EXPECT_EQ(scene.roots.GetStrandCount(), 0);
}

// Guide indices without strand ids are turned into the guides' ids; faces beyond the mesh become face 0.
TEST(HairRootsCache, IndicesBecomeIdsAndBadFacesAreFixed)
{
    ReportCapture capture;
    CacheScene scene;
    FillGridHair(scene.guides, 3, 2);
    scene.guides.SetUsesStrandIds(true);
    const unsigned guideIds[3] = {70, 71, 72};
    scene.guides.SetStrandIds(0, 3, guideIds);
    ASSERT_TRUE(scene.generator.GetHairDataFromCache({1, 99}, {Vector3(1, 0, 0), Vector3(0, 1, 0)}, {0, 1}, {2, 0, 5},
                                                     {1.0f, 0.5f, 0.5f}, {}, &scene.guides, -1));
    const RootsData roots = ReadRoots(scene.roots);
    ASSERT_EQ(roots.entries.size(), 2u);
    EXPECT_EQ(roots.entries[0][0].guideIndex, 72);
    EXPECT_EQ(roots.entries[1][0].guideIndex, 70);
    EXPECT_EQ(roots.entries[1][1].guideIndex, 5); // no such guide: kept as it is
    EXPECT_EQ(roots.positions[1].faceIndex, 0);
    EXPECT_EQ(capture.log.Count(L"Hair From Guides: Cached hair contains invalid faces indices for current "
                                L"distribution mesh. They were fixed."),
              1);
}

TEST(HairRootsCache, EmptyOffsetsMeanThreeEntriesPerRoot)
{
    ScratchFolder folder;
    const std::string path = folder.File("three.abc");
    const std::vector<int> faces{0, 3};
    const std::vector<int> ids{5, 6};
    const std::vector<Abc::V3f> coordinates{{1, 0, 0}, {0, 0, 1}};
    const std::vector<int> indices{1, 2, 3, 4, 5, 6};
    const std::vector<int> offsets;
    const std::vector<float> weights{0.5f, 0.25f, 0.25f, 1, 0, 0};
    WriteCache(path, &faces, &ids, &coordinates, &indices, &offsets, &weights);
    CacheScene scene;
    ASSERT_TRUE(scene.generator.GetHairDataFromCacheFile(Wide(path), nullptr, 1.0f));
    const RootsData roots = ReadRoots(scene.roots);
    ASSERT_EQ(roots.entries.size(), 2u);
    EXPECT_EQ(roots.entries[1].size(), 3u);
    EXPECT_EQ(roots.entries[1][0].guideIndex, 4);
    EXPECT_EQ(roots.ids, (std::vector<unsigned>{5, 6}));
}

// Files that are not a roots cache, or a cache missing one of its arrays, are refused and the roots stay.
TEST(HairRootsCache, RefusedFilesLeaveTheRoots)
{
    ReportCapture capture;
    ScratchFolder folder;
    CacheScene scene;
    MakeRoots(scene.roots);
    const RootsData before = ReadRoots(scene.roots);
    const std::vector<int> faces{0};
    const std::vector<int> ids{5};
    const std::vector<Abc::V3f> coordinates{{1, 0, 0}};
    const std::vector<int> indices{1, 2, 3};
    const std::vector<int> offsets{0};
    const std::vector<float> weights{0.5f, 0.25f, 0.25f};

    const std::string missing = folder.File("missing.abc");
    WriteCache(missing, &faces, &ids, &coordinates, &indices, &offsets, nullptr);
    EXPECT_FALSE(scene.generator.GetHairDataFromCacheFile(Wide(missing), nullptr, 1.0f));
    EXPECT_EQ(capture.LastCondition(), "guideWeightsProperty.valid()");

    const std::string wrongType = folder.File("wrong.abc");
    {
        Abc::OArchive archive =
            Abc::CreateArchiveWithInfo(Alembic::AbcCoreOgawa::WriteArchive(), wrongType, "Test", "");
        Zantiv::Hirsuvel::OHairRootsSchemaObject object(Abc::OObject(archive, Abc::kTop), "HirsuvelHairRoots");
        auto& schema = object.getSchema();
        Abc::OFloatArrayProperty(schema, ".StrandFaces").set(Abc::FloatArraySample(std::vector<float>{0.0f}));
        Abc::OInt32ArrayProperty(schema, ".StrandIds").set(Abc::Int32ArraySample(ids));
        Abc::OV3fArrayProperty(schema, ".StrandCoordinates").set(Abc::V3fArraySample(coordinates));
        Abc::OInt32ArrayProperty(schema, ".GuideIndices").set(Abc::Int32ArraySample(indices));
        Abc::OInt32ArrayProperty(schema, ".GuideOffsets").set(Abc::Int32ArraySample(offsets));
        Abc::OFloatArrayProperty(schema, ".GuideWeights").set(Abc::FloatArraySample(weights));
    }
    EXPECT_FALSE(scene.generator.GetHairDataFromCacheFile(Wide(wrongType), nullptr, 1.0f));
    EXPECT_EQ(capture.LastCondition(), "strandFacesProperty.valid()");

    const std::string twoChildren = folder.File("two.abc");
    {
        Abc::OArchive archive =
            Abc::CreateArchiveWithInfo(Alembic::AbcCoreOgawa::WriteArchive(), twoChildren, "Test", "");
        Zantiv::Hirsuvel::OHairRootsSchemaObject a(Abc::OObject(archive, Abc::kTop), "A");
        Zantiv::Hirsuvel::OHairRootsSchemaObject b(Abc::OObject(archive, Abc::kTop), "B");
    }
    EXPECT_FALSE(scene.generator.GetHairDataFromCacheFile(Wide(twoChildren), nullptr, 1.0f));

    const std::string otherSchema = folder.File("other.abc");
    {
        Abc::OArchive archive =
            Abc::CreateArchiveWithInfo(Alembic::AbcCoreOgawa::WriteArchive(), otherSchema, "Test", "");
        Abc::OObject child(Abc::OObject(archive, Abc::kTop), "HirsuvelHairRoots");
    }
    EXPECT_FALSE(scene.generator.GetHairDataFromCacheFile(Wide(otherSchema), nullptr, 1.0f));

    const std::string garbage = folder.File("garbage.abc");
    std::ofstream(garbage) << "\x89HDF\r\n\x1a\n not an Ogawa archive";
    EXPECT_FALSE(scene.generator.GetHairDataFromCacheFile(Wide(garbage), nullptr, 1.0f));
    EXPECT_FALSE(scene.generator.GetHairDataFromCacheFile(Wide(folder.File("absent.abc")), nullptr, 1.0f));

    // Arrays that do not fit together.
    EXPECT_FALSE(
        scene.generator.GetHairDataFromCache({0, 1}, {Vector3(1, 0, 0)}, {}, indices, weights, {}, nullptr, -1));
    EXPECT_FALSE(
        scene.generator.GetHairDataFromCache(faces, {Vector3(1, 0, 0)}, {4}, indices, weights, {}, nullptr, -1));
    EXPECT_FALSE(scene.generator.GetHairDataFromCache({0, 1}, {Vector3(1, 0, 0), Vector3(1, 0, 0)}, {}, indices,
                                                      weights, {}, nullptr, -1));
    EXPECT_FALSE(scene.generator.GetHairDataFromCache(faces, {Vector3(1, 0, 0)}, {}, indices, {1.0f}, {}, nullptr, -1));
    EXPECT_FALSE(
        scene.generator.GetHairDataFromCache(faces, {Vector3(1, 0, 0)}, {}, indices, weights, {1, 2}, nullptr, -1));

    ExpectSameRoots(ReadRoots(scene.roots), before);
}

TEST(HairRootsCache, AFolderThatCannotBeWrittenLeavesNothing)
{
    ReportCapture capture;
    TestHair roots;
    MakeRoots(roots);
    ScratchFolder folder;
    EXPECT_FALSE(
        HairFromGuidesGenerator::WriteHairRootsCacheFile(roots, Wide(folder.File("no/such/folder/roots.abc"))));
    EXPECT_EQ(folder.EntryCount(), 0u);
}

// Roots made once, cached, and read back give the same hair.
TEST(HairRootsCache, CachedRootsGiveTheSameHair)
{
    ScratchFolder folder;
    InMemoryPolygonMeshSA sphere = MakeSphereMesh(5.0f, 8, 10);
    TestHair guides;
    GrowGuides(guides, sphere, Zantiv::Hirsuvel::RootGenerator::Vertex, 0, 6, 2.0f);
    TestHair roots;
    TestHair output;
    output.SetHasSurfaceDependency(true);
    HairFromGuidesGenerator generator;
    generator.SetDistributionMesh(&sphere);
    generator.SetHairObjects(&guides, &output, &roots);
    generator.SetGenerationMethod(Zantiv::Hirsuvel::RootGenerator::RandomArea);
    generator.SetRootCount(300);
    ASSERT_TRUE(generator.GenRoots(false));
    generator.UpdateState();
    const std::vector<Vector3> made = AllPoints(output, Zantiv::Hirsuvel::CoordinateSpace_Object);
    ASSERT_TRUE(HairFromGuidesGenerator::WriteHairRootsCacheFile(roots, Wide(folder.File("roots.abc"))));

    TestHair cachedRoots;
    TestHair cachedOutput;
    cachedOutput.SetHasSurfaceDependency(true);
    HairFromGuidesGenerator reader;
    reader.SetDistributionMesh(&sphere);
    reader.SetHairObjects(&guides, &cachedOutput, &cachedRoots);
    ASSERT_TRUE(reader.GetHairDataFromCacheFile(Wide(folder.File("roots.abc")), &guides, 1.0f));
    reader.UpdateState();
    EXPECT_EQ(AllIds(cachedOutput), AllIds(output));
    EXPECT_EQ(AllPoints(cachedOutput, Zantiv::Hirsuvel::CoordinateSpace_Object), made);
}

} // namespace

} // namespace HairRootsCacheTests
