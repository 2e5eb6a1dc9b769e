// Base class of plug-in deformers: a geometry filter with a weight per point of each geometry (weightList[multi]
// .weights[point], 1 when unset), made with the deformer command.
#pragma once

#include <maya/MPxGeometryFilter.h>

class OPENMAYA_EXPORT MPxDeformerNode : public MPxGeometryFilter
{
public:
    MPxDeformerNode();
    ~MPxDeformerNode() override;

    /// The weight of a point of the geometry of the input element.
    float weightValue(MDataBlock& block, unsigned int multiIndex, unsigned int wtIndex);

    static MObject weightList;
    static MObject weights;
};
