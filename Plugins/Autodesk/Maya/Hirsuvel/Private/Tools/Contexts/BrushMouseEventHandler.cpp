// Hover, leave and pen pressure of the brush tool.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/BrushMouseEventHandler.h"

#include "NativeTools/Assert.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/EditGuidesShape.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/BrushContext.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/BrushManipulatorNode.h"
#include "Private/Brushes/BrushesBase.h"

#include <QMouseEvent>
#include <QTabletEvent>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{
using Vector2 = Zantiv::Hirsuvel::Brushes::Vector2;

/// The previous hover position, shared by every handler.
Vector2 previousHover(0.0f, 0.0f);
} // namespace

BrushMouseEventHandler::BrushMouseEventHandler(BrushContext& context)
    : context_(context)
{
}

bool BrushMouseEventHandler::eventFilter(QObject*, QEvent* event)
{
    try
    {
        switch (event->type())
        {
        case QEvent::MouseMove:
            if (insideView_)
            {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                Hover(mouse->x(), mouse->y());
            }
            break;
        case QEvent::Enter:
            insideView_ = true;
            break;
        case QEvent::Leave:
            Leave();
            break;
        case QEvent::TabletMove:
            if (insideView_)
                context_.GetBrushParameters().SetPenPressure(float(static_cast<QTabletEvent*>(event)->pressure()));
            break;
        default:
            break;
        }
    }
    catch (const std::exception& e)
    {
        ReportCheckFailure(ZANTIV_LOCATION, "BrushMouseEventHandler::eventFilter", e.what());
    }
    catch (...)
    {
        ReportCheckFailure(ZANTIV_LOCATION, "BrushMouseEventHandler::eventFilter", "unknown exception");
    }
    return false;
}

void BrushMouseEventHandler::Hover(int x, int y)
{
    // Qt's y grows downwards; the brush works from the bottom left of the view the handler watches.
    const int height = context_.GetView().portHeight();
    Zantiv::Hirsuvel::Brushes::Parameters& parameters = context_.GetBrushParameters();
    parameters.brushPosition_ = Vector2(float(x), float(height - y));
    if (Zantiv::Hirsuvel::Brushes::Base* brush = parameters.GetBrush())
    {
        context_.UpdateSurfaceMesh();
        brush->BrushHovered(previousHover, parameters.brushPosition_, GetKeyboardModifiers());
    }
    previousHover = parameters.brushPosition_;
    context_.GetView().refresh(false, true);
    context_.SetHoverPosition(BrushContext::Position{short(x), short(height - y)});
}

void BrushMouseEventHandler::Leave()
{
    if (BrushManipulatorNode* manipulator = context_.GetManipulator())
        manipulator->SetVisible(false);
    context_.GetView().refresh(false, true);
    insideView_ = false;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
