// Reading effects in the GLSL effect format and building their programs.
#include "StandIns/Maya/src/render/EffectShaders.h"

#include <GL/glew.h>

#include "StandIns/Maya/src/render/GlContext.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

namespace MayaHost
{
namespace
{

std::string Trim(const std::string& text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return "";
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

/// The text between the brace at open and its match; npos in *close when unbalanced.
std::string Block(const std::string& text, size_t open, size_t* close)
{
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i)
    {
        if (text[i] == '{')
            ++depth;
        else if (text[i] == '}' && --depth == 0)
        {
            *close = i;
            return text.substr(open + 1, i - open - 1);
        }
    }
    *close = std::string::npos;
    return "";
}

/// "type name [: semantic] [= default]" without the ';'.
bool ParseDeclaration(const std::string& line, EffectVariable& out)
{
    std::string text = Trim(line);
    const auto equals = text.find('=');
    if (equals != std::string::npos)
    {
        std::string values = text.substr(equals + 1);
        std::replace_if(
            values.begin(), values.end(),
            [](char c) { return c == ',' || c == '{' || c == '}' || c == '(' || c == ')'; }, ' ');
        std::istringstream in(values);
        std::string word;
        while (in >> word)
        {
            if (word == "true" || word == "false")
                out.defaults.push_back(word == "true" ? 1.0f : 0.0f);
            else if (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-' || word[0] == '.')
                out.defaults.push_back(std::stof(word));
        }
        text = Trim(text.substr(0, equals));
    }
    const auto colon = text.find(':');
    if (colon != std::string::npos)
    {
        out.semantic = Trim(text.substr(colon + 1));
        text = Trim(text.substr(0, colon));
    }
    std::istringstream in(text);
    in >> out.type >> out.name;
    return !out.type.empty() && !out.name.empty() && TypeSize(out.type) > 0;
}

std::vector<EffectVariable> ParseMembers(const std::string& body, bool* ok)
{
    std::vector<EffectVariable> members;
    std::istringstream in(body);
    std::string line;
    while (std::getline(in, line, ';'))
    {
        if (Trim(line).empty())
            continue;
        EffectVariable v;
        if (!ParseDeclaration(line, v))
            *ok = false;
        for (char& c : v.semantic)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        members.push_back(v);
    }
    return members;
}

/// The named blocks of a kind ("attribute", "GLSLShader", "technique") and the top-level uniforms.
struct Parts
{
    std::map<std::string, std::string> attributes;
    std::map<std::string, std::string> shaders;
    std::map<std::string, std::string> techniques;
    std::vector<EffectVariable> uniforms;
};

bool Split(const std::string& text, Parts& parts, std::string* error)
{
    size_t i = 0;
    while (i < text.size())
    {
        const size_t start = text.find_first_not_of(" \t\r\n", i);
        if (start == std::string::npos)
            break;
        if (text.compare(start, 2, "//") == 0)
        {
            i = text.find('\n', start);
            continue;
        }
        std::istringstream head(text.substr(start, 200));
        std::string keyword, name;
        head >> keyword >> name;
        if (keyword == "uniform")
        {
            const size_t end = text.find(';', start);
            EffectVariable v;
            if (end == std::string::npos || !ParseDeclaration(text.substr(start + 7, end - start - 7), v))
            {
                *error = "a uniform declaration does not parse";
                return false;
            }
            parts.uniforms.push_back(v);
            i = end + 1;
            continue;
        }
        auto* target = keyword == "attribute"    ? &parts.attributes
                       : keyword == "GLSLShader" ? &parts.shaders
                       : keyword == "technique"  ? &parts.techniques
                                                 : nullptr;
        const size_t open = text.find('{', start);
        if (!target || open == std::string::npos)
        {
            *error = "unexpected text \"" + keyword + "\"";
            return false;
        }
        size_t close = 0;
        const std::string body = Block(text, open, &close);
        if (close == std::string::npos)
        {
            *error = "the block of \"" + name + "\" is not closed";
            return false;
        }
        (*target)[name] = body;
        i = close + 1;
        if (i < text.size() && text[i] == ';')
            ++i;
    }
    return true;
}

/// "(in A, out B) = S" of a stage in the pass.
bool Stage(const std::string& pass, const std::string& stage, std::string& in, std::string& out, std::string& shader)
{
    const auto at = pass.find(stage);
    if (at == std::string::npos)
        return false;
    const auto semicolon = pass.find(';', at);
    std::string text = pass.substr(at + stage.size(), semicolon - at - stage.size());
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '(' || c == ')' || c == ',' || c == '='; }, ' ');
    std::istringstream words(text);
    std::string kw1, kw2;
    words >> kw1 >> in >> kw2 >> out >> shader;
    return kw1 == "in" && kw2 == "out" && !shader.empty();
}

std::string Declarations(const std::vector<EffectVariable>& vars, const std::string& qualifier, bool locations)
{
    std::string out;
    for (size_t i = 0; i < vars.size(); ++i)
    {
        if (locations)
            out += "layout(location = " + std::to_string(i) + ") ";
        out += qualifier + " " + vars[i].type + " " + vars[i].name + ";\n";
    }
    return out;
}

std::string Uniforms(const Effect& effect)
{
    std::string out;
    for (const auto& u : effect.uniforms)
        out += "uniform " + u.type + " " + u.name + ";\n";
    return out;
}

} // namespace

int TypeSize(const std::string& type)
{
    static const std::map<std::string, int> sizes = {{"float", 1}, {"int", 1},  {"bool", 1},  {"vec2", 2},
                                                     {"vec3", 3},  {"vec4", 4}, {"mat4", 16}, {"ivec2", 2}};
    const auto it = sizes.find(type);
    return it == sizes.end() ? 0 : it->second;
}

std::string Effect::VertexSource() const
{
    return "#version 330 core\n" + defines + Uniforms(*this) + Declarations(vertexInputs, "in", true) +
           Declarations(stageOutputs, "out", false) + vertexBody;
}

std::string Effect::PixelSource() const
{
    return "#version 330 core\n" + defines + Uniforms(*this) + Declarations(stageOutputs, "in", false) +
           Declarations(pixelOutputs, "out", true) + pixelBody;
}

std::shared_ptr<Effect> ParseEffect(const std::string& text, const std::string& technique, std::string* error)
{
    Parts parts;
    if (!Split(text, parts, error))
        return nullptr;
    const auto t = parts.techniques.find(technique);
    if (t == parts.techniques.end())
    {
        *error = "the effect has no technique \"" + technique + "\"";
        return nullptr;
    }
    std::string vsIn, vsOut, vs, psIn, psOut, ps;
    if (!Stage(t->second, "VertexShader", vsIn, vsOut, vs) || !Stage(t->second, "PixelShader", psIn, psOut, ps))
    {
        *error = "the technique \"" + technique + "\" has no pass with a vertex and a pixel shader";
        return nullptr;
    }
    for (const std::string* name : {&vsIn, &vsOut, &psOut})
        if (!parts.attributes.count(*name))
        {
            *error = "the effect has no attribute block \"" + *name + "\"";
            return nullptr;
        }
    if (!parts.shaders.count(vs) || !parts.shaders.count(ps))
    {
        *error = "the effect has no GLSLShader block of its pass";
        return nullptr;
    }
    auto effect = std::make_shared<Effect>();
    bool ok = true;
    effect->uniforms = parts.uniforms;
    effect->vertexInputs = ParseMembers(parts.attributes[vsIn], &ok);
    effect->stageOutputs = ParseMembers(parts.attributes[vsOut], &ok);
    effect->pixelOutputs = ParseMembers(parts.attributes[psOut], &ok);
    effect->vertexBody = parts.shaders[vs];
    effect->pixelBody = parts.shaders[ps];
    if (!ok)
    {
        *error = "a member of an attribute block does not parse";
        return nullptr;
    }
    return effect;
}

MHWRender::MGeometry::Semantic VertexInputSemantic(const EffectVariable& input, int* textureIndex)
{
    using MHWRender::MGeometry;
    const std::string& s = input.semantic;
    if (textureIndex)
        *textureIndex = 0;
    if (s == "POSITION")
        return MGeometry::kPosition;
    if (s == "NORMAL")
        return MGeometry::kNormal;
    if (s == "TANGENT")
        return MGeometry::kTangent;
    if (s == "BINORMAL" || s == "BITANGENT")
        return MGeometry::kBitangent;
    if (s.rfind("COLOR", 0) == 0)
        return MGeometry::kColor;
    if (s.rfind("TEXCOORD", 0) == 0)
    {
        if (textureIndex && s.size() > 8)
            *textureIndex = std::atoi(s.c_str() + 8);
        return MGeometry::kTexture;
    }
    return MGeometry::kInvalidSemantic;
}

unsigned int BuildEffectProgram(const Effect& effect, std::string* error)
{
    if (effect.built)
        return effect.program;
    effect.built = true;
    const GLuint vertex = CompileGlShader(GL_VERTEX_SHADER, effect.VertexSource(), "an effect stage", error);
    const GLuint pixel =
        vertex ? CompileGlShader(GL_FRAGMENT_SHADER, effect.PixelSource(), "an effect stage", error) : 0;
    if (vertex && pixel)
    {
        GLuint program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, pixel);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok)
            effect.program = program;
        else
        {
            *error = "an effect does not link";
            glDeleteProgram(program);
        }
    }
    if (vertex)
        glDeleteShader(vertex);
    if (pixel)
        glDeleteShader(pixel);
    return effect.program;
}

} // namespace MayaHost
