// The syntax tree of MEL text: statements (commands, declarations, control flow) and expressions.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <maya/MHostValue.h>

namespace MayaHost
{

struct MelExpr;
struct MelStmt;

/// The operators of MEL expressions.
enum class MelOperator
{
    /// No operator: a plain assignment ("=").
    kNone,
    kOr,
    kAnd,
    kEqual,
    kNotEqual,
    kLess,
    kGreater,
    kLessEqual,
    kGreaterEqual,
    kAdd,
    kSubtract,
    kMultiply,
    kDivide,
    kRemainder,
    /// Unary: !a and -a.
    kNot,
    kNegate,
    /// ++ and --, before or after a variable.
    kIncrement,
    kDecrement
};

/// The operator as MEL writes it ("+", "<=", "++"; "=" for kNone), for messages.
const char* MelOperatorText(MelOperator op);

using MelExprPtr = std::unique_ptr<MelExpr>;
using MelStmtPtr = std::unique_ptr<MelStmt>;

/// One argument of a command statement.
struct MelArg
{
    enum Kind
    {
        kFlag,
        kWord,
        kExpr
    };
    Kind kind = kWord;
    std::string text;
    MelExprPtr expr;
};

struct MelCommand
{
    std::string name;
    std::vector<MelArg> args;
    int line = 0;
};

struct MelExpr
{
    enum Kind
    {
        kLiteral,
        kVariable,
        kAssign,
        kBinary,
        kUnary,
        kPostfix,
        kCall,
        kCommand,
        kArray,
        kVectorLiteral,
        /// condition ? left : right.
        kTernary,
        /// ++$a, --$a.
        kPrefix,
        /// $v.x: left is the vector, name the component.
        kComponent,
        /// <<1, 2; 3, 4>>: items row after row, `columns` per row.
        kMatrixLiteral,
        /// (int) $f: left as the type of value.type.
        kCast
    };
    Kind kind = kLiteral;
    MHostValue value;
    std::string name;
    /// kBinary: the operator; kAssign: the arithmetic of a compound assignment (kAdd for +=), kNone for "=";
    /// kUnary: kNot or kNegate; kPrefix and kPostfix: kIncrement or kDecrement.
    MelOperator op = MelOperator::kNone;
    MelExprPtr index;
    /// The second index of a matrix element ($m[i][j]).
    MelExprPtr column;
    MelExprPtr condition;
    MelExprPtr left;
    MelExprPtr right;
    std::vector<MelExprPtr> items;
    unsigned columns = 0;
    std::unique_ptr<MelCommand> command;
    int line = 0;
    /// Levels of expressions below and including this one (the parser refuses trees deeper than it can run).
    int height = 1;
};

struct MelStmt
{
    enum Kind
    {
        kEmpty,
        kBlock,
        kExpr,
        kCommand,
        kDeclare,
        kIf,
        kWhile,
        kFor,
        kForIn,
        kBreak,
        kContinue,
        kReturn,
        kProc,
        /// do then while (condition);
        kDoWhile,
        /// switch (expr) { case ...: ... default: ... }: body holds the statements, cases where each label is.
        kSwitch
    };
    Kind kind = kEmpty;
    std::vector<MelStmtPtr> body;
    MelExprPtr expr;
    MelExprPtr condition;
    MelExprPtr step;
    MelStmtPtr init;
    MelStmtPtr then;
    MelStmtPtr otherwise;
    std::unique_ptr<MelCommand> command;
    // Declarations: type, array flag, names with initial values.
    MHostValue::Type declType = MHostValue::kNone;
    bool global = false;
    std::vector<std::pair<std::string, MelExprPtr>> declared;
    /// Matrix declarations: the rows and columns of each declared name.
    std::vector<std::pair<MelExprPtr, MelExprPtr>> sizes;
    /// Switch labels: the case value (null for default) and the index in body where its statements start.
    std::vector<std::pair<MelExprPtr, std::size_t>> cases;
    std::string variable;
    /// Procedure definitions: the parameters (name and type); the return type is declType, the body is `then`.
    std::vector<std::pair<std::string, MHostValue::Type>> params;
    int line = 0;
    /// Where a top-level statement stands in the text (from its first character to after its ';').
    std::size_t begin = 0;
    std::size_t end = 0;
};

} // namespace MayaHost
