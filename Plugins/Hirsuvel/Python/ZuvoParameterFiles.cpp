// Parameter files of the physics script: saving the parameters as "ZuvoSavedParameters = (...)" and loading such a
// file back as data. Loading parses the file and evaluates the assigned value with ast.literal_eval: a file that
// holds anything but that one assignment of literals is refused, and nothing in it runs.
#include "Plugins/Hirsuvel/Python/ZuvoPythonContext.h"

#include "NativeTools/Log.h"
#include "NativeTools/StringTools.h"
#include "Platform/AtomicSave/AtomicFileWriter.h"
#include "Plugins/Hirsuvel/Python/ParamsToString.h"
#include "Plugins/Hirsuvel/Python/PythonObjects.h"
#include "Plugins/Hirsuvel/Python/ZuvoParameterEntries.h"
#include "Plugins/Hirsuvel/Python/ZuvoPythonObjects.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace Zantiv::Plugins::Hirsuvel
{
namespace py = pybind11;

namespace
{
constexpr const char* SavedParametersName = "ZuvoSavedParameters";

/// The file's text with every line ended by a line break.
std::string FileText(const std::vector<std::string>& lines)
{
    std::ostringstream text;
    WriteLines(text, lines);
    return text.str();
}

/// The value assigned to ZuvoSavedParameters, read by ast.literal_eval. Throws std::runtime_error for a file that
/// is not exactly that one assignment, and the Python error of a file that does not parse or whose value is not
/// made of literals (a call, a name, an operation).
py::object ReadSavedParameters(const std::string& text)
{
    const py::module_ ast = py::module_::import("ast");
    const py::object tree = ast.attr("parse")(DecodedText(text), "<parameters>", "exec");
    const py::list body = tree.attr("body");
    const bool assignment = body.size() == 1 && py::isinstance(body[0], ast.attr("Assign"));
    if (assignment)
    {
        const py::list targets = body[0].attr("targets");
        if (targets.size() == 1 && py::isinstance(targets[0], ast.attr("Name")) &&
            py::str(targets[0].attr("id")).cast<std::string>() == SavedParametersName)
            return ast.attr("literal_eval")(body[0].attr("value"));
    }
    throw std::runtime_error(std::string("a parameters file holds one assignment of literals to ") +
                             SavedParametersName);
}
} // namespace

bool ZuvoPythonContext::SaveParameterValues(const char* path) const
{
    if (path == nullptr || *path == '\0')
        return false;
    AtomicFileWriter file(path);
    if (!file.Open())
    {
        ZANTIV_LOG_ERROR("Python parameters file {} write error: could not open file for writing", path);
        return false;
    }
    try
    {
        ParamsToString text;
        for (const Parameter& parameter : parameters_)
            text.AddParam(parameter);
        if (!file.Write(FileText(text.GetLines())) || !file.Commit())
        {
            ZANTIV_LOG_ERROR("Python parameters file {} write error: {}", path, file.ErrorText());
            return false;
        }
        return true;
    }
    catch (const std::exception& e)
    {
        ZANTIV_LOG_ERROR("Python parameters file {} write error: {}", path, e.what());
    }
    catch (...)
    {
        ZANTIV_LOG_ERROR("Python parameters file {} write error: unknown", path);
    }
    return false;
}

bool ZuvoPythonContext::LoadParameterValues(const char* path)
{
    if (path == nullptr || *path == '\0')
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        ZANTIV_LOG_ERROR("Python parameters file {} read error: could not open file", path);
        return false;
    }
    std::string text;
    try
    {
        text = ReadAllText(file);
    }
    catch (const std::exception& e)
    {
        ZANTIV_LOG_ERROR("Python parameters file {} read error: {}", path, e.what());
        return false;
    }
    ScopedPythonLock lock;
    try
    {
        const py::object saved = ReadSavedParameters(text);
        if (objects_->names)
            py::dict(objects_->names)[SavedParametersName] = saved;
        const Py_ssize_t length = PyObject_Length(saved.ptr());
        if (length < 0)
            throw py::error_already_set();
        for (Py_ssize_t k = 0; k < length; ++k)
        {
            const py::object element = saved[py::int_(k)];
            const Parameter loaded = element.is_none() ? Parameter() : ParseParameterEntry(py::tuple(element));
            if (loaded.type == ParameterType::Invalid)
            {
                ZANTIV_LOG_WARNING("Invalid parameter list entry in Python script");
                continue;
            }
            const int index = FindParameter(loaded.name);
            if (index >= 0 && parameters_[std::size_t(index)].type == loaded.type)
                parameters_[std::size_t(index)] = loaded;
        }
        return true;
    }
    catch (const std::exception& e)
    {
        ZANTIV_LOG_ERROR("Python parameters file {} script evaluation failed: {}", path, e.what());
    }
    return false;
}

} // namespace Zantiv::Plugins::Hirsuvel
