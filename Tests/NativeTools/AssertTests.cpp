// The assertion manager, the check macros, RaiseAssertFailure and Span.
#include "LogTestSupport.h"

#include "NativeTools/Assert.h"
#include "NativeTools/GlobalLogger.h"
#include "NativeTools/Logger.h"
#include "NativeTools/Span.h"
#include "NativeTools/StringTools.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace AssertTests
{

using namespace Zantiv;
using TestSupport::CaptureWriter;
using TestSupport::ScopedAssertManager;

namespace
{

/// A manager logging into a capture writer, installed for the test.
class AssertTest : public ::testing::Test
{
protected:
    // The writer is held by both the logger and the fixture, so a test can read back what the
    // logger wrote.
    AssertTest()
        : logger_(Log::Level::Info)
        , writer_(std::make_shared<CaptureWriter>())
    {
        logger_.writers.push_back(writer_);
    }

    // Returns the writer's own list, so each call sees the lines logged so far.
    std::vector<std::wstring>& Lines() { return writer_->messages; }

    Log::Logger logger_;
    std::shared_ptr<CaptureWriter> writer_;
};

// Made-up places in the source; tests that pass them directly do not depend on their own line
// numbers.
const Log::Location SiteA("/src/a.cpp", "A::f", 10);
const Log::Location SiteB("/src/b.cpp", "B::g", 20);

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool StartsWith(const std::wstring& text, const std::wstring& prefix)
{
    return text.rfind(prefix, 0) == 0;
}

} // namespace

TEST_F(AssertTest, RepeatsAreMergedAndStopLoggingAfterNineHits)
{
    AssertManager manager(&logger_, nullptr);
    for (int i = 0; i < 12; ++i)
    {
        // Site, condition and message are the same each time, so all twelve hits fall into one
        // stored failure.
        AssertManager::OnAssertFailed(&manager, SiteA, "i < n", nullptr);
    }
    // The failure count takes in every hit, the stored count only distinct failures.
    EXPECT_EQ(manager.GetFailureCount(), 12u);
    EXPECT_EQ(manager.GetStoredCount(), 1u);
    EXPECT_EQ(manager.GetLastFailure()->hitCount, 12);
    // Hits 1 to 9 are logged; hits 10 to 12 only raise the counters.
    ASSERT_EQ(Lines().size(), 9u);
    EXPECT_TRUE(StartsWith(Lines()[0], L"Assert failed: i < n\nStack trace:\n")) << Lines()[0];
    for (int hit = 2; hit <= 9; ++hit)
    {
        // A repeat carries its hit number and no stack trace. Hit 2 is the second line, hence the
        // index hit - 1.
        EXPECT_EQ(Lines()[hit - 1], L"Assert failed (" + std::to_wstring(hit) + L"): i < n");
    }
}

TEST_F(AssertTest, TheOldestOfElevenDistinctFailuresIsDropped)
{
    AssertManager manager(&logger_, nullptr);
    // Depth 0 leaves the stack trace out of the reports.
    manager.stackDepth = 0;
    std::vector<Log::Location> sites;
    for (int i = 0; i < 11; ++i)
    {
        sites.emplace_back("/src/a.cpp", "f", 100 + i);
    }
    for (const Log::Location& site : sites)
    {
        AssertManager::OnAssertFailed(&manager, site, "c", nullptr);
    }
    EXPECT_EQ(manager.GetStoredCount(), 10u);
    EXPECT_EQ(manager.GetFailure(0)->location.line, 101);
    EXPECT_EQ(manager.GetLastFailure()->location.line, 110);

    manager.stackDepth = 40;
    // The dropped failure is no longer known, so it starts again at hit 1 and gets a full first
    // report with its stack trace.
    AssertManager::OnAssertFailed(&manager, sites[0], "c", nullptr);
    EXPECT_EQ(manager.GetLastFailure()->location.line, 100);
    EXPECT_EQ(manager.GetLastFailure()->hitCount, 1);
    EXPECT_TRUE(StartsWith(Lines().back(), L"Assert failed: c\nStack trace:\n"));

    manager.Clear();
    // Clearing resets the running count as well as the store, and an empty store has a null last
    // failure.
    EXPECT_EQ(manager.GetFailureCount(), 0u);
    EXPECT_EQ(manager.GetLastFailure(), nullptr);
}

TEST_F(AssertTest, ReportTexts)
{
    AssertManager manager(&logger_, nullptr);
    manager.stackDepth = 0;
    AssertManager::OnAssertFailed(&manager, SiteA, "C", "M");
    AssertManager::OnAssertFailed(&manager, SiteA, nullptr, "M");
    AssertManager::OnAssertFailed(&manager, SiteA, nullptr, nullptr);
    AssertManager::OnAssertFailed(&manager, SiteA, "C", "other"); // differs only in message: distinct
    AssertManager::OnAssertFailed(&manager, SiteA, "", "");       // empty equals null: a repeat of the third
    ASSERT_EQ(Lines().size(), 5u);
    EXPECT_EQ(Lines()[0], L"Assert failed: C, M");
    EXPECT_EQ(Lines()[1], L"Assert failed: M");
    EXPECT_EQ(Lines()[2], L"Assert failed");
    EXPECT_EQ(Lines()[3], L"Assert failed: C, other");
    // The repeat is numbered but has no text to show, as neither condition nor message was given.
    EXPECT_EQ(Lines()[4], L"Assert failed (2)");
    EXPECT_EQ(manager.GetStoredCount(), 4u);
    EXPECT_EQ(writer_->levels[0], Log::Level::Error);
}

TEST_F(AssertTest, LoggingOffStillCountsAndCallsBack)
{
    logger_.threshold = Log::Level::None;
    // The callback is kept as a plain function pointer, so the lambda cannot capture and needs a
    // static list. The list outlives the test, hence the clear below for repeated runs.
    static std::vector<std::string> shown;
    shown.clear();
    AssertManager manager(&logger_, [](const AssertFailure&, const char* text) { shown.push_back(text); });
    AssertManager::OnAssertFailed(&manager, SiteB, "x", nullptr);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(manager.GetFailureCount(), 1u);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Assert failed: x"); // no stack trace for the callback

    // A report from a worker thread never reaches the callback.
    std::thread worker([&] { AssertManager::OnAssertFailed(&manager, SiteA, "y", nullptr); });
    // The join has to come before the checks, so that they see the finished report and do not race
    // with the worker.
    worker.join();
    EXPECT_EQ(manager.GetFailureCount(), 2u);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(AssertTest, ThrowingLoggerDoesNotEscapeTheCheck)
{
    // The template asks for a name the logger does not know. The error is expected when a record
    // is logged, not on this line.
    logger_.AddTemplateFormatter("{nosuchname}");
    AssertManager manager(&logger_, nullptr);
    EXPECT_NO_THROW(AssertManager::OnAssertFailed(&manager, SiteA, "c", nullptr));
    // The failure is counted although logging it threw.
    EXPECT_EQ(manager.GetFailureCount(), 1u);
}

TEST(AssertManager, DefaultManagerAndFallbackLogger)
{
    // Instance gives the address of the pointer to the current manager, not the manager itself, so
    // a test can put its own manager in place. Both calls must give the same address.
    AssertManager** instance = AssertManager::Instance();
    ASSERT_NE(*instance, nullptr);
    EXPECT_EQ(instance, AssertManager::Instance());
    EXPECT_EQ((*instance)->logger, GetAssertLogger());
    EXPECT_EQ((*instance)->callback, &PrintFailure);
    EXPECT_EQ((*instance)->stackDepth, 40);

    // With a host logger installed, a new manager binds it.
    Log::Logger host;
    // A manager picks its logger when it is constructed, so the host has to be installed before
    // bound is created.
    Log::SetLogger(&host);
    AssertManager bound;
    EXPECT_EQ(bound.logger, &host);
    // The host is a local object; leaving it installed would leave a dangling global pointer after
    // the test.
    Log::SetLogger(nullptr);

    // The fallback logger's line: shown file, line, "error: " and the report.
    Log::Record record(Log::Level::Error, 0, SiteA);
    record.message = L"Assert failed: c";
    auto writer = std::make_shared<CaptureWriter>();
    // Works on a copy so that the shared fallback logger keeps its own writers. The copy keeps the
    // formatting, which is what is compared below.
    Log::Logger copy = *static_cast<Log::Logger*>(GetAssertLogger());
    copy.writers = {writer};
    copy.Write(record);
    // The shown file depends on the build-root length, which the location tests cover.
    EXPECT_EQ(writer->messages.at(0), ToWideString(SiteA.file) + L"(10): error: Assert failed: c");
}

TEST(AssertManager, FailureTextAndPrint)
{
    AssertFailure failure;
    EXPECT_EQ(FailureToText(failure, nullptr), "");
    failure.location = Log::Location("/full/path/x.cpp", "f", 12);
    // A null severity stands for "error".
    EXPECT_EQ(FailureToText(failure, nullptr), "/full/path/x.cpp(12): error: ");
    EXPECT_EQ(FailureToText(failure, "warning"), "/full/path/x.cpp(12): warning: ");
    testing::internal::CaptureStdout();
    PrintFailure(failure, "Assert failed: c");
    // PrintFailure adds the line break itself; FailureToText does not.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "/full/path/x.cpp(12): error: Assert failed: c\n");
}

TEST_F(AssertTest, CheckMacros)
{
    AssertManager manager(&logger_, nullptr);
    manager.stackDepth = 0;
    // The macros report to the installed manager. Declared after the manager, this guard is
    // destroyed first, so the global pointer does not outlive its target.
    ScopedAssertManager scoped(&manager);
    int i = 5, n = 3;
    EXPECT_TRUE(ZANTIV_CHECK(n < i));
    // The recorded line is compared two lines further down through __LINE__ - 2. A line added or
    // removed in between changes that offset.
    EXPECT_FALSE(ZANTIV_CHECK(i < n));
    EXPECT_STREQ(manager.GetLastFailure()->condition.get(), "i < n");
    EXPECT_EQ(manager.GetLastFailure()->location.line, __LINE__ - 2);
    // The message may be any expression that yields a string, here one built from the value that
    // failed.
    EXPECT_FALSE(ZANTIV_CHECK_MSG(i == 0, std::string("index ") + std::to_string(i)));
    EXPECT_EQ(Lines().back(), L"Assert failed: i == 0, index 5");
    EXPECT_FALSE(ZANTIV_FAIL("unexpected state"));
    // ZANTIV_FAIL tests nothing, so the stored condition is null and only the message is reported.
    EXPECT_EQ(manager.GetLastFailure()->condition, nullptr);
    EXPECT_EQ(Lines().back(), L"Assert failed: unexpected state");

    try
    {
        ZANTIV_REQUIRE(i < n, std::out_of_range);
        // Reached only if the macro did not throw.
        ADD_FAILURE();
    }
    catch (const std::out_of_range& e)
    {
        EXPECT_STREQ(e.what(), "i < n");
    }
    try
    {
        ZANTIV_REQUIRE_MSG(i < n, std::logic_error, "bad state");
        ADD_FAILURE();
    }
    catch (const std::logic_error& e)
    {
        EXPECT_STREQ(e.what(), "bad state");
    }
    EXPECT_THROW(ZANTIV_RAISE(std::invalid_argument, "no"), std::invalid_argument);
    EXPECT_NO_THROW(ZANTIV_REQUIRE(n < i, std::out_of_range));
    // Six failures are CHECK, CHECK_MSG, FAIL, REQUIRE, REQUIRE_MSG and RAISE, once each. The two
    // conditions that held are not counted.
    EXPECT_EQ(manager.GetFailureCount(), 6u);
}

TEST(RaiseAssertFailure, TextsAndNullManager)
{
    AssertManager* null = nullptr;
    ScopedAssertManager scoped(null);
    EXPECT_FALSE(ZANTIV_CHECK(1 == 2)); // nothing to report to: the check still fails
    const auto expectText = [](auto raise, const char* text)
    {
        try
        {
            raise();
            ADD_FAILURE();
        }
        catch (const std::exception& e)
        {
            // Every exception type used below derives from std::exception, so one handler serves
            // them all; the text is compared, not the type.
            EXPECT_STREQ(e.what(), text);
        }
    };
    // The message is preferred over the condition, and an empty string counts as absent. With
    // neither, the text is empty and what() still returns a valid string.
    expectText([] { RaiseAssertFailure<std::out_of_range>("C", "", SiteA); }, "C");
    expectText([] { RaiseAssertFailure<std::logic_error>("C", "M", SiteA); }, "M");
    expectText([] { RaiseAssertFailure<std::invalid_argument>(nullptr, nullptr, SiteA); }, "");
    expectText([] { RaiseAssertFailure<std::logic_error>("", std::string(), SiteA); }, "");
}

TEST(Span, ChecksConstructionAndIndexing)
{
    AssertManager manager(GetAssertLogger(), nullptr);
    manager.stackDepth = 0;
    ScopedAssertManager scoped(&manager);
    const int values[] = {4, 5, 6};
    Span<const int> span(values, 3);
    EXPECT_EQ(span.size(), 3);
    EXPECT_EQ(span[2], 6);
    int sum = 0;
    for (int v : span)
        sum += v;
    EXPECT_EQ(sum, 15);
    // A null pointer is allowed as long as the size is 0.
    EXPECT_TRUE(Span<int>(nullptr, 0).empty());

    const auto expectOutOfRange = [](auto make, const char* text)
    {
        try
        {
            make();
            ADD_FAILURE();
        }
        catch (const std::out_of_range& e)
        {
            EXPECT_STREQ(e.what(), text);
        }
    };
    // These are the conditions as spelled in Span, turned into text by the check macro. Rewording
    // a condition there means changing it here.
    const char* const constructText = "data == nullptr ? size() == 0 : size() >= 0";
    const char* const indexText = "0 <= index && index < size()";
    expectOutOfRange([] { Span<int>(nullptr, 2); }, constructText);
    expectOutOfRange([&] { Span<const int>(values, -1); }, constructText);
    expectOutOfRange([&] { (void)span[3]; }, indexText);
    expectOutOfRange([&] { (void)span[-1]; }, indexText);
    // Two refused constructions and two refused indices; the valid uses above report nothing.
    EXPECT_EQ(manager.GetFailureCount(), 4u);
}

} // namespace AssertTests
