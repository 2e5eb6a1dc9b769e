// Picking of manipulator handles and the gesture that goes to the picked handle's manipulator.
#include "StandIns/Maya/src/api/ManipulatorHandles.h"

#include <maya/MEvent.h>
#include <maya/MFrameContext.h>
#include <maya/MHostContext.h>
#include <maya/MObjectHandle.h>
#include <maya/MPxContext.h>
#include <maya/MPxManipContainer.h>
#include <maya/MUIDrawManager.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "StandIns/Maya/src/api/ManipContainerState.h"
#include "StandIns/Maya/src/graph/Node.h"
#include "StandIns/Maya/src/render/LegacyGl.h"

namespace MayaHost
{
namespace
{
using Primitive = MHWRender::MUIDrawManager::HostPrimitive;

/// A point as the view shows it: pixel position and normalised depth (-1 near, 1 far).
struct ScreenPoint
{
    double x = 0.0;
    double y = 0.0;
    double depth = 0.0;
};

class ScreenProjection
{
public:
    explicit ScreenProjection(const M3dView& view)
        : width_(view.portWidth())
        , height_(view.portHeight())
    {
        MMatrix modelView, projection;
        valid_ = view.modelViewMatrix(modelView) && view.projectionMatrix(projection);
        worldToClip_ = modelView * projection;
    }

    /// The pixel and depth of a point; none when the view has no camera or the point is behind the camera.
    /// Points drawn in view pixels lie in front of everything.
    std::optional<ScreenPoint> Project(const MPoint& point, bool draw2D) const
    {
        if (draw2D)
            return ScreenPoint{point.x, point.y, -1.0};
        if (!valid_)
            return std::nullopt;
        const MPoint clip = MPoint(point.x, point.y, point.z, 1.0) * worldToClip_;
        if (clip.w <= 0.0)
            return std::nullopt;
        return ScreenPoint{(clip.x / clip.w + 1.0) * 0.5 * width_, (clip.y / clip.w + 1.0) * 0.5 * height_,
                           clip.z / clip.w};
    }

private:
    int width_;
    int height_;
    bool valid_ = false;
    MMatrix worldToClip_;
};

/// What one primitive shows under the pick square: the depth of its nearest part there.
class PrimitiveHit
{
public:
    PrimitiveHit(double x, double y)
        : x_(x)
        , y_(y)
    {
    }

    void Point(const ScreenPoint& p)
    {
        if (std::max(std::abs(p.x - x_), std::abs(p.y - y_)) <= HandlePickRadius)
            Keep(p.depth);
    }

    void Segment(const ScreenPoint& a, const ScreenPoint& b)
    {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        const double t = length2 > 0.0 ? std::clamp(((x_ - a.x) * dx + (y_ - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
        Point(ScreenPoint{a.x + t * dx, a.y + t * dy, a.depth + t * (b.depth - a.depth)});
    }

    void Triangle(const ScreenPoint& a, const ScreenPoint& b, const ScreenPoint& c)
    {
        const double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (area != 0.0)
        {
            const double u = ((b.x - x_) * (c.y - y_) - (c.x - x_) * (b.y - y_)) / area;
            const double v = ((c.x - x_) * (a.y - y_) - (a.x - x_) * (c.y - y_)) / area;
            const double w = 1.0 - u - v;
            if (u >= 0.0 && v >= 0.0 && w >= 0.0)
                Keep(u * a.depth + v * b.depth + w * c.depth);
        }
        Segment(a, b);
        Segment(b, c);
        Segment(c, a);
    }

    std::optional<double> depth() const { return depth_; }

private:
    void Keep(double depth)
    {
        if (!depth_ || depth < *depth_)
            depth_ = depth;
    }

    double x_;
    double y_;
    std::optional<double> depth_;
};

/// The primitive's points on screen; empty when one of them cannot be shown.
std::vector<ScreenPoint> Projected(const Primitive& primitive, const ScreenProjection& projection)
{
    std::vector<ScreenPoint> points;
    for (const MPoint& point : primitive.points)
    {
        const auto projected = projection.Project(point, primitive.draw2D);
        if (!projected)
            return {};
        points.push_back(*projected);
    }
    return points;
}

void HitStrip(PrimitiveHit& hit, const std::vector<ScreenPoint>& p, bool closed)
{
    if (p.size() == 1)
        hit.Point(p[0]);
    for (std::size_t i = 1; i < p.size(); ++i)
        hit.Segment(p[i - 1], p[i]);
    if (closed && p.size() > 2)
        hit.Segment(p.back(), p.front());
}

void HitMesh(PrimitiveHit& hit, MHWRender::MUIDrawManager::Primitive mode, const std::vector<ScreenPoint>& p)
{
    using Manager = MHWRender::MUIDrawManager;
    switch (mode)
    {
    case Manager::kPoints:
        for (const ScreenPoint& point : p)
            hit.Point(point);
        return;
    case Manager::kLines:
        for (std::size_t i = 1; i < p.size(); i += 2)
            hit.Segment(p[i - 1], p[i]);
        return;
    case Manager::kLineStrip:
    case Manager::kClosedLine:
        HitStrip(hit, p, mode == Manager::kClosedLine);
        return;
    case Manager::kTriangles:
        for (std::size_t i = 2; i < p.size(); i += 3)
            hit.Triangle(p[i - 2], p[i - 1], p[i]);
        return;
    case Manager::kTriStrip:
        for (std::size_t i = 2; i < p.size(); ++i)
            hit.Triangle(p[i - 2], p[i - 1], p[i]);
        return;
    }
}

/// The depth of the primitive's nearest part under the pick square, if it meets it.
std::optional<double> PrimitiveDepth(const Primitive& primitive, const ScreenProjection& projection, short x, short y)
{
    const std::vector<ScreenPoint> points = Projected(primitive, projection);
    PrimitiveHit hit(x, y);
    switch (primitive.kind)
    {
    case Primitive::kLineStrip:
        HitStrip(hit, points, false);
        break;
    case Primitive::kPoints:
        HitMesh(hit, MHWRender::MUIDrawManager::kPoints, points);
        break;
    case Primitive::kMesh:
        HitMesh(hit, primitive.meshPrimitive, points);
        break;
    case Primitive::kRect:
        HitStrip(hit, points, true);
        if (primitive.filled && points.size() == 4)
        {
            hit.Triangle(points[0], points[1], points[2]);
            hit.Triangle(points[0], points[2], points[3]);
        }
        break;
    case Primitive::kText:
        break;
    }
    return hit.depth();
}

/// The front pickable handle of one manipulator's Viewport 2.0 drawing under the pick square.
void PickDrawables(const ToolManipulator& owner, M3dView& view, short x, short y, std::optional<HandleHit>& best)
{
    MHWRender::MUIDrawManager drawManager;
    owner.manipulator->preDrawUI(view);
    const MHWRender::MFrameContext frame(view);
    owner.manipulator->drawUI(drawManager, frame);
    const ScreenProjection projection(view);
    const auto& drawables = drawManager.hostDrawables();
    for (const Primitive& primitive : drawManager.hostPrimitives())
    {
        if (primitive.drawable >= drawables.size())
            continue;
        const auto& drawable = drawables[primitive.drawable];
        if (!drawable.pickable || drawable.name == 0)
            continue;
        const auto depth = PrimitiveDepth(primitive, projection, x, y);
        if (depth && (!best || *depth < best->depth))
            best = HandleHit{owner, drawable.name, *depth};
    }
}

/// The front pickable handle of one manipulator's legacy drawing, from OpenGL's hit records (a record: the
/// number of names, the nearest and farthest depth, the names; the handle is the innermost name).
void PickLegacy(const ToolManipulator& owner, M3dView& view, short x, short y, std::optional<HandleHit>& best)
{
    // Without a context or a camera there is no selection pass to draw in.
    MDagPath camera;
    if (!MayaHost::LegacyDrawingAvailable() || !view.getCamera(camera))
        return;
    std::vector<unsigned int> buffer(4096);
    view.setSelectRegion(x - HandlePickRadius, y - HandlePickRadius, x + HandlePickRadius, y + HandlePickRadius);
    view.beginSelect(buffer.data(), int(buffer.size()));
    owner.manipulator->draw(view, owner.path, M3dView::kGouraudShaded, M3dView::kActive);
    const int hits = view.endSelect();
    std::size_t at = 0;
    for (int i = 0; i < hits && at + 3 <= buffer.size(); ++i)
    {
        const unsigned int names = buffer[at];
        const double depth = double(buffer[at + 1]) / double(std::numeric_limits<unsigned int>::max());
        const std::size_t next = at + 3 + names;
        if (names > 0 && next <= buffer.size() && buffer[next - 1] != 0 && (!best || depth < best->depth))
            best = HandleHit{owner, buffer[next - 1], depth};
        at = next;
    }
}

/// The gesture that began on a handle: its manipulator and container, by handle so a deleted one is noticed.
struct HandleGesture
{
    bool active = false;
    MObjectHandle manipulator;
    MObjectHandle container;
};

HandleGesture& Gesture()
{
    static HandleGesture gesture;
    return gesture;
}

MPxManipulatorNode* ManipulatorOf(const MObjectHandle& handle)
{
    Node* node = handle.isValid() ? NodeOf(handle.object()) : nullptr;
    return node ? dynamic_cast<MPxManipulatorNode*>(node->user) : nullptr;
}

MStatus Handled(const MStatus& status)
{
    return status.statusCode() == MS::kUnknownParameter ? MStatus(MS::kSuccess) : status;
}

/// The manipulator's handler of the kind, then its container's.
MStatus GestureStep(int kind, MPxManipulatorNode& manipulator, MPxManipContainer* container, M3dView& view)
{
    MStatus status = kind == kHostToolPress  ? manipulator.doPress(view)
                     : kind == kHostToolDrag ? manipulator.doDrag(view)
                                             : manipulator.doRelease(view);
    status = Handled(status);
    if (!status || !container)
        return status;
    return Handled(kind == kHostToolPress  ? container->doPress()
                   : kind == kHostToolDrag ? container->doDrag()
                                           : container->doRelease());
}

MStatus BeginGesture(MPxContext& context, MEvent& event, M3dView& view, bool viewport2)
{
    Gesture() = HandleGesture();
    for (const ToolManipulator& manip : ToolManipulators(context))
        manip.manipulator->hostClearActiveName();
    short x = 0, y = 0;
    event.getPosition(x, y);
    HandleHit hit;
    if (!PickHandle(context, view, viewport2, x, y, hit))
        return MS::kNotFound;
    hit.owner.manipulator->hostSetActiveName(hit.name);
    Gesture().active = true;
    Gesture().manipulator = MObjectHandle(hit.owner.object);
    if (hit.owner.container)
        Gesture().container = MObjectHandle(hit.owner.container->thisMObject());
    return GestureStep(kHostToolPress, *hit.owner.manipulator, hit.owner.container, view);
}
} // namespace

std::vector<ToolManipulator> ToolManipulators(const MPxContext& context)
{
    std::vector<ToolManipulator> manips;
    for (const MObject& object : context.hostManipulators())
    {
        Node* node = NodeOf(object);
        auto* manipulator = node && node->alive ? dynamic_cast<MPxManipulatorNode*>(node->user) : nullptr;
        if (!manipulator)
            continue;
        auto* container = dynamic_cast<MPxManipContainer*>(manipulator);
        ToolManipulator manip{manipulator, container, object, MDagPath()};
        MDagPath::getAPathTo(object, manip.path);
        manips.push_back(manip);
        if (!container)
            continue;
        for (const NodePtr& child : container->hostState().proxyManips)
        {
            auto* proxy = child->alive ? dynamic_cast<MPxManipulatorNode*>(child->user) : nullptr;
            if (!proxy)
                continue;
            ToolManipulator childManip{proxy, container, MObject(child), MDagPath()};
            MDagPath::getAPathTo(childManip.object, childManip.path);
            manips.push_back(childManip);
        }
    }
    return manips;
}

bool PickHandle(const MPxContext& context, M3dView& view, bool viewport2, short x, short y, HandleHit& hit)
{
    std::optional<HandleHit> best;
    for (const ToolManipulator& manip : ToolManipulators(context))
    {
        try
        {
            if (viewport2)
                PickDrawables(manip, view, x, y, best);
            else
                PickLegacy(manip, view, x, y, best);
        }
        catch (...)
        {
            // A manipulator that cannot draw has no handle to pick.
        }
    }
    if (best)
        hit = *best;
    return best.has_value();
}

MStatus DispatchHandleEvent(MPxContext& context, int kind, MEvent& event, M3dView& view, bool viewport2)
{
    if (kind == kHostToolPress)
        return BeginGesture(context, event, view, viewport2);
    if ((kind != kHostToolDrag && kind != kHostToolRelease) || !Gesture().active)
        return MS::kNotFound;
    MPxManipulatorNode* manipulator = ManipulatorOf(Gesture().manipulator);
    auto* container = dynamic_cast<MPxManipContainer*>(ManipulatorOf(Gesture().container));
    if (kind == kHostToolRelease)
        Gesture().active = false;
    // The manipulator went during the gesture: the rest of it goes nowhere.
    if (!manipulator)
        return MS::kSuccess;
    return GestureStep(kind, *manipulator, container, view);
}

} // namespace MayaHost
