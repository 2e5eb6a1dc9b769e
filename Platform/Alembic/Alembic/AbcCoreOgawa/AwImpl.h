// The Ogawa archive writer: owns the file, the time-sampling table, the indexed metadata and the table of written
// sample blocks; finishes the file when the last reference to it goes away.
#pragma once

#include <map>
#include <memory>
#include <tuple>

#include "Alembic/AbcCoreOgawa/WriteUtil.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

class OwImpl;

class AwImpl : public AbcA::ArchiveWriter, public Util::enable_shared_from_this<AwImpl>
{
public:
    // Creates the file's temporary sibling and writes the header and version blocks. Throws Util::Exception when
    // the file cannot be created.
    AwImpl(const std::string& fileName, const AbcA::MetaData& metaData);
    // Closes the archive unless close was called; a failure is printed to standard error (the target is then left
    // untouched).
    ~AwImpl() override;

    // Creates the top object; called once right after construction by the archive factory.
    void init();

    const std::string& getName() const override { return fileName_; }
    const AbcA::MetaData& getMetaData() const override { return metaData_; }
    AbcA::ObjectWriterPtr getTop() override;
    Util::uint32_t addTimeSampling(const AbcA::TimeSampling& ts) override;
    AbcA::TimeSamplingPtr getTimeSampling(Util::uint32_t index) override;
    Util::uint32_t getNumTimeSamplings() override { return static_cast<Util::uint32_t>(timeSamplings_.size()); }
    AbcA::index_t getMaxNumSamplesForTimeSamplingIndex(Util::uint32_t index) override;
    void setMaxNumSamplesForTimeSamplingIndex(Util::uint32_t index, AbcA::index_t maxNumSamples) override;
    AbcA::ArchiveWriterPtr asArchivePtr() override { return shared_from_this(); }
    // Writes the pending objects and properties, the archive tables and the root, and moves the file into place.
    // Throws Util::Exception when objects or properties are still held, an earlier write failed, or the last
    // writes or the move fail; the target is then left untouched.
    void close() override;

    // Writes a sample block (digest followed by the bytes, given as pieces), or references a block written before
    // with the same digest and bytes. podClass separates plain values (0), strings (1) and wide strings (2). Throws
    // on I/O failure.
    Util::uint64_t writeSample(const Util::Digest& digest,
                               const std::vector<std::pair<const void*, std::size_t>>& bytes, int podClass);
    Ogawa::OArchive& stream() { return *stream_; }
    MetaDataMap& metaDataMap() { return metaDataMap_; }
    void setTopGroup(Util::uint64_t group) { topGroup_ = group; }
    // Records that writing failed, so that the archive is not finished.
    void markFailed() { failed_ = true; }

private:
    void writeTablesAndRoot();

    std::string fileName_;
    AbcA::MetaData metaData_;
    std::unique_ptr<Ogawa::OArchive> stream_;
    Util::uint64_t versionRefs_[2] = {0, 0};
    AbcA::TimeSamplingVec timeSamplings_;
    std::vector<AbcA::index_t> maxSamples_;
    MetaDataMap metaDataMap_;
    // The written sample blocks by size, kind and digest (several when different bytes share a digest).
    std::multimap<std::tuple<Util::uint64_t, int, Util::Digest>, Util::uint64_t> writtenSamples_;
    std::shared_ptr<OwImpl> top_;
    Util::uint64_t topGroup_ = Ogawa::kEmptyGroup;
    bool failed_ = false;
    bool closed_ = false;
};

} // namespace AbcCoreOgawa
} // namespace Alembic
