#pragma once

#include <QPaintEvent>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace quill {

// A push button (of any kind) whose caption wraps onto a second line, as the narrow strip
// buttons need ("Trigger Settings", "Release Page").
template<class Button> class WrappedCaption : public Button {
public:
    using Button::Button;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter p(this);
        QStyleOptionButton option;
        this->initStyleOption(&option);
        const QString caption = option.text;
        option.text.clear();
        p.drawControl(QStyle::CE_PushButton, option);
        p.setPen(this->palette().color(
            this->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.drawText(this->rect().adjusted(2, 1, -2, -1), Qt::AlignCenter | Qt::TextWordWrap, caption);
    }
};

} // namespace quill
