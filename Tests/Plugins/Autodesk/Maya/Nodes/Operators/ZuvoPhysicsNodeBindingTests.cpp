// The physics node's binding of the solver library: the bin folder beside the plug-in's folder with the built
// library, without one and with a library lacking an entry point; the once-only answer; the library's log records
// in the plug-in's log.
#include "NativeTools/StringTools.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginState.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/ZuvoPhysicsNode.h"
#include "Tests/Private/HairTestSupport.h"
#include "Tests/Support/ScratchFolder.h"
#include "Zuvo/ZuvoWrapper/Library.h"
#include "Zuvo/ZuvoWrapper/LibraryErrors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

namespace ZuvoPhysicsNodeBindingTests
{
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using HairTestSupport::ReportCapture;
using Zantiv::Log::Level;

/// Runs the binding as a plug-in loaded from <root>/plug-ins would, and puts the solver table and the load path
/// back afterwards.
class SolverBinding : public ::testing::Test
{
protected:
    void TearDown() override
    {
        Zantiv::Zuvo::GetSolverLibrary() = std::move(savedTable_);
        PluginLoadPath = savedLoadPath_;
    }
    static void LoadFrom(const std::filesystem::path& root) { PluginLoadPath = (root / "plug-ins").wstring(); }

    ReportCapture capture;

private:
    Zantiv::Zuvo::Library savedTable_ = Zantiv::Zuvo::GetSolverLibrary();
    std::wstring savedLoadPath_ = PluginLoadPath;
};

TEST_F(SolverBinding, TheBuiltLibraryIsBoundFromTheBinFolderBesideThePlugInsFolder)
{
    LoadFrom(HV_BUILD_ROOT);
    ASSERT_TRUE(ZuvoPhysicsNode::BindSolverLibrary());
    const Zantiv::Zuvo::Library& table = Zantiv::Zuvo::GetSolverLibrary();
    EXPECT_EQ(table.path, std::string(HV_BUILD_ROOT) + "/bin/libZantiv.Zuvo.Solver.so");
    EXPECT_NO_THROW(table.CheckVersion());
    EXPECT_TRUE(capture.log.messages.empty());

    // The log callback is installed: a solver made without OpenCL vendors, or with them, logs through it and the
    // library's errors reach the calling thread's error scope.
    const Zantiv::Zuvo::LibraryErrorScope errors;
    table.Zuvo_Solver_Step(nullptr, 0.1f);
    EXPECT_TRUE(errors.Failed());
    EXPECT_GE(capture.log.Count(Zantiv::ToWideString(errors.GetText())), 1) << errors.GetText();
}

TEST_F(SolverBinding, AMissingLibraryGivesOneWarningWithTheSystemsReasonAndThenSilence)
{
    const Zantiv::Testing::ScratchFolder root("zuvo-binding");
    LoadFrom(root.Path());
    EXPECT_FALSE(ZuvoPhysicsNode::WrappersOk());
    ASSERT_EQ(capture.log.messages.size(), 1u);
    EXPECT_EQ(capture.log.levels[0], Level::Warning);
    const std::wstring prefix =
        L"Could not load Zuvo library from " + (root.Path() / "bin").wstring() + L"/libZantiv.Zuvo.Solver.so, error: ";
    const std::wstring& text = capture.log.messages[0];
    EXPECT_EQ(text.compare(0, prefix.size(), prefix), 0) << Zantiv::ToNarrowString(text);
    EXPECT_GT(text.size(), prefix.size()) << "the system's reason follows";
    EXPECT_NE(text.back(), L'\n');

    LoadFrom(HV_BUILD_ROOT);
    EXPECT_FALSE(ZuvoPhysicsNode::WrappersOk()) << "the first answer stays";
    EXPECT_EQ(capture.log.messages.size(), 1u) << "and nothing is tried again";
    EXPECT_FALSE(Zantiv::Zuvo::GetSolverLibrary().IsLoaded());
}

TEST_F(SolverBinding, ALibraryLackingAnEntryPointIsNamedAndLeftUnusable)
{
    LoadFrom(std::filesystem::path(HV_PARTIAL_SOLVER_ROOT));
    EXPECT_FALSE(ZuvoPhysicsNode::BindSolverLibrary());
    const std::wstring path =
        (std::filesystem::path(HV_PARTIAL_SOLVER_ROOT) / "bin" / "libZantiv.Zuvo.Solver.so").wstring();
    ASSERT_EQ(capture.log.messages.size(), 2u);
    EXPECT_EQ(capture.log.levels, (std::vector<Level>{Level::Warning, Level::Warning}));
    EXPECT_EQ(capture.log.messages[0], L"Function not found: Zuvo_Mesh_SetFaces");
    EXPECT_EQ(capture.log.messages[1],
              L"Could not load Zuvo library from " + path + L", error: Function not found: Zuvo_Mesh_SetFaces");
    const Zantiv::Zuvo::Library& table = Zantiv::Zuvo::GetSolverLibrary();
    EXPECT_EQ(table.Zuvo_Version, nullptr);
    EXPECT_NE(table.Zuvo_Mesh_SetVertices, nullptr) << "slot 38";
    EXPECT_EQ(table.Zuvo_Mesh_SetTriangles, nullptr) << "slot 40 is never looked up";
    EXPECT_THROW(table.CheckVersion(), std::runtime_error);
}

TEST_F(SolverBinding, ALibraryOfAnUnsupportedVersionIsLeftUnbound)
{
    LoadFrom(std::filesystem::path(HV_UNSUPPORTED_SOLVER_ROOT));
    EXPECT_FALSE(ZuvoPhysicsNode::BindSolverLibrary());
    const std::wstring path =
        (std::filesystem::path(HV_UNSUPPORTED_SOLVER_ROOT) / "bin" / "libZantiv.Zuvo.Solver.so").wstring();
    EXPECT_EQ(capture.log.messages,
              std::vector<std::wstring>{L"Could not load Zuvo library from " + path + L", error: Unsupported version"});
    EXPECT_EQ(capture.log.levels, std::vector<Level>{Level::Warning});
    EXPECT_FALSE(Zantiv::Zuvo::GetSolverLibrary().IsLoaded());
}

TEST_F(SolverBinding, TheLibrarysRecordsReachThePlugInsLogAtTheirOwnLevel)
{
    const struct
    {
        int level;
        bool logged;
    } cases[] = {{0, false}, {1, false}, {2, true}, {3, true}, {4, true}, {5, true}, {6, true}, {7, false}};
    for (const auto& c : cases)
    {
        capture.log.messages.clear();
        capture.log.levels.clear();
        ZuvoPhysicsNode::OnSolverLog(c.level, "solver text");
        ASSERT_EQ(capture.log.messages.size(), c.logged ? 1u : 0u) << c.level;
        if (c.logged)
        {
            EXPECT_EQ(capture.log.messages[0], L"solver text");
            EXPECT_EQ(static_cast<int>(capture.log.levels[0]), c.level);
        }
    }
    capture.log.messages.clear();
    capture.log.threshold = Level::Warning;
    ZuvoPhysicsNode::OnSolverLog(4, "below the threshold");
    ZuvoPhysicsNode::OnSolverLog(2, "an error");
    EXPECT_EQ(capture.log.messages, std::vector<std::wstring>{L"an error"});
    ZuvoPhysicsNode::OnSolverLog(2, nullptr);
}

} // namespace ZuvoPhysicsNodeBindingTests
