// Scoped division-by-zero trap control.
#include "NativeTools/FloatingPointExceptionsScope.h"

#include "NativeTools/SystemTools.h"

namespace Zantiv
{

namespace
{
std::mutex s_floatingPointMutex;
}

FloatingPointExceptionsScope::FloatingPointExceptionsScope(bool enable)
    : mutex_(&s_floatingPointMutex)
{
    if (enable != GetFloatingPointExceptionsEnabled())
    {
        mutex_->lock();
        ownsLock_ = true;
    }
    EnableFloatingPointExceptions(enable);
}

FloatingPointExceptionsScope::~FloatingPointExceptionsScope()
{
    EnableFloatingPointExceptions(GetFloatingPointExceptionsEnabled());
    if (ownsLock_)
    {
        mutex_->unlock();
    }
}

} // namespace Zantiv
