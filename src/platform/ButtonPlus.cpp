#include "platform/ButtonPlus.h"

#include "platform/VbColour.h"

#include <QIcon>
#include <QMenu>
#include <QMetaMethod>
#include <QPixmap>

namespace quill {

ButtonPlus::ButtonPlus(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
    , menu_(new QMenu(this))
{
    connect(menu_, &QMenu::aboutToShow, this, &ButtonPlus::Dropdown);
}

void ButtonPlus::connectNotify(const QMetaMethod &signal)
{
    // A button that fills its list when it drops down needs the list from the start.
    if (signal == QMetaMethod::fromSignal(&ButtonPlus::Dropdown))
        setMenu(menu_);
}

void ButtonPlus::clearList()
{
    items_.clear();
    menu_->clear();
    // With nothing to drop down the button is a push button again: a press on a button
    // with a menu opens the menu and never clicks.
    if (!isSignalConnected(QMetaMethod::fromSignal(&ButtonPlus::Dropdown)))
        setMenu(nullptr);
}

void ButtonPlus::addListItem(const QString &key, const QString &text)
{
    items_.push_back({key, text});
    setMenu(menu_);
    const int index = itemCount();
    QAction *action = menu_->addAction(text);
    // The index is fixed when the entry is made; the list is only ever cleared whole.
    connect(action, &QAction::triggered, this, [this, index] { pickItem(index); });
}

QString ButtonPlus::itemKey(int index) const
{
    if (index < 1 || index > itemCount())
        return {};
    return items_[static_cast<size_t>(index - 1)].key;
}

QString ButtonPlus::itemText(int index) const
{
    if (index < 1 || index > itemCount())
        return {};
    return items_[static_cast<size_t>(index - 1)].text;
}

void ButtonPlus::pickItem(int index)
{
    if (index < 1 || index > itemCount())
        return;
    // The text is copied first: a handler may clear and refill the list.
    const QString text = items_[static_cast<size_t>(index - 1)].text;
    emit ItemPicked(index, text);
}

void ButtonPlus::setThemeColor(int32_t colour)
{
    themeColor_ = colour;
    hasThemeColor_ = true;
    const QColor c = fromColourNumber(colour);
    setStyleSheet(
        QStringLiteral("background-color: rgb(%1, %2, %3);").arg(c.red()).arg(c.green()).arg(c.blue()));
}

void ButtonPlus::clearThemeColor()
{
    hasThemeColor_ = false;
    themeColor_ = 0;
    setStyleSheet(QString());
}

void ButtonPlus::setPicture(const QString &file)
{
    const QPixmap picture(file);
    if (picture.isNull()) {
        clearPicture();
        return;
    }
    pictureFile_ = file;
    setIcon(QIcon(picture));
}

void ButtonPlus::clearPicture()
{
    pictureFile_.clear();
    setIcon(QIcon());
}

} // namespace quill
