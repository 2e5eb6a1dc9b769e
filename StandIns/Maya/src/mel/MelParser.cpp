// The MEL parser: a recursive-descent reader over the text that builds the syntax tree. Command arguments are
// read in MEL's word mode (unquoted names, paths and plug names are words).
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

#include "StandIns/Maya/src/mel/MelParser.h"

namespace MayaHost
{
namespace
{
struct SyntaxError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

class Parser
{
public:
    explicit Parser(const std::string& text)
        : text_(text)
    {
    }

    void parseScript(std::vector<MelStmtPtr>& out)
    {
        skip();
        while (!atEnd())
        {
            std::size_t begin = pos_;
            out.push_back(statement());
            out.back()->begin = begin;
            out.back()->end = pos_;
            skip();
        }
    }

    int line() const { return line_; }

private:
    /// One level of the parser's recursion; text nested deeper than kMelMaxNesting is refused.
    class Nesting
    {
    public:
        explicit Nesting(Parser& parser)
            : parser_(parser)
        {
            if (++parser_.nesting_ > kMelMaxNesting)
                parser_.fail("the text is nested too deeply (more than " + std::to_string(kMelMaxNesting) + " levels)");
        }
        ~Nesting() { --parser_.nesting_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& parser_;
    };

    /// Reads an operand one level deeper (the right side of an assignment, the operand of a prefix operator).
    MelExprPtr nested(MelExprPtr (Parser::*rule)())
    {
        Nesting nesting(*this);
        return (this->*rule)();
    }

    /// Records the height of a finished expression; operator chains read in loops are refused here when they make
    /// the tree too deep.
    MelExprPtr sealed(MelExprPtr e)
    {
        int below = 0;
        auto note = [&below](const MelExprPtr& child)
        {
            if (child)
                below = std::max(below, child->height);
        };
        note(e->left);
        note(e->right);
        note(e->index);
        note(e->column);
        note(e->condition);
        for (const auto& item : e->items)
            note(item);
        if (e->command)
            for (const auto& arg : e->command->args)
                note(arg.expr);
        e->height = below + 1;
        if (e->height > kMelMaxNesting)
            fail("the expression is nested too deeply (more than " + std::to_string(kMelMaxNesting) + " levels)");
        return e;
    }

    // ---- Characters ------------------------------------------------------------------------------------------
    bool atEnd() const { return pos_ >= text_.size(); }
    char peek(std::size_t ahead = 0) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }
    char get()
    {
        char c = text_[pos_++];
        if (c == '\n')
            ++line_;
        return c;
    }
    [[noreturn]] void fail(const std::string& message) const
    {
        throw SyntaxError("line " + std::to_string(line_) + ": " + message);
    }
    void skip()
    {
        for (;;)
        {
            while (!atEnd() && std::isspace(static_cast<unsigned char>(peek())))
                get();
            if (peek() == '/' && peek(1) == '/')
            {
                while (!atEnd() && peek() != '\n')
                    get();
                continue;
            }
            if (peek() == '/' && peek(1) == '*')
            {
                get();
                get();
                while (!atEnd() && !(peek() == '*' && peek(1) == '/'))
                    get();
                if (atEnd())
                    fail("unterminated comment");
                get();
                get();
                continue;
            }
            break;
        }
    }
    bool accept(const char* symbol)
    {
        skip();
        std::size_t n = std::char_traits<char>::length(symbol);
        if (text_.compare(pos_, n, symbol) != 0)
            return false;
        for (std::size_t i = 0; i < n; ++i)
            get();
        return true;
    }
    void expect(const char* symbol)
    {
        if (!accept(symbol))
            fail(std::string("'") + symbol + "' expected");
    }
    static bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
    static bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
    std::string ident()
    {
        skip();
        if (!identStart(peek()))
            fail("a name is expected");
        std::string name;
        while (identChar(peek()))
            name += get();
        return name;
    }
    /// A procedure or command name: an identifier, in which dots may join parts ("AEmyNode.template").
    std::string procedureName()
    {
        std::string name = ident();
        while (peek() == '.' && identStart(peek(1)))
        {
            name += get();
            while (identChar(peek()))
                name += get();
        }
        return name;
    }
    bool peekKeyword(const char* word) const
    {
        std::size_t n = std::char_traits<char>::length(word);
        return text_.compare(pos_, n, word) == 0 && !identChar(pos_ + n < text_.size() ? text_[pos_ + n] : '\0');
    }
    bool acceptKeyword(const char* word)
    {
        skip();
        if (!peekKeyword(word))
            return false;
        for (std::size_t i = 0; i < std::char_traits<char>::length(word); ++i)
            get();
        return true;
    }

    std::string stringLiteral()
    {
        get(); // opening quote
        std::string value;
        for (;;)
        {
            // A string ends on its own line: one left open is reported where it starts.
            if (atEnd() || peek() == '\n')
                fail("unterminated string");
            char c = get();
            if (c == '"')
                break;
            if (c == '\\')
            {
                if (atEnd() || peek() == '\n')
                    fail("unterminated string");
                char e = get();
                switch (e)
                {
                case 'n':
                    value += '\n';
                    break;
                case 't':
                    value += '\t';
                    break;
                case 'r':
                    value += '\r';
                    break;
                default:
                    value += e;
                }
            }
            else
                value += c;
        }
        return value;
    }

    MHostValue numberLiteral()
    {
        std::size_t start = pos_;
        bool isFloat = false;
        while (std::isdigit(static_cast<unsigned char>(peek())))
            get();
        if (peek() == '.' && std::isdigit(static_cast<unsigned char>(peek(1))))
        {
            isFloat = true;
            get();
            while (std::isdigit(static_cast<unsigned char>(peek())))
                get();
        }
        else if (peek() == '.' && !identStart(peek(1)))
        {
            isFloat = true;
            get();
        }
        if ((peek() == 'e' || peek() == 'E') &&
            (std::isdigit(static_cast<unsigned char>(peek(1))) ||
             ((peek(1) == '-' || peek(1) == '+') && std::isdigit(static_cast<unsigned char>(peek(2))))))
        {
            isFloat = true;
            get();
            if (peek() == '-' || peek() == '+')
                get();
            while (std::isdigit(static_cast<unsigned char>(peek())))
                get();
        }
        std::string text = text_.substr(start, pos_ - start);
        if (text.empty() || text == ".")
            fail("a number is expected");
        return isFloat ? MHostValue::Float(std::strtod(text.c_str(), nullptr))
                       : MHostValue::Int(std::strtoll(text.c_str(), nullptr, 10));
    }

    // ---- Statements ------------------------------------------------------------------------------------------
    MelStmtPtr statement()
    {
        Nesting nesting(*this);
        skip();
        auto stmt = std::make_unique<MelStmt>();
        stmt->line = line_;
        if (accept(";"))
            return stmt;
        if (peek() == '{')
        {
            get();
            stmt->kind = MelStmt::kBlock;
            skip();
            while (peek() != '}')
            {
                if (atEnd())
                    fail("'}' expected");
                stmt->body.push_back(statement());
                skip();
            }
            get();
            return stmt;
        }
        if (acceptKeyword("if"))
        {
            stmt->kind = MelStmt::kIf;
            expect("(");
            stmt->condition = expression();
            expect(")");
            stmt->then = statement();
            skip();
            if (acceptKeyword("else"))
                stmt->otherwise = statement();
            return stmt;
        }
        if (acceptKeyword("do"))
        {
            stmt->kind = MelStmt::kDoWhile;
            stmt->then = statement();
            skip();
            if (!acceptKeyword("while"))
                fail("'while' expected after the body of 'do'");
            expect("(");
            stmt->condition = expression();
            expect(")");
            endStatement();
            return stmt;
        }
        if (acceptKeyword("switch"))
            return switchStatement(std::move(stmt));
        if (acceptKeyword("while"))
        {
            stmt->kind = MelStmt::kWhile;
            expect("(");
            stmt->condition = expression();
            expect(")");
            stmt->then = statement();
            return stmt;
        }
        if (acceptKeyword("for"))
        {
            expect("(");
            skip();
            std::size_t save = pos_;
            int saveLine = line_;
            if (peek() == '$')
            {
                get();
                std::string name = ident();
                if (acceptKeyword("in"))
                {
                    stmt->kind = MelStmt::kForIn;
                    stmt->variable = name;
                    stmt->expr = expression();
                    expect(")");
                    stmt->then = statement();
                    return stmt;
                }
                pos_ = save;
                line_ = saveLine;
            }
            stmt->kind = MelStmt::kFor;
            skip();
            if (!accept(";"))
            {
                stmt->init = simpleStatement();
                expect(";");
            }
            skip();
            if (!accept(";"))
            {
                stmt->condition = expression();
                expect(";");
            }
            skip();
            if (peek() != ')')
                stmt->step = expression();
            expect(")");
            stmt->then = statement();
            return stmt;
        }
        if (acceptKeyword("break"))
        {
            stmt->kind = MelStmt::kBreak;
            endStatement();
            return stmt;
        }
        if (acceptKeyword("continue"))
        {
            stmt->kind = MelStmt::kContinue;
            endStatement();
            return stmt;
        }
        if (acceptKeyword("return"))
        {
            stmt->kind = MelStmt::kReturn;
            skip();
            if (peek() != ';' && peek() != '}')
                stmt->expr = expression();
            endStatement();
            return stmt;
        }
        if (peekKeyword("proc") || (peekKeyword("global") && text_.compare(pos_, 11, "global proc") == 0))
            return procedure(std::move(stmt));
        stmt = simpleStatement();
        endStatement();
        return stmt;
    }

    /// switch (value) { case constant: statements ... default: statements }; cases fall through until break.
    MelStmtPtr switchStatement(MelStmtPtr stmt)
    {
        stmt->kind = MelStmt::kSwitch;
        expect("(");
        stmt->expr = expression();
        expect(")");
        expect("{");
        for (;;)
        {
            skip();
            if (accept("}"))
                return stmt;
            if (atEnd())
                fail("'}' expected at the end of the switch");
            if (acceptKeyword("case"))
            {
                stmt->cases.emplace_back(expression(), stmt->body.size());
                expect(":");
            }
            else if (acceptKeyword("default"))
            {
                stmt->cases.emplace_back(nullptr, stmt->body.size());
                expect(":");
            }
            else
            {
                if (stmt->cases.empty())
                    fail("'case' or 'default' expected in the switch");
                stmt->body.push_back(statement());
            }
        }
    }

    /// [global] proc [type[]] name(type $a, type $b[]) { body }
    MelStmtPtr procedure(MelStmtPtr stmt)
    {
        stmt->kind = MelStmt::kProc;
        stmt->global = acceptKeyword("global");
        if (!acceptKeyword("proc"))
            fail("'proc' expected");
        skip();
        MHostValue::Type type = MHostValue::kNone;
        if (peekType(type))
        {
            ident();
            if (accept("["))
            {
                expect("]");
                type = ArrayOf(type);
            }
        }
        stmt->declType = type;
        skip();
        if (!identStart(peek()))
            fail("a procedure name is expected");
        stmt->variable = procedureName();
        expect("(");
        skip();
        if (peek() != ')')
            do
            {
                skip();
                MHostValue::Type paramType = MHostValue::kNone;
                if (!peekType(paramType))
                    fail("a parameter type is expected");
                ident();
                skip();
                if (peek() != '$')
                    fail("a parameter name ($name) is expected");
                get();
                std::string name = ident();
                if (accept("["))
                {
                    expect("]");
                    paramType = ArrayOf(paramType);
                }
                stmt->params.emplace_back(name, paramType);
            } while (accept(","));
        expect(")");
        skip();
        if (peek() != '{')
            fail("'{' expected: the body of procedure " + stmt->variable);
        stmt->then = statement();
        return stmt;
    }

    static MHostValue::Type ArrayOf(MHostValue::Type type)
    {
        return type == MHostValue::kInt     ? MHostValue::kIntArray
               : type == MHostValue::kFloat ? MHostValue::kFloatArray
                                            : MHostValue::kStringArray;
    }

    void endStatement()
    {
        skip();
        if (accept(";"))
            return;
        if (atEnd() || peek() == '}')
            return;
        fail("';' expected");
    }

    bool peekType(MHostValue::Type& type)
    {
        for (auto entry : {std::make_pair("int", MHostValue::kInt), std::make_pair("float", MHostValue::kFloat),
                           std::make_pair("string", MHostValue::kString), std::make_pair("vector", MHostValue::kVector),
                           std::make_pair("matrix", MHostValue::kMatrix)})
            if (peekKeyword(entry.first))
            {
                type = entry.second;
                return true;
            }
        return false;
    }

    /// A declaration, an expression or a command (no trailing ';').
    MelStmtPtr simpleStatement()
    {
        skip();
        auto stmt = std::make_unique<MelStmt>();
        stmt->line = line_;
        bool global = acceptKeyword("global");
        skip();
        MHostValue::Type type;
        if (peekType(type))
        {
            ident();
            stmt->kind = MelStmt::kDeclare;
            stmt->global = global;
            bool array = false;
            if (accept("["))
            {
                expect("]");
                array = true;
            }
            do
            {
                skip();
                if (peek() != '$')
                    fail("a variable name ($name) is expected");
                get();
                std::string name = ident();
                MelExprPtr rows, columns;
                if (type == MHostValue::kMatrix)
                {
                    // matrix $m[rows][columns]
                    expect("[");
                    rows = expression();
                    expect("]");
                    expect("[");
                    columns = expression();
                    expect("]");
                }
                else if (accept("["))
                {
                    skip();
                    if (peek() != ']')
                        expression();
                    expect("]");
                    array = true;
                }
                MelExprPtr init;
                if (accept("="))
                    init = expression();
                stmt->declared.emplace_back(name, std::move(init));
                stmt->sizes.emplace_back(std::move(rows), std::move(columns));
            } while (accept(","));
            if (type == MHostValue::kMatrix && array)
                fail("arrays of matrices are not supported");
            stmt->declType = array ? (type == MHostValue::kInt     ? MHostValue::kIntArray
                                      : type == MHostValue::kFloat ? MHostValue::kFloatArray
                                                                   : MHostValue::kStringArray)
                                   : type;
            return stmt;
        }
        if (global)
            fail("a type is expected after 'global'");
        if (identStart(peek()))
        {
            std::size_t save = pos_;
            int saveLine = line_;
            std::string name = procedureName();
            if (name == "catch" || name == "catchQuiet")
            {
                std::size_t afterName = pos_;
                int afterLine = line_;
                skip();
                bool call = peek() == '(';
                pos_ = afterName;
                line_ = afterLine;
                if (call)
                {
                    // "catch (expression)" guards the expression: parse it as a call.
                    stmt->kind = MelStmt::kExpr;
                    auto e = std::make_unique<MelExpr>();
                    e->kind = MelExpr::kCall;
                    e->name = name;
                    e->line = line_;
                    expect("(");
                    e->items.push_back(expression());
                    expect(")");
                    stmt->expr = sealed(std::move(e));
                    return stmt;
                }
            }
            if (peek() == '(' || name == "true" || name == "false" || name == "on" || name == "off" || name == "yes" ||
                name == "no")
            {
                std::size_t afterName = pos_;
                int afterLine = line_;
                pos_ = save;
                line_ = saveLine;
                stmt->kind = MelStmt::kExpr;
                stmt->expr = expression();
                skip();
                // "name (a) (b)": a command whose arguments are in parentheses, not a call followed by more.
                bool ended = atEnd() || peek() == ';' || peek() == '}';
                if (ended || peek() != '(')
                    return stmt;
                stmt->expr.reset();
                pos_ = afterName;
                line_ = afterLine;
            }
            stmt->kind = MelStmt::kCommand;
            stmt->command = commandAfterName(name, '\0');
            // print takes one value: "print "a" print "b"" is two statements missing their ';'.
            if (name == "print" && stmt->command->args.size() != 1)
                fail("print takes one argument (is a ';' missing?)");
            return stmt;
        }
        stmt->kind = MelStmt::kExpr;
        stmt->expr = expression();
        return stmt;
    }

    std::unique_ptr<MelCommand> commandAfterName(const std::string& name, char terminator)
    {
        auto command = std::make_unique<MelCommand>();
        command->name = name;
        command->line = line_;
        for (;;)
        {
            // Arguments run to ';', '}' or the terminator (a closing backquote).
            while (!atEnd() && std::isspace(static_cast<unsigned char>(peek())))
                get();
            if (peek() == '/' && (peek(1) == '/' || peek(1) == '*'))
            {
                skip();
                continue;
            }
            char c = peek();
            if (atEnd() || c == ';' || c == '}' || (terminator && c == terminator))
                break;
            MelArg arg;
            if (c == '-' && identStart(peek(1)))
            {
                get();
                arg.kind = MelArg::kFlag;
                while (identChar(peek()))
                    arg.text += get();
                arg.text = "-" + arg.text;
            }
            else if (c == '-' && (std::isdigit(static_cast<unsigned char>(peek(1))) || peek(1) == '.'))
            {
                get();
                auto literal = std::make_unique<MelExpr>();
                literal->value = numberLiteral();
                if (literal->value.type == MHostValue::kInt)
                    literal->value.intValue = -literal->value.intValue;
                else
                    literal->value.floatValue = -literal->value.floatValue;
                arg.kind = MelArg::kExpr;
                arg.expr = std::move(literal);
            }
            else if (c == '"' || c == '$' || c == '(' || c == '`' || c == '{' || (c == '<' && peek(1) == '<'))
            {
                arg.kind = MelArg::kExpr;
                arg.expr = primary();
            }
            else if (std::isdigit(static_cast<unsigned char>(c)) ||
                     (c == '.' && std::isdigit(static_cast<unsigned char>(peek(1)))))
            {
                std::size_t save = pos_;
                int saveLine = line_;
                MHostValue number = numberLiteral();
                char after = peek();
                if (atEnd() || std::isspace(static_cast<unsigned char>(after)) || after == ';' || after == '}' ||
                    (terminator && after == terminator))
                {
                    auto literal = std::make_unique<MelExpr>();
                    literal->value = number;
                    arg.kind = MelArg::kExpr;
                    arg.expr = std::move(literal);
                }
                else
                {
                    pos_ = save;
                    line_ = saveLine;
                    arg.kind = MelArg::kWord;
                    arg.text = word(terminator);
                }
            }
            else
            {
                arg.kind = MelArg::kWord;
                arg.text = word(terminator);
                if (arg.text.empty())
                    fail(std::string("unexpected '") + c + "'");
            }
            command->args.push_back(std::move(arg));
        }
        return command;
    }

    std::string word(char terminator)
    {
        std::string text;
        int depth = 0;
        while (!atEnd())
        {
            char c = peek();
            if (depth == 0 && (std::isspace(static_cast<unsigned char>(c)) || c == ';' || c == '}' ||
                               (terminator && c == terminator)))
                break;
            if (c == '[')
                ++depth;
            if (c == ']')
                --depth;
            text += get();
        }
        return text;
    }

    // ---- Expressions -----------------------------------------------------------------------------------------
    MelExprPtr expression() { return assignment(); }

    MelExprPtr assignment()
    {
        MelExprPtr left = logicalOr();
        skip();
        if (peek() == '?')
        {
            // condition ? value : other, the lowest binding after assignment.
            get();
            auto e = std::make_unique<MelExpr>();
            e->kind = MelExpr::kTernary;
            e->line = line_;
            e->condition = std::move(left);
            e->left = nested(&Parser::assignment);
            expect(":");
            e->right = nested(&Parser::assignment);
            return sealed(std::move(e));
        }
        skip();
        static const std::pair<const char*, MelOperator> kCompound[] = {{"+=", MelOperator::kAdd},
                                                                        {"-=", MelOperator::kSubtract},
                                                                        {"*=", MelOperator::kMultiply},
                                                                        {"/=", MelOperator::kDivide}};
        for (const auto& [text, op] : kCompound)
            if (accept(text))
            {
                if (left->kind != MelExpr::kVariable)
                    fail(left->kind == MelExpr::kComponent ? "a component of a vector cannot be assigned to"
                                                           : "only variables can be assigned to");
                auto e = std::make_unique<MelExpr>();
                e->kind = MelExpr::kAssign;
                e->op = op;
                e->left = std::move(left);
                e->right = nested(&Parser::assignment);
                return sealed(std::move(e));
            }
        if (peek() == '=' && peek(1) != '=')
        {
            get();
            if (left->kind != MelExpr::kVariable)
                fail(left->kind == MelExpr::kComponent ? "a component of a vector cannot be assigned to"
                                                       : "only variables can be assigned to");
            auto e = std::make_unique<MelExpr>();
            e->kind = MelExpr::kAssign;
            e->op = MelOperator::kNone;
            e->left = std::move(left);
            e->right = nested(&Parser::assignment);
            return sealed(std::move(e));
        }
        return left;
    }

    MelExprPtr binary(MelExprPtr left, MelOperator op, MelExprPtr right)
    {
        auto e = std::make_unique<MelExpr>();
        e->kind = MelExpr::kBinary;
        e->op = op;
        e->left = std::move(left);
        e->right = std::move(right);
        e->line = line_;
        return sealed(std::move(e));
    }

    MelExprPtr logicalOr()
    {
        MelExprPtr left = logicalAnd();
        while (accept("||"))
            left = binary(std::move(left), MelOperator::kOr, logicalAnd());
        return left;
    }
    MelExprPtr logicalAnd()
    {
        MelExprPtr left = equality();
        while (accept("&&"))
            left = binary(std::move(left), MelOperator::kAnd, equality());
        return left;
    }
    MelExprPtr equality()
    {
        MelExprPtr left = comparison();
        for (;;)
        {
            if (accept("=="))
                left = binary(std::move(left), MelOperator::kEqual, comparison());
            else if (accept("!="))
                left = binary(std::move(left), MelOperator::kNotEqual, comparison());
            else
                return left;
        }
    }
    MelExprPtr comparison()
    {
        MelExprPtr left = additive();
        for (;;)
        {
            skip();
            if (peek() == '<' && peek(1) == '<')
                return left;
            if (accept("<="))
                left = binary(std::move(left), MelOperator::kLessEqual, additive());
            else if (accept(">="))
                left = binary(std::move(left), MelOperator::kGreaterEqual, additive());
            else if (peek() == '>' && peek(1) == '>')
                return left;
            else if (accept("<"))
                left = binary(std::move(left), MelOperator::kLess, additive());
            else if (accept(">"))
                left = binary(std::move(left), MelOperator::kGreater, additive());
            else
                return left;
        }
    }
    MelExprPtr additive()
    {
        MelExprPtr left = multiplicative();
        for (;;)
        {
            skip();
            if (peek() == '+' && peek(1) != '=' && peek(1) != '+')
            {
                get();
                left = binary(std::move(left), MelOperator::kAdd, multiplicative());
            }
            else if (peek() == '-' && peek(1) != '=' && peek(1) != '-')
            {
                get();
                left = binary(std::move(left), MelOperator::kSubtract, multiplicative());
            }
            else
                return left;
        }
    }
    MelExprPtr multiplicative()
    {
        MelExprPtr left = unary();
        for (;;)
        {
            skip();
            char c = peek();
            if ((c == '*' || c == '/' || c == '%') && peek(1) != '=')
            {
                get();
                const MelOperator op = c == '*'   ? MelOperator::kMultiply
                                       : c == '/' ? MelOperator::kDivide
                                                  : MelOperator::kRemainder;
                left = binary(std::move(left), op, unary());
            }
            else
                return left;
        }
    }
    MelExprPtr unary()
    {
        skip();
        if ((peek() == '+' || peek() == '-') && peek(1) == peek())
        {
            const MelOperator op = get() == '+' ? MelOperator::kIncrement : MelOperator::kDecrement;
            get();
            auto e = std::make_unique<MelExpr>();
            e->kind = MelExpr::kPrefix;
            e->op = op;
            e->line = line_;
            e->left = nested(&Parser::unary);
            if (e->left->kind != MelExpr::kVariable)
                fail(std::string("'") + MelOperatorText(op) + "' needs a variable");
            return sealed(std::move(e));
        }
        if (peek() == '!' && peek(1) != '=')
        {
            get();
            auto e = std::make_unique<MelExpr>();
            e->kind = MelExpr::kUnary;
            e->op = MelOperator::kNot;
            e->left = nested(&Parser::unary);
            return sealed(std::move(e));
        }
        if (peek() == '-' && peek(1) != '-')
        {
            get();
            auto e = std::make_unique<MelExpr>();
            e->kind = MelExpr::kUnary;
            e->op = MelOperator::kNegate;
            e->left = nested(&Parser::unary);
            return sealed(std::move(e));
        }
        MelExprPtr operand = primary();
        skip();
        if (operand->kind == MelExpr::kVariable && (peek() == '+' || peek() == '-') && peek(1) == peek())
        {
            const MelOperator op = get() == '+' ? MelOperator::kIncrement : MelOperator::kDecrement;
            get();
            auto e = std::make_unique<MelExpr>();
            e->kind = MelExpr::kPostfix;
            e->op = op;
            e->left = std::move(operand);
            return sealed(std::move(e));
        }
        return operand;
    }

    /// "(int) 7.5", "(float) $i", "(string) 500": the operand converted to the type; null (nothing read) when the
    /// parenthesis opens no type.
    MelExprPtr castExpression()
    {
        const std::size_t start = pos_;
        const int line = line_;
        get();
        skip();
        static const std::pair<const char*, MHostValue::Type> kTypes[] = {
            {"int", MHostValue::kInt}, {"float", MHostValue::kFloat}, {"string", MHostValue::kString}};
        for (const auto& type : kTypes)
        {
            if (!acceptKeyword(type.first))
                continue;
            skip();
            if (peek() != ')')
                break;
            get();
            auto e = std::make_unique<MelExpr>();
            e->kind = MelExpr::kCast;
            e->line = line;
            e->value.type = type.second;
            e->left = nested(&Parser::unary);
            return sealed(std::move(e));
        }
        pos_ = start;
        line_ = line;
        return nullptr;
    }

    MelExprPtr primary()
    {
        Nesting nesting(*this);
        skip();
        auto e = std::make_unique<MelExpr>();
        e->line = line_;
        char c = peek();
        if (c == '"')
        {
            e->value = MHostValue::String(stringLiteral());
            return e;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            (c == '.' && std::isdigit(static_cast<unsigned char>(peek(1)))))
        {
            e->value = numberLiteral();
            return e;
        }
        if (c == '$')
        {
            get();
            e->kind = MelExpr::kVariable;
            e->name = ident();
            if (peek() == '[')
            {
                get();
                e->index = expression();
                expect("]");
                if (peek() == '[')
                {
                    get();
                    e->column = expression();
                    expect("]");
                }
            }
            // $v.x: a component of a vector.
            if (peek() == '.' && (peek(1) == 'x' || peek(1) == 'y' || peek(1) == 'z') && !identChar(peek(2)))
            {
                get();
                auto component = std::make_unique<MelExpr>();
                component->kind = MelExpr::kComponent;
                component->line = e->line;
                component->name = std::string(1, get());
                component->left = sealed(std::move(e));
                return sealed(std::move(component));
            }
            return sealed(std::move(e));
        }
        if (c == '(')
        {
            if (MelExprPtr cast = castExpression())
                return cast;
            get();
            MelExprPtr inner = expression();
            expect(")");
            return inner;
        }
        if (c == '`')
        {
            get();
            skip();
            std::string name = ident();
            e->kind = MelExpr::kCommand;
            e->command = commandAfterName(name, '`');
            if (peek() != '`')
                fail("'`' expected");
            get();
            return sealed(std::move(e));
        }
        if (c == '{')
        {
            get();
            e->kind = MelExpr::kArray;
            skip();
            if (peek() != '}')
                do
                    e->items.push_back(expression());
                while (accept(","));
            expect("}");
            return sealed(std::move(e));
        }
        if (c == '<' && peek(1) == '<')
        {
            // <<x, y, z>> is a vector; rows separated by ';' (or a row of other than three values) a matrix.
            get();
            get();
            unsigned rows = 1, inRow = 0;
            for (;;)
            {
                e->items.push_back(expression());
                ++inRow;
                if (accept(","))
                    continue;
                if (accept(";"))
                {
                    if (rows == 1)
                        e->columns = inRow;
                    else if (inRow != e->columns)
                        fail("the rows of a matrix must have the same number of values");
                    ++rows;
                    inRow = 0;
                    continue;
                }
                break;
            }
            expect(">>");
            if (rows == 1)
                e->columns = inRow;
            else if (inRow != e->columns)
                fail("the rows of a matrix must have the same number of values");
            e->kind = rows == 1 && inRow == 3 ? MelExpr::kVectorLiteral : MelExpr::kMatrixLiteral;
            return sealed(std::move(e));
        }
        if (identStart(c))
        {
            std::string name = procedureName();
            if (name == "catch" || name == "catchQuiet")
                skip();
            if (peek() == '(')
            {
                get();
                e->kind = MelExpr::kCall;
                e->name = name;
                skip();
                if (peek() != ')')
                    do
                        e->items.push_back(expression());
                    while (accept(","));
                expect(")");
                return sealed(std::move(e));
            }
            if (name == "true" || name == "on" || name == "yes")
            {
                e->value = MHostValue::Int(1);
                return e;
            }
            if (name == "false" || name == "off" || name == "no")
            {
                e->value = MHostValue::Int(0);
                return e;
            }
            fail("unexpected name '" + name + "' in an expression");
        }
        if (atEnd())
            fail("unexpected end of text");
        fail(std::string("unexpected '") + c + "'");
    }

    const std::string& text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int nesting_ = 0;
};
} // namespace

bool ParseMel(const std::string& text, std::vector<MelStmtPtr>& statements, std::string& error)
{
    statements.clear();
    Parser parser(text);
    try
    {
        parser.parseScript(statements);
    }
    catch (const SyntaxError& e)
    {
        error = std::string("Syntax error: ") + e.what();
        statements.clear();
        return false;
    }
    return true;
}

} // namespace MayaHost
