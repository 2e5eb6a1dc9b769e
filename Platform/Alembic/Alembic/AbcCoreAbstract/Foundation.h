// Common definitions of the abstract Alembic layer: sample indices, times and the utility types.
#pragma once

#include "Alembic/Util/All.h"

namespace Alembic
{
namespace AbcCoreAbstract
{

namespace Util = ::Alembic::Util;

// Index of a sample; signed so that "before the first sample" can be expressed.
typedef Util::int64_t index_t;
// Time in seconds.
typedef Util::float64_t chrono_t;

using Util::Dimensions;
using Util::PlainOldDataType;

} // namespace AbcCoreAbstract
} // namespace Alembic
