// An Alembic archive open for writing. The file is finished (and moved into place) by close, or when the archive
// and every object and property written into it have been released.
#pragma once

#include "Alembic/Abc/BaseArchive.h"

namespace Alembic
{
namespace Abc
{

class OArchive : public BaseArchiveT<AbcA::ArchiveWriterPtr>
{
public:
    // An invalid archive.
    OArchive() = default;

    // Creates fileName with a back end's WriteArchive. Arguments: the error policy (default throw) and the archive
    // metadata; "_ai_AlembicVersion" is added unless the metadata holds it. Failures follow the policy (an invalid
    // archive under the no-op policies).
    template <class ARCHIVE_CTOR>
    OArchive(const ARCHIVE_CTOR& ctor, const std::string& fileName, const Argument& a0 = Argument(),
             const Argument& a1 = Argument())
    {
        const Arguments args = GetArguments(ErrorHandler::kThrowPolicy, a0, a1);
        errorHandler_.setPolicy(args.getErrorHandlerPolicy());
        ALEMBIC_ABC_SAFE_CALL_BEGIN("OArchive::OArchive()");
        archive_ = ctor(fileName, WithLibraryVersion(args.getMetaData()));
        ALEMBIC_ABC_SAFE_CALL_END_RESET();
    }

    OArchive(const AbcA::ArchiveWriterPtr& ptr, WrapExistingFlag = kWrapExisting,
             ErrorHandler::Policy policy = ErrorHandler::kThrowPolicy)
        : BaseArchiveT(ptr, policy)
    {
    }

    // Adds a time sampling (or finds an equal one) and returns its index; 0 on failure under the no-op policies.
    uint32_t addTimeSampling(const TimeSampling& ts);
    void setMaxNumSamplesForTimeSamplingIndex(uint32_t index, index_t maxNumSamples);

    int8_t getCompressionHint() const { return archive_ ? archive_->getCompressionHint() : -1; }
    void setCompressionHint(int8_t hint)
    {
        if (archive_)
        {
            archive_->setCompressionHint(hint);
        }
    }

    // Finishes the file and moves it into place, so that a failure is reported: every object and property written
    // into the archive must have been released, and this must be the archive's only copy. The archive is invalid
    // afterwards. Failures (something still held, the last writes or the move failing, the target then untouched)
    // follow the policy.
    void close();

    // The metadata with "_ai_AlembicVersion" added when it is absent.
    static MetaData WithLibraryVersion(const MetaData& md);
};

} // namespace Abc
} // namespace Alembic
