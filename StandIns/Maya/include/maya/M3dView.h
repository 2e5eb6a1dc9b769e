// A 3D view: the viewport of a model panel, looking through the panel's camera at the panel's port size. The
// headless host keeps Maya's four model panels (modelPanel4 looks through "persp" at 640 by 480 pixels and has the
// focus, so it is the active view); panels can be added and given other cameras, sizes and renderers (modelPanel,
// modelEditor), and each has a real QWidget, made offscreen. The view's matrices follow the camera's transform
// and lens (focal length, film aperture and fit, clipping planes, orthographic width) as Maya's views do. Pixel
// coordinates run from the bottom-left corner of the port. The legacy drawing and selection calls run OpenGL's
// fixed-function pipeline in the host's context: beginGL/endGL around immediate drawing, beginSelect/endSelect
// around drawing that counts the primitives falling in the view's selection region.
#pragma once

#include <string>
#include <vector>

#include <maya/MDagPath.h>
#include <maya/MMatrix.h>
#include <maya/MPoint.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>
#include <maya/MVector.h>

class MColor;
class MImage;
class QWidget;

class OPENMAYA_EXPORT M3dView
{
public:
    enum DisplayStyle
    {
        kBoundingBox,
        kFlatShaded,
        kGouraudShaded,
        kWireFrame,
        kPoints
    };
    enum DisplayStatus
    {
        kActive,
        kLive,
        kDormant,
        kInvisible,
        kHilite,
        kTemplate,
        kActiveTemplate,
        kActiveComponent,
        kLead,
        kIntermediateObject,
        kActiveAffected,
        kNoStatus
    };
    enum ColorTable
    {
        kActiveColors,
        kDormantColors,
        kTemplateColor,
        kBackgroundColor
    };
    enum DisplayObjects
    {
        kDisplayEverything = ~0,
        kDisplayNurbsCurves = 1 << 0,
        kDisplayNurbsSurfaces = 1 << 1,
        kDisplayMeshes = 1 << 2,
        kDisplayPlanes = 1 << 3,
        kDisplayLights = 1 << 4,
        kDisplayCameras = 1 << 5,
        kDisplayJoints = 1 << 6,
        kDisplayLocators = 1 << 10
    };

    enum RendererName
    {
        kDefaultQualityRenderer,
        kHighQualityRenderer,
        kViewport2Renderer,
        kExternalRenderer
    };

    /// A view without a camera or panel: every query fails.
    M3dView() = default;

    /// The view of the panel with the focus; fails (and gives a view without a camera) when the scene has no
    /// camera of the panel's.
    static M3dView active3dView(MStatus* status = nullptr);
    /// The view of a model panel; kNotFound for no such panel, kFailure when its camera is missing.
    static MStatus getM3dViewFromModelPanel(const MString& modelPaneName, M3dView& view);
    /// The renderer of the view's panel: kViewport2Renderer or kDefaultQualityRenderer (legacy); a view that
    /// belongs to no panel answers kViewport2Renderer.
    RendererName getRendererName(MStatus* status = nullptr) const;
    /// The panel's widget (an offscreen QWidget the size of the port); fails for a view of no panel.
    QWidget* widget(MStatus* status = nullptr) const;
    /// Host side: the name of the view's panel ("" for none).
    const MString& hostPanel() const { return panel_; }

    MStatus getCamera(MDagPath& camera) const;
    /// Asks for the view (or every view) to be drawn again; headless, one redraw request of the renderer.
    MStatus refresh(bool all = false, bool force = false, bool offscreen = false);
    MStatus setCamera(const MDagPath& camera);
    int portWidth(MStatus* status = nullptr) const;
    int portHeight(MStatus* status = nullptr) const;
    /// Host side: the port's size in pixels (both at least 1).
    MStatus setPortSize(int width, int height);

    /// World to view space (the inverse of the camera's world matrix); the camera looks along -z.
    MStatus modelViewMatrix(MMatrix& matrix) const;
    /// View to clip space, OpenGL style (row vectors: clip = view point * matrix).
    MStatus projectionMatrix(MMatrix& matrix) const;
    /// The world points on the near and far clipping planes under the pixel.
    MStatus viewToWorld(short x, short y, MPoint& worldNear, MPoint& worldFar) const;
    /// The pixel's ray in the space that localMatrixInverse maps world space to: the near point and the unit
    /// direction towards the far point.
    MStatus viewToObjectSpace(short x, short y, const MMatrix& localMatrixInverse, MPoint& origin,
                              MVector& direction) const;
    /// The pixel of a world point; false when it is behind the camera.
    bool worldToView(const MPoint& worldPoint, short& x, short& y, MStatus* status = nullptr) const;

    enum TextPosition
    {
        kLeft,
        kCenter,
        kRight
    };
    /// Legacy drawing: text at a world point, aligned there. The host records it (hostDrawnTexts).
    MStatus drawText(const MString& text, const MPoint position, TextPosition textPosition = kLeft);
    /// Host side: one text drawText drew.
    struct HostText
    {
        std::string text;
        MPoint position;
        TextPosition alignment = kLeft;
    };
    /// Host side: the texts drawn since the last clear, in any view.
    static const std::vector<HostText>& hostDrawnTexts();
    static void hostClearDrawnTexts();

    /// The colour at an index of one of the view's colour tables (32 entries each; the index wraps).
    MColor colorAtIndex(unsigned int index, ColorTable table = kActiveColors, MStatus* status = nullptr) const;
    /// The colour of templated objects (the first entry of the template table).
    MColor templateColor(MStatus* status = nullptr) const;
    /// Which kinds of objects the view shows (every kind by default).
    unsigned int objectDisplay(MStatus* status = nullptr) const;
    MStatus setObjectDisplay(unsigned int displayObjects);

    /// Makes the host's OpenGL context current for immediate drawing and saves the GL state that endGL restores;
    /// fails when no context can be made. Between beginSelect and endSelect both do nothing, so what is drawn
    /// stays in the selection pass.
    MStatus beginGL();
    MStatus endGL();
    /// Starts counting the primitives drawn inside the selection region (OpenGL's selection mode, the projection
    /// narrowed to the region, the model-view set to the object matrix and the camera). The buffer holds the hit
    /// records; without one the view's own is used. Fails without a context or a camera.
    void beginSelect(unsigned int* buffer = nullptr, int size = 0);
    /// Ends selection mode and answers the number of hits since beginSelect (0 outside selection, -1 when the
    /// buffer overflowed).
    int endSelect();
    /// Reads the colour buffer of the last host drawing into an RGBA image.
    MStatus readColorBuffer(MImage& image, bool readRGBA = false);

    /// Host side: the region selection counts hits in (pixels, origin at the bottom left, corners inclusive).
    void setSelectRegion(int x0, int y0, int x1, int y1);
    /// Host side: the object-to-world matrix that the drawing of beginGL and beginSelect goes through.
    void setObjectMatrix(const MMatrix& matrix) { objectMatrix_ = matrix; }

private:
    MDagPath camera_;
    MString panel_;
    int width_ = 640;
    int height_ = 480;
    unsigned int displayed_ = unsigned(kDisplayEverything);
    int selectRegion_[4] = {0, 0, 0, 0};
    MMatrix objectMatrix_;
    bool selecting_ = false;
};
