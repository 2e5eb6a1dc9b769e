// The stock shader table.
#include "StandIns/Maya/src/render/StockShaders.h"

#include <maya/MShaderManager.h>

namespace MayaHost
{

using MHWRender::MShaderInstance;
using MHWRender::MShaderManager;

bool IsDrawnStockShader(int stock)
{
    return stock == MShaderManager::k3dDefaultMaterialShader || stock == MShaderManager::k3dFatPointShader ||
           stock == MShaderManager::k3dThickLineShader || stock == MShaderManager::k3dCPVThickLineShader;
}

const std::vector<StockShaderParameter>& StockShaderParameters(int stock)
{
    static const std::vector<StockShaderParameter> none;
    static const std::vector<StockShaderParameter> material = {
        {"diffuseColor", MShaderInstance::kFloat4, {0.5f, 0.5f, 0.5f, 1.0f}}};
    static const std::vector<StockShaderParameter> point = {
        {"solidColor", MShaderInstance::kFloat4, {0.7f, 0.7f, 0.7f, 1.0f}},
        {"pointSize", MShaderInstance::kFloat2, {4.0f, 4.0f}}};
    static const std::vector<StockShaderParameter> line = {
        {"solidColor", MShaderInstance::kFloat4, {0.7f, 0.7f, 0.7f, 1.0f}},
        {"lineWidth", MShaderInstance::kFloat2, {1.0f, 1.0f}}};
    static const std::vector<StockShaderParameter> colorLine = {{"lineWidth", MShaderInstance::kFloat2, {1.0f, 1.0f}}};
    switch (stock)
    {
    case MShaderManager::k3dDefaultMaterialShader:
        return material;
    case MShaderManager::k3dFatPointShader:
        return point;
    case MShaderManager::k3dThickLineShader:
        return line;
    case MShaderManager::k3dCPVThickLineShader:
        return colorLine;
    default:
        return none;
    }
}

bool StockShaderNeedsNormals(int stock)
{
    return stock == MShaderManager::k3dDefaultMaterialShader;
}

bool StockShaderNeedsColors(int stock)
{
    return stock == MShaderManager::k3dCPVThickLineShader;
}

} // namespace MayaHost
