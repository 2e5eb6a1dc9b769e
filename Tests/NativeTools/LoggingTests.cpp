// Levels, locations, loggers, aggregators, thread contexts, formatters, writers and the current logger.
#include "LogTestSupport.h"

#include "NativeTools/ErrorCounter.h"
#include "NativeTools/FileWriter.h"
#include "NativeTools/Log.h"
#include "NativeTools/LogCallbackRecord.h"
#include "NativeTools/PrefixFormatter.h"
#include "NativeTools/StreamWriter.h"
#include "NativeTools/StringTools.h"
#include "NativeTools/SystemDebugWriter.h"
#include "NativeTools/SystemTools.h"
#include "NativeTools/TemplateFormatter.h"
#include "Tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>
#include <vector>

namespace LoggingTests
{

using namespace Zantiv;
using namespace Zantiv::Log;
using TestSupport::CaptureWriter;

namespace
{

const char* const KnownFunction = "bool Zantiv::Geometry::Box<N, T>::intersects(const Zantiv::Geometry::Box<N, T>&) "
                                  "const [with int N = 3; T = float]";

Record MakeRecord(Level level, const wchar_t* message, std::uint32_t threadId = GetMainThreadId())
{
    Record record;
    record.level = level;
    record.message = message;
    record.ticks = 42;
    record.threadId = threadId;
    record.memory = 1234;
    record.location.file = "/Geometry/Native/Box.h";
    record.location.function = KnownFunction;
    record.location.line = 77;
    record.context = NoContext();
    return record;
}

std::string ReadFile(const std::wstring& path)
{
    std::ifstream file(ToNarrowString(path), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

TEST(LogLevel, NamesAndParsing)
{
    EXPECT_STREQ(GetLevelName(Level::Undefined), "Undefined");
    EXPECT_STREQ(GetLevelName(Level::Warning), "Warning");
    EXPECT_STREQ(GetLevelName(Level::Debug), "Debug");
    struct Case
    {
        const char* text;
        Level level;
    };
    const Case cases[] = {{"", Level::Undefined},       {"d", Level::Debug},      {"ERROR", Level::Error},
                          {"Errors", Level::Undefined}, {"warn", Level::Warning}, {"W", Level::Warning},
                          {"VERBOSE", Level::Verbose},  {"info", Level::Info},    {"Informational", Level::Undefined},
                          {"n", Level::None},           {"x", Level::Undefined}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(ParseLevel(c.text), c.level) << c.text;
    }
}

TEST(LogLocation, BuildRootIsCutFromAbsolutePathsOnly)
{
    EXPECT_STREQ(Location::ShownPath("/root/src/a.cpp", 9), "/a.cpp");
    EXPECT_STREQ(Location::ShownPath("/root/src", 9), "/root/src"); // exactly L characters
    EXPECT_STREQ(Location::ShownPath("relative/path/a.cpp", 9), "relative/path/a.cpp");
    EXPECT_STREQ(Location::ShownPath("C:\\root\\src\\a.cpp", 7), "\\src\\a.cpp");
    EXPECT_STREQ(Location::ShownPath("\\\\server\\x.cpp", 2), "server\\x.cpp");
    EXPECT_EQ(Location::ShownPath(nullptr, 3), nullptr);

    const Location here = ZANTIV_LOCATION;
    EXPECT_STREQ(here.fullFile, __FILE__);
    EXPECT_STREQ(here.file, "/Tests/NativeTools/LoggingTests.cpp");
    EXPECT_EQ(here.line, __LINE__ - 3);
    EXPECT_NE(std::string(here.function).find("TestBody"), std::string::npos);
    const Location empty;
    EXPECT_EQ(empty.file, nullptr);
    EXPECT_EQ(empty.line, 0);
}

TEST(Logger, ThresholdsModifiersAndWriters)
{
    for (Level bad : {Level::Undefined, static_cast<Level>(-3)})
    {
        Logger logger(bad);
        EXPECT_EQ(logger.threshold, Level::Info);
    }
    Logger logger(Level::Warning);
    auto writer = std::make_shared<CaptureWriter>();
    logger.modifiers.push_back(std::make_shared<PrefixFormatter>("1:"));
    logger.modifiers.push_back(std::make_shared<PrefixFormatter>("2:"));
    logger.writers.push_back(writer);
    logger.Log(Level::Info, "dropped", Location(), NoContext());
    logger.Log(Level::Warning, "equal passes", Location(), NoContext());
    logger.Log(Level::Error, L"wide", Location(), NoContext());
    ASSERT_EQ(writer->messages.size(), 2u);
    EXPECT_EQ(writer->messages[0], L"2:1:equal passes");
    EXPECT_EQ(writer->messages[1], L"2:1:wide");

    Record record = MakeRecord(Level::Error, L"m");
    logger.Write(record);
    EXPECT_EQ(record.message, L"2:1:m"); // the record keeps the rewritten message

    Logger copy = logger;
    copy.Log(Level::Error, "shared", Location(), NoContext());
    EXPECT_EQ(writer->messages.back(), L"2:1:shared");
}

TEST(Logger, RecordsCarryTimeThreadMemoryAndTicks)
{
    Logger logger(Level::Debug);
    struct Keep : IWriter
    {
        void Write(const Record& r) override { record = r; }
        Record record;
    };
    auto keep = std::make_shared<Keep>();
    logger.writers.push_back(keep);
    Sleep(5);
    int object = 0;
    logger.Log(Level::Debug, "x", ZANTIV_LOCATION, &object);
    EXPECT_GE(keep->record.ticks, 4);
    EXPECT_EQ(keep->record.threadId, GetThreadId());
    EXPECT_GT(keep->record.memory, 0u);
    EXPECT_EQ(keep->record.context, &object);
    EXPECT_FALSE(keep->record.time.IsEmpty());
    EXPECT_EQ(keep->record.location.line, __LINE__ - 6);

    const Record empty;
    EXPECT_EQ(empty.level, Level::Undefined);
    EXPECT_TRUE(empty.message.empty());
    EXPECT_TRUE(empty.time.IsEmpty());
}

TEST(LoggerAggregator, EachChildStartsFromTheReceivedMessage)
{
    Logger first(Level::Debug), second(Level::Debug);
    first.AddTemplateFormatter("A<{message}>");
    second.AddTemplateFormatter("B<{message}>");
    auto firstWriter = std::make_shared<CaptureWriter>();
    auto secondWriter = std::make_shared<CaptureWriter>();
    first.writers.push_back(firstWriter);
    second.writers.push_back(secondWriter);

    LoggerAggregator aggregator(&first, nullptr, &second, nullptr, nullptr);
    ASSERT_EQ(aggregator.children.size(), 2u);
    EXPECT_EQ(aggregator.children[0].get(), &first);
    EXPECT_EQ(aggregator.children[1].get(), &second);
    EXPECT_EQ(aggregator.threshold, Level::Verbose);

    Record record = MakeRecord(Level::Info, L"msg");
    aggregator.Write(record);
    EXPECT_EQ(firstWriter->messages.at(0), L"A<msg>");
    EXPECT_EQ(secondWriter->messages.at(0), L"B<msg>");
    EXPECT_EQ(record.message, L"msg");

    aggregator.Log(Level::Debug, "stopped", Location(), NoContext());
    EXPECT_EQ(firstWriter->messages.size(), 1u);

    aggregator.AddLogger(&first);
    aggregator.Log(Level::Error, "twice", Location(), NoContext());
    EXPECT_EQ(firstWriter->messages.size(), 3u);
}

TEST(LoggerAggregator, LinesOfAnyLengthAndTextComeOutWhole)
{
    // Two children laying out the same message differently, one also writing it to the debugger output; lines
    // long and short, ASCII runs ending on and around 16-unit blocks, and text that looks like placeholders.
    Logger plain(Level::Verbose);
    plain.AddTemplateFormatter("<{message}>");
    auto plainWriter = std::make_shared<CaptureWriter>();
    plain.writers.push_back(plainWriter);
    plain.writers.push_back(std::make_shared<SystemDebugWriter>());
    Logger detailed(Level::Verbose);
    detailed.AddTemplateFormatter("[context][function]{line:04}|{message}|{level}");
    auto detailedWriter = std::make_shared<CaptureWriter>();
    detailed.writers.push_back(detailedWriter);
    LoggerAggregator aggregator(&plain, &detailed);
    const ScopedLogContext context("n\xC5\x93ud");

    const std::string longAscii(70000, 'a');
    const std::wstring longAsciiWide(70000, L'a');
    const struct
    {
        std::string message;
        std::wstring expected;
    } cases[] = {
        {"x", L"x"},
        {std::string(15, 'b') + "\xC3\xA9", std::wstring(15, L'b') + L"\u00E9"},
        {std::string(16, 'b') + "\xC3\xA9" + "c", std::wstring(16, L'b') + L"\u00E9c"},
        {std::string(17, 'b') + "\xC3\xA9", std::wstring(17, L'b') + L"\u00E9"},
        {"\xC3\xA9" + std::string(40, 'd'), L"\u00E9" + std::wstring(40, L'd')},
        {longAscii + "\xF0\x9F\x98\x80", longAsciiWide + L"\U0001F600"},
        {"y", L"y"},
        {"{message} {{}} {0} {} {:>9} }{", L"{message} {{}} {0} {} {:>9} }{"},
        {longAscii, longAsciiWide},
        {"z", L"z"},
    };
    const Location location("/Tools/Tool.cpp", "void Zantiv::Tools::Tool::Run(int)", 7);
    for (const auto& c : cases)
    {
        testing::internal::CaptureStderr();
        aggregator.Log(Level::Info, c.message, location, NoContext());
        const std::string written = testing::internal::GetCapturedStderr();
        ASSERT_EQ(plainWriter->messages.size(), detailedWriter->messages.size());
        EXPECT_TRUE(plainWriter->messages.back() == L"<" + c.expected + L">") << c.message.substr(0, 40);
        EXPECT_TRUE(detailedWriter->messages.back() == L"[n\u0153ud] [Tool::Run] 0007|" + c.expected + L"|Info")
            << c.message.substr(0, 40);
        EXPECT_TRUE(written == "<" + c.message + ">\n") << c.message.substr(0, 40);
    }
}

TEST(LogContext, EachThreadSeesOnlyItsOwnNames)
{
    EXPECT_EQ(GetThreadContext(), L"");
    ScopedLogContext outer("hairShape1");
    {
        ScopedLogContext inner("clump\xC3\xA9");
        EXPECT_EQ(GetThreadContext(), L"clump\u00E9");
        std::wstring seenByOther = L"unset";
        std::thread other(
            [&]
            {
                ScopedLogContext mine("worker");
                seenByOther = GetThreadContext();
            });
        other.join();
        EXPECT_EQ(seenByOther, L"worker");
        std::thread fresh([&] { seenByOther = GetThreadContext(); });
        fresh.join();
        EXPECT_EQ(seenByOther, L"");
        EXPECT_EQ(GetThreadContextStack().size(), 2u);
    }
    EXPECT_EQ(GetThreadContext(), L"hairShape1");
}

TEST(TemplateFormatter, DefaultTemplatesLayOutRecords)
{
    TemplateFormatter formatter;
    Record error = MakeRecord(Level::Error, L"boom {not a placeholder}");
    formatter.Apply(error);
    EXPECT_EQ(error.message, L"[Error  ] [t       42] [M     1234] [Box<N, T>::intersects] "
                             L"/Geometry/Native/Box.h(77): error: boom {not a placeholder}");

    Record warning = MakeRecord(Level::Warning, L"careful");
    warning.memory = 0;
    warning.location.file = nullptr;
    formatter.Apply(warning);
    EXPECT_EQ(warning.message, L"[Warning] [t       42] [Box<N, T>::intersects] warning: careful");

    Record info = MakeRecord(Level::Info, L"note");
    info.location.function = "main";
    info.context = nullptr;
    formatter.Apply(info);
    EXPECT_EQ(info.message, L"[Info   ] [t       42] [M     1234] [main] [this [     0x0]] note");

    Record verbose = MakeRecord(Level::Verbose, L"detail");
    verbose.location.function = nullptr;
    ScopedLogContext context("node1");
    formatter.Apply(verbose);
    EXPECT_EQ(verbose.message, L"[Verbose] [t       42] [M     1234] [node1] detail");
}

TEST(TemplateFormatter, ThreadSectionAppearsOnceAnotherThreadLogged)
{
    TemplateFormatter formatter(L"[thread]{message}");
    Record main = MakeRecord(Level::Info, L"a");
    formatter.Apply(main);
    EXPECT_EQ(main.message, L"a");

    Record other = MakeRecord(Level::Info, L"b", 4242);
    formatter.Apply(other);
    EXPECT_EQ(other.message, L"[tid 4242  ] b");
    Record mainAgain = MakeRecord(Level::Info, L"c");
    formatter.Apply(mainAgain);
    EXPECT_EQ(mainAgain.message, L"[tid main  ] c");

    formatter.SetTemplates(L"[thread]{message}", nullptr, nullptr, nullptr);
    EXPECT_FALSE(formatter.seenOtherThread);
    Record error = MakeRecord(Level::Error, L"d");
    formatter.Apply(error);
    EXPECT_EQ(error.message, L"d");
}

TEST(TemplateFormatter, NamedValuesAndEdgeCases)
{
    TemplateFormatter formatter(std::string_view("{level}|{line}|{file}|{process}|{datetime}|{message}"));
    Record record = MakeRecord(Level::Warning, L"m");
    record.time = DateTime(2019, 5, 7, 13, 45, 0, DateTimeKind::Utc);
    formatter.Apply(record);
    EXPECT_EQ(record.message,
              L"Warning|77|/Geometry/Native/Box.h|" + std::to_wstring(GetProcessId()) + L"|2019-05-07 13:45:00|m");

    for (const wchar_t* untouched : {L"", L"\n"})
    {
        Record r = MakeRecord(Level::Error, untouched);
        formatter.Apply(r);
        EXPECT_EQ(r.message, untouched);
    }
    Record twoLines = MakeRecord(Level::Error, L"\n\n");
    formatter.Apply(twoLines);
    EXPECT_EQ(twoLines.message, L"Error|77|/Geometry/Native/Box.h|" + std::to_wstring(GetProcessId()) + L"||\n\n");

    // Levels without a template keep their message.
    for (Level level : {Level::Debug, Level::None, Level::Undefined})
    {
        Record r = MakeRecord(level, L"kept");
        formatter.Apply(r);
        EXPECT_EQ(r.message, L"kept");
    }

    TemplateFormatter broken(std::string_view("{nosuchname} {message}"));
    Record r = MakeRecord(Level::Error, L"x");
    EXPECT_THROW(broken.Apply(r), fmt::format_error);
    Logger logger(Level::Info);
    logger.modifiers.push_back(std::make_shared<TemplateFormatter>(std::string_view("{nosuchname}")));
    EXPECT_THROW(logger.Log(Level::Error, "x", Location(), NoContext()), fmt::format_error);
}

TEST(TemplateFormatter, LayoutsFollowTheirTemplateAndTheSectionsEachRecordShows)
{
    TemplateFormatter formatter(std::string_view("{{message}} {message:>4}|{line:03}|{{{level}}}"));
    const auto apply = [&](Record record)
    {
        formatter.Apply(record);
        return record.message;
    };
    EXPECT_EQ(apply(MakeRecord(Level::Info, L"ab")), L"{message}   ab|077|{Info}");

    const struct
    {
        const wchar_t* layout;
        std::uint32_t memory;
        const wchar_t* expected;
    } cases[] = {
        // A template changed in place is laid out again.
        {L"<{message}>", 1234, L"<ab>"},
        // Automatic fields keep their meaning: argument 0 is the width of the level's field.
        {L"{}|{message}", 1234, L"7|ab"},
        {L"{level:{0}}|{level}", 1234, L"Info   |Info"},
        // One template, records showing and hiding a section in turn.
        {L"[memory]{message}", 1234, L"[M     1234] ab"},
        {L"[memory]{message}", 0, L"ab"},
        {L"[memory]{message}", 99, L"[M       99] ab"},
        // Escaped braces next to fields, fields with and without a format, no fields at all.
        {L"}}{message}{{", 1234, L"}ab{"},
        {L"{{{message}}}", 1234, L"{ab}"},
        {L"{line}{ticks:>5}{message:*^6}", 1234, L"77   42**ab**"},
        {L"x{level:{0}}y", 1234, L"xInfo   y"},
        {L"no fields }} {{", 1234, L"no fields } {"},
        {L"{function}:{fileline}|{memory}|{file}", 1234,
         L"Box<N, T>::intersects:/Geometry/Native/Box.h(77)|1234|/Geometry/Native/Box.h"},
    };
    for (const auto& c : cases)
    {
        formatter.templates[static_cast<int>(Level::Info)] = c.layout;
        Record record = MakeRecord(Level::Info, L"ab");
        record.memory = c.memory;
        EXPECT_EQ(apply(record), c.expected) << c.layout;
    }
    // Other levels keep their own template.
    EXPECT_EQ(apply(MakeRecord(Level::Error, L"ab")), L"{message}   ab|077|{Error}");
    // Broken templates are reported, and the message is kept.
    for (const wchar_t* broken : {L"a}b{message}", L"{message", L"{line:{0}", L"{message}{99}", L"{line:d}{0:s}"})
    {
        formatter.templates[static_cast<int>(Level::Info)] = broken;
        Record record = MakeRecord(Level::Info, L"ab");
        EXPECT_THROW(formatter.Apply(record), fmt::format_error) << broken;
        EXPECT_EQ(record.message, L"ab") << broken;
    }

    // Records laid out on several threads at once come out whole.
    formatter.templates[static_cast<int>(Level::Info)] = L"[memory]<{message}>";
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0; i < 500; ++i)
                {
                    Record record = MakeRecord(Level::Info, L"x");
                    record.memory = std::uint32_t((i + t) % 2);
                    formatter.Apply(record);
                    wrong += record.message != (record.memory != 0 ? L"[M        1] <x>" : L"<x>");
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

TEST(TemplateFormatter, NumbersAndWidthsLayOutAsFormatted)
{
    TemplateFormatter formatter(
        std::string_view("{line}|{line:4}|{ticks:8}|{memory:3}|{level:{0}}|{0}|{0:{0}}|{thread:6}|{message:1}"));
    const struct
    {
        int line;
        std::int32_t ticks;
        std::uint32_t memory;
        std::uint32_t thread;
        const wchar_t* expected;
    } cases[] = {
        {-5, 0, 0, GetMainThreadId(), L"-5|  -5|       0|  0|Info   |7|      7|main  |ab"},
        {0, -1, 4294967295u, 4242, L"0|   0|4294967295|4294967295|Info   |7|      7|4242  |ab"},
        {std::numeric_limits<int>::min(), std::numeric_limits<std::int32_t>::max(), 123456789u, 1234567,
         L"-2147483648|-2147483648|2147483647|123456789|Info   |7|      7|1234567|ab"},
        {9999, 12345678, 999, 4294967295u, L"9999|9999|12345678|999|Info   |7|      7|4294967295|ab"},
    };
    for (const auto& c : cases)
    {
        Record record = MakeRecord(Level::Info, L"ab", c.thread);
        record.location.line = c.line;
        record.ticks = c.ticks;
        record.memory = c.memory;
        formatter.Apply(record);
        EXPECT_EQ(record.message, c.expected) << c.line;
    }
    // Widths fmt reads otherwise (zero padding, alignment, five digits) keep their meaning.
    formatter.templates[static_cast<int>(Level::Info)] = L"{line:04}|{ticks:<4}|{memory:10000}|{message:12}|";
    Record record = MakeRecord(Level::Info, L"ab");
    record.location.line = -7;
    formatter.Apply(record);
    EXPECT_EQ(record.message, L"-007|42  |" + std::wstring(10000 - 4, L' ') + L"1234|ab          |");
}

TEST(TemplateFormatter, FunctionNamesKeepTheLastTwoComponents)
{
    EXPECT_EQ(TemplateFormatter::ShortenFunctionName("Zantiv::Geometry::Box::intersects"), L"Box::intersects");
    EXPECT_EQ(TemplateFormatter::ShortenFunctionName(KnownFunction), L"Box<N, T>::intersects");
    EXPECT_EQ(TemplateFormatter::ShortenFunctionName("void Foo::Bar(int)"), L"Foo::Bar");
    EXPECT_EQ(TemplateFormatter::ShortenFunctionName("int main()"), L"main");
    EXPECT_EQ(TemplateFormatter::ShortenFunctionName("static void {anonymous}::Helper::Run()"), L"Helper::Run");
    EXPECT_EQ(TemplateFormatter::ShortenFunctionName(nullptr), L"");
}

TEST(TemplateFormatter, ApplicationFormatter)
{
    auto formatter = MakeApplicationFormatter(L"Product");
    ScopedLogContext context("C");
    Record warning = MakeRecord(Level::Warning, L"M");
    formatter->Apply(warning);
    EXPECT_EQ(warning.message, L"Product Warning: [C] M");
    Record error = MakeRecord(Level::Error, L"M");
    formatter->Apply(error);
    EXPECT_EQ(error.message, L"Product Error: [C] M");
    Record info = MakeRecord(Level::Info, L"M");
    formatter->Apply(info);
    EXPECT_EQ(info.message, L"Product: [C] M");
}

TEST(PrefixFormatter, LeavesEmptyAndLineFeedAlone)
{
    PrefixFormatter formatter("p> ");
    for (const wchar_t* untouched : {L"", L"\n"})
    {
        Record r = MakeRecord(Level::Info, untouched);
        formatter.Apply(r);
        EXPECT_EQ(r.message, untouched);
    }
    Record r = MakeRecord(Level::Info, L"\n\n");
    formatter.Apply(r);
    EXPECT_EQ(r.message, L"p> \n\n");
}

TEST(ReplaceAll, InsertedTextIsNotSearchedAgain)
{
    EXPECT_EQ(ReplaceAll_("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(ReplaceAll_(L"x[y]x", L"x", L""), L"[y]");
    EXPECT_EQ(ReplaceAll_("abc", "d", "e"), "abc");
    EXPECT_EQ(ReplaceAll_("abab", "ab", "b"), "bb");

    AssertManager manager(GetAssertLogger(), nullptr);
    manager.stackDepth = 0;
    TestSupport::ScopedAssertManager scoped(&manager);
    try
    {
        ReplaceAll_("abc", "", "x");
        ADD_FAILURE();
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(), "!from.empty()");
    }
    EXPECT_EQ(manager.GetFailureCount(), 1u);
    EXPECT_STREQ(manager.GetLastFailure()->condition.get(), "!from.empty()");
}

TEST(StreamWriter, LineEnds)
{
    std::ostringstream stream;
    StreamWriter writer(&stream);
    writer.Write(MakeRecord(Level::Info, L"one"));
    writer.Write(MakeRecord(Level::Info, L"two\n"));
    writer.Write(MakeRecord(Level::Info, L""));
    writer.Write(MakeRecord(Level::Info, L"\u00E9"));
    EXPECT_EQ(stream.str(), "one\ntwo\n\n\xC3\xA9\n");
}

TEST(FileWriter, HeaderTruncatesThenRecordsAppend)
{
    const Testing::ScratchFolder folder("file-writer");
    const std::wstring path = folder.WideFile("file.log");
    {
        std::ofstream old(ToNarrowString(path));
        old << "old content\n";
    }
    {
        FileWriter writer(path, false, std::string_view("header \xC3\xA9"));
        writer.Write(MakeRecord(Level::Info, L"first"));
        writer.Write(MakeRecord(Level::Info, L"second\n"));
    }
    EXPECT_EQ(ReadFile(path), "header \xC3\xA9\nfirst\nsecond\n");
    {
        FileWriter writer(path, true, L"again");
        writer.Write(MakeRecord(Level::Info, L"third"));
    }
    EXPECT_EQ(ReadFile(path), "header \xC3\xA9\nfirst\nsecond\nagain\nthird\n");
    {
        // Without a header, append false truncates at the first record.
        FileWriter writer(path, false);
        writer.Write(MakeRecord(Level::Info, L"only"));
    }
    EXPECT_EQ(ReadFile(path), "only\n");
    DeleteFile(path);
}

TEST(FileWriter, UnopenableFileIsReportedOnce)
{
    const std::wstring path = L"/nonexistent_hv_folder/sub/file.log";
    testing::internal::CaptureStderr();
    {
        FileWriter writer(path, true);
        writer.Write(MakeRecord(Level::Info, L"lost 1"));
        writer.Write(MakeRecord(Level::Info, L"lost 2"));
    }
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_EQ(reported,
              "Cannot open the log file /nonexistent_hv_folder/sub/file.log: No such file or directory (0x2)\n");
}

TEST(ErrorCounter, CountsErrorsAndWarnings)
{
    ErrorCounter& counter = GetErrorCounter();
    EXPECT_EQ(&counter, &GetErrorCounter());
    counter.errorCount = 0;
    counter.warningCount = 0;
    for (Level level : {Level::Error, Level::Warning, Level::Warning, Level::Info, Level::Debug})
    {
        counter.Write(MakeRecord(level, L"x"));
    }
    EXPECT_EQ(counter.errorCount.load(), 1u);
    EXPECT_EQ(counter.warningCount.load(), 2u);
}

TEST(LogCallbackRecord, LayoutAndContents)
{
    static_assert(sizeof(LogCallbackRecord) == 48, "");
    const auto callback = [](LogCallbackRecord* out)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(out);
        std::int32_t level, ticks, line;
        std::uint32_t thread;
        char *message, *file, *function;
        std::memcpy(&level, bytes + 0, 4);
        std::memcpy(&message, bytes + 8, 8);
        std::memcpy(&ticks, bytes + 16, 4);
        std::memcpy(&thread, bytes + 20, 4);
        std::memcpy(&file, bytes + 24, 8);
        std::memcpy(&function, bytes + 32, 8);
        std::memcpy(&line, bytes + 40, 4);
        EXPECT_EQ(level, 3);
        EXPECT_STREQ(message, "w\xC3\xA9");
        EXPECT_EQ(ticks, 42);
        EXPECT_EQ(thread, 99u);
        EXPECT_STREQ(file, "/Geometry/Native/Box.h");
        EXPECT_STREQ(function, KnownFunction);
        EXPECT_EQ(line, 77);
        FreeTaskMemory(message);
        FreeTaskMemory(file);
        FreeTaskMemory(function);
        return 17;
    };
    EXPECT_EQ(ForwardRecordToCallback(callback, MakeRecord(Level::Warning, L"w\u00E9", 99)), 17);
}

TEST(GlobalLogger, DefaultAndInstalledLoggers)
{
    EXPECT_EQ(GetLogger(), GetDefaultLogger());
    EXPECT_EQ(GetLogger()->threshold, Level::Info);
    testing::internal::CaptureStderr();
    GetLogger()->Log(Level::Warning, "through the default", Location(), NoContext());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Warning] through the default\n");

    Logger host(Level::Info);
    auto writer = std::make_shared<CaptureWriter>();
    host.writers.push_back(writer);
    SetLogger(&host);
    EXPECT_EQ(GetLogger(), &host);
    SetLogger(nullptr);
    EXPECT_EQ(GetLogger(), GetDefaultLogger());
}

namespace
{
int s_formatted = 0;
int Counted(int value)
{
    ++s_formatted;
    return value;
}
} // namespace

TEST(LogMacros, FormatOnlyWhenTheLevelPasses)
{
    Logger host(Level::Warning);
    auto writer = std::make_shared<CaptureWriter>();
    host.writers.push_back(writer);
    SetLogger(&host);
    s_formatted = 0;
    ZANTIV_LOG_INFO("not formatted {}", Counted(1));
    ZANTIV_LOG_DEBUG("not formatted {}", Counted(2));
    ZANTIV_LOG_WARNING("value {} of {}", Counted(3), "x");
    ZANTIV_LOG_ERROR(L"wide {}", 4);
    ZANTIV_LOG(Level::Warning, "plain");
    SetLogger(nullptr);
    EXPECT_EQ(s_formatted, 1);
    ASSERT_EQ(writer->messages.size(), 3u);
    EXPECT_EQ(writer->messages[0], L"value 3 of x");
    EXPECT_EQ(writer->messages[1], L"wide 4");
    EXPECT_EQ(writer->levels[1], Level::Error);
    EXPECT_EQ(writer->messages[2], L"plain");
}

} // namespace LoggingTests
