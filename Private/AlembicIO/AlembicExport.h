// AlembicExporter: writes the hair of one or more nodes, each at a list of times, into one Alembic archive: one
// curves object per node with its strands, widths, texture coordinates, velocities, channel data, strand ids and
// groups. It never touches a host scene: a caller-supplied callback hands it the hair of a node at a time.
#pragma once

#include "Private/Hair/IHair.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace Alembic
{
namespace Abc
{
class OArchive;
class OObject;
} // namespace Abc
} // namespace Alembic

namespace Zantiv
{
namespace Geometry
{
template <int N, class T>
class Box;
} // namespace Geometry

namespace Hirsuvel
{

class IHairRenderingPropertiesContainer;
// Where the vertices of a set of strand ranges lie (defined where the exporter is).
struct AlembicStrandRanges;

// What the node callback hands back for one node at one time.
struct AlembicNodeState
{
    // The hair to write; null means there is nothing to write at that time.
    IHair* hair = nullptr;
    // The node's rendering properties; not read by the exporter.
    const IHairRenderingPropertiesContainer* renderingProperties = nullptr;
    // Object-to-world transform of the node at that time.
    StrandTransform worldTransform = StrandTransform::Identity();
    // Keeps the hair and the rendering properties alive; released once the sample's data has been copied.
    std::shared_ptr<void> ownedData;
};

class AlembicExporter
{
public:
    // Core of the archive.
    enum Format : std::int32_t
    {
        Ogawa = 0,
        HDF5 = 1,
    };

    // Evaluates one node at one time: (the node entry's handle, time in seconds, progress fraction, the export's
    // cancel flag). Setting the flag stops the export.
    using NodeCallback = std::function<AlembicNodeState(void* nodeHandle, double time, float progress, bool& cancel)>;

    struct Options
    {
        // The archive to create.
        std::wstring filePath;
        // Placed twice into the application-writer text.
        std::string version;
        // User description of the archive; dropped when it holds '=' or ';'.
        std::string description;
        std::int32_t format = Ogawa;
        // Applied to object-space points before the world transform.
        StrandTransform upTransform = StrandTransform::Identity();
        bool useWorldCoordinates = false;
        bool exportTextureCoordinates = false;
        bool exportWidths = false;
        bool exportStrandData = false;
        bool exportStrandIds = false;
        bool exportStrandGroups = false;
        bool exportVelocities = false;
        // Seconds per frame; scales the velocity interval.
        float frameDuration = 1.0f / 24.0f;
        // Centre and length of the velocity interval, in frames relative to the sample time. Without an interval
        // (length or frame duration 0) the velocities come from the node's neighbouring times: the difference of
        // the positions at the times before and after the sample (the sample's own at the first and last time)
        // over the time between them, zero for a node of one time.
        float velocityIntervalCenter = 0.0f;
        float velocityIntervalLength = 1.0f;
        // Chosen per-vertex and per-strand channel indices; borrowed, may be null.
        const std::vector<std::int32_t>* vertexChannels = nullptr;
        const std::vector<std::int32_t>* strandChannels = nullptr;
        NodeCallback nodeCallback;
    };

    // One node to export.
    struct NodeEntry
    {
        // Caller data identifying the node; its raw pointer is handed to the callback.
        std::shared_ptr<void> handle;
        // Base of the curves object's name.
        std::wstring name;
        // Indices into the shared time list; empty means every time.
        std::vector<std::uint32_t> timeIndices;
    };

    // Samples the positions of one node at the ends of a velocity interval, with the strand ranges of the sample
    // being written.
    struct NodePositionSampler
    {
        const Options* options = nullptr;
        NodeEntry node;
        bool* cancel = nullptr;
        const std::int32_t* firstVertices = nullptr;
        const std::int32_t* pointCounts = nullptr;
        int strandCount = 0;
        // One past the last vertex the strand ranges read.
        std::int64_t vertexExtent = 0;

        // Evaluates the node at time and fills out with its transformed points, strand range after strand range.
        // False when the export is cancelled, the hair is null, or the hair has fewer vertices than the ranges
        // need (logged at Error level).
        bool SamplePositions(float time, std::vector<Vector3>& out) const;
    };

    // Writes the archive. Returns true when the archive was written, also after a cancellation; false, with an
    // Error log record and no file, for a format other than Ogawa or HDF5, nodes without a callback or without
    // times, a time index outside the times, a node's time list that does not strictly increase (equal times
    // included) or holds a time that is not finite, and exported velocities over a negative or infinite interval
    // (or one that is not a number); false when the created archive is not valid; false, with an Error log record and
    // the target left as it was, when the finished archive cannot be written out or moved into place (a full disk).
    // Other Alembic failures (the HDF5 core, which this build does not support, a file that cannot be created, write
    // errors while samples are written) raise Alembic::Util::Exception, and no file replaces the target.
    bool Export(const Options& options, const std::vector<NodeEntry>& nodes, const std::vector<double>& times);

    // Appends to out, for each selected channel of the kind in order, its value at every element (vertices or
    // strands). A selected index the hair does not have contributes nothing; the result is then false.
    static bool GatherChannelData(const IHair& hair, IHair::StrandDataType kind,
                                  const std::vector<std::int32_t>& selection, std::vector<float>& out);

private:
    struct NodeBuffers;
    struct NodeWrite;

    // The steps of Export.
    // False (logged) when the nodes, their times or the velocity interval cannot be exported.
    static bool CheckExportInput(const Options& options, const std::vector<NodeEntry>& nodes,
                                 const std::vector<double>& times);
    // The archive with its information texts; raises as Export describes.
    static ::Alembic::Abc::OArchive CreateArchive(const Options& options);
    // Finishes the file and moves it into place; false (logged) when that fails.
    static bool FinishArchive(::Alembic::Abc::OArchive& archive, const std::wstring& path);
    // Writes node k as one curves object with its samples, and its planned sample count on the top object.
    void ExportNode(const Options& options, ::Alembic::Abc::OArchive& archive, ::Alembic::Abc::OObject& top,
                    std::size_t index, const NodeEntry& node, const std::vector<double>& times,
                    std::int64_t progressTotal);
    // The node's name, or with a counter appended the first one not used yet; the result is then used.
    std::wstring TakeObjectName(const std::wstring& nodeName);
    // Evaluates the node at time and writes the sample. False when the node's remaining times are to be skipped
    // (cancelled, or the velocities cannot be sampled); a time that gives nothing to write is skipped with true.
    bool WriteNodeSample(NodeWrite& write, double time, float progress);
    // Reads the strand ranges of the sample's hair. False (logged) when they cannot be read, do not lie within the
    // vertices, or change the topology of the samples written before.
    bool ReadSampleStrands(const NodeWrite& write, IHair& hair, double time, AlembicStrandRanges& ranges);
    // What the first sample carries alone: vertex counts, widths, uvs and the user properties.
    void WriteFirstSampleData(NodeWrite& write, const IHair& hair, const AlembicStrandRanges& ranges);
    void ReadTextureCoordinates(NodeWrite& write, const IHair& hair, const AlembicStrandRanges& ranges);
    void WriteUserProperties(NodeWrite& write, const IHair& hair);
    // The next "VertexData" and "StrandData" samples.
    void WriteChannelData(NodeWrite& write, const IHair& hair);
    // Positions and self bounds (widened by the largest width of the sample).
    void SetPositionsAndBounds(NodeWrite& write, const Geometry::Box<3, float>& bounds) const;
    // Velocities over the velocity interval around time, or over the neighbouring times without an interval; false
    // when the positions at the ends cannot be sampled.
    bool SetVelocities(NodeWrite& write, double time, const AlembicStrandRanges& ranges);

    std::unordered_set<std::wstring> usedNames_;
    int writtenSamples_ = 0;
    bool cancel_ = false;
    std::shared_ptr<NodeBuffers> buffers_;
};

// The up-direction rotation for the export options, from the host's up axis to the requested one (0 X, 1 Y, 2 Z).
// With source Y: target X rotates about Z by -90 degrees (Y maps to +X), Y gives the identity, Z rotates about X by
// +90 degrees (Y maps to +Z). Other source axes give the rotation that maps the source axis onto the target axis
// along the same pattern (identity when they are equal). An axis outside 0 to 2 is reported and raises
// std::logic_error "Assert failed".
StrandTransform GetUpDirectionXform(int sourceAxis, int targetAxis);

} // namespace Hirsuvel
} // namespace Zantiv
