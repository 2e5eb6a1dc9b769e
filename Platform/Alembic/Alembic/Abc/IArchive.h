// An Alembic archive open for reading.
#pragma once

#include "Alembic/Abc/Base.h"

namespace Alembic
{
namespace Abc
{

class IObject;

class IArchive : public Base
{
public:
    // An invalid archive.
    IArchive() = default;

    // Opens fileName with a back end's ReadArchive. Failures (missing, damaged or unsupported files) follow the
    // policy: thrown as Util::Exception, or an invalid archive whose error log says why.
    template <class ARCHIVE_CTOR>
    IArchive(const ARCHIVE_CTOR& ctor, const std::string& fileName,
             ErrorHandler::Policy policy = ErrorHandler::kThrowPolicy)
        : Base(policy)
    {
        ALEMBIC_ABC_SAFE_CALL_BEGIN("IArchive::IArchive()");
        archive_ = ctor(fileName);
        ALEMBIC_ABC_SAFE_CALL_END_RESET();
    }

    IArchive(const AbcA::ArchiveReaderPtr& ptr, WrapExistingFlag = kWrapExisting,
             ErrorHandler::Policy policy = ErrorHandler::kThrowPolicy)
        : Base(policy)
        , archive_(ptr)
    {
    }

    std::string getName() const;
    // The root object; an invalid object when the archive is invalid.
    IObject getTop() const;
    uint32_t getNumTimeSamplings() const;
    // Null for a bad index under the no-op policies.
    TimeSamplingPtr getTimeSampling(uint32_t index) const;
    index_t getMaxNumSamplesForTimeSamplingIndex(uint32_t index) const;
    // The writing library's version number (10808 for 1.8.8); -1 when invalid.
    int32_t getArchiveVersion() const;

    AbcA::ArchiveReaderPtr getPtr() const { return archive_; }
    void reset() { archive_.reset(); }
    bool valid() const { return errorHandler_.valid() && archive_ != nullptr; }
    explicit operator bool() const { return valid(); }

private:
    AbcA::ArchiveReaderPtr archive_;
};

} // namespace Abc
} // namespace Alembic
