// The hair animation cache: recording, the sample layout, record -> save -> load -> playback, playback times,
// resampling, strand matching by id and by root, blending, channel names, strand groups through the mapping,
// transfer and the refusals (changed topology, empty caches, files that do not fit).
#include "Private/Operators/Strands/HairAnimationCache.h"
#include "Private/ParallelFor.h"
#include "Tests/Private/AlembicHairTestSupport.h"
#include "Tests/Private/AlembicWriteSupport.h"

#include <algorithm>
#include <cmath>

namespace HairAnimationCacheTests
{

using namespace AlembicHairTest;
using namespace Zantiv::Hirsuvel;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReadStrand;

namespace
{

using Mapping = HairAnimationCache::TargetHairSampleMapping;

// A cache with every import switch on, recording `frames` samples of the test hair at times 0, 1, 2, ...
void Record(HairAnimationCache& cache, int strands, int frames, const HairContent& content = HairContent())
{
    cache.SetBool(HairAnimationCache::Parameter_ImportWidths, true);
    cache.SetBool(HairAnimationCache::Parameter_ImportTextureCoordinates, true);
    cache.SetBool(HairAnimationCache::Parameter_ImportStrandGroups, true);
    for (int f = 0; f < frames; ++f)
    {
        TestHair hair;
        FillTestHair(hair, strands, float(f), content);
        ASSERT_TRUE(cache.AddSample(float(f), hair));
    }
}

void SetIds(IHair& hair, const std::vector<unsigned>& ids)
{
    hair.SetUsesStrandIds(true);
    hair.SetStrandIds(0, int(ids.size()), ids.data());
}

} // namespace

TEST(HairAnimationCache, DefinitionAndParameters)
{
    const Zantiv::Core::OperatorDefinition& definition = HairAnimationCache::GetDefinition();
    EXPECT_STREQ(definition.GetName(), "HairAnimationCache");
    EXPECT_EQ(definition.type, 25);
    ASSERT_EQ(definition.GetParameterCount(), 12);
    EXPECT_STREQ(definition.GetParameterDefinition(11).name, "overwriteInput");
    EXPECT_EQ(definition.GetParameterDefinition(0).kind, Zantiv::Core::ParameterKind_FilePath);
    EXPECT_EQ(&definition, &HairAnimationCache::GetDefinition());

    HairAnimationCache cache;
    EXPECT_EQ(cache.GetSampleCount(), -1);
    bool importStrandIds = false;
    cache.GetBool(HairAnimationCache::Parameter_ImportStrandIds, importStrandIds);
    EXPECT_TRUE(importStrandIds);
    Record(cache, 3, 2);
    cache.SetFloat(HairAnimationCache::Parameter_ApplyAmount, 0.5f);
    EXPECT_EQ(cache.GetSampleCount(), 2);
    cache.SetString(HairAnimationCache::Parameter_FilePath, L"other.abc");
    EXPECT_EQ(cache.GetSampleCount(), -1);
    EXPECT_FALSE(cache.HasPositions());
    EXPECT_FALSE(cache.HasSamples());
}

TEST(HairAnimationCache, RecordsSamplesFlat)
{
    HairAnimationCache cache;
    cache.SetBool(HairAnimationCache::Parameter_ImportWidths, true);
    for (int f = 0; f < 3; ++f)
    {
        TestHair hair;
        HairTestSupport::FillGridHair(hair, 10, 5);
        ASSERT_TRUE(cache.AddSample(float(f) * 0.5f, hair));
        ASSERT_TRUE(cache.AddSample(float(f) * 0.5f, hair)); // the same time again adds nothing
    }
    EXPECT_EQ(cache.GetSampleCount(), 3);
    EXPECT_EQ(cache.GetPositions().size(), 150u);
    EXPECT_EQ(cache.GetStrandInformation().size(), 10u);
    EXPECT_EQ(cache.GetStrandInformation()[3].firstVertex, 15);
    EXPECT_EQ(cache.GetStrandInformation()[3].strandId, 3); // no ids: the indices
    EXPECT_TRUE(cache.GetWidths().empty());                 // the hair has none
    EXPECT_EQ(cache.GetSampleTimes(), (std::vector<float>{0.0f, 0.5f, 1.0f}));

    // A hair of another layout is refused and changes nothing.
    HairTestSupport::ReportCapture capture;
    TestHair other;
    HairTestSupport::FillGridHair(other, 10, 6);
    EXPECT_FALSE(cache.AddSample(2.0f, other));
    TestHair reordered;
    FillTestHair(reordered, 10, 0.0f, HairContent{false, 0, 0, 0, false, false});
    reordered.SetVertexCount(50);
    EXPECT_FALSE(cache.AddSample(2.0f, reordered));
    EXPECT_EQ(cache.GetSampleCount(), 3);
    EXPECT_EQ(cache.GetPositions().size(), 150u);
    EXPECT_EQ(capture.Failures(), 0u);
}

TEST(HairAnimationCache, RecordSaveLoadAndPlayBack)
{
    ScratchFolder folder;
    HairAnimationCache recorded;
    recorded.SetString(HairAnimationCache::Parameter_FilePath, folder.WideFile("cache.abc").c_str());
    Record(recorded, 6, 4);
    ASSERT_EQ(recorded.GetSampleCount(), 4);
    ASSERT_EQ(recorded.GetVertexChannelIndices().size(), 2u);
    TestHair saveHair;
    ASSERT_TRUE(recorded.Save(saveHair));

    HairAnimationCache loaded;
    loaded.SetString(HairAnimationCache::Parameter_FilePath, folder.WideFile("cache.abc").c_str());
    loaded.SetBool(HairAnimationCache::Parameter_ImportWidths, true);
    loaded.SetBool(HairAnimationCache::Parameter_ImportTextureCoordinates, true);
    loaded.SetBool(HairAnimationCache::Parameter_ImportStrandGroups, true);
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.GetSampleCount(), 4);
    EXPECT_EQ(loaded.GetSampleTimes(), recorded.GetSampleTimes());
    EXPECT_EQ(loaded.GetPositions(), recorded.GetPositions());
    ASSERT_EQ(loaded.GetStrandInformation().size(), 6u);
    for (std::size_t s = 0; s < 6; ++s)
    {
        EXPECT_EQ(loaded.GetStrandInformation()[s].strandId, recorded.GetStrandInformation()[s].strandId);
        EXPECT_EQ(loaded.GetStrandInformation()[s].pointCount, recorded.GetStrandInformation()[s].pointCount);
    }
    EXPECT_EQ(loaded.GetWidths(), recorded.GetWidths());
    ASSERT_EQ(recorded.GetVertexTextureCoordinates().size(), 24u);
    EXPECT_EQ(loaded.GetVertexTextureCoordinates(), recorded.GetVertexTextureCoordinates());
    EXPECT_EQ(loaded.GetVertexChannelData(), recorded.GetVertexChannelData());
    EXPECT_EQ(loaded.GetStrandChannelData(), recorded.GetStrandChannelData());
    EXPECT_EQ(loaded.GetVertexChannelNames(), (std::vector<std::wstring>{L"vtx0", L"vtx1"}));
    EXPECT_EQ(loaded.GetStrandChannelNames(), (std::vector<std::wstring>{L"str0", L"str1"}));
    EXPECT_EQ(loaded.GetStrandGroups(), recorded.GetStrandGroups());

    // Playback onto the hair of frame 0 at time 2.5 lands halfway between frames 2 and 3.
    TestHair target;
    FillTestHair(target, 6, 0.0f);
    Mapping mapping;
    loaded.Evaluate(2.5f, target, mapping, nullptr, 1.0f);
    TestHair expected;
    FillTestHair(expected, 6, 2.5f);
    for (int s = 0; s < 6; ++s)
    {
        const std::vector<Vector3> points = ReadStrand(target, s, CoordinateSpace_Object);
        const std::vector<Vector3> wanted = ReadStrand(expected, s, CoordinateSpace_Object);
        ASSERT_EQ(points.size(), wanted.size());
        for (std::size_t j = 0; j < points.size(); ++j)
        {
            ExpectNear(points[j], wanted[j]);
        }
        EXPECT_EQ(mapping.matchedByRoot[std::size_t(s)], 0);
    }
    float value = 0.0f;
    target.GetStrandChannelData(IHair::StrandDataType::PerVertex, 1, 4, 1, &value);
    EXPECT_FLOAT_EQ(value, 200.0f + 4.0f + 2.5f);
    target.GetStrandChannelData(IHair::StrandDataType::PerStrand, 0, 5, 1, &value);
    EXPECT_FLOAT_EQ(value, 100.0f + 5.0f + 2.5f);
}

TEST(HairAnimationCache, PlaybackTimesAndSampleIntervals)
{
    HairAnimationCache cache;
    for (int f = 0; f <= 10; ++f)
    {
        TestHair hair;
        HairTestSupport::FillGridHair(hair, 1, 2);
        ASSERT_TRUE(cache.AddSample(float(f), hair));
    }
    struct Case
    {
        float offset;
        float scale;
        float time;
        int k0;
        int k1;
        float t;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {0, 1, -1.0f, 0, 0, 0.0f},  {0, 1, 0.0f, 0, 1, 0.0f},    {0, 1, 3.0f, 3, 4, 0.0f},
        {0, 1, 3.25f, 3, 4, 0.25f}, {0, 1, 10.0f, 10, 10, 0.0f}, {0, 1, 12.0f, 10, 10, 0.0f},
        {2, 1, 2.0f, 0, 1, 0.0f},   {2, 1, 1.9f, 0, 0, 0.0f},    {0, 2, 10.0f, 5, 6, 0.0f},
        {0, 0, 5.0f, 0, 0, 0.0f},   {0, -1, 5.0f, 0, 0, 0.0f},   {0, -1, -9.0f, 10, 10, 0.0f},
        {0, 1, nan, 0, 0, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.offset << " " << c.scale << " " << c.time);
        cache.SetFloat(HairAnimationCache::Parameter_TimeOffset, c.offset);
        cache.SetFloat(HairAnimationCache::Parameter_TimeScale, c.scale);
        const HairAnimationCache::SampleInterval interval = cache.FindSampleInterval(c.time);
        EXPECT_EQ(interval.k0, c.k0);
        EXPECT_EQ(interval.k1, c.k1);
        EXPECT_FLOAT_EQ(interval.t, c.t);
    }
}

TEST(HairAnimationCache, ResamplesMatchesAndBlends)
{
    HairAnimationCache cache;
    TestHair recorded;
    HairTestSupport::FillHair(recorded,
                              {{Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 2, 0)},
                               {Vector3(10, 0, 0), Vector3(10, 0, 1), Vector3(10, 0, 2)}},
                              CoordinateSpace_Object);
    SetIds(recorded, {1, 2});
    recorded.SetStrandChannelCount(IHair::StrandDataType::PerStrand, 1);
    const float strandValues[] = {4.0f, 8.0f};
    recorded.SetStrandChannelData(IHair::StrandDataType::PerStrand, 0, 0, 2, strandValues);
    ASSERT_TRUE(cache.AddSample(0.0f, recorded));

    // Strand 0 (id 1, five points) resamples cached strand 0; strand 1 has an unknown id and a root near cached
    // strand 1, whose shape it takes from its own root.
    TestHair target;
    HairTestSupport::FillHair(
        target,
        {{Vector3(0, 0, 5), Vector3(0, 0, 5), Vector3(0, 0, 5), Vector3(0, 0, 5), Vector3(0, 0, 5)},
         {Vector3(9, 0, 0), Vector3(9, 1, 0)}},
        CoordinateSpace_Object);
    SetIds(target, {1, 99});
    Mapping mapping;
    cache.Evaluate(0.0f, target, mapping, nullptr, 1.0f);
    EXPECT_EQ(mapping.cachedStrandIndices, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(mapping.matchedByRoot, (std::vector<std::uint8_t>{0, 1}));
    const std::vector<Vector3> resampled = ReadStrand(target, 0, CoordinateSpace_Object);
    for (int j = 0; j < 5; ++j)
    {
        ExpectNear(resampled[std::size_t(j)], Vector3(0.0f, 0.5f * float(j), 0.0f));
    }
    const std::vector<Vector3> snapped = ReadStrand(target, 1, CoordinateSpace_Object);
    ExpectNear(snapped[0], Vector3(9, 0, 0));
    ExpectNear(snapped[1], Vector3(9, 0, 2));

    // Half the amount lands halfway (points and channel values); none changes nothing; in full ignores it.
    const auto playWith = [&](float amount, bool inFull)
    {
        TestHair fresh;
        HairTestSupport::FillHair(fresh, {{Vector3(2, 0, 0), Vector3(2, 0, 0), Vector3(2, 0, 0)}},
                                  CoordinateSpace_Object);
        SetIds(fresh, {1});
        fresh.SetStrandChannelCount(IHair::StrandDataType::PerStrand, 1);
        const float own = 2.0f;
        fresh.SetStrandChannelData(IHair::StrandDataType::PerStrand, 0, 0, 1, &own);
        cache.SetFloat(HairAnimationCache::Parameter_ApplyAmount, amount);
        Mapping fullMapping;
        fullMapping.applyInFull = inFull;
        cache.Evaluate(0.0f, fresh, fullMapping, nullptr, 1.0f);
        float value = 0.0f;
        fresh.GetStrandChannelData(IHair::StrandDataType::PerStrand, 0, 0, 1, &value);
        return std::make_pair(ReadStrand(fresh, 0, CoordinateSpace_Object)[2], value);
    };
    ExpectNear(playWith(0.5f, false).first, Vector3(1, 1, 0));
    EXPECT_FLOAT_EQ(playWith(0.5f, false).second, 3.0f);
    ExpectNear(playWith(0.0f, false).first, Vector3(2, 0, 0));
    EXPECT_FLOAT_EQ(playWith(0.0f, false).second, 2.0f);
    ExpectNear(playWith(0.0f, true).first, Vector3(0, 2, 0));
    EXPECT_FLOAT_EQ(playWith(0.0f, true).second, 4.0f);

    // A mapping built for another strand count is built again instead of being read past its end.
    HairTestSupport::ReportCapture capture;
    cache.SetFloat(HairAnimationCache::Parameter_ApplyAmount, 1.0f);
    TestHair three;
    HairTestSupport::FillGridHair(three, 3, 3);
    SetIds(three, {2, 1, 7});
    cache.Evaluate(0.0f, three, mapping, nullptr, 1.0f);
    EXPECT_EQ(mapping.cachedStrandIndices.size(), 3u);
    EXPECT_EQ(mapping.cachedStrandIndices[0], 1);
    EXPECT_EQ(mapping.cachedStrandIndices[1], 0);
    EXPECT_EQ(capture.log.Count(L"The strand mapping of the animation cache does not fit the hair; it is built again"),
              1);
}

TEST(HairAnimationCache, ChannelNamesAndGroupsFollowTheMapping)
{
    HairAnimationCache cache;
    cache.SetBool(HairAnimationCache::Parameter_ImportStrandGroups, true);
    TestHair recorded;
    FillTestHair(recorded, 4, 0.0f);
    const int groups[] = {5, 6, 7, 8};
    recorded.SetStrandGroups(0, 4, groups);
    ASSERT_TRUE(cache.AddSample(0.0f, recorded));

    // The target holds the strands in reverse order, with an extra channel of its own and channel names to keep
    // or replace.
    TestHair target;
    FillTestHair(target, 4, 0.0f, HairContent{false, 0, 3, 1, false, false});
    SetIds(target, {1021, 1014, 1007, 1000});
    const StrandChannelName unnamed = StrandChannelName::FromText(u"Unnamed");
    const StrandChannelName empty = StrandChannelName::Empty();
    target.SetStrandChannelNames(IHair::StrandDataType::PerVertex, 0, 1, &unnamed);
    target.SetStrandChannelNames(IHair::StrandDataType::PerVertex, 1, 1, &empty);
    const StrandChannelName mine = StrandChannelName::FromText(u"mine");
    target.SetStrandChannelNames(IHair::StrandDataType::PerStrand, 0, 1, &mine);
    Mapping mapping;
    cache.Evaluate(0.0f, target, mapping, nullptr, 1.0f);

    std::vector<StrandChannelName> names(3);
    target.GetStrandChannelNames(IHair::StrandDataType::PerVertex, 0, 3, names.data());
    EXPECT_EQ(names[0].ToWide(), L"vtx0");
    EXPECT_EQ(names[1].ToWide(), L"vtx1");
    EXPECT_EQ(names[2].ToWide(), L"vtx2");
    EXPECT_EQ(target.GetStrandChannelCount(IHair::StrandDataType::PerVertex), 3);
    EXPECT_EQ(target.GetStrandChannelCount(IHair::StrandDataType::PerStrand), 2);
    std::vector<StrandChannelName> strandNames(2);
    target.GetStrandChannelNames(IHair::StrandDataType::PerStrand, 0, 2, strandNames.data());
    EXPECT_EQ(strandNames[0].ToWide(), L"mine"); // its own name is kept
    EXPECT_EQ(strandNames[1].ToWide(), L"str1"); // the new channel takes the recorded name

    ASSERT_TRUE(target.HasStrandGroups());
    std::vector<int> played(4);
    target.GetStrandGroups(0, 4, played.data());
    EXPECT_EQ(played, (std::vector<int>{8, 7, 6, 5}));

    // A pattern limits the strands played: only group 7 moves.
    cache.SetString(HairAnimationCache::Parameter_StrandGroupPattern, L"7");
    TestHair shifted;
    FillTestHair(shifted, 4, 3.0f, HairContent{false, 0, 0, 0, false, false});
    SetIds(shifted, {1021, 1014, 1007, 1000});
    Mapping patternMapping;
    cache.Evaluate(0.0f, shifted, patternMapping, nullptr, 1.0f);
    EXPECT_EQ(ReadStrand(shifted, 1, CoordinateSpace_Object)[0][0], 2.0f);
    EXPECT_EQ(ReadStrand(shifted, 0, CoordinateSpace_Object)[0][0], 3.0f);
}

TEST(HairAnimationCache, TransferReplacesTheHair)
{
    HairAnimationCache cache;
    Record(cache, 40, 2);
    cache.SetBool(HairAnimationCache::Parameter_OverwriteInput, true);

    TestHair target;
    HairTestSupport::FillGridHair(target, 2, 2);
    Mapping mapping;
    cache.Evaluate(0.5f, target, mapping, nullptr, 1.0f);
    ASSERT_EQ(target.GetStrandCount(), 40);
    EXPECT_TRUE(mapping.cachedStrandIndices.empty());
    std::vector<unsigned> ids(40);
    ASSERT_TRUE(target.GetStrandIds(0, 40, ids.data()));
    EXPECT_EQ(ids[0], 1000u);
    EXPECT_EQ(ids[39], 1000u + 7u * 39u);
    ExpectNear(ReadStrand(target, 1, CoordinateSpace_Object)[0], Vector3(1.5f, 0.0f, 0.0f));
    EXPECT_TRUE(target.HasWidths());
    EXPECT_TRUE(target.HasStrandGroups());
    EXPECT_EQ(target.GetTextureCoordinateChannelCount(), 1);
    EXPECT_EQ(target.GetStrandChannelCount(IHair::StrandDataType::PerVertex), 2);
    float width = 0.0f;
    target.GetWidths(4, 1, &width);
    EXPECT_FLOAT_EQ(width, 0.05f);

    // Half the display fraction keeps about half the strands, the same ones every time.
    const auto thin = [&]()
    {
        TestHair thinned;
        cache.Transfer(0.0f, thinned, nullptr, 0.5f);
        std::vector<unsigned> kept(static_cast<std::size_t>(thinned.GetStrandCount()));
        thinned.GetStrandIds(0, int(kept.size()), kept.data());
        return kept;
    };
    const std::vector<unsigned> first = thin();
    EXPECT_GT(first.size(), 8u);
    EXPECT_LT(first.size(), 32u);
    EXPECT_EQ(thin(), first);
}

TEST(HairAnimationCache, RefusalsLeaveTheCacheSound)
{
    ScratchFolder folder;
    HairTestSupport::ReportCapture capture;
    HairAnimationCache cache;
    TestHair hair;
    FillTestHair(hair, 3, 0.0f);
    Mapping mapping;
    cache.Evaluate(0.0f, hair, mapping, nullptr, 1.0f);
    EXPECT_EQ(capture.LastCondition(), "!strandInformation_.empty()");
    EXPECT_FALSE(cache.Save(hair));
    EXPECT_EQ(capture.LastCondition(), "sampleCount_ > 0");
    cache.SetBool(HairAnimationCache::Parameter_OverwriteInput, true);
    cache.Evaluate(0.0f, hair, mapping, nullptr, 1.0f);
    EXPECT_EQ(capture.log.Count(L"No samples to transfer"), 1);
    EXPECT_EQ(hair.GetStrandCount(), 3);
    cache.SetBool(HairAnimationCache::Parameter_OverwriteInput, false);

    // Loading a file that does not exist keeps the samples; one without vertices empties the cache.
    Record(cache, 3, 2);
    cache.SetString(HairAnimationCache::Parameter_FilePath, folder.WideFile("missing.abc").c_str());
    Record(cache, 3, 2);
    EXPECT_FALSE(cache.Load());
    EXPECT_EQ(cache.GetSampleCount(), 2);
    {
        Alembic::Abc::OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), folder.File("nothing.abc"));
        const std::uint32_t ts = archive.addTimeSampling(Alembic::Abc::TimeSampling(1.0, 0.0));
        CurvesWriter empty(archive.getTop(), "empty", ts);
        empty.counts = {0, 0};
        empty.Write(1);
    }
    cache.SetString(HairAnimationCache::Parameter_FilePath, folder.WideFile("nothing.abc").c_str());
    Record(cache, 3, 2);
    EXPECT_FALSE(cache.Load());
    EXPECT_EQ(cache.GetSampleCount(), -1);
    EXPECT_EQ(capture.log.Count(L"No data has been loaded from Alembic file"), 1);

    // A file whose channel data fit no sample layout loads without them; ids off numbers the strands.
    {
        Alembic::Abc::OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), folder.File("odd.abc"));
        const std::uint32_t ts = archive.addTimeSampling(Alembic::Abc::TimeSampling(1.0, 0.0));
        CurvesWriter odd(archive.getTop(), "odd", ts);
        odd.counts = {2, 3};
        odd.ids = {7, 8};
        odd.vertexNames = {"a", "b"};
        odd.vertexIndices = {0, 1};
        odd.vertexData = {1, 2, 3, 4, 5};
        odd.Write(2);
    }
    cache.SetString(HairAnimationCache::Parameter_FilePath, folder.WideFile("odd.abc").c_str());
    cache.SetBool(HairAnimationCache::Parameter_ImportStrandIds, false);
    ASSERT_TRUE(cache.Load());
    EXPECT_EQ(cache.GetSampleCount(), 2);
    EXPECT_EQ(cache.GetStrandInformation()[1].strandId, 1);
    EXPECT_EQ(cache.GetStrandInformation()[1].firstVertex, 2);
    EXPECT_TRUE(cache.GetVertexChannelData().empty());
    EXPECT_TRUE(cache.GetVertexChannelIndices().empty());

    // A save into a folder that does not exist fails with its message and leaves the cache as it was.
    cache.SetString(HairAnimationCache::Parameter_FilePath, folder.WideFile("nowhere/cache.abc").c_str());
    Record(cache, 3, 2);
    TestHair saveHair;
    EXPECT_FALSE(cache.Save(saveHair));
    EXPECT_EQ(capture.log.Count(L"There was an error exporting Alembic file"), 1);
    EXPECT_EQ(cache.GetSampleCount(), 2);
}

TEST(HairAnimationCache, SerialAndParallelPlaybackAgree)
{
    HairAnimationCache cache;
    Record(cache, 300, 3);
    cache.SetFloat(HairAnimationCache::Parameter_ApplyAmount, 0.7f);
    struct Result
    {
        std::vector<Vector3> points;
        std::vector<float> widths;
        Mapping mapping;
    };
    const auto play = [&](bool parallel)
    {
        ParallelLoopsEnabled = parallel;
        TestHair target;
        FillTestHair(target, 300, 0.3f);
        std::vector<unsigned> ids(300);
        target.GetStrandIds(0, 300, ids.data());
        for (std::size_t s = 0; s < ids.size(); s += 7)
        {
            ids[s] = unsigned(5000 + s); // not cached: matched by root
        }
        SetIds(target, ids);
        Result result;
        cache.Evaluate(1.3f, target, result.mapping, nullptr, 1.0f);
        result.points.resize(static_cast<std::size_t>(target.GetVertexCount()));
        target.GetVertices(0, target.GetVertexCount(), result.points.data(), CoordinateSpace_Object);
        result.widths.resize(result.points.size());
        target.GetWidths(0, target.GetVertexCount(), result.widths.data());
        return result;
    };
    const Result parallel = play(true);
    const Result serial = play(false);
    ParallelLoopsEnabled = true;
    EXPECT_EQ(parallel.mapping.cachedStrandIndices, serial.mapping.cachedStrandIndices);
    EXPECT_EQ(parallel.mapping.matchedByRoot, serial.mapping.matchedByRoot);
    EXPECT_EQ(std::count(serial.mapping.matchedByRoot.begin(), serial.mapping.matchedByRoot.end(), 1), 43);
    EXPECT_EQ(parallel.points, serial.points);
    EXPECT_EQ(parallel.widths, serial.widths);
}

} // namespace HairAnimationCacheTests
