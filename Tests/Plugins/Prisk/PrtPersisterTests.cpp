#include "Plugins/Prisk/Private/PrtGeometryFilePersister.h"
#include "Plugins/Prisk/Private/WorldGeometry.h"
#include "Plugins/Prisk/Public/IMaterial.h"

#include "Tests/Plugins/Prisk/PriskTestSupport.h"
#include "Tests/Support/CheckRecorder.h"
#include "Tests/Support/ScratchFolder.h"

#include "Platform/Prtio/PrtReader.h"

#include "Geometry/Native/Particles.h"
#include "Geometry/Native/SingleValue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace PrtPersisterTests
{

using namespace Zantiv;
using namespace Zantiv::Geometry;
using namespace Zantiv::Plugins::Prisk;
namespace TestSupport = Zantiv::Plugins::Prisk::TestSupport;
using Zantiv::Testing::CheckRecorder;
using Zantiv::Testing::ScratchFolder;

PrtGeometryFilePersister& Persister()
{
    return PrtGeometryFilePersister::GetInstance();
}

std::unique_ptr<WorldGeometry> Make()
{
    return std::make_unique<WorldGeometry>(TestSupport::GetLibraryWithoutAdapter(), nullptr, -1);
}

/// A particle recording of frames with 2, 3 and 3 particles; particle k of frame f at (f, k, 0).
std::unique_ptr<WorldGeometry> MakeRecording(const float* particleSize = nullptr)
{
    auto geometry = Make();
    geometry->SetGeometryType(GeometryType_Particles);
    geometry->SetIsSimulated(true);
    const std::int32_t kind = 1;
    geometry->GetMaterial()->SetIntegerMap(256, MapStructureType_SingleValue, nullptr, &kind);
    if (particleSize != nullptr)
    {
        geometry->GetMaterial()->SetFloatMap(267, MapStructureType_SingleValue, nullptr, particleSize);
    }
    auto& particles = dynamic_cast<Particles&>(*geometry->GetGeometry());
    const int counts[3] = {2, 3, 3};
    for (int frame = 0; frame < 3; ++frame)
    {
        particles.SetVertexCount(static_cast<unsigned>(counts[frame]));
        for (int k = 0; k < counts[frame]; ++k)
        {
            particles.SetVertex(static_cast<unsigned>(k), Vector3(static_cast<float>(frame), static_cast<float>(k), 0));
        }
        geometry->RecordFrame(frame / 30.0);
    }
    return geometry;
}

float Radius(WorldGeometry& geometry)
{
    return dynamic_cast<SingleValue<float>&>(*geometry.GetMaterial()->GetMap(267)).GetValue()[0];
}

TEST(PrtPersister, FramesAreWrittenAsANumberedSeries)
{
    ScratchFolder folder;
    const float size = 0.25f;
    auto source = MakeRecording(&size);
    ASSERT_TRUE(Persister().Save(*source, folder.WideFile("shot.prt").c_str()));
    EXPECT_EQ(folder.EntryCount(), 3u);
    const Prtio::PrtReader frame1 = Prtio::PrtReader::Open(folder.File("shot_1.prt"));
    EXPECT_EQ(frame1.GetParticleCount(), 3u);
    EXPECT_EQ(frame1.GetMetadataText("author"), "Zantiv Prisk");
    EXPECT_EQ(frame1.GetMetadataFloat("particleSize"), 0.25f);
    EXPECT_EQ(frame1.ReadFloatChannel("Position", 3), (std::vector<float>{1, 0, 0, 1, 1, 0, 1, 2, 0}));
    // The displacement since frame 0; particle 2 is new there.
    EXPECT_EQ(frame1.ReadFloatChannel("Velocity", 3), (std::vector<float>{1, 0, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(frame1.ReadIntegerChannel("ID", 1), (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(Prtio::PrtReader::Open(folder.File("shot_0.prt")).ReadFloatChannel("Velocity", 3),
              std::vector<float>(6, 0.0f));

    // Without an extension the names are the same; without map 267 the particle size is 1.
    ScratchFolder other;
    auto unsized = MakeRecording();
    ASSERT_TRUE(Persister().Save(*unsized, other.WideFile("shot").c_str()));
    EXPECT_EQ(Prtio::PrtReader::Open(other.File("shot_2.prt")).GetMetadataFloat("particleSize"), 1.0f);
}

TEST(PrtPersister, OnlyParticleRecordingsAreWritten)
{
    ScratchFolder folder;
    auto empty = Make();
    empty->SetGeometryType(GeometryType_Particles);
    EXPECT_TRUE(Persister().Save(*empty, folder.WideFile("empty.prt").c_str()));
    EXPECT_EQ(folder.EntryCount(), 0u);
    auto lines = Make();
    lines->SetGeometryType(GeometryType_PolylineMesh);
    CheckRecorder checks;
    EXPECT_FALSE(Persister().Save(*lines, folder.WideFile("lines.prt").c_str()));
    EXPECT_EQ(checks.LastMessage(), "source.GetRecordedGeometryType() == GeometryType_Particles");
}

TEST(PrtPersister, SeriesReadBackFromTheirFirstFrameOrTheirBase)
{
    ScratchFolder folder;
    const float size = 0.5f;
    auto source = MakeRecording(&size);
    ASSERT_TRUE(Persister().Save(*source, folder.WideFile("my_shot.prt").c_str()));
    for (const char* path : {"my_shot.prt", "my_shot_0.prt"})
    {
        auto target = Make();
        ASSERT_TRUE(Persister().Load(*target, folder.WideFile(path).c_str())) << path;
        auto* recording = target->GetRecordedGeometry();
        ASSERT_EQ(recording->GetSampleCount(), 3u) << path;
        EXPECT_EQ(recording->GetCoordinateStart(), 0.0);
        EXPECT_EQ(recording->GetCoordinateDelta(), static_cast<double>(1.0f / 30.0f));
        EXPECT_EQ(Radius(*target), 0.5f);
        const IGeometry* frame = nullptr;
        ASSERT_TRUE(recording->Evaluate(2.0 / 30.0, frame));
        const auto& particles = dynamic_cast<const Particles&>(*frame);
        EXPECT_EQ(particles.GetPositions(), (std::vector<Vector3>{{2, 0, 0}, {2, 1, 0}, {2, 2, 0}}));
    }
    // A later frame starts the series there and it goes on with the next number.
    auto later = Make();
    ASSERT_TRUE(Persister().Load(*later, folder.WideFile("my_shot_1.prt").c_str()));
    EXPECT_EQ(later->GetRecordedGeometry()->GetSampleCount(), 2u);

    auto none = Make();
    none->SetGeometryType(GeometryType_PolylineMesh);
    EXPECT_FALSE(Persister().Load(*none, folder.WideFile("other.prt").c_str()));
    EXPECT_EQ(none->GetGeometry()->GetType(), GeometryType_PolylineMesh);
}

TEST(PrtPersister, ADamagedFrameEndsTheLoadCleanly)
{
    ScratchFolder folder;
    auto source = MakeRecording();
    ASSERT_TRUE(Persister().Save(*source, folder.WideFile("shot.prt").c_str()));
    std::ofstream(folder.File("shot_1.prt"), std::ios::binary | std::ios::trunc) << "\xC0PRT\r\n\x1A\nnot really";
    auto target = Make();
    TestSupport::LogCapture log;
    EXPECT_FALSE(Persister().Load(*target, folder.WideFile("shot.prt").c_str()));
    EXPECT_EQ(target->GetRecordedGeometry()->GetSampleCount(), 1u);
    EXPECT_EQ(target->GetMaterial()->GetMap(267), nullptr);
    EXPECT_EQ(log.Warnings().size(), 1u);
}

TEST(PrtPersister, AnIntegerParticleSizeIsReadByItsType)
{
    ScratchFolder folder;
    auto source = MakeRecording();
    const std::int32_t size = 2;
    TestSupport::GetLibraryWithoutAdapter();
    source->GetMaterial()->SetIntegerMap(267, MapStructureType_SingleValue, nullptr, &size);
    ASSERT_TRUE(Persister().Save(*source, folder.WideFile("shot.prt").c_str()));
    EXPECT_EQ(Prtio::PrtReader::Open(folder.File("shot_0.prt")).GetMetadataFloat("particleSize"), 2.0f);
}

} // namespace PrtPersisterTests
