#include <Alembic/Abc/All.h>
#include <Alembic/AbcCoreOgawa/All.h>
#include <Alembic/AbcCoreOgawa/ReadUtil.h>
#include <Alembic/Ogawa/All.h>

#include "TestFiles.h"

namespace SampleSlotTest
{

using namespace Alembic::Abc;
using namespace AlembicTest;

namespace
{
struct Expected
{
    uint32_t first = 0;
    uint32_t last = 0;
    std::size_t slots = 0;
};

// First and last changed indices and stored slot count of a sample sequence, straight from the layout rules.
Expected ExpectedLayout(const std::vector<float>& values)
{
    Expected e;
    for (std::size_t i = 1; i < values.size(); ++i)
    {
        if (values[i] != values[i - 1])
        {
            if (e.first == 0)
            {
                e.first = uint32_t(i);
            }
            e.last = uint32_t(i);
        }
    }
    e.slots = (e.first == 0 && e.last == 0) ? 1 : e.last - e.first + 2;
    return e;
}

// The header block and the group of property "p" of object "/o" (the only ones in the file).
struct StoredProperty
{
    std::string headers;
    std::size_t groupChildren = 0;
};

StoredProperty ReadStoredProperty(const std::string& path)
{
    Alembic::Ogawa::IArchive file(path);
    auto top = file.getGroup()->getGroup(2);
    auto object = top->getGroup(1);
    auto compound = object->getGroup(0);
    StoredProperty out;
    out.headers = Alembic::AbcCoreOgawa::ReadWholeData(compound->getData(compound->getNumChildren() - 1), 1 << 20);
    out.groupChildren = compound->getGroup(0)->getNumChildren();
    return out;
}
} // namespace

TEST(AlembicSampleSlots, EveryChangePatternUpToFiveSamples)
{
    ScratchFolder folder;
    for (std::size_t n = 1; n <= 5; ++n)
    {
        for (unsigned pattern = 0; pattern < (1u << (n - 1)); ++pattern)
        {
            // Bit i-1 of the pattern set: sample i differs from sample i-1.
            std::vector<float> values(n, 1.5f);
            for (std::size_t i = 1; i < n; ++i)
            {
                values[i] = (pattern >> (i - 1)) & 1 ? values[i - 1] + 1.0f : values[i - 1];
            }
            SCOPED_TRACE("n=" + std::to_string(n) + " pattern=" + std::to_string(pattern));
            const std::string path = folder.File("slots.abc");
            {
                OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path);
                OObject object(archive.getTop(), "o");
                OFloatProperty p(object.getProperties(), "p", archive.addTimeSampling(TimeSampling(0.5, 0.0)));
                for (float v : values)
                {
                    p.set(v);
                }
            }
            const Expected expected = ExpectedLayout(values);
            const StoredProperty stored = ReadStoredProperty(path);
            EXPECT_EQ(stored.groupChildren, expected.slots);

            Alembic::AbcCoreOgawa::ArchiveTables tables;
            tables.fileName = path;
            tables.timeSamplings = {std::make_shared<TimeSampling>(), std::make_shared<TimeSampling>(0.5, 0.0)};
            const auto headers = Alembic::AbcCoreOgawa::ReadPropertyHeaders(stored.headers, tables);
            ASSERT_EQ(headers.size(), 1u);
            EXPECT_EQ(headers[0].numSamples, n);
            EXPECT_EQ(headers[0].firstChanged, expected.first);
            EXPECT_EQ(headers[0].lastChanged, expected.last);
            uint32_t info;
            std::memcpy(&info, stored.headers.data(), 4);
            const bool allEqual = expected.first == 0 && expected.last == 0;
            EXPECT_EQ((info & 0x800) != 0, allEqual);
            EXPECT_EQ((info & 0x200) != 0, !allEqual && !(expected.first == 1 && expected.last == n - 1));
            EXPECT_EQ(info & 0x100, 0x100u);

            IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), path);
            IFloatProperty p(IObject(archive.getTop(), "o").getProperties(), "p");
            ASSERT_EQ(p.getNumSamples(), n);
            EXPECT_EQ(p.isConstant(), allEqual);
            for (std::size_t i = 0; i < n; ++i)
            {
                EXPECT_EQ(p.getValue(ISampleSelector(index_t(i))), values[i]) << i;
            }
            EXPECT_EQ(archive.getMaxNumSamplesForTimeSamplingIndex(1), allEqual ? 1 : index_t(n));
        }
    }
}

TEST(AlembicSampleSlots, IdenticalSamplesShareOneBlockAcrossProperties)
{
    ScratchFolder folder;
    const std::string path = folder.File("shared.abc");
    const std::vector<int32_t> values = {4, 5, 6};
    {
        OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path);
        OCompoundProperty props = archive.getTop().getProperties();
        OInt32ArrayProperty a(props, "a");
        OInt32ArrayProperty b(props, "b");
        a.set(values);
        b.set(values);
        OBoolProperty c(props, "c");
        OBoolProperty d(props, "d");
        c.set(bool_t(true));
        d.set(bool_t(true));
    }
    Alembic::Ogawa::IArchive file(path);
    auto compound = file.getGroup()->getGroup(2)->getGroup(0);
    ASSERT_EQ(compound->getNumChildren(), 5u);
    EXPECT_EQ(compound->getGroup(0)->getData(0)->getPos(), compound->getGroup(1)->getData(0)->getPos());
    EXPECT_EQ(compound->getGroup(2)->getData(0)->getPos(), compound->getGroup(3)->getData(0)->getPos());

    IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), path);
    ICompoundProperty props = archive.getTop().getProperties();
    EXPECT_EQ((*IInt32ArrayProperty(props, "b").getValue())[2], 6);
    EXPECT_TRUE(IBoolProperty(props, "d").getValue());
}

TEST(AlembicSampleSlots, RepeatsStoredAgainWithAChangeGetDimensionsOfTheirOwn)
{
    // Samples a, b, b, c: the repeat of b lies in the changed range and is stored again. As the Alembic library
    // writes it, the repeat references b's data block and, where a property stores dimensions (strings, wide
    // strings, rank 2), gets a dimensions block of its own, written before c's blocks.
    ScratchFolder folder;
    const std::string path = folder.File("repeats.abc");
    const std::vector<std::vector<std::string>> strings = {{"a", "x"}, {"b"}, {"b"}, {"c", "", "z"}};
    const std::vector<std::vector<std::wstring>> wstrings = {{L"a"}, {L"b\u00e9"}, {L"b\u00e9"}, {L"", L"c"}};
    const std::vector<std::vector<int32_t>> ints = {{1}, {2, 3}, {2, 3}, {4}};
    const std::vector<std::vector<float>> gridValues = {{1, 2, 3, 4, 5, 6}, {7, 8}, {7, 8}, {9, 10, 11}};
    const std::size_t gridShapes[4][2] = {{2, 3}, {1, 2}, {1, 2}, {3, 1}};
    const auto gridDims = [&](std::size_t s)
    {
        Dimensions dims;
        dims.setRank(2);
        dims[0] = gridShapes[s][0];
        dims[1] = gridShapes[s][1];
        return dims;
    };
    {
        OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path);
        OCompoundProperty props = archive.getTop().getProperties();
        OStringArrayProperty stringProperty(props, "strings");
        OWstringArrayProperty wstringProperty(props, "wstrings");
        OInt32ArrayProperty intProperty(props, "ints");
        OArrayProperty gridProperty(props, "grid", DataType(kFloat32POD, 1));
        for (std::size_t s = 0; s < 4; ++s)
        {
            stringProperty.set(strings[s]);
            intProperty.set(ints[s]);
            gridProperty.set(ArraySample(gridValues[s].data(), DataType(kFloat32POD, 1), gridDims(s)));
            // The repeat given as such, once.
            if (s == 2)
            {
                wstringProperty.setFromPrevious();
            }
            else
            {
                wstringProperty.set(wstrings[s]);
            }
        }
    }
    Alembic::Ogawa::IArchive file(path);
    const auto compound = file.getGroup()->getGroup(2)->getGroup(0);
    ASSERT_EQ(compound->getNumChildren(), 5u);
    const bool storesDimensions[] = {true, true, false, true};
    for (std::size_t p = 0; p < 4; ++p)
    {
        SCOPED_TRACE(p);
        const auto group = compound->getGroup(p);
        ASSERT_EQ(group->getNumChildren(), 8u);
        EXPECT_EQ(group->getData(4)->getPos(), group->getData(2)->getPos());
        if (storesDimensions[p])
        {
            EXPECT_NE(group->getData(5)->getPos(), group->getData(3)->getPos());
            EXPECT_EQ(group->getData(5)->getSize(), group->getData(3)->getSize());
            EXPECT_LT(group->getData(5)->getPos(), group->getData(6)->getPos());
        }
        else
        {
            EXPECT_TRUE(group->isEmptyChildData(5));
        }
    }

    IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), path);
    ICompoundProperty props = archive.getTop().getProperties();
    IStringArrayProperty stringProperty(props, "strings");
    IWstringArrayProperty wstringProperty(props, "wstrings");
    IArrayProperty gridProperty(props, "grid");
    for (std::size_t s = 0; s < 4; ++s)
    {
        SCOPED_TRACE(s);
        const StringArraySamplePtr a = stringProperty.getValue(ISampleSelector(index_t(s)));
        EXPECT_EQ(std::vector<std::string>(a->get(), a->get() + a->size()), strings[s]);
        const WstringArraySamplePtr w = wstringProperty.getValue(ISampleSelector(index_t(s)));
        EXPECT_EQ(std::vector<std::wstring>(w->get(), w->get() + w->size()), wstrings[s]);
        ArraySamplePtr grid;
        gridProperty.get(grid, ISampleSelector(index_t(s)));
        EXPECT_EQ(grid->getDimensions(), gridDims(s));
    }
}

} // namespace SampleSlotTest
