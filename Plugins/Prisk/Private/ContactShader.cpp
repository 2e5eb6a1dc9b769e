// The contact shader's source.
#include "Plugins/Prisk/Private/ContactShader.h"

namespace Zantiv::Plugins::Prisk
{

// Layer 0 of the contact plane holds the second geometry seen from the first camera, layer 1 the first geometry
// seen from the second; each pixel holds the texture coordinate of the nearest surface and its depth. Where the
// two surfaces are closer than 0.1 along the view direction, both penetration maps are marked at the surfaces'
// own texels, the texture coordinates of the other surface are kept for the next render, and the distance moved
// in texture space since the previous render is stored as the sliding (scaled by 100).
const char* const ContactShaderSource = R"(#version 450
layout(local_size_x = 1, local_size_y = 1) in;

uniform sampler2DArray contactPlane;
uniform sampler2DArray contactPlaneDepth;
uniform sampler2DArray previousUvMap;
layout(rgba32f) uniform writeonly image2DArray penetrationMap;
layout(rg32f) uniform writeonly image2DArray uvMap;
layout(rg32f) uniform writeonly image2DArray uvSlidingMap;
uniform vec2 contactPlaneSize;
uniform vec2 map1Size;
uniform vec2 map2Size;
uniform float zNear;
uniform float zFar;

float CameraDepth(float windowDepth)
{
    float clipDepth = 2.0 * windowDepth - 1.0;
    return ((clipDepth + (zFar + zNear) / (zFar - zNear)) * (zFar - zNear)) / -2.0;
}

bool IsSet(vec2 uv)
{
    return abs(uv.x) > 0.000001 && abs(uv.y) > 0.000001;
}

void main()
{
    ivec2 pixel = ivec2(gl_GlobalInvocationID.xy);
    vec2 s = vec2(pixel) / contactPlaneSize;
    vec2 uv1 = texture(contactPlane, vec3(s, 0.0)).rg;
    vec2 uv2 = texture(contactPlane, vec3(s, 1.0)).rg;
    ivec2 xy1 = ivec2(uv1.x * map1Size.x, uv1.y * map1Size.y);
    ivec2 xy2 = ivec2(uv2.x * map2Size.x, uv2.y * map2Size.y);
    float z1 = CameraDepth(texture(contactPlaneDepth, vec3(s, 0.0)).r);
    float z2 = CameraDepth(texture(contactPlaneDepth, vec3(s, 1.0)).r);
    float distance = -(z1 + z2);
    if (distance < 0.1)
    {
        imageStore(penetrationMap, ivec3(xy2, 0), vec4(1.0));
        imageStore(penetrationMap, ivec3(xy1, 1), vec4(1.0));
        vec2 lastUv2 = texture(previousUvMap, vec3(uv1, 0.0)).rg;
        vec2 lastUv1 = texture(previousUvMap, vec3(uv2, 1.0)).rg;
        imageStore(uvMap, ivec3(xy1, 0), vec4(uv2, 0.0, 0.0));
        imageStore(uvMap, ivec3(xy2, 1), vec4(uv1, 0.0, 0.0));
        if (IsSet(lastUv1))
        {
            imageStore(uvSlidingMap, ivec3(xy1, 0), 100.0 * vec4(abs(uv1 - lastUv1), 0.0, 0.0));
        }
        if (IsSet(lastUv2))
        {
            imageStore(uvSlidingMap, ivec3(xy2, 1), 100.0 * vec4(abs(uv2 - lastUv2), 0.0, 0.0));
        }
    }
}
)";

} // namespace Zantiv::Plugins::Prisk
