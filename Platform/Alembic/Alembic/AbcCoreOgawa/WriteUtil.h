// Helpers of the Ogawa writer: the indexed-metadata table, sub-property records with their header serialization,
// the per-property sample bookkeeping (first/last changed indices, storage slots, running hash), hashing and the
// file form of values.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Alembic/AbcCoreAbstract/All.h"
#include "Alembic/Ogawa/OArchive.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

namespace AbcA = ::Alembic::AbcCoreAbstract;

// Short metadata strings stored once per archive and referenced by a one-byte index.
class MetaDataMap
{
public:
    // 0 for the empty string, the index of a known string, a new index while the table has room (strings under
    // 256 bytes, at most 254 entries), else 255 (the string is written inline).
    Util::uint32_t getIndex(const std::string& serialized);
    // The table as stored: per entry a length byte and the text.
    std::string serialize() const;

private:
    std::vector<std::string> entries_;
    std::map<std::string, Util::uint32_t> indices_;
};

// What a compound keeps of each sub-property; completed when the sub-property is closed.
struct PropertyRecord
{
    AbcA::PropertyHeader header;
    Util::uint32_t timeSamplingIndex = 0;
    Util::uint32_t numSamples = 0;
    Util::uint32_t firstChanged = 0;
    Util::uint32_t lastChanged = 0;
    bool isScalarLike = true;
    bool isHomogenous = true;
    Util::uint64_t group = Ogawa::kEmptyGroup;
    Util::Digest hash;
};

// Appends the header record of a sub-property to out (info word, sample counts, time sampling, name, metadata).
void AppendPropertyRecord(std::string& out, const PropertyRecord& record, MetaDataMap& metaDataMap);

// Appends a child-object record (name, metadata index, inline metadata) to out.
void AppendObjectRecord(std::string& out, const AbcA::ObjectHeader& header, MetaDataMap& metaDataMap);

// What consecutive samples must share to be equal: byte count, digest and dimensions (the bytes themselves are
// compared as well, since a digest may cover only part of them).
struct SampleIdentity
{
    Util::uint64_t numBytes = 0;
    Util::Digest digest;
    std::vector<Util::uint64_t> dims;

    bool operator==(const SampleIdentity& o) const
    {
        return numBytes == o.numBytes && digest == o.digest && dims == o.dims;
    }
};

// Sample bookkeeping of one scalar or array property: decides which samples are stored, keeps their references
// (one per slot for scalars, data and dimensions for arrays) and accumulates the property's sample hash.
class SampleStore
{
public:
    explicit SampleStore(std::size_t refsPerSlot)
        : refsPerSlot_(refsPerSlot)
    {
    }

    // True when a sample with this identity may repeat the previous one: the caller then compares the bytes with
    // those of the last stored sample (getLastRefs) before taking it for a repeat.
    bool isRepeat(const SampleIdentity& id) const { return numSamples_ > 0 && id == last_; }
    // The block references and the identity of the last stored sample (empty before the first).
    const std::vector<Util::uint64_t>& getLastRefs() const { return lastRefs_; }
    const SampleIdentity& getLast() const { return last_; }
    // How many repeats of the last stored sample the next change stores again (those inside the changed range).
    Util::uint32_t getPendingRepeats() const { return firstChanged_ == 0 ? 0 : numSamples_ - lastChanged_ - 1; }
    // Adds a sample that differs from the previous one, whose blocks are refs (already written); hashDigest is the
    // sample's contribution to the property hash. The pending repeats are stored with repeatRefs (refsPerSlot
    // references each) when given, else with the last stored sample's references.
    void add(const SampleIdentity& id, const Util::uint64_t* refs, const Util::Digest& hashDigest,
             const Util::uint64_t* repeatRefs = nullptr);
    // Adds a repeat of the previous sample. Throws Util::Exception when there is none.
    void addRepeat();

    Util::uint32_t getNumSamples() const { return numSamples_; }
    Util::uint32_t getFirstChanged() const { return firstChanged_; }
    Util::uint32_t getLastChanged() const { return lastChanged_; }
    const std::vector<Util::uint64_t>& getSlots() const { return slots_; }
    const Util::Digest& getAccumulatedHash() const { return accumulated_; }
    // The sample count this property contributes to its time sampling's maximum.
    Util::uint32_t getMaxSamplesContribution() const
    {
        return lastChanged_ == 0 ? (numSamples_ > 0 ? 1 : 0) : numSamples_;
    }

private:
    std::size_t refsPerSlot_;
    Util::uint32_t numSamples_ = 0;
    Util::uint32_t firstChanged_ = 0;
    Util::uint32_t lastChanged_ = 0;
    std::vector<Util::uint64_t> slots_;
    SampleIdentity last_;
    std::vector<Util::uint64_t> lastRefs_;
    Util::Digest lastHashDigest_;
    Util::Digest accumulated_;
};

// The hash of a scalar or array property: S(name, metadata, pod, extent, [0 for scalars], time sampling,
// accumulated sample hash when it has samples).
Util::Digest HashSimpleProperty(const PropertyRecord& record, const AbcA::TimeSampling& timeSampling,
                                const SampleStore& samples);

// Writes a value as little-endian bytes into out.
template <class T>
void AppendPod(std::string& out, T value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// Appends the file bytes of count strings (each followed by a NUL) to out. Throws Util::Exception when a string
// holds a NUL character.
void AppendStrings(std::string& out, const std::string* values, std::size_t count);
// Appends the file bytes of count wide strings (32-bit units, each followed by a 0 unit) to out. Throws for an
// embedded 0.
void AppendWstrings(std::string& out, const std::wstring* values, std::size_t count);

} // namespace AbcCoreOgawa
} // namespace Alembic
