/*
 * Keeps a form's tagged controls in proportion to it. GetLocation takes a snapshot of places, font
 * sizes and form size; ResizeControls derives two factors from it and applies them to the recorded
 * values, not the current ones, so rounding does not build up over repeated resizes. The font
 * methods read the height factor the last ResizeControls left, and return 0 until one has run.
 */
#include "show/clsSizeFormControls.h"

#include "platform/model/Twips.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>
#include <cmath>
#include <limits>

namespace quill {
namespace {

constexpr float kDefaultFontSize = 8;

bool hasScaledFont(const QWidget *c)
{
    return qobject_cast<const QLabel *>(c) || qobject_cast<const QLineEdit *>(c)
        || qobject_cast<const QTextEdit *>(c) || qobject_cast<const QPlainTextEdit *>(c);
}

bool isSized(const QWidget *c)
{
    return c->property("Tag").toString() == QLatin1String("Size");
}

} // namespace

void clsSizeFormControls::GetLocation(QWidget *theForm)
{
    layouts_.clear();
    if (!theForm)
        return;
    // The search descends into nested containers; a nested control's place is relative to its own
    // parent but scales by the same form factors.
    for (QWidget *c : theForm->findChildren<QWidget *>()) {
        if (!isSized(c))
            continue;
        const QRect g = c->geometry();
        // A font set in pixels reports -1 points, so ResizeControls leaves it alone.
        layouts_.push_back({c, c->objectName(), twips::fromPixels(g.x()), twips::fromPixels(g.y()),
            twips::fromPixels(g.width()), twips::fromPixels(g.height()),
            hasScaledFont(c) ? float(c->font().pointSizeF()) : 0.0f});
    }
    formHeight_ = twips::fromPixels(theForm->height());
    formWidth_ = twips::fromPixels(theForm->width());
}

void clsSizeFormControls::ResizeControls(QWidget *theForm)
{
    if (!theForm || formHeight_ <= 0 || formWidth_ <= 0)
        return;
    heightFactor_ = double(twips::fromPixels(theForm->height())) / formHeight_;
    widthFactor_ = double(twips::fromPixels(theForm->width())) / formWidth_;
    for (const ControlLayout &l : layouts_) {
        QWidget *c = l.control;
        // The tag is read again here, so a control untagged since the snapshot stays put; a
        // deleted one is null.
        if (!c || !isSized(c))
            continue;
        const int height
            = qobject_cast<QComboBox *>(c) ? c->height() : twips::toPixelsRounded(l.height * heightFactor_);
        c->setGeometry(twips::toPixelsRounded(l.left * widthFactor_),
            twips::toPixelsRounded(l.top * heightFactor_), twips::toPixelsRounded(l.width * widthFactor_),
            height);
        if (l.fontSize <= 0)
            continue;
        // Below the design height the scaled size is 0; the design size comes back then, so
        // a window that grew and shrank again does not keep its large fonts.
        const int16_t scaled = SetFontSizeNew(l.fontSize);
        // A scaled size of 1 to 3 gives 0 here, which leaves the current font unchanged.
        const double size = scaled > 3 ? double(scaled) : (scaled == 0 ? double(l.fontSize) : 0.0);
        if (size > 3 && c->font().pointSizeF() != size) {
            QFont f = c->font();
            f.setPointSizeF(size);
            c->setFont(f);
        }
    }
}

int16_t clsSizeFormControls::SetFontSizeNew(float theOriginalSize) const
{
    if (heightFactor_ < 1)
        return 0;
    const double size = std::floor(double(theOriginalSize) * heightFactor_);
    // Clamped before the cast, which is undefined for values outside int16_t. 9 points at factor
    // 1.5 is 13.5, giving 13.
    return static_cast<int16_t>(std::clamp(size, 0.0, double(std::numeric_limits<int16_t>::max())));
}

int16_t clsSizeFormControls::SetFontSize() const
{
    return SetFontSizeNew(kDefaultFontSize);
}

} // namespace quill
