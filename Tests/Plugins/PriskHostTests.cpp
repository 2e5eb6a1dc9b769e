// The simulation-library host: one load per process shared by every host, a failed load reported once and final,
// a module without an entry point refused without an exception, each host's own library object and model, and the
// model released before its library object. The library is loaded once per process, so every case runs in a new
// process of its own.
#include "Plugins/Hirsuvel/Private/PriskDynamicLibrary.h"
#include "Plugins/Hirsuvel/Private/PriskHost.h"
#include "Plugins/Prisk/Public/IModel.h"
#include "Tests/Private/HairTestSupport.h"
#include "Tests/Support/RunInNewProcess.h"

#include "NativeTools/AssertManager.h"
#include "NativeTools/StringTools.h"

#include <gtest/gtest.h>

#include <string>

namespace PriskHostTests
{

using namespace Zantiv::Plugins::Prisk;
using Zantiv::Log::Level;
using Zantiv::Testing::RunInNewProcess;

namespace
{

const std::wstring RealFolder = Zantiv::ToWideString(HV_PRISK_BIN_DIR);

std::wstring FakeFolder(const char* variant)
{
    return Zantiv::ToWideString(std::string(HV_FAKE_PRISK_DIR) + "/" + variant);
}

/// The errors logged, as narrow text.
std::vector<std::string> Errors(const HairTestSupport::CaptureLogger& log)
{
    std::vector<std::string> errors;
    for (std::size_t i = 0; i < log.messages.size(); ++i)
    {
        if (log.levels[i] == Level::Error)
        {
            errors.push_back(Zantiv::ToNarrowString(log.messages[i]));
        }
    }
    return errors;
}

/// A function of the fake library, from the module loaded for the process.
template <class Function>
Function FakeFunction(const char* variant, const char* name)
{
    std::string error;
    const Zantiv::DynamicLibrary module =
        Zantiv::DynamicLibrary::Load(L"Zantiv.Plugins.Prisk", FakeFolder(variant), &error);
    // The module stays loaded: the host holds it, or the test's own load below keeps it.
    static std::vector<Zantiv::DynamicLibrary> kept;
    kept.push_back(module);
    return reinterpret_cast<Function>(module.GetSymbol(name));
}

std::string FakeCallLog()
{
    return FakeFunction<const char* (*)()>("complete", "FakePriskCallLog")();
}

} // namespace

TEST(PriskHost, HostsShareOneLoadedLibraryAndEachMakesItsOwnObjects)
{
    RunInNewProcess(
        []
        {
            Host first(0, RealFolder);
            Host second(0, RealFolder);
            ASSERT_NE(Host::GetLoadedLibrary(), nullptr);
            EXPECT_EQ(GetLibraryCache().lock(), Host::GetLoadedLibrary()) << "one load, kept in the cache";
            ASSERT_NE(first.GetModel(), nullptr);
            ASSERT_NE(second.GetModel(), nullptr);
            EXPECT_NE(first.GetLibrary(), second.GetLibrary());
            EXPECT_NE(first.GetModel(), second.GetModel());
            EXPECT_EQ(first.GetModel()->GetPhysicsEngineCount(), 1u) << "the FlexAdapter engine is enabled";
            EXPECT_FALSE(first.GetIsSimulated());
            first.SetIsSimulated(true);
            EXPECT_TRUE(first.GetIsSimulated());
            EXPECT_TRUE(Host::GetLoadError().empty());
        });
}

TEST(PriskHost, AFailedLoadIsLoggedOnceAndNotRetried)
{
    RunInNewProcess(
        []
        {
            HairTestSupport::ReportCapture capture;
            Host failed(0, L"/no/such/folder");
            EXPECT_EQ(failed.GetLibrary(), nullptr);
            EXPECT_EQ(failed.GetModel(), nullptr);
            const std::vector<std::string> errors = Errors(capture.log);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].rfind("Could not load Prisk library: ", 0), 0u) << errors[0];
            EXPECT_NE(errors[0].find("libZantiv.Plugins.Prisk.so"), std::string::npos) << "the system's reason";

            // Even from a folder that holds the library, the process does not try again, and says nothing more.
            Host later(0, RealFolder);
            EXPECT_EQ(later.GetModel(), nullptr);
            EXPECT_EQ(Host::GetLoadedLibrary(), nullptr);
            EXPECT_EQ(Errors(capture.log).size(), 1u);
        });
}

TEST(PriskHost, AModuleWithoutAnEntryPointLeavesTheHostEmptyWithoutThrowing)
{
    RunInNewProcess(
        []
        {
            HairTestSupport::ReportCapture capture;
            std::unique_ptr<Host> host;
            EXPECT_NO_THROW(host = std::make_unique<Host>(0, FakeFolder("without-set-logger")));
            ASSERT_NE(host, nullptr);
            EXPECT_EQ(host->GetModel(), nullptr);
            const std::vector<std::string> errors = Errors(capture.log);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0], "Could not load Prisk library: Function SetLogger not found");
            EXPECT_EQ(Host::GetLoadError(), "Function SetLogger not found");
            // Deleting through the base is sound.
            std::unique_ptr<Host> second = std::make_unique<Host>(0, FakeFolder("complete"));
            EXPECT_EQ(second->GetModel(), nullptr) << "the failed binding is final";
        });
}

TEST(PriskHost, BindingRefusesAModuleThatIsNotLoadedOrLacksAnEntryPoint)
{
    const auto bindingError = [](Zantiv::DynamicLibrary module) -> std::string
    {
        try
        {
            DynamicLibrary binding(std::move(module));
            return "";
        }
        catch (const std::runtime_error& error)
        {
            return error.what();
        }
    };
    EXPECT_EQ(bindingError(Zantiv::DynamicLibrary()), "Library not loaded");
    std::string error;
    const Zantiv::DynamicLibrary module =
        Zantiv::DynamicLibrary::Load(L"Zantiv.Plugins.Prisk", FakeFolder("without-set-logger"), &error);
    ASSERT_TRUE(module.IsLoaded()) << error;
    EXPECT_EQ(bindingError(module), "Function SetLogger not found");
    EXPECT_EQ(bindingError(Zantiv::DynamicLibrary::Load(L"Zantiv.Plugins.Prisk", FakeFolder("complete"), &error)), "");
}

TEST(PriskHost, EveryHostHandsOverItsGlobalsAndReleasesTheModelBeforeTheLibraryObject)
{
    RunInNewProcess(
        []
        {
            {
                Host first(0, FakeFolder("complete"));
                ASSERT_NE(first.GetModel(), nullptr);
                Host second(0, FakeFolder("complete"));
                ASSERT_NE(second.GetModel(), nullptr);
                EXPECT_EQ(FakeFunction<Zantiv::AssertManager* (*)()>("complete", "FakePriskInstalledManager")(),
                          *Zantiv::AssertManager::Instance());
            }
            const std::string once = "SetLogger;AssertManagerInstance;CreateLibrary 0;CreateModel;EnablePhysics "
                                     "FlexAdapter 1;";
            // Members go in reverse order: the second host first, each model before its library object.
            EXPECT_EQ(FakeCallLog(), once + once + "DeleteModel;DeleteLibrary;DeleteModel;DeleteLibrary;");
            EXPECT_NE(Host::GetLoadedLibrary(), nullptr) << "the module stays loaded";
        });
}

TEST(PriskHost, ObjectsTheLibraryDoesNotMakeAreReported)
{
    struct Case
    {
        bool failLibrary;
        bool failModel;
        const char* error;
        bool hasLibrary;
    };
    const Case cases[] = {
        {true, false, "Prisk library creation failed", false},
        {false, true, "Prisk model creation failed", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.error);
        RunInNewProcess(
            [&c]
            {
                FakeFunction<void (*)(bool, bool)>("complete", "FakePriskSetFailures")(c.failLibrary, c.failModel);
                HairTestSupport::ReportCapture capture;
                Host host(0, FakeFolder("complete"));
                EXPECT_EQ(host.GetLibrary() != nullptr, c.hasLibrary);
                EXPECT_EQ(host.GetModel(), nullptr);
                EXPECT_EQ(Errors(capture.log), std::vector<std::string>{c.error});
                EXPECT_EQ(FakeCallLog().find("CreateModel") != std::string::npos, c.hasLibrary)
                    << "no model is asked for without a library object";
            });
    }
}

} // namespace PriskHostTests
