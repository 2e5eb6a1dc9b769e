// The per-thread pools of spare text storage.
#include "NativeTools/ScratchText.h"

#include <cstddef>
#include <utility>

namespace Zantiv
{

namespace
{

constexpr int SpareTextCount = 8;
constexpr std::size_t MaxSpareTextCapacity = 64 * 1024;

/// Set when the thread's pools are destroyed (the thread is ending); a trivially destructible flag, so it is
/// still readable by whatever the thread's other exit handlers log afterwards.
thread_local bool t_spareTextsGone = false;

template <class Char>
struct SpareTexts
{
    ~SpareTexts() { t_spareTextsGone = true; }

    std::basic_string<Char> texts[SpareTextCount];
    int count = 0;
};

template <class Char>
SpareTexts<Char>& GetSpareTexts()
{
    thread_local SpareTexts<Char> spares;
    return spares;
}

} // namespace

template <class Char>
ScratchText<Char>::ScratchText() noexcept
{
    if (t_spareTextsGone)
    {
        return;
    }
    SpareTexts<Char>& spares = GetSpareTexts<Char>();
    if (spares.count > 0)
    {
        text_ = std::move(spares.texts[--spares.count]);
        text_.clear();
    }
}

template <class Char>
ScratchText<Char>::~ScratchText()
{
    if (t_spareTextsGone || text_.capacity() > MaxSpareTextCapacity)
    {
        return;
    }
    SpareTexts<Char>& spares = GetSpareTexts<Char>();
    if (spares.count < SpareTextCount)
    {
        spares.texts[spares.count++] = std::move(text_);
    }
}

template class ScratchText<char>;
template class ScratchText<wchar_t>;

} // namespace Zantiv
