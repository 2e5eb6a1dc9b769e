/*
 * Keeps metadata as key and value strings and converts it to and from one line of text of the form
 * "key=value;key=value". The setters reject the two separator characters, because the text form
 * has no escaping for them.
 */
#include "Alembic/AbcCoreAbstract/MetaData.h"

namespace Alembic
{
namespace AbcCoreAbstract
{

namespace
{
// Runs before the tokens change, so a rejected pair leaves the metadata as it was.
void CheckToken(const std::string& key, const std::string& value)
{
    if (key.empty())
    {
        ABC_THROW("Metadata keys must not be empty");
    }
    if (key.find_first_of(";=") != std::string::npos)
    {
        ABC_THROW("Metadata key \"" << key << "\" must not contain ';' or '='");
    }
    if (value.find_first_of(";=") != std::string::npos)
    {
        ABC_THROW("Metadata value of \"" << key << "\" must not contain ';' or '='");
    }
}
} // namespace

void MetaData::set(const std::string& key, const std::string& value)
{
    CheckToken(key, value);
    tokens_[key] = value;
}

void MetaData::setUnique(const std::string& key, const std::string& value)
{
    CheckToken(key, value);
    // Unlike set(), emplace keeps the value already stored under the key.
    tokens_.emplace(key, value);
}

std::string MetaData::get(const std::string& key) const
{
    const auto it = tokens_.find(key);
    // A missing key and an empty value look the same here; getRequired() throws only for the
    // missing one.
    return it == tokens_.end() ? std::string() : it->second;
}

std::string MetaData::getRequired(const std::string& key) const
{
    const auto it = tokens_.find(key);
    if (it == tokens_.end())
    {
        ABC_THROW("Metadata key \"" << key << "\" is required but missing");
    }
    return it->second;
}

void MetaData::appendOnlyUnique(const MetaData& other)
{
    for (const auto& kv : other.tokens_)
    {
        tokens_.emplace(kv.first, kv.second);
    }
}

void MetaData::append(const MetaData& other)
{
    for (const auto& kv : other.tokens_)
    {
        tokens_[kv.first] = kv.second;
    }
}

// One-way test: tokens that only this object has are ignored, and an empty other always matches.
bool MetaData::matches(const MetaData& other) const
{
    for (const auto& kv : other.tokens_)
    {
        const auto it = tokens_.find(kv.first);
        if (it == tokens_.end() || it->second != kv.second)
        {
            return false;
        }
    }
    return true;
}

std::string MetaData::serialize() const
{
    std::string out;
    for (const auto& kv : tokens_)
    {
        // Tokens with empty values are not written, so after a round trip get() still returns an
        // empty string for them but getRequired() throws.
        if (kv.second.empty())
        {
            continue;
        }
        if (!out.empty())
        {
            out += ';';
        }
        out += kv.first;
        out += '=';
        out += kv.second;
    }
    return out;
}

void MetaData::deserialize(const std::string& text)
{
    // The old tokens are dropped first; this replaces and does not merge.
    tokens_.clear();
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t stop = text.find(';', start);
        if (stop == std::string::npos)
        {
            stop = text.size();
        }
        const std::string piece = text.substr(start, stop - start);
        const std::size_t eq = piece.find('=');
        if (eq == std::string::npos)
        {
            // Parsing ends at the first piece without '=', keeping what was read so far:
            // "a=1;b;c=2" yields only a.
            break;
        }
        // Splits at the first '=', and the first of two equal keys wins.
        tokens_.emplace(piece.substr(0, eq), piece.substr(eq + 1));
        start = stop + 1;
    }
}

} // namespace AbcCoreAbstract
} // namespace Alembic
