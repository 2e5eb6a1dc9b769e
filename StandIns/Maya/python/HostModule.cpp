// The extension module maya._host: the bridge between the maya package (maya.standalone, maya.cmds, maya.mel)
// and the host runtime. Commands are called with Python arguments converted to a MEL argument list: keyword
// arguments become flags (True alone for flags without arguments, tuples for several arguments, lists of those
// for flags used several times), positional arguments follow them.
#include <pybind11/functional.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <maya/MArgList.h>
#include <maya/MGlobal.h>
#include <maya/MHostMel.h>
#include <maya/MStringArray.h>

namespace py = pybind11;

namespace
{
py::object ToPython(const MHostValue& v)
{
    switch (v.type)
    {
    case MHostValue::kNone:
        return py::none();
    case MHostValue::kInt:
        if (v.isBoolean)
            return py::bool_(v.intValue != 0);
        return py::int_(v.intValue);
    case MHostValue::kFloat:
        return py::float_(v.floatValue);
    case MHostValue::kString:
        return py::str(v.stringValue);
    case MHostValue::kVector:
        return py::make_tuple(v.vectorValue[0], v.vectorValue[1], v.vectorValue[2]);
    case MHostValue::kIntArray:
        return py::cast(v.intArray);
    case MHostValue::kFloatArray:
        return py::cast(v.floatArray);
    case MHostValue::kStringArray:
        return py::cast(v.stringArray);
    case MHostValue::kMatrix:
    {
        py::list rows;
        for (unsigned r = 0; r < v.rows; ++r)
            rows.append(py::cast(
                std::vector<double>(v.floatArray.begin() + r * v.columns, v.floatArray.begin() + (r + 1) * v.columns)));
        return std::move(rows);
    }
    }
    return py::none();
}

/// Adds one Python value as arguments: numbers, strings, and sequences flattened.
void AddArgument(MArgList& args, const py::handle& value)
{
    if (py::isinstance<py::bool_>(value))
        args.addArg(value.cast<bool>() ? 1 : 0);
    else if (py::isinstance<py::int_>(value))
        args.addArg(value.cast<int>());
    else if (py::isinstance<py::float_>(value))
        args.addArg(value.cast<double>());
    else if (py::isinstance<py::str>(value))
        args.addArg(MString(value.cast<std::string>().c_str()));
    else if (py::isinstance<py::list>(value) || py::isinstance<py::tuple>(value))
    {
        for (const auto& item : value)
            AddArgument(args, item);
    }
    else if (value.is_none())
        return;
    else
        args.addArg(MString(py::str(value).cast<std::string>().c_str()));
}

struct Flag
{
    std::string name;
    unsigned count = 0;
    bool multiUse = false;
    bool known = false;
};

Flag FindFlag(const std::vector<MHostFlagInfo>& flags, const std::string& key)
{
    for (const auto& f : flags)
        if (f.shortName == key || f.longName == key)
            return Flag{f.shortName.empty() ? f.longName : f.shortName, f.argumentCount, f.multiUse, true};
    return Flag{key, 1, false, false};
}

py::object RunCommand(const std::string& name, const py::args& positional, const py::kwargs& keywords)
{
    std::vector<MHostFlagInfo> flags;
    bool hasSyntax = false;
    if (!MHostCommandFlags(MString(name.c_str()), flags, &hasSyntax))
        throw py::attribute_error("The command '" + name + "' does not exist.");
    bool query = false;
    for (const auto& item : keywords)
    {
        std::string key = py::str(item.first);
        if ((key == "q" || key == "query") && PyObject_IsTrue(item.second.ptr()) == 1)
            query = true;
    }
    MArgList args;
    std::vector<py::handle> trailing;
    for (const auto& item : keywords)
    {
        std::string key = py::str(item.first);
        py::handle value = item.second;
        if ((key == "q" || key == "query") && !py::isinstance<py::bool_>(value) && !py::isinstance<py::int_>(value))
        {
            // optionVar(q="name"): the query flag carries the object queried.
            args.addArg(MString("-q"));
            trailing.push_back(value);
            continue;
        }
        Flag flag = FindFlag(flags, key);
        if (hasSyntax && !flag.known)
            throw py::type_error("Invalid flag '" + key + "' for the command " + name);
        std::string text = "-" + flag.name;
        if (flag.known && flag.count == 0)
        {
            // A flag without arguments: present when true.
            if (PyObject_IsTrue(value.ptr()) == 1)
                args.addArg(MString(text.c_str()));
            continue;
        }
        if (query && py::isinstance<py::bool_>(value))
        {
            // Query mode names the flag to query; its argument is not given.
            if (value.cast<bool>())
                args.addArg(MString(text.c_str()));
            continue;
        }
        bool repeated = flag.multiUse && py::isinstance<py::list>(value) && py::len(value) > 0 &&
                        (flag.count == 1 || py::isinstance<py::tuple>(value.cast<py::list>()[0]) ||
                         py::isinstance<py::list>(value.cast<py::list>()[0]));
        if (repeated)
        {
            for (const auto& use : value)
            {
                args.addArg(MString(text.c_str()));
                AddArgument(args, use);
            }
            continue;
        }
        args.addArg(MString(text.c_str()));
        AddArgument(args, value);
    }
    for (const auto& value : positional)
        AddArgument(args, value);
    for (const auto& value : trailing)
        AddArgument(args, value);
    MHostValue result;
    MStatus status = MHostRunCommand(MString(name.c_str()), args, &result, false);
    if (!status)
        throw std::runtime_error(status.errorString().asChar());
    return ToPython(result);
}

py::object EvalMel(const std::string& text)
{
    MHostValue result;
    MStatus status = MHostExecuteMel(MString(text.c_str()), &result, true);
    if (!status)
        throw std::runtime_error(status.errorString().asChar());
    return ToPython(result);
}

py::function gPythonRunner;

/// A Python error as the interpreter shows it: the standard traceback (from the code that ran, without the
/// runner's own frame), without its last line break. Code that did not compile has no frame of its own: its
/// syntax error shows the place of the error alone.
std::string PythonErrorText(py::error_already_set& e)
{
    try
    {
        py::object trace = e.trace() ? py::reinterpret_borrow<py::object>(e.trace()) : py::none();
        if (!trace.is_none())
            trace = trace.attr("tb_next");
        py::list lines = py::module_::import("traceback").attr("format_exception")(e.type(), e.value(), trace);
        std::string text = py::str("").attr("join")(lines).cast<std::string>();
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }
    catch (const std::exception&)
    {
        return e.what();
    }
}
} // namespace

PYBIND11_MODULE(_host, m)
{
    m.doc() = "The headless Maya host's runtime, used by maya.standalone, maya.cmds and maya.mel.";
    m.def("initialize",
          []
          {
              // Creating the session registers the built-in node types and commands.
              MGlobal::mayaState();
          });
    m.def("run_command", &RunCommand, "Runs a command with Python arguments; raises RuntimeError on failure.");
    m.def("eval_mel", &EvalMel, py::arg("text"), "Runs MEL and returns the value of its last statement.");
    m.def("command_names", [] { return MHostCommandNames(); });
    m.def("command_exists", [](const std::string& name) { return MHostCommandExists(MString(name.c_str())); });
    m.def("command_flags",
          [](const std::string& name)
          {
              std::vector<MHostFlagInfo> flags;
              bool hasSyntax = false;
              MHostCommandFlags(MString(name.c_str()), flags, &hasSyntax);
              py::list out;
              for (const auto& f : flags)
                  out.append(py::make_tuple(f.shortName, f.longName, f.argumentCount, f.multiUse));
              return out;
          });
    m.def("process_idle_events", [] { return MHostProcessIdleEvents(); });
    m.def("display",
          [](int level, const std::string& text)
          {
              if (level >= 2)
                  MGlobal::displayError(MString(text.c_str()));
              else if (level == 1)
                  MGlobal::displayWarning(MString(text.c_str()));
              else
                  MGlobal::displayInfo(MString(text.c_str()));
          });
    m.def("set_python_runner",
          [](py::object runner)
          {
              // runner(code) -> str runs Python for MEL's python() and MGlobal::executePythonCommand; it raises on
              // error.
              if (runner.is_none())
              {
                  MHostSetPythonExecutor(nullptr);
                  gPythonRunner = py::function();
                  return;
              }
              gPythonRunner = runner.cast<py::function>();
              MHostSetPythonExecutor(
                  [](const MString& code, MString* result) -> MStatus
                  {
                      py::gil_scoped_acquire gil;
                      try
                      {
                          py::object value = gPythonRunner(std::string(code.asChar()));
                          if (result)
                              *result = MString(value.is_none() ? "" : py::str(value).cast<std::string>().c_str());
                          return MS::kSuccess;
                      }
                      catch (py::error_already_set& e)
                      {
                          return MStatus(MS::kFailure, PythonErrorText(e));
                      }
                  });
          });
    // The runner must not outlive the interpreter.
    auto atexit = py::module_::import("atexit");
    atexit.attr("register")(py::cpp_function(
        []
        {
            MHostSetPythonExecutor(nullptr);
            gPythonRunner = py::function();
        }));
}
