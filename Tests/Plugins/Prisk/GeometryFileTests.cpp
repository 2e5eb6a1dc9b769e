#include "Plugins/Prisk/Private/PxgGeometryFilePersister.h"
#include "Plugins/Prisk/Private/WorldGeometry.h"
#include "Plugins/Prisk/Public/IMaterial.h"

#include "Tests/Plugins/Prisk/PriskTestSupport.h"
#include "Tests/Support/CheckRecorder.h"
#include "Tests/Support/ScratchFolder.h"

#include "Geometry/Native/Particles.h"
#include "Geometry/Native/PolylineMesh.h"
#include "NativeTools/MemoryStream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

namespace GeometryFileTests
{

using namespace Zantiv;
using namespace Zantiv::Geometry;
using namespace Zantiv::Plugins::Prisk;
using Zantiv::Testing::CheckRecorder;
using Zantiv::Testing::ScratchFolder;

std::unique_ptr<WorldGeometry> Make(GeometryType type = static_cast<GeometryType>(0))
{
    auto geometry = std::make_unique<WorldGeometry>(TestSupport::GetLibraryWithoutAdapter(), nullptr, -1);
    if (type != 0)
    {
        geometry->SetGeometryType(type);
    }
    return geometry;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& data)
{
    std::ofstream(path, std::ios::binary) << data;
}

/// The top-level chunk ids of chunk-stream bytes, and the payload of chunk 2 when there is one.
std::vector<int> TopLevelIds(const std::string& data, std::int32_t* recordedType = nullptr)
{
    std::vector<int> ids;
    TestSupport::ReadChunks(data,
                            [&](IChunkInputStream& stream)
                            {
                                while (const auto chunk = stream.BeginChunk())
                                {
                                    ids.push_back(chunk->GetId());
                                    if (chunk->GetId() == 2 && recordedType != nullptr)
                                    {
                                        chunk->Read(recordedType, 4);
                                    }
                                }
                                return true;
                            });
    return ids;
}

/// A simulated polyline world geometry with three recorded frames from time 1 every 0.04.
std::unique_ptr<WorldGeometry> MakeRecordedPolylines()
{
    auto geometry = Make(GeometryType_PolylineMesh);
    geometry->SetIsSimulated(true);
    geometry->SetTimeStep(0.04);
    for (int frame = 0; frame < 3; ++frame)
    {
        std::vector<Vector3> vertices = {{static_cast<float>(frame), 0, 0}, {0, 1, 0}};
        std::vector<int> offsets = {0};
        dynamic_cast<PolylineMesh&>(*geometry->GetGeometry()).Set(vertices, offsets);
        geometry->RecordFrame(1.0 + 0.04 * frame);
    }
    return geometry;
}

TEST(GeometryFiles, AFreshWorldGeometrySavesVersionAndMaterial)
{
    ScratchFolder folder;
    const std::wstring path = folder.WideFile("fresh.pxg");
    auto geometry = Make();
    ASSERT_TRUE(PxgGeometryFilePersister::GetInstance().Save(*geometry, path.c_str()));
    EXPECT_EQ(TopLevelIds(ReadFile(folder.File("fresh.pxg"))), (std::vector<int>{0, 4}));
}

TEST(GeometryFiles, ARecordingRoundTrips)
{
    ScratchFolder folder;
    const std::wstring path = folder.WideFile("shot.pxg");
    auto source = MakeRecordedPolylines();
    ASSERT_TRUE(PxgGeometryFilePersister::GetInstance().Save(*source, path.c_str()));
    std::int32_t recordedType = 0;
    EXPECT_EQ(TopLevelIds(ReadFile(folder.File("shot.pxg")), &recordedType), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(recordedType, 7);

    auto target = Make(GeometryType_PolylineMesh);
    ASSERT_TRUE(target->LoadGeometryFile(path.c_str()));
    EXPECT_EQ(target->GetRecordedGeometryType(), GeometryType_PolylineMesh);
    EXPECT_EQ(target->GetRecordedGeometry()->GetSampleCount(), 3u);
    EXPECT_EQ(target->GetRecordedTransform().GetSampleCount(), 3u);
    EXPECT_EQ(target->GetRecordedTransform().GetCoordinateStart(), 1.0);
    EXPECT_EQ(target->GetRecordedTransform().GetCoordinateDelta(), 0.04);
    EXPECT_EQ(target->GetRecordedGeometry()->GetCoordinateStart(), 1.0);
}

TEST(GeometryFiles, ARecordingOfAnotherKindBecomesTheOutput)
{
    auto source = Make(GeometryType_Particles);
    source->SetIsSimulated(true);
    source->GetMaterial()->SetIntegerMap(256, MapStructureType_SingleValue, nullptr, std::vector<int>{1}.data());
    static_cast<Particles*>(source->GetGeometry())->AddParticles(2, nullptr);
    source->RecordFrame(0.0);
    const std::string state = TestSupport::WriteChunks([&](IChunkOutputStream& stream) { source->Save(stream); });

    auto target = Make(GeometryType_PolygonMesh);
    ASSERT_TRUE(TestSupport::ReadChunks(state, [&](IChunkInputStream& stream) { return target->Load(stream); }));
    EXPECT_EQ(target->GetOutputGeometryType(), GeometryType_Particles);
    EXPECT_EQ(target->GetRecordedGeometryType(), GeometryType_Particles);
    EXPECT_EQ(target->GetRecordedGeometry()->GetSampleCount(), 1u);
    target->SetIsSimulated(false);
    const IGeometry* live = target->GetOutputGeometry(0.0, GeometryType_Particles, nullptr);
    ASSERT_NE(live, nullptr);
}

TEST(GeometryFiles, UnknownChunksAreSkippedAndBadOnesFail)
{
    const auto state = [](const std::function<void(IChunkOutputStream&)>& extra)
    {
        return TestSupport::WriteChunks(
            [&](IChunkOutputStream& stream)
            {
                WriteChunk(stream, 0, std::int32_t(2));
                WriteChunk(stream, 9, std::int32_t(77));
                extra(stream);
            });
    };
    const auto load = [](WorldGeometry& geometry, const std::string& data)
    { return TestSupport::ReadChunks(data, [&](IChunkInputStream& stream) { return geometry.Load(stream); }); };

    auto geometry = Make(GeometryType_PolylineMesh);
    EXPECT_TRUE(load(*geometry, state([](IChunkOutputStream&) {})));
    TestSupport::LogCapture log;
    // A chunk 2 of two bytes.
    EXPECT_FALSE(load(*geometry, state([](IChunkOutputStream& stream) { WriteChunk(stream, 2, std::int16_t(7)); })));
    // A geometry type that has no recording.
    EXPECT_FALSE(load(*geometry, state([](IChunkOutputStream& stream) { WriteChunk(stream, 2, std::int32_t(3)); })));
    // Recorded chunks with no recorded geometry to go into.
    auto empty = Make();
    EXPECT_FALSE(load(*empty, state([](IChunkOutputStream& stream) { WriteChunk(stream, 3, std::int32_t(1)); })));
    EXPECT_EQ(log.Warnings().size(), 2u);
    // Geometry types that name nothing at all are read as the integers they are and refused the same way.
    for (const std::int32_t type : {0, 5, 1000, -1, std::numeric_limits<std::int32_t>::min()})
    {
        EXPECT_FALSE(load(*geometry, state([&](IChunkOutputStream& stream) { WriteChunk(stream, 2, type); }))) << type;
    }
    EXPECT_EQ(log.Warnings().size(), 7u);

    // Cut anywhere, a saved recording fails or loads; it never reads past its bytes.
    auto source = MakeRecordedPolylines();
    const std::string saved = TestSupport::WriteChunks([&](IChunkOutputStream& stream) { source->Save(stream); });
    CheckRecorder checks;
    for (const std::string& prefix : TestSupport::Truncations(saved))
    {
        auto target = Make(GeometryType_PolylineMesh);
        load(*target, prefix);
    }
}

TEST(GeometryFiles, FilesAreReplacedWholeOrNotAtAll)
{
    ScratchFolder folder;
    const std::wstring path = folder.WideFile("state.pxg");
    WriteFile(folder.File("state.pxg"), "old");
    auto good = MakeRecordedPolylines();
    ASSERT_TRUE(PxgGeometryFilePersister::GetInstance().Save(*good, path.c_str()));
    EXPECT_EQ(folder.EntryCount(), 1u);
    const std::string written = ReadFile(folder.File("state.pxg"));

    // A state that cannot be written leaves the earlier file as it was.
    auto bad = Make();
    const std::int32_t one = 1;
    bad->GetMaterial()->SetFloatMap(267, MapStructureType_PerElement, &one, nullptr);
    CheckRecorder checks;
    EXPECT_FALSE(PxgGeometryFilePersister::GetInstance().Save(*bad, path.c_str()));
    EXPECT_EQ(ReadFile(folder.File("state.pxg")), written);
    EXPECT_EQ(folder.EntryCount(), 1u);

    TestSupport::LogCapture log;
    EXPECT_FALSE(PxgGeometryFilePersister::GetInstance().Save(*good, folder.WideFile("missing/state.pxg").c_str()));
    auto target = Make(GeometryType_PolylineMesh);
    EXPECT_FALSE(target->LoadGeometryFile(folder.WideFile("nothing.pxg").c_str()));
    EXPECT_FALSE(target->HasRecordedGeometry());
    EXPECT_FALSE(PxgGeometryFilePersister::GetInstance().Load(*target, nullptr));
}

TEST(GeometryFiles, PathsAreUtf8OnDisk)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path().wstring() + L"/Gr\u00f6\u00dfe \u4e16.pxg";
    auto source = MakeRecordedPolylines();
    ASSERT_TRUE(PxgGeometryFilePersister::GetInstance().Save(*source, path.c_str()));
    EXPECT_FALSE(ReadFile(folder.File("Gr\xc3\xb6\xc3\x9f"
                                      "e \xe4\xb8\x96.pxg"))
                     .empty());
    auto target = Make(GeometryType_PolylineMesh);
    ASSERT_TRUE(target->LoadGeometryFile(path.c_str()));
    EXPECT_EQ(target->GetRecordedGeometry()->GetSampleCount(), 3u);
}

} // namespace GeometryFileTests
