// Test helper: installs a quiet assertion manager for the length of a test and gives access to its reports.
#pragma once

#include "NativeTools/AssertManager.h"
#include "NativeTools/Logger.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Zantiv::Testing
{

/// While alive, failed checks go to a manager of its own that logs nothing and calls no callback.
class CheckRecorder
{
public:
    CheckRecorder()
        : logger_(Log::Level::None)
        , manager_(&logger_, nullptr)
        , slot_(AssertManager::Instance())
        , previous_(*slot_)
    {
        manager_.stackDepth = 0;
        *slot_ = &manager_;
    }

    ~CheckRecorder() { *slot_ = previous_; }

    CheckRecorder(const CheckRecorder&) = delete;
    CheckRecorder& operator=(const CheckRecorder&) = delete;

    /// Reports so far, repeats included.
    std::uint32_t Count() const { return manager_.GetFailureCount(); }

    /// The condition texts of the stored (distinct) failures, oldest first.
    std::vector<std::string> Conditions() const
    {
        std::vector<std::string> conditions;
        for (std::uint32_t i = 0; i < manager_.GetStoredCount(); ++i)
        {
            const AssertFailure* failure = manager_.GetFailure(i);
            conditions.emplace_back(failure->condition ? failure->condition.get() : "");
        }
        return conditions;
    }

    std::string LastCondition() const
    {
        const AssertFailure* failure = manager_.GetLastFailure();
        return failure != nullptr && failure->condition ? failure->condition.get() : "";
    }

    std::string LastMessage() const
    {
        const AssertFailure* failure = manager_.GetLastFailure();
        return failure != nullptr && failure->message ? failure->message.get() : "";
    }

private:
    Log::Logger logger_;
    AssertManager manager_;
    AssertManager** slot_;
    AssertManager* previous_;
};

} // namespace Zantiv::Testing
