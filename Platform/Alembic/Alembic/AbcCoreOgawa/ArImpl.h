// The Ogawa archive reader: checks the archive root, reads the version, metadata, time-sampling and
// indexed-metadata tables, and gives the top object.
#pragma once

#include <memory>

#include "Alembic/AbcCoreOgawa/ReadUtil.h"
#include "Alembic/Ogawa/IArchive.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

class OrImpl;

class ArImpl : public AbcA::ArchiveReader, public Util::enable_shared_from_this<ArImpl>
{
public:
    // Opens and checks fileName. Throws Util::Exception when the file cannot be read, is not an Ogawa Alembic file
    // (HDF5 files: "HDF5 Alembic archives are not supported"), was not cleanly closed, has an unsupported layout or
    // library version, or has damaged tables.
    explicit ArImpl(const std::string& fileName);
    // Creates the top object; called once right after construction.
    void init();

    const std::string& getName() const override { return tables_.fileName; }
    const AbcA::MetaData& getMetaData() const override { return metaData_; }
    AbcA::ObjectReaderPtr getTop() override;
    std::size_t getNumTimeSamplings() override { return tables_.timeSamplings.size(); }
    AbcA::TimeSamplingPtr getTimeSampling(std::size_t index) override;
    AbcA::index_t getMaxNumSamplesForTimeSamplingIndex(Util::uint32_t index) override;
    Util::int32_t getArchiveVersion() override { return libraryVersion_; }
    AbcA::ArchiveReaderPtr asArchivePtr() override { return shared_from_this(); }

    const ArchiveTables& tables() const { return tables_; }

private:
    Ogawa::IArchive archive_;
    ArchiveTables tables_;
    std::vector<AbcA::index_t> maxSamples_;
    AbcA::MetaData metaData_;
    Util::int32_t libraryVersion_ = 0;
    Ogawa::IGroupPtr topGroup_;
    std::shared_ptr<OrImpl> top_;
};

} // namespace AbcCoreOgawa
} // namespace Alembic
