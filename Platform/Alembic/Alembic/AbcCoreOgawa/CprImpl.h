// The Ogawa compound-property reader: sub-property headers, and sub-properties opened on demand.
#pragma once

#include <mutex>

#include "Alembic/AbcCoreOgawa/ReadUtil.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

class ArImpl;

class CprImpl : public AbcA::CompoundPropertyReader, public Util::enable_shared_from_this<CprImpl>
{
public:
    // Reads the sub-property headers of the compound in group. Throws Util::Exception for damaged headers or
    // nesting deeper than kMaxNestingDepth.
    CprImpl(ArImpl* archive, const AbcA::ObjectReaderPtr& object, const AbcA::CompoundPropertyReaderPtr& parent,
            const Ogawa::IGroupPtr& group, const AbcA::PropertyHeader& header, std::size_t depth);

    const AbcA::PropertyHeader& getHeader() const override { return header_; }
    AbcA::ObjectReaderPtr getObject() override { return object_; }
    AbcA::CompoundPropertyReaderPtr getParent() override { return parent_; }
    AbcA::CompoundPropertyReaderPtr asCompoundPtr() override { return shared_from_this(); }

    std::size_t getNumProperties() override { return headers_.size(); }
    const AbcA::PropertyHeader& getPropertyHeader(std::size_t i) override;
    const AbcA::PropertyHeader* getPropertyHeader(const std::string& name) override;
    AbcA::ScalarPropertyReaderPtr getScalarProperty(const std::string& name) override;
    AbcA::ArrayPropertyReaderPtr getArrayProperty(const std::string& name) override;
    AbcA::CompoundPropertyReaderPtr getCompoundProperty(const std::string& name) override;

private:
    // Index of the named sub-property, or the count when absent.
    std::size_t find(const std::string& name) const;
    // The reader of the named sub-property (the one still alive, or a new one); null when there is no such
    // sub-property of that type. Throws Util::Exception on damaged data.
    AbcA::BasePropertyReaderPtr property(const std::string& name, AbcA::PropertyType type);

    ArImpl* archive_;
    AbcA::ObjectReaderPtr object_;
    AbcA::CompoundPropertyReaderPtr parent_;
    Ogawa::IGroupPtr group_;
    AbcA::PropertyHeader header_;
    std::size_t depth_;
    std::vector<PropertyHeaderAndFriends> headers_;

    std::mutex mutex_;
    std::vector<Util::weak_ptr<AbcA::BasePropertyReader>> live_;
};

} // namespace AbcCoreOgawa
} // namespace Alembic
