#include "Private/HvSeExpr.h"

#include "Private/Maps/ITextureMapSA.h"
#include "Private/ParallelFor.h"

#include <KSeExpr/ExprFuncX.h>
#include <KSeExpr/ExprNode.h>

#include <algorithm>
#include <limits>
#include <mutex>
#include <stdexcept>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

constexpr const char* OutputVariableName = "__output";

// The built-in variables, in the order they are offered.
const ExpressionVariable BuiltInVariables[] = {
    {"index", "index of the strand/vertex through the expression loop", 1, true, true},
    {"strandId", "hirsuvel Strand Id", 1, true, true},
    {"strandIndex", "index of the strand on which the current vertex is", 1, false, true},
    {"point", "position of the vertex along the strand", 1, false, true},
    {"P", "position in object space of the current point ((X,Y,Z) = {P[0], P[1], P[2])", 3, true, true},
    {"u", "U texture coordinate of the current point", 1, true, true},
    {"v", "V texture coordinate of the current point", 1, true, true},
};

// The channel's name with every character narrowed to its low 8 bits.
std::string NarrowChannelName(const StrandChannelName& name)
{
    std::string text;
    for (int i = 0; i < name.GetLength(); ++i)
    {
        text.push_back(char(name.characters[i] & 0xFF));
    }
    return text;
}

void AppendChannelVariables(const IHair& hair, IHair::StrandDataType type, std::vector<ExpressionVariable>& out)
{
    const int count = hair.GetStrandChannelCount(type);
    if (count <= 0)
    {
        return;
    }
    std::vector<StrandChannelName> names(std::size_t(count), StrandChannelName::Empty());
    if (!hair.GetStrandChannelNames(type, 0, count, names.data()))
    {
        return;
    }
    const bool perStrand = type == IHair::StrandDataType::PerStrand;
    for (const StrandChannelName& name : names)
    {
        out.push_back({(perStrand ? "sc_" : "vc_") + NarrowChannelName(name),
                       perStrand ? "Usermade strand channel" : "Usermade vertex channel", 1, perStrand, true});
    }
}

// Per-call-site data of "texture": the map of the expression that owns the call.
struct TextureData final : KSeExpr::ExprFuncNode::Data
{
    explicit TextureData(const ITextureMapSA* map)
        : Data(true)
        , textureMap(map)
    {
    }
    const ITextureMapSA* textureMap;
};

class ExprTextureSimple final : public KSeExpr::ExprFuncSimple
{
public:
    ExprTextureSimple()
        : ExprFuncSimple(true)
    {
    }

    KSeExpr::ExprType prep(KSeExpr::ExprFuncNode* node, bool, KSeExpr::ExprVarEnvBuilder& envBuilder) const override
    {
        bool valid = true;
        for (int i = 0; i < node->numChildren(); ++i)
        {
            valid = node->checkArg(i, KSeExpr::ExprType().FP(1).Varying(), envBuilder) && valid;
        }
        return valid ? KSeExpr::ExprType().FP(3).Varying() : KSeExpr::ExprType().Error();
    }

    KSeExpr::ExprFuncNode::Data* evalConstant(const KSeExpr::ExprFuncNode* node, ArgHandle) const override
    {
        const auto* owner = dynamic_cast<const HvSeExpr*>(node->expr());
        auto* data = new TextureData(owner != nullptr ? owner->GetTextureMap() : nullptr);
        // The node owns its data from now on (an earlier preparation's data is released here).
        KSeExpr::ExprFuncNode::Data* previous = node->getData();
        node->setData(data);
        if (previous != nullptr && previous->_cleanup)
        {
            delete previous;
        }
        return data;
    }

    void eval(ArgHandle args) override
    {
        auto out = args.outFpHandle<3>();
        const auto* data = static_cast<const TextureData*>(args.data);
        if (data == nullptr || data->textureMap == nullptr)
        {
            out[0] = out[1] = out[2] = 0.0;
            return;
        }
        const Vector3 point(float(args.inFp<1>(0)[0]), float(args.inFp<1>(1)[0]), 0.0f);
        Vector3 colour(0.0f, 0.0f, 0.0f);
        data->textureMap->GetSurfaceColor(colour, point, nullptr);
        out[0] = double(colour[0]);
        out[1] = double(colour[1]);
        out[2] = double(colour[2]);
    }
};

// English texts of KSeExpr's error codes (as its editor shows them); %1 and %2 take the error's arguments.
const char* ErrorText(KSeExpr::ErrorCode code)
{
    using namespace KSeExpr;
    switch (code)
    {
    case ErrorCode::None:
        return "";
    case ErrorCode::ExpectedStringOrFloatAnyD:
        return "Expected string or float[d]";
    case ErrorCode::ExpectedFloatAnyD:
        return "Expected float[d]";
    case ErrorCode::ExpectedFloatD:
        return "Expected float[%1]";
    case ErrorCode::TypeMismatch12:
        return "Type mismatch, first: '%1'; second: '%2'";
    case ErrorCode::ExpectedFloatOrFloat3:
        return "Expected float or float[3]";
    case ErrorCode::ArgumentTypeMismatch:
        return "Expected '%1' for argument, got '%2'";
    case ErrorCode::WrongNumberOfArguments:
        return "Wrong number of arguments, should be 1 to 7";
    case ErrorCode::WrongNumberOfArgumentsMultiple3Plus1:
        return "Wrong number of arguments, should be multiple of 3 plus 1";
    case ErrorCode::WrongNumberOfArguments1Plus:
        return "Wrong number of arguments, should be 1 or more";
    case ErrorCode::FirstArgumentNotString:
        return "First argument must be a string";
    case ErrorCode::IncompleteFormatSpecifier:
        return "Incomplete format specifier";
    case ErrorCode::UndeclaredVariable:
        return "No variable named '%1'";
    case ErrorCode::UndeclaredFunction:
        return "Function '%1' has no definition";
    case ErrorCode::BadAssignmentOperator:
        return "Assignment operation has incorrect type '%1'";
    case ErrorCode::ConditionalTypesNotCompatible:
        return "Types of conditional are not compatible";
    case ErrorCode::InconsistentDefinition:
        return "Variable '%1' defined in conditionals inconsistently";
    case ErrorCode::FunctionTooFewArguments:
        return "Too few arguments for function '%1'";
    case ErrorCode::FunctionTooManyArguments:
        return "Too many arguments for function '%1'";
    case ErrorCode::ExpressionIncompatibleTypes:
        return "Expression generated type '%1', incompatible with desired type '%2'";
    case ErrorCode::SyntaxError:
        return "Syntax error near '%1'";
    case ErrorCode::UnexpectedEndOfExpression:
        return "Unexpected end of expression near '%1'";
    case ErrorCode::UnexpectedEndOfFormatString:
        return "Unexpected end of format string";
    case ErrorCode::InvalidFormatString:
        return "Invalid format string, only %v or %f is allowed";
    case ErrorCode::WrongNumberOfArgumentsForFormatString:
        return "Wrong number of arguments for format string";
    default:
        return "Unknown error (message = %1)";
    }
}

// The text of one error with "%1" and "%2" replaced by its arguments (an empty text for a missing one).
std::string FormatError(KSeExpr::ErrorCode code, const std::vector<std::string>& ids)
{
    const std::string pattern = ErrorText(code);
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i)
    {
        if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == '1' || pattern[i + 1] == '2'))
        {
            const std::size_t argument = std::size_t(pattern[i + 1] - '1');
            if (argument < ids.size())
            {
                text += ids[argument];
            }
            ++i;
            continue;
        }
        text.push_back(pattern[i]);
    }
    return text;
}

} // namespace

std::vector<ExpressionVariable> GetExpressionVariables(const IHair& hair)
{
    std::vector<ExpressionVariable> variables(std::begin(BuiltInVariables), std::end(BuiltInVariables));
    AppendChannelVariables(hair, IHair::StrandDataType::PerStrand, variables);
    AppendChannelVariables(hair, IHair::StrandDataType::PerVertex, variables);
    return variables;
}

void RegisterTextureFunction()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       // Lives for the process: the function table keeps a pointer to it.
                       static ExprTextureSimple texture;
                       KSeExpr::ExprFunc::define("texture", KSeExpr::ExprFunc(texture, 2, 3),
                                                 "Vec3d Texture( U, V, ID) retrieve pixel information of the "
                                                 "texture at UV");
                   });
}

HvSeExpr::HvSeExpr(const std::string& text)
    : Expression((RegisterTextureFunction(), text), KSeExpr::ExprType().FP(3), Expression::defaultEvaluationStrategy,
                 KSeExpr::Context::global())
{
    setVarBlockCreator(&creator_);
}

HvSeExpr::~HvSeExpr() = default;

KSeExpr::ExprVarRef* HvSeExpr::resolveVar(const std::string& name) const
{
    if (name == "frame")
    {
        return &frame_;
    }
    return nullptr;
}

// One binding of the hair's values: the taking-part strands and their points, the channel names, then the values
// of each variable the expression uses. Indices outside the hair are kept in place but contribute nothing.
struct HvSeExpr::Binding
{
    Binding(const IHair& boundHair, bool bindPerStrand)
        : hair(boundHair)
        , perStrand(bindPerStrand)
        , strandCount(boundHair.GetStrandCount())
    {
    }

    void ListStrands(Span<const int> strandIndices);
    std::int64_t CountPoints();
    void ReadChannelNames();
    void Fill(VariableData& data, int pointCount);
    template <typename ValueOf>
    void FillPerStrand(VariableData& data, int pointCount, ValueOf valueOf) const;
    void FillPositions(VariableData& data, int pointCount);
    void FillVertexChannel(VariableData& data, int pointCount, int channel);
    static int ChannelIndex(const std::vector<StrandChannelName>& names, const std::string& name);

    bool IsValidStrand(int s) const { return s >= 0 && s < strandCount; }

    const IHair& hair;
    bool perStrand;
    int strandCount;
    std::vector<int> strands;
    std::vector<int> pointCounts;
    std::vector<int> firstVertices;
    std::vector<StrandChannelName> perStrandNames;
    std::vector<StrandChannelName> perVertexNames;
    std::vector<Vector3> buffer;
    std::vector<float> floats;
};

void HvSeExpr::BindVariables(const IHair& hair, int outputDimension, bool perStrand, Span<const int> strandIndices)
{
    Binding binding(hair, perStrand);
    binding.ListStrands(strandIndices);
    RegisterVariables(hair, perStrand);

    // Parse so that the library can tell which variables are used.
    reset();
    isValid();

    const std::int64_t points = binding.CountPoints();
    ZANTIV_REQUIRE(points <= std::int64_t(std::numeric_limits<int>::max()), std::length_error);
    pointCount_ = int(points);
    outputDimension_ = std::max(outputDimension, 1);

    binding.ReadChannelNames();
    const bool usesUv = usesVar("u") || usesVar("v");
    for (VariableData& data : variables_)
    {
        const bool used = usesVar(data.name) || ((data.name == "u" || data.name == "v") && usesUv);
        if (used)
        {
            binding.Fill(data, pointCount_);
        }
    }

    outputSlot_ = creator_.registerVariable(OutputVariableName, KSeExpr::ExprType().FP(outputDimension_).Varying());
    setDesiredReturnType(KSeExpr::ExprType().FP(outputDimension_).Varying());
}

// The variables of the mode, registered with the library.
void HvSeExpr::RegisterVariables(const IHair& hair, bool perStrand)
{
    for (const ExpressionVariable& variable : GetExpressionVariables(hair))
    {
        if (perStrand ? !variable.perStrand : !variable.perVertex)
        {
            continue;
        }
        VariableData data;
        data.name = variable.name;
        data.dimension = variable.dimension;
        data.slot = creator_.registerVariable(variable.name, KSeExpr::ExprType().FP(variable.dimension).Varying());
        variables_.push_back(std::move(data));
    }
}

// The listed strands, or every strand.
void HvSeExpr::Binding::ListStrands(Span<const int> strandIndices)
{
    if (strandIndices.empty())
    {
        strands.resize(std::size_t(std::max(strandCount, 0)));
        for (int s = 0; s < strandCount; ++s)
        {
            strands[std::size_t(s)] = s;
        }
    }
    else
    {
        strands.assign(strandIndices.begin(), strandIndices.end());
    }
}

// Points: one per strand, or the vertices of the strands (whose counts and first vertices are kept).
std::int64_t HvSeExpr::Binding::CountPoints()
{
    pointCounts.assign(strands.size(), 0);
    firstVertices.assign(strands.size(), 0);
    std::int64_t points = 0;
    for (std::size_t k = 0; k < strands.size(); ++k)
    {
        const int s = strands[k];
        if (!IsValidStrand(s))
        {
            if (perStrand)
            {
                ++points;
            }
            continue;
        }
        if (perStrand)
        {
            ++points;
            continue;
        }
        int count = 0;
        int first = 0;
        if (hair.GetStrandPointCounts(s, 1, &count) && hair.GetStrandFirstVertexIndices(s, 1, &first) && count > 0)
        {
            pointCounts[k] = count;
            firstVertices[k] = first;
            points += count;
        }
    }
    return points;
}

void HvSeExpr::Binding::ReadChannelNames()
{
    perStrandNames.assign(std::size_t(std::max(hair.GetStrandChannelCount(IHair::StrandDataType::PerStrand), 0)),
                          StrandChannelName::Empty());
    perVertexNames.assign(std::size_t(std::max(hair.GetStrandChannelCount(IHair::StrandDataType::PerVertex), 0)),
                          StrandChannelName::Empty());
    if (!perStrandNames.empty())
    {
        hair.GetStrandChannelNames(IHair::StrandDataType::PerStrand, 0, int(perStrandNames.size()),
                                   perStrandNames.data());
    }
    if (!perVertexNames.empty())
    {
        hair.GetStrandChannelNames(IHair::StrandDataType::PerVertex, 0, int(perVertexNames.size()),
                                   perVertexNames.data());
    }
}

int HvSeExpr::Binding::ChannelIndex(const std::vector<StrandChannelName>& names, const std::string& name)
{
    for (std::size_t c = 0; c < names.size(); ++c)
    {
        if (NarrowChannelName(names[c]) == name)
        {
            return int(c);
        }
    }
    return -1;
}

// Writes one strand value to every point of strand k (one point per strand, or its vertices).
template <typename ValueOf>
void HvSeExpr::Binding::FillPerStrand(VariableData& data, int pointCount, ValueOf valueOf) const
{
    data.values.assign(std::size_t(pointCount) * std::size_t(data.dimension), 0.0);
    std::size_t point = 0;
    for (std::size_t k = 0; k < strands.size(); ++k)
    {
        const int repeat = perStrand ? 1 : pointCounts[k];
        if (repeat == 0)
        {
            continue;
        }
        double value[3] = {0.0, 0.0, 0.0};
        if (IsValidStrand(strands[k]))
        {
            valueOf(strands[k], k, value);
        }
        for (int j = 0; j < repeat; ++j, ++point)
        {
            for (int c = 0; c < data.dimension; ++c)
            {
                data.values[point * std::size_t(data.dimension) + std::size_t(c)] = value[c];
            }
        }
    }
}

// The values of one used variable, by its name.
void HvSeExpr::Binding::Fill(VariableData& data, int pointCount)
{
    const std::string& name = data.name;
    if (name == "strandId")
    {
        const bool hasIds = hair.HasStrandIds();
        FillPerStrand(data, pointCount,
                      [&](int s, std::size_t, double* value)
                      {
                          unsigned id = 0;
                          if (hasIds && hair.GetStrandIds(s, 1, &id))
                          {
                              value[0] = double(id);
                          }
                      });
    }
    else if (name == "index")
    {
        data.values.resize(std::size_t(pointCount));
        for (int i = 0; i < pointCount; ++i)
        {
            data.values[std::size_t(i)] = double(i);
        }
    }
    else if (name == "strandIndex")
    {
        FillPerStrand(data, pointCount, [](int, std::size_t k, double* value) { value[0] = double(k); });
    }
    else if (name == "point")
    {
        data.values.assign(std::size_t(pointCount), 0.0);
        std::size_t point = 0;
        for (std::size_t k = 0; k < strands.size(); ++k)
        {
            for (int j = 0; j < pointCounts[k]; ++j, ++point)
            {
                data.values[point] = double(j);
            }
        }
    }
    else if (name == "P")
    {
        FillPositions(data, pointCount);
    }
    else if (name == "u" || name == "v")
    {
        const int component = name == "u" ? 0 : 1;
        FillPerStrand(data, pointCount,
                      [&](int s, std::size_t, double* value)
                      {
                          Vector3 uv(0.0f, 0.0f, 0.0f);
                          if (hair.GetTextureCoordinateChannelCount() > 0 &&
                              hair.GetTextureCoordinates(0, s, 1, &uv, IHair::StrandDataType::PerStrand))
                          {
                              value[0] = double(uv[component]);
                          }
                      });
    }
    else if (name.compare(0, 3, "sc_") == 0)
    {
        const int channel = ChannelIndex(perStrandNames, name.substr(3));
        FillPerStrand(data, pointCount,
                      [&](int s, std::size_t, double* value)
                      {
                          float f = 0.0f;
                          if (channel >= 0 &&
                              hair.GetStrandChannelData(IHair::StrandDataType::PerStrand, channel, s, 1, &f))
                          {
                              value[0] = double(f);
                          }
                      });
    }
    else if (name.compare(0, 3, "vc_") == 0)
    {
        FillVertexChannel(data, pointCount, ChannelIndex(perVertexNames, name.substr(3)));
    }
}

// The object-space points: the root per strand, or every vertex.
void HvSeExpr::Binding::FillPositions(VariableData& data, int pointCount)
{
    data.values.assign(std::size_t(pointCount) * 3, 0.0);
    std::size_t point = 0;
    for (std::size_t k = 0; k < strands.size(); ++k)
    {
        const int s = strands[k];
        const int count = perStrand ? 1 : pointCounts[k];
        if (count == 0)
        {
            continue;
        }
        buffer.assign(std::size_t(count), Vector3(0.0f, 0.0f, 0.0f));
        if (IsValidStrand(s))
        {
            hair.GetStrandPoints(s, 0, count, buffer.data(), CoordinateSpace_Object);
        }
        for (int j = 0; j < count; ++j, ++point)
        {
            for (int c = 0; c < 3; ++c)
            {
                data.values[point * 3 + std::size_t(c)] = double(buffer[std::size_t(j)][c]);
            }
        }
    }
}

// The values of a per-vertex data channel at every vertex (0 for a channel the hair does not have).
void HvSeExpr::Binding::FillVertexChannel(VariableData& data, int pointCount, int channel)
{
    data.values.assign(std::size_t(pointCount), 0.0);
    std::size_t point = 0;
    for (std::size_t k = 0; k < strands.size(); ++k)
    {
        const int count = pointCounts[k];
        if (count == 0)
        {
            continue;
        }
        floats.assign(std::size_t(count), 0.0f);
        if (channel >= 0)
        {
            hair.GetStrandChannelData(IHair::StrandDataType::PerVertex, channel, firstVertices[k], count,
                                      floats.data());
        }
        for (int j = 0; j < count; ++j, ++point)
        {
            data.values[point] = double(floats[std::size_t(j)]);
        }
    }
}

int HvSeExpr::EvaluateAll(std::vector<double>& output) const
{
    if (!isValid() || outputSlot_ < 0 || pointCount_ < 0)
    {
        return 0;
    }
    const int dimension = outputDimension_;
    output.resize(std::size_t(pointCount_) * std::size_t(dimension));
    if (pointCount_ == 0)
    {
        return 0;
    }
    const bool completed = ParallelFor(0, pointCount_,
                                       [&](int first, int last)
                                       {
                                           KSeExpr::VarBlock block = creator_.create(true);
                                           for (const VariableData& data : variables_)
                                           {
                                               block.Pointer(std::uint32_t(data.slot)) =
                                                   const_cast<double*>(data.values.data());
                                           }
                                           block.Pointer(std::uint32_t(outputSlot_)) = output.data();
                                           evalMultiple(&block, outputSlot_, std::size_t(first), std::size_t(last));
                                       });
    return completed ? pointCount_ : 0;
}

std::string HvSeExpr::GetErrorMessage() const
{
    std::string message;
    auto append = [&](KSeExpr::ErrorCode code, const std::vector<std::string>& ids, int start, int end)
    {
        if (!message.empty())
        {
            message += "; ";
        }
        message += FormatError(code, ids);
        message += " (characters " + std::to_string(start) + " to " + std::to_string(end) + ")";
    };
    for (const Error& error : getErrors())
    {
        append(error.error, error.ids, error.startPos, error.endPos);
    }
    return message;
}

} // namespace Hirsuvel
} // namespace Zantiv
