#include "platform/DisplayControls.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QPixmapCache>
#include <QStyleOptionProgressBar>
#include <QStylePainter>
#include <algorithm>
#include <climits>
#include <cstdint>

namespace quill {
namespace {

// What QProgressBar tells its style about itself, for a horizontal bar without a text.
QStyleOptionProgressBar barOption(const QWidget &bar, int minimum, int maximum, int value)
{
    QStyleOptionProgressBar option;
    option.initFrom(&bar);
    option.state |= QStyle::State_Horizontal;
    option.minimum = minimum;
    option.maximum = maximum;
    option.progress = value;
    option.textAlignment = Qt::AlignLeft;
    option.textVisible = false;
    option.invertedAppearance = false;
    option.bottomToTop = false;
    return option;
}

// What a screen reader learns of the bar: a progress bar with its value and range, read
// only, as of a QProgressBar.
class DisplayBarAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit DisplayBarAccessible(DisplayBar *bar)
        : QAccessibleWidget(bar, QAccessible::ProgressBar)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return QString::number(bar().value());
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return bar().value(); }
    void setCurrentValue(const QVariant &) override { }
    QVariant maximumValue() const override { return bar().maximum(); }
    QVariant minimumValue() const override { return bar().minimum(); }
    QVariant minimumStepSize() const override { return 0; }

private:
    const DisplayBar &bar() const { return *static_cast<const DisplayBar *>(widget()); }
};

QAccessibleInterface *displayBarAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String(DisplayBar::staticMetaObject.className()) && object
        && object->isWidgetType())
        return new DisplayBarAccessible(static_cast<DisplayBar *>(object));
    return nullptr;
}

} // namespace

DisplayBar::DisplayBar(QWidget *parent)
    : QWidget(parent)
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(&displayBarAccessible);
        return true;
    }();
    (void)accessibleInstalled;
    // QProgressBar's own policy: as wide as the layout gives, as high as the bar needs.
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed));
    setAttribute(Qt::WA_WState_OwnSizePolicy, false);
}

void DisplayBar::setRange(int minimum, int maximum)
{
    maximum = std::max(minimum, maximum);
    if (minimum == minimum_ && maximum == maximum_)
        return;
    minimum_ = minimum;
    maximum_ = maximum;
    // A value the new range cannot hold empties the bar, as QProgressBar's reset does,
    // without a signal.
    if (int64_t(value_) < int64_t(minimum_) - 1 || value_ > maximum_)
        value_ = minimum_ == INT_MIN ? INT_MIN : minimum_ - 1;
    update();
}

bool DisplayBar::setValue(int value)
{
    if (value > maximum_ || value < minimum_)
        return false;
    if (value == value_)
        return true;
    value_ = value;
    update();
    // Only a screen reader that listens is told, and only then is its interface looked up.
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, value_);
        QAccessible::updateAccessibility(&event);
    }
    emit valueChanged(value_);
    return true;
}

QSize DisplayBar::sizeHint() const
{
    ensurePolished();
    const QStyleOptionProgressBar option = barOption(*this, minimum_, maximum_, value_);
    const QFontMetrics &fm = fontMetrics();
    const int chunk = style()->pixelMetric(QStyle::PM_ProgressBarChunkWidth, &option, this);
    const QSize size(std::max(9, chunk) * 7 + fm.horizontalAdvance(QLatin1Char('0')) * 4, fm.height() + 8);
    return style()->sizeFromContents(QStyle::CT_ProgressBar, &option, size, this);
}

QSize DisplayBar::minimumSizeHint() const
{
    return {sizeHint().width(), fontMetrics().height() + 2};
}

void DisplayBar::paintEvent(QPaintEvent *)
{
    const QStyleOptionProgressBar option = barOption(*this, minimum_, maximum_, value_);
    QStylePainter painter(this);
    // A bar that fills its own background shows the same pixels whatever lies behind it,
    // so each of its looks is drawn by the style once and copied after: the style's bar
    // costs far more than the copy, and a running fade shows the same looks again on every
    // pass. A busy bar (an empty range) is left to the style.
    const QBrush &back = palette().brush(backgroundRole());
    if (!autoFillBackground() || back.style() != Qt::SolidPattern || !back.isOpaque()
        || minimum_ == maximum_) {
        painter.drawControl(QStyle::CE_ProgressBar, option);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    const QString key = QStringLiteral("quill-bar:%1:%2:%3:%4:%5:%6:%7:%8:%9")
                            .arg(QLatin1String(style()->metaObject()->className()))
                            .arg(width())
                            .arg(height())
                            .arg(ratio)
                            .arg(uint(option.state) | uint(option.direction) << 30)
                            .arg(palette().cacheKey())
                            .arg(minimum_)
                            .arg(maximum_)
                            .arg(value_);
    QPixmap look;
    if (!QPixmapCache::find(key, &look)) {
        QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(back.color());
        // The painter as a widget's paint event begins it: the widget's pen, brush and font.
        QPainter p(&image);
        p.setPen(palette().color(foregroundRole()));
        p.setBrush(back);
        p.setFont(font());
        style()->drawControl(QStyle::CE_ProgressBar, &option, &p, this);
        p.end();
        look = QPixmap::fromImage(std::move(image));
        QPixmapCache::insert(key, look);
    }
    painter.drawPixmap(0, 0, look);
}

} // namespace quill
