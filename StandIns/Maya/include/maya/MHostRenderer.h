// Host extensions (not part of Maya's API) for the Viewport 2.0 stand-in: tests choose what MRenderer reports and
// read what plug-ins registered with MDrawRegistry.
#pragma once

#include <string>
#include <vector>

#include <maya/MTypes.h>
#include <maya/MViewport2Renderer.h>

/// Makes MRenderer::theRenderer return null (present false) or a renderer drawing with the API and version given.
/// The host starts with an OpenGL core profile of version 4.
OPENMAYA_EXPORT void MHostSetRenderer(bool present, MHWRender::DrawAPI api = MHWRender::kOpenGLCoreProfile,
                                      unsigned int version = 4);
/// How many times MRenderer::setGeometryDrawDirty and refresh were called.
OPENMAYA_EXPORT unsigned int MHostRendererRedrawRequests();

/// One registration held by MDrawRegistry: kind is "geometryOverride", "subSceneOverride", "drawOverride" or
/// "componentConverter"; a component converter has its render item's name as classification and no registrant id.
struct MHostDrawRegistration
{
    std::string kind;
    std::string classification;
    std::string registrantId;
};
/// The registrations in the order they were made.
OPENMAYA_EXPORT std::vector<MHostDrawRegistration> MHostDrawRegistrations();
