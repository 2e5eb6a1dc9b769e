// The call profiler: names, locations, switching and time, sections nested on the profiling thread and ignored
// on others, limits, trace lines and the current instance.
#include "LogTestSupport.h"

#include "NativeTools/Profiler.h"
#include "NativeTools/SystemTools.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>

namespace ProfilerTests
{

using namespace Zantiv;
using namespace Zantiv::Profile;

namespace
{

constexpr std::int32_t FastestOfNone = 2147483647;

/// Collects the failed checks that a test provokes instead of printing them.
struct QuietChecks
{
    QuietChecks()
        : manager(nullptr, nullptr)
        , scoped(&manager)
    {
        manager.stackDepth = 0;
    }
    TestSupport::ScopedCaptureLogger log;
    AssertManager manager;
    TestSupport::ScopedAssertManager scoped;
};

/// Makes a profiler current for the life of the object.
struct ScopedInstance
{
    explicit ScopedInstance(Profiler& profiler) { Profiler::SetInstance(&profiler); }
    ~ScopedInstance() { Profiler::SetInstance(nullptr); }
};

std::vector<std::string> s_trace;
void CollectTrace(const char* text)
{
    s_trace.emplace_back(text);
}

void Leaf()
{
    ZANTIV_PROFILE_SECTION("Leaf");
    Sleep(1);
}

void Middle()
{
    ZANTIV_PROFILE_SECTION("Middle");
    Leaf();
    Leaf();
    Sleep(1);
}

void Recursive(int depth)
{
    ZANTIV_PROFILE_SECTION("Recursive");
    if (depth > 0)
    {
        Recursive(depth - 1);
    }
}

} // namespace

TEST(Profiler, ShortNamesOfSignatures)
{
    auto profiler = std::make_unique<Profiler>();
    struct Case
    {
        const char* signature;
        const char* shortName;
    };
    const Case cases[] = {
        {"no parenthesis at all", "no parenthesis at all"},
        {"int f(int)", "f"},
        {"f()", "f"},
        // GCC writes template arguments after the parameters, the other compiler before them.
        {"void ns::A<T>::B(U) [with U = float; T = int]", "ns::A<T>::B"},
        {"void __cdecl ns::A<int>::B<float>(float)", "ns::A<int>::B"},
        {"void ns::A<std::pair<int, int> >::F()", "ns::A<std::pair<int, int> >::F"},
        {"std::vector<int, std::allocator<int> > ns::Make(int)", "ns::Make"},
        {"void Zantiv::Zuvo::Solver::Step(int) [with T = float]", "Zantiv::Zuvo::Solver::Step"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(profiler->GetShortName(c.signature), c.shortName) << c.signature;
    }

    // Prefixes are stripped in the order they were added, the first match only.
    profiler->AddNamespacePrefix("Zantiv::Plugins::Hirsuvel");
    profiler->AddNamespacePrefix("Zantiv::Zuvo");
    profiler->AddNamespacePrefix("Zantiv");
    EXPECT_EQ(profiler->GetShortName("void Zantiv::Zuvo::Solver::Step<float>(int)"), "Solver::Step");
    EXPECT_EQ(profiler->GetShortName("bool Zantiv::Plugins::Hirsuvel::Hair::Get() const"), "Hair::Get");
    EXPECT_EQ(profiler->GetShortName("void Zantiv::Geometry::Fit()"), "Geometry::Fit");
    EXPECT_EQ(profiler->StripNamespacePrefix("Other::Name"), "Other::Name");
    EXPECT_EQ(profiler->StripNamespacePrefix("ZantivX::Y"), "ZantivX::Y"); // a prefix ends with "::"

    // The short name is kept when the location is made; shorten false keeps the whole name.
    const char* const signature = "void Zantiv::Zuvo::Solver::Step(int)";
    const std::int32_t shortened = profiler->AddLocation(signature, true);
    const std::int32_t whole = profiler->AddLocation(signature, false);
    EXPECT_EQ(profiler->GetLocationShortName(shortened), "Solver::Step");
    EXPECT_EQ(profiler->GetLocationShortName(whole), signature);
    EXPECT_EQ(profiler->GetFullName(0), std::string("Start"));
    EXPECT_EQ(profiler->GetLocationShortName(0), "");
}

TEST(Profiler, LocationTableIsFixed)
{
    QuietChecks quiet;
    auto profiler = std::make_unique<Profiler>();
    static const char* const names[] = {"a", "b"};
    EXPECT_EQ(profiler->GetLocationCount(), 1);
    // The same pointer is found again; another pointer with the same text is a new location.
    const std::int32_t a = profiler->FindOrAddLocation(names[0]);
    EXPECT_EQ(profiler->FindOrAddLocation(names[0]), a);
    static const char sameText[] = "a";
    EXPECT_NE(profiler->FindOrAddLocation(sameText), a);

    static char storage[Profiler::MaxLocations][16];
    while (profiler->GetLocationCount() < Profiler::MaxLocations)
    {
        std::snprintf(storage[profiler->GetLocationCount()], 16, "n%d", profiler->GetLocationCount());
        EXPECT_GE(profiler->AddLocation(storage[profiler->GetLocationCount()]), 1);
    }
    EXPECT_FALSE(profiler->IsMaxLocationsReached());
    EXPECT_EQ(profiler->AddLocation(names[1]), -1);
    EXPECT_EQ(profiler->FindOrAddLocation(names[1]), -1);
    EXPECT_TRUE(profiler->IsMaxLocationsReached());
    EXPECT_EQ(profiler->FindOrAddLocation(names[0]), a); // known names still work

    EXPECT_TRUE(profiler->Reset());
    EXPECT_FALSE(profiler->IsMaxLocationsReached());
    EXPECT_EQ(profiler->GetLocationCount(), Profiler::MaxLocations);

    // Prefixes are stored in the object: a seventeenth or an overlong one is refused as a failed check.
    for (int i = 0; i < Profiler::MaxPrefixes; ++i)
    {
        profiler->AddNamespacePrefix("P" + std::to_string(i));
    }
    EXPECT_EQ(quiet.manager.GetFailureCount(), 0u);
    profiler->AddNamespacePrefix("Extra");
    EXPECT_EQ(profiler->StripNamespacePrefix("Extra::f"), "Extra::f");
    EXPECT_EQ(quiet.manager.GetFailureCount(), 1u);
}

TEST(Profiler, EnabledTime)
{
    auto profiler = std::make_unique<Profiler>(false, nullptr);
    EXPECT_EQ(profiler->GetEnabledTime(), 0);
    profiler->SetEnabled(false); // already off: nothing changes
    EXPECT_EQ(profiler->GetEnabledTime(), 0);

    profiler->SetEnabled(true);
    Sleep(5);
    const std::int64_t first = profiler->GetEnabledTime();
    EXPECT_GE(first, 4000);
    profiler->SetEnabled(true); // does not restart the span
    Sleep(2);
    const std::int64_t second = profiler->GetEnabledTime();
    EXPECT_GE(second, first + 1000);

    profiler->SetEnabled(false);
    const std::int64_t stopped = profiler->GetEnabledTime();
    Sleep(3);
    EXPECT_EQ(profiler->GetEnabledTime(), stopped);

    // Spans add up until Reset.
    profiler->SetEnabled(true);
    Sleep(2);
    profiler->SetEnabled(false);
    EXPECT_GE(profiler->GetEnabledTime(), stopped + 1000);
    EXPECT_TRUE(profiler->Reset());
    EXPECT_EQ(profiler->GetEnabledTime(), 0);
    EXPECT_FALSE(profiler->IsEnabled());

    // Made enabled, the span starts at construction.
    auto running = std::make_unique<Profiler>(true, nullptr);
    Sleep(2);
    EXPECT_GE(running->GetEnabledTime(), 1000);

    // Times are 64-bit, so hours of profiling fit.
    static_assert(sizeof(profiler->GetEnabledTime()) == 8 && sizeof(profiler->GetProfiledTime()) == 8);
}

TEST(Profiler, NestedSectionsChargeTheirCallers)
{
    auto profiler = std::make_unique<Profiler>(true, nullptr);
    ScopedInstance current(*profiler);
    Middle();
    Leaf(); // also called from the top level
    EXPECT_EQ(profiler->GetDepth(), 1);

    const std::int32_t middle = profiler->FindOrAddLocation("Middle");
    const std::int32_t leaf = profiler->FindOrAddLocation("Leaf");
    EXPECT_EQ(profiler->GetLocationCount(), 3);
    const CallCell leafInMiddle = profiler->GetCallCell(leaf, middle);
    const CallCell leafAtTop = profiler->GetCallCell(leaf, 0);
    const CallCell middleAtTop = profiler->GetCallCell(middle, 0);
    EXPECT_EQ(leafInMiddle.calls, 2);
    EXPECT_EQ(leafAtTop.calls, 1);
    EXPECT_EQ(middleAtTop.calls, 1);
    EXPECT_EQ(profiler->GetCallCell(middle, leaf).calls, 0);

    // Every microsecond is accounted for exactly: a caller's exclusive time is its inclusive time without its
    // callees', and the profiled time is the sum of the top-level sections.
    EXPECT_EQ(middleAtTop.exclusive, middleAtTop.inclusive - leafInMiddle.inclusive);
    EXPECT_EQ(leafInMiddle.exclusive, leafInMiddle.inclusive);
    EXPECT_GE(leafInMiddle.inclusive, 2000);
    EXPECT_GE(middleAtTop.exclusive, 1000);
    EXPECT_EQ(profiler->GetProfiledTime(), middleAtTop.inclusive + leafAtTop.inclusive);
    EXPECT_LE(profiler->GetProfiledTime(), profiler->GetEnabledTime());
    EXPECT_LE(leafInMiddle.fastest, leafInMiddle.slowest);
    EXPECT_EQ(middleAtTop.fastest, middleAtTop.slowest); // one call

    // Statistics over all callers, found by short or full name.
    const SectionStatistics leafStatistics = profiler->GetSectionStatistics("Leaf");
    EXPECT_EQ(leafStatistics.calls, 3);
    EXPECT_EQ(leafStatistics.inclusive, leafInMiddle.inclusive + leafAtTop.inclusive);
    EXPECT_EQ(leafStatistics.slowest, std::max(leafInMiddle.slowest, leafAtTop.slowest));
    EXPECT_EQ(leafStatistics.fastest, std::min(leafInMiddle.fastest, leafAtTop.fastest));
    const std::vector<SectionStatistics> all = profiler->GetAllStatistics();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].fullName, "Middle");
    EXPECT_EQ(all[1].shortName, "Leaf");

    const SectionStatistics none = profiler->GetSectionStatistics("Missing");
    EXPECT_EQ(none.calls, 0);
    EXPECT_EQ(none.fastest, 0);
    EXPECT_EQ(none.fullName, "");
    profiler->AddLocation("Never called");
    const SectionStatistics never = profiler->GetSectionStatistics("Never called");
    EXPECT_EQ(never.calls, 0);
    EXPECT_EQ(never.fastest, FastestOfNone);

    // A recursive section counts its inclusive time once.
    Recursive(3);
    const std::int32_t recursive = profiler->FindOrAddLocation("Recursive");
    EXPECT_EQ(profiler->GetCallCell(recursive, 0).calls, 1);
    EXPECT_EQ(profiler->GetCallCell(recursive, recursive).calls, 3);
    EXPECT_EQ(profiler->GetCallCell(recursive, recursive).inclusive, 0);
    const SectionStatistics recursion = profiler->GetSectionStatistics("Recursive");
    EXPECT_EQ(recursion.inclusive, profiler->GetCallCell(recursive, 0).inclusive);
    EXPECT_EQ(recursion.exclusive, recursion.inclusive);

    // Reset is refused while a section is open.
    {
        ZANTIV_PROFILE_SECTION("Open");
        EXPECT_FALSE(profiler->Reset());
    }
    EXPECT_TRUE(profiler->Reset());
    EXPECT_EQ(profiler->GetProfiledTime(), 0);
    EXPECT_EQ(profiler->GetSectionStatistics("Leaf").calls, 0);
    EXPECT_EQ(profiler->GetSectionStatistics("Leaf").fastest, FastestOfNone);
    EXPECT_TRUE(profiler->IsEnabled());
}

TEST(Profiler, SectionsOnOtherThreadsAreLeftOut)
{
    auto profiler = std::make_unique<Profiler>(true, nullptr);
    ScopedInstance current(*profiler);
    {
        ZANTIV_PROFILE_SECTION("Main");
        std::thread workers[3];
        for (std::thread& worker : workers)
        {
            worker = std::thread(
                []
                {
                    for (int i = 0; i < 100; ++i)
                    {
                        ZANTIV_PROFILE_SECTION("Worker");
                        Leaf();
                    }
                });
        }
        Middle(); // nests normally while the workers run
        for (std::thread& worker : workers)
        {
            worker.join();
        }
    }
    EXPECT_TRUE(profiler->AreWorkerThreadsIgnored());
    EXPECT_EQ(profiler->GetSectionStatistics("Worker").calls, 0);
    EXPECT_EQ(profiler->GetSectionStatistics("Leaf").calls, 2); // the main thread's only
    const std::int32_t main = profiler->FindOrAddLocation("Main");
    const std::int32_t middle = profiler->FindOrAddLocation("Middle");
    EXPECT_EQ(profiler->GetCallCell(middle, main).calls, 1);
    EXPECT_EQ(profiler->GetLocationCount(), 4); // the workers added no locations
    EXPECT_EQ(profiler->GetDepth(), 1);

    // A profiler made on another thread profiles that thread.
    std::unique_ptr<Profiler> own;
    std::thread(
        [&]
        {
            own = std::make_unique<Profiler>(true, nullptr);
            EXPECT_TRUE(own->EnterSection("Own"));
            own->ExitSection();
        })
        .join();
    EXPECT_EQ(own->GetSectionStatistics("Own").calls, 1);
    EXPECT_FALSE(own->EnterSection("Own"));
    EXPECT_TRUE(own->AreWorkerThreadsIgnored());
}

TEST(Profiler, DisabledAndTooDeep)
{
    auto profiler = std::make_unique<Profiler>(false, nullptr);
    ScopedInstance current(*profiler);
    Middle();
    EXPECT_EQ(profiler->GetLocationCount(), 1); // nothing recorded, not even a location
    EXPECT_EQ(profiler->GetProfiledTime(), 0);

    profiler->SetEnabled(true);
    Recursive(Profiler::MaxDepth + 5);
    EXPECT_TRUE(profiler->IsMaxDepthReached());
    EXPECT_EQ(profiler->GetDepth(), 1);
    // Frames 1 to 999 were open; the deeper calls were left out.
    EXPECT_EQ(profiler->GetSectionStatistics("Recursive").calls, Profiler::MaxDepth - 1);
    EXPECT_FALSE(profiler->EnterSection(0));  // the root is no section
    EXPECT_FALSE(profiler->EnterSection(57)); // no such location

    // Switching off inside a section still closes it.
    {
        ZANTIV_PROFILE_SECTION("Switched");
        profiler->SetEnabled(false);
    }
    EXPECT_EQ(profiler->GetDepth(), 1);
    EXPECT_EQ(profiler->GetSectionStatistics("Switched").calls, 1);
}

TEST(Profiler, TraceLines)
{
    s_trace.clear();
    auto profiler = std::make_unique<Profiler>(true, &CollectTrace);
    ScopedInstance current(*profiler);
    profiler->AddNamespacePrefix("Zantiv");
    {
        ZANTIV_PROFILE_SECTION("void Zantiv::Outer::Run()");
        ZANTIV_PROFILE_SECTION("Inner");
    }
    ASSERT_EQ(s_trace.size(), 4u);
    EXPECT_EQ(s_trace[0], ">>> Outer::Run\n");
    EXPECT_EQ(s_trace[1], "  >>> Inner\n");
    EXPECT_EQ(s_trace[2].rfind("  <<< Inner: 0.", 0), 0u) << s_trace[2];
    EXPECT_EQ(s_trace[3].rfind("<<< Outer::Run: ", 0), 0u) << s_trace[3];

    // At depth 3 the indent is four spaces; the second time is written first.
    s_trace.clear();
    {
        ZANTIV_PROFILE_SECTION("A");
        ZANTIV_PROFILE_SECTION("B");
        ASSERT_EQ(profiler->GetDepth(), 3);
        s_trace.clear();
        profiler->LogEnter("name");
        profiler->LogExit("name", 2500, 1005);
        profiler->LogExit("name", 7, 123456);
        EXPECT_EQ(s_trace, (std::vector<std::string>{"    >>> name\n", "    <<< name: 1.00 / 2.50\n",
                                                     "    <<< name: 123.45 / 0.00\n"}));
    }
    profiler->SetTraceCallback(nullptr);
    s_trace.clear();
    profiler->LogEnter("silent");
    Leaf();
    EXPECT_TRUE(s_trace.empty());
}

TEST(Profiler, CurrentInstanceAndLayout)
{
    Profiler& builtIn = GetProfilerInstance();
    EXPECT_EQ(&Profiler::GetInstance(), &builtIn);
    EXPECT_FALSE(builtIn.IsEnabled());

    auto other = std::make_unique<Profiler>(true, nullptr);
    EXPECT_EQ(&Profiler::SetInstance(other.get()), other.get());
    EXPECT_EQ(&GetProfilerInstance(), other.get());
    Leaf();
    EXPECT_EQ(other->GetSectionStatistics("Leaf").calls, 1);

    // A section closes on the profiler it entered, even when another is made current meanwhile.
    {
        ZANTIV_PROFILE_SECTION("Spanning");
        EXPECT_EQ(&Profiler::SetInstance(nullptr), &builtIn);
    }
    EXPECT_EQ(other->GetDepth(), 1);
    EXPECT_EQ(other->GetSectionStatistics("Spanning").calls, 1);

    // A copy is a whole, independent value.
    auto copy = std::make_unique<Profiler>(*other);
    EXPECT_EQ(copy->GetSectionStatistics("Leaf").calls, 1);
    Profiler::SetInstance(copy.get());
    Leaf();
    Profiler::SetInstance(nullptr);
    EXPECT_EQ(copy->GetSectionStatistics("Leaf").calls, 2);
    EXPECT_EQ(other->GetSectionStatistics("Leaf").calls, 1);

    // The layout version leads the object; a profiler of another layout is refused.
    std::uint32_t version = 0;
    std::memcpy(&version, other.get(), sizeof version);
    EXPECT_EQ(version, Profiler::LayoutVersion);
    QuietChecks quiet;
    const std::uint32_t foreign = Profiler::LayoutVersion + 1;
    std::memcpy(static_cast<void*>(other.get()), &foreign, sizeof foreign);
    EXPECT_EQ(&Profiler::SetInstance(other.get()), &builtIn);
    EXPECT_EQ(quiet.manager.GetFailureCount(), 1u);
}

} // namespace ProfilerTests
