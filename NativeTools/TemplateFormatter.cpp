// Template formatter.
#include "NativeTools/TemplateFormatter.h"

#include "NativeTools/LogContext.h"
#include "NativeTools/ScratchText.h"
#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"

#include <charconv>
#include <cstring>
#include <cwctype>
#include <fmt/format.h>
#include <fmt/xchar.h>
#include <iterator>
#include <vector>

namespace Zantiv::Log
{

const wchar_t* const TemplateFormatter::DefaultErrorTemplate =
    L"[{level:{0}}] [t {ticks:8}] [thread][memory][function][this][context][fileline]error: {message}";
const wchar_t* const TemplateFormatter::DefaultWarningTemplate =
    L"[{level:{0}}] [t {ticks:8}] [thread][memory][function][this][context][fileline]warning: {message}";
const wchar_t* const TemplateFormatter::DefaultInfoTemplate =
    L"[{level:{0}}] [t {ticks:8}] [thread][memory][function][this][context]{message}";
const wchar_t* const TemplateFormatter::DefaultVerboseTemplate =
    L"[{level:{0}}] [t {ticks:8}] [thread][memory][function][this][context]{message}";

namespace
{

/// A run of literal text followed by at most one field of a numbered template.
struct LayoutSegment
{
    /// The run, in the layout's literals (escaped braces resolved).
    std::size_t literalBegin = 0;
    std::size_t literalEnd = 0;
    /// The field as written ("{2:8}") when fmt lays it out; empty for none or for a field written directly.
    std::wstring field;
    /// A field written directly: no format, or only a width given as digits or as argument 0 ("{1:{0}}").
    bool direct = false;
    unsigned argument = 0;
    unsigned width = 0;
    bool widthFromArgumentZero = false;
};

} // namespace

/// A template with its sections settled and its placeholder names replaced by their argument positions, which fmt
/// finds without comparing names: the same text, laid out faster. The numbered text is also cut into segments, so that
/// only fields with a format go through fmt and the rest is copied.
struct TemplateFormatter::Layout
{
    std::wstring source;
    std::wstring text;
    bool showsDate = false;
    bool showsProcess = false;
    /// Empty when fmt lays the text out as a whole (see CutIntoSegments).
    std::vector<LayoutSegment> segments;
    std::wstring literals;
};

namespace
{

/// The placeholders in the order of the arguments Apply passes; argument 0 is the level's field width.
constexpr const wchar_t* PlaceholderNames[] = {L"level",   L"ticks",   L"thread",   L"process",  L"memory",
                                               L"file",    L"line",    L"fileline", L"function", L"this",
                                               L"context", L"message", L"datetime"};
constexpr unsigned SectionCount = 6;
constexpr std::int32_t LevelCount = 7;
/// The argument positions holding text (the others hold numbers).
constexpr bool TextArguments[] = {false, true, false, true, false, false, true,
                                  false, true, true,  true, true,  true,  true};
static_assert(std::size(TextArguments) == std::size(PlaceholderNames) + 1);

/// The template with every placeholder {name} or {name:format} written as {position} or {position:format}. A template
/// that numbers its fields automatically ("{}", "{:8}") is returned unchanged, since fmt refuses to mix automatic
/// and given positions; so are unknown names (fmt reports them as before).
std::wstring NumberPlaceholders(const std::wstring& text)
{
    std::wstring numbered;
    numbered.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        numbered += text[i];
        if (text[i] != L'{')
        {
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == L'{')
        {
            numbered += text[++i];
            continue;
        }
        if (i + 1 < text.size() && (text[i + 1] == L'}' || text[i + 1] == L':'))
        {
            return text;
        }
        std::size_t end = i + 1;
        while (end < text.size() && (std::iswalnum(text[end]) || text[end] == L'_'))
        {
            ++end;
        }
        if (end >= text.size() || (text[end] != L'}' && text[end] != L':'))
        {
            continue;
        }
        const std::wstring_view name(text.data() + i + 1, end - i - 1);
        for (std::size_t position = 0; position < std::size(PlaceholderNames); ++position)
        {
            if (name == PlaceholderNames[position])
            {
                numbered += std::to_wstring(position + 1);
                i = end - 1;
                break;
            }
        }
    }
    return numbered;
}

/// The end of the field opening at text[open]: the index of its closing brace, after the position digits and a
/// format whose nested fields close first; npos for a field that is not numbered or does not close.
std::size_t FindNumberedFieldEnd(const std::wstring& text, std::size_t open, unsigned& argument)
{
    std::size_t i = open + 1;
    argument = 0;
    while (i < text.size() && text[i] >= L'0' && text[i] <= L'9' && argument < 100)
    {
        argument = argument * 10 + unsigned(text[i] - L'0');
        ++i;
    }
    if (i == open + 1 || i >= text.size() || (text[i] != L'}' && text[i] != L':'))
    {
        return std::wstring::npos;
    }
    for (int depth = 0; i < text.size(); ++i)
    {
        if (text[i] == L'{')
        {
            ++depth;
        }
        else if (text[i] == L'}' && depth-- == 0)
        {
            return i;
        }
    }
    return std::wstring::npos;
}

/// Whether a field's format (from the colon on, or empty) is one written directly rather than by fmt: none, or a
/// width alone, as one to four digits not starting with 0 (a leading 0 asks for zero padding) or as "{0}". Sets the
/// segment's width. Only known arguments qualify, so fmt still reports the others.
bool ParseDirectFormat(std::wstring_view format, LayoutSegment& segment)
{
    if (segment.argument >= std::size(TextArguments))
    {
        return false;
    }
    if (format.empty())
    {
        return true;
    }
    if (format == L":{0}")
    {
        segment.widthFromArgumentZero = true;
        return true;
    }
    if (format.size() < 2 || format.size() > 5 || format[1] == L'0')
    {
        return false;
    }
    unsigned width = 0;
    for (const wchar_t digit : format.substr(1))
    {
        if (digit < L'0' || digit > L'9')
        {
            return false;
        }
        width = width * 10 + unsigned(digit - L'0');
    }
    segment.width = width;
    return true;
}

/// Cuts a numbered template into segments. False, with segments left empty, for text the segments do not express the
/// way fmt reads it (automatic or unknown fields, a stray brace): fmt then lays it out, or reports it, as a whole.
bool CutIntoSegments(const std::wstring& text, std::vector<LayoutSegment>& segments, std::wstring& literals)
{
    LayoutSegment segment;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const bool escaped = i + 1 < text.size() && text[i + 1] == text[i];
        if ((text[i] == L'{' || text[i] == L'}') && escaped)
        {
            literals += text[++i];
            continue;
        }
        if (text[i] == L'}')
        {
            segments.clear();
            return false;
        }
        if (text[i] != L'{')
        {
            literals += text[i];
            continue;
        }
        unsigned argument = 0;
        const std::size_t end = FindNumberedFieldEnd(text, i, argument);
        if (end == std::wstring::npos)
        {
            segments.clear();
            return false;
        }
        segment.literalEnd = literals.size();
        const std::size_t formatBegin = i + 1 + std::to_wstring(argument).size();
        segment.argument = argument;
        segment.direct = ParseDirectFormat(std::wstring_view(text).substr(formatBegin, end - formatBegin), segment);
        segment.field = segment.direct ? std::wstring() : text.substr(i, end + 1 - i);
        segments.push_back(std::move(segment));
        segment = LayoutSegment();
        segment.literalBegin = literals.size();
        i = end;
    }
    segment.literalEnd = literals.size();
    segments.push_back(std::move(segment));
    return true;
}

struct Section
{
    std::wstring marker;
    std::wstring replacement;
};

/// The section markers and their expansions, built once per process.
const Section* Sections()
{
    static const Section sections[6] = {
        {L"[fileline]", L"{fileline}: "},  {L"[thread]", L"[tid {thread:6}] "}, {L"[memory]", L"[M {memory:8}] "},
        {L"[function]", L"[{function}] "}, {L"[this]", L"[this {this}] "},      {L"[context]", L"[{context}] "},
    };
    return sections;
}

/// ShortenFunctionName appended to out.
void AppendShortenedFunctionName(std::wstring& out, const char* function)
{
    if (function == nullptr)
    {
        return;
    }
    std::string_view name(function);
    name = name.substr(0, name.find('('));
    // The compiler's full name starts with the return type: keep what follows the last blank outside template
    // brackets.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i)
    {
        if (name[i] == '<')
            ++depth;
        else if (name[i] == '>' && depth > 0)
            --depth;
        else if (name[i] == ' ' && depth == 0)
            start = i + 1;
    }
    name = name.substr(start);
    const std::size_t last = name.rfind(':');
    if (last != std::string_view::npos && last >= 2)
    {
        const std::size_t previous = name.rfind(':', last - 2);
        if (previous != std::string_view::npos)
        {
            name = name.substr(previous + 1);
        }
    }
    AppendWideString(out, name);
}

/// The level's name, widened once per process; levelIndex is 0 to 6.
std::wstring_view GetWideLevelName(std::int32_t levelIndex)
{
    static const std::wstring* const names = []
    {
        auto* made = new std::wstring[LevelCount];
        for (std::int32_t i = 0; i < LevelCount; ++i)
        {
            made[i] = ToWideString(std::string_view(GetLevelName(static_cast<Level>(i))));
        }
        return made;
    }();
    return names[levelIndex];
}

/// Appends text padded with blanks on the right to width characters, as fmt lays out text with a width.
void AppendPaddedText(fmt::wmemory_buffer& out, std::wstring_view text, unsigned width)
{
    out.append(text.data(), text.data() + text.size());
    for (std::size_t n = text.size(); n < width; ++n)
    {
        out.push_back(L' ');
    }
}

/// Appends a number in decimal padded with blanks on the left to width characters, as fmt lays out a number with a
/// width (a minus sign counts towards it).
void AppendPaddedNumber(fmt::wmemory_buffer& out, long long value, unsigned width)
{
    char digits[24];
    const std::size_t size = std::size_t(std::to_chars(std::begin(digits), std::end(digits), value).ptr - digits);
    for (std::size_t n = size; n < width; ++n)
    {
        out.push_back(L' ');
    }
    for (std::size_t n = 0; n < size; ++n)
    {
        out.push_back(wchar_t(digits[n]));
    }
}

/// The thread's text in the lines: "main" for the main thread, else its id.
std::wstring_view FormatThreadText(std::uint32_t threadId, std::uint32_t mainThread, wchar_t (&buffer)[16])
{
    if (threadId == mainThread)
    {
        return L"main";
    }
    const auto written = fmt::format_to_n(buffer, std::size(buffer), L"{}", threadId);
    return std::wstring_view(buffer, written.size);
}

} // namespace

TemplateFormatter::TemplateFormatter(const wchar_t* templateText)
{
    SetTemplates(templateText, templateText, templateText, templateText);
}

TemplateFormatter::TemplateFormatter(std::string_view templateText)
{
    const std::wstring wide = ToWideString(templateText);
    SetTemplates(wide.c_str(), wide.c_str(), wide.c_str(), wide.c_str());
}

TemplateFormatter::TemplateFormatter(std::string_view error, std::string_view warning, std::string_view info,
                                     std::string_view verbose)
{
    const std::wstring e = ToWideString(error), w = ToWideString(warning), i = ToWideString(info),
                       v = ToWideString(verbose);
    SetTemplates(e.c_str(), w.c_str(), i.c_str(), v.c_str());
}

TemplateFormatter::TemplateFormatter(const wchar_t* error, const wchar_t* warning, const wchar_t* info,
                                     const wchar_t* verbose)
{
    SetTemplates(error, warning, info, verbose);
}

void TemplateFormatter::SetTemplates(const wchar_t* error, const wchar_t* warning, const wchar_t* info,
                                     const wchar_t* verbose)
{
    templates[static_cast<int>(Level::Error)] = error != nullptr ? error : DefaultErrorTemplate;
    templates[static_cast<int>(Level::Warning)] = warning != nullptr ? warning : DefaultWarningTemplate;
    templates[static_cast<int>(Level::Info)] = info != nullptr ? info : DefaultInfoTemplate;
    templates[static_cast<int>(Level::Verbose)] = verbose != nullptr ? verbose : DefaultVerboseTemplate;
    seenOtherThread = false;
}

std::wstring TemplateFormatter::ShortenFunctionName(const char* function)
{
    std::wstring shortened;
    AppendShortenedFunctionName(shortened, function);
    return shortened;
}

void TemplateFormatter::Apply(Record& record)
{
    if (record.message.empty() || record.message == L"\n")
    {
        return;
    }
    const auto levelIndex = static_cast<std::int32_t>(record.level);
    if (levelIndex < 0 || levelIndex > 6 || templates[levelIndex].empty())
    {
        // No layout for this level: the message stays readable as it is.
        return;
    }
    const std::uint32_t mainThread = GetMainThreadId();
    if (record.threadId != mainThread)
    {
        seenOtherThread = true;
    }

    // Short-lived texts live in the thread's spare storage or on the stack, and the line replaces the message in
    // the message's own storage: a steady stream of trace lines (no file, no object) allocates nothing.
    const std::wstring_view level = GetWideLevelName(levelIndex);
    const std::wstring file =
        record.location.file != nullptr ? ToWideString(std::string_view(record.location.file)) : std::wstring();
    const std::wstring fileline =
        record.location.file != nullptr ? fmt::format(L"{}({})", file, record.location.line) : std::wstring();
    ScratchText<wchar_t> function;
    AppendShortenedFunctionName(function.Text(), record.location.function);
    const std::wstring self = record.context != NoContext() ? fmt::format(L"[{:8p}]", record.context) : std::wstring();
    const std::wstring_view context = PeekThreadContext();
    wchar_t threadBuffer[16];
    const std::wstring_view thread = FormatThreadText(record.threadId, mainThread, threadBuffer);

    const bool conditions[SectionCount] = {!fileline.empty(),        seenOtherThread, record.memory > 0,
                                           !function.Text().empty(), !self.empty(),   !context.empty()};
    unsigned shown = 0;
    for (unsigned i = 0; i < SectionCount; ++i)
    {
        shown |= conditions[i] ? 1u << i : 0u;
    }
    const std::shared_ptr<const Layout> layout = GetLayout(levelIndex, shown);

    const unsigned levelWidth = 7;
    const unsigned ticks = static_cast<unsigned>(record.ticks);
    // The date and the process id cost a time-zone look-up and a system call: made only for a template using them.
    const std::wstring datetime = layout->showsDate ? record.time.Format(L"%Y-%m-%d %H:%M:%S") : std::wstring();
    const unsigned process = layout->showsProcess ? GetProcessId() : 0u;
    const unsigned memory = record.memory;
    const int line = record.location.line;
    const std::wstring_view functionText = function.Text();
    const std::wstring_view message = record.message;
    const auto arguments = fmt::make_wformat_args(
        levelWidth, fmt::arg(L"level", level), fmt::arg(L"ticks", ticks), fmt::arg(L"thread", thread),
        fmt::arg(L"process", process), fmt::arg(L"memory", memory), fmt::arg(L"file", file), fmt::arg(L"line", line),
        fmt::arg(L"fileline", fileline), fmt::arg(L"function", functionText), fmt::arg(L"this", self),
        fmt::arg(L"context", context), fmt::arg(L"message", message), fmt::arg(L"datetime", datetime));
    const std::wstring_view texts[std::size(TextArguments)] = {
        {}, level, {}, thread, {}, {}, file, {}, fileline, functionText, self, context, message, datetime};
    const long long numbers[std::size(TextArguments)] = {levelWidth, 0, ticks, 0, process, memory, 0, line};
    // Laid out straight into a buffer on the stack through the buffer entry point fmt's own wide functions use:
    // the public ones either return a new string or grow their output one call per unit.
    fmt::wmemory_buffer laidOut;
    if (layout->segments.empty())
    {
        fmt::detail::vformat_to(laidOut, fmt::wstring_view(layout->text), fmt::wformat_args(arguments));
    }
    for (const LayoutSegment& segment : layout->segments)
    {
        const wchar_t* literals = layout->literals.data();
        laidOut.append(literals + segment.literalBegin, literals + segment.literalEnd);
        if (!segment.field.empty())
        {
            fmt::detail::vformat_to(laidOut, fmt::wstring_view(segment.field), fmt::wformat_args(arguments));
        }
        else if (segment.direct)
        {
            const unsigned width = segment.widthFromArgumentZero ? levelWidth : segment.width;
            if (TextArguments[segment.argument])
            {
                AppendPaddedText(laidOut, texts[segment.argument], width);
            }
            else
            {
                AppendPaddedNumber(laidOut, numbers[segment.argument], width);
            }
        }
    }
    record.message.assign(laidOut.data(), laidOut.size());
}

std::shared_ptr<const TemplateFormatter::Layout> TemplateFormatter::GetLayout(std::int32_t levelIndex,
                                                                              unsigned shownSections)
{
    const std::wstring& source = templates[levelIndex];
    const std::lock_guard<std::mutex> lock(layoutsMutex_);
    if (!layouts_)
    {
        layouts_ = std::make_unique<std::shared_ptr<const Layout>[]>(std::size_t(LevelCount) << SectionCount);
    }
    std::shared_ptr<const Layout>& slot = layouts_[(std::size_t(levelIndex) << SectionCount) | shownSections];
    if (slot && slot->source == source)
    {
        return slot;
    }
    auto layout = std::make_shared<Layout>();
    layout->source = source;
    std::wstring text = source;
    const Section* sections = Sections();
    for (unsigned i = 0; i < SectionCount; ++i)
    {
        if (text.find(sections[i].marker) != std::wstring::npos)
        {
            const bool shown = (shownSections & (1u << i)) != 0;
            text = ReplaceAll_(text, sections[i].marker, shown ? sections[i].replacement : std::wstring());
        }
    }
    layout->showsDate = text.find(L"{datetime") != std::wstring::npos;
    layout->showsProcess = text.find(L"{process") != std::wstring::npos;
    layout->text = NumberPlaceholders(text);
    CutIntoSegments(layout->text, layout->segments, layout->literals);
    slot = std::move(layout);
    return slot;
}

std::shared_ptr<TemplateFormatter> MakeApplicationFormatter(std::wstring_view name)
{
    const std::wstring base(name);
    const std::wstring error = base + L" Error: [context]{message}";
    const std::wstring warning = base + L" Warning: [context]{message}";
    const std::wstring info = base + L": [context]{message}";
    return std::make_shared<TemplateFormatter>(error.c_str(), warning.c_str(), info.c_str(), info.c_str());
}

} // namespace Zantiv::Log
