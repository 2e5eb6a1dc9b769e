// What every Abc wrapper has: an error handler following its policy.
#pragma once

#include "Alembic/Abc/Argument.h"

namespace Alembic
{
namespace Abc
{

class Base
{
public:
    ErrorHandler& getErrorHandler() const { return errorHandler_; }
    ErrorHandler::Policy getErrorHandlerPolicy() const { return errorHandler_.getPolicy(); }

protected:
    Base() = default;
    explicit Base(ErrorHandler::Policy policy)
        : errorHandler_(policy)
    {
    }

    mutable ErrorHandler errorHandler_;
};

// The policy of a wrapper, for children created from it.
inline ErrorHandler::Policy GetErrorHandlerPolicy(const Base& b)
{
    return b.getErrorHandlerPolicy();
}

} // namespace Abc
} // namespace Alembic
