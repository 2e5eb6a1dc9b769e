// ZuvoPythonContext: the context of the physics node's simulation script. It runs the script in its own namespace,
// picks the default parameter list and Evaluate out of it, gives the script a solver, and holds everything that
// lives as long as the loaded script: the hair simulator, the solver, the captured initial state and the script's
// parameters, which it hands to Evaluate once per node evaluation and saves to and loads from parameter files.
// The Python objects stay in the source file, so that this header does not bring the interpreter's headers along.
#pragma once

#include "Plugins/Hirsuvel/Python/PythonContext.h"
#include "Plugins/Hirsuvel/Python/ZuvoDataGeneratorContainer.h"
#include "Private/IFunction.h"
#include "Private/ZuvoHairSimulator.h"
#include "Zuvo/ZuvoWrapper/CaptureHandle.h"
#include "Zuvo/ZuvoWrapper/Solver.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Zantiv::Plugins::Hirsuvel
{

struct ZuvoObjects;

/// No operation lets an exception out except the constructor's (when no dictionary can be made) and
/// CreateStateCapture's: failures are logged at Error and answered with false. One caller at a time; the operations
/// on Python objects take the interpreter lock themselves.
class ZuvoPythonContext final : public PythonContext
{
public:
    /// The kinds of script parameters, with the type texts that select them in an entry (Invalid has none).
    enum class ParameterType : std::int32_t
    {
        Int = 0,
        Float = 1,
        Bool = 2,
        String = 3,
        DataGenerator = 4,
        Enum = 5,
        ChannelSelector = 6,
        RampCurve = 7,
        Time = 8,
        Group = 9,
        Separator = 10,
        Invalid = 11,
    };

    /// One point of a RampCurve parameter; the interpolation code passes unchanged between script and node.
    struct RampCurvePoint
    {
        float position = 0.0f;
        float value = 0.0f;
        /// The point's place in the list when it was read.
        std::int32_t index = 0;
        std::int32_t interpolation = 0;
    };

    /// One script parameter, a value type: copies share the data-generator holder and the curve function.
    struct Parameter
    {
        ParameterType type = ParameterType::Invalid;
        /// UTF-8, unique within a context's list.
        std::string name;
        /// Float and Time values.
        float f = 0.0f;
        /// Int values, the selected name of an Enum, the channel of a ChannelSelector.
        std::int32_t i = 0;
        /// Bool and Group values.
        bool b = false;
        /// String values (UTF-8).
        std::string s;
        std::shared_ptr<ZuvoDataGeneratorContainer> dataGenerator;
        std::vector<std::string> enumNames;
        /// The curve the node attaches to a RampCurve parameter; empty until then.
        std::shared_ptr<::Zantiv::Hirsuvel::IFunction<float, float>> rampFunction;
        std::vector<RampCurvePoint> rampPoints;
        /// 2 when extra holds a soft minimum and maximum (Int and Float), else 0.
        std::int32_t extraCount = 0;
        float extra[2] = {0.0f, 0.0f};
    };

    /// The type text of an entry ("int", "float", "bool", "string", "DataGenerator", "enum", "ChannelSelector",
    /// "RampCurve", "time", "Group", "Separator"); "Invalid" for a value outside those.
    static const char* GetParameterTypeText(ParameterType type);

    /// Starts the interpreter when needed (PythonContext). Throws when no Python dictionary can be made.
    ZuvoPythonContext();
    ~ZuvoPythonContext() override;

    /// Drops the parameters, the simulator's meshes, transforms and hair, the solver and the script's namespace;
    /// the captured state stays.
    void Reset() override;
    /// True when the loaded script defines an Evaluate that is not None.
    bool IsInitialized() const override;

    /// Calls the script's Evaluate(simulator, time, reset, topologyChanged, parameters, initialState) with the
    /// current parameter values and returns its result as a truth value (True, or a number that is not 0). False,
    /// with the error logged, when the script raises, a value does not convert or the result is neither a bool,
    /// None nor a number; false without calling anything when the script has no Evaluate. World-space writes of
    /// the call mark the hair's caches stale when it returns.
    bool Evaluate(double time, bool reset, bool topologyChanged);

    bool HasSolver() const { return solver_ != nullptr; }
    bool HasStateCapture() const { return stateCapture_.Get() != nullptr; }
    /// Captures every particle and constraint of the solver (without mesh data) as the initial state; nothing
    /// without a solver. Throws std::runtime_error "Library not loaded", "Unsupported version" or "Creation of
    /// state capture failed", the capture then unchanged.
    void CreateStateCapture();
    /// Writes the captured state back onto the solver's objects; true when there is nothing to write.
    bool ApplyStateCapture();
    Zuvo::CaptureHandle GetStateCapture() const { return stateCapture_; }
    void SetStateCapture(Zuvo::CaptureHandle capture) { stateCapture_ = std::move(capture); }

    /// The node mirrors the parameters as attributes and sets the simulator's hair, transforms and meshes before
    /// each Evaluate; the solver is the script's (visualised by the node).
    std::vector<Parameter>& GetParameters() { return parameters_; }
    const std::vector<Parameter>& GetParameters() const { return parameters_; }
    ::Zantiv::Hirsuvel::ZuvoHairSimulator& GetSimulator() { return simulator_; }
    const std::shared_ptr<Zuvo::Solver>& GetSolver() const { return solver_; }

    /// Rebuilds the parameters from the script's default parameter list: entries that cannot be read, and later
    /// entries of a name already read, are logged at Warning and skipped. With typesList, appends "<name>,<type
    /// text>, " for every parameter added. A list whose length cannot be taken is logged and gives no parameters.
    void CreateParametersFromPythonTuple(std::string* typesList);
    /// The index of the parameter of exactly this name; -1 when there is none.
    int FindParameter(std::string_view name) const;
    /// Stores the Python value of the parameter in the parameter dictionary (nothing for a Separator). Call it with
    /// the interpreter lock held. Throws std::logic_error for an Enum index outside its names and for an Invalid
    /// parameter (both reported to the assertion manager), std::out_of_range for an index past the list, and the
    /// Python error of a text that does not decode.
    void SetParameterPythonObjects(unsigned index);

    /// Writes the parameters as a parameter file "ZuvoSavedParameters = (...)" through a temporary file renamed over
    /// path; false, logged, when the file cannot be written (the old file then stays), false unlogged for an empty
    /// path.
    bool SaveParameterValues(const char* path) const;
    /// Reads a parameter file and gives every parameter the value of the file's entry of the same name and type.
    /// The file is read as data: only an assignment of literals to ZuvoSavedParameters is accepted, nothing in it
    /// runs; any other statement, a call or an entry that does not convert fails the load (logged), keeping what
    /// was applied before it. False unlogged for an empty path.
    bool LoadParameterValues(const char* path);

protected:
    /// Takes the default parameter list ("ZuvoDefaultParameters", else "inputParams") and Evaluate from the
    /// namespace, and the script's solver ("_solver"), or makes one and binds it there.
    bool InitializePythonObjects() override;

private:
    std::vector<Parameter> parameters_;
    ::Zantiv::Hirsuvel::ZuvoHairSimulator simulator_;
    std::shared_ptr<Zuvo::Solver> solver_;
    Zuvo::CaptureHandle stateCapture_;
    std::unique_ptr<ZuvoObjects> objects_;
};

} // namespace Zantiv::Plugins::Hirsuvel
