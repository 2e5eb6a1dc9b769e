// The stack view's rebuild: the Maya stack model walking a groom stack of 50 operator nodes through the plug-in's
// MEL procedures and making its rows, alone and with the docked view laid out and painted after it, beside a stack
// of 5 operators and the native walk of the same 50 nodes (HvGetStackNodes, one query). Goal: a 50-operator rebuild
// in under 50 ms.
#include "StackBenchSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/HairStackDialogControl.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/MayaHairStackModel.h"

#include <maya/MGlobal.h>
#include <maya/MHostQt.h>
#include <maya/MStringArray.h>

#include <QCoreApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace StackViewBench
{
namespace
{
using namespace StackBenchSupport;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::MayaHairStackModel;

/// The plug-in with its MEL procedures, in a host with a user interface; made once.
void LoadWithUserInterface()
{
    static const bool loaded = []
    {
        LoadPlugin();
        MHostCreateUserInterface();
        return bool(MGlobal::sourceFile(HV_PLUGIN_SCRIPTS_DIR "/HirsuvelProcedures.mel"));
    }();
    static_cast<void>(loaded);
}

/// The hair shape of a groom of `operators` operator nodes (guides from a plane, hair from the guides, then length
/// nodes), its nodes named after the count; made once per count.
MObject StackShape(int operators)
{
    static std::map<int, std::string> shapes;
    LoadWithUserInterface();
    std::string& shape = shapes[operators];
    if (shape.empty())
    {
        const std::string p = "s" + std::to_string(operators) + "_";
        std::string mel = "polyPlane -n " + p + "plane -ch 0; createNode GuidesFromMeshNode -n " + p +
                          "guides; connectAttr " + p + "planeShape.outMesh " + p +
                          "guides.inputMesh; createNode HairFromGuidesNode -n " + p + "hair; connectAttr " + p +
                          "guides.outputGuides " + p + "hair.inputGuides; connectAttr " + p + "planeShape.outMesh " +
                          p + "hair.distributionMesh;";
        std::string below = p + "hair.outputHair";
        for (int i = 2; i < operators; ++i)
        {
            const std::string node = p + "length" + std::to_string(i);
            mel += "createNode LengthNode -n " + node + "; connectAttr " + below + " " + node + ".inputStrands;";
            below = node + ".outputStrands";
        }
        mel += "createNode transform -n " + p + "groom; createNode HairShape -n " + p + "groomShape -p " + p +
               "groom; connectAttr " + below + " " + p + "groomShape.inputHair;";
        Mel(mel);
        shape = p + "groomShape";
    }
    return GetDepNodeByName(shape);
}

/// Rows: the end-result shape, the operators and the base mesh.
bool HasAllRows(const MayaHairStackModel& model, int operators)
{
    return model.rowCount() == operators + 2;
}

void BM_StackRebuild(benchmark::State& state)
{
    const int operators = int(state.range(0));
    const MObject shape = StackShape(operators);
    const std::shared_ptr<MayaHairStackModel> model = MayaHairStackModel::GetInstance();
    for (auto _ : state)
    {
        model->UpdateFromObjects({shape});
        if (!HasAllRows(*model, operators))
        {
            state.SkipWithError("the rebuilt model lacks rows");
        }
    }
    state.counters["rows"] = double(model->rowCount());
}
BENCHMARK(BM_StackRebuild)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond);

/// The same with the docked view shown over the model: each rebuild is laid out and painted before the next.
void BM_StackRebuildShown(benchmark::State& state)
{
    const int operators = int(state.range(0));
    const MObject shape = StackShape(operators);
    const std::shared_ptr<MayaHairStackModel> model = MayaHairStackModel::GetInstance();
    const std::unique_ptr<QWidget> container(
        Zantiv::Plugins::Autodesk::Maya::Hirsuvel::CreateHairStackDialogWidget(nullptr));
    container->resize(320, 640);
    container->show();
    for (auto _ : state)
    {
        model->UpdateFromObjects({shape});
        QCoreApplication::processEvents();
        if (!HasAllRows(*model, operators))
        {
            state.SkipWithError("the rebuilt model lacks rows");
        }
    }
}
BENCHMARK(BM_StackRebuildShown)->Arg(50)->Unit(benchmark::kMillisecond);

/// The reference: the plug-in's native walk of the same stack, one query naming every node.
void BM_NativeStackWalk(benchmark::State& state)
{
    const int operators = int(state.range(0));
    StackShape(operators);
    const MString command = MString("HvGetStackNodes \"s") + std::to_string(operators).c_str() + "_groomShape\"";
    for (auto _ : state)
    {
        MStringArray names;
        MGlobal::executeCommand(command, names, false, false);
        if (int(names.length()) != operators + 1)
        {
            state.SkipWithError("the native walk missed nodes");
        }
    }
}
BENCHMARK(BM_NativeStackWalk)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace StackViewBench
