// Viewport 2.0 shaders: the shader manager hands out the renderer's stock shaders as shader instances whose
// parameters (a colour, a point size, a line width) items are drawn with. The headless host has the stock shaders
// its OpenGL renderer draws (default material, fat point, thick line, per-vertex-colour thick line); every
// parameter set is kept for tests.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>
#include <maya/MTypes.h>

class MDagPath;
class MMatrix;
class MObject;

namespace MayaHost
{
struct Effect;
} // namespace MayaHost

namespace MHWRender
{

class MVertexBufferDescriptorList;
class MLinkLostCallbackData;

/// A preprocessor definition handed to an effect's compilation.
struct MShaderCompileMacro
{
    MString mName;
    MString mDefinition;
};

/// A reference-counted shader: the manager's reference is given back with MShaderManager::releaseShader, an item
/// holds its own.
class OPENMAYA_EXPORT MShaderInstance
{
public:
    enum ParameterType
    {
        kInvalid,
        kBoolean,
        kInteger,
        kFloat,
        kFloat2,
        kFloat3,
        kFloat4,
        kFloat4x4Row,
        kFloat4x4Col
    };

    /// Fail with kInvalidParameter for a parameter the shader does not have or of another type.
    MStatus setParameter(const MString& name, bool value);
    MStatus setParameter(const MString& name, int value);
    MStatus setParameter(const MString& name, float value);
    /// As many floats as the parameter's type holds (1 to 4).
    MStatus setParameter(const MString& name, const float* value);
    MStatus setParameter(const MString& name, const MMatrix& value);
    void parameterList(MStringArray& list) const;
    ParameterType parameterType(const MString& name) const;
    /// The streams the shader reads: for a stock shader a position always, and a normal or a colour where the shader
    /// uses one; for an effect the vertex inputs of its technique's pass.
    MStatus requiredVertexBuffers(MVertexBufferDescriptorList& list) const;
    bool isTransparent() const { return false; }
    MShaderInstance* clone() const;

    // Host side.
    /// The stock shader, or -1 for an effect.
    int hostStockShader() const { return stock_; }
    /// The effect the shader was built from (null for stock shaders).
    const MayaHost::Effect* hostEffect() const { return effect_.get(); }
    void hostPreDraw(class MDrawContext& context, const class MRenderItemList& list);
    void hostPostDraw(class MDrawContext& context, const class MRenderItemList& list);
    /// The parameter's values as set (or its defaults); empty for an unknown name.
    std::vector<float> hostParameter(const std::string& name) const;
    void hostAddReference() { ++references_; }
    /// Drops a reference; the instance is deleted with the last one.
    void hostRelease();

private:
    friend class MShaderManager;
    struct Parameter
    {
        ParameterType type;
        std::vector<float> values;
    };
    explicit MShaderInstance(int stock);
    ~MShaderInstance() = default;
    MStatus set(const MString& name, ParameterType type, const float* values, size_t count);

    int stock_;
    std::map<std::string, Parameter> parameters_;
    int references_ = 1;
    std::shared_ptr<const MayaHost::Effect> effect_;
    void (*preDraw_)(class MDrawContext&, const class MRenderItemList&, MShaderInstance*) = nullptr;
    void (*postDraw_)(class MDrawContext&, const class MRenderItemList&, MShaderInstance*) = nullptr;
};

class OPENMAYA_EXPORT MShaderManager
{
public:
    enum MStockShader
    {
        k3dSolidShader = 0,
        k3dBlinnShader = 1,
        k3dDefaultMaterialShader = 2,
        k3dSolidTextureShader = 3,
        k3dCPVFatPointShader = 4,
        k3dColorLookupFatPointShader = 5,
        k3dOpacityLookupFatPointShader = 6,
        k3dColorOpacityLookupFatPointShader = 7,
        k3dShadowerShader = 8,
        k3dFatPointShader = 9,
        k3dThickLineShader = 10,
        k3dCPVThickLineShader = 11,
        k3dDashLineShader = 12,
        k3dCPVDashLineShader = 13,
        k3dCPVThickDashLineShader = 16,
        k3dDepthShader = 17,
        k3dCPVSolidShader = 18
    };
    typedef void (*ShaderInstancePreDrawCallback)(class MDrawContext& context, const class MRenderItemList& list,
                                                  MShaderInstance* shader);
    typedef void (*ShaderInstancePostDrawCallback)(class MDrawContext& context, const class MRenderItemList& list,
                                                   MShaderInstance* shader);

    /// A new instance of the stock shader with its default parameters; null for a stock shader the host's
    /// renderer does not draw (the default material, fat point, thick line and per-vertex-colour thick line).
    MShaderInstance* getStockShader(MStockShader shaderId, ShaderInstancePreDrawCallback preCb = nullptr,
                                    ShaderInstancePostDrawCallback postCb = nullptr,
                                    bool usesTransparencyForRendering = false) const;
    typedef void (*LinkLostCallback)(MLinkLostCallbackData* data);

    /// A new instance drawing the shading node in the viewport: a lambert, blinn or phong gives the default material
    /// with its "color" as "diffuseColor". Null for other nodes (no viewport shader).
    MShaderInstance* getShaderFromNode(const MObject& shaderNode, const MDagPath& path,
                                       LinkLostCallback linkLostCb = nullptr,
                                       MLinkLostCallbackData* linkLostData = nullptr,
                                       ShaderInstancePreDrawCallback preCb = nullptr,
                                       ShaderInstancePostDrawCallback postCb = nullptr, bool nonTextured = false) const;
    /// A new instance of the technique of an effect in the GLSL effect format (uniforms with semantics and
    /// defaults, attribute blocks, GLSLShader blocks, a technique of one pass); the callbacks run around every draw
    /// of an item with the instance. Null when the text does not parse, has no such technique, or its stages do not
    /// compile (where OpenGL is available); the reason is reported as an error.
    MShaderInstance* getEffectsBufferShader(const void* buffer, unsigned int size, const MString& techniqueName,
                                            const MShaderCompileMacro* macros = nullptr,
                                            unsigned int numberOfMacros = 0, bool useEffectCache = true,
                                            ShaderInstancePreDrawCallback preCb = nullptr,
                                            ShaderInstancePostDrawCallback postCb = nullptr) const;
    /// Gives back the manager's reference.
    void releaseShader(MShaderInstance* shader) const;

private:
    friend class MRenderer;
    MShaderManager() = default;
};

} // namespace MHWRender
