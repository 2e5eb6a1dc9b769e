// The MEL interpreter.
#include "StandIns/Maya/src/commands/MelInterpreter.h"
#include "StandIns/Maya/src/graph/Notify.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <fstream>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <maya/MPxCommand.h>
#include <maya/MSyntax.h>

#include "StandIns/Maya/src/commands/MelFunctions.h"
#include "StandIns/Maya/src/graph/DataObjects.h"
#include "StandIns/Maya/src/graph/GuardedCall.h"
#include "StandIns/Maya/src/graph/MessageCenter.h"
#include "StandIns/Maya/src/graph/Session.h"

namespace MayaHost
{
namespace
{
/// Turns a command word into an argument: numbers become numbers that keep their text.
MArgList::Item WordItem(const std::string& text)
{
    MArgList::Item item;
    item.kind = MArgList::Item::kString;
    item.text = text;
    item.word = true;
    char* end = nullptr;
    if (!text.empty())
    {
        long long i = std::strtoll(text.c_str(), &end, 10);
        if (*end == '\0')
        {
            item.kind = MArgList::Item::kInt;
            item.integer = i;
            return item;
        }
        double d = std::strtod(text.c_str(), &end);
        if (*end == '\0')
        {
            item.kind = MArgList::Item::kDouble;
            item.number = d;
        }
    }
    return item;
}

/// Appends a value to the arguments of a command or procedure. Commands take a vector as its three numbers;
/// procedures written in C++ take it whole, as MEL procedures do (print shows it as "x y z").
void AppendArgument(const MHostValue& value, bool toProcedure, MArgList& args)
{
    if (!toProcedure || value.type != MHostValue::kVector)
    {
        value.appendTo(args);
        return;
    }
    MArgList::Item item;
    item.kind = MArgList::Item::kVector;
    item.numbers.assign(value.vectorValue, value.vectorValue + 3);
    args.addItem(item);
}

struct DepthCounter
{
    explicit DepthCounter(int& d)
        : depth(d)
    {
        ++depth;
    }
    ~DepthCounter() { --depth; }
    int& depth;
};

/// Undo entry of one executed command: its own undo and redo, and the commands it ran meanwhile.
class CommandUndoEntry : public UndoEntry
{
public:
    CommandUndoEntry(std::unique_ptr<MPxCommand> command, std::vector<std::unique_ptr<UndoEntry>> nested)
        : command_(std::move(command))
        , nested_(std::move(nested))
    {
    }
    ~CommandUndoEntry() override
    {
        try
        {
            command_.reset();
        }
        catch (...)
        {
        }
    }
    void undo() override
    {
        try
        {
            MStatus s = command_->undoIt();
            if (!s)
                Session::Get().displayError(std::string("Undo failed: ") + s.errorString().asChar());
        }
        catch (...)
        {
            ReportCallbackException("undoIt");
        }
        nested_.undo();
    }
    void redo() override
    {
        nested_.redo();
        try
        {
            MStatus s = command_->redoIt();
            if (!s)
                Session::Get().displayError(std::string("Redo failed: ") + s.errorString().asChar());
        }
        catch (...)
        {
            ReportCallbackException("redoIt");
        }
    }

private:
    std::unique_ptr<MPxCommand> command_;
    GroupUndoEntry nested_;
};

} // namespace

std::unique_ptr<UndoEntry> MakeCommandUndoEntry(std::unique_ptr<MPxCommand> command)
{
    return std::make_unique<CommandUndoEntry>(std::move(command), std::vector<std::unique_ptr<UndoEntry>>());
}

namespace
{

/// MEL's int arithmetic wraps as two's complement: every operation has a defined result (the smallest int divided
/// by -1 is itself, its remainder 0); only a zero divisor is an error.
long long WrappedInt(unsigned long long bits)
{
    return static_cast<long long>(bits);
}
long long IntAdd(long long x, long long y)
{
    return WrappedInt(static_cast<unsigned long long>(x) + static_cast<unsigned long long>(y));
}
long long IntSubtract(long long x, long long y)
{
    return WrappedInt(static_cast<unsigned long long>(x) - static_cast<unsigned long long>(y));
}
long long IntMultiply(long long x, long long y)
{
    return WrappedInt(static_cast<unsigned long long>(x) * static_cast<unsigned long long>(y));
}
long long IntNegate(long long x)
{
    return IntSubtract(0, x);
}
long long IntDivide(long long x, long long y)
{
    return y == -1 ? IntNegate(x) : x / y;
}
long long IntRemainder(long long x, long long y)
{
    return y == -1 ? 0 : x % y;
}

[[noreturn]] void Throw(int line, const std::string& message, MS::MStatusCode code = MS::kInvalidParameter)
{
    throw MelError{MStatus(code, "line " + std::to_string(line) + ": " + message), false};
}

const char* TypeWord(MHostValue::Type type)
{
    switch (type)
    {
    case MHostValue::kInt:
        return "int";
    case MHostValue::kFloat:
        return "float";
    case MHostValue::kString:
        return "string";
    case MHostValue::kVector:
        return "vector";
    case MHostValue::kIntArray:
        return "int[]";
    case MHostValue::kFloatArray:
        return "float[]";
    case MHostValue::kStringArray:
        return "string[]";
    case MHostValue::kMatrix:
        return "matrix";
    default:
        return "untyped";
    }
}

/// The product and sums of matrices and of a matrix with a number.
MHostValue MatrixArithmetic(const std::string& op, const MHostValue& a, const MHostValue& b, int line)
{
    auto asMatrix = [](const MHostValue& v)
    {
        if (v.type == MHostValue::kMatrix)
            return v;
        MHostValue m = MHostValue::Matrix(1, 3);
        for (unsigned i = 0; i < 3; ++i)
            m.floatArray[i] = v.vectorValue[i];
        return m;
    };
    bool scalarA = a.type != MHostValue::kMatrix && a.type != MHostValue::kVector;
    bool scalarB = b.type != MHostValue::kMatrix && b.type != MHostValue::kVector;
    if (op == "*" && (scalarA || scalarB))
    {
        MHostValue m = asMatrix(scalarA ? b : a);
        double s = scalarA ? a.asFloat() : b.asFloat();
        for (double& x : m.floatArray)
            x *= s;
        return m;
    }
    MHostValue x = asMatrix(a), y = asMatrix(b);
    if (op == "*")
    {
        if (x.columns != y.rows)
            Throw(line, "the matrices cannot be multiplied (" + std::to_string(x.columns) + " columns, " +
                            std::to_string(y.rows) + " rows)");
        MHostValue m = MHostValue::Matrix(x.rows, y.columns);
        for (unsigned r = 0; r < x.rows; ++r)
            for (unsigned c = 0; c < y.columns; ++c)
            {
                double sum = 0.0;
                for (unsigned k = 0; k < x.columns; ++k)
                    sum += x.floatArray[r * x.columns + k] * y.floatArray[k * y.columns + c];
                m.floatArray[r * m.columns + c] = sum;
            }
        return m;
    }
    if ((op == "+" || op == "-") && x.rows == y.rows && x.columns == y.columns)
    {
        for (std::size_t i = 0; i < x.floatArray.size(); ++i)
            x.floatArray[i] += op == "+" ? y.floatArray[i] : -y.floatArray[i];
        return x;
    }
    Throw(line, "the operator " + op + " does not apply to these matrices");
}

/// A value assigned to a matrix of a given size: a matrix of that size, or a vector to a one-row matrix of three.
MHostValue SameSizeMatrix(const MHostValue& value, const MHostValue& target, int line)
{
    MHostValue m = value.as(MHostValue::kMatrix);
    if (m.rows != target.rows || m.columns != target.columns)
        Throw(line, "a " + std::to_string(m.rows) + "x" + std::to_string(m.columns) + " value does not fit a " +
                        std::to_string(target.rows) + "x" + std::to_string(target.columns) + " matrix");
    return m;
}

/// What a command or procedure that threw fails with: its name and the exception's text.
auto FailedCall(const std::string& name)
{
    return [&name](const char* what) { return MStatus(MS::kFailure, name + ": " + ExceptionText(what)); };
}

/// The most elements a matrix variable has.
constexpr long long kMelMaxMatrixElements = 1000000;

/// The MEL error that a failure below the language (memory, a container's limit) becomes, on the line it stopped
/// (0 where no line is known).
MelError ErrorBelowMel(int line, const std::exception* failure)
{
    std::string what = dynamic_cast<const std::bad_alloc*>(failure) ? std::string("out of memory")
                       : failure                                    ? std::string(failure->what())
                                                                    : std::string("an unknown failure");
    return MelError{MStatus(MS::kFailure, (line > 0 ? "line " + std::to_string(line) + ": " : std::string()) + what),
                    false};
}

/// Runs MEL, and returns its failure as a status: a MEL error as it was raised, any other failure as the MEL error
/// it becomes on the given line. *reported tells whether the failure was shown already.
template <typename Run>
MStatus RunAsMel(Run run, bool* reported, int line = 0)
{
    try
    {
        run();
        return MS::kSuccess;
    }
    catch (const MelError& e)
    {
        *reported = e.reported;
        return e.status;
    }
    catch (const std::exception& e)
    {
        *reported = false;
        return ErrorBelowMel(line, &e).status;
    }
    catch (...)
    {
        *reported = false;
        return ErrorBelowMel(line, nullptr).status;
    }
}

/// An entry of one of the interpreter's stacks (a frame, a command's result) held for a scope: pushed when made,
/// popped however the scope is left.
template <typename Frames>
class ScopedPush
{
public:
    ScopedPush(Frames& frames, typename Frames::value_type frame)
        : frames_(frames)
    {
        frames_.push_back(std::move(frame));
    }
    ~ScopedPush() { frames_.pop_back(); }
    ScopedPush(const ScopedPush&) = delete;
    ScopedPush& operator=(const ScopedPush&) = delete;

private:
    Frames& frames_;
};

/// Sets an element of an array variable, growing it as far as the index; an array that cannot grow that far is a
/// MEL error, and the array stays as it was.
void SetElementGrowing(MHostValue& array, unsigned long long index, const MHostValue& value, const MelExpr& target)
{
    try
    {
        array.setElement(static_cast<std::size_t>(index), value);
    }
    catch (const std::length_error&)
    {
        Throw(target.line, "$" + target.name + "[" + std::to_string(index) + "]: the array cannot grow to " +
                               std::to_string(index + 1) + " elements");
    }
    catch (const std::bad_alloc&)
    {
        Throw(target.line, "$" + target.name + "[" + std::to_string(index) + "]: the array cannot grow to " +
                               std::to_string(index + 1) + " elements (out of memory)");
    }
}

/// The product of a matrix's rows and columns, checked: its elements, or 0 when the size is not one a matrix has.
long long MatrixElements(long long rows, long long columns)
{
    if (rows < 1 || columns < 1 || rows > kMelMaxMatrixElements || columns > kMelMaxMatrixElements / rows)
        return 0;
    return rows * columns;
}
} // namespace

MelInterpreter::MelInterpreter(Session& session)
    : session_(session)
{
}

MHostValue& MelInterpreter::currentResult()
{
    static MHostValue none;
    if (results_.empty())
    {
        none = MHostValue();
        return none;
    }
    return results_.back();
}

MStatus MelInterpreter::registerProcedure(const std::string& name, MHostMelProcedure procedure)
{
    if (name.empty() || !procedure)
        return MStatus(MS::kInvalidParameter, "a procedure needs a name and a function");
    if (procedures_.count(name) || session_.findCommand(name))
        return MStatus(MS::kFailure, "the name " + name + " is already used by a procedure or command");
    procedures_[name] = std::move(procedure);
    return MS::kSuccess;
}

MStatus MelInterpreter::deregisterProcedure(const std::string& name)
{
    return procedures_.erase(name) ? MStatus(MS::kSuccess) : MStatus(MS::kNotFound, "no procedure " + name);
}

MStatus MelInterpreter::execute(const std::string& text, MHostValue* result, bool display, bool undoEnabled)
{
    MHostValue last;
    bool reported = false;
    MStatus status = RunAsMel([&] { runText(text, display, undoEnabled, last); }, &reported);
    if (!status && !reported)
        session_.displayError(status.errorString().asChar());
    if (display && status)
        Notify::CommandOutput(text, 0);
    if (result)
        *result = std::move(last);
    releaseIfIdle();
    return status;
}

void MelInterpreter::runText(const std::string& text, bool display, bool undoEnabled, MHostValue& last)
{
    std::vector<MelStmtPtr> statements;
    std::string error;
    if (!ParseMel(text, statements, error))
        throw MelError{MStatus(MS::kFailure, error), false};
    if (display)
        session_.displayInfo(text);
    // Commands run without undo leave nothing on the queue (the queue of the scene they started in, which a file
    // command may have replaced meanwhile: replaced scenes live until the top level is reached).
    std::optional<ScopedUndoCapture> withoutUndo;
    if (!undoEnabled)
        withoutUndo.emplace(session_.scene().undoQueue());
    // Procedures defined in the text exist before its first statement runs.
    for (auto& stmt : statements)
        if (stmt && stmt->kind == MelStmt::kProc)
        {
            std::string name = stmt->variable;
            melProcedures_[name] = std::shared_ptr<MelStmt>(std::move(stmt));
        }
    ScopedPush frame(frames_, Frame());
    for (const auto& stmt : statements)
        if (stmt && run(*stmt, last) == Flow::kReturn)
            break;
}

MStatus MelInterpreter::runStatement(const MelStmt& statement, bool* reported)
{
    bool shown = false;
    MStatus status = RunAsMel(
        [&]
        {
            ScopedPush frame(frames_, Frame());
            MHostValue last;
            run(statement, last);
        },
        &shown);
    if (reported)
        *reported = shown;
    return status;
}

MStatus MelInterpreter::source(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        std::string message = "Cannot find file \"" + path + "\" for source statement.";
        session_.displayError(message);
        return MStatus(MS::kNotFound, message);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return execute(text.str(), nullptr, false, true);
}

MStatus MelInterpreter::runCommand(const std::string& name, const MArgList& args, MHostValue* result,
                                   const std::string& commandText, bool* reported)
{
    if (reported)
        *reported = false;
    if (melProcedures_.count(name))
    {
        std::vector<MHostValue> values;
        for (const auto& item : args.items())
        {
            switch (item.kind)
            {
            case MArgList::Item::kBool:
                values.push_back(MHostValue::Int(item.boolean ? 1 : 0));
                break;
            case MArgList::Item::kInt:
                values.push_back(MHostValue::Int(item.integer));
                break;
            case MArgList::Item::kDouble:
                values.push_back(MHostValue::Float(item.number));
                break;
            case MArgList::Item::kVector:
                values.push_back(MHostValue::Vector(item.numbers.size() > 0 ? item.numbers[0] : 0.0,
                                                    item.numbers.size() > 1 ? item.numbers[1] : 0.0,
                                                    item.numbers.size() > 2 ? item.numbers[2] : 0.0));
                break;
            case MArgList::Item::kIntArray:
            case MArgList::Item::kDoubleArray:
            {
                MHostValue array;
                array.type = item.kind == MArgList::Item::kIntArray ? MHostValue::kIntArray : MHostValue::kFloatArray;
                for (double x : item.numbers)
                {
                    if (array.type == MHostValue::kIntArray)
                        array.intArray.push_back(MHostValue::IntFromFloat(x));
                    else
                        array.floatArray.push_back(x);
                }
                values.push_back(array);
                break;
            }
            case MArgList::Item::kStringArray:
                values.push_back(MHostValue::StringArray(item.strings));
                break;
            default:
                values.push_back(MHostValue::String(item.text));
            }
        }
        bool shown = false;
        MStatus status = RunAsMel(
            [&]
            {
                MHostValue value = invokeProcedure(name, values, 0);
                if (result)
                    *result = std::move(value);
            },
            &shown);
        if (reported)
            *reported = shown;
        return status;
    }
    auto procedure = procedures_.find(name);
    if (procedure != procedures_.end())
    {
        ScopedPush resultSlot(results_, MHostValue());
        unsigned errorsBefore = session_.errorCount;
        MStatus status = GuardedCall([&] { return procedure->second(args); }, FailedCall(name));
        if (result)
            *result = std::move(results_.back());
        // A procedure that showed its own error (error "text") is not reported a second time.
        if (!status && session_.errorCount != errorsBefore && reported)
            *reported = true;
        return status;
    }
    const CommandType* type = session_.findCommand(name);
    if (!type)
    {
        for (const auto& r : session_.recorded)
            if ((r.kind == "context" || r.kind == "toolCommand") && r.name == name)
                return MStatus(MS::kNotImplemented, "The tool command \"" + name +
                                                        "\" is registered but tools are not available in the host.");
        return MStatus(MS::kNotFound, "Cannot find procedure \"" + name + "\".");
    }
    std::unique_ptr<MPxCommand> command;
    try
    {
        command.reset(static_cast<MPxCommand*>(type->creator()));
    }
    catch (...)
    {
        ReportCallbackException(("creator of command " + name).c_str());
    }
    if (!command)
        return MStatus(MS::kFailure, "The command " + name + " could not be created.");
    command->setHostCommandName(MString(name.c_str()));
    command->setCommandString(MString(commandText.c_str()));
    UndoQueue& queue = session_.scene().undoQueue();
    std::vector<std::unique_ptr<UndoEntry>> nested;
    unsigned errorsBefore = session_.errorCount;
    MStatus status;
    {
        ScopedPush resultSlot(results_, MHostValue());
        ScopedUndoCapture capture(queue);
        {
            DepthCounter depth(commandDepth_);
            status = GuardedCall([&] { return command->doIt(args); }, FailedCall(name));
        }
        nested = capture.end();
        if (result)
            *result = std::move(results_.back());
    }
    bool undoable = false;
    try
    {
        undoable = status && command->isUndoable();
    }
    catch (...)
    {
    }
    if (undoable)
        queue.add(std::make_unique<CommandUndoEntry>(std::move(command), std::move(nested)), commandText);
    else if (!nested.empty())
        queue.add(std::make_unique<GroupUndoEntry>(std::move(nested)), commandText);
    if (!status && session_.errorCount != errorsBefore && reported)
        *reported = true;
    releaseIfIdle();
    return status;
}

void MelInterpreter::releaseIfIdle()
{
    if (commandDepth_ == 0 && frames_.empty())
    {
        session_.releaseRetiredScenes();
        session_.retiredCommands.clear();
    }
}

MHostValue* MelInterpreter::lookup(const std::string& name)
{
    for (auto it = frames_.rbegin(); it != frames_.rend(); ++it)
    {
        auto found = it->locals.find(name);
        if (found != it->locals.end())
            return &found->second;
        if (it->boundary)
            break;
    }
    auto global = globals_.find(name);
    return global == globals_.end() ? nullptr : &global->second;
}

MelInterpreter::Flow MelInterpreter::run(const MelStmt& stmt, MHostValue& last)
{
    // A failure below the language becomes a MEL error on the innermost statement it stopped.
    try
    {
        return runKind(stmt, last);
    }
    catch (const MelError&)
    {
        throw;
    }
    catch (const std::exception& e)
    {
        throw ErrorBelowMel(stmt.line, &e);
    }
}

MelInterpreter::Flow MelInterpreter::runKind(const MelStmt& stmt, MHostValue& last)
{
    switch (stmt.kind)
    {
    case MelStmt::kEmpty:
        return Flow::kNormal;
    case MelStmt::kBlock:
        for (const auto& s : stmt.body)
        {
            Flow flow = run(*s, last);
            if (flow != Flow::kNormal)
                return flow;
        }
        return Flow::kNormal;
    case MelStmt::kExpr:
        last = evaluate(*stmt.expr);
        return Flow::kNormal;
    case MelStmt::kCommand:
        last = command(*stmt.command);
        return Flow::kNormal;
    case MelStmt::kDeclare:
        for (std::size_t i = 0; i < stmt.declared.size(); ++i)
        {
            const auto& d = stmt.declared[i];
            MHostValue value;
            value.type = stmt.declType;
            if (stmt.declType == MHostValue::kMatrix)
            {
                long long rows = evaluate(*stmt.sizes[i].first).asInt();
                long long columns = evaluate(*stmt.sizes[i].second).asInt();
                if (MatrixElements(rows, columns) == 0)
                    Throw(stmt.line, "the matrix $" + d.first + " cannot be " + std::to_string(rows) + "x" +
                                         std::to_string(columns) + ": a matrix has at least one row and column and " +
                                         "at most " + std::to_string(kMelMaxMatrixElements) + " elements");
                value = MHostValue::Matrix(static_cast<unsigned>(rows), static_cast<unsigned>(columns));
                if (d.second)
                    value = SameSizeMatrix(evaluate(*d.second), value, stmt.line);
            }
            else if (d.second)
                value = evaluate(*d.second).as(stmt.declType);
            // Declared values are moved in: a command's array result is not copied on its way to the variable.
            if (stmt.global)
            {
                if (!globals_.count(d.first) || d.second)
                    globals_[d.first] = std::move(value);
            }
            else
                frames_.back().locals[d.first] = std::move(value);
        }
        return Flow::kNormal;
    case MelStmt::kIf:
        if (evaluate(*stmt.condition).truth())
            return run(*stmt.then, last);
        if (stmt.otherwise)
            return run(*stmt.otherwise, last);
        return Flow::kNormal;
    case MelStmt::kDoWhile:
        do
        {
            Flow flow = run(*stmt.then, last);
            if (flow == Flow::kBreak)
                break;
            if (flow == Flow::kReturn)
                return flow;
        } while (evaluate(*stmt.condition).truth());
        return Flow::kNormal;
    case MelStmt::kSwitch:
        return runSwitch(stmt, last);
    case MelStmt::kWhile:
        for (long guard = 0; evaluate(*stmt.condition).truth(); ++guard)
        {
            Flow flow = run(*stmt.then, last);
            if (flow == Flow::kBreak)
                break;
            if (flow == Flow::kReturn)
                return flow;
        }
        return Flow::kNormal;
    case MelStmt::kFor:
        if (stmt.init)
            run(*stmt.init, last);
        while (!stmt.condition || evaluate(*stmt.condition).truth())
        {
            Flow flow = run(*stmt.then, last);
            if (flow == Flow::kBreak)
                break;
            if (flow == Flow::kReturn)
                return flow;
            if (stmt.step)
                evaluate(*stmt.step);
        }
        return Flow::kNormal;
    case MelStmt::kForIn:
    {
        MHostValue array = evaluate(*stmt.expr);
        for (std::size_t i = 0; i < array.size(); ++i)
        {
            MHostValue element = array.element(i);
            if (MHostValue* existing = lookup(stmt.variable))
                *existing = element.as(existing->type == MHostValue::kNone ? element.type : existing->type);
            else
                frames_.back().locals[stmt.variable] = element;
            Flow flow = run(*stmt.then, last);
            if (flow == Flow::kBreak)
                break;
            if (flow == Flow::kReturn)
                return flow;
        }
        return Flow::kNormal;
    }
    case MelStmt::kBreak:
        return Flow::kBreak;
    case MelStmt::kContinue:
        return Flow::kContinue;
    case MelStmt::kReturn:
        if (stmt.expr)
            last = evaluate(*stmt.expr);
        else
            last = MHostValue();
        return Flow::kReturn;
    case MelStmt::kProc:
        throw MelError{MStatus(MS::kFailure, "line " + std::to_string(stmt.line) +
                                                 ": procedures are defined at the top level of a script only"),
                       false};
    }
    return Flow::kNormal;
}

MHostValue MelInterpreter::command(const MelCommand& cmd)
{
    if (MelFunctions().count(cmd.name) && !melProcedures_.count(cmd.name))
    {
        // "size $a", "tokenize $s " " $parts": words are strings.
        std::vector<MHostValue> values;
        std::vector<const MelExpr*> arguments;
        for (const auto& arg : cmd.args)
        {
            values.push_back(arg.kind == MelArg::kExpr ? evaluate(*arg.expr) : MHostValue::String(arg.text));
            arguments.push_back(arg.kind == MelArg::kExpr ? arg.expr.get() : nullptr);
        }
        return callFunction(cmd.name, std::move(values), arguments, cmd.line);
    }
    if (melProcedures_.count(cmd.name))
    {
        // "name arg arg": words are strings, converted to the parameters' types.
        std::vector<MHostValue> values;
        for (const auto& arg : cmd.args)
            values.push_back(arg.kind == MelArg::kExpr ? evaluate(*arg.expr) : MHostValue::String(arg.text));
        return invokeProcedure(cmd.name, values, cmd.line);
    }
    MArgList args;
    std::string text = cmd.name;
    for (const auto& arg : cmd.args)
    {
        if (arg.kind == MelArg::kFlag)
        {
            args.addArg(MString(arg.text.c_str()));
            text += " " + arg.text;
        }
        else if (arg.kind == MelArg::kWord)
        {
            args.addItem(WordItem(arg.text));
            text += " " + arg.text;
        }
        else
        {
            MHostValue v = evaluate(*arg.expr);
            AppendArgument(v, procedures_.count(cmd.name) != 0, args);
            text += " " + (v.type == MHostValue::kString ? QuoteMel(v.stringValue) : v.asString());
        }
    }
    MHostValue result;
    bool reported = false;
    MStatus status = runCommand(cmd.name, args, &result, text, &reported);
    if (!status)
    {
        std::string message = status.errorString().asChar();
        if (!reported && message.find(cmd.name) != 0)
            message = cmd.name + ": " + message;
        throw MelError{MStatus(status.statusCode(), "line " + std::to_string(cmd.line) + ": " + message), reported};
    }
    return result;
}

MHostValue MelInterpreter::invokeProcedure(const std::string& name, const std::vector<MHostValue>& values, int line)
{
    std::shared_ptr<MelStmt> proc = melProcedures_[name];
    if (values.size() != proc->params.size())
        throw MelError{MStatus(MS::kInvalidParameter,
                               "line " + std::to_string(line) + ": Wrong number of arguments on call to " + name + "."),
                       false};
    if (procedureDepth_ >= kMaxProcedureDepth)
        throw MelError{MStatus(MS::kFailure, "line " + std::to_string(line) + ": " + name +
                                                 ": procedure calls are nested too deeply"),
                       false};
    Frame frame;
    frame.boundary = true;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        MHostValue::Type type = proc->params[i].second;
        bool wantArray =
            type == MHostValue::kIntArray || type == MHostValue::kFloatArray || type == MHostValue::kStringArray;
        if (wantArray != values[i].isArray() && values[i].type != MHostValue::kNone)
            throw MelError{
                MStatus(MS::kInvalidParameter, "line " + std::to_string(line) + ": " + name + ": argument " +
                                                   std::to_string(i + 1) +
                                                   (wantArray ? " must be an array" : " must not be an array")),
                false};
        frame.locals[proc->params[i].first] = values[i].as(type);
    }
    ScopedPush scope(frames_, std::move(frame));
    DepthCounter depth(procedureDepth_);
    MHostValue last;
    Flow flow = run(*proc->then, last);
    if (flow != Flow::kReturn || proc->declType == MHostValue::kNone)
        return MHostValue();
    return last.as(proc->declType);
}

MHostValue MelInterpreter::callFunction(const std::string& name, std::vector<MHostValue> values,
                                        const std::vector<const MelExpr*>& arguments, int line)
{
    const MelFunction& function = MelFunctions().at(name);
    if (values.size() < function.minArgs || values.size() > function.maxArgs)
        Throw(line, "Wrong number of arguments on call to " + name + ".");
    MHostValue result;
    MStatus status = function.run(*this, values, result);
    if (!status)
        Throw(line, status.errorString().asChar(), status.statusCode());
    if (function.changesLast)
    {
        const MelExpr* target = arguments.empty() ? nullptr : arguments.back();
        if (!target || target->kind != MelExpr::kVariable || target->index)
            Throw(line, name + ": the last argument must be a variable");
        assign(*target, values.back());
    }
    return result;
}

std::string MelInterpreter::whatIs(const std::string& name)
{
    if (!name.empty() && name[0] == '$')
    {
        MHostValue* variable = lookup(name.substr(1));
        return variable ? std::string(TypeWord(variable->type)) + " variable" : "Unknown";
    }
    if (melProcedures_.count(name))
        return "Mel procedure entered interactively.";
    if (MelFunctions().count(name) || procedures_.count(name) || session_.findCommand(name))
        return "Command";
    return "Unknown";
}

MelInterpreter::Flow MelInterpreter::runSwitch(const MelStmt& stmt, MHostValue& last)
{
    MHostValue subject = evaluate(*stmt.expr);
    std::size_t start = stmt.body.size();
    for (const auto& c : stmt.cases)
        if (c.first && binary("==", subject, evaluate(*c.first), stmt.line).truth())
        {
            start = c.second;
            break;
        }
    if (start == stmt.body.size())
        for (const auto& c : stmt.cases)
            if (!c.first)
                start = c.second;
    for (std::size_t i = start; i < stmt.body.size(); ++i)
    {
        Flow flow = run(*stmt.body[i], last);
        if (flow == Flow::kBreak)
            return Flow::kNormal;
        if (flow != Flow::kNormal)
            return flow;
    }
    return Flow::kNormal;
}

MHostValue MelInterpreter::matrixElement(const MelExpr& expr, const MHostValue& matrix)
{
    long long row = evaluate(*expr.index).asInt(), column = evaluate(*expr.column).asInt();
    double value = 0.0;
    if (row < 0 || column < 0 ||
        !matrix.matrixElement(static_cast<unsigned>(row), static_cast<unsigned>(column), value))
        Throw(expr.line, "the element [" + std::to_string(row) + "][" + std::to_string(column) + "] of $" + expr.name +
                             " is outside the matrix");
    return MHostValue::Float(value);
}

MHostValue MelInterpreter::call(const std::string& name, const std::vector<MHostValue>& values, int line)
{
    if (melProcedures_.count(name))
        return invokeProcedure(name, values, line);
    MArgList args;
    std::string text = name + "(";
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        const MHostValue& v = values[i];
        if (v.type == MHostValue::kString && procedures_.count(name) == 0)
            args.addItem(WordItem(v.stringValue));
        else
            AppendArgument(v, procedures_.count(name) != 0, args);
        text += (i ? ", " : "") + (v.type == MHostValue::kString ? QuoteMel(v.stringValue) : v.asString());
    }
    text += ")";
    MHostValue result;
    bool reported = false;
    MStatus status = runCommand(name, args, &result, text, &reported);
    if (!status)
    {
        std::string message = status.errorString().asChar();
        throw MelError{MStatus(status.statusCode(), "line " + std::to_string(line) + ": " + message), reported};
    }
    return result;
}

void MelInterpreter::assign(const MelExpr& target, const MHostValue& value)
{
    MHostValue* variable = lookup(target.name);
    if (!variable)
    {
        MHostValue initial = target.index ? MHostValue().as(value.type == MHostValue::kString ? MHostValue::kStringArray
                                                            : value.type == MHostValue::kFloat ? MHostValue::kFloatArray
                                                                                               : MHostValue::kIntArray)
                                          : MHostValue();
        variable = &frames_.back().locals[target.name];
        *variable = initial;
    }
    if (target.column)
    {
        long long row = evaluate(*target.index).asInt(), column = evaluate(*target.column).asInt();
        if (variable->type != MHostValue::kMatrix || row < 0 || column < 0 ||
            !variable->setMatrixElement(static_cast<unsigned>(row), static_cast<unsigned>(column), value.asFloat()))
            Throw(target.line, "the element [" + std::to_string(row) + "][" + std::to_string(column) + "] of $" +
                                   target.name + " is outside the matrix");
        return;
    }
    if (variable->type == MHostValue::kMatrix && !target.index)
    {
        *variable = SameSizeMatrix(value, *variable, target.line);
        return;
    }
    if (target.index)
    {
        long long index = evaluate(*target.index).asInt();
        if (index < 0)
            throw MelError{
                MStatus(MS::kInvalidParameter, "line " + std::to_string(target.line) + ": negative array index"),
                false};
        if (!variable->isArray() && variable->type != MHostValue::kVector)
            throw MelError{MStatus(MS::kInvalidParameter,
                                   "line " + std::to_string(target.line) + ": $" + target.name + " is not an array"),
                           false};
        if (variable->type == MHostValue::kVector)
        {
            if (index < 3)
                variable->vectorValue[index] = value.asFloat();
        }
        else
            SetElementGrowing(*variable, static_cast<unsigned long long>(index), value, target);
        return;
    }
    *variable = variable->type == MHostValue::kNone ? value : value.as(variable->type);
}

MHostValue MelInterpreter::binary(const std::string& op, const MHostValue& a, const MHostValue& b, int line)
{
    if (op == "&&")
        return MHostValue::Int(a.truth() && b.truth());
    if (op == "||")
        return MHostValue::Int(a.truth() || b.truth());
    bool strings = a.type == MHostValue::kString || b.type == MHostValue::kString;
    if (op == "+" && strings)
        return MHostValue::String(a.asString() + b.asString());
    if (op == "==" || op == "!=")
    {
        bool equal = strings ? a.asString() == b.asString() : a.asFloat() == b.asFloat();
        return MHostValue::Int(op == "==" ? equal : !equal);
    }
    if (strings)
        throw MelError{MStatus(MS::kInvalidParameter,
                               "line " + std::to_string(line) + ": the operator " + op + " does not apply to strings"),
                       false};
    if (op == "<")
        return MHostValue::Int(a.asFloat() < b.asFloat());
    if (op == ">")
        return MHostValue::Int(a.asFloat() > b.asFloat());
    if (op == "<=")
        return MHostValue::Int(a.asFloat() <= b.asFloat());
    if (op == ">=")
        return MHostValue::Int(a.asFloat() >= b.asFloat());
    if (a.type == MHostValue::kMatrix || b.type == MHostValue::kMatrix)
        return MatrixArithmetic(op, a, b, line);
    if (a.type == MHostValue::kVector || b.type == MHostValue::kVector)
    {
        MHostValue va = a.as(MHostValue::kVector), vb = b.as(MHostValue::kVector);
        if (op == "+")
            return MHostValue::Vector(va.vectorValue[0] + vb.vectorValue[0], va.vectorValue[1] + vb.vectorValue[1],
                                      va.vectorValue[2] + vb.vectorValue[2]);
        if (op == "-")
            return MHostValue::Vector(va.vectorValue[0] - vb.vectorValue[0], va.vectorValue[1] - vb.vectorValue[1],
                                      va.vectorValue[2] - vb.vectorValue[2]);
        if (op == "*" && a.type == MHostValue::kVector && b.type == MHostValue::kVector)
            return MHostValue::Float(va.vectorValue[0] * vb.vectorValue[0] + va.vectorValue[1] * vb.vectorValue[1] +
                                     va.vectorValue[2] * vb.vectorValue[2]);
        double s = a.type == MHostValue::kVector ? b.asFloat() : a.asFloat();
        const MHostValue& v = a.type == MHostValue::kVector ? va : vb;
        if (op == "*")
            return MHostValue::Vector(v.vectorValue[0] * s, v.vectorValue[1] * s, v.vectorValue[2] * s);
        if (op == "/" && s != 0.0)
            return MHostValue::Vector(v.vectorValue[0] / s, v.vectorValue[1] / s, v.vectorValue[2] / s);
    }
    bool floats = a.type == MHostValue::kFloat || b.type == MHostValue::kFloat;
    if (floats)
    {
        double x = a.asFloat(), y = b.asFloat();
        if (op == "+")
            return MHostValue::Float(x + y);
        if (op == "-")
            return MHostValue::Float(x - y);
        if (op == "*")
            return MHostValue::Float(x * y);
        if (op == "/")
            return MHostValue::Float(x / y);
        if (op == "%")
            return MHostValue::Float(std::fmod(x, y));
    }
    long long x = a.asInt(), y = b.asInt();
    if (op == "+")
        return MHostValue::Int(IntAdd(x, y));
    if (op == "-")
        return MHostValue::Int(IntSubtract(x, y));
    if (op == "*")
        return MHostValue::Int(IntMultiply(x, y));
    if ((op == "/" || op == "%") && y == 0)
        throw MelError{MStatus(MS::kInvalidParameter, "line " + std::to_string(line) + ": division by zero"), false};
    if (op == "/")
        return MHostValue::Int(IntDivide(x, y));
    if (op == "%")
        return MHostValue::Int(IntRemainder(x, y));
    throw MelError{MStatus(MS::kInvalidParameter, "line " + std::to_string(line) + ": unknown operator " + op), false};
}

MHostValue MelInterpreter::evaluate(const MelExpr& expr)
{
    switch (expr.kind)
    {
    case MelExpr::kLiteral:
        return expr.value;
    case MelExpr::kVariable:
    {
        MHostValue* v = lookup(expr.name);
        if (!v)
            throw MelError{MStatus(MS::kInvalidParameter, "line " + std::to_string(expr.line) + ": \"$" + expr.name +
                                                              "\" is an undeclared variable."),
                           false};
        if (expr.column)
            return matrixElement(expr, *v);
        if (expr.index)
        {
            long long index = evaluate(*expr.index).asInt();
            if (index < 0)
                return MHostValue();
            return v->element(static_cast<std::size_t>(index));
        }
        return *v;
    }
    case MelExpr::kAssign:
    {
        MHostValue value = evaluate(*expr.right);
        if (expr.op != "=")
            value = binary(expr.op.substr(0, 1), evaluate(*expr.left), value, expr.line);
        assign(*expr.left, value);
        return value;
    }
    case MelExpr::kBinary:
    {
        MHostValue a = evaluate(*expr.left);
        if (expr.op == "&&" && !a.truth())
            return MHostValue::Int(0);
        if (expr.op == "||" && a.truth())
            return MHostValue::Int(1);
        return binary(expr.op, a, evaluate(*expr.right), expr.line);
    }
    case MelExpr::kUnary:
    {
        MHostValue a = evaluate(*expr.left);
        if (expr.op == "!")
            return MHostValue::Int(!a.truth());
        if (a.type == MHostValue::kFloat)
            return MHostValue::Float(-a.floatValue);
        if (a.type == MHostValue::kVector)
            return MHostValue::Vector(-a.vectorValue[0], -a.vectorValue[1], -a.vectorValue[2]);
        if (a.type == MHostValue::kMatrix)
            return MatrixArithmetic("*", MHostValue::Float(-1.0), a, expr.line);
        return MHostValue::Int(IntNegate(a.asInt()));
    }
    case MelExpr::kPostfix:
    {
        MHostValue before = evaluate(*expr.left);
        assign(*expr.left, binary(expr.op == "++" ? "+" : "-", before, MHostValue::Int(1), expr.line));
        return before;
    }
    case MelExpr::kCall:
    {
        if (MelFunctions().count(expr.name) && !melProcedures_.count(expr.name))
        {
            std::vector<MHostValue> values;
            std::vector<const MelExpr*> arguments;
            for (const auto& item : expr.items)
            {
                values.push_back(evaluate(*item));
                arguments.push_back(item.get());
            }
            return callFunction(expr.name, std::move(values), arguments, expr.line);
        }
        if ((expr.name == "catch" || expr.name == "catchQuiet") && expr.items.size() == 1)
        {
            // catch(expression): 1 when the expression fails (the error is shown unless quiet), else 0.
            bool reported = false;
            MStatus status = RunAsMel([&] { evaluate(*expr.items[0]); }, &reported, expr.line);
            if (!status && !reported && expr.name == "catch")
                session_.displayError(status.errorString().asChar());
            return MHostValue::Int(status ? 0 : 1);
        }
        std::vector<MHostValue> values;
        for (const auto& item : expr.items)
            values.push_back(evaluate(*item));
        return call(expr.name, values, expr.line);
    }
    case MelExpr::kCommand:
        return command(*expr.command);
    case MelExpr::kArray:
    {
        std::vector<MHostValue> values;
        for (const auto& item : expr.items)
            values.push_back(evaluate(*item));
        MHostValue::Type type = MHostValue::kIntArray;
        for (const auto& v : values)
        {
            if (v.type == MHostValue::kString || v.type == MHostValue::kStringArray)
                type = MHostValue::kStringArray;
            else if ((v.type == MHostValue::kFloat || v.type == MHostValue::kFloatArray) &&
                     type != MHostValue::kStringArray)
                type = MHostValue::kFloatArray;
        }
        MHostValue array;
        array.type = type;
        for (const auto& v : values)
        {
            if (v.isArray())
                for (std::size_t k = 0; k < v.size(); ++k)
                    array.setElement(array.size(), v.element(k));
            else
                array.setElement(array.size(), v);
        }
        return array;
    }
    case MelExpr::kVectorLiteral:
        return MHostValue::Vector(evaluate(*expr.items[0]).asFloat(), evaluate(*expr.items[1]).asFloat(),
                                  evaluate(*expr.items[2]).asFloat());
    case MelExpr::kMatrixLiteral:
    {
        unsigned columns = expr.columns;
        MHostValue m = MHostValue::Matrix(static_cast<unsigned>(expr.items.size()) / columns, columns);
        for (std::size_t i = 0; i < expr.items.size(); ++i)
            m.floatArray[i] = evaluate(*expr.items[i]).asFloat();
        return m;
    }
    case MelExpr::kTernary:
        return evaluate(*expr.condition).truth() ? evaluate(*expr.left) : evaluate(*expr.right);
    case MelExpr::kPrefix:
    {
        MHostValue after = binary(expr.op == "++" ? "+" : "-", evaluate(*expr.left), MHostValue::Int(1), expr.line);
        assign(*expr.left, after);
        return evaluate(*expr.left);
    }
    case MelExpr::kCast:
        return evaluate(*expr.left).as(expr.value.type);
    case MelExpr::kComponent:
    {
        MHostValue v = evaluate(*expr.left);
        if (v.type != MHostValue::kVector)
            Throw(expr.line, "$" + expr.left->name + "." + expr.name + ": $" + expr.left->name + " is not a vector");
        return MHostValue::Float(v.vectorValue[expr.name[0] - 'x']);
    }
    }
    return MHostValue();
}

// ---- Session services that need the interpreter ----------------------------------------------------------------

MelInterpreter& Session::mel()
{
    if (!mel_)
        mel_ = std::make_shared<MelInterpreter>(*this);
    return *mel_;
}

ScriptRunner& Session::scripts()
{
    return mel();
}

} // namespace MayaHost

using namespace MayaHost;

MStatus MHostRegisterMelProcedure(const MString& name, MHostMelProcedure procedure)
{
    return Session::Get().mel().registerProcedure(name.asChar(), std::move(procedure));
}

MStatus MHostDeregisterMelProcedure(const MString& name)
{
    return Session::Get().mel().deregisterProcedure(name.asChar());
}

int MHostProcessIdleEvents()
{
    return Session::Get().flushIdle();
}

void MHostSetMessageCallback(MHostMessageCallback callback, bool echo)
{
    Session& session = Session::Get();
    session.echo = echo || !callback;
    if (callback)
        session.messageSink = [callback](int level, const std::string& text)
        { callback(level, MString(text.c_str())); };
    else
        session.messageSink = nullptr;
}

MStatus MHostExecuteMel(const MString& text, MHostValue* result, bool undoEnabled)
{
    MHostValue value;
    MStatus status = Session::Get().mel().execute(text.asChar(), &value, false, undoEnabled);
    if (result)
        *result = std::move(value);
    return status;
}

MStatus MHostRunCommand(const MString& name, const MArgList& args, MHostValue* result, bool showFailure)
{
    Session& session = Session::Get();
    std::ostringstream text;
    text << name.asChar();
    if (args.length())
        text << " " << args;
    MHostValue value;
    bool reported = false;
    MStatus status = session.mel().runCommand(name.asChar(), args, &value, text.str(), &reported);
    if (!status && !reported)
    {
        std::string message = status.errorString().asChar();
        if (message.rfind(name.asChar(), 0) != 0)
            message = std::string(name.asChar()) + ": " + message;
        status = MStatus(status.statusCode(), message);
        if (showFailure)
            session.displayError(message);
    }
    if (result)
        *result = std::move(value);
    return status;
}

std::vector<std::string> MHostCommandNames()
{
    Session& session = Session::Get();
    std::vector<std::string> names = session.commandNames();
    for (const auto& p : session.mel().procedureNames())
        names.push_back(p);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

bool MHostCommandExists(const MString& name)
{
    Session& session = Session::Get();
    return session.findCommand(name.asChar()) != nullptr || session.mel().hasProcedure(name.asChar());
}

bool MHostCommandFlags(const MString& name, std::vector<MHostFlagInfo>& flags, bool* hasSyntax)
{
    Session& session = Session::Get();
    flags.clear();
    if (hasSyntax)
        *hasSyntax = false;
    const CommandType* command = session.findCommand(name.asChar());
    if (!command)
        return session.mel().hasProcedure(name.asChar());
    if (!command->syntax)
        return true;
    MSyntax syntax;
    try
    {
        syntax = command->syntax();
    }
    catch (...)
    {
        return true;
    }
    if (hasSyntax)
        *hasSyntax = true;
    auto strip = [](const std::string& flag) { return !flag.empty() && flag[0] == '-' ? flag.substr(1) : flag; };
    for (const auto& f : syntax.flags())
    {
        MHostFlagInfo info;
        info.shortName = strip(f.shortName);
        info.longName = strip(f.longName);
        info.argumentCount = static_cast<unsigned>(f.args.size());
        info.multiUse = f.multiUse;
        flags.push_back(info);
    }
    if (syntax.canQuery())
        flags.push_back({"q", "query", 0, false});
    if (syntax.canEdit())
        flags.push_back({"e", "edit", 0, false});
    return true;
}

void MHostAddCommandListener(std::function<void()> listener)
{
    if (listener)
        Session::Get().commandListeners.push_back(std::move(listener));
}

void MHostSetPythonExecutor(MHostPythonExecutor executor)
{
    Session& session = Session::Get();
    if (!executor)
    {
        session.pythonExecutor = nullptr;
        return;
    }
    session.pythonExecutor = [executor](const std::string& code, std::string* result)
    {
        MString text;
        MStatus status = executor(MString(code.c_str()), result ? &text : nullptr);
        if (result)
            *result = text.asChar();
        return status;
    };
}
