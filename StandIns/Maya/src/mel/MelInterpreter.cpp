// The MEL interpreter: text and statements run in frames, expressions evaluated, variables looked up and
// assigned. Calls of commands, procedures and functions are in MelCommandCalls.cpp.
#include "StandIns/Maya/src/mel/MelInterpreter.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "StandIns/Maya/src/graph/Notify.h"
#include "StandIns/Maya/src/graph/Session.h"
#include "StandIns/Maya/src/mel/MelArithmetic.h"
#include "StandIns/Maya/src/mel/MelFunctions.h"
#include "StandIns/Maya/src/mel/MelMemory.h"
#include "StandIns/Maya/src/mel/MelParser.h"
#include "StandIns/Maya/src/mel/ScopedPush.h"

namespace MayaHost
{
namespace
{
/// The most elements a matrix variable has.
constexpr long long kMelMaxMatrixElements = 1000000;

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

/// A value assigned to a matrix of a given size: a matrix of that size, or a vector to a one-row matrix of three.
MHostValue SameSizeMatrix(const MHostValue& value, const MHostValue& target, int line)
{
    MHostValue m = value.as(MHostValue::kMatrix);
    if (m.rows != target.rows || m.columns != target.columns)
        ThrowMelError(line, "a " + std::to_string(m.rows) + "x" + std::to_string(m.columns) + " value does not fit a " +
                                std::to_string(target.rows) + "x" + std::to_string(target.columns) + " matrix");
    return m;
}

/// The bytes an element of an array takes.
std::uint64_t ElementBytes(const MHostValue& array)
{
    switch (array.type)
    {
    case MHostValue::kIntArray:
        return sizeof(long long);
    case MHostValue::kFloatArray:
        return sizeof(double);
    default:
        return sizeof(std::string);
    }
}

/// Sets an element of an array variable, growing it as far as the index; an array that cannot grow that far (or
/// would take more memory than the process can spare) is a MEL error, and the array stays as it was.
void SetElementGrowing(MHostValue& array, unsigned long long index, const MHostValue& value, const MelExpr& target)
{
    const std::uint64_t added = index >= array.size() ? index + 1 - array.size() : 0;
    if (added > 0 && (added > UINT64_MAX / ElementBytes(array) || !MelMemoryFits(added * ElementBytes(array))))
        ThrowMelError(target.line, "$" + target.name + "[" + std::to_string(index) + "]: the array cannot grow to " +
                                       std::to_string(index + 1) + " elements (out of memory)");
    try
    {
        array.setElement(static_cast<std::size_t>(index), value);
    }
    catch (const std::length_error&)
    {
        ThrowMelError(target.line, "$" + target.name + "[" + std::to_string(index) + "]: the array cannot grow to " +
                                       std::to_string(index + 1) + " elements");
    }
    catch (const std::bad_alloc&)
    {
        ThrowMelError(target.line, "$" + target.name + "[" + std::to_string(index) + "]: the array cannot grow to " +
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

/// An array literal's value: of strings when an item is a string, else of floats when one is a float, else of
/// ints; array items join element by element.
MHostValue ArrayOf(const std::vector<MHostValue>& values)
{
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

/// The arithmetic of ++ and --.
MelOperator StepOf(MelOperator op)
{
    return op == MelOperator::kIncrement ? MelOperator::kAdd : MelOperator::kSubtract;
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
        declare(stmt);
        return Flow::kNormal;
    case MelStmt::kIf:
        if (evaluate(*stmt.condition).truth())
            return run(*stmt.then, last);
        if (stmt.otherwise)
            return run(*stmt.otherwise, last);
        return Flow::kNormal;
    case MelStmt::kDoWhile:
    case MelStmt::kWhile:
    case MelStmt::kFor:
    case MelStmt::kForIn:
        return runLoop(stmt, last);
    case MelStmt::kSwitch:
        return runSwitch(stmt, last);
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

void MelInterpreter::declare(const MelStmt& stmt)
{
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
                ThrowMelError(stmt.line, "the matrix $" + d.first + " cannot be " + std::to_string(rows) + "x" +
                                             std::to_string(columns) +
                                             ": a matrix has at least one row and column and " + "at most " +
                                             std::to_string(kMelMaxMatrixElements) + " elements");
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
}

MelInterpreter::Flow MelInterpreter::runLoop(const MelStmt& stmt, MHostValue& last)
{
    switch (stmt.kind)
    {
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
    default:
        return Flow::kNormal;
    }
}

MelInterpreter::Flow MelInterpreter::runSwitch(const MelStmt& stmt, MHostValue& last)
{
    MHostValue subject = evaluate(*stmt.expr);
    std::size_t start = stmt.body.size();
    for (const auto& c : stmt.cases)
        if (c.first && MelBinary(MelOperator::kEqual, subject, evaluate(*c.first), stmt.line).truth())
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

MHostValue MelInterpreter::matrixElement(const MelExpr& expr, const MHostValue& matrix)
{
    long long row = evaluate(*expr.index).asInt(), column = evaluate(*expr.column).asInt();
    double value = 0.0;
    if (row < 0 || column < 0 ||
        !matrix.matrixElement(static_cast<unsigned>(row), static_cast<unsigned>(column), value))
        ThrowMelError(expr.line, "the element [" + std::to_string(row) + "][" + std::to_string(column) + "] of $" +
                                     expr.name + " is outside the matrix");
    return MHostValue::Float(value);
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
            ThrowMelError(target.line, "the element [" + std::to_string(row) + "][" + std::to_string(column) +
                                           "] of $" + target.name + " is outside the matrix");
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

MHostValue MelInterpreter::evaluate(const MelExpr& expr)
{
    switch (expr.kind)
    {
    case MelExpr::kLiteral:
        return expr.value;
    case MelExpr::kVariable:
        return evaluateVariable(expr);
    case MelExpr::kAssign:
    case MelExpr::kBinary:
    case MelExpr::kUnary:
    case MelExpr::kPostfix:
    case MelExpr::kPrefix:
        return evaluateOperation(expr);
    case MelExpr::kCall:
        return evaluateCall(expr);
    case MelExpr::kCommand:
        return command(*expr.command);
    case MelExpr::kArray:
    {
        std::vector<MHostValue> values;
        for (const auto& item : expr.items)
            values.push_back(evaluate(*item));
        return ArrayOf(values);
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
    case MelExpr::kCast:
        return evaluate(*expr.left).as(expr.value.type);
    case MelExpr::kComponent:
    {
        MHostValue v = evaluate(*expr.left);
        if (v.type != MHostValue::kVector)
            ThrowMelError(expr.line,
                          "$" + expr.left->name + "." + expr.name + ": $" + expr.left->name + " is not a vector");
        return MHostValue::Float(v.vectorValue[expr.name[0] - 'x']);
    }
    }
    return MHostValue();
}

MHostValue MelInterpreter::evaluateVariable(const MelExpr& expr)
{
    MHostValue* v = lookup(expr.name);
    if (!v)
        ThrowMelError(expr.line, "\"$" + expr.name + "\" is an undeclared variable.");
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

MHostValue MelInterpreter::evaluateOperation(const MelExpr& expr)
{
    switch (expr.kind)
    {
    case MelExpr::kAssign:
    {
        MHostValue value = evaluate(*expr.right);
        if (expr.op != MelOperator::kNone)
            value = MelBinary(expr.op, evaluate(*expr.left), value, expr.line);
        assign(*expr.left, value);
        return value;
    }
    case MelExpr::kBinary:
    {
        MHostValue a = evaluate(*expr.left);
        if (expr.op == MelOperator::kAnd && !a.truth())
            return MHostValue::Int(0);
        if (expr.op == MelOperator::kOr && a.truth())
            return MHostValue::Int(1);
        return MelBinary(expr.op, a, evaluate(*expr.right), expr.line);
    }
    case MelExpr::kUnary:
    {
        MHostValue a = evaluate(*expr.left);
        return expr.op == MelOperator::kNot ? MHostValue::Int(!a.truth()) : MelNegate(a, expr.line);
    }
    case MelExpr::kPostfix:
    {
        MHostValue before = evaluate(*expr.left);
        assign(*expr.left, MelBinary(StepOf(expr.op), before, MHostValue::Int(1), expr.line));
        return before;
    }
    default: // kPrefix
    {
        MHostValue after = MelBinary(StepOf(expr.op), evaluate(*expr.left), MHostValue::Int(1), expr.line);
        assign(*expr.left, after);
        return evaluate(*expr.left);
    }
    }
}

MHostValue MelInterpreter::evaluateCall(const MelExpr& expr)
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
    std::vector<const MelExpr*> arguments;
    for (const auto& item : expr.items)
    {
        values.push_back(evaluate(*item));
        arguments.push_back(item.get());
    }
    if (melProcedures_.count(expr.name))
        return invokeProcedure(expr.name, values, expr.line, arguments);
    return call(expr.name, values, expr.line);
}

} // namespace MayaHost
