// Optional constructor arguments of the Abc wrappers: an error policy, metadata, a time sampling (by index or
// value), a matching strictness or a sparse flag, in any order.
#pragma once

#include "Alembic/Abc/ErrorHandler.h"

namespace Alembic
{
namespace Abc
{

// The arguments gathered from a wrapper constructor's Argument list.
class Arguments
{
public:
    explicit Arguments(ErrorHandler::Policy policy = ErrorHandler::kThrowPolicy)
        : policy_(policy)
    {
    }

    void setErrorHandlerPolicy(ErrorHandler::Policy p) { policy_ = p; }
    void setMetaData(const MetaData& md) { metaData_ = md; }
    void setTimeSamplingIndex(uint32_t i)
    {
        timeSamplingIndex_ = i;
        hasTimeSamplingIndex_ = true;
    }
    void setTimeSampling(const TimeSamplingPtr& ts) { timeSampling_ = ts; }
    void setSchemaInterpMatching(SchemaInterpMatching m) { matching_ = m; }
    void setSparse(SparseFlag s) { sparse_ = s; }

    ErrorHandler::Policy getErrorHandlerPolicy() const { return policy_; }
    const MetaData& getMetaData() const { return metaData_; }
    uint32_t getTimeSamplingIndex() const { return timeSamplingIndex_; }
    bool hasTimeSamplingIndex() const { return hasTimeSamplingIndex_; }
    const TimeSamplingPtr& getTimeSampling() const { return timeSampling_; }
    SchemaInterpMatching getSchemaInterpMatching() const { return matching_; }
    bool isSparse() const { return sparse_ == kSparse; }

private:
    ErrorHandler::Policy policy_;
    MetaData metaData_;
    uint32_t timeSamplingIndex_ = 0;
    bool hasTimeSamplingIndex_ = false;
    TimeSamplingPtr timeSampling_;
    SchemaInterpMatching matching_ = kStrictMatching;
    SparseFlag sparse_ = kFull;
};

// One optional argument.
class Argument
{
public:
    Argument()
        : kind_(kNone)
    {
    }
    Argument(ErrorHandler::Policy policy)
        : kind_(kPolicy)
        , policy_(policy)
    {
    }
    Argument(uint32_t timeSamplingIndex)
        : kind_(kTimeSamplingIndex)
        , index_(timeSamplingIndex)
    {
    }
    Argument(const MetaData& metaData)
        : kind_(kMetaData)
        , metaData_(metaData)
    {
    }
    Argument(const TimeSamplingPtr& timeSampling)
        : kind_(kTimeSampling)
        , timeSampling_(timeSampling)
    {
    }
    Argument(SchemaInterpMatching matching)
        : kind_(kMatching)
        , matching_(matching)
    {
    }
    Argument(SparseFlag sparse)
        : kind_(kSparse)
        , sparse_(sparse)
    {
    }

    void setInto(Arguments& args) const
    {
        switch (kind_)
        {
        case kPolicy:
            args.setErrorHandlerPolicy(policy_);
            break;
        case kTimeSamplingIndex:
            args.setTimeSamplingIndex(index_);
            break;
        case kMetaData:
            args.setMetaData(metaData_);
            break;
        case kTimeSampling:
            args.setTimeSampling(timeSampling_);
            break;
        case kMatching:
            args.setSchemaInterpMatching(matching_);
            break;
        case kSparse:
            args.setSparse(sparse_);
            break;
        case kNone:
            break;
        }
    }

    // Kept when an argument list is forwarded to a schema, which takes everything but object metadata.
    bool isMetaData() const { return kind_ == kMetaData; }

private:
    enum Kind
    {
        kNone,
        kPolicy,
        kTimeSamplingIndex,
        kMetaData,
        kTimeSampling,
        kMatching,
        kSparse
    };
    Kind kind_;
    ErrorHandler::Policy policy_ = ErrorHandler::kThrowPolicy;
    uint32_t index_ = 0;
    MetaData metaData_;
    TimeSamplingPtr timeSampling_;
    SchemaInterpMatching matching_ = kStrictMatching;
    SparseFlag sparse_ = kFull;
};

// Gathers up to four arguments over a starting policy.
inline Arguments GetArguments(ErrorHandler::Policy parentPolicy, const Argument& a0 = Argument(),
                              const Argument& a1 = Argument(), const Argument& a2 = Argument(),
                              const Argument& a3 = Argument())
{
    Arguments args(parentPolicy);
    a0.setInto(args);
    a1.setInto(args);
    a2.setInto(args);
    a3.setInto(args);
    return args;
}

// The time-sampling index the arguments ask for: a given sampling is added to the archive (or found there), else
// the given index, else 0. Throws Util::Exception when the archive refuses the sampling.
inline uint32_t GetTimeSamplingIndex(const Arguments& args, const AbcA::ArchiveWriterPtr& archive)
{
    if (args.getTimeSampling())
    {
        return archive->addTimeSampling(*args.getTimeSampling());
    }
    return args.getTimeSamplingIndex();
}

} // namespace Abc
} // namespace Alembic
