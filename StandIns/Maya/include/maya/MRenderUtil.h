// Rendering utilities: UV tile files of file textures and sampling of shading networks at points.
#pragma once

#include <maya/MFloatArray.h>
#include <maya/MFloatMatrix.h>
#include <maya/MFloatPointArray.h>
#include <maya/MFloatVectorArray.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>
#include <maya/MTypes.h>

class OPENMAYA_EXPORT MRenderUtil
{
public:
    /// The tile files of a UDIM file texture (its "fileTextureName" with the "<UDIM>" token) and their UV
    /// positions, two floats per file. Fails with kInvalidParameter for a node that is not a file texture.
    static MStatus exactFileTextureUvTileData(const MString& fileTextureNode, MStringArray& filePaths,
                                              MFloatArray& tilePositions);
    /// Colours of the texture network feeding or named by the plug at (u, v) of each sample; the 3D points and
    /// other inputs are accepted for completeness. Fails for a network the host cannot sample.
    static MStatus sampleShadingNetwork(const MString& shadingNodeName, int numSamples, bool useShadowMaps,
                                        bool reuseMaps, MFloatMatrix& cameraMatrix, MFloatPointArray* points,
                                        MFloatArray* uCoords, MFloatArray* vCoords, MFloatVectorArray* normals,
                                        MFloatPointArray* refPoints, MFloatVectorArray* tangentUs,
                                        MFloatVectorArray* tangentVs, MFloatArray* filterSizes,
                                        MFloatVectorArray& resultColors, MFloatVectorArray& resultTransparencies);
};
