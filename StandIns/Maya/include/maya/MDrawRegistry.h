// The registry that ties draw classifications to Viewport 2.0 override creators and render items to component
// converters. The headless host keeps the registrations (MHostRenderer.h lists them) and refuses what Maya
// refuses: a second registration of one classification and registrant id, a second converter for one render item,
// and the removal of what is not registered.
#pragma once

#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>

class MObject;

namespace MHWRender
{

class MPxGeometryOverride;
class MPxSubSceneOverride;
class MPxDrawOverride;
class MPxComponentConverter;

class OPENMAYA_EXPORT MDrawRegistry
{
public:
    typedef MPxGeometryOverride* (*GeometryOverrideCreator)(const MObject& object);
    typedef MPxSubSceneOverride* (*SubSceneOverrideCreator)(const MObject& object);
    typedef MPxDrawOverride* (*DrawOverrideCreator)(const MObject& object);
    typedef MPxComponentConverter* (*ComponentConverterCreator)();

    /// Fail with kFailure for a null creator, an empty classification or registrant id, or a pair already taken.
    static MStatus registerGeometryOverrideCreator(const MString& drawClassification, const MString& registrantId,
                                                   GeometryOverrideCreator creator);
    static MStatus registerSubSceneOverrideCreator(const MString& drawClassification, const MString& registrantId,
                                                   SubSceneOverrideCreator creator);
    static MStatus registerDrawOverrideCreator(const MString& drawClassification, const MString& registrantId,
                                               DrawOverrideCreator creator);
    /// Fail with kFailure when the pair is not registered for that kind of override.
    static MStatus deregisterGeometryOverrideCreator(const MString& drawClassification, const MString& registrantId);
    static MStatus deregisterSubSceneOverrideCreator(const MString& drawClassification, const MString& registrantId);
    static MStatus deregisterDrawOverrideCreator(const MString& drawClassification, const MString& registrantId);

    /// Fails with kFailure for a null creator, an empty name or a render item that already has a converter.
    static MStatus registerComponentConverter(const MString& renderItemName, ComponentConverterCreator creator);
    /// Fails with kFailure when the render item has no converter.
    static MStatus deregisterComponentConverter(const MString& renderItemName);
};

} // namespace MHWRender
