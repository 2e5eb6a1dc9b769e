// The scripted brush: the script's entry points and the calls of its Evaluate.
#include "Plugins/Hirsuvel/Python/BrushPythonContext.h"

#include "NativeTools/Log.h"
#include "NativeTools/StringTools.h"
#include "Plugins/Hirsuvel/Python/PythonObjects.h"
#include "Plugins/Hirsuvel/Python/Vector3Object.h"
#include "Private/Brushes/BrushesParameters.h"
#include "Private/GuideEditing/IGuidesEditor.h"
#include "Private/Hair/IHair.h"

#include <pybind11/stl.h>

namespace Zantiv::Plugins::Hirsuvel
{
namespace py = pybind11;

/// The script's Evaluate (empty until found) and the text of its BrushName.
struct BrushObjects
{
    py::object evaluate;
    std::string name;
};

namespace
{
/// Calls Evaluate with the arguments and reads its result as a truth value (None is false); a failure is logged.
template <class... Arguments>
bool CallEvaluate(const py::object& evaluate, Arguments&&... arguments)
{
    try
    {
        const py::object result = evaluate(std::forward<Arguments>(arguments)...);
        return result.is_none() ? false : result.cast<bool>();
    }
    catch (const std::exception& e)
    {
        ZANTIV_LOG_ERROR("{}", e.what());
        return false;
    }
}
} // namespace

BrushPythonContext::BrushPythonContext()
{
    ScopedPythonLock lock;
    brush_ = std::make_unique<BrushObjects>();
}

BrushPythonContext::~BrushPythonContext()
{
    ReleasePythonRecord(brush_);
}

void BrushPythonContext::Reset()
{
    {
        ScopedPythonLock lock;
        brush_ = std::make_unique<BrushObjects>();
    }
    PythonContext::Reset();
}

bool BrushPythonContext::IsInitialized() const
{
    ScopedPythonLock lock;
    return PythonContext::IsInitialized() && brush_->evaluate && !brush_->evaluate.is_none();
}

bool BrushPythonContext::Initialize(const std::string& script, const std::wstring& path)
{
    const std::string file = ToNarrowString(path);
    return InitFromPythonScript(script.c_str(), path.empty() ? nullptr : file.c_str());
}

std::string BrushPythonContext::GetBrushName() const
{
    return brush_->name;
}

bool BrushPythonContext::InitializePythonObjects()
{
    const py::dict names = GetObjects().globals;
    try
    {
        brush_->evaluate = names["Evaluate"];
        const py::object name = names["BrushName"];
        brush_->name = py::str(name).cast<std::string>();
    }
    catch (const py::error_already_set& e)
    {
        ZANTIV_LOG_INFO("{}", e.what());
    }
    if (brush_->evaluate && brush_->evaluate.is_none())
    {
        ZANTIV_LOG_ERROR("Python script has no method 'Evaluate'");
        return false;
    }
    return true;
}

bool BrushPythonContext::ApplyToStrand(IHair* hair, int strandIndex, int, const Vector3& position, float amount,
                                       const std::vector<float>& values)
{
    if (!IsInitialized())
        return false;
    ScopedPythonLock lock;
    try
    {
        return CallEvaluate(brush_->evaluate, py::cast(hair, py::return_value_policy::reference), strandIndex,
                            py::cast(position, py::return_value_policy::copy), amount, py::cast(values));
    }
    catch (const std::exception& e)
    {
        ZANTIV_LOG_ERROR("{}", e.what());
        return false;
    }
}

bool BrushPythonContext::ApplyToStrandList(IGuidesEditor* editor, Parameters* parameters, const Vector3& direction,
                                           float amount, const std::vector<int>& strandIndices)
{
    if (!IsInitialized())
        return false;
    ScopedPythonLock lock;
    try
    {
        return CallEvaluate(brush_->evaluate, py::cast(editor, py::return_value_policy::reference),
                            py::cast(parameters, py::return_value_policy::reference),
                            py::cast(direction, py::return_value_policy::copy), amount, py::cast(strandIndices));
    }
    catch (const std::exception& e)
    {
        ZANTIV_LOG_ERROR("{}", e.what());
        return false;
    }
}

} // namespace Zantiv::Plugins::Hirsuvel
