// Files written by the Alembic 1.8.8 library read as its own tools printed them: every object (instances presented
// as their sources) with its properties, sample counts and sizes, and the world bounds of every curves object.
#include <fstream>
#include <iterator>

#include "AbcEcho.h"
#include "TestFiles.h"

using namespace AlembicTest;

namespace ReferenceEchoTest
{

std::string ReadText(const std::string& path, bool skipFirstLine)
{
    std::ifstream in(path);
    std::string first;
    if (skipFirstLine)
    {
        std::getline(in, first);
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(AlembicReferenceEcho, ObjectsPropertiesAndBoundsReadAsTheLibraryPrintsThem)
{
    for (const std::string name : {"full", "instance", "acyclic"})
    {
        SCOPED_TRACE(name);
        const std::string abc = DataFile(name + ".abc");
        // The echo tool's first line names its own version.
        EXPECT_EQ(EchoArchive(abc), ReadText(DataFile(name + ".abcecho.txt"), true));
        EXPECT_EQ(EchoBounds(abc), ReadText(DataFile(name + ".abcechobounds.txt"), false));
    }
}

} // namespace ReferenceEchoTest
