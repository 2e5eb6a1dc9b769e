// An Alembic archive open for reading.
#pragma once

#include "Alembic/Abc/BaseArchive.h"

namespace Alembic
{
namespace Abc
{

class IArchive : public BaseArchiveT<AbcA::ArchiveReaderPtr>
{
public:
    // An invalid archive.
    IArchive() = default;

    // Opens fileName with a back end's ReadArchive. Failures (missing, damaged or unsupported files) follow the
    // policy: thrown as Util::Exception, or an invalid archive whose error log says why.
    template <class ARCHIVE_CTOR>
    IArchive(const ARCHIVE_CTOR& ctor, const std::string& fileName,
             ErrorHandler::Policy policy = ErrorHandler::kThrowPolicy)
        : BaseArchiveT(AbcA::ArchiveReaderPtr(), policy)
    {
        ALEMBIC_ABC_SAFE_CALL_BEGIN("IArchive::IArchive()");
        archive_ = ctor(fileName);
        ALEMBIC_ABC_SAFE_CALL_END_RESET();
    }

    IArchive(const AbcA::ArchiveReaderPtr& ptr, WrapExistingFlag = kWrapExisting,
             ErrorHandler::Policy policy = ErrorHandler::kThrowPolicy)
        : BaseArchiveT(ptr, policy)
    {
    }

    // The writing library's version number (10808 for 1.8.8); -1 when invalid.
    int32_t getArchiveVersion() const { return archive_ ? archive_->getArchiveVersion() : -1; }
};

} // namespace Abc
} // namespace Alembic
