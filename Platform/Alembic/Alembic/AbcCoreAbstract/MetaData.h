// Key/value text attached to archives, objects and properties, with its "key=value;key=value" file form.
#pragma once

#include <map>
#include <string>

#include "Alembic/AbcCoreAbstract/Foundation.h"

namespace Alembic
{
namespace AbcCoreAbstract
{

class MetaData
{
public:
    typedef std::map<std::string, std::string> TokenMap;
    typedef TokenMap::const_iterator const_iterator;

    MetaData() = default;

    // Sets a key; throws Util::Exception when the key is empty or the key or value holds ';' or '=', which the
    // file form cannot carry.
    void set(const std::string& key, const std::string& value);
    // Sets a key only when it is not present yet; same failures as set.
    void setUnique(const std::string& key, const std::string& value);
    // The value of a key, or the empty text.
    std::string get(const std::string& key) const;
    // The value of a key; throws Util::Exception when the key is absent.
    std::string getRequired(const std::string& key) const;
    bool hasKey(const std::string& key) const { return tokens_.count(key) != 0; }

    // Adds every pair of other whose key is not present here.
    void appendOnlyUnique(const MetaData& other);
    // Adds every pair of other, replacing present keys.
    void append(const MetaData& other);

    // True when every key of other is present here with the same value.
    bool matches(const MetaData& other) const;

    // "k1=v1;k2=v2" with keys in byte order and empty values left out; empty metadata gives the empty text.
    std::string serialize() const;
    // Replaces the contents by the pairs of a serialized text: split at ';', the first '=' of a piece separates key
    // and value, a piece without '=' ends parsing, a repeated key keeps its first value. Never fails.
    void deserialize(const std::string& text);

    std::size_t size() const { return tokens_.size(); }
    const_iterator begin() const { return tokens_.begin(); }
    const_iterator end() const { return tokens_.end(); }

    bool operator==(const MetaData& o) const { return tokens_ == o.tokens_; }

private:
    TokenMap tokens_;
};

} // namespace AbcCoreAbstract
} // namespace Alembic
