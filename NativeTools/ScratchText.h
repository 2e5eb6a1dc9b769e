// Per-thread spare text storage for code that builds a short text every time it runs (log lines): a borrower gets
// the storage an earlier borrower on the same thread gave back, so a steady stream of lines allocates nothing.
#pragma once

#include <string>

namespace Zantiv
{

/// Lives on the stack of the code that fills Text(). Borrowers on one thread may nest; each has its own string.
/// Char is char or wchar_t.
template <class Char>
class ScratchText
{
public:
    /// An empty text, with the storage of a string given back earlier on this thread when one is kept. Never
    /// throws.
    ScratchText() noexcept;
    /// Gives the storage back for the thread's next borrower: a thread keeps a few strings of at most 64 Ki
    /// characters; larger ones, and any given back while the thread ends, are freed.
    ~ScratchText();

    ScratchText(const ScratchText&) = delete;
    ScratchText& operator=(const ScratchText&) = delete;

    std::basic_string<Char>& Text() { return text_; }

private:
    std::basic_string<Char> text_;
};

extern template class ScratchText<char>;
extern template class ScratchText<wchar_t>;

} // namespace Zantiv
