// IValueWriter: a sink of keyed values (numbers, texts, vectors) through which recorded edits write their
// sections; implementations store them in host argument lists, in text or in float arrays.
#pragma once

#include "Private/Hair/HairRecords.h"

namespace Zantiv
{
namespace Hirsuvel
{

class IValueWriter
{
public:
    virtual void Write(double value) = 0;
    // A zero-terminated wide text (keys are written this way too).
    virtual void Write(const wchar_t* text) = 0;
    virtual void Write(const Vector3& value) = 0;
    virtual void Write(int value) = 0;

protected:
    IValueWriter() = default;
    IValueWriter(const IValueWriter&) = default;
    IValueWriter& operator=(const IValueWriter&) = default;
    ~IValueWriter() = default;
};

} // namespace Hirsuvel
} // namespace Zantiv
