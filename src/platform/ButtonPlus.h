#pragma once

#include <QColor>
#include <QPalette>
#include <QPushButton>
#include <QString>
#include <cstdint>
#include <vector>

class QMenu;

namespace quill {

// The skinnable drop-down push button: a caption, an optional picture, a theme colour
// that shows a state (65280 green, 255 red, as colour numbers red + 256 x green +
// 65536 x blue) and a list of entries, each an identifier and a text. Pressing it sends
// Dropdown and opens the list; choosing an entry sends ItemPicked with the entry's
// 1-based index and its text. A button with no list and nobody filling one on Dropdown is
// a plain push button: it clicks.
class ButtonPlus : public QPushButton {
    Q_OBJECT
public:
    explicit ButtonPlus(const QString &caption, QWidget *parent = nullptr);

    void clearList();
    void addListItem(const QString &key, const QString &text);
    int itemCount() const { return static_cast<int>(items_.size()); }
    // index is 1-based; empty text outside the list.
    QString itemKey(int index) const;
    QString itemText(int index) const;

    // Chooses entry index as a click on it would; nothing outside the list.
    void pickItem(int index);

    int32_t themeColor() const { return themeColor_; }
    void setThemeColor(int32_t colour);
    // No theme colour: the button's own look.
    void clearThemeColor();
    bool hasThemeColor() const { return hasThemeColor_; }
    // The caption's colour on the theme colour (a light caption on a dark one); it goes
    // with the theme colour and is cleared with it.
    void setThemeTextColor(const QColor &colour);

    void setPicture(const QString &file);
    void clearPicture();
    QString pictureFile() const { return pictureFile_; }

signals:
    void Dropdown();
    void ItemPicked(int index, const QString &text);

protected:
    void connectNotify(const QMetaMethod &signal) override;
    void changeEvent(QEvent *event) override;

private:
    QMenu *list();
    void applyTheme();
    bool underStyleSheet() const;
    QString themeSheet() const;

    struct Item {
        QString key;
        QString text;
    };
    std::vector<Item> items_;
    QMenu *menu_ = nullptr;
    int32_t themeColor_ = 0;
    bool hasThemeColor_ = false;
    QColor themeText_;
    // How the theme colour is on the button now: nothing, in its palette, or in a style sheet.
    enum class Theme : uint8_t { None, Palette, Sheet };
    Theme theme_ = Theme::None;
    // The palette before the theme took it, and before the theme's caption colour did:
    // what the theme's roles go back to.
    QPalette beforeTheme_;
    QPalette beforeText_;
    bool ownPaletteBefore_ = false;
    bool textSet_ = false;
    QString pictureFile_;
};

} // namespace quill
