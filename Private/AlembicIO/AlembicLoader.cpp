#include "Private/AlembicIO/AlembicLoader.h"

#include "NativeTools/Assert.h"
#include "NativeTools/DirectoryIterator.h"
#include "NativeTools/Log.h"
#include "NativeTools/PathTools.h"
#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"

#include <Alembic/Abc/All.h>
#include <Alembic/AbcCoreFactory/All.h>
#include <Alembic/AbcGeom/All.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwctype>
#include <exception>
#include <limits>
#include <numeric>

#include <sys/mman.h>

namespace Zantiv
{
namespace Hirsuvel
{

namespace Abc = ::Alembic::Abc;
namespace AbcGeom = ::Alembic::AbcGeom;

static_assert(sizeof(Vector3) == sizeof(Imath::V3f), "file points are copied into hair points as they are");

namespace
{

// Deeper object hierarchies are not visited (a damaged file could otherwise exhaust the stack).
constexpr int MaximumObjectDepth = 256;

constexpr std::int64_t MaximumCount = std::numeric_limits<std::int32_t>::max();

// Asks for huge pages on the untouched part of a large array, so that first writes fault 2 MB at a time. Only a
// hint: nothing changes when the system declines.
void AdviseHugePages(const void* begin, std::size_t bytes)
{
    constexpr std::uintptr_t hugePage = std::uintptr_t(2) << 20;
    if (bytes < 4 * hugePage)
    {
        return;
    }
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(begin) + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(begin) + bytes) & ~(hugePage - 1);
    if (end > first)
    {
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    }
}

// A frame pattern split around its run of '#'.
struct FramePattern
{
    std::wstring prefix;
    std::wstring suffix;
};

// True when the file name holds exactly one run of '#'.
bool SplitFramePattern(const std::wstring& fileName, FramePattern& pattern)
{
    const std::size_t first = fileName.find(L'#');
    if (first == std::wstring::npos)
    {
        return false;
    }
    std::size_t end = first;
    while (end < fileName.size() && fileName[end] == L'#')
    {
        ++end;
    }
    if (fileName.find(L'#', end) != std::wstring::npos)
    {
        return false;
    }
    pattern.prefix = fileName.substr(0, first);
    pattern.suffix = fileName.substr(end);
    return true;
}

enum class FrameMatch
{
    None,
    Frame,
    TooLarge,
};

// Matches a file name against the pattern: the prefix and suffix literally, one or more decimal digits between.
FrameMatch MatchFrame(const std::wstring& fileName, const FramePattern& pattern, std::int32_t& frame)
{
    const std::size_t fixed = pattern.prefix.size() + pattern.suffix.size();
    if (fileName.size() <= fixed || fileName.compare(0, pattern.prefix.size(), pattern.prefix) != 0 ||
        fileName.compare(fileName.size() - pattern.suffix.size(), pattern.suffix.size(), pattern.suffix) != 0)
    {
        return FrameMatch::None;
    }
    std::int64_t value = 0;
    bool tooLarge = false;
    for (std::size_t i = pattern.prefix.size(); i < fileName.size() - pattern.suffix.size(); ++i)
    {
        const wchar_t c = fileName[i];
        if (c < L'0' || c > L'9')
        {
            return FrameMatch::None;
        }
        value = value * 10 + (c - L'0');
        if (value > MaximumCount)
        {
            tooLarge = true;
            value = MaximumCount + 1;
        }
    }
    if (tooLarge)
    {
        return FrameMatch::TooLarge;
    }
    frame = std::int32_t(value);
    return FrameMatch::Frame;
}

} // namespace

// The sizes of every loaded array before a curves object is appended, so that a failure takes the object back out.
struct AlembicLoader::Snapshot
{
    explicit Snapshot(AlembicLoader& loader)
        : loader_(loader)
        , vertexCount_(loader.vertexCount_)
        , sampleCount_(loader.sampleCount_)
        , positions_(loader.positions_.size())
        , strandPointCounts_(loader.strandPointCounts_.size())
        , widths_(loader.widths_.size())
        , textureCoordinates_(loader.textureCoordinates_.size())
        , strandIds_(loader.strandIds_.size())
        , strandGroups_(loader.strandGroups_.size())
        , vertexChannelData_(loader.vertexChannelData_.size())
        , strandChannelData_(loader.strandChannelData_.size())
        , vertexChannelIndices_(loader.vertexChannelIndices_.size())
        , vertexChannelNames_(loader.vertexChannelNames_.size())
        , strandChannelIndices_(loader.strandChannelIndices_.size())
        , strandChannelNames_(loader.strandChannelNames_.size())
        , sampleTimes_(loader.sampleTimes_.size())
        , textureScope_(loader.textureScope_)
        , strandIdsIncomplete_(loader.strandIdsIncomplete_)
    {
    }
    ~Snapshot()
    {
        if (!committed_)
        {
            Restore();
        }
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    void Commit() { committed_ = true; }

private:
    void Restore()
    {
        loader_.vertexCount_ = vertexCount_;
        loader_.sampleCount_ = sampleCount_;
        loader_.positions_.resize(positions_);
        loader_.strandPointCounts_.resize(strandPointCounts_);
        loader_.widths_.resize(widths_);
        loader_.textureCoordinates_.resize(textureCoordinates_);
        loader_.strandIds_.resize(strandIds_);
        loader_.strandGroups_.resize(strandGroups_);
        loader_.vertexChannelData_.resize(vertexChannelData_);
        loader_.strandChannelData_.resize(strandChannelData_);
        loader_.vertexChannelIndices_.resize(vertexChannelIndices_);
        loader_.vertexChannelNames_.resize(vertexChannelNames_);
        loader_.strandChannelIndices_.resize(strandChannelIndices_);
        loader_.strandChannelNames_.resize(strandChannelNames_);
        loader_.sampleTimes_.resize(sampleTimes_);
        loader_.textureScope_ = textureScope_;
        loader_.strandIdsIncomplete_ = strandIdsIncomplete_;
    }

    AlembicLoader& loader_;
    std::int32_t vertexCount_;
    std::int32_t sampleCount_;
    std::size_t positions_;
    std::size_t strandPointCounts_;
    std::size_t widths_;
    std::size_t textureCoordinates_;
    std::size_t strandIds_;
    std::size_t strandGroups_;
    std::size_t vertexChannelData_;
    std::size_t strandChannelData_;
    std::size_t vertexChannelIndices_;
    std::size_t vertexChannelNames_;
    std::size_t strandChannelIndices_;
    std::size_t strandChannelNames_;
    std::size_t sampleTimes_;
    int textureScope_;
    bool strandIdsIncomplete_;
    bool committed_ = false;
};

bool AlembicLoader::IsAlembicFile(std::wstring_view path)
{
    if (path.size() < 4)
    {
        return false;
    }
    std::wstring ending(path.substr(path.size() - 4));
    for (wchar_t& c : ending)
    {
        c = wchar_t(std::towlower(std::wint_t(c)));
    }
    return ending == L".abc";
}

std::vector<std::wstring> AlembicLoader::ExpandFramePattern(std::wstring_view pattern,
                                                            std::vector<std::int32_t>* frames)
{
    if (frames != nullptr)
    {
        frames->clear();
    }
    const std::wstring folder = GetDirectoryName(pattern);
    const std::wstring fileName = GetFileName(pattern);
    FramePattern split;
    if (!SplitFramePattern(fileName, split))
    {
        if (FileExists(pattern))
        {
            return {std::wstring(pattern)};
        }
        return {};
    }

    struct Entry
    {
        std::int32_t frame;
        std::wstring path;
    };
    std::vector<Entry> entries;
    for (DirectoryIterator it(folder.empty() ? std::wstring(L".") : folder); !it.IsEnd(); it.Next())
    {
        const std::wstring path = it.Current().GetPath();
        std::int32_t frame = 0;
        switch (MatchFrame(GetFileName(path), split, frame))
        {
        case FrameMatch::Frame:
            if (!it.Current().IsDirectory())
            {
                entries.push_back({frame, folder.empty() ? GetFileName(path) : path});
            }
            break;
        case FrameMatch::TooLarge:
            ZANTIV_LOG_ERROR("The frame number of {} does not fit in 32 bits; the file is not loaded",
                             ToNarrowString(path));
            break;
        case FrameMatch::None:
            break;
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.frame != b.frame ? a.frame < b.frame : a.path < b.path; });
    std::vector<std::wstring> paths;
    paths.reserve(entries.size());
    for (const Entry& entry : entries)
    {
        paths.push_back(entry.path);
        if (frames != nullptr)
        {
            frames->push_back(entry.frame);
        }
    }
    return paths;
}

bool AlembicLoader::LoadFramePattern(std::wstring_view pattern, const LoadOptions& options, bool singleSample)
{
    std::vector<std::wstring> files;
    std::vector<std::int32_t> frames;
    try
    {
        files = ExpandFramePattern(pattern, &frames);
    }
    catch (const std::exception& error)
    {
        ZANTIV_LOG_ERROR("The files of {} cannot be listed: {}", ToNarrowString(pattern), error.what());
        return false;
    }
    if (files.empty())
    {
        return false;
    }
    for (const std::wstring& file : files)
    {
        if (!IsAlembicFile(file))
        {
            return false;
        }
    }

    vertexCount_ = 0;
    sampleCount_ = 0;
    positions_.clear();
    strandPointCounts_.clear();
    widths_.clear();
    textureCoordinates_.clear();
    strandIds_.clear();
    strandGroups_.clear();
    vertexChannelData_.clear();
    strandChannelData_.clear();
    vertexChannelIndices_.clear();
    vertexChannelNames_.clear();
    strandChannelIndices_.clear();
    strandChannelNames_.clear();
    sampleTimes_.clear();
    textureScope_ = 0;
    strandIdsIncomplete_ = false;

    for (std::size_t i = 0; i < files.size(); ++i)
    {
        AppendFromFile(files[i], options, singleSample, frames.empty() ? nullptr : &frames[i]);
    }

    const std::size_t strandCount = strandPointCounts_.size();
    if (strandIds_.size() != strandCount || strandIdsIncomplete_)
    {
        if (!strandIds_.empty())
        {
            ZANTIV_LOG_WARNING("{} gives strand ids for some strands only; the strands are numbered instead",
                               ToNarrowString(pattern));
        }
        AssignSequentialStrandIds();
    }
    if (!strandGroups_.empty())
    {
        strandGroups_.resize(strandCount, 0);
    }
    if (!widths_.empty())
    {
        widths_.resize(std::size_t(vertexCount_), 0.0f);
    }
    if (textureScope_ == 1)
    {
        textureCoordinates_.resize(std::size_t(vertexCount_), Vector3(0.0f, 0.0f, 0.0f));
    }
    else if (textureScope_ == 2)
    {
        textureCoordinates_.resize(strandCount, Vector3(0.0f, 0.0f, 0.0f));
    }
    return true;
}

void AlembicLoader::AssignSequentialStrandIds()
{
    strandIds_.resize(strandPointCounts_.size());
    std::iota(strandIds_.begin(), strandIds_.end(), 0u);
    strandIdsIncomplete_ = false;
}

bool AlembicLoader::AppendFromFile(const std::wstring& path, const LoadOptions& options, bool singleSample,
                                   const std::int32_t* frameNumber)
{
    file_ = ToNarrowString(path);
    try
    {
        ::Alembic::AbcCoreFactory::IFactory factory;
        factory.setPolicy(Abc::ErrorHandler::kQuietNoopPolicy);
        ::Alembic::AbcCoreFactory::IFactory::CoreType coreType = ::Alembic::AbcCoreFactory::IFactory::kUnknown;
        Abc::IArchive archive = factory.getArchive(ToNarrowString(path), coreType);
        if (!archive.valid() || (coreType != ::Alembic::AbcCoreFactory::IFactory::kOgawa &&
                                 coreType != ::Alembic::AbcCoreFactory::IFactory::kHDF5))
        {
            ZANTIV_LOG_ERROR("Invalid Alembic archive type: {}", file_);
            const std::string& reason = archive.getErrorHandler().getErrorLog();
            if (!reason.empty())
            {
                ZANTIV_LOG_WARNING("{}: {}", file_, reason);
            }
            return false;
        }
        Abc::IObject top = archive.getTop();
        const std::size_t childCount = top.valid() ? top.getNumChildren() : 0;
        if (childCount == 0)
        {
            ZANTIV_LOG_WARNING("{} holds no objects", file_);
            return false;
        }
        for (std::size_t i = 0; i < childCount; ++i)
        {
            bool found = false;
            if (!LoadObjectTree(top, i, options, singleSample, false, found, frameNumber, 1))
            {
                return false;
            }
        }
        return true;
    }
    catch (const std::exception& error)
    {
        ZANTIV_LOG_ERROR("{} cannot be loaded: {}", file_, error.what());
        return false;
    }
}

bool AlembicLoader::LoadObjectTree(const Abc::IObject& parent, std::size_t childIndex, const LoadOptions& options,
                                   bool singleSample, bool stopAtFirst, bool& found, const std::int32_t* frameNumber,
                                   int depth)
{
    if (depth > MaximumObjectDepth)
    {
        ZANTIV_LOG_ERROR("The objects of {} are nested more than {} deep", file_, MaximumObjectDepth);
        return false;
    }
    // Instances are opened as the objects they present, so they load like any other.
    const Abc::IObject child = parent.getChild(childIndex);
    if (!child.valid())
    {
        ZANTIV_LOG_ERROR("Child {} of {} in {} cannot be read: {}", childIndex, parent.getFullName(), file_,
                         parent.getErrorHandler().getErrorLog());
        return false;
    }
    const Abc::ObjectHeader& header = child.getHeader();
    if (AbcGeom::ICurves::matches(header))
    {
        AbcGeom::ICurves curves(child, Abc::kWrapExisting);
        if (!LoadAlembicCurves(curves, options, singleSample, frameNumber))
        {
            return false;
        }
        if (stopAtFirst)
        {
            found = true;
            return true;
        }
    }
    else if (!AbcGeom::MatchesSchemaObject<AbcGeom::XformSchemaInfo>(header) &&
             !AbcGeom::MatchesSchemaObject<AbcGeom::SubDSchemaInfo>(header) &&
             !AbcGeom::MatchesSchemaObject<AbcGeom::PolyMeshSchemaInfo>(header) &&
             !AbcGeom::MatchesSchemaObject<AbcGeom::NuPatchSchemaInfo>(header) &&
             !AbcGeom::MatchesSchemaObject<AbcGeom::PointsSchemaInfo>(header))
    {
        return true;
    }
    const std::size_t childCount = child.getNumChildren();
    for (std::size_t i = 0; i < childCount; ++i)
    {
        if (!LoadObjectTree(child, i, options, singleSample, stopAtFirst, found, frameNumber, depth + 1))
        {
            return false;
        }
        if (stopAtFirst && found)
        {
            return true;
        }
    }
    return true;
}

// What the phases of reading one curves object share.
struct AlembicCurvesRead
{
    AlembicCurvesRead(const AbcGeom::ICurvesSchema& schema_, const std::string& objectName_,
                      const AlembicLoader::LoadOptions& options_)
        : schema(schema_)
        , objectName(objectName_)
        , options(options_)
    {
    }

    const AbcGeom::ICurvesSchema& schema;
    const std::string& objectName;
    const AlembicLoader::LoadOptions& options;
    // Point counts of sample 0, their number and sum.
    Abc::Int32ArraySamplePtr counts;
    std::size_t curveCount = 0;
    std::int64_t objectVertices = 0;
    Abc::IP3fArrayProperty positions;
    Abc::TimeSamplingPtr timeSampling;
    std::size_t sampleTotal = 0;
    std::size_t loadedSamples = 0;
    // Samples whose curve counts differ from sample 0's: they are not loaded.
    std::vector<bool> otherTopology;
    std::size_t otherTopologyCount = 0;
    // The object adds strands (else positions only, to strands defined by an earlier file of the sequence).
    bool appendStrands = false;
    std::int64_t strandBase = 0;
    // First vertex of the object's strands.
    std::int32_t base = 0;
    Abc::P3fArraySamplePtr firstPoints;
    Abc::ICompoundProperty userProperties;
    Abc::IFloatArrayProperty vertexData;
    Abc::IFloatArrayProperty strandData;

    bool IsLoaded(std::size_t sample) const { return sample >= otherTopology.size() || !otherTopology[sample]; }
};

namespace
{

// Reads sample index of the curve counts and sums them. False (logged) when they cannot be read or one is
// negative.
bool ReadCurveCounts(const AbcGeom::ICurvesSchema& schema, const std::string& objectName, std::size_t index,
                     Abc::Int32ArraySamplePtr& counts, std::int64_t& total)
{
    const Abc::IInt32ArrayProperty property = schema.getNumVerticesProperty();
    const std::size_t stored = property.valid() ? property.getNumSamples() : 0;
    counts = stored > 0 ? property.getValue(Abc::ISampleSelector(Abc::index_t(std::min(index, stored - 1))))
                        : Abc::Int32ArraySamplePtr();
    if (!counts)
    {
        ZANTIV_LOG_ERROR("The curve point counts of {} cannot be read", objectName);
        return false;
    }
    total = 0;
    for (std::size_t i = 0; i < counts->size(); ++i)
    {
        const std::int32_t count = (*counts)[i];
        if (count < 0)
        {
            ZANTIV_LOG_ERROR("Curve {} of {} has a negative point count ({})", i, objectName, count);
            return false;
        }
        total += count;
    }
    return true;
}

bool SameCounts(const Abc::Int32ArraySample& a, const Abc::Int32ArraySample& b)
{
    return a.size() == b.size() && std::equal(a.get(), a.get() + a.size(), b.get());
}

// "2, 3 and 5" for the marked indices.
std::string ListIndices(const std::vector<bool>& marked)
{
    std::vector<std::string> indices;
    for (std::size_t i = 0; i < marked.size(); ++i)
    {
        if (marked[i])
        {
            indices.push_back(std::to_string(i));
        }
    }
    std::string text;
    for (std::size_t i = 0; i < indices.size(); ++i)
    {
        text += (i == 0 ? "" : i + 1 == indices.size() ? " and " : ", ") + indices[i];
    }
    return text;
}

bool ReadFirstSample(AlembicCurvesRead& read, bool singleSample)
{
    if (!ReadCurveCounts(read.schema, read.objectName, 0, read.counts, read.objectVertices))
    {
        return false;
    }
    read.curveCount = read.counts->size();
    if (read.curveCount == 0)
    {
        ZANTIV_LOG_ERROR("Hair object in alembic archive does not have any vertices: {}", read.objectName);
        return false;
    }
    read.positions = read.schema.getPositionsProperty();
    if (!read.positions.valid() || read.positions.getNumSamples() == 0 || !read.positions.getTimeSampling())
    {
        ZANTIV_LOG_ERROR("The positions of {} cannot be read", read.objectName);
        return false;
    }
    read.sampleTotal = read.positions.getNumSamples();
    read.loadedSamples = singleSample ? 1 : read.sampleTotal;
    read.timeSampling = read.positions.getTimeSampling();
    return true;
}

bool FindOtherTopologies(AlembicCurvesRead& read)
{
    // Every array sized by the point counts below is backed by a first position sample of that size.
    read.firstPoints = read.positions.getValue(Abc::ISampleSelector(Abc::index_t(0)));
    if (!read.firstPoints || std::int64_t(read.firstPoints->size()) != read.objectVertices)
    {
        ZANTIV_LOG_ERROR("Position sample 0 of {} does not hold its {} vertices", read.objectName, read.objectVertices);
        return false;
    }
    // Each sample has its own curve counts; the loaded samples all share those of sample 0.
    const Abc::IInt32ArrayProperty countsProperty = read.schema.getNumVerticesProperty();
    read.otherTopology.assign(read.sampleTotal, false);
    read.otherTopologyCount = 0;
    if (countsProperty.isConstant())
    {
        return true;
    }
    for (std::size_t i = 1; i < read.sampleTotal; ++i)
    {
        Abc::Int32ArraySamplePtr counts;
        std::int64_t total = 0;
        if (!ReadCurveCounts(read.schema, read.objectName, i, counts, total))
        {
            return false;
        }
        read.otherTopology[i] = !SameCounts(*counts, *read.counts);
        read.otherTopologyCount += read.otherTopology[i] ? 1 : 0;
    }
    return true;
}

void ReadChannelNames(const Abc::ICompoundProperty& userProperties, const Abc::PropertyHeader& header,
                      std::vector<std::wstring>& out)
{
    if (!Abc::IStringArrayProperty::matches(header, Abc::kNoMatching))
    {
        return;
    }
    Abc::IStringArrayProperty property(userProperties, header.getName(), Abc::kNoMatching);
    const Abc::StringArraySamplePtr values = property.valid() && property.getNumSamples() > 0
                                                 ? property.getValue(Abc::ISampleSelector(Abc::index_t(0)))
                                                 : nullptr;
    if (values)
    {
        for (std::size_t i = 0; i < values->size(); ++i)
        {
            out.push_back(FromUtf8((*values)[i]));
        }
    }
}

void ReadChannelIndices(const Abc::ICompoundProperty& userProperties, const Abc::PropertyHeader& header,
                        std::vector<std::int32_t>& out)
{
    if (!Abc::IInt32ArrayProperty::matches(header, Abc::kNoMatching))
    {
        return;
    }
    Abc::IInt32ArrayProperty property(userProperties, header.getName(), Abc::kNoMatching);
    const Abc::Int32ArraySamplePtr values = property.valid() && property.getNumSamples() > 0
                                                ? property.getValue(Abc::ISampleSelector(Abc::index_t(0)))
                                                : nullptr;
    if (values)
    {
        out.insert(out.end(), values->get(), values->get() + values->size());
    }
}

void OpenChannelData(const Abc::ICompoundProperty& userProperties, const Abc::PropertyHeader& header,
                     Abc::IFloatArrayProperty& out)
{
    if (Abc::IFloatArrayProperty::matches(header, Abc::kNoMatching))
    {
        out = Abc::IFloatArrayProperty(userProperties, header.getName(), Abc::kNoMatching);
    }
}

void AppendChannelData(const AlembicCurvesRead& read, const Abc::IFloatArrayProperty& property,
                       std::int64_t elementCount, std::vector<float>& out, const char* what)
{
    // Every sample but those of another topology, whole blocks of the object's vertices or curves only.
    if (!property.valid())
    {
        return;
    }
    const std::size_t before = out.size();
    for (std::size_t s = 0; s < property.getNumSamples(); ++s)
    {
        if (!read.IsLoaded(s))
        {
            continue;
        }
        const Abc::FloatArraySamplePtr values = property.getValue(Abc::ISampleSelector(Abc::index_t(s)));
        const std::int64_t size = values ? std::int64_t(values->size()) : -1;
        if (size < 0 || (elementCount == 0 ? size != 0 : size % elementCount != 0))
        {
            ZANTIV_LOG_WARNING("The {} channel data of {} do not match its {}; they are not loaded", what,
                               read.objectName, elementCount == std::int64_t(read.curveCount) ? "curves" : "vertices");
            out.resize(before);
            return;
        }
        out.insert(out.end(), values->get(), values->get() + values->size());
    }
}

// Reports the samples of another topology when something of them is dropped (with a single sample, only their
// channel data is).
void WarnOfOtherTopologies(const AlembicCurvesRead& read, bool singleSample)
{
    if (read.otherTopologyCount == 0 || (singleSample && !read.vertexData.valid() && !read.strandData.valid()))
    {
        return;
    }
    const bool several = read.otherTopologyCount > 1;
    ZANTIV_LOG_WARNING("Sample{} {} of {} {} other curve counts than sample 0; {} not loaded", several ? "s" : "",
                       ListIndices(read.otherTopology), read.objectName, several ? "have" : "has",
                       several ? "they are" : "it is");
}

} // namespace

bool AlembicLoader::LoadAlembicCurves(const CurvesObject& curves, const LoadOptions& options, bool singleSample,
                                      const std::int32_t* frameNumber)
{
    // Messages name the object and its file, so that a frame left out of a sequence is known.
    const std::string objectName = curves.getFullName() + " in " + file_;
    if (!curves.valid())
    {
        ReportCheckFailure(ZANTIV_LOCATION, "curves->valid()", nullptr);
        ZANTIV_LOG_ERROR("{} is not a readable curves object", objectName);
        return false;
    }
    AlembicCurvesRead read(curves.getSchema(), objectName, options);
    if (!ReadFirstSample(read, singleSample))
    {
        return false;
    }
    // Sample times never decrease along a time sampling, so the first is the earliest of the object.
    const float firstTime = float(read.timeSampling->getSampleTime(0));
    if (!sampleTimes_.empty() && sampleTimes_.back() > firstTime)
    {
        ZANTIV_LOG_WARNING("{} starts at {} s, before the {} s already loaded; it is not loaded", objectName, firstTime,
                           sampleTimes_.back());
        return true;
    }
    read.appendStrands = strandPointCounts_.empty() || frameNumber == nullptr;
    read.strandBase = std::int64_t(strandPointCounts_.size());
    if (!FitsInArrays(read))
    {
        return false;
    }
    // Positions for strands defined by an earlier object must come in the same strands: anything else is a
    // topology change, left out like samples of another topology.
    if (!read.appendStrands && !HasDefinedStrands(read))
    {
        return true;
    }
    if (!FindOtherTopologies(read))
    {
        return false;
    }

    Snapshot snapshot(*this);
    try
    {
        AppendStrands(read);
        ReadUserProperties(read);
        WarnOfOtherTopologies(read, singleSample);
        AppendChannelData(read, read.vertexData, read.objectVertices, vertexChannelData_, "vertex");
        AppendChannelData(read, read.strandData, std::int64_t(read.curveCount), strandChannelData_, "strand");
        // Widths and texture coordinates belong to the strands, so only the object that defines them gives them.
        if (read.appendStrands && options.loadWidths)
        {
            AppendWidths(read);
        }
        if (read.appendStrands && options.loadTextureCoordinates)
        {
            AppendTextureCoordinates(read);
        }
        if (options.loadPositions && !AppendPositions(read))
        {
            return false;
        }
        sampleCount_ += std::int32_t(singleSample ? read.sampleTotal : read.sampleTotal - read.otherTopologyCount);
        snapshot.Commit();
        return true;
    }
    catch (const std::exception& error)
    {
        ZANTIV_LOG_ERROR("{} cannot be loaded: {}", read.objectName, error.what());
        return false;
    }
}

bool AlembicLoader::FitsInArrays(const AlembicCurvesRead& read) const
{
    if (read.appendStrands && (std::int64_t(vertexCount_) + read.objectVertices > MaximumCount ||
                               read.strandBase + std::int64_t(read.curveCount) > MaximumCount))
    {
        ZANTIV_LOG_ERROR("{} holds more vertices or curves than a hair can", read.objectName);
        return false;
    }
    if (std::int64_t(sampleCount_) + std::int64_t(read.sampleTotal) > MaximumCount)
    {
        ZANTIV_LOG_ERROR("{} holds more samples than can be loaded", read.objectName);
        return false;
    }
    return true;
}

bool AlembicLoader::HasDefinedStrands(const AlembicCurvesRead& read) const
{
    if (read.objectVertices != vertexCount_)
    {
        ZANTIV_LOG_ERROR("{} has {} vertices where the first frame has {}; it is not loaded", read.objectName,
                         read.objectVertices, vertexCount_);
        return false;
    }
    const Abc::Int32ArraySample& counts = *read.counts;
    if (counts.size() != strandPointCounts_.size() ||
        !std::equal(counts.get(), counts.get() + counts.size(), strandPointCounts_.begin()))
    {
        ZANTIV_LOG_ERROR("{} splits its {} vertices into {} curves other than the {} strands of the first frame; it is "
                         "not loaded",
                         read.objectName, read.objectVertices, counts.size(), strandPointCounts_.size());
        return false;
    }
    return true;
}

void AlembicLoader::AppendStrands(AlembicCurvesRead& read)
{
    read.base = read.appendStrands ? vertexCount_ : 0;
    if (read.appendStrands)
    {
        strandPointCounts_.insert(strandPointCounts_.end(), read.counts->get(), read.counts->get() + read.curveCount);
        vertexCount_ += std::int32_t(read.objectVertices);
    }
}

void AlembicLoader::ReadUserProperties(AlembicCurvesRead& read)
{
    read.userProperties = read.schema.getUserProperties();
    const Abc::ICompoundProperty& userProperties = read.userProperties;
    const std::size_t propertyCount = userProperties.valid() ? userProperties.getNumProperties() : 0;
    const bool takeVertexNames = vertexChannelNames_.empty();
    const bool takeVertexIndices = vertexChannelIndices_.empty();
    const bool takeStrandNames = strandChannelNames_.empty();
    const bool takeStrandIndices = strandChannelIndices_.empty();
    const AlembicLoader::LoadOptions& options = read.options;
    for (std::size_t p = 0; p < propertyCount; ++p)
    {
        const Abc::PropertyHeader& header = userProperties.getPropertyHeader(p);
        const std::string& name = header.getName();
        if (options.loadVertexChannels && name == "VertexChannelNames" && takeVertexNames)
        {
            ReadChannelNames(userProperties, header, vertexChannelNames_);
        }
        else if (options.loadVertexChannels && name == "VertexChannelIndices" && takeVertexIndices)
        {
            ReadChannelIndices(userProperties, header, vertexChannelIndices_);
        }
        else if (options.loadVertexChannels && name == "VertexData")
        {
            OpenChannelData(userProperties, header, read.vertexData);
        }
        else if (options.loadStrandChannels && name == "StrandChannelNames" && takeStrandNames)
        {
            ReadChannelNames(userProperties, header, strandChannelNames_);
        }
        else if (options.loadStrandChannels && name == "StrandChannelIndices" && takeStrandIndices)
        {
            ReadChannelIndices(userProperties, header, strandChannelIndices_);
        }
        else if (options.loadStrandChannels && name == "StrandData")
        {
            OpenChannelData(userProperties, header, read.strandData);
        }
        else if (name == "StrandIds" && read.appendStrands &&
                 Abc::IUInt32ArrayProperty::matches(header, Abc::kNoMatching))
        {
            ReadStrandIds(read, name);
        }
        else if (name == "StrandGroups" && read.appendStrands && options.loadStrandGroups &&
                 Abc::IInt32ArrayProperty::matches(header, Abc::kNoMatching))
        {
            ReadStrandGroups(read, name);
        }
    }
}

void AlembicLoader::ReadStrandIds(const AlembicCurvesRead& read, const std::string& name)
{
    Abc::IUInt32ArrayProperty property(read.userProperties, name, Abc::kNoMatching);
    const Abc::UInt32ArraySamplePtr ids = property.valid() && property.getNumSamples() > 0
                                              ? property.getValue(Abc::ISampleSelector(Abc::index_t(0)))
                                              : nullptr;
    if (ids && ids->size() == read.curveCount && std::int64_t(strandIds_.size()) == read.strandBase)
    {
        strandIds_.insert(strandIds_.end(), ids->get(), ids->get() + read.curveCount);
    }
    else
    {
        ZANTIV_LOG_WARNING("The strand ids of {} do not match its curves", read.objectName);
        strandIdsIncomplete_ = true;
    }
}

void AlembicLoader::ReadStrandGroups(const AlembicCurvesRead& read, const std::string& name)
{
    Abc::IInt32ArrayProperty property(read.userProperties, name, Abc::kNoMatching);
    const Abc::Int32ArraySamplePtr groups = property.valid() && property.getNumSamples() > 0
                                                ? property.getValue(Abc::ISampleSelector(Abc::index_t(0)))
                                                : nullptr;
    if (groups && groups->size() == read.curveCount)
    {
        strandGroups_.resize(std::size_t(read.strandBase), 0);
        strandGroups_.insert(strandGroups_.end(), groups->get(), groups->get() + read.curveCount);
    }
    else
    {
        ZANTIV_LOG_WARNING("The strand groups of {} do not match its curves", read.objectName);
    }
}

void AlembicLoader::AppendWidths(const AlembicCurvesRead& read)
{
    const AbcGeom::IFloatGeomParam widthsParam = read.schema.getWidthsParam();
    const AbcGeom::IFloatGeomParam::Sample widths =
        widthsParam.valid() ? widthsParam.getExpandedValue(Abc::ISampleSelector(Abc::index_t(0)))
                            : AbcGeom::IFloatGeomParam::Sample();
    if (!widths.valid() || widths.getVals()->size() == 0)
    {
        return;
    }
    const Abc::FloatArraySample& values = *widths.getVals();
    widths_.resize(std::size_t(read.base + read.objectVertices), 0.0f);
    float* out = widths_.data() + read.base;
    if (std::int64_t(values.size()) == read.objectVertices)
    {
        std::copy(values.get(), values.get() + values.size(), out);
    }
    else
    {
        std::fill(out, out + read.objectVertices, values[0]);
    }
}

void AlembicLoader::AppendTextureCoordinates(const AlembicCurvesRead& read)
{
    const AbcGeom::IV2fGeomParam uvsParam = read.schema.getUVsParam();
    const AbcGeom::IV2fGeomParam::Sample uvs = uvsParam.valid()
                                                   ? uvsParam.getExpandedValue(Abc::ISampleSelector(Abc::index_t(0)))
                                                   : AbcGeom::IV2fGeomParam::Sample();
    if (!uvs.valid())
    {
        return;
    }
    const Abc::V2fArraySample& values = *uvs.getVals();
    const bool perVertex = uvs.getScope() == AbcGeom::kVertexScope || uvs.getScope() == AbcGeom::kVaryingScope;
    const int scope = perVertex ? 1 : 2;
    if (textureScope_ != 0 && textureScope_ != scope)
    {
        ZANTIV_LOG_WARNING("The texture coordinates of {} are given per {} where earlier ones were not; they are not "
                           "loaded",
                           read.objectName, perVertex ? "vertex" : "curve");
        return;
    }
    textureScope_ = scope;
    const std::int64_t start = perVertex ? read.base : read.strandBase;
    const std::int64_t room = perVertex ? read.objectVertices : std::int64_t(read.curveCount);
    textureCoordinates_.resize(std::size_t(start + room), Vector3(0.0f, 0.0f, 0.0f));
    const std::int64_t size = std::int64_t(values.size());
    if (!perVertex && size == 1)
    {
        // One value for the whole object.
        std::fill(textureCoordinates_.begin() + start, textureCoordinates_.end(),
                  Vector3(values[0].x, values[0].y, 0.0f));
        return;
    }
    if (size != room)
    {
        ReportCheckFailure(ZANTIV_LOCATION,
                           perVertex ? "vertexCount_ == int( uvValuesSize + uvsValues->size() )"
                                     : "uvsValues->size() == numVertices->size()",
                           nullptr);
    }
    const std::int64_t stored = std::min(size, room);
    for (std::int64_t i = 0; i < stored; ++i)
    {
        textureCoordinates_[std::size_t(start + i)] = Vector3(values[std::size_t(i)].x, values[std::size_t(i)].y, 0.0f);
    }
}

bool AlembicLoader::AppendPositions(const AlembicCurvesRead& read)
{
    const std::size_t loaded = positions_.size();
    positions_.reserve(loaded + std::size_t(read.objectVertices) * read.loadedSamples);
    AdviseHugePages(positions_.data() + loaded, (positions_.capacity() - loaded) * sizeof(Vector3));
    for (std::size_t i = 0; i < read.loadedSamples; ++i)
    {
        if (!read.IsLoaded(i))
        {
            continue;
        }
        const Abc::P3fArraySamplePtr points =
            i == 0 ? read.firstPoints : read.positions.getValue(Abc::ISampleSelector(Abc::index_t(i)));
        if (!points || std::int64_t(points->size()) != read.objectVertices)
        {
            ZANTIV_LOG_ERROR("Position sample {} of {} does not hold its {} vertices", i, read.objectName,
                             read.objectVertices);
            return false;
        }
        sampleTimes_.push_back(float(read.timeSampling->getSampleTime(Abc::index_t(i))));
        const std::size_t offset = positions_.size();
        positions_.resize(offset + points->size());
        if (points->size() > 0)
        {
            std::memcpy(static_cast<void*>(positions_.data() + offset), points->get(),
                        points->size() * sizeof(Vector3));
        }
    }
    return true;
}

} // namespace Hirsuvel
} // namespace Zantiv
