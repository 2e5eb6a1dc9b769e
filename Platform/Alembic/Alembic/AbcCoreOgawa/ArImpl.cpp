#include "Alembic/AbcCoreOgawa/ArImpl.h"

#include <cstring>

#include "Alembic/AbcCoreOgawa/OrImpl.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

namespace
{
const Util::uint64_t kAcyclicBits = 0x7F9FFFFFFFFFFFFFULL;

Util::int32_t ReadVersion(const Ogawa::IGroupPtr& root, std::size_t child)
{
    const Ogawa::IDataPtr data = root->getData(child);
    if (data->getSize() != 4)
    {
        return 0;
    }
    Util::int32_t v = 0;
    data->read(4, &v, 0);
    return v;
}
} // namespace

ArImpl::ArImpl(const std::string& fileName)
    : archive_(fileName)
{
    tables_.fileName = fileName;
    const Ogawa::IGroupPtr root = archive_.getGroup();
    if (root->getNumChildren() < 6 || !root->isChildData(0) || !root->isChildData(1) || !root->isChildGroup(2) ||
        !root->isChildData(3) || !root->isChildData(4) || !root->isChildData(5))
    {
        ABC_THROW("Invalid Alembic file \"" << fileName << "\": the archive root is incomplete");
    }
    const Util::int32_t layout = ReadVersion(root, 0);
    if (layout != 0)
    {
        ABC_THROW("Unsupported Alembic layout version " << layout << " in \"" << fileName << "\"");
    }
    libraryVersion_ = ReadVersion(root, 1);
    if (libraryVersion_ < 9999)
    {
        ABC_THROW("Unsupported Alembic library version " << libraryVersion_ << " in \"" << fileName << "\"");
    }

    const Ogawa::IDataPtr metaDataBlock = root->getData(3);
    std::string metaData(static_cast<std::size_t>(metaDataBlock->getSize()), '\0');
    metaDataBlock->read(metaData.size(), &metaData[0], 0);
    metaData_.deserialize(metaData);

    // Time samplings.
    const Ogawa::IDataPtr tsBlock = root->getData(4);
    std::string ts(static_cast<std::size_t>(tsBlock->getSize()), '\0');
    tsBlock->read(ts.size(), &ts[0], 0);
    std::size_t pos = 0;
    while (pos < ts.size())
    {
        if (ts.size() - pos < 16)
        {
            ABC_THROW("Damaged Alembic file \"" << fileName << "\": the time sampling table is cut short");
        }
        Util::uint32_t maxSamples;
        Util::uint64_t tpcBits;
        Util::uint32_t numTimes;
        std::memcpy(&maxSamples, ts.data() + pos, 4);
        std::memcpy(&tpcBits, ts.data() + pos + 4, 8);
        std::memcpy(&numTimes, ts.data() + pos + 12, 4);
        pos += 16;
        if (numTimes == 0 || numTimes > (ts.size() - pos) / 8)
        {
            ABC_THROW("Damaged Alembic file \"" << fileName << "\": a time sampling claims " << numTimes
                                                << " stored times");
        }
        std::vector<double> times(numTimes);
        std::memcpy(times.data(), ts.data() + pos, numTimes * 8);
        pos += numTimes * 8;
        double tpc;
        std::memcpy(&tpc, &tpcBits, 8);
        try
        {
            AbcA::TimeSamplingType type = tpcBits == kAcyclicBits
                                              ? AbcA::TimeSamplingType(AbcA::TimeSamplingType::kAcyclic)
                                              : AbcA::TimeSamplingType(numTimes, tpc);
            tables_.timeSamplings.push_back(std::make_shared<AbcA::TimeSampling>(type, times));
        }
        catch (const Util::Exception& e)
        {
            ABC_THROW("Damaged Alembic file \"" << fileName << "\": bad time sampling " << tables_.timeSamplings.size()
                                                << ": " << e.what());
        }
        maxSamples_.push_back(maxSamples);
    }
    if (tables_.timeSamplings.empty())
    {
        tables_.timeSamplings.push_back(std::make_shared<AbcA::TimeSampling>());
        maxSamples_.push_back(0);
    }

    // Indexed metadata.
    const Ogawa::IDataPtr indexedBlock = root->getData(5);
    if (indexedBlock->getSize() > 65536)
    {
        ABC_THROW("Damaged Alembic file \"" << fileName << "\": the indexed metadata table is too large");
    }
    std::string indexed(static_cast<std::size_t>(indexedBlock->getSize()), '\0');
    indexedBlock->read(indexed.size(), &indexed[0], 0);
    pos = 0;
    while (pos < indexed.size())
    {
        const std::size_t length = static_cast<Util::uint8_t>(indexed[pos]);
        ++pos;
        if (length > indexed.size() - pos)
        {
            ABC_THROW("Damaged Alembic file \"" << fileName << "\": the indexed metadata table is cut short");
        }
        tables_.indexedMetaData.push_back(indexed.substr(pos, length));
        pos += length;
    }

    topGroup_ = root->getGroup(2);
}

void ArImpl::init()
{
    AbcA::ObjectHeader header("ABC", "/", metaData_);
    top_ = std::make_shared<OrImpl>(this, AbcA::ObjectReaderPtr(), topGroup_, header, 0);
    top_->setSelf(AbcA::ObjectReaderPtr(shared_from_this(), top_.get()));
}

AbcA::ObjectReaderPtr ArImpl::getTop()
{
    return AbcA::ObjectReaderPtr(shared_from_this(), top_.get());
}

AbcA::TimeSamplingPtr ArImpl::getTimeSampling(std::size_t index)
{
    if (index >= tables_.timeSamplings.size())
    {
        ABC_THROW("Invalid time sampling index " << index << " (the archive has " << tables_.timeSamplings.size()
                                                 << ")");
    }
    return tables_.timeSamplings[index];
}

AbcA::index_t ArImpl::getMaxNumSamplesForTimeSamplingIndex(Util::uint32_t index)
{
    if (index >= maxSamples_.size())
    {
        ABC_THROW("Invalid time sampling index " << index << " (the archive has " << maxSamples_.size() << ")");
    }
    return maxSamples_[index];
}

} // namespace AbcCoreOgawa
} // namespace Alembic
