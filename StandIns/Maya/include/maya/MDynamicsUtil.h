// Evaluation of the 2D texture connected to a node's attribute at UV coordinates.
#pragma once

#include <maya/MDoubleArray.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>
#include <maya/MVectorArray.h>

class OPENMAYA_EXPORT MDynamicsUtil
{
public:
    /// Whether a 2D texture (a file texture) feeds the attribute of the node.
    static bool hasValidDynamics2dTexture(const MObject& node, const MObject& texAttr, MStatus* status = nullptr);
    /// Colours (and alphas) of that texture at the coordinates; fails when no texture feeds the attribute.
    static MStatus evalDynamics2dTexture(const MObject& node, const MObject& texAttr, MDoubleArray& uCoords,
                                         MDoubleArray& vCoords, MVectorArray* resultColors, MDoubleArray* resultAlphas);
};
