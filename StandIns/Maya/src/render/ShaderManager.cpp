// The stock shaders the headless renderer draws and their parameters.
#include <maya/MFnDependencyNode.h>
#include <maya/MHWGeometry.h>
#include <maya/MMatrix.h>
#include <maya/MPlug.h>
#include <maya/MShaderManager.h>
#include <maya/MViewport2Renderer.h>

#include <maya/MGlobal.h>

#include <cstring>

#include "StandIns/Maya/src/render/EffectShaders.h"
#include "StandIns/Maya/src/render/GlContext.h"
#include "StandIns/Maya/src/render/StockShaders.h"

namespace MHWRender
{

MShaderInstance::MShaderInstance(int stock)
    : stock_(stock)
{
    for (const auto& p : MayaHost::StockShaderParameters(stock))
        parameters_[p.name] = Parameter{static_cast<ParameterType>(p.type), p.defaults};
}

MStatus MShaderInstance::set(const MString& name, ParameterType type, const float* values, size_t count)
{
    auto it = parameters_.find(name.asChar());
    if (it == parameters_.end())
        return MStatus(MS::kInvalidParameter, std::string("the shader has no parameter ") + name.asChar());
    const bool floats = type == kFloat && it->second.type >= kFloat && it->second.type <= kFloat4;
    if (it->second.type != type && !floats)
        return MStatus(MS::kInvalidParameter, std::string("the parameter ") + name.asChar() + " has another type");
    if (values == nullptr)
        return MStatus(MS::kInvalidParameter, "no value for the parameter");
    auto& stored = it->second.values;
    stored.assign(values, values + (floats ? stored.size() : count));
    return MS::kSuccess;
}

MStatus MShaderInstance::setParameter(const MString& name, bool value)
{
    const float v = value ? 1.0f : 0.0f;
    return set(name, kBoolean, &v, 1);
}

MStatus MShaderInstance::setParameter(const MString& name, int value)
{
    const float v = static_cast<float>(value);
    return set(name, kInteger, &v, 1);
}

MStatus MShaderInstance::setParameter(const MString& name, float value)
{
    auto it = parameters_.find(name.asChar());
    if (it != parameters_.end() && it->second.type != kFloat)
        return MStatus(MS::kInvalidParameter, std::string("the parameter ") + name.asChar() + " is not a float");
    return set(name, kFloat, &value, 1);
}

MStatus MShaderInstance::setParameter(const MString& name, const float* value)
{
    return set(name, kFloat, value, 0);
}

MStatus MShaderInstance::setParameter(const MString& name, const MMatrix& value)
{
    float v[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            v[4 * r + c] = static_cast<float>(value(r, c));
    auto it = parameters_.find(name.asChar());
    const ParameterType type = it != parameters_.end() ? it->second.type : kFloat4x4Row;
    return set(name, type == kFloat4x4Col ? kFloat4x4Col : kFloat4x4Row, v, 16);
}

void MShaderInstance::parameterList(MStringArray& list) const
{
    list.clear();
    for (const auto& p : parameters_)
        list.append(p.first.c_str());
}

MShaderInstance::ParameterType MShaderInstance::parameterType(const MString& name) const
{
    auto it = parameters_.find(name.asChar());
    return it == parameters_.end() ? kInvalid : it->second.type;
}

MStatus MShaderInstance::requiredVertexBuffers(MVertexBufferDescriptorList& list) const
{
    list.clear();
    if (effect_)
    {
        for (const auto& input : effect_->vertexInputs)
            list.append(MVertexBufferDescriptor("", MayaHost::VertexInputSemantic(input), MGeometry::kFloat,
                                                MayaHost::TypeSize(input.type)));
        return MS::kSuccess;
    }
    list.append(MVertexBufferDescriptor("", MGeometry::kPosition, MGeometry::kFloat, 3));
    if (MayaHost::StockShaderNeedsNormals(stock_))
        list.append(MVertexBufferDescriptor("", MGeometry::kNormal, MGeometry::kFloat, 3));
    if (MayaHost::StockShaderNeedsColors(stock_))
        list.append(MVertexBufferDescriptor("", MGeometry::kColor, MGeometry::kFloat, 4));
    return MS::kSuccess;
}

MShaderInstance* MShaderInstance::clone() const
{
    auto* copy = new MShaderInstance(stock_);
    copy->parameters_ = parameters_;
    copy->effect_ = effect_;
    copy->preDraw_ = preDraw_;
    copy->postDraw_ = postDraw_;
    return copy;
}

std::vector<float> MShaderInstance::hostParameter(const std::string& name) const
{
    auto it = parameters_.find(name);
    return it == parameters_.end() ? std::vector<float>() : it->second.values;
}

void MShaderInstance::hostPreDraw(MDrawContext& context, const MRenderItemList& list)
{
    if (preDraw_)
        preDraw_(context, list, this);
}

void MShaderInstance::hostPostDraw(MDrawContext& context, const MRenderItemList& list)
{
    if (postDraw_)
        postDraw_(context, list, this);
}

void MShaderInstance::hostRelease()
{
    if (--references_ <= 0)
        delete this;
}

MShaderInstance* MShaderManager::getStockShader(MStockShader shaderId, ShaderInstancePreDrawCallback,
                                                ShaderInstancePostDrawCallback, bool) const
{
    return MayaHost::IsDrawnStockShader(shaderId) ? new MShaderInstance(shaderId) : nullptr;
}

MShaderInstance* MShaderManager::getEffectsBufferShader(const void* buffer, unsigned int size,
                                                        const MString& techniqueName, const MShaderCompileMacro* macros,
                                                        unsigned int numberOfMacros, bool,
                                                        ShaderInstancePreDrawCallback preCb,
                                                        ShaderInstancePostDrawCallback postCb) const
{
    std::string error;
    std::shared_ptr<MayaHost::Effect> effect;
    if (buffer && size > 0)
        effect =
            MayaHost::ParseEffect(std::string(static_cast<const char*>(buffer), size), techniqueName.asChar(), &error);
    else
        error = "no effect text";
    if (effect)
    {
        for (unsigned int i = 0; macros && i < numberOfMacros; ++i)
            effect->defines +=
                std::string("#define ") + macros[i].mName.asChar() + " " + macros[i].mDefinition.asChar() + "\n";
        if (MayaHost::MakeGlContextCurrent(nullptr) && !MayaHost::BuildEffectProgram(*effect, &error))
            effect.reset();
    }
    if (!effect)
    {
        MGlobal::displayError(MString("The effect cannot be used: ") + error.c_str());
        return nullptr;
    }
    auto* shader = new MShaderInstance(-1);
    for (const auto& u : effect->uniforms)
    {
        const int count = MayaHost::TypeSize(u.type);
        const MShaderInstance::ParameterType type =
            u.type == "mat4"   ? MShaderInstance::kFloat4x4Row
            : u.type == "int"  ? MShaderInstance::kInteger
            : u.type == "bool" ? MShaderInstance::kBoolean
            : count == 1       ? MShaderInstance::kFloat
                               : static_cast<MShaderInstance::ParameterType>(MShaderInstance::kFloat + count - 1);
        std::vector<float> values = u.defaults;
        values.resize(static_cast<size_t>(count), 0.0f);
        shader->parameters_[u.name] = MShaderInstance::Parameter{type, values};
    }
    shader->effect_ = effect;
    shader->preDraw_ = preCb;
    shader->postDraw_ = postCb;
    return shader;
}

MShaderInstance* MShaderManager::getShaderFromNode(const MObject& shaderNode, const MDagPath&, LinkLostCallback,
                                                   MLinkLostCallbackData*, ShaderInstancePreDrawCallback,
                                                   ShaderInstancePostDrawCallback, bool) const
{
    MStatus status;
    MFnDependencyNode node(shaderNode, &status);
    if (!status)
        return nullptr;
    const MString type = node.typeName();
    if (type != "lambert" && type != "blinn" && type != "phong")
        return nullptr;
    MPlug color = node.findPlug("color", true, &status);
    if (!status || color.numChildren() != 3)
        return nullptr;
    auto* shader = new MShaderInstance(k3dDefaultMaterialShader);
    const float diffuse[4] = {color.child(0).asFloat(), color.child(1).asFloat(), color.child(2).asFloat(), 1.0f};
    shader->setParameter("diffuseColor", diffuse);
    return shader;
}

void MShaderManager::releaseShader(MShaderInstance* shader) const
{
    if (shader)
        shader->hostRelease();
}

const MShaderManager* MRenderer::getShaderManager() const
{
    static const MShaderManager manager;
    return &manager;
}

} // namespace MHWRender
