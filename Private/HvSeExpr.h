// HvSeExpr: a user expression in the KSeExpr language evaluated once per strand or once per vertex of a hair, with
// the hair's values bound as variables ("index", "strandId", "P", "u", "v", "sc_<channel>", ...), the variable
// "frame" and the expression function "texture"; and the list of variables offered to the user for a hair.
#pragma once

#include "NativeTools/Span.h"
#include "Private/Hair/IHair.h"

#include <KSeExpr/ExprFunc.h>
#include <KSeExpr/Expression.h>
#include <KSeExpr/VarBlock.h>

#include <string>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class ITextureMapSA;

// One variable offered for a hair: its name, what it means, its dimension and in which modes it exists.
struct ExpressionVariable
{
    std::string name;
    std::string description;
    int dimension = 1;
    bool perStrand = true;
    bool perVertex = true;
};

// The variables offered for a hair, in this order: the seven built-in ones ("index", "strandId", "strandIndex",
// "point", "P", "u", "v"), then "sc_" + name for every per-strand channel and "vc_" + name for every per-vertex
// channel, in channel order (each name character narrowed to its low 8 bits). Channel names that cannot be read
// are left out. Never fails.
std::vector<ExpressionVariable> GetExpressionVariables(const IHair& hair);

// Defines the expression function "texture" (U, V [, ID]) in KSeExpr's global function table: the colour of the
// owning expression's texture map at (U, V, 0), (0, 0, 0) without a map. Runs once per process whatever the number
// of calls; every HvSeExpr runs it before it is built. Thread-safe.
void RegisterTextureFunction();

// A variable that reads one value held by the expression (the frame).
class SimpleVar final : public KSeExpr::ExprVarRef
{
public:
    SimpleVar()
        : ExprVarRef(KSeExpr::ExprType().FP(1).Varying())
    {
    }
    void eval(double* result) override { result[0] = value; }
    void eval(const char**) override {}

    double value = 0.0;
};

// Use on one thread: construct, BindVariables once, SetFrame and SetTextureMap, test IsValid (which prepares the
// expression), then EvaluateAll, which evaluates the points in parallel. The hair is read only while binding.
class HvSeExpr : public KSeExpr::Expression
{
public:
    // One bound variable: its values point by point (dimension values each), empty when the expression does not
    // use it.
    struct VariableData
    {
        std::string name;
        int dimension = 1;
        int slot = -1;
        std::vector<double> values;
    };

    // An expression over the narrow text, of return type Float[3] until it is bound. Never fails: a text that
    // does not parse makes an invalid expression.
    explicit HvSeExpr(const std::string& text);
    ~HvSeExpr() override;
    HvSeExpr(const HvSeExpr&) = delete;
    HvSeExpr& operator=(const HvSeExpr&) = delete;

    // "frame" gives the frame variable; every other name is looked up among the bound variables.
    KSeExpr::ExprVarRef* resolveVar(const std::string& name) const override;

    // Value of "frame" at the next evaluation (0 until set).
    void SetFrame(double frame) { frame_.value = frame; }
    double GetFrame() const { return frame_.value; }

    // The map that "texture" samples (not owned; null for none). It is taken when the expression is prepared,
    // so it must be set before IsValid or EvaluateAll.
    void SetTextureMap(const ITextureMapSA* map) { textureMap_ = map; }
    const ITextureMapSA* GetTextureMap() const { return textureMap_; }

    // Registers the variables of the mode (per strand or per vertex) and fills those the expression uses from the
    // hair, for the listed strands in list order (empty: every strand), registers the output of outputDimension
    // values per point and sets the return type to Float[outputDimension]. Per strand there is one point per
    // listed strand; per vertex one per vertex of the listed strands, strand after strand. A listed strand index
    // outside the hair contributes no point and reads no value. An output dimension below 1 is taken as 1.
    // Binding twice, or two channels whose names collide, throws the library's std::runtime_error "Already
    // registered a variable named " + name.
    void BindVariables(const IHair& hair, int outputDimension, bool perStrand, Span<const int> strandIndices);

    // Whether the expression parses and type-checks against the bound variables and return type (prepares it when
    // needed).
    bool IsValid() const { return isValid(); }

    // Evaluates every point into output (outputDimension values per point, point after point) and returns the point
    // count. An invalid expression returns 0 and leaves output unchanged. Runs in parallel while the hair core's
    // parallel loops are enabled; the result does not depend on it.
    int EvaluateAll(std::vector<double>& output) const;

    // KSeExpr's messages for the errors of the last preparation, each followed by its position in the text, as
    // "Syntax error near 'x' (characters 3 to 4)"; several errors are separated by "; ". Empty when there is none.
    std::string GetErrorMessage() const;

    int GetPointCount() const { return pointCount_; }
    int GetOutputDimension() const { return outputDimension_; }
    const std::vector<VariableData>& GetVariableData() const { return variables_; }

private:
    struct Binding;

    void RegisterVariables(const IHair& hair, bool perStrand);

    KSeExpr::VarBlockCreator creator_;
    std::vector<VariableData> variables_;
    mutable SimpleVar frame_;
    const ITextureMapSA* textureMap_ = nullptr;
    int outputSlot_ = -1;
    int pointCount_ = -1;
    int outputDimension_ = -1;
};

} // namespace Hirsuvel
} // namespace Zantiv
