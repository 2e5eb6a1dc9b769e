// The single exception type of the Alembic library: every layer reports bad files, bad arguments and I/O failures
// by throwing it (wrappers may turn it into an invalid object, see Abc/ErrorHandler.h).
#pragma once

#include <stdexcept>
#include <string>

namespace Alembic
{
namespace Util
{

class Exception : public std::exception
{
public:
    Exception() noexcept = default;
    explicit Exception(const std::string& what)
        : what_(what)
    {
    }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    std::string what_;
};

} // namespace Util
} // namespace Alembic
