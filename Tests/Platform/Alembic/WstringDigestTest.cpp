// Wide-string sample digests: the Alembic library hashes only as many bytes of the 32-bit code units as there are
// units, and files written here carry the same digests; files with a digest of all the bytes read alike.
#include <algorithm>

#include <Alembic/Abc/All.h>
#include <Alembic/AbcCoreOgawa/All.h>

#include "TestFiles.h"

using namespace Alembic::Abc;
using namespace AlembicTest;

namespace WstringDigestTest
{

struct DigestCase
{
    std::vector<std::wstring> values;
    // Digest of the first (unit count) bytes, and of all the bytes, of the code units with their terminators.
    const char* digest;
    const char* wholeDigest;
};

// Computed apart from the library; the first row is the Alembic library's own file digest.
const DigestCase kCases[] = {
    {{L"h\u00e9", L"\u65e5\u672c", L""}, "acfa6aa1a9b87232ea91dffaf1ebfbaa", "22a040b07e876b0111c6dc9ed54f62e9"},
    {{L""}, "b55cff6ee5ab10468335f878aa2d6251", "bc764cd8ddf7a0cff126f51c16239658"},
    {{L"a"}, "bd984e0b5098a6967d6754c7bfc978b2", "60992ccd1f156b1d9ceda45be48c2ed7"},
    {{L"abc"}, "b531edea63d7c99eb2fb353a443e9e19", "cc27fa79594685af133e6c0ad63fda15"},
    {{L"\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8"},
     "34997640dd77e0151ca04c1685c94745",
     "088b22f0c16243baf7d681e5845eb3d4"},
    {{L"x", L"x", L"x", L"x", L"x"}, "0f83258bf815e37f483334886f6cc7ec", "eb1f024f2273a96746962d3f80f0a9a4"},
    {{L"\U0001F600"}, "fa877cf22d71734b73f995bd0eba0849", "ab2c756b2a85d2b729810076ebacad99"},
};

std::vector<std::uint8_t> HexBytes(const std::string& hex)
{
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    {
        out.push_back(std::uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

std::vector<std::wstring> Values(const IWstringArrayProperty& property)
{
    const WstringArraySamplePtr sample = property.getValue();
    return sample ? std::vector<std::wstring>(sample->get(), sample->get() + sample->size())
                  : std::vector<std::wstring>();
}

void WriteCases(const std::string& path)
{
    OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path);
    OCompoundProperty props = archive.getTop().getProperties();
    for (std::size_t i = 0; i < std::size(kCases); ++i)
    {
        OWstringArrayProperty(props, "array" + std::to_string(i)).set(kCases[i].values);
        if (kCases[i].values.size() == 1)
        {
            OWstringProperty(props, "scalar" + std::to_string(i)).set(kCases[i].values[0]);
        }
    }
}

TEST(AlembicWstringDigest, SamplesCarryTheDigestOfTheLibrary)
{
    ScratchFolder folder;
    const std::string path = folder.File("wstrings.abc");
    WriteCases(path);
    IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), path);
    ASSERT_TRUE(archive.valid());
    ICompoundProperty props = archive.getTop().getProperties();
    for (std::size_t i = 0; i < std::size(kCases); ++i)
    {
        SCOPED_TRACE(i);
        const DigestCase& c = kCases[i];
        const ArraySample inMemory(c.values.data(), DataType(kWstringPOD, 1), Dimensions(c.values.size()));
        EXPECT_EQ(inMemory.getKey().digest.str(), c.digest);

        IWstringArrayProperty array(props, "array" + std::to_string(i));
        ArraySampleKey key;
        ASSERT_TRUE(array.getKey(key));
        EXPECT_EQ(key.digest.str(), c.digest);
        EXPECT_EQ(Values(array), c.values);
        if (c.values.size() == 1)
        {
            IWstringProperty scalar(props, "scalar" + std::to_string(i));
            scalar.getKey(key);
            EXPECT_EQ(key.digest.str(), c.digest);
            EXPECT_EQ(scalar.getValue(), c.values[0]);
        }
    }
}

TEST(AlembicWstringDigest, SamplesWithADigestOfAllTheirBytesReadAlike)
{
    ScratchFolder folder;
    const std::string path = folder.File("wstrings.abc");
    WriteCases(path);
    // Give every sample the digest of all its bytes instead.
    std::vector<std::uint8_t> bytes = ReadBytes(path);
    for (const DigestCase& c : kCases)
    {
        const std::vector<std::uint8_t> from = HexBytes(c.digest);
        const std::vector<std::uint8_t> to = HexBytes(c.wholeDigest);
        for (auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end()); at != bytes.end();
             at = std::search(at, bytes.end(), from.begin(), from.end()))
        {
            at = std::copy(to.begin(), to.end(), at);
        }
    }
    WriteBytes(path, bytes);

    IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), path);
    ASSERT_TRUE(archive.valid());
    ICompoundProperty props = archive.getTop().getProperties();
    for (std::size_t i = 0; i < std::size(kCases); ++i)
    {
        SCOPED_TRACE(i);
        IWstringArrayProperty array(props, "array" + std::to_string(i));
        EXPECT_EQ(Values(array), kCases[i].values);
        ArraySampleKey key;
        ASSERT_TRUE(array.getKey(key));
        EXPECT_EQ(key.digest.str(), kCases[i].wholeDigest);
    }
}

TEST(AlembicWstringDigest, SamplesWhoseDigestsCollideAreAllKept)
{
    // The digest covers as many bytes as there are code units, here the first three of "a" (61 00 00): the two
    // values share their digest and their byte count.
    const std::vector<std::wstring> ab = {L"ab"};
    const std::vector<std::wstring> aWide = {L"a\u0100"};
    const ArraySampleKey abKey = ArraySample(ab.data(), DataType(kWstringPOD, 1), Dimensions(1)).getKey();
    ASSERT_EQ(abKey, ArraySample(aWide.data(), DataType(kWstringPOD, 1), Dimensions(1)).getKey());

    ScratchFolder folder;
    const std::string path = folder.File("collisions.abc");
    const std::vector<std::vector<std::wstring>> sequence = {ab, aWide, aWide, ab, ab, aWide};
    {
        OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path);
        OCompoundProperty props = archive.getTop().getProperties();
        // One after the other in a property, and in properties of their own (where equal blocks are shared).
        OWstringArrayProperty changing(props, "changing");
        OWstringProperty scalar(props, "scalar");
        for (const std::vector<std::wstring>& values : sequence)
        {
            changing.set(values);
            scalar.set(values[0]);
        }
        OWstringArrayProperty(props, "first").set(ab);
        OWstringArrayProperty(props, "second").set(aWide);
    }
    IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), path);
    ICompoundProperty props = archive.getTop().getProperties();
    IWstringArrayProperty changing(props, "changing");
    IWstringProperty scalar(props, "scalar");
    ASSERT_EQ(changing.getNumSamples(), sequence.size());
    ASSERT_EQ(scalar.getNumSamples(), sequence.size());
    for (std::size_t s = 0; s < sequence.size(); ++s)
    {
        SCOPED_TRACE(s);
        const WstringArraySamplePtr values = changing.getValue(ISampleSelector(index_t(s)));
        EXPECT_EQ(std::vector<std::wstring>(values->get(), values->get() + values->size()), sequence[s]);
        EXPECT_EQ(scalar.getValue(ISampleSelector(index_t(s))), sequence[s][0]);
        // Still the digest of the library.
        ArraySampleKey key;
        ASSERT_TRUE(changing.getKey(key, ISampleSelector(index_t(s))));
        EXPECT_EQ(key.digest, abKey.digest);
    }
    EXPECT_EQ(Values(IWstringArrayProperty(props, "first")), ab);
    EXPECT_EQ(Values(IWstringArrayProperty(props, "second")), aWide);
}

} // namespace WstringDigestTest
