// What the archives share, reading or writing: the name, the top object, the time samplings with their sample
// counts, the back-end pointer and validity.
#pragma once

#include "Alembic/Abc/Base.h"
#include "Alembic/Abc/WrapperTraits.h"

namespace Alembic
{
namespace Abc
{

template <class ARCHIVE_PTR>
class BaseArchiveT : public Base
{
public:
    typedef WrapperTraits<ARCHIVE_PTR> traits_type;
    typedef typename traits_type::object_type object_type;

    std::string getName() const { return archive_ ? archive_->getName() : std::string(); }
    // The root object; an invalid object when the archive is invalid.
    object_type getTop() const
    {
        ALEMBIC_ABC_SAFE_CALL_BEGIN(context("getTop()"));
        if (archive_)
        {
            return object_type(archive_->getTop(), kWrapExisting, getErrorHandlerPolicy());
        }
        ALEMBIC_ABC_SAFE_CALL_END();
        return object_type();
    }
    uint32_t getNumTimeSamplings() const
    {
        return archive_ ? static_cast<uint32_t>(archive_->getNumTimeSamplings()) : 0;
    }
    // Null for a bad index under the no-op policies.
    TimeSamplingPtr getTimeSampling(uint32_t index) const
    {
        ALEMBIC_ABC_SAFE_CALL_BEGIN(context("getTimeSampling()"));
        if (archive_)
        {
            return archive_->getTimeSampling(index);
        }
        ALEMBIC_ABC_SAFE_CALL_END();
        return TimeSamplingPtr();
    }
    // 0 for a bad index under the no-op policies.
    index_t getMaxNumSamplesForTimeSamplingIndex(uint32_t index) const
    {
        ALEMBIC_ABC_SAFE_CALL_BEGIN(context("getMaxNumSamplesForTimeSamplingIndex()"));
        if (archive_)
        {
            return archive_->getMaxNumSamplesForTimeSamplingIndex(index);
        }
        ALEMBIC_ABC_SAFE_CALL_END();
        return 0;
    }

    ARCHIVE_PTR getPtr() const { return archive_; }
    // Releases this wrapper's reference (a file being written is finished once nothing else refers to it).
    void reset() { archive_.reset(); }
    bool valid() const { return errorHandler_.valid() && archive_ != nullptr; }
    explicit operator bool() const { return valid(); }

protected:
    BaseArchiveT() = default;
    BaseArchiveT(const ARCHIVE_PTR& ptr, ErrorHandler::Policy policy)
        : Base(policy)
        , archive_(ptr)
    {
    }

    static std::string context(const std::string& method) { return WrapperContext<ARCHIVE_PTR>(method); }

    ARCHIVE_PTR archive_;
};

} // namespace Abc
} // namespace Alembic
