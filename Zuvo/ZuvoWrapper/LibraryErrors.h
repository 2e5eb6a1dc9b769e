// How a failure inside the solver library reaches the client layer as an exception: the library lets no exception
// out of its entry points but logs the failure at Error through its log callback and returns its failure value. A
// scope of this kind collects the Error records the library logs on the calling thread while the scope lives, so
// that the client layer can raise the library's own text after the entry returns.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Zantiv::Zuvo
{

class LibraryErrorScope
{
public:
    LibraryErrorScope()
        : previous_(Current())
    {
        Current() = this;
    }
    ~LibraryErrorScope() { Current() = previous_; }
    LibraryErrorScope(const LibraryErrorScope&) = delete;
    LibraryErrorScope& operator=(const LibraryErrorScope&) = delete;

    /// Hands one record of the solver library's log to the innermost scope of this thread (nothing when there is
    /// none or the level is not Error). The client's log callback calls it for every record; never throws.
    static void Note(int level, const char* text) noexcept
    {
        LibraryErrorScope* scope = Current();
        if (scope == nullptr || level != ErrorLevel)
        {
            return;
        }
        try
        {
            scope->text_ = text != nullptr ? text : "";
            scope->failed_ = true;
        }
        catch (...)
        {
            scope->failed_ = true;
        }
    }

    /// Whether the library logged an error since the scope began; its last error text.
    bool Failed() const { return failed_; }
    const std::string& GetText() const { return text_; }

    /// Throws std::runtime_error with the last error text (fallback when the library logged none) when the
    /// library logged an error or when failed is set.
    void ThrowIfFailed(bool failed, std::string_view fallback) const
    {
        if (failed_)
        {
            throw std::runtime_error(text_.empty() ? std::string(fallback) : text_);
        }
        if (failed)
        {
            throw std::runtime_error(std::string(fallback));
        }
    }
    void ThrowIfFailed(std::string_view fallback) const { ThrowIfFailed(false, fallback); }

private:
    static constexpr int ErrorLevel = 2;

    static LibraryErrorScope*& Current()
    {
        thread_local LibraryErrorScope* scope = nullptr;
        return scope;
    }

    LibraryErrorScope* previous_;
    std::string text_;
    bool failed_ = false;
};

} // namespace Zantiv::Zuvo
