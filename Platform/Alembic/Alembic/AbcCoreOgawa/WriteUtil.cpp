#include "Alembic/AbcCoreOgawa/WriteUtil.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

Util::uint32_t MetaDataMap::getIndex(const std::string& serialized)
{
    if (serialized.empty())
    {
        return 0;
    }
    if (serialized.size() >= 256)
    {
        return 255;
    }
    const auto it = indices_.find(serialized);
    if (it != indices_.end())
    {
        return it->second;
    }
    if (entries_.size() >= 254)
    {
        return 255;
    }
    entries_.push_back(serialized);
    const Util::uint32_t index = static_cast<Util::uint32_t>(entries_.size());
    indices_[serialized] = index;
    return index;
}

std::string MetaDataMap::serialize() const
{
    std::string out;
    for (const std::string& entry : entries_)
    {
        out.push_back(static_cast<char>(entry.size()));
        out += entry;
    }
    return out;
}

namespace
{
void AppendSized(std::string& out, Util::uint32_t hint, Util::uint32_t value)
{
    if (hint == 0)
    {
        AppendPod<Util::uint8_t>(out, static_cast<Util::uint8_t>(value));
    }
    else if (hint == 1)
    {
        AppendPod<Util::uint16_t>(out, static_cast<Util::uint16_t>(value));
    }
    else
    {
        AppendPod<Util::uint32_t>(out, value);
    }
}
} // namespace

void AppendPropertyRecord(std::string& out, const PropertyRecord& record, MetaDataMap& metaDataMap)
{
    const AbcA::PropertyHeader& header = record.header;
    const std::string metaData = header.getMetaData().serialize();
    const Util::uint32_t metaDataIndex = metaDataMap.getIndex(metaData);
    const std::string& name = header.getName();

    std::size_t largest = std::max(metaData.size(), name.size());
    if (!header.isCompound())
    {
        largest = std::max<std::size_t>(largest, record.numSamples);
        largest = std::max<std::size_t>(largest, record.timeSamplingIndex);
    }
    const Util::uint32_t hint = largest <= 255 ? 0 : (largest <= 65535 ? 1 : 2);

    Util::uint32_t info = (hint << 2) | (metaDataIndex << 20);
    if (header.isCompound())
    {
        AppendPod<Util::uint32_t>(out, info);
    }
    else
    {
        if (header.isScalar())
        {
            info |= 1;
        }
        else
        {
            info |= record.isScalarLike ? 3 : 2;
        }
        info |= (static_cast<Util::uint32_t>(header.getDataType().getPod()) & 0xf) << 4;
        if (record.timeSamplingIndex != 0)
        {
            info |= 0x100;
        }
        const Util::uint32_t n = record.numSamples;
        const Util::uint32_t f = record.firstChanged;
        const Util::uint32_t l = record.lastChanged;
        bool writeChanged = false;
        if (f == 0 && l == 0)
        {
            info |= 0x800;
        }
        else if (!(f == 1 && l + 1 == n))
        {
            info |= 0x200;
            writeChanged = true;
        }
        if (header.isScalar() || record.isHomogenous)
        {
            info |= 0x400;
        }
        info |= static_cast<Util::uint32_t>(header.getDataType().getExtent()) << 12;
        AppendPod<Util::uint32_t>(out, info);
        AppendSized(out, hint, n);
        if (writeChanged)
        {
            AppendSized(out, hint, f);
            AppendSized(out, hint, l);
        }
        if (record.timeSamplingIndex != 0)
        {
            AppendSized(out, hint, record.timeSamplingIndex);
        }
    }
    AppendSized(out, hint, static_cast<Util::uint32_t>(name.size()));
    out += name;
    if (metaDataIndex == 255)
    {
        AppendSized(out, hint, static_cast<Util::uint32_t>(metaData.size()));
        out += metaData;
    }
}

void AppendObjectRecord(std::string& out, const AbcA::ObjectHeader& header, MetaDataMap& metaDataMap)
{
    const std::string metaData = header.getMetaData().serialize();
    const Util::uint32_t metaDataIndex = metaDataMap.getIndex(metaData);
    AppendPod<Util::uint32_t>(out, static_cast<Util::uint32_t>(header.getName().size()));
    out += header.getName();
    AppendPod<Util::uint8_t>(out, static_cast<Util::uint8_t>(metaDataIndex));
    if (metaDataIndex == 255)
    {
        AppendPod<Util::uint32_t>(out, static_cast<Util::uint32_t>(metaData.size()));
        out += metaData;
    }
}

void SampleStore::add(const SampleIdentity& id, const Util::uint64_t* refs, const Util::Digest& hashDigest,
                      const Util::uint64_t* repeatRefs)
{
    if (numSamples_ == 0)
    {
        slots_.insert(slots_.end(), refs, refs + refsPerSlot_);
        accumulated_ = hashDigest;
    }
    else
    {
        // The repeats since the last change lie inside the stored range: they are stored again.
        const Util::uint32_t repeats = getPendingRepeats();
        for (Util::uint32_t k = 0; k < repeats; ++k)
        {
            if (repeatRefs)
            {
                slots_.insert(slots_.end(), repeatRefs + k * refsPerSlot_, repeatRefs + (k + 1) * refsPerSlot_);
            }
            else
            {
                slots_.insert(slots_.end(), lastRefs_.begin(), lastRefs_.end());
            }
        }
        if (firstChanged_ == 0)
        {
            firstChanged_ = numSamples_;
        }
        slots_.insert(slots_.end(), refs, refs + refsPerSlot_);
        lastChanged_ = numSamples_;
        accumulated_ = Util::CombineDigests(accumulated_, hashDigest);
    }
    last_ = id;
    lastRefs_.assign(refs, refs + refsPerSlot_);
    lastHashDigest_ = hashDigest;
    ++numSamples_;
}

void SampleStore::addRepeat()
{
    if (numSamples_ == 0)
    {
        ABC_THROW("Cannot repeat the previous sample: the property has no sample yet");
    }
    accumulated_ = Util::CombineDigests(accumulated_, lastHashDigest_);
    ++numSamples_;
}

void AppendStrings(std::string& out, const std::string* values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        if (values[i].find('\0') != std::string::npos)
        {
            ABC_THROW("Strings stored in Alembic must not contain NUL characters");
        }
        out += values[i];
        out.push_back('\0');
    }
}

void AppendWstrings(std::string& out, const std::wstring* values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        for (wchar_t c : values[i])
        {
            if (c == 0)
            {
                ABC_THROW("Wide strings stored in Alembic must not contain NUL characters");
            }
            AppendPod<Util::uint32_t>(out, static_cast<Util::uint32_t>(c));
        }
        AppendPod<Util::uint32_t>(out, 0);
    }
}

Util::Digest HashSimpleProperty(const PropertyRecord& record, const AbcA::TimeSampling& timeSampling,
                                const SampleStore& samples)
{
    std::string bytes = record.header.getName();
    bytes += record.header.getMetaData().serialize();
    AppendPod<Util::uint8_t>(bytes, static_cast<Util::uint8_t>(record.header.getDataType().getPod()));
    AppendPod<Util::uint8_t>(bytes, record.header.getDataType().getExtent());
    if (record.header.isScalar())
    {
        AppendPod<Util::uint8_t>(bytes, 0);
    }
    AppendPod<double>(bytes, timeSampling.getTimeSamplingType().getTimePerCycle());
    AppendPod<Util::uint32_t>(bytes, static_cast<Util::uint32_t>(timeSampling.getNumStoredTimes()));
    for (double t : timeSampling.getStoredTimes())
    {
        AppendPod<double>(bytes, t);
    }
    if (samples.getNumSamples() > 0)
    {
        bytes.append(reinterpret_cast<const char*>(samples.getAccumulatedHash().d), 16);
    }
    return Util::SpookyHash::Hash128(bytes.data(), bytes.size());
}

} // namespace AbcCoreOgawa
} // namespace Alembic
