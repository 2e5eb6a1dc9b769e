#include <GL/glew.h>

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/DirectionPlaneManip.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/DirectionPlaneOperatorNode.h"

#include <maya/MDagPath.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnNumericData.h>
#include <maya/MFnRotateManip.h>
#include <maya/MFrameContext.h>
#include <maya/MGlobal.h>
#include <maya/MMatrix.h>
#include <maya/MPlug.h>
#include <maya/MUIDrawManager.h>

#include <GL/gl.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{
using Vector3f = Geometry::Matrix<3, 1, float>;
using Transform = Geometry::Matrix<3, 4, float>;

/// The three numbers of a plug with three children; false for a plug of another shape.
bool ReadTriple(const MPlug& plug, double values[3])
{
    if (plug.numChildren() != 3)
    {
        return false;
    }
    for (unsigned i = 0; i < 3; ++i)
    {
        values[i] = plug.child(i).asDouble();
    }
    return true;
}

MObject ThreeDoubles(double x, double y, double z)
{
    MFnNumericData numbers;
    MObject data = numbers.create(MFnNumericData::k3Double);
    numbers.setData3Double(x, y, z);
    return data;
}

/// The rotation the handle shows: x first, then y, then z.
MEulerRotation HandleRotation(double x, double y, double z)
{
    return MEulerRotation(x, y, z, MEulerRotation::kXYZ);
}
} // namespace

const Vector3f (&DirectionPlaneManip::GetFigureLines())[18]
{
    static const Vector3f lines[18] = {// The square, in the plane y = 0.
                                       {-1, 0, 1},
                                       {1, 0, 1},
                                       {1, 0, 1},
                                       {1, 0, -1},
                                       {1, 0, -1},
                                       {-1, 0, -1},
                                       {-1, 0, -1},
                                       {-1, 0, 1},
                                       // The arrow along -y and its four barbs.
                                       {0, 0, 0},
                                       {0, -1, 0},
                                       {0, -1, 0},
                                       {0.2f, -0.8f, 0},
                                       {0, -1, 0},
                                       {0, -0.8f, -0.2f},
                                       {0, -1, 0},
                                       {0, -0.8f, 0.2f},
                                       {0, -1, 0},
                                       {-0.2f, -0.8f, 0}};
    return lines;
}

MStatus DirectionPlaneManip::createChildren()
{
    rotateManip_ = addRotateManip("RotateManip", "rotation");
    return MS::kSuccess;
}

MStatus DirectionPlaneManip::connectToDependNode(const MObject& node)
{
    MFnDependencyNode function(node);
    MStatus found;
    MPlug rotatePlug = function.findPlug("rotate", false, &found);
    if (!found)
    {
        MGlobal::displayError("Could not find rotate plug on node");
        return MS::kSuccess;
    }
    MPlug pivotPlug = function.findPlug("rotatePivot", false, &found);
    if (!found)
    {
        MGlobal::displayError("Could not find rotatePivot plug on node");
        return MS::kSuccess;
    }
    double angles[3] = {0.0, 0.0, 0.0};
    if (!ReadTriple(rotatePlug, angles))
    {
        MGlobal::displayError(MString("Expected 3 children for plug ") + rotatePlug.name());
        angles[0] = angles[1] = angles[2] = 0.0;
    }
    MFnRotateManip rotateManip(rotateManip_);
    rotateManip.setInitialRotation(HandleRotation(angles[0], angles[1], angles[2]));
    rotateManip.setRotateMode(MFnRotateManip::kObjectSpace);
    rotateManip.displayWithNode(node);

    target_ = node;
    UpdateDrawData();
    rotateManip.setTranslation(MVector(translation_[0], translation_[1], translation_[2]), MSpace::kWorld);

    rotationCallbackIndex_ = addManipToPlugConversionCallback(
        rotatePlug, static_cast<manipToPlugConversionCallback>(&DirectionPlaneManip::RotationChanged));
    rotateManip.connectToRotationCenterPlug(pivotPlug);

    finishAddingManips();
    MPxManipContainer::connectToDependNode(node);
    UpdateDrawData();
    return MS::kSuccess;
}

MManipData DirectionPlaneManip::RotationChanged(unsigned int plugIndex)
{
    try
    {
        if (plugIndex != rotationCallbackIndex_)
        {
            MGlobal::displayError("Invalid index in rotation changed callback!");
            return MManipData(ThreeDoubles(0.0, 0.0, 0.0));
        }
        MFnRotateManip rotateManip(rotateManip_);
        rotateManip.setRotateMode(MFnRotateManip::kObjectSpace);
        rotateManip.setSnapMode(false);
        MEulerRotation rotation;
        if (!getConverterManipValue(rotateManip.rotationIndex(), rotation))
        {
            MGlobal::displayError("Error retrieving manip value");
            rotation = HandleRotation(0.0, 0.0, 0.0);
        }
        rotation = rotation.reorder(MEulerRotation::kXYZ);
        // The plug still holds the angles before the drag: the figure takes the handle's.
        UpdateDrawData();
        angles_[0] = rotation.x;
        angles_[1] = rotation.y;
        angles_[2] = rotation.z;
        return MManipData(ThreeDoubles(rotation.x, rotation.y, rotation.z));
    }
    catch (const std::exception& error)
    {
        MGlobal::displayError(MString("The manipulator rotation could not be read: ") + error.what());
    }
    return MManipData(ThreeDoubles(angles_[0], angles_[1], angles_[2]));
}

void DirectionPlaneManip::UpdateDrawData()
{
    MStatus status;
    MFnDependencyNode function(target_, &status);
    const auto* node = status ? dynamic_cast<const DirectionPlaneOperatorNode*>(function.userNode()) : nullptr;
    if (node == nullptr)
    {
        return;
    }
    const MDagPath& shape = node->GetShapePath();
    if (shape.isValid())
    {
        const MMatrix matrix = shape.inclusiveMatrix();
        translation_[0] = matrix(3, 0);
        translation_[1] = matrix(3, 1);
        translation_[2] = matrix(3, 2);
    }
    const MBoundingBox& box = node->GetHairBoundingBox();
    scale_[0] = 0.6 * box.width();
    scale_[1] = 0.6 * box.height();
    scale_[2] = 0.6 * box.depth();
    MPlug rotatePlug = function.findPlug("rotate", false, &status);
    if (status)
    {
        ReadTriple(rotatePlug, angles_);
    }
}

Transform DirectionPlaneManip::GetFigureTransform() const
{
    Transform scale;
    scale(0, 0) = float(scale_[0]);
    scale(1, 1) = float(scale_[1]);
    scale(2, 2) = float(scale_[2]);
    Transform translation;
    translation.setColumn(3, Vector3f(float(translation_[0]), float(translation_[1]), float(translation_[2])));
    // The handle's rotation matrix (row vectors) as a frame: its rows are the images of the axes.
    const MMatrix turn = HandleRotation(angles_[0], angles_[1], angles_[2]).asMatrix();
    Transform rotation;
    for (int axis = 0; axis < 3; ++axis)
    {
        rotation.setColumn(axis, Vector3f(float(turn(axis, 0)), float(turn(axis, 1)), float(turn(axis, 2))));
    }
    return translation * rotation * scale;
}

void DirectionPlaneManip::draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style,
                               M3dView::DisplayStatus status)
{
    const Transform m = GetFigureTransform();
    // Column-major 4 x 4: the three axes, then the translation.
    GLfloat matrix[16] = {};
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 3; ++row)
        {
            matrix[column * 4 + row] = m(row, column);
        }
    }
    matrix[15] = 1.0f;
    const MColor color = view.templateColor();
    view.beginGL();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixf(matrix);
    glColor4f(color.r, color.g, color.b, color.a);
    glBegin(GL_LINES);
    for (const Vector3f& point : GetFigureLines())
    {
        glVertex3f(point[0], point[1], point[2]);
    }
    glEnd();
    glPopMatrix();
    view.endGL();
    MPxManipContainer::draw(view, path, style, status);
}

void DirectionPlaneManip::preDrawUI(const M3dView& view)
{
    drawColor_ = view.templateColor();
}

void DirectionPlaneManip::drawUI(MHWRender::MUIDrawManager& drawManager, const MHWRender::MFrameContext&) const
{
    const Transform m = GetFigureTransform();
    drawManager.beginDrawable(MHWRender::MUIDrawManager::kAutomatic, 0);
    drawManager.setColor(drawColor_);
    const auto& lines = GetFigureLines();
    for (int i = 0; i < 18; i += 2)
    {
        const Vector3f a = m.transformPoint(lines[i]);
        const Vector3f b = m.transformPoint(lines[i + 1]);
        drawManager.line(MPoint(a[0], a[1], a[2]), MPoint(b[0], b[1], b[2]));
    }
    drawManager.endDrawable();
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
