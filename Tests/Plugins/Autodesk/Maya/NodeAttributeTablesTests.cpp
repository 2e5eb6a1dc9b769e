// Every shape and node type of the plug-in keeps its attributes (names, kinds, defaults, limits, flags, fields,
// ramps, children), what each of them affects and its parameter maps as its golden file holds them. A change that is
// meant to alter them rewrites the files with WriteNodeAttributeGoldens (see the files' README).
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/NodeAttributeDescription.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace NodeAttributeTablesTests
{
using Zantiv::Testing::NodeAttributeDescription::DescribeNodeType;
using Zantiv::Testing::NodeAttributeDescription::PluginNodeTypeNames;

const std::filesystem::path GoldenFolder =
    std::filesystem::path(HV_TEST_DATA_DIR) / "Plugins/Autodesk/Maya/NodeAttributes";

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        lines.push_back(line);
    }
    return lines;
}

/// The lines of one text that the other lacks, each marked "-" (only expected) or "+" (only written now).
std::string Difference(const std::vector<std::string>& expected, const std::vector<std::string>& actual)
{
    std::multiset<std::string> left(expected.begin(), expected.end());
    std::multiset<std::string> right(actual.begin(), actual.end());
    std::vector<std::string> gone;
    std::vector<std::string> added;
    std::set_difference(left.begin(), left.end(), right.begin(), right.end(), std::back_inserter(gone));
    std::set_difference(right.begin(), right.end(), left.begin(), left.end(), std::back_inserter(added));
    std::string text;
    for (const std::string& line : gone)
    {
        text += "- " + line + "\n";
    }
    for (const std::string& line : added)
    {
        text += "+ " + line + "\n";
    }
    return text.empty() ? "the same lines in another order\n" : text;
}

class NodeAttributeTable : public Zantiv::Testing::PluginTest, public ::testing::WithParamInterface<std::string>
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
    }
};

TEST_P(NodeAttributeTable, MatchesItsGoldenFile)
{
    const std::filesystem::path file = GoldenFolder / (GetParam() + ".txt");
    std::ifstream in(file);
    ASSERT_TRUE(in) << "no golden file " << file << ": run WriteNodeAttributeGoldens";
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string actual = DescribeNodeType(GetParam());
    const std::vector<std::string> expectedLines = Lines(expected);
    const std::vector<std::string> actualLines = Lines(actual);
    EXPECT_TRUE(expectedLines == actualLines) << file << " differs:\n" << Difference(expectedLines, actualLines);
}

INSTANTIATE_TEST_SUITE_P(PluginNodeTypes, NodeAttributeTable, ::testing::ValuesIn(PluginNodeTypeNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(NodeAttributeGoldens, OneFilePerRegisteredType)
{
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(GoldenFolder))
    {
        if (entry.path().extension() == ".txt")
        {
            files.insert(entry.path().stem().string());
        }
    }
    const std::vector<std::string> names = PluginNodeTypeNames();
    const std::set<std::string> types(names.begin(), names.end());
    std::vector<std::string> stale;
    std::vector<std::string> missing;
    std::set_difference(files.begin(), files.end(), types.begin(), types.end(), std::back_inserter(stale));
    std::set_difference(types.begin(), types.end(), files.begin(), files.end(), std::back_inserter(missing));
    EXPECT_EQ(stale, std::vector<std::string>()) << "golden files of types the plug-in does not register";
    EXPECT_EQ(missing, std::vector<std::string>()) << "registered types without a golden file";
    EXPECT_EQ(names.size(), types.size()) << "a type registered twice";
}

} // namespace NodeAttributeTablesTests
