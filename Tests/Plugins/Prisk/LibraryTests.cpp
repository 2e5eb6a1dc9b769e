#include "Plugins/Prisk/Private/Library.h"
#include "Plugins/Prisk/Private/LoadAdapters.h"
#include "Plugins/Prisk/Public/IPhysicsEngineAdapter.h"

#include "Tests/Plugins/Prisk/PriskTestSupport.h"
#include "Tests/Support/CheckRecorder.h"
#include "Tests/Support/ScratchFolder.h"

#include "NativeTools/StringTools.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

namespace LibraryTests
{

using namespace Zantiv;
using namespace Zantiv::Plugins::Prisk;
// Other test helpers are also named TestSupport: this file means the simulation library's.
namespace TestSupport = Zantiv::Plugins::Prisk::TestSupport;
using TestSupport::LogCapture;
using Zantiv::Testing::CheckRecorder;

const std::wstring AdapterFolder = TestSupport::GetAdapterFolder();
using TestSupport::AdapterGlobalsReset;

/// A library made from a folder without an adapter library.
Library MakeLibraryWithoutAdapter()
{
    static const Zantiv::Testing::ScratchFolder emptyFolder("prisk-no-adapter");
    return Library(AdapterKind_Cuda, emptyFolder.Path().wstring());
}

TEST(LibraryMapTypes, BuiltInRegistrationsMatchTheTable)
{
    Library library = MakeLibraryWithoutAdapter();
    CheckRecorder checks;
    struct Row
    {
        int mapType;
        int components;
        bool persistent;
    };
    for (const Row& row :
         {Row{8, 1, false}, Row{256, 1, false}, Row{267, 1, true}, Row{269, 3, false}, Row{270, 4, false},
          Row{271, 3, false}, Row{299, 3, false}, Row{303, 6, false}, Row{330, 3, false}, Row{339, 1, false}})
    {
        const MapDescriptor* descriptor = library.GetMapDescriptor(row.mapType);
        ASSERT_NE(descriptor, nullptr) << row.mapType;
        EXPECT_EQ(descriptor->mapType, row.mapType);
        EXPECT_EQ(descriptor->componentCount, row.components) << row.mapType;
        EXPECT_EQ(descriptor->isPersistent, row.persistent) << row.mapType;
    }
    EXPECT_EQ(checks.Count(), 0u);

    const std::set<int> missing = {265, 268, 274, 276, 294, 297, 298, 310};
    int registered = 0;
    for (int mapType = 0; mapType < 400; ++mapType)
    {
        const bool present = library.GetMapTypeComponentCount(mapType) > 0;
        registered += present ? 1 : 0;
        if (mapType >= 256 && mapType <= 339)
        {
            EXPECT_EQ(present, missing.count(mapType) == 0) << mapType;
        }
    }
    EXPECT_EQ(registered, 77);
}

TEST(LibraryMapTypes, UnregisteredTypeIsReportedAndAnswersNothing)
{
    Library library = MakeLibraryWithoutAdapter();
    CheckRecorder checks;
    EXPECT_EQ(library.GetMapDescriptor(265), nullptr);
    EXPECT_EQ(library.GetMapTypeComponentCount(265), 0);
    EXPECT_FALSE(library.IsMapTypePersistent(265));
    EXPECT_EQ(checks.Count(), 3u);
}

TEST(LibraryMapTypes, SecondRegistrationThrowsAndKeepsTheFirst)
{
    Library library = MakeLibraryWithoutAdapter();
    library.RegisterMapType(265, 2, false);
    EXPECT_EQ(library.GetMapTypeComponentCount(265), 2);

    CheckRecorder checks;
    try
    {
        library.RegisterMapType(265, 5, true);
        FAIL() << "a second registration must throw";
    }
    catch (const std::logic_error& error)
    {
        EXPECT_STREQ(error.what(), "result.second");
    }
    EXPECT_EQ(checks.LastCondition(), "result.second");
    EXPECT_EQ(library.GetMapTypeComponentCount(265), 2);
    EXPECT_FALSE(library.IsMapTypePersistent(265));
}

TEST(LibraryStrings, EveryRegistrationGetsTheNextId)
{
    Library library = MakeLibraryWithoutAdapter();
    const std::int32_t first = library.RegisterString(L"text");
    EXPECT_EQ(library.RegisterString(L"text"), first + 1);
    EXPECT_STREQ(library.GetString(first), L"text");
    EXPECT_STREQ(library.GetString(first + 1), L"text");
}

TEST(LibraryStrings, TextsStayValidWhileMoreAreRegistered)
{
    Library library = MakeLibraryWithoutAdapter();
    const std::int32_t id = library.RegisterString(L"the first message");
    const wchar_t* text = library.GetString(id);
    for (int k = 0; k < 5000; ++k)
    {
        library.RegisterString(std::to_wstring(k).c_str());
    }
    EXPECT_EQ(text, library.GetString(id));
    EXPECT_STREQ(text, L"the first message");
}

TEST(LibraryStrings, IdsOutsideTheRegistryAreReported)
{
    Library library = MakeLibraryWithoutAdapter();
    const std::int32_t count = library.RegisterString(L"last") + 1;
    for (const std::int32_t id : {-1, count, std::numeric_limits<std::int32_t>::min()})
    {
        CheckRecorder checks;
        EXPECT_EQ(library.GetString(id), nullptr) << id;
        EXPECT_EQ(checks.LastCondition(), "stringId >= 0 && stringId < strings_.size()");
    }
    CheckRecorder checks;
    EXPECT_EQ(library.RegisterString(nullptr), -1);
    EXPECT_EQ(checks.LastCondition(), "text != nullptr");
}

TEST(LibraryAdapters, TheStandInBesideTheLibraryIsLoaded)
{
    AdapterGlobalsReset reset;
    LogCapture log;
    Library library(AdapterKind_Cuda, AdapterFolder);

    const auto& descriptors = library.GetPhysicsEngineAdapterDescriptors();
    ASSERT_EQ(descriptors.size(), 1u);
    EXPECT_STREQ(descriptors[0]->GetName(), "FlexAdapter");
    // The adapter registered its messages with this library ...
    EXPECT_STREQ(library.GetString(0), L"FlexAdapter: unsupported geometry type");
    EXPECT_NE(library.GetString(2), nullptr);
    // ... and logged through the logger that SetGlobals handed it.
    const auto verbose = log.At(Log::Level::Verbose);
    ASSERT_EQ(verbose.size(), 1u);
    EXPECT_EQ(verbose[0], "FlexAdapter: registered its messages from id 0");
    EXPECT_EQ(library.GetGeometryFilePersisters().size(), 2u);
    EXPECT_TRUE(library.GetWorldProcessorDescriptors().empty());
    EXPECT_TRUE(library.GetGeometryProcessorDescriptors().empty());
    EXPECT_TRUE(library.GetMaterialProcessorDescriptors().empty());
}

TEST(LibraryAdapters, WithoutAnAdapterLibraryTheListIsEmptyAndOneWarningIsLogged)
{
    LogCapture log;
    Library library = MakeLibraryWithoutAdapter();
    EXPECT_TRUE(library.GetPhysicsEngineAdapterDescriptors().empty());
    const auto warnings = log.Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("Could not load ", 0), 0u) << warnings[0];
    EXPECT_NE(warnings[0].find("/libZantiv.Plugins.Prisk.FlexAdapterCuda.so, error: "), std::string::npos)
        << warnings[0];
}

TEST(LibraryAdapters, TheDirect3DKindHasNoLibraryHere)
{
    LogCapture log;
    EXPECT_TRUE(LoadAdapters(AdapterKind_D3D, AdapterFolder).empty());
    EXPECT_EQ(log.Warnings().size(), 1u);
}

TEST(LibraryAdapters, AnUnknownKindThrows)
{
    CheckRecorder checks;
    for (const int kind : {-1, 2})
    {
        try
        {
            Library library(kind, AdapterFolder);
            FAIL() << "kind " << kind << " must throw";
        }
        catch (const std::logic_error& error)
        {
            EXPECT_STREQ(error.what(), "Assert failed");
        }
    }
    EXPECT_EQ(checks.Count(), 2u);
}

} // namespace LibraryTests
