#include "Plugins/Hirsuvel/UI/ProfileCurveView.h"

#include "Plugins/Hirsuvel/UI/SlotGuard.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleOptionGraphicsItem>
#include <QVBoxLayout>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace Zantiv::Plugins::Hirsuvel
{

namespace
{

constexpr double MarginPixels = 7.0;
constexpr int SplineInterpolation = 3;

QPen OutlinePen()
{
    QPen pen(QColor(10, 10, 10), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setCosmetic(true);
    return pen;
}

} // namespace

const QRectF ProfileCurveView::SceneRect(0.0, 0.0, 100.0, 100.0);

ProfileCurveView::ProfileCurveView(IProfileCurve** curveSlot, QWidget* parent)
    : QGraphicsView(parent)
    , curveSlot_(curveSlot)
    , scene_(new QGraphicsScene(this))
    , fillItem_(new Curve())
    , zeroLine_(new Curve())
    , label_(new QLabel(this))
{
    BuildScene();
    connect(scene_, SIGNAL(selectionChanged()), this, SLOT(selectionChanged()));
    curve().views_.push_back(this);
    curveChanged(true);
}

ProfileCurveView::~ProfileCurveView()
{
    // The scene goes with the widget and deselects its keys on the way: nobody may hear of that.
    scene_->blockSignals(true);
    std::vector<IProfileCurveView*>& views = curve().views_;
    const auto found = std::find(views.begin(), views.end(), static_cast<IProfileCurveView*>(this));
    if (found != views.end())
    {
        views.erase(found);
    }
}

void ProfileCurveView::BuildScene()
{
    setScene(scene_);
    scene_->setSceneRect(SceneRect);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHint(QPainter::Antialiasing, true);
    setStyleSheet("background: transparent;");
    setFrameShape(QFrame::NoFrame);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setCursor(Qt::ArrowCursor);

    auto* background = new QGraphicsRectItem(SceneRect);
    background->setPen(OutlinePen());
    background->setBrush(QBrush(QColor(120, 120, 120)));
    fillItem_->setFlag(QGraphicsItem::ItemClipsToShape, true);
    fillItem_->setPen(OutlinePen());
    fillItem_->setBrush(QBrush(QColor(100, 100, 100)));
    zeroLine_->setFlag(QGraphicsItem::ItemClipsToShape, true);
    zeroLine_->setPen(QPen(QColor(50, 50, 50), 0.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    scene_->addItem(background);
    scene_->addItem(fillItem_);
    scene_->addItem(zeroLine_);

    QFont font = label_->font();
    font.setPointSize(10);
    label_->setFont(font);
    label_->setEnabled(false);
    label_->setAlignment(Qt::AlignRight);
    label_->setMargin(5);
    label_->setStyleSheet("color: rgb( 50, 50, 50 );");
    label_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_, 0, Qt::AlignRight | Qt::AlignBottom);
}

QSize ProfileCurveView::sizeHint() const
{
    return QSize(int(SceneRect.width()), int(SceneRect.height()));
}

QPointF ProfileCurveView::toScene(float position, float value) const
{
    const auto& [low, high] = curve().valueRange_;
    return QPointF(100.0 * double(position), 100.0 - double(value - low) / double(high - low) * 100.0);
}

float ProfileCurveView::positionAt(double x) const
{
    return float(0.01 * x);
}

float ProfileCurveView::valueAt(double y) const
{
    const auto& [low, high] = curve().valueRange_;
    return (1.0f - 0.01f * float(y)) * (high - low) + low;
}

std::vector<ProfileCurveView::Key*> ProfileCurveView::getKeys() const
{
    std::vector<Key*> keys;
    for (QGraphicsItem* item : scene_->items())
    {
        if (item->type() == QGraphicsEllipseItem::Type)
        {
            keys.push_back(static_cast<Key*>(item));
        }
    }
    return keys;
}

int ProfileCurveView::getKeyCount() const
{
    return int(getKeys().size());
}

std::vector<unsigned> ProfileCurveView::getSelectedKeyIds() const
{
    std::vector<unsigned> ids;
    for (const Key* key : getKeys())
    {
        if (key->isSelected())
        {
            ids.push_back(key->id_);
        }
    }
    return ids;
}

void ProfileCurveView::selectKeys(const std::vector<unsigned>& ids)
{
    for (Key* key : getKeys())
    {
        key->setSelected(std::find(ids.begin(), ids.end(), key->id_) != ids.end());
    }
}

std::vector<ProfileCurveView::Key*> ProfileCurveView::KeysInPositionOrder() const
{
    std::vector<Key*> keys = getKeys();
    std::sort(keys.begin(), keys.end(),
              [](const Key* a, const Key* b)
              {
                  if (std::abs(a->x() - b->x()) < double(FLT_MIN))
                  {
                      return a->id_ < b->id_;
                  }
                  return a->x() < b->x();
              });
    return keys;
}

void ProfileCurveView::curveChanged(bool structural)
{
    if (editing_)
    {
        return;
    }
    syncing_ = true;
    const IProfileCurve& shown = curve();
    const std::vector<int> ids = shown.getKeyOrder();
    const std::vector<float> positions = shown.getPositions();
    const std::vector<float> values = shown.getValues();
    const std::vector<int> interpolations = shown.getInterpolations();
    std::vector<Key*> keys = KeysInPositionOrder();
    // A count that differs from the circles shown can only be met by building them again.
    if (structural || keys.size() != positions.size())
    {
        RebuildKeys(ids, positions, values, interpolations);
    }
    else
    {
        for (std::size_t i = 0; i < keys.size(); ++i)
        {
            keys[i]->setPos(toScene(positions[i], values[i]));
            keys[i]->interpolation_ = interpolations[i];
            keys[i]->id_ = unsigned(i);
        }
    }
    UpdateZeroLine();
    updateCurvePath();
    syncing_ = false;
}

void ProfileCurveView::RebuildKeys(const std::vector<int>& ids, const std::vector<float>& positions,
                                   const std::vector<float>& values, const std::vector<int>& interpolations)
{
    const std::vector<unsigned> selected = getSelectedKeyIds();
    for (Key* key : getKeys())
    {
        scene_->removeItem(key);
        delete key;
    }
    for (std::size_t i = 0; i < positions.size(); ++i)
    {
        auto* key = new Key(this, unsigned(i < ids.size() ? ids[i] : int(i)),
                            i < interpolations.size() ? interpolations[i] : SplineInterpolation);
        key->setPos(toScene(positions[i], i < values.size() ? values[i] : 0.0f));
        key->setTransform(QTransform::fromScale(1.0 / scaleX_, 1.0 / scaleY_));
        scene_->addItem(key);
    }
    selectKeys(selected);
}

void ProfileCurveView::UpdateZeroLine()
{
    // The line follows the curve's range, also when the owner gave the view another curve.
    const double y = toScene(0.0f, 0.0f).y();
    QPainterPath path;
    path.moveTo(SceneRect.left(), y);
    path.lineTo(SceneRect.right(), y);
    zeroLine_->setPath(path);
    zeroLine_->setVisible(curve().valueRange_.first < 0.0f);
}

void ProfileCurveView::updateCurvePath()
{
    const std::vector<Key*> keys = KeysInPositionOrder();
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        keys[i]->id_ = unsigned(i);
    }
    QPainterPath path;
    if (!keys.empty())
    {
        std::vector<float> xs, ys;
        curve().sample(xs, ys);
        if (!xs.empty() && !ys.empty())
        {
            path.moveTo(SceneRect.left(), toScene(0.0f, ys.front()).y());
            for (std::size_t k = 0; k < xs.size() && k < ys.size(); ++k)
            {
                path.lineTo(toScene(xs[k], ys[k]));
            }
            path.lineTo(SceneRect.right(), toScene(0.0f, ys.back()).y());
            path.lineTo(SceneRect.bottomRight());
            path.lineTo(SceneRect.bottomLeft());
            path.closeSubpath();
        }
    }
    fillItem_->setPath(path);
}

QRectF ProfileCurveView::VisibleRect() const
{
    return mapToScene(viewport()->rect()).boundingRect();
}

void ProfileCurveView::resizeEvent(QResizeEvent* event)
{
    const QRectF visible = VisibleRect();
    const QRectF target = SceneRect.adjusted(-MarginPixels / scaleX_, -MarginPixels / scaleY_, MarginPixels / scaleX_,
                                             MarginPixels / scaleY_);
    const double fx = visible.width() / target.width();
    const double fy = visible.height() / target.height();
    const double smallest = std::numeric_limits<double>::min();
    if (fx >= smallest && fy >= smallest)
    {
        scale(fx, fy);
        for (Key* key : getKeys())
        {
            key->setTransform(QTransform::fromScale(1.0 / fx, 1.0 / fy), true);
        }
        scaleX_ *= fx;
        scaleY_ *= fy;
    }
    QGraphicsView::resizeEvent(event);
}

void ProfileCurveView::paintEvent(QPaintEvent* event)
{
    const QRectF visible = VisibleRect();
    if (std::abs(lastVisibleRect_.height() - visible.height()) > 0.01 ||
        std::abs(lastVisibleRect_.width() - visible.width()) > 0.01)
    {
        lastVisibleRect_ = visible;
        QResizeEvent resize{QSize(), QSize()};
        resizeEvent(&resize);
    }
    QGraphicsView::paintEvent(event);
}

void ProfileCurveView::mousePressEvent(QMouseEvent* event)
{
    RunGuarded("Editing a profile curve key",
               [&]
               {
                   QGraphicsItem* item = itemAt(event->pos());
                   Key* key = item != nullptr && item->type() == QGraphicsEllipseItem::Type ? static_cast<Key*>(item)
                                                                                            : nullptr;
                   if (event->button() == Qt::LeftButton && key != nullptr)
                   {
                       curve().reload();
                   }
                   else if (event->button() == Qt::LeftButton)
                   {
                       PressOutsideKeys(event);
                   }
                   else if (event->button() == Qt::RightButton && key != nullptr && getKeyCount() > 1)
                   {
                       curve().removeKey(int(key->id_));
                       event->accept();
                   }
               });
    QGraphicsView::mousePressEvent(event);
}

void ProfileCurveView::PressOutsideKeys(QMouseEvent* event)
{
    const QPointF point = mapToScene(event->pos());
    const int index = curve().setKey(positionAt(point.x()), valueAt(point.y()), SplineInterpolation);
    std::vector<Key*> keys = getKeys();
    std::sort(keys.begin(), keys.end(), [](const Key* a, const Key* b) { return a->id_ < b->id_; });
    scene_->clearSelection();
    if (index >= 0 && std::size_t(index) < keys.size())
    {
        keys[std::size_t(index)]->setSelected(true);
    }
    curve().reload();
    event->accept();
}

void ProfileCurveView::mouseReleaseEvent(QMouseEvent* event)
{
    RunGuarded("Finishing a profile curve edit", [&] { curve().endMoveEdit(); });
    QGraphicsView::mouseReleaseEvent(event);
}

void ProfileCurveView::WriteDraggedKey(const Key& key)
{
    for (const Key* other : getKeys())
    {
        if (other != &key && std::abs(other->x() - key.x()) < 0.1)
        {
            return;
        }
    }
    const unsigned id = key.id_;
    editing_ = true;
    try
    {
        curve().setPositionAndValue(int(id), positionAt(key.x()), valueAt(key.y()));
    }
    catch (...)
    {
        editing_ = false;
        throw;
    }
    updateCurvePath();
    editing_ = false;
    selectionChanged();
    // The key's id after renumbering: the curve has sorted its keys the same way.
    Q_EMIT keyMoved(key.id_);
}

void ProfileCurveView::selectionChanged()
{
    const QList<QGraphicsItem*> selected = scene_->selectedItems();
    if (selected.isEmpty())
    {
        label_->setText(QString());
        return;
    }
    const QPointF at = selected.front()->pos();
    label_->setText(QString("[ %1, %2 ]")
                        .arg(0.01 * at.x(), 0, 'f', 2, QChar(' '))
                        .arg(double(valueAt(at.y())), 0, 'f', 2, QChar(' ')));
}

void ProfileCurveView::deleteSelected()
{
    RunGuarded("Deleting profile curve keys",
               [&]
               {
                   const std::vector<unsigned> selected = getSelectedKeyIds();
                   if (!selected.empty())
                   {
                       curve().removeKeys(std::vector<int>(selected.begin(), selected.end()));
                   }
               });
}

ProfileCurveView::Key::Key(ProfileCurveView* view, unsigned id, int interpolation)
    : QGraphicsEllipseItem(-5.0, -5.0, 10.0, 10.0)
    , id_(id)
    , interpolation_(interpolation)
    , view_(view)
{
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    QPen pen;
    pen.setCosmetic(true);
    pen.setWidth(1);
    setPen(pen);
}

void ProfileCurveView::Key::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    static const QColor normal(0, 0, 150);
    static const QColor selected(220, 220, 0);
    // Drawn with the painter: setting the item's own pen here would ask for another paint.
    (void)widget;
    QPen coloured = pen();
    coloured.setColor((option->state & QStyle::State_Selected) != 0 ? selected : normal);
    painter->setPen(coloured);
    painter->setBrush(brush());
    painter->drawEllipse(rect());
}

QVariant ProfileCurveView::Key::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (view_->syncing_)
    {
        return QGraphicsEllipseItem::itemChange(change, value);
    }
    if (change == ItemPositionChange)
    {
        const QPointF proposed = value.toPointF();
        return QPointF(std::clamp(proposed.x(), SceneRect.left(), SceneRect.right()),
                       std::clamp(proposed.y(), SceneRect.top(), SceneRect.bottom()));
    }
    if (change == ItemPositionHasChanged)
    {
        RunGuarded("Dragging a profile curve key", [&] { view_->WriteDraggedKey(*this); });
    }
    return QGraphicsEllipseItem::itemChange(change, value);
}

QPainterPath ProfileCurveView::Curve::shape() const
{
    QPainterPath path;
    path.addRect(SceneRect);
    return path;
}

} // namespace Zantiv::Plugins::Hirsuvel
