// The error policy of every Abc wrapper: throw, or record the error and leave the wrapper invalid (quietly or with a
// message on standard error).
#pragma once

#include <exception>
#include <string>

#include "Alembic/Abc/Foundation.h"

namespace Alembic
{
namespace Abc
{

class ErrorHandler
{
public:
    enum Policy
    {
        kQuietNoopPolicy,
        kNoisyNoopPolicy,
        kThrowPolicy
    };

    enum UnknownExceptionFlag
    {
        kUnknownException
    };

    ErrorHandler()
        : policy_(kThrowPolicy)
    {
    }
    explicit ErrorHandler(Policy policy)
        : policy_(policy)
    {
    }

    // Handles an error raised in context: rethrows it as Util::Exception under the throw policy, else records it
    // (and prints it under the noisy policy).
    void operator()(const std::exception& exc, const std::string& context = std::string());
    void operator()(UnknownExceptionFlag, const std::string& context = std::string());

    Policy getPolicy() const { return policy_; }
    void setPolicy(Policy policy) { policy_ = policy; }

    // What has been recorded; empty while no error happened.
    const std::string& getErrorLog() const { return errorLog_; }
    bool valid() const { return errorLog_.empty(); }
    void clear() { errorLog_.clear(); }

private:
    void handle(const std::string& message);

    Policy policy_;
    std::string errorLog_;
};

// Opens a block whose exceptions are handed to this->getErrorHandler(). CONTEXT (a text naming the call) is only
// evaluated when an error is handled.
#define ALEMBIC_ABC_SAFE_CALL_BEGIN(CONTEXT)                                                                           \
    do                                                                                                                 \
    {                                                                                                                  \
        auto abcErrorContext_ = [&]() -> std::string { return CONTEXT; };                                              \
        try                                                                                                            \
        {

// Closes the block; errors are handed to the error handler.
#define ALEMBIC_ABC_SAFE_CALL_END()                                                                                    \
    }                                                                                                                  \
    catch (const std::exception& exc)                                                                                  \
    {                                                                                                                  \
        this->getErrorHandler()(exc, abcErrorContext_());                                                              \
    }                                                                                                                  \
    catch (...)                                                                                                        \
    {                                                                                                                  \
        this->getErrorHandler()(::Alembic::Abc::ErrorHandler::kUnknownException, abcErrorContext_());                  \
    }                                                                                                                  \
    }                                                                                                                  \
    while (0)

// Closes the block; errors are handed to the error handler and the wrapper is reset (left invalid).
#define ALEMBIC_ABC_SAFE_CALL_END_RESET()                                                                              \
    }                                                                                                                  \
    catch (const std::exception& exc)                                                                                  \
    {                                                                                                                  \
        this->reset();                                                                                                 \
        this->getErrorHandler()(exc, abcErrorContext_());                                                              \
    }                                                                                                                  \
    catch (...)                                                                                                        \
    {                                                                                                                  \
        this->reset();                                                                                                 \
        this->getErrorHandler()(::Alembic::Abc::ErrorHandler::kUnknownException, abcErrorContext_());                  \
    }                                                                                                                  \
    }                                                                                                                  \
    while (0)

} // namespace Abc
} // namespace Alembic
