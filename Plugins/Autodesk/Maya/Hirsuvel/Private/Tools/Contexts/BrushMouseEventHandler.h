// BrushMouseEventHandler: the brush tool's Qt event filter on the view's widget. It moves the brush outline with
// the mouse (hover), hides it when the mouse leaves the view until it enters again, and takes the pen pressure of
// tablet moves. It consumes nothing.
#pragma once

#include <QObject>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class BrushContext;

class BrushMouseEventHandler : public QObject
{
public:
    /// The context owns the handler; the handler starts inside the view.
    explicit BrushMouseEventHandler(BrushContext& context);

    /// Never consumes the event and never throws.
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool IsInsideView() const { return insideView_; }

private:
    void Hover(int x, int y);
    void Leave();

    BrushContext& context_;
    bool insideView_ = true;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
