// The solver table: its slot layout, loading the built library, a folder without it and a library lacking an entry
// point, and the version check.
#include "Tests/Zuvo/ZuvoWrapper/RecordingLibrary.h"
#include "Zuvo/ZuvoWrapper/Library.h"

#include "NativeTools/GlobalLogger.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace LibraryTests
{
using Zantiv::Zuvo::Library;

constexpr int SlotCount = 56;

/// Collects the records written while it lives.
class LogCapture final : public Zantiv::Log::ILogger
{
public:
    LogCapture()
        : ILogger(Zantiv::Log::Level::Debug)
        , previous_(Zantiv::Log::GetLogger())
    {
        Zantiv::Log::SetLogger(this);
    }
    ~LogCapture() override { Zantiv::Log::SetLogger(previous_ == this ? nullptr : previous_); }
    void Write(Zantiv::Log::Record& record) override { records.emplace_back(record.level, record.message); }

    std::vector<std::pair<Zantiv::Log::Level, std::wstring>> records;

private:
    Zantiv::Log::ILogger* previous_;
};

/// The slots as the table lays them out: the 56 entry pointers first, 8 bytes each.
void* const* Slots(const Library& library)
{
    return reinterpret_cast<void* const*>(&library);
}

TEST(SolverLibrary, TheEntryPointersAreTheTablesFirstMembersInSlotOrder)
{
    Library library;
    library.Zuvo_Solver_DiscardParticleSet = reinterpret_cast<decltype(library.Zuvo_Solver_DiscardParticleSet)>(0x9);
    library.Zuvo_Solver_GetConstraintCount = reinterpret_cast<decltype(library.Zuvo_Solver_GetConstraintCount)>(0x22);
    library.Zuvo_Capture_WriteToFile = reinterpret_cast<decltype(library.Zuvo_Capture_WriteToFile)>(0x55);
    EXPECT_EQ(Slots(library)[9], reinterpret_cast<void*>(0x9)) << "byte 72";
    EXPECT_EQ(Slots(library)[22], reinterpret_cast<void*>(0x22)) << "byte 176";
    EXPECT_EQ(Slots(library)[55], reinterpret_cast<void*>(0x55));
    EXPECT_FALSE(library.IsLoaded());
}

TEST(SolverLibrary, LoadsEveryEntryOfTheBuiltLibrary)
{
    LogCapture log;
    auto [library, error] = Library::Load(ZUVO_SOLVER_FOLDER);
    EXPECT_EQ(error, "");
    EXPECT_EQ(library.path, std::string(ZUVO_SOLVER_FOLDER) + "libZantiv.Zuvo.Solver.so");
    for (int slot = 0; slot < SlotCount; ++slot)
    {
        EXPECT_NE(Slots(library)[slot], nullptr) << slot;
    }
    EXPECT_NO_THROW(library.CheckVersion());
    EXPECT_EQ(library.Zuvo_Version(), 10000);
    EXPECT_TRUE(log.records.empty());

    const Library copy = library;
    EXPECT_EQ(copy.module, library.module) << "copies share the module";
    EXPECT_EQ(copy.Zuvo_CreateSolver, library.Zuvo_CreateSolver);
}

TEST(SolverLibrary, AFolderWithoutTheLibraryLeavesTheTableUnusableWithTheSystemsReason)
{
    LogCapture log;
    auto [library, error] = Library::Load("/nonexistent-folder/bin/");
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_FALSE(library.module);
    EXPECT_EQ(library.path, "/nonexistent-folder/bin/libZantiv.Zuvo.Solver.so");
    EXPECT_NE(error.find("libZantiv.Zuvo.Solver.so"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "no line break: " << error;
    EXPECT_TRUE(log.records.empty()) << "the caller reports the failure";
    try
    {
        library.CheckVersion();
        ADD_FAILURE() << "no error";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Library not loaded");
    }
}

TEST(SolverLibrary, AMissingEntryPointStopsTheResolvingAndClearsSlotZero)
{
    LogCapture log;
    auto [library, error] = Library::Load(ZUVO_PARTIAL_SOLVER_FOLDER);
    EXPECT_EQ(error, "Function not found: Zuvo_Mesh_SetFaces");
    EXPECT_EQ(Slots(library)[0], nullptr);
    for (int slot = 1; slot <= 38; ++slot)
    {
        EXPECT_NE(Slots(library)[slot], nullptr) << slot;
    }
    for (int slot = 39; slot < SlotCount; ++slot)
    {
        EXPECT_EQ(Slots(library)[slot], nullptr) << slot << ": nothing after the missing entry is looked up";
    }
    EXPECT_TRUE(library.module) << "the module stays loaded";
    ASSERT_EQ(log.records.size(), 1u);
    EXPECT_EQ(log.records[0].first, Zantiv::Log::Level::Warning);
    EXPECT_EQ(log.records[0].second, L"Function not found: Zuvo_Mesh_SetFaces");
    EXPECT_THROW(library.CheckVersion(), std::runtime_error);
}

TEST(SolverLibrary, OnlyVersionsOfMajorVersionOneAreSupported)
{
    const struct
    {
        int version;
        bool supported;
    } cases[] = {{9999, false}, {10000, true}, {10203, true}, {19999, true}, {20000, false}, {-10000, false}};
    for (const auto& c : cases)
    {
        Zantiv::Testing::RecordingLibrary::Reset();
        Zantiv::Testing::RecordingLibrary::Settings().version = c.version;
        const Library library = Zantiv::Testing::RecordingLibrary::MakeTable();
        if (c.supported)
        {
            EXPECT_NO_THROW(library.CheckVersion()) << c.version;
            continue;
        }
        try
        {
            library.CheckVersion();
            ADD_FAILURE() << c.version << " accepted";
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_STREQ(e.what(), "Unsupported version") << c.version;
        }
    }
    Zantiv::Testing::RecordingLibrary::Reset();
}

} // namespace LibraryTests
