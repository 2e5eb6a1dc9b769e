#include "Plugins/Prisk/Private/Library.h"
#include "Plugins/Prisk/Private/LoadAdapters.h"
#include "Plugins/Prisk/Private/Material.h"

#include "Tests/NativeTools/ChunkTestSupport.h"
#include "Tests/Plugins/Prisk/PriskTestSupport.h"
#include "Tests/Support/CheckRecorder.h"
#include "Tests/Support/LargeAllocationGuard.h"
#include "Tests/Support/ScratchFolder.h"

#include "Geometry/Native/PerElementMap.h"
#include "Geometry/Native/SingleValue.h"
#include "Geometry/Native/SurfaceBitmap.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace MaterialTests
{

using namespace Zantiv;
using namespace Zantiv::Geometry;
using namespace Zantiv::Plugins::Prisk;
using namespace Zantiv::Plugins::Prisk::TestSupport;
using ::TestSupport::Hex;
using Zantiv::Testing::CheckRecorder;

Library& GetLibrary()
{
    return Plugins::Prisk::TestSupport::GetLibraryWithoutAdapter();
}

template <typename T>
std::vector<T> GetValues(IMap* map)
{
    if (auto* single = dynamic_cast<SingleValue<T>*>(map))
    {
        return single->GetValues();
    }
    if (auto* element = dynamic_cast<PerElementMap<T>*>(map))
    {
        return element->GetValues();
    }
    return dynamic_cast<SurfaceBitmap<T>&>(*map).GetValues();
}

std::string Save(Material& material, bool expected = true)
{
    return WriteChunks([&](IChunkOutputStream& stream) { EXPECT_EQ(material.Save(stream), expected); });
}

bool Load(Material& material, const std::string& data)
{
    return ReadChunks(data, [&](IChunkInputStream& stream) { return material.Load(stream); });
}

TEST(Material, SingleValuesAreChangedInPlace)
{
    Material material(GetLibrary());
    const float first = 0.5f, second = 0.7f;
    material.SetFloatMap(267, MapStructureType_SingleValue, nullptr, &first);
    IMap* map = material.GetMap(267);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetType(), MapStructureType_SingleValue);
    EXPECT_EQ(map->GetComponentCount(), 1);
    EXPECT_EQ(GetValues<float>(map), std::vector<float>{0.5f});

    material.SetFloatMap(267, MapStructureType_SingleValue, nullptr, &second);
    EXPECT_EQ(material.GetMap(267), map);
    EXPECT_EQ(GetValues<float>(map), std::vector<float>{0.7f});
}

TEST(Material, PerElementAndSurfaceMapsTakeTheirSizes)
{
    Material material(GetLibrary());
    const std::int32_t four = 4, six = 6;
    material.SetIntegerMap(269, MapStructureType_PerElement, &four, nullptr);
    IMap* map = material.GetMap(269);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(GetValues<std::int32_t>(map), std::vector<std::int32_t>(12, 0));
    dynamic_cast<PerElementMap<std::int32_t>&>(*map).GetValues()[11] = 5;
    material.SetIntegerMap(269, MapStructureType_PerElement, &six, nullptr);
    const std::vector<std::int32_t> grown = GetValues<std::int32_t>(map);
    ASSERT_EQ(grown.size(), 18u);
    EXPECT_EQ(grown[11], 5);
    EXPECT_EQ(grown[17], 0);

    std::vector<float> texels(8 * 4 * 4);
    std::iota(texels.begin(), texels.end(), 0.0f);
    const std::int32_t size[2] = {8, 4};
    material.SetFloatMap(270, MapStructureType_Surface, size, texels.data());
    auto& bitmap = dynamic_cast<SurfaceBitmap<float>&>(*material.GetMap(270));
    EXPECT_EQ(bitmap.GetWidth(), 8);
    EXPECT_EQ(bitmap.GetHeight(), 4);
    EXPECT_EQ(bitmap.GetValues(), texels);
}

TEST(Material, UpdatesThatDoNotFitThePresentMapAreRefused)
{
    Material material(GetLibrary());
    const std::int32_t two = 2, negative = -3;
    const float values[2] = {1, 2};
    material.SetFloatMap(256, MapStructureType_PerElement, &two, values);
    IMap* map = material.GetMap(256);

    CheckRecorder checks;
    material.SetFloatMap(256, MapStructureType_SingleValue, nullptr, values);
    material.SetIntegerMap(256, MapStructureType_PerElement, &two, nullptr);
    material.SetFloatMap(256, MapStructureType_PerElement, &negative, nullptr);
    material.SetFloatMap(256, MapStructureType_PerElement, nullptr, nullptr);
    material.SetFloatMap(257, MapStructureType_Surface, nullptr, nullptr);
    EXPECT_EQ(checks.Count(), 5u);
    EXPECT_EQ(material.GetMap(256), map);
    EXPECT_EQ(map->GetType(), MapStructureType_PerElement);
    EXPECT_EQ(map->GetDataType(), MapDataType_Float);
    EXPECT_EQ(GetValues<float>(map), (std::vector<float>{1, 2}));
    EXPECT_EQ(material.GetMap(257), nullptr);

    // An unknown structure changes nothing; an unregistered map type makes a map without components.
    material.SetFloatMap(256, static_cast<MapStructureType>(4), &two, nullptr);
    EXPECT_EQ(GetValues<float>(map), (std::vector<float>{1, 2}));
    CheckRecorder unregistered;
    material.SetFloatMap(265, MapStructureType_SingleValue, nullptr, nullptr);
    EXPECT_EQ(unregistered.Count(), 1u);
    ASSERT_NE(material.GetMap(265), nullptr);
    EXPECT_EQ(material.GetMap(265)->GetComponentCount(), 0);
}

TEST(Material, RemovingAMapKeepsItsRecording)
{
    Material material(GetLibrary());
    const std::int32_t three = 3;
    material.SetFloatMap(299, MapStructureType_PerElement, &three, nullptr);
    material.SetIsMapRecorded(299, true);
    material.RecordMaps(1.0, 0.5);
    material.SetFloatMap(299, MapStructureType_None, nullptr, nullptr);
    EXPECT_EQ(material.GetMap(299), nullptr);
    EXPECT_NE(material.GetRecordedMap(299), nullptr);
    // A recorded type whose map is gone is skipped.
    material.RecordMaps(1.5, 0.5);
    EXPECT_EQ(dynamic_cast<RegularDiscreetMapFunction1&>(*material.GetRecordedMap(299)).GetSampleCount(), 1u);
}

struct CountingDeleter : MapDeleter
{
    CountingDeleter()
        : MapDeleter{[](IMap* map, MapDeleter* record)
                     {
                         ++static_cast<CountingDeleter*>(record)->destroyed;
                         delete static_cast<SingleValue<float>*>(map);
                     }}
    {
    }
    int destroyed = 0;
};

TEST(Material, AddedMapsAreFreedByTheirMaker)
{
    CountingDeleter deleter;
    {
        Material material(GetLibrary());
        auto* first = new SingleValue<float>();
        first->SetMapType(300);
        MapHandle handle{first, &deleter};
        material.AddMap(handle);
        EXPECT_EQ(handle.deleter, nullptr);
        EXPECT_EQ(material.GetMap(300), first);

        auto* second = new SingleValue<float>();
        second->SetMapType(300);
        MapHandle duplicate{second, &deleter};
        material.AddMap(duplicate);
        EXPECT_EQ(deleter.destroyed, 1);
        EXPECT_EQ(material.GetMap(300), first);

        SingleValue<float> kept;
        kept.SetMapType(300);
        MapHandle unowned{&kept, nullptr};
        material.AddMap(unowned);
        MapHandle empty{nullptr, &deleter};
        material.AddMap(empty);
        EXPECT_EQ(deleter.destroyed, 1);
    }
    EXPECT_EQ(deleter.destroyed, 2);
}

TEST(Material, OnlyFlaggedPerElementMapsAreRecorded)
{
    Material material(GetLibrary());
    const std::int32_t two = 2;
    const float value = 3;
    material.SetFloatMap(264, MapStructureType_SingleValue, nullptr, &value);
    material.SetFloatMap(271, MapStructureType_PerElement, &two, nullptr);
    material.SetIntegerMap(272, MapStructureType_PerElement, &two, nullptr);
    material.SetIsMapRecorded(264, true);
    material.SetIsMapRecorded(271, true);
    EXPECT_TRUE(material.GetIsMapRecorded(271));
    EXPECT_FALSE(material.GetIsMapRecorded(272));

    material.RecordMaps(2.0, 0.25);
    material.SetIsMapRecorded(272, true);
    material.RecordMaps(2.25, 0.5);
    material.RecordMaps(2.5, 0.5);
    EXPECT_EQ(material.GetRecordedMap(264), nullptr);
    EXPECT_EQ(material.GetRecordedMap(272), nullptr);
    auto& recording = dynamic_cast<RegularDiscreetMapFunction1&>(*material.GetRecordedMap(271));
    EXPECT_EQ(recording.GetSampleCount(), 3u);
    EXPECT_EQ(recording.GetCoordinateStart(), 2.0);
    EXPECT_EQ(recording.GetCoordinateDelta(), 0.25);

    material.ClearRecordedMaps();
    material.RecordMaps(3.0, 0.5);
    EXPECT_NE(material.GetRecordedMap(272), nullptr);
}

TEST(Material, SavedStateRoundTrips)
{
    Material empty(GetLibrary());
    const std::string emptyState = Save(empty);
    EXPECT_EQ(Hex(emptyState), "00000400000002000000");
    Material loadedEmpty(GetLibrary());
    EXPECT_TRUE(Load(loadedEmpty, emptyState));
    EXPECT_EQ(loadedEmpty.GetMap(267), nullptr);

    Material material(GetLibrary());
    const float radius = 0.25f;
    material.SetFloatMap(267, MapStructureType_SingleValue, nullptr, &radius);
    material.SetFloatMap(257, MapStructureType_SingleValue, nullptr, &radius);
    const std::int32_t two = 2;
    const float positions[6] = {1, 2, 3, 4, 5, 6};
    material.SetFloatMap(299, MapStructureType_PerElement, &two, positions);
    material.SetIsMapRecorded(299, true);
    material.RecordMaps(0.0, 0.5);

    Material loaded(GetLibrary());
    ASSERT_TRUE(Load(loaded, Save(material)));
    IMap* map = loaded.GetMap(267);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetType(), MapStructureType_SingleValue);
    EXPECT_EQ(GetValues<float>(map), std::vector<float>{0.25f});
    EXPECT_EQ(loaded.GetMap(257), nullptr);
    const IMap* recorded = nullptr;
    ASSERT_NE(loaded.GetRecordedMap(299), nullptr);
    ASSERT_TRUE(loaded.GetRecordedMap(299)->Evaluate(0.0, recorded));
    EXPECT_EQ(recorded->GetMapType(), 299);
    EXPECT_EQ(static_cast<const PerElementMap<float>*>(recorded)->GetValues(),
              std::vector<float>(positions, positions + 6));
}

TEST(Material, APersistentMapOfAnotherShapeFailsTheSaveBeforeWriting)
{
    Material material(GetLibrary());
    const std::int32_t one = 1;
    material.SetFloatMap(267, MapStructureType_PerElement, &one, nullptr);
    CheckRecorder checks;
    EXPECT_TRUE(Save(material, false).empty());
    EXPECT_EQ(checks.Count(), 1u);
}

TEST(Material, RecordingsMustFollowTheirIds)
{
    const auto build = [](bool idsFirst, std::uint32_t recordingCount)
    {
        return WriteChunks(
            [&](IChunkOutputStream& stream)
            {
                const auto writeIds = [&]
                {
                    const auto chunk = stream.BeginChunk(2);
                    Put(*chunk, std::int32_t(1));
                    Put(*chunk, std::int32_t(299));
                };
                if (idsFirst)
                {
                    writeIds();
                }
                {
                    const auto chunk = stream.BeginChunk(3);
                    const auto count = stream.BeginChunk(0);
                    Put(*count, recordingCount);
                }
                WriteChunk(stream, 77, std::int32_t(5));
                if (!idsFirst)
                {
                    writeIds();
                }
            });
    };
    Material early(GetLibrary());
    EXPECT_TRUE(Load(early, build(false, 0)));

    CheckRecorder checks;
    Material mismatched(GetLibrary());
    EXPECT_FALSE(Load(mismatched, build(true, 0)));
    EXPECT_EQ(checks.LastMessage(), "recordedMapIdsArray.size() == recordedMapsArray.size()");
}

TEST(Material, LyingOrTruncatedStatesFailCleanly)
{
    const auto persistentEntries = [](std::int32_t count, std::int32_t valueCount, std::uint8_t structure)
    {
        return WriteChunks(
            [&](IChunkOutputStream& stream)
            {
                const auto chunk = stream.BeginChunk(1);
                Put(*chunk, count);
                Put(*chunk, std::int32_t(267));
                Put(*chunk, structure);
                Put(*chunk, std::uint8_t(0));
                Put(*chunk, valueCount);
                Put(*chunk, 1.0f);
            });
    };
    const auto idList = [](std::int32_t count)
    {
        return WriteChunks(
            [&](IChunkOutputStream& stream)
            {
                const auto chunk = stream.BeginChunk(2);
                Put(*chunk, count);
                Put(*chunk, std::int32_t(299));
            });
    };
    Material good(GetLibrary());
    EXPECT_TRUE(Load(good, persistentEntries(1, 1, 1)));
    Zantiv::Testing::LargeAllocationGuard guard(1 << 20);
    for (const std::string& data :
         {persistentEntries(0x7FFFFFFF, 1, 1), persistentEntries(-1, 1, 1), persistentEntries(1, 0x40000000, 1),
          persistentEntries(1, -2, 1), persistentEntries(1, 1, 2), idList(0x7FFFFFFF), idList(-5)})
    {
        Material material(GetLibrary());
        EXPECT_FALSE(Load(material, data)) << Hex(data);
    }
    EXPECT_EQ(guard.RefusedCount(), 0u);

    Material source(GetLibrary());
    const float radius = 2;
    source.SetFloatMap(267, MapStructureType_SingleValue, nullptr, &radius);
    const std::int32_t two = 2;
    source.SetFloatMap(271, MapStructureType_PerElement, &two, nullptr);
    source.SetIsMapRecorded(271, true);
    source.RecordMaps(0, 1);
    const std::string state = Save(source);
    LogCapture quiet;
    CheckRecorder checks;
    for (const std::string& prefix : Truncations(state))
    {
        Material material(GetLibrary());
        Load(material, prefix);
    }
}

} // namespace MaterialTests
