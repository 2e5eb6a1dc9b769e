// The Ogawa scalar-property reader: maps a sample index to its stored block and reads it with its size checked.
#pragma once

#include "Alembic/AbcCoreOgawa/ReadUtil.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

class ArImpl;

class SprImpl : public AbcA::ScalarPropertyReader, public Util::enable_shared_from_this<SprImpl>
{
public:
    // Throws Util::Exception when group stores fewer samples than the header claims.
    SprImpl(ArImpl* archive, const AbcA::CompoundPropertyReaderPtr& parent, const Ogawa::IGroupPtr& group,
            const PropertyHeaderAndFriends& header);

    const AbcA::PropertyHeader& getHeader() const override { return header_.header; }
    AbcA::ObjectReaderPtr getObject() override { return parent_->getObject(); }
    AbcA::CompoundPropertyReaderPtr getParent() override { return parent_; }
    AbcA::ScalarPropertyReaderPtr asScalarPtr() override { return shared_from_this(); }

    std::size_t getNumSamples() override { return header_.numSamples; }
    bool isConstant() override { return header_.firstChanged == 0 && header_.lastChanged == 0; }
    void getSample(AbcA::index_t index, void* into) override;
    bool getKey(AbcA::index_t index, AbcA::ArraySampleKey& key) override;

private:
    Ogawa::IDataPtr blockOf(AbcA::index_t index);

    ArImpl* archive_;
    AbcA::CompoundPropertyReaderPtr parent_;
    Ogawa::IGroupPtr group_;
    PropertyHeaderAndFriends header_;
};

// Splits NUL-terminated strings (a trailing piece without NUL counts as one more string).
std::vector<std::string> SplitStrings(const char* bytes, std::size_t size);
// Splits 32-bit-unit wide strings terminated by 0 units.
std::vector<std::wstring> SplitWstrings(const char* bytes, std::size_t size);

} // namespace AbcCoreOgawa
} // namespace Alembic
