#include "platform/ButtonPlus.h"

#include "platform/VbColour.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QMenu>
#include <QMetaMethod>
#include <QPixmap>

namespace quill {

ButtonPlus::ButtonPlus(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
}

QMenu *ButtonPlus::list()
{
    // Most of the desk's buttons never have a list: it is made when the first one needs it.
    if (!menu_) {
        menu_ = new QMenu(this);
        connect(menu_, &QMenu::aboutToShow, this, &ButtonPlus::Dropdown);
        if (theme_ == Theme::Palette)
            menu_->setStyleSheet(themeSheet());
    }
    return menu_;
}

void ButtonPlus::connectNotify(const QMetaMethod &signal)
{
    // A button that fills its list when it drops down needs the list from the start.
    if (signal == QMetaMethod::fromSignal(&ButtonPlus::Dropdown))
        setMenu(list());
}

void ButtonPlus::clearList()
{
    items_.clear();
    if (menu_)
        menu_->clear();
    // With nothing to drop down the button is a push button again: a press on a button
    // with a menu opens the menu and never clicks.
    if (!isSignalConnected(QMetaMethod::fromSignal(&ButtonPlus::Dropdown)))
        setMenu(nullptr);
}

void ButtonPlus::addListItem(const QString &key, const QString &text)
{
    items_.push_back({key, text});
    setMenu(list());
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
    // A new theme colour comes with the button's own caption colour.
    themeText_ = QColor();
    applyTheme();
}

void ButtonPlus::setThemeTextColor(const QColor &colour)
{
    themeText_ = colour;
    if (hasThemeColor_)
        applyTheme();
}

void ButtonPlus::clearThemeColor()
{
    hasThemeColor_ = false;
    themeColor_ = 0;
    themeText_ = QColor();
    applyTheme();
}

QString ButtonPlus::themeSheet() const
{
    const QColor c = fromColourNumber(themeColor_);
    QString sheet
        = QStringLiteral("background-color: rgb(%1, %2, %3);").arg(c.red()).arg(c.green()).arg(c.blue());
    if (themeText_.isValid())
        sheet += QStringLiteral(" color: rgb(%1, %2, %3);")
                     .arg(themeText_.red())
                     .arg(themeText_.green())
                     .arg(themeText_.blue());
    return sheet;
}

bool ButtonPlus::underStyleSheet() const
{
    if (!qApp->styleSheet().isEmpty())
        return true;
    for (const QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (!w->styleSheet().isEmpty())
            return true;
    return false;
}

namespace {
// The roles a style sheet's colours took in the button's palette.
constexpr QPalette::ColorRole kBackRoles[] = {QPalette::Button, QPalette::Window, QPalette::Base};
constexpr QPalette::ColorRole kTextRoles[] = {QPalette::ButtonText, QPalette::WindowText, QPalette::Text};

void copyRole(QPalette &to, const QPalette &from, QPalette::ColorRole role)
{
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        to.setBrush(group, role, from.brush(group, role));
}
} // namespace

void ButtonPlus::applyTheme()
{
    // The theme colour is drawn through the button's palette: the style draws a button on
    // its Button colour exactly as it draws one under a style sheet of that background
    // colour, and a widget with a style sheet of its own costs a style object, its rules
    // and a cache of them per state. Only the theme's roles change; a caption colour set
    // in the palette stays, as it did under the sheet. A button under somebody else's
    // style sheet (its window's, or one set on it) keeps the style sheet: those rules
    // decide its look there.
    const Theme was = theme_;
    const bool sheet
        = hasThemeColor_ && (underStyleSheet() || (was != Theme::Sheet && !styleSheet().isEmpty()));
    if (was == Theme::Palette && (!hasThemeColor_ || sheet)) {
        QPalette p = palette();
        for (QPalette::ColorRole role : kBackRoles)
            copyRole(p, beforeTheme_, role);
        if (textSet_)
            for (QPalette::ColorRole role : kTextRoles)
                copyRole(p, beforeText_, role);
        textSet_ = false;
        theme_ = Theme::None;
        // Untouched since, the palette goes back to the one the button inherits.
        if (!ownPaletteBefore_ && p == beforeTheme_)
            setPalette(QPalette());
        else
            setPalette(p);
        if (menu_)
            menu_->setStyleSheet(QString());
    }
    if (!hasThemeColor_) {
        if (was == Theme::Sheet)
            setStyleSheet(QString());
        theme_ = Theme::None;
        return;
    }
    if (sheet) {
        theme_ = Theme::Sheet;
        setStyleSheet(themeSheet());
        return;
    }
    if (was == Theme::Sheet)
        setStyleSheet(QString());
    QPalette p = palette();
    if (theme_ != Theme::Palette) {
        beforeTheme_ = p;
        ownPaletteBefore_ = testAttribute(Qt::WA_SetPalette);
    }
    const QColor back = fromColourNumber(themeColor_);
    for (QPalette::ColorRole role : kBackRoles)
        p.setColor(role, back);
    if (themeText_.isValid()) {
        if (!textSet_)
            beforeText_ = p;
        textSet_ = true;
        for (QPalette::ColorRole role : kTextRoles)
            p.setColor(role, themeText_);
    } else if (textSet_) {
        for (QPalette::ColorRole role : kTextRoles)
            copyRole(p, beforeText_, role);
        textSet_ = false;
    }
    theme_ = Theme::Palette;
    setPalette(p);
    // The list drops down in the theme colour, as it did when it took the button's sheet.
    if (menu_)
        menu_->setStyleSheet(themeSheet());
}

void ButtonPlus::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    // Moved under a window with a style sheet, or given one around it: its rules now
    // decide the button's look, so the theme colour goes into a style sheet too.
    if ((event->type() == QEvent::StyleChange || event->type() == QEvent::ParentChange)
        && theme_ == Theme::Palette && underStyleSheet())
        applyTheme();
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
