// A set of selection types (meshes, vertices, faces, curves, edit points, ...) that shapes report for selection.
#pragma once

#include <bitset>

#include <maya/MStatus.h>
#include <maya/MTypes.h>

class OPENMAYA_EXPORT MSelectionMask
{
public:
    enum SelectionType
    {
        kSelectHandles,
        kSelectLocalAxis,
        kSelectIkHandles,
        kSelectIkEndEffectors,
        kSelectJoints,
        kSelectLights,
        kSelectCameras,
        kSelectLattices,
        kSelectClusters,
        kSelectSculpts,
        kSelectNurbsCurves,
        kSelectNurbsSurfaces,
        kSelectMeshes,
        kSelectSubdivSurfaces,
        kSelectSketchPlanes,
        kSelectParticleShapes,
        kSelectEmitters,
        kSelectFields,
        kSelectSprings,
        kSelectRigidBodies,
        kSelectRigidConstraints,
        kSelectCollisionModels,
        kSelectXYZLocators,
        kSelectOrientationLocators,
        kSelectUVLocators,
        kSelectTextures,
        kSelectCurves,
        kSelectSurfaces,
        kSelectLocators,
        kSelectObjectsMask,
        kSelectCVs,
        kSelectHulls,
        kSelectEditPoints,
        kSelectMeshVerts,
        kSelectMeshEdges,
        kSelectMeshFreeEdges,
        kSelectMeshUVs,
        kSelectVertices,
        kSelectEdges,
        kSelectFacets,
        kSelectMeshFaces,
        kSelectMeshLines,
        kSelectMeshComponents,
        kSelectCurveParmPoints,
        kSelectCurveKnots,
        kSelectSurfaceParmPoints,
        kSelectSurfaceKnots,
        kSelectRangeFields,
        kSelectPointsForGravity,
        kSelectPointsOnCurvesForGravity,
        kSelectPointsOnSurfacesForGravity,
        kSelectComponentsMask,
        kSelectAnimCurves,
        kSelectAnimKeyframes,
        kSelectAnimInTangents,
        kSelectAnimOutTangents,
        kSelectAnimMask,
        kSelectAnimAny,
        kSelectTemplates,
        kSelectManipulators,
        kSelectGuideLines,
        kSelectPointsOnCurves,
        kSelectPointsOnSurfaces,
        kSelectPPStrokes,
        kSelectPluginShapes,
        kSelectLastType
    };

    MSelectionMask() = default;
    MSelectionMask(SelectionType type) { mask_.set(type); }
    MStatus setMask(SelectionType type)
    {
        mask_.reset();
        mask_.set(type);
        return MS::kSuccess;
    }
    MStatus setMask(const MSelectionMask& mask)
    {
        mask_ = mask.mask_;
        return MS::kSuccess;
    }
    MStatus addMask(SelectionType type)
    {
        mask_.set(type);
        return MS::kSuccess;
    }
    bool intersects(SelectionType type, MStatus* status = nullptr) const
    {
        if (status)
            *status = MS::kSuccess;
        return mask_.test(type);
    }
    bool intersects(const MSelectionMask& mask, MStatus* status = nullptr) const
    {
        if (status)
            *status = MS::kSuccess;
        return (mask_ & mask.mask_).any();
    }
    MSelectionMask operator|(const MSelectionMask& other) const
    {
        MSelectionMask m;
        m.mask_ = mask_ | other.mask_;
        return m;
    }
    MSelectionMask& operator|=(const MSelectionMask& other)
    {
        mask_ |= other.mask_;
        return *this;
    }

private:
    std::bitset<kSelectLastType + 1> mask_;
};
