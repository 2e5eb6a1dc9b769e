// The keyed value form of a guide delta: Save writes its parts under their keys; Load reads every key the reader
// holds, checking each count and index against what the reader holds before it is used.
#include "Private/GuidesDelta.h"

#include "NativeTools/Log.h"
#include "Private/IValueReader.h"
#include "Private/IValueWriter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

// The key table, in the order Load visits it.
constexpr const wchar_t* Keys[] = {L"v",   L"init", L"eg", L"crc", L"drc", L"rcd", L"rcn", L"cg",
                                   L"cv",  L"rm",   L"ds", L"vcd", L"dg",  L"s",   L"h",   L"f",
                                   L"eg2", L"sd",   L"sg", L"sr",  L"cvc", L"rvc", L"dvc"};

// Thrown when stored values do not fit what the reader holds; Load turns it into false.
struct BadValues : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The reader with every count checked against the values left, when the reader can tell how many it holds.
class CheckedReader
{
public:
    explicit CheckedReader(IValueReader& reader)
        : reader_(reader)
        , count_(reader.GetCount())
    {
    }

    bool Seek(const wchar_t* key)
    {
        const int position = reader_.FindFlag(key);
        if (position < 0)
        {
            return false;
        }
        reader_.SetPosition(position);
        return true;
    }

    int Int()
    {
        Need(1);
        return reader_.ReadInt();
    }
    float Float()
    {
        Need(1);
        return float(reader_.ReadDouble());
    }
    Vector3 Vector()
    {
        Need(1);
        return reader_.ReadVector3();
    }
    std::wstring Text()
    {
        Need(1);
        return reader_.ReadString();
    }
    // A count of items of at least valuesEach values each: never negative, never more than the values left.
    int Count(int valuesEach)
    {
        const int n = Int();
        if (n < 0 || (count_ > 0 && std::int64_t(n) * valuesEach > std::int64_t(count_ - Position())))
        {
            throw BadValues("a count does not fit the stored values");
        }
        return n;
    }

private:
    int Position()
    {
        const int position = reader_.SetPosition(0);
        reader_.SetPosition(position);
        return position;
    }
    void Need(int values)
    {
        if (count_ > 0 && Position() + values > count_)
        {
            throw BadValues("the stored values end early");
        }
    }

    IValueReader& reader_;
    int count_;
};

void WriteIdSetValue(IValueWriter& writer, const wchar_t* key, const GuidesDelta::IdSet& ids)
{
    // In ascending order, so that the same edit always gives the same text.
    std::vector<int> sorted(ids.begin(), ids.end());
    std::sort(sorted.begin(), sorted.end());
    writer.Write(key);
    writer.Write(int(sorted.size()));
    for (int id : sorted)
    {
        writer.Write(id);
    }
}

void WriteBits(IValueWriter& writer, const wchar_t* key, const GuidesDelta::BitSet& bits)
{
    if (std::none_of(bits.begin(), bits.end(), [](bool bit) { return bit; }))
    {
        return;
    }
    writer.Write(key);
    writer.Write(int(bits.size()));
    for (bool bit : bits)
    {
        writer.Write(bit ? 1 : 0);
    }
}

void WriteRenames(IValueWriter& writer, const wchar_t* key, const std::vector<GuidesDelta::ChannelRename>& renames)
{
    const int set = int(std::count_if(renames.begin(), renames.end(),
                                      [](const GuidesDelta::ChannelRename& rename) { return rename.isSet; }));
    if (set == 0)
    {
        return;
    }
    writer.Write(key);
    writer.Write(set);
    for (std::size_t i = 0; i < renames.size(); ++i)
    {
        if (renames[i].isSet)
        {
            writer.Write(int(i));
            writer.Write(renames[i].name.ToWide().c_str());
        }
    }
}

void WriteChannels(IValueWriter& writer, const wchar_t* key, const std::vector<GuidesDelta::CreatedChannel>& channels)
{
    if (channels.empty())
    {
        return;
    }
    writer.Write(key);
    writer.Write(int(channels.size()));
    for (const GuidesDelta::CreatedChannel& channel : channels)
    {
        writer.Write(channel.name.ToWide().c_str());
    }
}

} // namespace

void GuidesDelta::Save(IValueWriter& writer, unsigned parts) const
{
    auto has = [parts](unsigned bit) { return (parts & bit) != 0; };
    writer.Write(L"v");
    writer.Write(CurrentVersion);
    if (parts == Part_All)
    {
        writer.Write(L"init");
        writer.Write(initialStrandCount_);
        writer.Write(initialStrandChannelCount_);
    }
    if (has(Part_CreatedRoots) && !createdRoots_.empty())
    {
        writer.Write(L"cg");
        writer.Write(int(createdRoots_.size()));
        for (const CreatedRoot& root : createdRoots_)
        {
            writer.Write(root.position.faceIndex);
            writer.Write(root.firstVertex);
            writer.Write(root.pointCount);
            writer.Write(root.position.barycentricCoordinate);
        }
    }
    if (has(Part_DeletedStrands) && !deletedStrandIds_.empty())
    {
        WriteIdSetValue(writer, L"dg", deletedStrandIds_);
    }
    if (has(Part_CreatedVertices) && !createdVertices_.empty())
    {
        writer.Write(L"cv");
        writer.Write(int(createdVertices_.size()));
        for (const Vector3& v : createdVertices_)
        {
            writer.Write(v);
        }
    }
    if (has(Part_DeletedStrandChannels))
    {
        WriteBits(writer, L"drc", deletedStrandChannels_);
    }
    if (has(Part_DeletedVertexChannels))
    {
        WriteBits(writer, L"dvc", deletedVertexChannels_);
    }
    if (has(Part_CreatedStrandChannels))
    {
        WriteChannels(writer, L"crc", createdStrandChannels_);
    }
    if (has(Part_CreatedVertexChannels))
    {
        WriteChannels(writer, L"cvc", createdVertexChannels_);
    }
    if (has(Part_StrandChannelRenames))
    {
        WriteRenames(writer, L"rcn", strandChannelRenames_);
    }
    if (has(Part_VertexChannelRenames))
    {
        WriteRenames(writer, L"rvc", vertexChannelRenames_);
    }
    if (has(Part_StrandData) && !strandData_.empty())
    {
        writer.Write(L"sd");
        writer.Write(int(strandData_.size()));
        for (const auto& strand : strandData_)
        {
            writer.Write(strand.first);
            writer.Write(int(strand.second.size()));
            for (const auto& value : strand.second)
            {
                writer.Write(value.first);
                writer.Write(double(value.second));
            }
        }
    }
    if (has(Part_VertexDataChanges) && !vertexDataChanges_.empty())
    {
        writer.Write(L"vcd");
        writer.Write(int(vertexDataChanges_.size()));
        for (const VertexDataChange& change : vertexDataChanges_)
        {
            writer.Write(change.strandId);
            writer.Write(int(change.channels.size()));
            for (const auto& channel : change.channels)
            {
                writer.Write(channel.first);
                writer.Write(int(channel.second.size()));
                for (float value : channel.second)
                {
                    writer.Write(double(value));
                }
            }
        }
    }
    if (has(Part_ShapeChanges) && !shapeChanges_.empty())
    {
        const bool withRoots = !rootModifications_.empty();
        writer.Write(withRoots ? L"eg2" : L"eg");
        writer.Write(int(shapeChanges_.size()));
        for (const GuideShapeChange& change : shapeChanges_)
        {
            writer.Write(change.strandId);
            if (withRoots)
            {
                writer.Write(change.rootPosition.faceIndex);
                writer.Write(change.rootPosition.barycentricCoordinate);
            }
            writer.Write(int(change.offsets.size()));
            for (const Vector3& offset : change.offsets)
            {
                writer.Write(offset);
            }
        }
    }
    if (has(Part_RootModifications) && !rootModifications_.empty())
    {
        writer.Write(L"rm");
        writer.Write(int(rootModifications_.size()));
        for (const RootModification& m : rootModifications_)
        {
            writer.Write(m.strandId);
            writer.Write(m.hasFaceIndex ? 1 : 0);
            writer.Write(m.faceIndex);
            writer.Write(m.hasBarycentricCoordinate ? 1 : 0);
            writer.Write(m.barycentricCoordinate);
            writer.Write(double(m.rotationChange));
        }
    }
    if (has(Part_RotationChanges) && !strandRotationChanges_.empty())
    {
        writer.Write(L"sr");
        writer.Write(int(strandRotationChanges_.size()));
        for (const auto& entry : strandRotationChanges_)
        {
            writer.Write(entry.first);
            writer.Write(double(entry.second));
        }
    }
    if (selectionChanged_)
    {
        WriteIdSetValue(writer, L"s", selectedStrandIds_);
    }
    if (hiddenChanged_)
    {
        WriteIdSetValue(writer, L"h", hiddenStrandIds_);
    }
    if (frozenChanged_)
    {
        WriteIdSetValue(writer, L"f", frozenStrandIds_);
    }
    if (!strandGroupChanges_.empty())
    {
        writer.Write(L"sg");
        writer.Write(int(strandGroupChanges_.size()));
        for (const auto& entry : strandGroupChanges_)
        {
            writer.Write(entry.first);
            writer.Write(entry.second);
        }
    }
}

namespace
{

void ReadShapeChanges(CheckedReader& in, GuidesDelta& delta, bool withRoots)
{
    const int n = in.Count(2);
    for (int k = 0; k < n; ++k)
    {
        const int strandId = in.Int();
        MeshSurfacePosition root{-1, Vector3(0.0f, 0.0f, 0.0f)};
        if (withRoots)
        {
            root.faceIndex = in.Int();
            root.barycentricCoordinate = in.Vector();
        }
        const int m = in.Count(1);
        std::vector<Vector3> offsets;
        offsets.reserve(std::size_t(m));
        for (int i = 0; i < m; ++i)
        {
            offsets.push_back(in.Vector());
        }
        delta.AddShapeChange(strandId, offsets.data(), m, withRoots ? &root : nullptr);
    }
}

GuidesDelta::BitSet ReadBitSet(CheckedReader& in)
{
    const int n = in.Count(1);
    GuidesDelta::BitSet bits(std::size_t(n), false);
    for (int i = 0; i < n; ++i)
    {
        bits[std::size_t(i)] = in.Int() != 0;
    }
    return bits;
}

void ReadIds(CheckedReader& in, GuidesDelta::IdSet& ids)
{
    const int n = in.Count(1);
    ids.clear();
    for (int i = 0; i < n; ++i)
    {
        ids.insert(in.Int());
    }
}

std::wstring CheckedName(const std::wstring& name)
{
    if (name.size() >= std::size_t(StrandChannelName::MaximumNameLength))
    {
        throw BadValues("a channel name is too long");
    }
    return name;
}

} // namespace

bool GuidesDelta::Load(IValueReader& reader)
{
    GuidesDelta loaded(*this);
    try
    {
        loaded.LoadKeys(reader);
    }
    catch (const std::exception& exception)
    {
        ZANTIV_LOG_WARNING("A guide edit could not be read ({}); it is left as it was", exception.what());
        return false;
    }
    *this = std::move(loaded);
    return true;
}

void GuidesDelta::LoadKeys(IValueReader& reader)
{
    CheckedReader in(reader);
    version_ = 1;
    for (const wchar_t* key : Keys)
    {
        if (!in.Seek(key))
        {
            continue;
        }
        const std::wstring k(key);
        if (k == L"v")
        {
            version_ = in.Int();
        }
        else if (k == L"init")
        {
            const int strands = in.Int();
            const int channels = in.Int();
            if (strands < 0 || channels < 0 || channels > 65536)
            {
                throw BadValues("the initial counts are not counts");
            }
            SetInitialStrandCount(strands);
            SetInitialStrandChannelCount(channels);
        }
        else if (k == L"eg" || k == L"eg2")
        {
            ReadShapeChanges(in, *this, k == L"eg2");
            RebuildIndices();
        }
        else if (k == L"crc" || k == L"cvc")
        {
            const bool perVertex = k == L"cvc";
            const int n = in.Count(1);
            for (int i = 0; i < n; ++i)
            {
                CreateStrandChannel(CheckedName(in.Text()).c_str(), perVertex);
                std::vector<ChannelRename>& renames = perVertex ? vertexChannelRenames_ : strandChannelRenames_;
                if (!renames.empty())
                {
                    renames.push_back(ChannelRename());
                }
            }
        }
        else if (k == L"drc" || k == L"dvc")
        {
            DeleteStrandChannels(ReadBitSet(in), k == L"drc");
        }
        else if (k == L"rcd")
        {
            const int channels = in.Count(0);
            const int strands = in.Count(0);
            if (std::int64_t(channels) * strands > std::int64_t(1) << 28)
            {
                throw BadValues("too many channel values");
            }
            for (int i = 0; i < channels; ++i)
            {
                for (int j = 0; j < strands; ++j)
                {
                    strandData_[j][i] = in.Float();
                }
            }
        }
        else if (k == L"rcn" || k == L"rvc")
        {
            std::vector<ChannelRename>& renames = k == L"rcn" ? strandChannelRenames_ : vertexChannelRenames_;
            const int n = in.Count(2);
            for (int i = 0; i < n; ++i)
            {
                const int index = in.Int();
                const std::wstring name = CheckedName(in.Text());
                if (index < 0 || index >= int(renames.size()))
                {
                    throw BadValues("a rename names a channel that does not exist");
                }
                renames[std::size_t(index)] = ChannelRename{StrandChannelName::FromWide(name), true};
            }
        }
        else if (k == L"cg")
        {
            const int n = in.Count(4);
            for (int i = 0; i < n; ++i)
            {
                CreatedRoot root;
                root.position.faceIndex = in.Int();
                root.firstVertex = in.Int();
                root.pointCount = in.Int();
                root.position.barycentricCoordinate = in.Vector();
                createdRoots_.push_back(root);
            }
        }
        else if (k == L"cv")
        {
            const int n = in.Count(1);
            std::vector<Vector3> vertices;
            vertices.reserve(std::size_t(n));
            for (int i = 0; i < n; ++i)
            {
                vertices.push_back(in.Vector());
            }
            createdVertices_ = std::move(vertices);
        }
        else if (k == L"rm")
        {
            const int n = in.Count(5);
            for (int i = 0; i < n; ++i)
            {
                RootModification m;
                m.strandId = in.Int();
                m.hasFaceIndex = in.Int() == 1;
                m.faceIndex = in.Int();
                m.hasBarycentricCoordinate = in.Int() == 1;
                m.barycentricCoordinate = in.Vector();
                m.rotationChange = version_ >= 8 ? in.Float() : 0.0f;
                rootModifications_.push_back(m);
            }
            RebuildIndices();
        }
        else if (k == L"ds" || k == L"dg")
        {
            const int n = in.Count(1);
            for (int i = 0; i < n; ++i)
            {
                const int value = in.Int();
                if (k == L"ds" && value == 0)
                {
                    continue;
                }
                const int id = k == L"ds" ? i : value;
                deletedStrandIds_.insert(id);
                selectedStrandIds_.erase(id);
                hiddenStrandIds_.erase(id);
                frozenStrandIds_.erase(id);
            }
            RebuildIndices();
        }
        else if (k == L"vcd")
        {
            const int n = in.Count(2);
            for (int i = 0; i < n; ++i)
            {
                const int strandId = in.Int();
                const int m = in.Count(2);
                for (int c = 0; c < m; ++c)
                {
                    const int channel = in.Int();
                    const int count = in.Count(1);
                    if (channel < 0)
                    {
                        throw BadValues("a vertex channel index is negative");
                    }
                    std::vector<float> values;
                    values.reserve(std::size_t(count));
                    for (int v = 0; v < count; ++v)
                    {
                        values.push_back(in.Float());
                    }
                    SetVertexData(strandId, channel, values.data(), count);
                }
            }
        }
        else if (k == L"s" || k == L"h" || k == L"f")
        {
            IdSet& set = k == L"s" ? selectedStrandIds_ : (k == L"h" ? hiddenStrandIds_ : frozenStrandIds_);
            bool& changed = k == L"s" ? selectionChanged_ : (k == L"h" ? hiddenChanged_ : frozenChanged_);
            ReadIds(in, set);
            changed = true;
        }
        else if (k == L"sd")
        {
            const int n = in.Count(2);
            for (int i = 0; i < n; ++i)
            {
                const int strandId = in.Int();
                const int m = in.Count(2);
                for (int c = 0; c < m; ++c)
                {
                    const int channel = in.Int();
                    strandData_[strandId][channel] = in.Float();
                }
            }
        }
        else if (k == L"sg")
        {
            const int n = in.Count(2);
            strandGroupChanges_.clear();
            for (int i = 0; i < n; ++i)
            {
                const int strandId = in.Int();
                strandGroupChanges_[strandId] = in.Int();
            }
        }
        else if (k == L"sr")
        {
            const int n = in.Count(2);
            for (int i = 0; i < n; ++i)
            {
                const int strandId = in.Int();
                strandRotationChanges_[strandId] = in.Float();
            }
        }
    }
    for (const CreatedRoot& root : createdRoots_)
    {
        if (root.firstVertex < 0 || root.pointCount < 0 ||
            std::int64_t(root.firstVertex) + root.pointCount > std::int64_t(createdVertices_.size()))
        {
            throw BadValues("a created guide names vertices that were not stored");
        }
    }
    UpgradeCreatedRootIds();
    cacheDirty_ = true;
}

} // namespace Hirsuvel
} // namespace Zantiv
