#include "Plugins/Autodesk/Maya/Hirsuvel/Private/ExportAlembic.h"

#include "Core/RenderNotifier.h"
#include "NativeTools/Assert.h"
#include "NativeTools/StringTools.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/EditGuidesShape.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShape.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShapeLookup.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"

#include <maya/MAnimControl.h>
#include <maya/MDagPath.h>
#include <maya/MGlobal.h>
#include <maya/MItDag.h>
#include <maya/MProgressWindow.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace ExportAlembicSteps
{

using ::Zantiv::Hirsuvel::AlembicExporter;
using ::Zantiv::Hirsuvel::AlembicNodeState;

/// Whole samples of a frame range may be off by a float step's rounding error (0.1f is not 0.1): the bounds are
/// widened by a little more than a float's relative precision.
constexpr double StepTolerance = 1e-7;

/// The shapes an export writes: hair and guides shapes, not the edit-guides shape.
bool IsExportedShape(const MObject& node)
{
    const HairShape* shape = GetHairShape(node);
    return shape != nullptr && dynamic_cast<const EditGuidesShape*>(shape) == nullptr;
}

/// Adds the node under the name unless it is no exported shape or is gathered already (an instanced shape is met
/// once per path; it is written once).
void AddNode(const MObject& node, const MString& name, std::vector<MObject>& gathered,
             std::vector<AlembicExporter::NodeEntry>& entries)
{
    if (!IsExportedShape(node) || Contains(gathered, node))
    {
        return;
    }
    gathered.push_back(node);
    AlembicExporter::NodeEntry entry;
    entry.name = ToWideString(std::string_view(name.asChar()));
    entry.handle = std::make_shared<std::wstring>(entry.name);
    entries.push_back(std::move(entry));
}

std::vector<AlembicExporter::NodeEntry> GatherNodes(const MStringArray* names)
{
    std::vector<MObject> gathered;
    std::vector<AlembicExporter::NodeEntry> entries;
    if (names != nullptr)
    {
        for (unsigned i = 0; i < names->length(); ++i)
        {
            AddNode(GetDepNodeByName((*names)[i].asChar()), (*names)[i], gathered, entries);
        }
        return entries;
    }
    for (MItDag dag(MItDag::kDepthFirst); !dag.isDone(); dag.next())
    {
        const MObject node = dag.currentItem();
        if (IsExportedShape(node))
        {
            AddNode(node, GetObjectName(node, true), gathered, entries);
        }
    }
    return entries;
}

std::string GetSceneDescription()
{
    const MString scene = MGlobal::executeCommandStringResult("file -q -sceneName -shortName", false, false);
    return scene.length() > 0 ? std::string("Exported from: ") + scene.asChar() : std::string();
}

/// Switches the render state on for the export when it is off, and off again when the export ends.
class RenderStateScope
{
public:
    explicit RenderStateScope(bool renderVersion)
        : switched_(renderVersion && !Plugins::Hirsuvel::RenderNotifier::IsRendering())
    {
        if (switched_)
        {
            Plugins::Hirsuvel::RenderNotifier::SetIsRendering(true, true);
        }
    }
    ~RenderStateScope()
    {
        if (switched_)
        {
            Plugins::Hirsuvel::RenderNotifier::SetIsRendering(false, true);
        }
    }
    RenderStateScope(const RenderStateScope&) = delete;
    RenderStateScope& operator=(const RenderStateScope&) = delete;

private:
    bool switched_;
};

/// Maya's progress window, reserved and started outside batch mode and ended with the scope.
class ProgressScope
{
public:
    ProgressScope()
        : shown_(!IsBatchMode())
    {
    }
    ~ProgressScope()
    {
        if (started_)
        {
            MProgressWindow::endProgress();
        }
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    /// False when the window is wanted and cannot be reserved.
    bool Start()
    {
        if (!shown_)
        {
            return true;
        }
        if (!MProgressWindow::reserve())
        {
            return false;
        }
        started_ = true;
        MProgressWindow::setInterruptable(true);
        MProgressWindow::setProgressRange(0, 100);
        MProgressWindow::setProgress(0);
        MProgressWindow::startProgress();
        return true;
    }

private:
    bool shown_;
    bool started_ = false;
};

/// Brings Maya back to the time current when the scope began.
class CurrentTimeScope
{
public:
    CurrentTimeScope()
        : time_(MAnimControl::currentTime())
    {
    }
    ~CurrentTimeScope() { MGlobal::viewFrame(time_); }
    CurrentTimeScope(const CurrentTimeScope&) = delete;
    CurrentTimeScope& operator=(const CurrentTimeScope&) = delete;

private:
    MTime time_;
};

/// The exporter's run; its exceptions are shown and make a failed export.
bool RunExporter(const AlembicExporter::Options& options, const std::vector<AlembicExporter::NodeEntry>& nodes,
                 const std::vector<double>& times)
{
    try
    {
        AlembicExporter exporter;
        return exporter.Export(options, nodes, times);
    }
    catch (const std::exception& e)
    {
        MGlobal::displayError(e.what());
        return false;
    }
}

void ShowProgress(float progress, bool& cancel)
{
    if (IsBatchMode())
    {
        return;
    }
    cancel = MProgressWindow::isCancelled();
    const int percent = int(progress * 100.0f);
    MProgressWindow::setProgressStatus(MString(("Exported " + std::to_string(percent) + "%").c_str()));
    MProgressWindow::setProgress(percent);
}

} // namespace ExportAlembicSteps

std::vector<double> GetSampleTimes(double from, double to, double step, double unitSeconds)
{
    if (!(step > 0.0) || !std::isfinite(step))
    {
        throw std::invalid_argument("The frame step must be a number above 0");
    }
    if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(unitSeconds))
    {
        throw std::invalid_argument("The export times must be finite");
    }
    const auto widen = [](double k) { return ExportAlembicSteps::StepTolerance * std::max(1.0, std::abs(k)); };
    const double firstK = from / step;
    const double lastK = to / step;
    const double first = std::ceil(firstK - widen(firstK));
    const double last = std::floor(lastK + widen(lastK));
    if (last < first)
    {
        return {};
    }
    if (last - first >= 2147483648.0)
    {
        throw std::invalid_argument("The export range holds more samples than an archive can index");
    }
    std::vector<double> times;
    times.reserve(std::size_t(last - first) + 1);
    for (double k = first; k <= last; k += 1.0)
    {
        times.push_back(k * step * unitSeconds);
    }
    return times;
}

::Zantiv::Hirsuvel::AlembicNodeState Evaluator(void* nodeHandle, double time, float progress, bool& cancel)
{
    const auto& name = *static_cast<const std::wstring*>(nodeHandle);
    const MObject node = GetDepNodeByName(ToNarrowString(name));
    MGlobal::viewFrame(MTime(time, MTime::kSeconds));

    ::Zantiv::Hirsuvel::AlembicNodeState state;
    HairShape* hairShape = GetHairShape(node);
    if (ZANTIV_CHECK(hairShape != nullptr))
    {
        state.hair = hairShape->GetOutputHair();
        auto owned = std::make_shared<AlembicNodeState_OwnedData>();
        owned->renderSettings = GetRenderSettings(node);
        state.renderingProperties = owned->renderSettings.get();
        state.ownedData = std::move(owned);
        MDagPath path;
        if (MDagPath::getAPathTo(node, path) && path.pop())
        {
            state.worldTransform = ToXform3(path.inclusiveMatrix());
        }
    }
    ExportAlembicSteps::ShowProgress(progress, cancel);
    return state;
}

MStatus ExportAlembic(const MString& path, const MTime& fromTime, const MTime& toTime, float step, bool renderVersion,
                      const ::Zantiv::Hirsuvel::AlembicExporter::Options& options, const MStringArray* names)
{
    using namespace ExportAlembicSteps;
    const MTime::Unit unit = MTime::uiUnit();
    const double from = fromTime.as(unit);
    const double to = std::max(toTime.as(unit), from);
    std::vector<double> times;
    try
    {
        times = GetSampleTimes(from, to, step, MTime(1.0, unit).as(MTime::kSeconds));
    }
    catch (const std::invalid_argument& e)
    {
        MGlobal::displayError(e.what());
        return MS::kInvalidParameter;
    }

    const std::vector<AlembicExporter::NodeEntry> nodes = GatherNodes(names);
    if (nodes.empty())
    {
        MGlobal::displayError("No hair objects provided");
        return MS::kFailure;
    }
    AlembicExporter::Options exportOptions = options;
    exportOptions.filePath = ToWideString(std::string_view(path.asChar()));
    exportOptions.version = HV_PRODUCT_VERSION;
    exportOptions.description = GetSceneDescription();
    exportOptions.nodeCallback = &Evaluator;
    exportOptions.frameDuration = float(MTime(1.0, unit).as(MTime::kSeconds));

    const RenderStateScope renderState(renderVersion);
    ProgressScope progress;
    if (!progress.Start())
    {
        MGlobal::displayError("Cannot reserve progress window");
        return MS::kFailure;
    }
    const CurrentTimeScope currentTime;
    if (!RunExporter(exportOptions, nodes, times))
    {
        MGlobal::displayError("Alembic export failed");
        return MS::kFailure;
    }
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
