// The keyed value form of a guide delta: Save writes its parts under their keys; Load reads every key the reader
// holds, checking each count and index against what the reader holds before it is used.
#include "Private/GuideEditing/GuidesDelta.h"

#include "NativeTools/Log.h"
#include "Private/GuideEditing/IValueReader.h"
#include "Private/GuideEditing/IValueWriter.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

// The key table, in the order Load visits it. "initv" (the per-vertex counts) and "lrd" (per-strand values of
// older binary data) carry what the binary form holds besides the others. The channels of a kind are created and
// deleted before that kind's values are read: the values stored are those of the channels as they are after the
// edit, which a deletion read after them would shift again.
// "ev" (after "v": an older edit written in the current form) is read before the records whose meaning it keeps.
constexpr const wchar_t* Keys[] = {L"v",  L"ev", L"init", L"initv", L"eg",  L"crc", L"drc", L"rcd", L"rcn",
                                   L"cg", L"cv", L"rm",   L"ds",    L"cvc", L"dvc", L"vcd", L"dg",  L"s",
                                   L"h",  L"f",  L"eg2",  L"sd",    L"sg",  L"sr",  L"rvc", L"lrd"};

// A channel name stored with a unit the text cannot carry (an unpaired surrogate): this prefix and four hex digits
// a UTF-16 unit. Such a text is longer than any name, so no name reads as one.
constexpr std::wstring_view EscapedNamePrefix = L"utf16-units:";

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

    // Moves to the values of the key: where the key stands among the keys located in order when there are, else
    // where the reader's search finds it.
    bool Seek(const wchar_t* key)
    {
        int position = -1;
        if (located_ != nullptr)
        {
            const auto found = located_->find(key);
            position = found != located_->end() ? found->second : -1;
        }
        else
        {
            position = reader_.FindFlag(key);
        }
        if (position < 0)
        {
            return false;
        }
        reader_.SetPosition(position);
        return true;
    }
    void UseLocatedKeys(const std::unordered_map<std::wstring, int>* located) { located_ = located; }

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

    int Position()
    {
        const int position = reader_.SetPosition(0);
        reader_.SetPosition(position);
        return position;
    }

private:
    void Need(int values)
    {
        if (count_ > 0 && Position() + values > count_)
        {
            throw BadValues("the stored values end early");
        }
    }

    IValueReader& reader_;
    int count_;
    const std::unordered_map<std::wstring, int>* located_ = nullptr;
};

// The key a word stands for: a key of the table, or one written as a flag ("-key"); null for any other word.
const wchar_t* KeyOfWord(std::wstring_view word)
{
    if (!word.empty() && word[0] == L'-')
    {
        word.remove_prefix(1);
    }
    for (const wchar_t* key : Keys)
    {
        if (word == key)
        {
            return key;
        }
    }
    return nullptr;
}

static_assert(sizeof(wchar_t) == 4, "names are written as texts of whole characters");

bool IsHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// A channel name as text: its characters, a surrogate pair joined into one; a name with an unpaired surrogate as
// the escaped form of its units.
std::wstring NameText(const StrandChannelName& name)
{
    const std::u16string units = name.ToText();
    std::wstring text;
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        const char32_t unit = units[i];
        if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1]))
        {
            text.push_back(wchar_t(0x10000 + ((unit - 0xD800) << 10) + (char32_t(units[++i]) - 0xDC00)));
        }
        else if (IsHighSurrogate(unit) || IsLowSurrogate(unit))
        {
            std::wstring escaped(EscapedNamePrefix);
            for (char16_t u : units)
            {
                escaped += fmt::format(L"{:04x}", unsigned(u));
            }
            return escaped;
        }
        else
        {
            text.push_back(wchar_t(unit));
        }
    }
    return text;
}

// The units of an escaped name; false when the text is not one.
bool ReadEscapedName(std::wstring_view text, std::u16string& units)
{
    if (text.size() <= EscapedNamePrefix.size() || text.substr(0, EscapedNamePrefix.size()) != EscapedNamePrefix)
    {
        return false;
    }
    const std::wstring_view digits = text.substr(EscapedNamePrefix.size());
    if (digits.size() % 4 != 0 || digits.size() / 4 >= std::size_t(StrandChannelName::MaximumNameLength))
    {
        return false;
    }
    units.clear();
    for (std::size_t i = 0; i < digits.size(); i += 4)
    {
        unsigned unit = 0;
        for (wchar_t c : digits.substr(i, 4))
        {
            const int digit = c >= L'0' && c <= L'9' ? c - L'0' : (c >= L'a' && c <= L'f' ? c - L'a' + 10 : -1);
            if (digit < 0)
            {
                return false;
            }
            unit = unit * 16 + unsigned(digit);
        }
        if (unit == 0)
        {
            return false;
        }
        units.push_back(char16_t(unit));
    }
    return true;
}

// The name a text stands for (its characters as UTF-16, or the units of the escaped form); throws BadValues when
// they do not fit a name.
StrandChannelName NameFromText(const std::wstring& text)
{
    std::u16string units;
    if (!ReadEscapedName(text, units))
    {
        for (wchar_t c : text)
        {
            const char32_t code = char32_t(c);
            if (code == 0 || code > 0x10FFFF)
            {
                throw BadValues("a channel name holds a character that is not one");
            }
            if (code >= 0x10000)
            {
                units.push_back(char16_t(0xD800 + ((code - 0x10000) >> 10)));
                units.push_back(char16_t(0xDC00 + ((code - 0x10000) & 0x3FF)));
            }
            else
            {
                units.push_back(char16_t(code));
            }
        }
    }
    if (units.size() >= std::size_t(StrandChannelName::MaximumNameLength))
    {
        throw BadValues("a channel name is too long");
    }
    return StrandChannelName::FromText(units);
}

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
            writer.Write(NameText(renames[i].name).c_str());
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
        writer.Write(NameText(channel.name).c_str());
    }
}

void WriteCreatedRoots(IValueWriter& writer, const std::vector<GuidesDelta::CreatedRoot>& roots)
{
    writer.Write(L"cg");
    writer.Write(int(roots.size()));
    for (const GuidesDelta::CreatedRoot& root : roots)
    {
        writer.Write(root.position.faceIndex);
        writer.Write(root.firstVertex);
        writer.Write(root.pointCount);
        writer.Write(root.position.barycentricCoordinate);
    }
}

void WriteCreatedVertices(IValueWriter& writer, const std::vector<Vector3>& vertices)
{
    writer.Write(L"cv");
    writer.Write(int(vertices.size()));
    for (const Vector3& v : vertices)
    {
        writer.Write(v);
    }
}

void WriteStrandData(IValueWriter& writer, const std::unordered_map<int, std::unordered_map<int, float>>& data)
{
    writer.Write(L"sd");
    writer.Write(int(data.size()));
    for (const auto& strand : data)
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

// Per-strand values of older binary data, kept as they were read (strand after strand).
void WriteLegacyStrandData(IValueWriter& writer, const std::vector<float>& values)
{
    writer.Write(L"lrd");
    writer.Write(int(values.size()));
    for (float value : values)
    {
        writer.Write(double(value));
    }
}

void WriteVertexDataChanges(IValueWriter& writer, const std::vector<GuidesDelta::VertexDataChange>& changes)
{
    writer.Write(L"vcd");
    writer.Write(int(changes.size()));
    for (const GuidesDelta::VertexDataChange& change : changes)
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

// Whether a change carries a root position ("eg" would lose it).
bool HasRootPositions(const std::vector<GuidesDelta::GuideShapeChange>& changes)
{
    return std::any_of(changes.begin(), changes.end(),
                       [](const GuidesDelta::GuideShapeChange& change)
                       {
                           return change.rootPosition.faceIndex != -1 ||
                                  !(change.rootPosition.barycentricCoordinate == Vector3(0.0f, 0.0f, 0.0f));
                       });
}

// "eg2" carries each change's root position, "eg" does not.
void WriteShapeChanges(IValueWriter& writer, const std::vector<GuidesDelta::GuideShapeChange>& changes, bool withRoots)
{
    writer.Write(withRoots ? L"eg2" : L"eg");
    writer.Write(int(changes.size()));
    for (const GuidesDelta::GuideShapeChange& change : changes)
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

void WriteRootModifications(IValueWriter& writer, const std::vector<GuidesDelta::RootModification>& modifications)
{
    writer.Write(L"rm");
    writer.Write(int(modifications.size()));
    for (const GuidesDelta::RootModification& m : modifications)
    {
        writer.Write(m.strandId);
        writer.Write(m.hasFaceIndex ? 1 : 0);
        writer.Write(m.faceIndex);
        writer.Write(m.hasBarycentricCoordinate ? 1 : 0);
        writer.Write(m.barycentricCoordinate);
        writer.Write(double(m.rotationChange));
    }
}

// Pairs of a strand id and a value, in the map's order.
template <typename Value>
void WriteIdValues(IValueWriter& writer, const wchar_t* key, const std::unordered_map<int, Value>& values)
{
    writer.Write(key);
    writer.Write(int(values.size()));
    for (const auto& entry : values)
    {
        writer.Write(entry.first);
        if constexpr (std::is_same_v<Value, float>)
        {
            writer.Write(double(entry.second));
        }
        else
        {
            writer.Write(entry.second);
        }
    }
}

} // namespace

bool GuidesDelta::IsValueKey(const wchar_t* text)
{
    return text != nullptr && text[0] != L'-' && KeyOfWord(text) != nullptr;
}

void GuidesDelta::Save(IValueWriter& writer, unsigned parts) const
{
    auto has = [parts](unsigned bit) { return (parts & bit) != 0; };
    writer.Write(L"v");
    writer.Write(CurrentVersion);
    if (editsVersion_ <= LastIndexedVersion)
    {
        writer.Write(L"ev");
        writer.Write(editsVersion_);
        writer.Write(strandIdsConverted_ ? 1 : 0);
    }
    if (parts == Part_All)
    {
        writer.Write(L"init");
        writer.Write(initialStrandCount_);
        writer.Write(initialStrandChannelCount_);
        if (initialVertexCount_ != 0 || initialVertexChannelCount_ != 0)
        {
            writer.Write(L"initv");
            writer.Write(initialVertexCount_);
            writer.Write(initialVertexChannelCount_);
        }
    }
    if (has(Part_CreatedRoots) && !createdRoots_.empty())
    {
        WriteCreatedRoots(writer, createdRoots_);
    }
    if (has(Part_DeletedStrands) && !deletedStrandIds_.empty())
    {
        WriteIdSetValue(writer, L"dg", deletedStrandIds_);
    }
    if (has(Part_CreatedVertices) && !createdVertices_.empty())
    {
        WriteCreatedVertices(writer, createdVertices_);
    }
    SaveChannelChanges(writer, parts);
    if (has(Part_StrandData) && !strandData_.empty())
    {
        WriteStrandData(writer, strandData_);
    }
    if (has(Part_StrandData) && !legacyStrandData_.empty())
    {
        WriteLegacyStrandData(writer, legacyStrandData_);
    }
    if (has(Part_VertexDataChanges) && !vertexDataChanges_.empty())
    {
        WriteVertexDataChanges(writer, vertexDataChanges_);
    }
    if (has(Part_ShapeChanges) && !shapeChanges_.empty())
    {
        WriteShapeChanges(writer, shapeChanges_, !rootModifications_.empty() || HasRootPositions(shapeChanges_));
    }
    if (has(Part_RootModifications) && !rootModifications_.empty())
    {
        WriteRootModifications(writer, rootModifications_);
    }
    if (has(Part_RotationChanges) && !strandRotationChanges_.empty())
    {
        WriteIdValues(writer, L"sr", strandRotationChanges_);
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
        WriteIdValues(writer, L"sg", strandGroupChanges_);
    }
}

void GuidesDelta::SaveChannelChanges(IValueWriter& writer, unsigned parts) const
{
    auto has = [parts](unsigned bit) { return (parts & bit) != 0; };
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

// Load's reading of the keys, one step per key; each step throws BadValues on values that do not fit.
class GuidesDeltaKeyReader
{
public:
    using KeyPositions = std::unordered_map<std::wstring, int>;

    // locating: reading only to find where each key's values end (LocateKeys); nothing is reported.
    GuidesDeltaKeyReader(GuidesDelta& delta, IValueReader& reader, bool locating = false)
        : d_(delta)
        , in_(reader)
        , locating_(locating)
    {
    }

    // Where the values of every key start, found by reading the values from the reader's position in the order
    // they stand: each key followed by exactly its values, up to the last value. A name or other text value equal
    // to a key is then read as the value it is. None when the values are not such a sequence (the reader's search
    // is used then); the reader is left where it was.
    static std::optional<KeyPositions> LocateKeys(IValueReader& reader)
    {
        const int count = reader.GetCount();
        if (count <= 0)
        {
            return std::nullopt;
        }
        const int start = reader.SetPosition(0);
        reader.SetPosition(start);
        GuidesDelta scratch;
        scratch.version_ = 1;
        GuidesDeltaKeyReader walk(scratch, reader, true);
        KeyPositions positions;
        bool whole = true;
        try
        {
            while (whole && walk.in_.Position() < count)
            {
                const wchar_t* key = KeyOfWord(walk.in_.Text());
                whole = key != nullptr;
                if (whole)
                {
                    positions.emplace(key, walk.in_.Position());
                    walk.Read(key);
                }
            }
        }
        catch (const std::exception&)
        {
            whole = false;
        }
        reader.SetPosition(start);
        return whole ? std::optional<KeyPositions>(std::move(positions)) : std::nullopt;
    }

    void UseLocatedKeys(const KeyPositions* positions) { in_.UseLocatedKeys(positions); }
    bool EditsVersionRead() const { return editsVersionRead_; }
    bool Seek(const wchar_t* key) { return in_.Seek(key); }

    void Read(const std::wstring& k)
    {
        if (k == L"v")
        {
            d_.version_ = in_.Int();
        }
        else if (k == L"ev")
        {
            d_.editsVersion_ = in_.Int();
            if (d_.editsVersion_ > GuidesDelta::LastIndexedVersion)
            {
                throw BadValues("the edits version is not one of an older edit");
            }
            d_.strandIdsConverted_ = in_.Int() != 0;
            editsVersionRead_ = true;
        }
        else if (k == L"init")
        {
            ReadInitialCounts();
        }
        else if (k == L"initv")
        {
            ReadInitialVertexCounts();
        }
        else if (k == L"eg" || k == L"eg2")
        {
            ReadShapeChanges(in_, d_, k == L"eg2");
            d_.RebuildIndices();
        }
        else if (k == L"crc" || k == L"cvc")
        {
            ReadCreatedChannels(k == L"cvc");
        }
        else if (k == L"drc" || k == L"dvc")
        {
            const GuidesDelta::BitSet bits = ReadBitSet(in_);
            if (!locating_)
            {
                d_.DeleteStrandChannels(bits, k == L"drc");
            }
        }
        else if (k == L"rcd")
        {
            ReadLegacyStrandData();
        }
        else if (k == L"rcn" || k == L"rvc")
        {
            ReadRenames(k == L"rcn" ? strandRenames_ : vertexRenames_);
        }
        else if (k == L"cg")
        {
            ReadCreatedRoots();
        }
        else if (k == L"cv")
        {
            ReadCreatedVertices();
        }
        else if (k == L"rm")
        {
            ReadRootModifications();
        }
        else if (k == L"ds" || k == L"dg")
        {
            ReadDeletedStrands(k == L"ds");
        }
        else if (k == L"vcd")
        {
            ReadVertexData();
        }
        else if (k == L"s" || k == L"h" || k == L"f")
        {
            GuidesDelta::IdSet& set =
                k == L"s" ? d_.selectedStrandIds_ : (k == L"h" ? d_.hiddenStrandIds_ : d_.frozenStrandIds_);
            bool& changed = k == L"s" ? d_.selectionChanged_ : (k == L"h" ? d_.hiddenChanged_ : d_.frozenChanged_);
            ReadIds(in_, set);
            changed = true;
        }
        else if (k == L"sd")
        {
            ReadStrandData();
        }
        else if (k == L"sg")
        {
            ReadStrandGroups();
        }
        else if (k == L"sr")
        {
            ReadRotations();
        }
        else if (k == L"lrd")
        {
            ReadLegacyValues();
        }
    }

    // The renames read, once every channel of the edit is known: a rename names a channel after the deletions
    // and creations, of those the edit started with and those it created (as the binary form allows).
    void ApplyRenames()
    {
        const std::pair<const Renames*, bool> kinds[] = {{&strandRenames_, true}, {&vertexRenames_, false}};
        for (const auto& [renames, perStrand] : kinds)
        {
            std::vector<GuidesDelta::ChannelRename>& table =
                perStrand ? d_.strandChannelRenames_ : d_.vertexChannelRenames_;
            const std::size_t channels =
                perStrand ? std::size_t(d_.initialStrandChannelCount_) + d_.createdStrandChannels_.size()
                          : std::size_t(d_.initialVertexChannelCount_) + d_.createdVertexChannels_.size();
            table.resize(std::max(table.size(), channels));
            for (const auto& [index, name] : *renames)
            {
                if (index < 0 || std::size_t(index) >= table.size())
                {
                    throw BadValues("a rename names a channel that does not exist");
                }
                table[std::size_t(index)] = GuidesDelta::ChannelRename{name, true};
            }
        }
    }

    // Every created guide names vertices that were stored.
    void CheckCreatedRoots() const
    {
        for (const GuidesDelta::CreatedRoot& root : d_.createdRoots_)
        {
            if (root.firstVertex < 0 || root.pointCount < 0 ||
                std::int64_t(root.firstVertex) + root.pointCount > std::int64_t(d_.createdVertices_.size()))
            {
                throw BadValues("a created guide names vertices that were not stored");
            }
        }
    }

private:
    using Renames = std::vector<std::pair<int, StrandChannelName>>;

    // A channel count of the guides the edit was recorded on: it sizes the channel tables.
    int ReadChannelCount()
    {
        const int channels = in_.Int();
        if (channels < 0 || channels > 65536)
        {
            throw BadValues("the initial counts are not counts");
        }
        return channels;
    }

    void ReadInitialCounts()
    {
        const int strands = in_.Int();
        const int channels = ReadChannelCount();
        if (strands < 0)
        {
            throw BadValues("the initial counts are not counts");
        }
        d_.SetInitialStrandCount(strands);
        d_.SetInitialStrandChannelCount(channels);
    }

    // The vertex count is only kept for the host (as the binary form keeps it, whatever it is).
    void ReadInitialVertexCounts()
    {
        const int vertices = in_.Int();
        d_.SetInitialVertexCount(vertices);
        d_.SetInitialVertexChannelCount(ReadChannelCount());
    }

    void ReadCreatedChannels(bool perVertex)
    {
        const int n = in_.Count(1);
        for (int i = 0; i < n; ++i)
        {
            (perVertex ? d_.createdVertexChannels_ : d_.createdStrandChannels_)
                .push_back(GuidesDelta::CreatedChannel{NameFromText(in_.Text())});
            std::vector<GuidesDelta::ChannelRename>& renames =
                perVertex ? d_.vertexChannelRenames_ : d_.strandChannelRenames_;
            if (!renames.empty())
            {
                renames.push_back(GuidesDelta::ChannelRename());
            }
        }
    }

    // The older form of the strand channel values: channel after channel, strand after strand.
    void ReadLegacyStrandData()
    {
        const int channels = in_.Count(0);
        const int strands = in_.Count(0);
        if (std::int64_t(channels) * strands > std::int64_t(1) << 28)
        {
            throw BadValues("too many channel values");
        }
        for (int i = 0; i < channels; ++i)
        {
            for (int j = 0; j < strands; ++j)
            {
                d_.strandData_[j][i] = in_.Float();
            }
        }
    }

    void ReadRenames(Renames& renames)
    {
        const int n = in_.Count(2);
        for (int i = 0; i < n; ++i)
        {
            const int index = in_.Int();
            renames.emplace_back(index, NameFromText(in_.Text()));
        }
    }

    void ReadCreatedRoots()
    {
        const int n = in_.Count(4);
        for (int i = 0; i < n; ++i)
        {
            GuidesDelta::CreatedRoot root;
            root.position.faceIndex = in_.Int();
            root.firstVertex = in_.Int();
            root.pointCount = in_.Int();
            root.position.barycentricCoordinate = in_.Vector();
            d_.createdRoots_.push_back(root);
        }
    }

    void ReadCreatedVertices()
    {
        const int n = in_.Count(1);
        std::vector<Vector3> vertices;
        vertices.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i)
        {
            vertices.push_back(in_.Vector());
        }
        d_.createdVertices_ = std::move(vertices);
    }

    // Root changes carry a rotation from version 8 on.
    void ReadRootModifications()
    {
        const int n = in_.Count(5);
        for (int i = 0; i < n; ++i)
        {
            GuidesDelta::RootModification m;
            m.strandId = in_.Int();
            m.hasFaceIndex = in_.Int() == 1;
            m.faceIndex = in_.Int();
            m.hasBarycentricCoordinate = in_.Int() == 1;
            m.barycentricCoordinate = in_.Vector();
            m.rotationChange = d_.version_ >= 8 ? in_.Float() : 0.0f;
            d_.rootModifications_.push_back(m);
        }
        d_.RebuildIndices();
    }

    // "ds" flags strands by index (0 keeps one), "dg" lists deleted ids; a deleted strand leaves the selection,
    // hidden and frozen sets.
    void ReadDeletedStrands(bool flagsByIndex)
    {
        const int n = in_.Count(1);
        for (int i = 0; i < n; ++i)
        {
            const int value = in_.Int();
            if (flagsByIndex && value == 0)
            {
                continue;
            }
            const int id = flagsByIndex ? i : value;
            d_.deletedStrandIds_.insert(id);
            d_.selectedStrandIds_.erase(id);
            d_.hiddenStrandIds_.erase(id);
            d_.frozenStrandIds_.erase(id);
        }
        d_.RebuildIndices();
    }

    void ReadVertexData()
    {
        const int n = in_.Count(2);
        for (int i = 0; i < n; ++i)
        {
            const int strandId = in_.Int();
            const int m = in_.Count(2);
            // A change without channels is kept as a record, as the binary form keeps it.
            if (m == 0 && d_.vertexDataChangeIndices_.count(strandId) == 0)
            {
                d_.vertexDataChangeIndices_[strandId] = int(d_.vertexDataChanges_.size());
                d_.vertexDataChanges_.push_back(GuidesDelta::VertexDataChange{strandId, {}});
            }
            for (int c = 0; c < m; ++c)
            {
                // A channel the guides lack (a negative one too) is skipped, with a warning, when applied.
                const int channel = in_.Int();
                const int count = in_.Count(1);
                std::vector<float> values;
                values.reserve(std::size_t(count));
                for (int v = 0; v < count; ++v)
                {
                    values.push_back(in_.Float());
                }
                d_.SetVertexData(strandId, channel, values.data(), count);
            }
        }
    }

    void ReadStrandData()
    {
        const int n = in_.Count(2);
        for (int i = 0; i < n; ++i)
        {
            const int strandId = in_.Int();
            const int m = in_.Count(2);
            for (int c = 0; c < m; ++c)
            {
                const int channel = in_.Int();
                d_.strandData_[strandId][channel] = in_.Float();
            }
        }
    }

    void ReadStrandGroups()
    {
        const int n = in_.Count(2);
        d_.strandGroupChanges_.clear();
        for (int i = 0; i < n; ++i)
        {
            const int strandId = in_.Int();
            d_.strandGroupChanges_[strandId] = in_.Int();
        }
    }

    void ReadRotations()
    {
        const int n = in_.Count(2);
        for (int i = 0; i < n; ++i)
        {
            const int strandId = in_.Int();
            d_.strandRotationChanges_[strandId] = in_.Float();
        }
    }

    void ReadLegacyValues()
    {
        const int n = in_.Count(1);
        std::vector<float> values;
        values.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i)
        {
            values.push_back(in_.Float());
        }
        d_.legacyStrandData_ = std::move(values);
    }

    GuidesDelta& d_;
    CheckedReader in_;
    bool locating_;
    // Whether the stream held the edits version of an older edit ("ev").
    bool editsVersionRead_ = false;
    Renames strandRenames_;
    Renames vertexRenames_;
};

void GuidesDelta::LoadKeys(IValueReader& reader)
{
    const std::optional<GuidesDeltaKeyReader::KeyPositions> located = GuidesDeltaKeyReader::LocateKeys(reader);
    GuidesDeltaKeyReader keys(*this, reader);
    keys.UseLocatedKeys(located ? &*located : nullptr);
    version_ = 1;
    for (const wchar_t* key : Keys)
    {
        if (keys.Seek(key))
        {
            keys.Read(key);
        }
    }
    if (!keys.EditsVersionRead())
    {
        editsVersion_ = version_;
    }
    keys.ApplyRenames();
    keys.CheckCreatedRoots();
    UpgradeCreatedRootIds();
    cacheDirty_ = true;
}

} // namespace Hirsuvel
} // namespace Zantiv
