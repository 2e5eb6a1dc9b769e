// The RIB text of a cached sample: long lists are written in blocks in parallel, and the text is the same with
// parallel loops on or off.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/RfMShapeCache.h"

#include "NativeTools/ParallelFor.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace RfMShapeCacheTests
{

using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::RfMShapeCache;

TEST(RfMShapeCacheText, LongListsGiveTheSameTextWithParallelLoopsOnOrOff)
{
    RfMShapeCache::Sample sample;
    sample.type = "linear";
    for (int strand = 0; strand < 30000; ++strand)
    {
        sample.nvertices.push_back(3);
        for (int point = 0; point < 3; ++point)
        {
            sample.P.insert(sample.P.end(), {float(strand) * 0.001f, float(point) + 0.125f, -float(strand)});
            sample.width.push_back(1.0f / float(point + strand + 1));
        }
        sample.scalpS.push_back(0.5f);
        sample.scalpT.push_back(0.25f);
        sample.index.push_back(strand);
    }
    const std::string parallel = RfMShapeCache::SampleText(sample);
    Zantiv::ParallelLoopsEnabled = false;
    const std::string serial = RfMShapeCache::SampleText(sample);
    Zantiv::ParallelLoopsEnabled = true;
    EXPECT_EQ(parallel, serial);
    // Values are separated by single spaces across block boundaries: 90000 positions in two blocks.
    const std::size_t begin = parallel.find("\"P\" [") + 5;
    const std::size_t end = parallel.find(']', begin);
    const std::string positions = parallel.substr(begin, end - begin);
    EXPECT_EQ(std::count(positions.begin(), positions.end(), ' '), 3 * 3 * 30000 - 1);
    EXPECT_EQ(positions.find("  "), std::string::npos);
    EXPECT_EQ(positions.substr(0, 16), "0 0.125 -0 0 1.1");
}

TEST(RfMShapeCacheText, NumbersKeepSixSignificantDigits)
{
    RfMShapeCache::Sample sample;
    sample.type = "linear";
    sample.nvertices = {1};
    sample.P = {1234567.0f, 0.000012345f, 3.14159265f};
    const std::string text = RfMShapeCache::SampleText(sample);
    EXPECT_EQ(text, "Curves \"linear\" [1] \"nonperiodic\" \"P\" [1.23457e+06 1.2345e-05 3.14159] \"constantwidth\" "
                    "[0.5]\n");
}

} // namespace RfMShapeCacheTests
