// User kernels in zantiv_zuvo: the arguments a script sets, checked on a recording solver table (index, byte size
// and bytes handed to the library), and kernels built and run by the built solver library where OpenCL is present.
#include "Tests/Plugins/Python/ZuvoScriptSupport.h"
#include "Tests/Zuvo/ZuvoWrapper/RecordingLibrary.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace ZuvoKernelTests
{
using Zantiv::Testing::RecordingLibrary;
using Zantiv::Testing::RunZuvoScript;
using Zantiv::Testing::ScopedSolverTable;
using Zantiv::Testing::ZuvoLibraryTest;
using Zantiv::Testing::ZuvoRaises;
using Zantiv::Testing::ZuvoScriptTest;

class ZuvoKernelArguments : public ZuvoScriptTest
{
protected:
    void SetUp() override
    {
        ZuvoScriptTest::SetUp();
        RecordingLibrary::Reset();
        table_.emplace(RecordingLibrary::MakeTable());
    }
    void TearDown() override
    {
        table_.reset();
        RecordingLibrary::Reset();
        ZuvoScriptTest::TearDown();
    }
    static std::string WithKernel(const std::string& script) { return "k = z.Solver().CreateKernel('src')\n" + script; }

    template <class Value>
    static Value ValueOf(const Zantiv::Testing::RecordedCall& call)
    {
        Value value{};
        EXPECT_EQ(call.bytes.size(), sizeof(Value));
        std::memcpy(&value, call.bytes.data(), std::min(sizeof(Value), call.bytes.size()));
        return value;
    }

private:
    std::optional<ScopedSolverTable> table_;
};

TEST_F(ZuvoKernelArguments, TypedArgumentListsSetEachPositionAsItsKeywordSays)
{
    ASSERT_EQ(RunZuvoScript(WithKernel("k.SetArgs(['none', 'INT', 'Float', 'bool'], [None, 7, 2, 0])")), "");
    const auto calls = RecordingLibrary::Of("Zuvo_Kernel_SetArg");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].index, 1u);
    EXPECT_EQ(ValueOf<std::int32_t>(calls[0]), 7);
    EXPECT_EQ(calls[1].index, 2u);
    EXPECT_EQ(ValueOf<float>(calls[1]), 2.0f);
    EXPECT_EQ(calls[2].index, 3u);
    EXPECT_EQ(ValueOf<std::int32_t>(calls[2]), 0);
}

TEST_F(ZuvoKernelArguments, FailingArgumentListsKeepWhatWasSetBefore)
{
    const std::string first = "First kernel argument contains ParticleDescription data and cannot be set explicitly";
    const struct
    {
        std::string statement;
        std::string exception;
        std::optional<std::string> text;
        std::size_t setBefore;
    } cases[] = {
        {"k.SetArgs(['default', 'int'], [0, 2.5])", "RuntimeError", std::nullopt, 0},
        {"k.SetArgs(['none', 'int', 'vector'], [0, 1, 2])", "RuntimeError", "Unknown kernel argument type", 1},
        {"k.SetArgs(['int'], [])", "RuntimeError", "Kernel argument types and values lists must have the same length",
         0},
        {"k.SetArgs(['int'], [1])", "RuntimeError", first, 0},
        {"k.SetArgs(['', 'bool', 'bool', 'float'], [0, True, None, 'x'])", "RuntimeError", std::nullopt, 2},
        {"k.SetArgs(['none'], (1,))", "TypeError", std::nullopt, 0},
        {"k.SetArg(0, 1)", "RuntimeError", first, 0},
        {"k.SetBufferArg(0, [1.5])", "RuntimeError", first, 0},
        {"k.SetBufferArgVector3(0, [(1, 2, 3)])", "RuntimeError", first, 0},
        {"k.SetArg(-1, 1)", "TypeError", std::nullopt, 0},
        {"k.SetBufferArg(1, [1, 'a'])", "TypeError", std::nullopt, 0},
    };
    for (const auto& c : cases)
    {
        RecordingLibrary::Calls().clear();
        EXPECT_EQ(RunZuvoScript(WithKernel(ZuvoRaises(c.statement, c.exception, c.text))), "") << c.statement;
        EXPECT_EQ(RecordingLibrary::Count("Zuvo_Kernel_SetArg") + RecordingLibrary::Count("Zuvo_Kernel_SetBufferArg"),
                  c.setBefore)
            << c.statement;
    }
}

TEST_F(ZuvoKernelArguments, ScalarsAndBuffersTakeTheTypeOfTheirValues)
{
    const struct
    {
        std::string statement;
        const char* entry;
        unsigned size;
    } cases[] = {
        {"k.SetArg(1, 3)", "Zuvo_Kernel_SetArg", 4},
        {"k.SetArg(1, 3.5)", "Zuvo_Kernel_SetArg", 4},
        {"k.SetBufferArg(2, [1, 2, 3])", "Zuvo_Kernel_SetBufferArg", 12},
        {"k.SetBufferArg(2, [1, 2.5])", "Zuvo_Kernel_SetBufferArg", 8},
        {"k.SetBufferArg(2, [])", "Zuvo_Kernel_SetBufferArg", 0},
        {"k.SetBufferArg(2, [z.Vector3()] * 4)", "Zuvo_Kernel_SetBufferArg", 48},
        {"k.SetBufferArg(2, [(1, 2, 3)])", "Zuvo_Kernel_SetBufferArg", 12},
        {"k.SetBufferArg(2, [z.ParticleDescription()] * 4)", "Zuvo_Kernel_SetBufferArg", 448},
        {"k.SetBufferArg(2, [z.ConstraintDescription()] * 2)", "Zuvo_Kernel_SetBufferArg", 104},
        {"k.SetBufferArg(2, [z.Quaternion()] * 3)", "Zuvo_Kernel_SetBufferArg", 48},
        {"k.SetBufferArgFloat(2, [1, 2])", "Zuvo_Kernel_SetBufferArg", 8},
        {"k.SetBufferArgQuaternion(2, (z.Quaternion(),))", "Zuvo_Kernel_SetBufferArg", 16},
    };
    for (const auto& c : cases)
    {
        RecordingLibrary::Calls().clear();
        ASSERT_EQ(RunZuvoScript(WithKernel(c.statement)), "") << c.statement;
        const auto calls = RecordingLibrary::Of(c.entry);
        ASSERT_EQ(calls.size(), 1u) << c.statement;
        EXPECT_EQ(calls[0].size, c.size) << c.statement;
    }
    RecordingLibrary::Calls().clear();
    ASSERT_EQ(RunZuvoScript(WithKernel("k.SetArg(1, 3.5)\nk.SetArg(1, 3)")), "");
    const auto scalars = RecordingLibrary::Of("Zuvo_Kernel_SetArg");
    EXPECT_EQ(ValueOf<float>(scalars[0]), 3.5f);
    EXPECT_EQ(ValueOf<std::int32_t>(scalars[1]), 3);
}

TEST_F(ZuvoKernelArguments, KernelsAreCreatedByTheOverloadTheArgumentsSelectAndDeletedOnce)
{
    EXPECT_EQ(RunZuvoScript("s = z.Solver()\nk = s.CreateKernel('src', 'name')\nk2 = s.CreateKernel('src', False)\n"
                            "k3 = s.CreateKernel(kernelName='')\ncopy = k\ndel k\ndel copy\nk2.ReleaseBuffers()"),
              "");
    const auto creations = RecordingLibrary::Of("Zuvo_CreateKernel");
    ASSERT_EQ(creations.size(), 3u);
    EXPECT_NE(creations[0].second, 0u) << "a name";
    EXPECT_EQ(creations[1].second, 0u) << "no name";
    EXPECT_NE(creations[2].second, 0u) << "an empty name is a name";
    EXPECT_EQ(RecordingLibrary::Count("Zuvo_DeleteKernel"), 3u);
    EXPECT_EQ(RecordingLibrary::Count("Zuvo_Kernel_ReleaseBuffers"), 1u);
    EXPECT_EQ(RunZuvoScript(ZuvoRaises("z.KernelHandle()", "TypeError")), "");
}

class ZuvoOnLibraryKernels : public ZuvoLibraryTest
{
};

TEST_F(ZuvoOnLibraryKernels, AKernelWithoutAFunctionOrNamedWronglyIsNotCreated)
{
    ExpectCases({
        "s = z.Solver()\n" + ZuvoRaises("s.CreateKernel()", "RuntimeError", "Kernel creation failed"),
        "s = z.Solver()\n" + ZuvoRaises("s.CreateKernel('__kernel void f(__global int* a) {}', 'g')", "RuntimeError",
                                        "Kernel creation failed"),
    });
}

TEST_F(ZuvoOnLibraryKernels, KernelsUpdateAndSelectTheObjectsOfASet)
{
    const std::string scene =
        "s = z.Solver()\nps = s.CreateParticles([z.ParticleDescription(x=(i, 0, 0)) for i in range(5)], "
        "z.ParticleInformation.All)\n";
    const std::string update = "__kernel void Push(__global Zuvo_ParticleDescription* p, float dx, __global const int* "
                               "steps) { int i = get_global_id(0); p[i].x[0] += dx * steps[i]; }";
    const std::string select =
        "__kernel void Far(__global Zuvo_ParticleDescription* p, __global uchar* keep, float limit) { int i = "
        "get_global_id(0); keep[i] = p[i].x[0] > limit; }";
    if (!pybind11::module_::import("zantiv_zuvo")
             .attr("Solver")()
             .attr("GetParameters")()
             .attr("hasOpenCL")
             .cast<bool>())
    {
        EXPECT_EQ(Zantiv::Testing::RunZuvoScript(
                      scene + ZuvoRaises("s.CreateKernel('" + update + "')", "RuntimeError", "Kernel creation failed")),
                  "");
        return;
    }
    const std::string script =
        scene + "k = s.CreateKernel('" + update +
        "')\nk.SetArgs(['none', 'float'], [None, 0.5])\n"
        "k.SetBufferArg(2, [1, 2, 3, 4, 5])\ns.UpdateParticlesCL(ps, k, z.ParticleInformation.Position)\n"
        "x = [d.x[0] for d in s.GetParticleInformation(ps, z.ParticleInformation.Position)]\n"
        "assert x == [0.5, 2, 3.5, 5, 6.5], x\n"
        "f = s.CreateKernel('" +
        select +
        "', 'Far')\nf.SetArg(2, 3.0)\nfar = s.SelectParticlesCL(ps, f, "
        "z.ParticleInformation.Position)\nassert len(far) == 3\n" +
        ZuvoRaises("k.SetArg(9, 1)", "RuntimeError", "OpenCL kernel argument index larger than number of arguments") +
        ZuvoRaises("k.SetBufferArg(1, [1])", "RuntimeError", "clSetKernelArg");
    EXPECT_EQ(Zantiv::Testing::RunZuvoScript(script), "");
}

} // namespace ZuvoKernelTests
