// Base of the plug-in classes that turn picked primitives of a render item into components. The draw registry
// names a converter creator per render item; the viewport's pick makes one converter per picked item, initialises
// it with the item, hands it every hit primitive and takes its component.
#pragma once

#include <maya/MObject.h>
#include <maya/MSelectionContext.h>
#include <maya/MSelectionMask.h>
#include <maya/MTypes.h>

namespace MHWRender
{

class MRenderItem;

class OPENMAYA_EXPORT MPxComponentConverter
{
public:
    MPxComponentConverter() = default;
    virtual ~MPxComponentConverter() = default;

    virtual void initialize(const MRenderItem& renderItem) = 0;
    virtual void addIntersection(MIntersection& intersection) = 0;
    virtual MObject component() = 0;
    /// The selection types the converter's components answer to (mesh vertices by default).
    virtual MSelectionMask selectionMask() const;
};

} // namespace MHWRender
