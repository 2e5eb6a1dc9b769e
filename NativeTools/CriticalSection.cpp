// Shared recursive lock.
#include "NativeTools/CriticalSection.h"

#include "NativeTools/SystemTools.h"

namespace Zantiv
{

CriticalSection::CriticalSection()
    : section_(std::make_shared<std::recursive_mutex>())
{
}

void CriticalSection::Lock()
{
    section_->lock();
    ownerThreadId_ = GetThreadId();
    locked_ = true;
}

void CriticalSection::Unlock()
{
    locked_ = false;
    section_->unlock();
}

} // namespace Zantiv
