// A writer onto a narrow output stream that it does not own.
#pragma once

#include "NativeTools/BaseWriter.h"

#include <ostream>

namespace Zantiv::Log
{

class StreamWriter : public BaseWriter
{
public:
    /// Null means standard output. The stream must outlive the writer.
    explicit StreamWriter(std::ostream* stream = nullptr);

    /// Writes the message as UTF-8, then a line end and a flush unless the message ends with a line feed. An
    /// empty message gives an empty line.
    void WriteLocked(const Record& record) override;

private:
    std::ostream* stream_;
};

} // namespace Zantiv::Log
