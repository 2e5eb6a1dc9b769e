#include "Private/AlembicIO/AlembicExport.h"

#include "Geometry/Native/Box.h"
#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "NativeTools/StringTools.h"
#include "Private/ParallelFor.h"

#include <Alembic/Abc/All.h>
#include <Alembic/AbcCoreHDF5/All.h>
#include <Alembic/AbcCoreOgawa/All.h>
#include <Alembic/AbcGeom/All.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Zantiv
{
namespace Hirsuvel
{

namespace Abc = ::Alembic::Abc;
namespace AbcGeom = ::Alembic::AbcGeom;

static_assert(sizeof(Vector3) == sizeof(Imath::V3f), "hair points are handed to Alembic as they are stored");

// Buffers of one node, reused from sample to sample and from export to export (emptied, never freed).
struct AlembicExporter::NodeBuffers
{
    // Point counts of the node's first written sample (its nVertices).
    std::vector<std::int32_t> nVertices;
    // Strand ranges of the current sample.
    std::vector<std::int32_t> firstVertices;
    std::vector<std::int32_t> pointCounts;
    std::vector<Vector3> positions;
    std::vector<float> widths;
    std::vector<Imath::V2f> uvs;
    std::vector<Vector3> textureScratch;
    std::vector<float> vertexData;
    std::vector<float> strandData;
    std::vector<std::uint32_t> strandIds;
    std::vector<std::int32_t> strandGroups;
    std::vector<Vector3> pointsBefore;
    std::vector<Vector3> pointsAfter;
    std::vector<Imath::V3f> velocities;
};

// Where the vertices of a set of strand ranges lie.
struct AlembicStrandRanges
{
    // Sum of the point counts.
    std::int64_t total = 0;
    // One past the last vertex read.
    std::int64_t extent = 0;
    // The ranges follow each other from vertex 0 without gaps, so one read covers them all.
    bool contiguous = true;
    // No negative first vertex or count, and the total fits in 32 bits.
    bool valid = true;
};

namespace
{

constexpr int PointBlock = 1 << 16;

AlembicStrandRanges AnalyseRanges(const std::int32_t* firstVertices, const std::int32_t* pointCounts, int strandCount)
{
    AlembicStrandRanges ranges;
    for (int i = 0; i < strandCount; ++i)
    {
        const std::int64_t first = firstVertices[i];
        const std::int64_t count = pointCounts[i];
        if (first < 0 || count < 0)
        {
            ranges.valid = false;
            return ranges;
        }
        ranges.contiguous = ranges.contiguous && (first == ranges.total || count == 0);
        ranges.total += count;
        ranges.extent = std::max(ranges.extent, first + count);
    }
    ranges.valid = ranges.total <= std::numeric_limits<int>::max();
    return ranges;
}

// Maps points in place, block by block in parallel; false when a block threw (reported).
bool TransformPoints(Vector3* points, std::int64_t count, const StrandTransform& transform)
{
    const int blocks = int((count + PointBlock - 1) / PointBlock);
    return ParallelFor(0, blocks,
                       [&](int firstBlock, int endBlock)
                       {
                           const std::int64_t begin = std::int64_t(firstBlock) * PointBlock;
                           const std::int64_t end = std::min<std::int64_t>(count, std::int64_t(endBlock) * PointBlock);
                           for (std::int64_t i = begin; i < end; ++i)
                           {
                               points[i] = transform.transformPoint(points[i]);
                           }
                       });
}

// Reads the object-space vertices of the strand ranges, range after range, into out and maps them by transform
// (skipped for the identity). False when the hair refuses a read or a block threw (reported).
bool ReadStrandVertices(const IHair& hair, const std::int32_t* firstVertices, const std::int32_t* pointCounts,
                        int strandCount, const AlembicStrandRanges& ranges, const StrandTransform& transform,
                        std::vector<Vector3>& out)
{
    out.resize(std::size_t(ranges.total));
    const bool identity = transform == StrandTransform::Identity();
    if (ranges.contiguous)
    {
        // One pass per block: read, then map while the block is in cache.
        std::atomic<bool> failed{false};
        const std::int64_t total = ranges.total;
        const int blocks = int((total + PointBlock - 1) / PointBlock);
        const bool read = ParallelFor(0, blocks,
                                      [&](int firstBlock, int endBlock)
                                      {
                                          for (int block = firstBlock; block < endBlock; ++block)
                                          {
                                              const std::int64_t begin = std::int64_t(block) * PointBlock;
                                              const int count = int(std::min<std::int64_t>(PointBlock, total - begin));
                                              Vector3* points = out.data() + begin;
                                              if (!hair.GetVertices(int(begin), count, points, CoordinateSpace_Object))
                                              {
                                                  failed = true;
                                                  return;
                                              }
                                              for (int i = 0; !identity && i < count; ++i)
                                              {
                                                  points[i] = transform.transformPoint(points[i]);
                                              }
                                          }
                                      });
        return read && !failed.load();
    }
    std::size_t offset = 0;
    for (int i = 0; i < strandCount; ++i)
    {
        const int count = pointCounts[i];
        if (count > 0 && !hair.GetVertices(firstVertices[i], count, out.data() + offset, CoordinateSpace_Object))
        {
            return false;
        }
        offset += std::size_t(count);
    }
    return identity || TransformPoints(out.data(), ranges.total, transform);
}

// Reads one float per vertex of the strand ranges (widths).
bool ReadStrandWidths(const IHair& hair, const std::int32_t* firstVertices, const std::int32_t* pointCounts,
                      int strandCount, const AlembicStrandRanges& ranges, std::vector<float>& out)
{
    out.resize(std::size_t(ranges.total));
    if (ranges.contiguous)
    {
        return ranges.total == 0 || hair.GetWidths(0, int(ranges.total), out.data());
    }
    std::size_t offset = 0;
    for (int i = 0; i < strandCount; ++i)
    {
        if (pointCounts[i] > 0 && !hair.GetWidths(firstVertices[i], pointCounts[i], out.data() + offset))
        {
            return false;
        }
        offset += std::size_t(pointCounts[i]);
    }
    return true;
}

// Reads the per-vertex texture coordinates of channel 0 over the strand ranges.
bool ReadStrandTextureCoordinates(const IHair& hair, const std::int32_t* firstVertices, const std::int32_t* pointCounts,
                                  int strandCount, const AlembicStrandRanges& ranges, std::vector<Vector3>& out)
{
    out.resize(std::size_t(ranges.total));
    if (ranges.contiguous)
    {
        return ranges.total == 0 ||
               hair.GetTextureCoordinates(0, 0, int(ranges.total), out.data(), IHair::StrandDataType::PerVertex);
    }
    std::size_t offset = 0;
    for (int i = 0; i < strandCount; ++i)
    {
        if (pointCounts[i] > 0 && !hair.GetTextureCoordinates(0, firstVertices[i], pointCounts[i], out.data() + offset,
                                                              IHair::StrandDataType::PerVertex))
        {
            return false;
        }
        offset += std::size_t(pointCounts[i]);
    }
    return true;
}

// Creates the indices and names properties of one channel kind in the user-property compound and hands back the
// (unset) data property.
Abc::OFloatArrayProperty WriteChannelGroup(const IHair& hair, Abc::OCompoundProperty& userProperties,
                                           const std::vector<std::int32_t>& selection, const char* indicesName,
                                           const char* namesName, const char* dataName, IHair::StrandDataType kind)
{
    Abc::OInt32ArrayProperty indices(userProperties, indicesName);
    indices.set(Abc::Int32ArraySample(selection));

    const int channelCount = std::max(0, hair.GetStrandChannelCount(kind));
    std::vector<StrandChannelName> names(static_cast<std::size_t>(channelCount), StrandChannelName::Empty());
    if (channelCount > 0 && !hair.GetStrandChannelNames(kind, 0, channelCount, names.data()))
    {
        std::fill(names.begin(), names.end(), StrandChannelName::Empty());
    }
    std::vector<std::string> utf8Names;
    utf8Names.reserve(names.size());
    for (const StrandChannelName& name : names)
    {
        utf8Names.push_back(ToUtf8(name.ToWide()));
    }
    Abc::OStringArrayProperty namesProperty(userProperties, namesName);
    namesProperty.set(Abc::StringArraySample(utf8Names));

    return Abc::OFloatArrayProperty(userProperties, dataName);
}

// True when times[first..] strictly increase and are finite.
bool AreTimesIncreasing(const std::vector<double>& times)
{
    for (std::size_t i = 0; i < times.size(); ++i)
    {
        if (!std::isfinite(times[i]) || (i > 0 && !(times[i] > times[i - 1])))
        {
            return false;
        }
    }
    return true;
}

void SelectTimes(const std::vector<double>& times, const std::vector<std::uint32_t>& indices, std::vector<double>& out)
{
    out.clear();
    if (indices.empty())
    {
        out = times;
        return;
    }
    out.reserve(indices.size());
    for (std::uint32_t index : indices)
    {
        out.push_back(times[index]);
    }
}

} // namespace

bool AlembicExporter::NodePositionSampler::SamplePositions(float time, std::vector<Vector3>& out) const
{
    AlembicNodeState state = options->nodeCallback(node.handle.get(), double(time), 1.0f, *cancel);
    if (*cancel || state.hair == nullptr)
    {
        return false;
    }
    const IHair& hair = *state.hair;
    if (std::int64_t(hair.GetVertexCount()) < vertexExtent)
    {
        ZANTIV_LOG_ERROR("The hair of {} has {} vertices at time {}, fewer than the {} of the sample being written",
                         ToNarrowString(node.name), hair.GetVertexCount(), time, vertexExtent);
        return false;
    }
    const StrandTransform transform =
        (options->useWorldCoordinates ? state.worldTransform : StrandTransform::Identity()) * options->upTransform;
    const AlembicStrandRanges ranges = AnalyseRanges(firstVertices, pointCounts, strandCount);
    if (!ReadStrandVertices(hair, firstVertices, pointCounts, strandCount, ranges, transform, out))
    {
        ZANTIV_LOG_ERROR("The vertices of {} cannot be read at time {}", ToNarrowString(node.name), time);
        return false;
    }
    return true;
}

bool AlembicExporter::GatherChannelData(const IHair& hair, IHair::StrandDataType kind,
                                        const std::vector<std::int32_t>& selection, std::vector<float>& out)
{
    out.clear();
    if (selection.empty())
    {
        return true;
    }
    const int channelCount = hair.GetStrandChannelCount(kind);
    const int elementCount = kind == IHair::StrandDataType::PerStrand ? hair.GetStrandCount() : hair.GetVertexCount();
    bool complete = true;
    for (std::int32_t channel : selection)
    {
        if (channel < 0 || channel >= channelCount)
        {
            complete = false;
            continue;
        }
        const std::size_t offset = out.size();
        out.resize(offset + std::size_t(std::max(0, elementCount)));
        if (elementCount > 0 && !hair.GetStrandChannelData(kind, channel, 0, elementCount, out.data() + offset))
        {
            out.resize(offset);
            complete = false;
        }
    }
    return complete;
}

// What writing one node's samples needs from sample to sample.
struct AlembicExporter::NodeWrite
{
    NodeWrite(const Options& options_, const NodeEntry& node_, const std::string& name_, AbcGeom::OCurves& curves_)
        : options(options_)
        , node(node_)
        , name(name_)
        , schema(curves_.getSchema())
    {
    }

    const Options& options;
    const NodeEntry& node;
    // The object's name (narrow), for messages.
    const std::string& name;
    AbcGeom::OCurvesSchema& schema;
    Abc::OFloatArrayProperty vertexData;
    Abc::OFloatArrayProperty strandData;
    // The sample being written.
    AbcGeom::OCurvesSchema::Sample sample;
    // The topology, widths, uvs and user properties still have to be written with the next sample.
    bool firstPending = true;
    bool vertexTextureScope = true;
    // The node's times and the index of the one being written.
    const std::vector<double>* times = nullptr;
    std::size_t timeIndex = 0;
};

bool AlembicExporter::Export(const Options& options, const std::vector<NodeEntry>& nodes,
                             const std::vector<double>& times)
{
    usedNames_.clear();
    writtenSamples_ = 0;
    cancel_ = false;
    if (!buffers_)
    {
        buffers_ = std::make_shared<NodeBuffers>();
    }
    if (options.format != Ogawa && options.format != HDF5)
    {
        ZANTIV_LOG_ERROR("Invalid Alembic format specified: {}", options.format);
        return false;
    }
    // Everything the archive's layout depends on is checked before the file is created.
    if (!nodes.empty() && !CheckExportInput(options, nodes, times))
    {
        return false;
    }
    Abc::OArchive archive = CreateArchive(options);
    if (!archive.valid())
    {
        ZANTIV_LOG_ERROR("Unable to create abc file");
        return false;
    }
    {
        Abc::OObject top = archive.getTop();
        const std::int64_t progressTotal =
            std::max<std::int64_t>(std::int64_t(nodes.size()) * std::int64_t(times.size()) - 1, 1);
        for (std::size_t k = 0; k < nodes.size() && !cancel_; ++k)
        {
            ExportNode(options, archive, top, k, nodes[k], times, progressTotal);
        }
    }
    return FinishArchive(archive, options.filePath);
}

bool AlembicExporter::CheckExportInput(const Options& options, const std::vector<NodeEntry>& nodes,
                                       const std::vector<double>& times)
{
    if (!options.nodeCallback)
    {
        ZANTIV_LOG_ERROR("No node callback was given to the Alembic export");
        return false;
    }
    if (times.empty())
    {
        ZANTIV_LOG_ERROR("No export times were given to the Alembic export");
        return false;
    }
    std::vector<double> nodeTimes;
    for (const NodeEntry& node : nodes)
    {
        for (std::uint32_t index : node.timeIndices)
        {
            if (index >= times.size())
            {
                ZANTIV_LOG_ERROR("Time index {} of {} is outside the {} export times", index, ToNarrowString(node.name),
                                 times.size());
                return false;
            }
        }
        SelectTimes(times, node.timeIndices, nodeTimes);
        if (!AreTimesIncreasing(nodeTimes))
        {
            ZANTIV_LOG_ERROR("The export times of {} must be finite and increase from time to time",
                             ToNarrowString(node.name));
            return false;
        }
    }
    if (options.exportVelocities)
    {
        // 0 is no interval: the velocities then come from the neighbouring times.
        const double interval = double(options.velocityIntervalLength) * double(options.frameDuration);
        if (!(interval >= 0.0) || !std::isfinite(interval))
        {
            ZANTIV_LOG_ERROR("The velocity interval must be 0 or longer (interval length {} frames of {} s)",
                             options.velocityIntervalLength, options.frameDuration);
            return false;
        }
    }
    return true;
}

Abc::OArchive AlembicExporter::CreateArchive(const Options& options)
{
    const std::string applicationWriter = "Hirsuvel " + options.version + " AlembicExporter v" + options.version;
    std::string description = options.description;
    if (description.find_first_of("=;") != std::string::npos)
    {
        description.clear();
    }
    const std::string path = ToNarrowString(options.filePath);
    if (options.format == Ogawa)
    {
        return Abc::CreateArchiveWithInfo(::Alembic::AbcCoreOgawa::WriteArchive(), path, applicationWriter, description,
                                          Abc::ErrorHandler::kThrowPolicy);
    }
    return Abc::CreateArchiveWithInfo(::Alembic::AbcCoreHDF5::WriteArchive(), path, applicationWriter, description,
                                      Abc::ErrorHandler::kThrowPolicy);
}

bool AlembicExporter::FinishArchive(Abc::OArchive& archive, const std::wstring& path)
{
    try
    {
        archive.close();
        return true;
    }
    catch (const std::exception& error)
    {
        ZANTIV_LOG_ERROR("The Alembic file {} could not be written: {}", ToNarrowString(path), error.what());
        return false;
    }
}

void AlembicExporter::ExportNode(const Options& options, Abc::OArchive& archive, Abc::OObject& top, std::size_t index,
                                 const NodeEntry& node, const std::vector<double>& times, std::int64_t progressTotal)
{
    std::vector<double> nodeTimes;
    SelectTimes(times, node.timeIndices, nodeTimes);
    const double timePerCycle = nodeTimes.size() > 1 ? nodeTimes[1] - nodeTimes[0] : 1.0 / 24.0;
    const std::uint32_t timeSampling = archive.addTimeSampling(Abc::TimeSampling(timePerCycle, nodeTimes[0]));
    const std::string name = ToNarrowString(TakeObjectName(node.name));
    {
        AbcGeom::OCurves curves(top, name, timeSampling);
        NodeWrite write(options, node, name, curves);
        NodeBuffers& buffers = *buffers_;
        buffers.nVertices.clear();
        buffers.widths.clear();
        buffers.uvs.clear();
        write.times = &nodeTimes;
        for (std::size_t i = 0; i < nodeTimes.size(); ++i)
        {
            const float progress = float(double(writtenSamples_) / double(progressTotal));
            write.timeIndex = i;
            if (!WriteNodeSample(write, nodeTimes[i], progress))
            {
                break;
            }
        }
    }
    // The planned count, also when fewer samples were written.
    Abc::OUInt32Property sampleCount(top.getProperties(), std::to_string(index) + ".samples");
    sampleCount.set(std::uint32_t(nodeTimes.size()));
}

std::wstring AlembicExporter::TakeObjectName(const std::wstring& nodeName)
{
    std::wstring name = nodeName;
    for (int counter = 1; usedNames_.count(name) != 0; ++counter)
    {
        name = nodeName + std::to_wstring(counter);
    }
    usedNames_.insert(name);
    return name;
}

bool AlembicExporter::WriteNodeSample(NodeWrite& write, double time, float progress)
{
    const Options& options = write.options;
    NodeBuffers& buffers = *buffers_;
    AlembicNodeState state = options.nodeCallback(write.node.handle.get(), time, progress, cancel_);
    if (cancel_)
    {
        return false;
    }
    if (state.hair == nullptr)
    {
        return true;
    }
    IHair& hair = *state.hair;
    const StrandTransform transform =
        (options.useWorldCoordinates ? state.worldTransform : StrandTransform::Identity()) * options.upTransform;
    const Geometry::Box<3, float> bounds = Geometry::TransformBox(transform, hair.GetBoundingBox());

    AlembicStrandRanges ranges;
    if (!ReadSampleStrands(write, hair, time, ranges))
    {
        return true;
    }
    if (!ReadStrandVertices(hair, buffers.firstVertices.data(), buffers.pointCounts.data(),
                            int(buffers.pointCounts.size()), ranges, transform, buffers.positions))
    {
        ZANTIV_LOG_ERROR("The vertices of {} cannot be read at time {}; the sample is not written", write.name, time);
        return true;
    }

    AbcGeom::OCurvesSchema::Sample& sample = write.sample;
    sample.reset();
    sample.setBasis(AbcGeom::kBsplineBasis);
    sample.setType(AbcGeom::kLinear);
    sample.setWrap(AbcGeom::kNonPeriodic);
    if (write.firstPending)
    {
        WriteFirstSampleData(write, hair, ranges);
        write.firstPending = false;
    }
    WriteChannelData(write, hair);
    SetPositionsAndBounds(write, bounds);
    state = AlembicNodeState();

    if (options.exportVelocities && !SetVelocities(write, time, ranges))
    {
        return false;
    }
    write.schema.set(sample);
    ++writtenSamples_;
    // Widths go with the first sample only, and so widen only its bounds.
    buffers.widths.clear();
    return true;
}

bool AlembicExporter::ReadSampleStrands(const NodeWrite& write, IHair& hair, double time, AlembicStrandRanges& ranges)
{
    NodeBuffers& buffers = *buffers_;
    const int strandCount = std::max(0, hair.GetStrandCount());
    buffers.firstVertices.resize(std::size_t(strandCount));
    buffers.pointCounts.resize(std::size_t(strandCount));
    if (strandCount > 0 && (!hair.GetStrandFirstVertexIndices(0, strandCount, buffers.firstVertices.data()) ||
                            !hair.GetStrandPointCounts(0, strandCount, buffers.pointCounts.data())))
    {
        ZANTIV_LOG_ERROR("The strands of {} cannot be read at time {}; the sample is not written", write.name, time);
        return false;
    }
    hair.ValidateVertexStrandIndices();
    ranges = AnalyseRanges(buffers.firstVertices.data(), buffers.pointCounts.data(), strandCount);
    if (!ranges.valid || ranges.extent > hair.GetVertexCount())
    {
        ZANTIV_LOG_ERROR("The strands of {} do not lie within its vertices at time {}; the sample is not written",
                         write.name, time);
        return false;
    }
    if (!write.firstPending && buffers.pointCounts != buffers.nVertices)
    {
        // The vertex counts are written once: a sample of another topology would not match them.
        ZANTIV_LOG_WARNING("The strand topology of {} changed at time {}; the sample is not written", write.name, time);
        return false;
    }
    return true;
}

void AlembicExporter::WriteFirstSampleData(NodeWrite& write, const IHair& hair, const AlembicStrandRanges& ranges)
{
    AbcGeom::OCurvesSchema::Sample& sample = write.sample;
    const Options& options = write.options;
    NodeBuffers& buffers = *buffers_;
    const int strandCount = int(buffers.pointCounts.size());
    buffers.nVertices = buffers.pointCounts;
    if (options.exportWidths && hair.HasWidths() &&
        !ReadStrandWidths(hair, buffers.firstVertices.data(), buffers.pointCounts.data(), strandCount, ranges,
                          buffers.widths))
    {
        ZANTIV_LOG_WARNING("The widths of {} cannot be read; no widths are written", write.name);
        buffers.widths.clear();
    }
    if (options.exportTextureCoordinates && hair.GetTextureCoordinateChannelCount() > 0)
    {
        ReadTextureCoordinates(write, hair, ranges);
    }

    sample.setCurvesNumVertices(Abc::Int32ArraySample(buffers.nVertices));
    if (!buffers.widths.empty())
    {
        sample.setWidths(
            AbcGeom::OFloatGeomParam::Sample(Abc::FloatArraySample(buffers.widths), AbcGeom::kVertexScope));
    }
    if (!buffers.uvs.empty())
    {
        sample.setUVs(AbcGeom::OV2fGeomParam::Sample(Abc::V2fArraySample(buffers.uvs), write.vertexTextureScope
                                                                                           ? AbcGeom::kVertexScope
                                                                                           : AbcGeom::kUniformScope));
    }
    WriteUserProperties(write, hair);
}

void AlembicExporter::ReadTextureCoordinates(NodeWrite& write, const IHair& hair, const AlembicStrandRanges& ranges)
{
    NodeBuffers& buffers = *buffers_;
    const int strandCount = int(buffers.pointCounts.size());
    write.vertexTextureScope = hair.GetTextureCoordinateChannelDataType(0) == IHair::StrandDataType::PerVertex;
    bool read = false;
    if (write.vertexTextureScope)
    {
        read = ReadStrandTextureCoordinates(hair, buffers.firstVertices.data(), buffers.pointCounts.data(), strandCount,
                                            ranges, buffers.textureScratch);
    }
    else
    {
        buffers.textureScratch.resize(std::size_t(strandCount));
        read = strandCount == 0 || hair.GetTextureCoordinates(0, 0, strandCount, buffers.textureScratch.data(),
                                                              IHair::StrandDataType::PerStrand);
    }
    if (!read)
    {
        ZANTIV_LOG_WARNING("The texture coordinates of {} cannot be read; no uvs are written", write.name);
        return;
    }
    buffers.uvs.resize(buffers.textureScratch.size());
    for (std::size_t i = 0; i < buffers.uvs.size(); ++i)
    {
        buffers.uvs[i] = Imath::V2f(buffers.textureScratch[i][0], buffers.textureScratch[i][1]);
    }
}

void AlembicExporter::WriteUserProperties(NodeWrite& write, const IHair& hair)
{
    const Options& options = write.options;
    NodeBuffers& buffers = *buffers_;
    const int strandCount = int(buffers.pointCounts.size());
    Abc::OCompoundProperty userProperties = write.schema.getUserProperties();
    if (options.exportStrandData)
    {
        if (options.vertexChannels != nullptr && !options.vertexChannels->empty())
        {
            write.vertexData = WriteChannelGroup(hair, userProperties, *options.vertexChannels, "VertexChannelIndices",
                                                 "VertexChannelNames", "VertexData", IHair::StrandDataType::PerVertex);
        }
        if (options.strandChannels != nullptr && !options.strandChannels->empty())
        {
            write.strandData = WriteChannelGroup(hair, userProperties, *options.strandChannels, "StrandChannelIndices",
                                                 "StrandChannelNames", "StrandData", IHair::StrandDataType::PerStrand);
        }
    }
    if (options.exportStrandIds)
    {
        buffers.strandIds.resize(std::size_t(strandCount));
        if (!hair.HasStrandIds() || (strandCount > 0 && !hair.GetStrandIds(0, strandCount, buffers.strandIds.data())))
        {
            for (int i = 0; i < strandCount; ++i)
            {
                buffers.strandIds[std::size_t(i)] = std::uint32_t(i);
            }
        }
        Abc::OUInt32ArrayProperty ids(userProperties, "StrandIds");
        ids.set(Abc::UInt32ArraySample(buffers.strandIds));
    }
    if (options.exportStrandGroups && hair.HasStrandGroups())
    {
        buffers.strandGroups.resize(std::size_t(strandCount));
        if (strandCount == 0 || hair.GetStrandGroups(0, strandCount, buffers.strandGroups.data()))
        {
            Abc::OInt32ArrayProperty groups(userProperties, "StrandGroups");
            groups.set(Abc::Int32ArraySample(buffers.strandGroups));
        }
        else
        {
            ZANTIV_LOG_WARNING("The strand groups of {} cannot be read; no groups are written", write.name);
        }
    }
}

void AlembicExporter::WriteChannelData(NodeWrite& write, const IHair& hair)
{
    const Options& options = write.options;
    NodeBuffers& buffers = *buffers_;
    if (write.vertexData.valid())
    {
        if (!GatherChannelData(hair, IHair::StrandDataType::PerVertex, *options.vertexChannels, buffers.vertexData))
        {
            ZANTIV_LOG_WARNING("There were errors when writing vertex channel data");
        }
        write.vertexData.set(Abc::FloatArraySample(buffers.vertexData));
    }
    if (write.strandData.valid())
    {
        if (!GatherChannelData(hair, IHair::StrandDataType::PerStrand, *options.strandChannels, buffers.strandData))
        {
            ZANTIV_LOG_WARNING("There were errors when writing strand channel data");
        }
        write.strandData.set(Abc::FloatArraySample(buffers.strandData));
    }
}

void AlembicExporter::SetPositionsAndBounds(NodeWrite& write, const Geometry::Box<3, float>& bounds) const
{
    AbcGeom::OCurvesSchema::Sample& sample = write.sample;
    const NodeBuffers& buffers = *buffers_;
    sample.setPositions(
        Abc::P3fArraySample(reinterpret_cast<const Imath::V3f*>(buffers.positions.data()), buffers.positions.size()));
    float maxWidth = 0.0f;
    for (float width : buffers.widths)
    {
        maxWidth = std::max(maxWidth, width);
    }
    if (!bounds.isEmpty())
    {
        sample.setSelfBounds(
            Abc::Box3d(Imath::V3d(double(bounds.min()[0] - maxWidth), double(bounds.min()[1] - maxWidth),
                                  double(bounds.min()[2] - maxWidth)),
                       Imath::V3d(double(bounds.max()[0] + maxWidth), double(bounds.max()[1] + maxWidth),
                                  double(bounds.max()[2] + maxWidth))));
    }
}

bool AlembicExporter::SetVelocities(NodeWrite& write, double time, const AlembicStrandRanges& ranges)
{
    const Options& options = write.options;
    NodeBuffers& buffers = *buffers_;
    NodePositionSampler sampler;
    sampler.options = &options;
    sampler.node = write.node;
    sampler.cancel = &cancel_;
    sampler.firstVertices = buffers.firstVertices.data();
    sampler.pointCounts = buffers.pointCounts.data();
    sampler.strandCount = int(buffers.pointCounts.size());
    sampler.vertexExtent = ranges.extent;

    // The positions at both ends: those of the sample itself where an end is the sample's time.
    const std::vector<Vector3>* pointsBefore = &buffers.positions;
    const std::vector<Vector3>* pointsAfter = &buffers.positions;
    double before = time;
    double after = time;
    const auto sampleAt = [&](float at, double& end, std::vector<Vector3>& into, const std::vector<Vector3>*& points)
    {
        end = double(at);
        points = &into;
        return sampler.SamplePositions(at, into);
    };
    if (double(options.velocityIntervalLength) * double(options.frameDuration) == 0.0)
    {
        // No interval: a difference over the neighbouring times, zero for a node of one time.
        const std::vector<double>& times = *write.times;
        const std::size_t i = write.timeIndex;
        if ((i > 0 && !sampleAt(float(times[i - 1]), before, buffers.pointsBefore, pointsBefore)) ||
            (i + 1 < times.size() && !sampleAt(float(times[i + 1]), after, buffers.pointsAfter, pointsAfter)))
        {
            return false;
        }
    }
    else
    {
        const float sampleTime = float(time);
        const float half = options.velocityIntervalLength * 0.5f;
        const float start = (options.velocityIntervalCenter - half) * options.frameDuration + sampleTime;
        const float end = (options.velocityIntervalCenter + half) * options.frameDuration + sampleTime;
        if (!(double(end) - double(start) > 0.0))
        {
            ZANTIV_LOG_ERROR("The velocity interval of {} vanishes at time {}", write.name, time);
            return false;
        }
        if (!sampleAt(start, before, buffers.pointsBefore, pointsBefore) ||
            !sampleAt(end, after, buffers.pointsAfter, pointsAfter))
        {
            return false;
        }
    }
    const std::size_t count = std::min(pointsBefore->size(), pointsAfter->size());
    buffers.velocities.resize(count);
    const double interval = after - before;
    const float inverseInterval = interval > 0.0 ? float(1.0 / interval) : 0.0f;
    for (std::size_t j = 0; j < count; ++j)
    {
        const Vector3 velocity = ((*pointsAfter)[j] - (*pointsBefore)[j]) * inverseInterval;
        buffers.velocities[j] = Imath::V3f(velocity[0], velocity[1], velocity[2]);
    }
    write.sample.setVelocities(Abc::V3fArraySample(buffers.velocities));
    return true;
}

StrandTransform GetUpDirectionXform(int sourceAxis, int targetAxis)
{
    if (sourceAxis < 0 || sourceAxis > 2 || targetAxis < 0 || targetAxis > 2)
    {
        ZANTIV_RAISE(std::logic_error, "Assert failed");
    }
    // The rotation that maps +Y onto the axis, and its inverse.
    const auto fromY = [](int axis, bool inverse) -> StrandTransform
    {
        StrandTransform rotation = StrandTransform::Identity();
        const float angle = inverse ? -1.5707964f : 1.5707964f;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        if (axis == 0)
        {
            // About Z by -angle: axes (cos, sin, 0), (-sin, cos, 0), (0, 0, 1) with the angle negated.
            const float cz = std::cos(-angle);
            const float sz = std::sin(-angle);
            rotation.setColumn(0, Vector3(cz, sz, 0.0f));
            rotation.setColumn(1, Vector3(-sz, cz, 0.0f));
            rotation.setColumn(2, Vector3(0.0f, 0.0f, 1.0f));
        }
        else if (axis == 2)
        {
            // About X: axes (1, 0, 0), (0, cos, sin), (0, -sin, cos).
            rotation.setColumn(0, Vector3(1.0f, 0.0f, 0.0f));
            rotation.setColumn(1, Vector3(0.0f, c, s));
            rotation.setColumn(2, Vector3(0.0f, -s, c));
        }
        return rotation;
    };
    if (sourceAxis == 1)
    {
        return fromY(targetAxis, false);
    }
    return fromY(targetAxis, false) * fromY(sourceAxis, true);
}

} // namespace Hirsuvel
} // namespace Zantiv
