// A 128-bit hash value: the key of a sample's contents and the hash of properties and objects.
#pragma once

#include <cstring>
#include <string>

#include "Alembic/Util/Foundation.h"

namespace Alembic
{
namespace Util
{

struct Digest
{
    union
    {
        uint8_t d[16];
        uint64_t words[2];
    };

    Digest()
    {
        words[0] = 0;
        words[1] = 0;
    }
    Digest(uint64_t h1, uint64_t h2)
    {
        words[0] = h1;
        words[1] = h2;
    }

    // Lower-case hexadecimal of the 16 bytes in file order.
    std::string str() const
    {
        static const char kHex[] = "0123456789abcdef";
        std::string s;
        for (int i = 0; i < 16; ++i)
        {
            s += kHex[d[i] >> 4];
            s += kHex[d[i] & 15];
        }
        return s;
    }

    bool operator==(const Digest& o) const { return words[0] == o.words[0] && words[1] == o.words[1]; }
    bool operator!=(const Digest& o) const { return !(*this == o); }
    bool operator<(const Digest& o) const
    {
        return words[0] < o.words[0] || (words[0] == o.words[0] && words[1] < o.words[1]);
    }
};

} // namespace Util
} // namespace Alembic
