// The camera shape: the lens, film back, clipping planes and view settings a camera keeps (it draws and computes
// nothing in the host).
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnStringData.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnUnitAttribute.h>

#include "StandIns/Maya/src/nodes/BuiltinTypes.h"

namespace MayaHost
{
namespace
{
void AddNumber(const char* name, const char* brief, MFnNumericData::Type type, double value)
{
    MFnNumericAttribute numeric;
    numeric.create(name, brief, type, value);
    Add(numeric.object());
}

void AddDistance(const char* name, const char* brief, double value)
{
    MFnUnitAttribute unit;
    unit.create(name, brief, MFnUnitAttribute::kDistance, value);
    Add(unit.object());
}

void AddText(const char* name, const char* brief)
{
    MFnTypedAttribute typed;
    MFnStringData empty;
    typed.create(name, brief, MFnData::kString, empty.create());
    Add(typed.object());
}
} // namespace

void RegisterCameraType(Session& session)
{
    BuiltinTypeDescription camera;
    camera.name = "camera";
    camera.parent = "shape";
    camera.apiType = MFn::kCamera;
    camera.creator = &CreateDataOnlyNode;
    camera.initialize = []
    {
        AddNumber("focalLength", "fl", MFnNumericData::kDouble, 35.0);
        AddDistance("centerOfInterest", "coi", 5.0);
        AddNumber("orthographic", "o", MFnNumericData::kBoolean, 0);
        AddDistance("orthographicWidth", "ow", 30.0);
        AddDistance("nearClipPlane", "ncp", 0.1);
        AddDistance("farClipPlane", "fcp", 10000.0);
        AddNumber("horizontalFilmAperture", "hfa", MFnNumericData::kDouble, 1.41732);
        AddNumber("verticalFilmAperture", "vfa", MFnNumericData::kDouble, 0.94488);
        AddNumber("lensSqueezeRatio", "lsr", MFnNumericData::kDouble, 1.0);
        AddNumber("cameraScale", "cs", MFnNumericData::kDouble, 1.0);
        AddNumber("renderable", "rnd", MFnNumericData::kBoolean, 1);
        AddNumber("locatorScale", "lls", MFnNumericData::kDouble, 1.0);
        AddNumber("depthOfField", "dof", MFnNumericData::kBoolean, 0);
        AddNumber("fStop", "fs", MFnNumericData::kDouble, 5.6);
        AddDistance("focusDistance", "fd", 5.0);
        MFnEnumAttribute enumeration;
        enumeration.create("filmFit", "ff", 1);
        const char* fits[] = {"Fill", "Horizontal", "Vertical", "Overscan"};
        for (short i = 0; i < 4; ++i)
            enumeration.addField(fits[i], i);
        Add(enumeration.object());
        AddText("imageName", "imn");
        AddText("depthName", "den");
        AddText("maskName", "man");
        AddText("homeCommand", "hc");
    };
    RegisterBuiltinType(session, camera);
}

} // namespace MayaHost
