#include "platform/DisplayControls.h"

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

} // namespace

DisplayBar::DisplayBar(QWidget *parent)
    : QWidget(parent)
{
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
    QStylePainter painter(this);
    painter.drawControl(QStyle::CE_ProgressBar, barOption(*this, minimum_, maximum_, value_));
}

} // namespace quill
