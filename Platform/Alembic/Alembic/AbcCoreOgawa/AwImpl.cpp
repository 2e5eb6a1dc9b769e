#include "Alembic/AbcCoreOgawa/AwImpl.h"

#include "Alembic/AbcCoreOgawa/OwImpl.h"

#include <iostream>

namespace Alembic
{
namespace AbcCoreOgawa
{

namespace
{
const Util::int32_t kLayoutVersion = 0;
const Util::int32_t kLibraryVersion = 10808;
} // namespace

AwImpl::AwImpl(const std::string& fileName, const AbcA::MetaData& metaData)
    : fileName_(fileName)
    , metaData_(metaData)
    , stream_(new Ogawa::OArchive(fileName))
{
    versionRefs_[0] = stream_->writeData(&kLayoutVersion, 4);
    versionRefs_[1] = stream_->writeData(&kLibraryVersion, 4);
    timeSamplings_.push_back(std::make_shared<AbcA::TimeSampling>());
    maxSamples_.push_back(0);
}

void AwImpl::init()
{
    AbcA::ObjectHeader header("ABC", "/", metaData_);
    top_ = std::make_shared<OwImpl>(this, AbcA::ObjectWriterPtr(), 0, header);
    top_->setSelf(AbcA::ObjectWriterPtr(shared_from_this(), top_.get()));
}

AwImpl::~AwImpl()
{
    if (closed_)
    {
        return;
    }
    try
    {
        close();
    }
    catch (const std::exception& e)
    {
        // A destructor cannot report to the caller: say why the file is missing.
        std::cerr << "Alembic: could not finish \"" << fileName_ << "\": " << e.what() << std::endl;
    }
}

void AwImpl::close()
{
    if (closed_)
    {
        ABC_THROW("Alembic file \"" << fileName_ << "\" is already closed");
    }
    if (weak_from_this().use_count() > 1)
    {
        ABC_THROW("Alembic file \"" << fileName_
                                    << "\" cannot be closed while objects or properties written into it "
                                       "are still open");
    }
    closed_ = true;
    try
    {
        // Closing the top object writes every object and property that is still pending.
        top_.reset();
        if (failed_ || !stream_->isOpen())
        {
            ABC_THROW("Alembic file \"" << fileName_ << "\" was not written: an earlier write failed");
        }
        writeTablesAndRoot();
    }
    catch (...)
    {
        stream_->abandon();
        throw;
    }
}

void AwImpl::writeTablesAndRoot()
{
    const std::string metaData = metaData_.serialize();
    const Util::uint64_t metaDataRef = stream_->writeData(metaData.data(), metaData.size());

    std::string table;
    for (std::size_t i = 0; i < timeSamplings_.size(); ++i)
    {
        const AbcA::TimeSampling& ts = *timeSamplings_[i];
        AppendPod<Util::uint32_t>(table, static_cast<Util::uint32_t>(maxSamples_[i]));
        AppendPod<double>(table, ts.getTimeSamplingType().getTimePerCycle());
        AppendPod<Util::uint32_t>(table, static_cast<Util::uint32_t>(ts.getNumStoredTimes()));
        for (double t : ts.getStoredTimes())
        {
            AppendPod<double>(table, t);
        }
    }
    const Util::uint64_t timeSamplingRef = stream_->writeData(table.data(), table.size());

    const std::string indexed = metaDataMap_.serialize();
    const Util::uint64_t indexedRef = stream_->writeData(indexed.data(), indexed.size());

    const Util::uint64_t root =
        stream_->writeGroup({versionRefs_[0], versionRefs_[1], topGroup_, metaDataRef, timeSamplingRef, indexedRef});
    stream_->close(root);
}

AbcA::ObjectWriterPtr AwImpl::getTop()
{
    if (closed_)
    {
        ABC_THROW("Alembic file \"" << fileName_ << "\" is closed");
    }
    // The top object is owned by the archive; references to it keep the archive alive.
    return AbcA::ObjectWriterPtr(shared_from_this(), top_.get());
}

Util::uint32_t AwImpl::addTimeSampling(const AbcA::TimeSampling& ts)
{
    for (std::size_t i = 0; i < timeSamplings_.size(); ++i)
    {
        if (*timeSamplings_[i] == ts)
        {
            return static_cast<Util::uint32_t>(i);
        }
    }
    timeSamplings_.push_back(std::make_shared<AbcA::TimeSampling>(ts));
    maxSamples_.push_back(0);
    return static_cast<Util::uint32_t>(timeSamplings_.size() - 1);
}

AbcA::TimeSamplingPtr AwImpl::getTimeSampling(Util::uint32_t index)
{
    if (index >= timeSamplings_.size())
    {
        ABC_THROW("Invalid time sampling index " << index << " (the archive has " << timeSamplings_.size() << ")");
    }
    return timeSamplings_[index];
}

AbcA::index_t AwImpl::getMaxNumSamplesForTimeSamplingIndex(Util::uint32_t index)
{
    if (index >= maxSamples_.size())
    {
        ABC_THROW("Invalid time sampling index " << index << " (the archive has " << maxSamples_.size() << ")");
    }
    return maxSamples_[index];
}

void AwImpl::setMaxNumSamplesForTimeSamplingIndex(Util::uint32_t index, AbcA::index_t maxNumSamples)
{
    if (index >= maxSamples_.size())
    {
        ABC_THROW("Invalid time sampling index " << index << " (the archive has " << maxSamples_.size() << ")");
    }
    if (maxNumSamples > maxSamples_[index])
    {
        maxSamples_[index] = maxNumSamples;
    }
}

Util::uint64_t AwImpl::writeSample(const Util::Digest& digest,
                                   const std::vector<std::pair<const void*, std::size_t>>& bytes, int podClass)
{
    Util::uint64_t size = 0;
    for (const auto& piece : bytes)
    {
        size += piece.second;
    }
    if (size == 0)
    {
        return Ogawa::kEmptyData;
    }
    // A digest is no proof of equal contents (wide-string digests cover only part of the bytes): a block is shared
    // only when its bytes are the same.
    const auto key = std::make_tuple(size, podClass, digest);
    const auto candidates = writtenSamples_.equal_range(key);
    for (auto it = candidates.first; it != candidates.second; ++it)
    {
        if (stream_->dataEquals(it->second, 16, bytes))
        {
            return it->second;
        }
    }
    std::vector<std::pair<const void*, std::size_t>> pieces;
    pieces.reserve(bytes.size() + 1);
    pieces.emplace_back(digest.d, 16);
    pieces.insert(pieces.end(), bytes.begin(), bytes.end());
    const Util::uint64_t ref = stream_->writeData(pieces);
    writtenSamples_.emplace(key, ref);
    return ref;
}

} // namespace AbcCoreOgawa
} // namespace Alembic
