/*
 * Builds the labels and the name box the button wizards share, turning twips into pixels in one
 * place. The labels are created with a parent, which deletes them. NameBox runs each click and
 * each typed character through startTyping before QLineEdit handles it, so the placeholder is gone
 * before the first character arrives.
 */
#include "desk/ButtonWizardControls.h"

#include "platform/model/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace quill::buttonWizard {

void place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(twips::toPixelsRounded(left, top, width, height));
}

QLabel *titleBand(QWidget *parent, const QString &text, int widthTwips)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("lblTitle"));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: white; background: #800000; font-weight: bold;"));
    place(label, 0, 0, widthTwips, 420);
    return label;
}

QLabel *instructions(QWidget *parent, const QString &text, int left, int top, int width, int height)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("lblInstuctions"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(label, left, top, width, height);
    return label;
}

NameBox::NameBox(const QString &placeholder, const QString &text, QWidget *parent)
    : QLineEdit(text.isEmpty() ? placeholder : text, parent)
    , placeholder_(placeholder)
{
    setObjectName(QStringLiteral("txtFileName"));
    setAlignment(Qt::AlignCenter);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    setStyleSheet(QStringLiteral("color: grey;"));
}

void NameBox::startTyping()
{
    setStyleSheet(QStringLiteral("color: black;"));
    // Only text equal to the placeholder is cleared; a name given to the constructor or typed
    // earlier stays and merely turns black.
    if (this->text() == placeholder_)
        clear();
}

void NameBox::mousePressEvent(QMouseEvent *event)
{
    startTyping();
    QLineEdit::mousePressEvent(event);
}

void NameBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The key is not handed to QLineEdit, so returnPressed is not emitted; a wizard has to
        // listen to entered() instead.
        event->accept();
        emit entered();
        return;
    }
    // A key that types nothing (Shift, an arrow) leaves the placeholder where it is.
    if (!event->text().isEmpty())
        startTyping();
    QLineEdit::keyPressEvent(event);
}

} // namespace quill::buttonWizard
