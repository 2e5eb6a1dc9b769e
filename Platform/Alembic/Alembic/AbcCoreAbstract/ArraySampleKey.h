// Identifies the contents of an array sample: its byte count, value type and digest.
#pragma once

#include "Alembic/AbcCoreAbstract/Foundation.h"

namespace Alembic
{
namespace AbcCoreAbstract
{

// Compares and orders sample contents by four fields without looking at the values themselves, so
// that equal samples can be found by key.
struct ArraySampleKey
{
    Util::uint64_t numBytes = 0;
    PlainOldDataType origPOD = Util::kUnknownPOD;
    PlainOldDataType readPOD = Util::kUnknownPOD;
    Util::Digest digest;

    bool operator==(const ArraySampleKey& o) const
    {
        return numBytes == o.numBytes && origPOD == o.origPOD && readPOD == o.readPOD && digest == o.digest;
    }
    bool operator!=(const ArraySampleKey& o) const { return !(*this == o); }
    // Compares the same fields as operator==, so two keys are equivalent in an ordered container
    // exactly when they are equal. Size decides first: 12 bytes sort before 16 whatever the
    // digests.
    bool operator<(const ArraySampleKey& o) const
    {
        if (numBytes != o.numBytes)
        {
            return numBytes < o.numBytes;
        }
        if (origPOD != o.origPOD)
        {
            return origPOD < o.origPOD;
        }
        if (readPOD != o.readPOD)
        {
            return readPOD < o.readPOD;
        }
        return digest < o.digest;
    }
};

} // namespace AbcCoreAbstract
} // namespace Alembic
