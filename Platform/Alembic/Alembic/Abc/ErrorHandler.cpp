/*
 * Both call operators build one message, led by the context when it is not empty, and pass it to
 * handle, which throws or logs by policy.
 */
#include "Alembic/Abc/ErrorHandler.h"

#include <iostream>

namespace Alembic
{
namespace Abc
{

void ErrorHandler::handle(const std::string& message)
{
    if (policy_ == kThrowPolicy)
    {
        // Throwing leaves the log, and so valid(), unchanged.
        throw Util::Exception(message);
    }
    if (!errorLog_.empty())
    {
        errorLog_ += '\n';
    }
    // Non-empty text here makes valid() false until clear() empties the log.
    errorLog_ += message;
    if (policy_ == kNoisyNoopPolicy)
    {
        std::cerr << message << std::endl;
    }
}

void ErrorHandler::operator()(const std::exception& exc, const std::string& context)
{
    handle(context.empty() ? std::string(exc.what()) : context + "\nERROR: EXCEPTION:\n" + exc.what());
}

void ErrorHandler::operator()(UnknownExceptionFlag, const std::string& context)
{
    handle(context.empty() ? std::string("ERROR: UNKNOWN EXCEPTION") : context + "\nERROR: UNKNOWN EXCEPTION");
}

} // namespace Abc
} // namespace Alembic
