// Test support: an in-memory keyed value stream for guide deltas. Every key and value is one entry; a key is
// found at the entry after it (where its values start), as the host's argument lists answer.
#pragma once

#include "Private/GuideEditing/GuidesDelta.h"
#include "Private/GuideEditing/IValueReader.h"
#include "Private/GuideEditing/IValueWriter.h"

#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace HairTestSupport
{

using Zantiv::Hirsuvel::Vector3;

struct ValueList final : Zantiv::Hirsuvel::IValueReader, Zantiv::Hirsuvel::IValueWriter
{
    struct Key
    {
        std::wstring text;
    };
    using Entry = std::variant<int, double, Vector3, std::wstring, Key>;

    void Write(double value) override { entries.emplace_back(value); }
    // Keys are the short texts of the key table, while expectKey holds; other texts are values.
    void Write(const wchar_t* text) override
    {
        const std::wstring value(text);
        if (expectKey && Zantiv::Hirsuvel::GuidesDelta::IsValueKey(text))
        {
            entries.emplace_back(Key{value});
            return;
        }
        entries.emplace_back(value);
    }
    void Write(const Vector3& value) override { entries.emplace_back(value); }
    void Write(int value) override { entries.emplace_back(value); }

    int GetCount() const override { return int(entries.size()); }
    int SetPosition(int newPosition) override
    {
        const int previous = position;
        position = newPosition;
        return previous;
    }
    int ReadInt() override
    {
        const Entry& e = Next();
        if (const int* value = std::get_if<int>(&e))
        {
            return *value;
        }
        if (const double* value = std::get_if<double>(&e))
        {
            return int(*value);
        }
        return 0;
    }
    double ReadDouble() override
    {
        const Entry& e = Next();
        if (const double* value = std::get_if<double>(&e))
        {
            return *value;
        }
        if (const int* value = std::get_if<int>(&e))
        {
            return double(*value);
        }
        return 0.0;
    }
    Vector3 ReadVector3() override
    {
        const Entry& e = Next();
        const Vector3* value = std::get_if<Vector3>(&e);
        return value != nullptr ? *value : Vector3(0.0f, 0.0f, 0.0f);
    }
    // A key reads as its text, as an argument list reads it.
    std::wstring ReadString() override
    {
        const Entry& e = Next();
        if (const Key* key = std::get_if<Key>(&e))
        {
            return key->text;
        }
        const std::wstring* value = std::get_if<std::wstring>(&e);
        return value != nullptr ? *value : std::wstring();
    }
    int FindFlag(const wchar_t* name) const override
    {
        for (std::size_t i = 0; i < entries.size(); ++i)
        {
            const Key* key = std::get_if<Key>(&entries[i]);
            if (key != nullptr && key->text == name)
            {
                return int(i) + 1;
            }
        }
        return -1;
    }

    // False: texts are written as values whatever they read (a channel name equal to a key).
    bool expectKey = true;
    std::vector<Entry> entries;
    int position = 0;

private:
    const Entry& Next()
    {
        if (position < 0 || position >= int(entries.size()))
        {
            throw std::out_of_range("read past the values");
        }
        return entries[std::size_t(position++)];
    }
};

} // namespace HairTestSupport
