#include "platform/DeskStyle.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

namespace quill {
namespace {

double channelLuminance(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor &c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * channelLuminance(rgb.redF()) + 0.7152 * channelLuminance(rgb.greenF())
        + 0.0722 * channelLuminance(rgb.blueF());
}

// The mark's colour for a box: the text colour while it stands out enough, else black or
// white, whichever stands further from the box.
QColor markColour(const QColor &text, const QColor &box)
{
    if (contrastRatio(text, box) >= kMarkColourContrast)
        return text;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrastRatio(black, box) >= contrastRatio(white, box) ? black : white;
}

class DeskStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override
    {
        // A disabled box keeps the platform's dimmed mark: it tells that the choice is not
        // the operator's to change.
        if ((element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton) && option
            && (option->state & State_Enabled)) {
            const QPalette::ColorGroup group = option->palette.currentColorGroup();
            const QColor text = option->palette.color(group, QPalette::Text);
            const QColor mark = markColour(text, option->palette.color(group, QPalette::Base));
            if (mark != text) {
                // The style reads the button's own option for a check box; a copy of that
                // kind keeps every field it reads.
                if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
                    QStyleOptionButton copy(*button);
                    copy.palette.setColor(group, QPalette::Text, mark);
                    QProxyStyle::drawPrimitive(element, &copy, painter, widget);
                } else {
                    QStyleOption copy(*option);
                    copy.palette.setColor(group, QPalette::Text, mark);
                    QProxyStyle::drawPrimitive(element, &copy, painter, widget);
                }
                return;
            }
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void useDeskStyle()
{
    if (dynamic_cast<DeskStyle *>(QApplication::style()))
        return;
    // Over a fresh copy of the style the platform chose, so that everything but the marks
    // looks as it did.
    QStyle *platform = QStyleFactory::create(QApplication::style()->name());
    QApplication::setStyle(new DeskStyle(platform));
}

} // namespace quill
