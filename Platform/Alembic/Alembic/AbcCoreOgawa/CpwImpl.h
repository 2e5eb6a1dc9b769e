// The Ogawa compound-property writer: an object's top compound (sharing the object's data) or a nested compound
// (owning its data and written into its parent when released).
#pragma once

#include "Alembic/AbcCoreOgawa/CpwData.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

class CpwImpl : public AbcA::CompoundPropertyWriter, public Util::enable_shared_from_this<CpwImpl>
{
public:
    // The top compound of object, over the object's own data.
    CpwImpl(AwImpl* archive, const AbcA::ObjectWriterPtr& object, const std::shared_ptr<CpwData>& data);
    // A compound nested in parent, recorded at index of parentData.
    CpwImpl(AwImpl* archive, const Util::shared_ptr<CpwImpl>& parent, std::size_t index,
            const AbcA::PropertyHeader& header);
    ~CpwImpl() override;

    const AbcA::PropertyHeader& getHeader() const override { return header_; }
    AbcA::ObjectWriterPtr getObject() override { return object_; }
    AbcA::ArchiveWriterPtr getArchive() override;
    AbcA::CompoundPropertyWriterPtr getParent() override { return parent_; }
    AbcA::BasePropertyWriterPtr asBasePtr() override { return shared_from_this(); }

    std::size_t getNumProperties() override { return data_->getNumProperties(); }
    const AbcA::PropertyHeader& getPropertyHeader(std::size_t i) override { return data_->getPropertyHeader(i); }
    const AbcA::PropertyHeader* getPropertyHeader(const std::string& name) override
    {
        return data_->getPropertyHeader(name);
    }
    AbcA::BasePropertyWriterPtr getProperty(const std::string& name) override { return data_->getProperty(name); }

    AbcA::ScalarPropertyWriterPtr createScalarProperty(const std::string& name, const AbcA::MetaData& metaData,
                                                       const AbcA::DataType& dataType,
                                                       Util::uint32_t timeSamplingIndex) override;
    AbcA::ArrayPropertyWriterPtr createArrayProperty(const std::string& name, const AbcA::MetaData& metaData,
                                                     const AbcA::DataType& dataType,
                                                     Util::uint32_t timeSamplingIndex) override;
    AbcA::CompoundPropertyWriterPtr createCompoundProperty(const std::string& name,
                                                           const AbcA::MetaData& metaData) override;

    CpwData& data() { return *data_; }
    AwImpl& archive() { return *archive_; }

private:
    // Throws Util::Exception for a bad data type or a time-sampling index past the archive's table.
    void checkSimple(const std::string& name, const AbcA::DataType& dataType, Util::uint32_t timeSamplingIndex);
    // Creates a scalar or array writer (IMPL) recorded as a new sub-property; fails like createScalarProperty.
    template <class IMPL>
    Util::shared_ptr<IMPL> createSimple(const std::string& name, AbcA::PropertyType type,
                                        const AbcA::MetaData& metaData, const AbcA::DataType& dataType,
                                        Util::uint32_t timeSamplingIndex);

    AwImpl* archive_;
    AbcA::ObjectWriterPtr object_;
    Util::shared_ptr<CpwImpl> parent_;
    std::size_t index_ = 0;
    AbcA::PropertyHeader header_;
    std::shared_ptr<CpwData> data_;
};

} // namespace AbcCoreOgawa
} // namespace Alembic
