#include <Alembic/Abc/All.h>
#include <Alembic/AbcCoreOgawa/All.h>

#include "TestFiles.h"

namespace LargeSampleTest
{

using namespace Alembic::Abc;
using namespace AlembicTest;

// Samples of several megabytes are read into buffers of their own kind (huge-page backed); they come back whole
// and are released the way they were allocated (the sanitizer build checks the pairing).
TEST(AlembicLargeSamples, ArraysPastTheHugePageSizeReadBackWhole)
{
    ScratchFolder folder;
    const std::string path = folder.File("large.abc");
    std::vector<float> values(std::size_t(3) << 20);
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        values[i] = float(i % 1000) * 0.5f;
    }
    {
        OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path);
        OFloatArrayProperty large(archive.getTop().getProperties(), "large");
        large.set(values);
        values[7] = -1.0f;
        large.set(values);
    }
    IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), path);
    IFloatArrayProperty large(archive.getTop().getProperties(), "large");
    ASSERT_EQ(large.getNumSamples(), 2u);
    for (index_t s = 0; s < 2; ++s)
    {
        FloatArraySamplePtr sample = large.getValue(ISampleSelector(s));
        ASSERT_TRUE(sample);
        ASSERT_EQ(sample->size(), values.size());
        EXPECT_EQ((*sample)[7], s == 0 ? 3.5f : -1.0f);
        EXPECT_EQ(std::memcmp(sample->get() + 8, values.data() + 8, (values.size() - 8) * sizeof(float)), 0);
    }
}

} // namespace LargeSampleTest
