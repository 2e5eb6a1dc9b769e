// AlembicLoader: reads the hair of one Alembic archive, or of a numbered sequence of archives named by a frame
// pattern ("hair.###.abc"), into flat arrays: positions per sample, point counts per strand, widths, texture
// coordinates, strand ids and groups, channel data with names and indices, and sample times. Callers build hair
// objects or animation caches from the arrays.
#pragma once

#include "Private/Hair/HairRecords.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Alembic
{
namespace Abc
{
class IObject;
template <class SCHEMA>
class ISchemaObject;
} // namespace Abc
namespace AbcGeom
{
class ICurvesSchema;
} // namespace AbcGeom
} // namespace Alembic

namespace Zantiv
{
namespace Hirsuvel
{

// What the steps of reading one curves object share (defined where the loader is).
struct AlembicCurvesRead;

class AlembicLoader
{
public:
    // What to read; strand ids are always read.
    struct LoadOptions
    {
        bool loadPositions = true; // positions and sample times
        bool loadWidths = true;
        bool loadTextureCoordinates = true;
        bool loadStrandChannels = true;
        bool loadVertexChannels = true;
        bool loadStrandGroups = true;
    };

    // True when the path ends with ".abc" in any letter case. Never fails.
    static bool IsAlembicFile(std::wstring_view path);

    // The files a pattern names, in frame order. A file name holding one run of '#' is a pattern: the text before
    // and after the run is matched literally, the run by one or more decimal digits (hair.###.abc matches
    // hair.1.abc and hair.0012.abc); the entries of its folder that match are returned sorted by frame number
    // (then path), with the numbers in frames when given. An entry whose number does not fit in 32 bits is
    // skipped with an Error log record. Any other name gives the path itself when the file exists, else nothing.
    // Throws std::filesystem::filesystem_error when the pattern's folder cannot be listed.
    static std::vector<std::wstring> ExpandFramePattern(std::wstring_view pattern,
                                                        std::vector<std::int32_t>* frames = nullptr);

    // Loads every file of the pattern, in frame order, replacing what was loaded before; with singleSample only
    // the first position sample of each curves object. In a frame sequence the first curves object loaded defines
    // the strands (point counts, ids, groups, widths, texture coordinates, channel names) and later ones add
    // positions and channel data only; a later one with other strands is left out (logged with its file). Returns
    // false, changing nothing, when the pattern names no file, a file does not end with ".abc", or the folder cannot be
    // listed (logged). A file that fails to load is logged and contributes nothing; the others still load. Ends with
    // strand ids 0, 1, ... when the files gave none or gave them for some strands only.
    bool LoadFramePattern(std::wstring_view pattern, const LoadOptions& options, bool singleSample);

    // Appends the curves of one archive. False, with the arrays as they were, when the file cannot be opened as
    // an Alembic archive (Error "Invalid Alembic archive type"), its top object has no children, or a curves
    // object is damaged or empty (logged); curves objects loaded before the failure stay loaded. Never throws but
    // for allocation failure.
    bool AppendFromFile(const std::wstring& path, const LoadOptions& options, bool singleSample,
                        const std::int32_t* frameNumber);

    // Replaces the strand ids by 0, 1, ..., strand count - 1.
    void AssignSequentialStrandIds();

    int GetVertexCount() const { return vertexCount_; }

    // The loaded arrays, read by the caller after a load.
    std::int32_t vertexCount_ = 0;
    std::int32_t sampleCount_ = 0;
    std::vector<Vector3> positions_;
    std::vector<std::int32_t> strandPointCounts_;
    std::vector<float> widths_;
    std::vector<Vector3> textureCoordinates_;
    std::vector<std::uint32_t> strandIds_;
    std::vector<std::int32_t> strandGroups_;
    std::vector<float> vertexChannelData_;
    std::vector<float> strandChannelData_;
    std::vector<std::int32_t> vertexChannelIndices_;
    std::vector<std::wstring> vertexChannelNames_;
    std::vector<std::int32_t> strandChannelIndices_;
    std::vector<std::wstring> strandChannelNames_;
    std::vector<float> sampleTimes_;

private:
    using CurvesObject = ::Alembic::Abc::ISchemaObject<::Alembic::AbcGeom::ICurvesSchema>;
    struct Snapshot;

    // Visits child childIndex of parent (an instance as the object it presents): loads it when it is a curves
    // object, descends into transforms and other geometry, and ignores everything else. False when the child cannot
    // be read (a damaged file, an instance whose source does not resolve) or a curves object fails to load.
    bool LoadObjectTree(const ::Alembic::Abc::IObject& parent, std::size_t childIndex, const LoadOptions& options,
                        bool singleSample, bool stopAtFirst, bool& found, const std::int32_t* frameNumber, int depth);

    // Appends one curves object. True with nothing appended (logged) when its sample times start before the last
    // time loaded, or when it adds positions to strands defined earlier but has other curves (another vertex count,
    // or the same count split into other strands). False, with nothing appended, when it is invalid, has no curves,
    // or any count or sample of it is damaged (logged). Samples whose curve counts differ from sample 0's are left
    // out, with a Warning naming them; the others load whole. Every message names the object and its file.
    bool LoadAlembicCurves(const CurvesObject& curves, const LoadOptions& options, bool singleSample,
                           const std::int32_t* frameNumber);

    // The steps of LoadAlembicCurves that change the loaded arrays.
    // False (logged) when the object's vertices, curves or samples would not fit in the arrays.
    bool FitsInArrays(const AlembicCurvesRead& read) const;
    // For an object that adds positions only: true when its curves are the strands defined earlier, point count by
    // point count; false (logged, naming the object and its file) for another topology.
    bool HasDefinedStrands(const AlembicCurvesRead& read) const;
    // Appends the object's point counts when it defines strands.
    void AppendStrands(AlembicCurvesRead& read);
    // Reads channel names and indices, strand ids and groups, and opens the channel data, as the options ask.
    void ReadUserProperties(AlembicCurvesRead& read);
    void ReadStrandIds(const AlembicCurvesRead& read, const std::string& name);
    void ReadStrandGroups(const AlembicCurvesRead& read, const std::string& name);
    // Widths and texture coordinates of sample 0, over the object's vertex or strand range.
    void AppendWidths(const AlembicCurvesRead& read);
    void AppendTextureCoordinates(const AlembicCurvesRead& read);
    // Positions and times of the loaded samples. False (logged) when a sample does not hold the object's vertices.
    bool AppendPositions(const AlembicCurvesRead& read);

    // The file being appended, as messages name it.
    std::string file_;
    // Scope of the loaded texture coordinates: 0 none yet, 1 per vertex, 2 per strand.
    int textureScope_ = 0;
    // Strand ids or groups of some loaded strands were missing or unusable.
    bool strandIdsIncomplete_ = false;
};

} // namespace Hirsuvel
} // namespace Zantiv
