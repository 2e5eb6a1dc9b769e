// Basic definitions shared by every layer of the in-house Alembic library: smart pointers, fixed-size integers and
// the exception macro.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Alembic/Util/Exception.h"

namespace Alembic
{
namespace Util
{
using std::dynamic_pointer_cast;
using std::enable_shared_from_this;
using std::shared_ptr;
using std::static_pointer_cast;
using std::unique_ptr;
using std::weak_ptr;

typedef std::uint8_t uint8_t;
typedef std::int8_t int8_t;
typedef std::uint16_t uint16_t;
typedef std::int16_t int16_t;
typedef std::uint32_t uint32_t;
typedef std::int32_t int32_t;
typedef std::uint64_t uint64_t;
typedef std::int64_t int64_t;
typedef unsigned char byte_t;

} // namespace Util
} // namespace Alembic

// Throws an Alembic::Util::Exception whose message is built with stream insertion: ABC_THROW("bad " << n).
#define ABC_THROW(TEXT)                                                                                                \
    do                                                                                                                 \
    {                                                                                                                  \
        std::ostringstream abcThrowStream_;                                                                            \
        abcThrowStream_ << TEXT;                                                                                       \
        throw ::Alembic::Util::Exception(abcThrowStream_.str());                                                       \
    } while (0)
