// Assertion reporting.
#include "NativeTools/AssertManager.h"

#include "NativeTools/GlobalLogger.h"
#include "NativeTools/Logger.h"
#include "NativeTools/SystemDebugWriter.h"
#include "NativeTools/SystemTools.h"
#include "NativeTools/TemplateFormatter.h"

#include <cstdio>
#include <cstring>
#include <fmt/format.h>

namespace Zantiv
{

namespace
{

/// The first hit of each distinct failure asks for a debugger break; on from the start, never turned off.
const bool s_breakOnFirstHit = true;

std::shared_ptr<const char> CopyText(const char* text)
{
    if (text == nullptr || *text == '\0')
    {
        return nullptr;
    }
    const std::size_t length = std::strlen(text);
    std::shared_ptr<char> copy(new char[length + 1], std::default_delete<char[]>());
    std::memcpy(copy.get(), text, length + 1);
    return copy;
}

bool SameText(const std::shared_ptr<const char>& a, const std::shared_ptr<const char>& b)
{
    const char* x = a ? a.get() : "";
    const char* y = b ? b.get() : "";
    return std::strcmp(x, y) == 0;
}

bool SameFailure(const AssertFailure& a, const AssertFailure& b)
{
    return a.location.file == b.location.file && a.location.line == b.location.line &&
           SameText(a.condition, b.condition) && SameText(a.message, b.message);
}

} // namespace

AssertManager::AssertManager(Log::ILogger* managerLogger, AssertCallback managerCallback)
    : logger(managerLogger)
    , callback(managerCallback)
{
    if (logger == nullptr)
    {
        Log::ILogger* current = Log::GetLogger();
        logger = current == Log::GetDefaultLogger() ? GetAssertLogger() : current;
    }
}

AssertManager** AssertManager::Instance()
{
    static AssertManager* pointer = new AssertManager(nullptr, PrintFailure);
    return &pointer;
}

void AssertManager::OnAssertFailed(AssertManager* manager, const Log::Location& location, const char* condition,
                                   const char* message)
{
    if (manager == nullptr)
    {
        return;
    }
    AssertFailure failure;
    failure.location = location;
    failure.hitCount = 1;
    failure.condition = CopyText(condition);
    failure.message = CopyText(message);
    manager->Report(std::move(failure));
}

const AssertFailure* AssertManager::GetLastFailure() const
{
    const std::uint32_t stored = storedCount_.load();
    return stored == 0 ? nullptr : &failures_[stored - 1];
}

const AssertFailure* AssertManager::GetFailure(std::uint32_t index) const
{
    return index < storedCount_.load() ? &failures_[index] : nullptr;
}

void AssertManager::Clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    totalCount_ = 0;
    storedCount_ = 0;
}

void AssertManager::Report(AssertFailure failure)
{
    std::lock_guard<std::mutex> lock(mutex_);
    ++totalCount_;

    AssertFailure* slot = nullptr;
    const std::uint32_t stored = storedCount_.load();
    for (std::uint32_t i = 0; i < stored; ++i)
    {
        if (SameFailure(failures_[i], failure))
        {
            slot = &failures_[i];
            ++slot->hitCount;
            break;
        }
    }
    if (slot == nullptr)
    {
        if (stored == 10)
        {
            for (int i = 0; i < 9; ++i)
            {
                failures_[i] = std::move(failures_[i + 1]);
            }
            slot = &failures_[9];
        }
        else
        {
            slot = &failures_[stored];
            storedCount_ = stored + 1;
        }
        *slot = std::move(failure);
    }

    const std::int32_t hits = slot->hitCount;
    if (hits > 9)
    {
        return;
    }
    Log::ILogger* target = logger != nullptr ? logger : Log::GetLogger();
    const bool onMainThread = callback != nullptr && GetThreadId() == GetMainThreadId();

    if (target != nullptr || onMainThread)
    {
        std::string text = "Assert failed";
        if (hits > 1)
        {
            text += fmt::format(" ({})", hits);
        }
        if (slot->condition)
        {
            text += ": ";
            text += slot->condition.get();
            if (slot->message)
            {
                text += ", ";
                text += slot->message.get();
            }
        }
        else if (slot->message)
        {
            text += ": ";
            text += slot->message.get();
        }

        if (target != nullptr && target->threshold >= Log::Level::Error)
        {
            std::string logged = text;
            if (hits == 1 && stackDepth != 0)
            {
                const std::string stack = GetStackTrace(stackDepth);
                if (!stack.empty())
                {
                    logged += "\nStack trace:\n";
                    logged += stack;
                }
            }
            try
            {
                target->Log(Log::Level::Error, std::string_view(logged), slot->location, Log::NoContext());
            }
            catch (...)
            {
                // A failing logger must not turn a reported check into an exception at the check site.
            }
        }
        if (onMainThread)
        {
            try
            {
                callback(*slot, text.c_str());
            }
            catch (...)
            {
            }
        }
    }
    if (hits == 1 && s_breakOnFirstHit)
    {
        BreakIntoDebugger();
    }
}

std::string FailureToText(const AssertFailure& failure, const char* kind)
{
    if (failure.location.file == nullptr && failure.location.function == nullptr)
    {
        return {};
    }
    return fmt::format("{}({}): {}: ", failure.location.fullFile != nullptr ? failure.location.fullFile : "",
                       failure.location.line, kind != nullptr ? kind : "error");
}

void PrintFailure(const AssertFailure& failure, const char* text)
{
    const std::string line = FailureToText(failure, nullptr) + (text != nullptr ? text : "") + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

Log::ILogger* GetAssertLogger()
{
    static Log::Logger* logger = []
    {
        auto* made = new Log::Logger(Log::Level::Info);
        made->modifiers.push_back(
            std::make_shared<Log::TemplateFormatter>(std::string_view("[fileline]error: {message}")));
        made->writers.push_back(std::make_shared<Log::SystemDebugWriter>());
        return made;
    }();
    return logger;
}

} // namespace Zantiv
