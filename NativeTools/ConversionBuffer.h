// A zero-terminated text for a string view, for the C and system functions that need one. The text is borrowed
// when the caller hands over something already terminated (a C string or a std::basic_string) and copied otherwise.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

namespace Zantiv
{

/// Holds a zero-terminated copy of a view, or borrows a text that is known to be terminated.
/// A view is always copied (except an empty one): nothing past the view is ever read.
/// Movable, not copyable. Allocation failure surfaces as std::bad_alloc.
template <class Char>
class BasicConversionBuffer
{
public:
    /// Empty text, not owning.
    BasicConversionBuffer() noexcept = default;

    /// Copies the view and adds a terminating zero; an empty view gives the shared empty text.
    explicit BasicConversionBuffer(std::basic_string_view<Char> text)
    {
        if (text.empty())
        {
            return;
        }
        Char* copy = new Char[text.size() + 1];
        std::char_traits<Char>::copy(copy, text.data(), text.size());
        copy[text.size()] = Char(0);
        owning_ = true;
        text_ = copy;
    }

    /// Borrows a zero-terminated text; null gives the empty text.
    explicit BasicConversionBuffer(const Char* terminated) noexcept
        : text_(terminated != nullptr ? terminated : EmptyText())
    {
    }

    /// Borrows the string's own terminated storage; the string must outlive the buffer.
    explicit BasicConversionBuffer(const std::basic_string<Char>& text) noexcept
        : text_(text.c_str())
    {
    }

    BasicConversionBuffer(const BasicConversionBuffer&) = delete;
    BasicConversionBuffer& operator=(const BasicConversionBuffer&) = delete;

    BasicConversionBuffer(BasicConversionBuffer&& other) noexcept
        : owning_(other.owning_)
        , text_(other.text_)
    {
        other.owning_ = false;
        other.text_ = EmptyText();
    }

    /// Takes the source's text and flag, leaving the source empty; frees what this buffer owned.
    BasicConversionBuffer& operator=(BasicConversionBuffer&& other) noexcept
    {
        if (this != &other)
        {
            const bool wasOwning = owning_;
            const Char* old = text_;
            owning_ = other.owning_;
            text_ = other.text_;
            other.owning_ = false;
            other.text_ = EmptyText();
            if (wasOwning)
            {
                delete[] old;
            }
        }
        return *this;
    }

    ~BasicConversionBuffer()
    {
        if (owning_)
        {
            delete[] text_;
        }
    }

    /// The zero-terminated text, never null.
    const Char* Get() const noexcept { return text_; }
    operator const Char*() const noexcept { return text_; }

    /// True when the buffer holds its own copy.
    bool IsOwning() const noexcept { return owning_; }

private:
    static const Char* EmptyText() noexcept
    {
        static const Char empty[1] = {Char(0)};
        return empty;
    }

    bool owning_ = false;
    const Char* text_ = EmptyText();
};

using ConversionBuffer = BasicConversionBuffer<char>;
using WideConversionBuffer = BasicConversionBuffer<wchar_t>;

} // namespace Zantiv
