#include "Alembic/AbcCoreOgawa/CpwImpl.h"

#include "Alembic/AbcCoreOgawa/ApwImpl.h"
#include "Alembic/AbcCoreOgawa/AwImpl.h"
#include "Alembic/AbcCoreOgawa/SpwImpl.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

CpwImpl::CpwImpl(AwImpl* archive, const AbcA::ObjectWriterPtr& object, const std::shared_ptr<CpwData>& data)
    : archive_(archive)
    , object_(object)
    , header_("", AbcA::MetaData())
    , data_(data)
{
}

CpwImpl::CpwImpl(AwImpl* archive, const Util::shared_ptr<CpwImpl>& parent, std::size_t index,
                 const AbcA::PropertyHeader& header)
    : archive_(archive)
    , object_(parent->getObject())
    , parent_(parent)
    , index_(index)
    , header_(header)
    , data_(std::make_shared<CpwData>())
{
}

CpwImpl::~CpwImpl()
{
    if (!parent_)
    {
        return;
    }
    try
    {
        PropertyRecord& record = parent_->data().record(index_);
        record.group = data_->write(*archive_);
        Util::SpookyHasher hasher;
        data_->hashProperties(hasher);
        hasher.update(header_.getName());
        hasher.update(header_.getMetaData().serialize());
        record.hash = hasher.final();
    }
    catch (...)
    {
        archive_->markFailed();
    }
}

AbcA::ArchiveWriterPtr CpwImpl::getArchive()
{
    return archive_->asArchivePtr();
}

void CpwImpl::checkSimple(const std::string& name, const AbcA::DataType& dataType, Util::uint32_t timeSamplingIndex)
{
    if (dataType.getPod() < 0 || dataType.getPod() >= Util::kNumPlainOldDataTypes || dataType.getExtent() == 0)
    {
        ABC_THROW("Property \"" << name << "\" has an invalid data type (pod " << int(dataType.getPod()) << ", extent "
                                << int(dataType.getExtent()) << ")");
    }
    if (timeSamplingIndex >= archive_->getNumTimeSamplings())
    {
        ABC_THROW("Property \"" << name << "\" uses time sampling index " << timeSamplingIndex
                                << ", but the archive has " << archive_->getNumTimeSamplings());
    }
}

template <class IMPL>
Util::shared_ptr<IMPL> CpwImpl::createSimple(const std::string& name, AbcA::PropertyType type,
                                             const AbcA::MetaData& metaData, const AbcA::DataType& dataType,
                                             Util::uint32_t timeSamplingIndex)
{
    checkSimple(name, dataType, timeSamplingIndex);
    AbcA::PropertyHeader header(name, type, metaData, dataType, archive_->getTimeSampling(timeSamplingIndex));
    const std::size_t index = data_->addProperty(header, timeSamplingIndex);
    auto writer = std::make_shared<IMPL>(archive_, shared_from_this(), index);
    data_->setLive(index, writer);
    return writer;
}

AbcA::ScalarPropertyWriterPtr CpwImpl::createScalarProperty(const std::string& name, const AbcA::MetaData& metaData,
                                                            const AbcA::DataType& dataType,
                                                            Util::uint32_t timeSamplingIndex)
{
    return createSimple<SpwImpl>(name, AbcA::kScalarProperty, metaData, dataType, timeSamplingIndex);
}

AbcA::ArrayPropertyWriterPtr CpwImpl::createArrayProperty(const std::string& name, const AbcA::MetaData& metaData,
                                                          const AbcA::DataType& dataType,
                                                          Util::uint32_t timeSamplingIndex)
{
    return createSimple<ApwImpl>(name, AbcA::kArrayProperty, metaData, dataType, timeSamplingIndex);
}

AbcA::CompoundPropertyWriterPtr CpwImpl::createCompoundProperty(const std::string& name, const AbcA::MetaData& metaData)
{
    AbcA::PropertyHeader header(name, metaData);
    const std::size_t index = data_->addProperty(header, 0);
    auto writer = std::make_shared<CpwImpl>(archive_, shared_from_this(), index, header);
    data_->setLive(index, writer);
    return writer;
}

} // namespace AbcCoreOgawa
} // namespace Alembic
