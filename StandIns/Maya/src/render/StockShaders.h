// The stock shaders of the headless renderer: which it draws, their parameters with defaults and the streams they
// read. One table for the shader manager and the OpenGL renderer.
#pragma once

#include <string>
#include <vector>

namespace MayaHost
{

struct StockShaderParameter
{
    std::string name;
    int type; // MShaderInstance::ParameterType
    std::vector<float> defaults;
};

/// The default material (2), the fat point (9), the thick line (10) and the per-vertex-colour thick line (11).
bool IsDrawnStockShader(int stock);
/// The parameters of a drawn stock shader; none for others.
const std::vector<StockShaderParameter>& StockShaderParameters(int stock);
bool StockShaderNeedsNormals(int stock);
bool StockShaderNeedsColors(int stock);

} // namespace MayaHost
