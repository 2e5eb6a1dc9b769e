// The draw registry: override creators by classification and registrant id, component converters by render item.
#include <maya/MDrawRegistry.h>
#include <maya/MHostRenderer.h>

#include <algorithm>

#include "StandIns/Maya/src/graph/DrawRegistry.h"

using namespace MayaHost;

namespace
{
const char* const kGeometryOverride = "geometryOverride";
const char* const kSubSceneOverride = "subSceneOverride";
const char* const kDrawOverride = "drawOverride";
const char* const kComponentConverter = "componentConverter";

std::vector<DrawRegistration>::iterator Find(const char* kind, const std::string& classification,
                                             const std::string& registrantId)
{
    auto& all = DrawRegistrations();
    return std::find_if(all.begin(), all.end(),
                        [&](const DrawRegistration& r) {
                            return r.kind == kind && r.classification == classification &&
                                   r.registrantId == registrantId;
                        });
}

template <class Creator>
MStatus Register(const char* kind, const MString& classification, const MString& registrantId, Creator creator)
{
    const std::string name = classification.asChar(), id = registrantId.asChar();
    if (!creator || name.empty() || (id.empty() && kind != kComponentConverter))
        return MStatus(MS::kFailure,
                       std::string("a creator, a name and a registrant id are needed to register a ") + kind);
    if (Find(kind, name, id) != DrawRegistrations().end())
        return MStatus(MS::kFailure, std::string("a ") + kind + " is already registered for " + name +
                                         (id.empty() ? std::string() : " and " + id));
    DrawRegistrations().push_back(DrawRegistration{kind, name, id, reinterpret_cast<void (*)()>(creator)});
    return MS::kSuccess;
}

MStatus Deregister(const char* kind, const MString& classification, const MString& registrantId)
{
    auto it = Find(kind, classification.asChar(), registrantId.asChar());
    if (it == DrawRegistrations().end())
        return MStatus(MS::kFailure, std::string("no ") + kind + " is registered for " + classification.asChar());
    DrawRegistrations().erase(it);
    return MS::kSuccess;
}
} // namespace

namespace MayaHost
{
std::vector<DrawRegistration>& DrawRegistrations()
{
    static std::vector<DrawRegistration> registrations;
    return registrations;
}
} // namespace MayaHost

namespace MHWRender
{

MStatus MDrawRegistry::registerGeometryOverrideCreator(const MString& drawClassification, const MString& registrantId,
                                                       GeometryOverrideCreator creator)
{
    return Register(kGeometryOverride, drawClassification, registrantId, creator);
}
MStatus MDrawRegistry::registerSubSceneOverrideCreator(const MString& drawClassification, const MString& registrantId,
                                                       SubSceneOverrideCreator creator)
{
    return Register(kSubSceneOverride, drawClassification, registrantId, creator);
}
MStatus MDrawRegistry::registerDrawOverrideCreator(const MString& drawClassification, const MString& registrantId,
                                                   DrawOverrideCreator creator)
{
    return Register(kDrawOverride, drawClassification, registrantId, creator);
}
MStatus MDrawRegistry::deregisterGeometryOverrideCreator(const MString& drawClassification, const MString& registrantId)
{
    return Deregister(kGeometryOverride, drawClassification, registrantId);
}
MStatus MDrawRegistry::deregisterSubSceneOverrideCreator(const MString& drawClassification, const MString& registrantId)
{
    return Deregister(kSubSceneOverride, drawClassification, registrantId);
}
MStatus MDrawRegistry::deregisterDrawOverrideCreator(const MString& drawClassification, const MString& registrantId)
{
    return Deregister(kDrawOverride, drawClassification, registrantId);
}
MStatus MDrawRegistry::registerComponentConverter(const MString& renderItemName, ComponentConverterCreator creator)
{
    return Register(kComponentConverter, renderItemName, MString(), creator);
}
MStatus MDrawRegistry::deregisterComponentConverter(const MString& renderItemName)
{
    return Deregister(kComponentConverter, renderItemName, MString());
}

} // namespace MHWRender

std::vector<MHostDrawRegistration> MHostDrawRegistrations()
{
    std::vector<MHostDrawRegistration> out;
    for (const auto& r : DrawRegistrations())
        out.push_back(MHostDrawRegistration{r.kind, r.classification, r.registrantId});
    return out;
}
