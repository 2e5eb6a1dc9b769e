// Effects in the GLSL effect format that plug-ins hand to the shader manager as text: the uniforms (with semantics
// and defaults), the attribute blocks that carry vertex inputs, stage outputs and pixel outputs, the GLSLShader
// blocks and one technique's pass. The host turns the pass into a GLSL 3.3 program that its renderer draws items
// with.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <maya/MHWGeometry.h>

namespace MayaHost
{

/// One declaration: a uniform or a member of an attribute block.
struct EffectVariable
{
    std::string type;
    std::string name;
    /// The text after ':' (upper case for vertex inputs, as written for uniforms); empty without one.
    std::string semantic;
    /// The values after '=' (uniforms); empty without a default.
    std::vector<float> defaults;
};

struct Effect
{
    std::vector<EffectVariable> uniforms;
    std::vector<EffectVariable> vertexInputs;
    std::vector<EffectVariable> stageOutputs;
    std::vector<EffectVariable> pixelOutputs;
    std::string vertexBody;
    std::string pixelBody;
    /// "#define" lines of the macros given at creation.
    std::string defines;
    /// The GL program once built (0 before, or when it failed to build).
    mutable unsigned int program = 0;
    mutable bool built = false;

    /// The GLSL 3.3 sources of the two stages (vertex inputs at locations 0, 1, ... in order).
    std::string VertexSource() const;
    std::string PixelSource() const;
};

/// The effect of the technique in the text; null with the reason in *error.
std::shared_ptr<Effect> ParseEffect(const std::string& text, const std::string& technique, std::string* error);

/// The stream a vertex input reads: its semantic and, for texture coordinates, which one (TEXCOORD2 is 2).
MHWRender::MGeometry::Semantic VertexInputSemantic(const EffectVariable& input, int* textureIndex = nullptr);
/// The number of floats of a GLSL type (float 1, vec2 2, vec3 3, vec4 4, mat4 16, int and bool 1); 0 for others.
int TypeSize(const std::string& type);

/// Builds the effect's program in the current context (once); 0 with the reason in *error when it fails.
unsigned int BuildEffectProgram(const Effect& effect, std::string* error);

} // namespace MayaHost
