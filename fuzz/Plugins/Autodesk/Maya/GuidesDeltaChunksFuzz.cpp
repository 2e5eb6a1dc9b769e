// Fuzzes the binary form of a guide delta as a scene file gives it to GuidesDeltaData::readBinary: the input is
// the data's bytes (one chunk holding the delta's chunks). A delta that reads must read back the same through
// the binary and the text form.
#include "fuzz/FuzzDriver.h"
#include "fuzz/Plugins/Autodesk/Maya/GuidesDeltaFuzzSupport.h"

#include "Private/GuideEditing/GuidesDeltaChunkIds.h"

#include <sstream>

namespace GuidesDeltaChunksFuzz
{
using namespace Zantiv::Fuzz::GuidesDeltaFuzz;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::GuidesDeltaData;
} // namespace GuidesDeltaChunksFuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace GuidesDeltaChunksFuzz;
    QuietReports();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    GuidesDeltaData read;
    if (read.readBinary(in, unsigned(size)))
    {
        CheckRoundTrips(read, "binary");
        return 0;
    }
    return -1;
}

std::vector<std::pair<std::string, std::string>> HvFuzzSeeds()
{
    return GuidesDeltaChunksFuzz::BinarySeeds();
}

// The chunk ids, as they stand in a chunk header.
std::vector<std::string> HvFuzzWords()
{
    using namespace Zantiv::Hirsuvel::GuidesDeltaChunks;
    std::vector<std::string> words;
    for (std::uint16_t id : {Chunk_Version,
                             Chunk_InitialStrandCount,
                             Chunk_InitialVertexCount,
                             Chunk_InitialVertexChannelCount,
                             Chunk_InitialStrandChannelCount,
                             Chunk_SelectionChanged,
                             Chunk_HiddenChanged,
                             Chunk_FrozenChanged,
                             Chunk_Selected,
                             Chunk_Hidden,
                             Chunk_Frozen,
                             Chunk_Deleted,
                             Chunk_DeletedStrandChannels,
                             Chunk_DeletedVertexChannels,
                             Chunk_Ignored,
                             Chunk_CreatedRoots,
                             Chunk_LegacyCreatedRoots,
                             Chunk_CreatedVertices,
                             Chunk_LegacyCreatedVertices,
                             Chunk_CreatedStrandChannels,
                             Chunk_CreatedVertexChannels,
                             Chunk_ShapeChanges,
                             Chunk_ShapeRoots,
                             Chunk_VertexData,
                             Chunk_LegacyStrandData,
                             Chunk_RootModifications,
                             Chunk_RotationChanges,
                             Chunk_StrandData,
                             Chunk_StrandGroups,
                             Chunk_StrandChannelRenames,
                             Chunk_VertexChannelRenames})
    {
        words.emplace_back(reinterpret_cast<const char*>(&id), 2);
    }
    return words;
}
