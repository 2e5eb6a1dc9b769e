// The editing surface of a profile curve: a graphics view that draws the curve over a fixed 100 x 100 scene box
// (position 0 to 1 left to right, the value range bottom to top), with one circle per key. A click adds a key, a
// drag moves one (clamped to the box), a right click or deleteSelected removes keys. The view follows the curve
// through its observer face; several views may show one curve and follow each other's edits.
#pragma once

#include "Plugins/Hirsuvel/Private/IProfileCurve.h"
#include "Plugins/Hirsuvel/Private/IProfileCurveView.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsPathItem>
#include <QGraphicsView>
#include <QRectF>

#include <vector>

class QLabel;

namespace Zantiv::Plugins::Hirsuvel
{

class ProfileCurveView : public QGraphicsView, public IProfileCurveView
{
    Q_OBJECT

public:
    /// One key of the curve, drawn as a circle of 10 pixels.
    class Key : public QGraphicsEllipseItem
    {
    public:
        Key(ProfileCurveView* view, unsigned id, int interpolation);
        void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
        unsigned id_;
        int interpolation_;

    protected:
        QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

    private:
        ProfileCurveView* view_;
    };

    /// A path clipped to the scene box.
    class Curve : public QGraphicsPathItem
    {
    public:
        QPainterPath shape() const override;
    };

    /// The box every view draws the curve in.
    static const QRectF SceneRect;

    /// Reads the curve through the owner's slot (which may later hold another curve), registers with it and shows
    /// its keys. The curve must outlive the view.
    ProfileCurveView(IProfileCurve** curveSlot, QWidget* parent);
    ~ProfileCurveView() override;

    /// Re-reads the curve: every key again when keys were added or removed (or their count changed), else the
    /// existing circles moved. Ignored while the view itself writes a dragged key.
    void curveChanged(bool structural) override;
    QSize sizeHint() const override;

    std::vector<Key*> getKeys() const;
    int getKeyCount() const;
    std::vector<unsigned> getSelectedKeyIds() const;
    /// Selects exactly the keys whose id is listed.
    void selectKeys(const std::vector<unsigned>& ids);
    /// Renumbers the keys in position order and redraws the filled area under the curve.
    void updateCurvePath();

    /// Scene point of a curve point and back, over the curve's value range.
    QPointF toScene(float position, float value) const;
    float positionAt(double x) const;
    float valueAt(double y) const;

    IProfileCurve& curve() const { return **curveSlot_; }
    QLabel* label() const { return label_; }
    const Curve* zeroLine() const { return zeroLine_; }
    const Curve* fillItem() const { return fillItem_; }

Q_SIGNALS:
    /// A dragged key was written to the curve.
    void keyMoved(unsigned index);

public Q_SLOTS:
    /// Shows the first selected key's position and value in the label.
    void selectionChanged();
    /// Removes every selected key.
    void deleteSelected();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildScene();
    void RebuildKeys(const std::vector<int>& ids, const std::vector<float>& positions, const std::vector<float>& values,
                     const std::vector<int>& interpolations);
    void UpdateZeroLine();
    QRectF VisibleRect() const;
    std::vector<Key*> KeysInPositionOrder() const;
    void PressOutsideKeys(QMouseEvent* event);
    /// One drag step: writes the key to the curve unless another key lies within 0.1 of it horizontally.
    void WriteDraggedKey(const Key& key);

    IProfileCurve** curveSlot_;
    QGraphicsScene* scene_;
    Curve* fillItem_;
    Curve* zeroLine_;
    QLabel* label_;
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
    QRectF lastVisibleRect_;
    bool editing_ = false;
    bool syncing_ = false;
};

} // namespace Zantiv::Plugins::Hirsuvel
