#include "platform/ButtonPlus.h"
#include "ThemeShots.h"

#include "support/Sanitizers.h"

#include <QMenu>
#include <QPalette>
#include <QPixmapCache>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <malloc.h>
#include <memory>

using quill::ButtonPlus;

// The desk makes most of its command buttons from this class: one without entries must
// click when the operator clicks it, not open an empty list.
TEST(ButtonPlus, WithoutEntriesItClicksAndWithEntriesItOpensItsList)
{
    QWidget window;
    window.resize(200, 100);
    auto *button = new ButtonPlus(QStringLiteral("GO"), &window);
    button->setGeometry(10, 10, 80, 30);
    window.show();
    QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(clicked.count(), 1);

    button->addListItem(QStringLiteral("a"), QStringLiteral("First"));
    button->addListItem(QStringLiteral("b"), QStringLiteral("Second"));
    QSignalSpy picked(button, &ButtonPlus::ItemPicked);
    int dropped = 0;
    const QMetaObject::Connection dropping
        = QObject::connect(button, &ButtonPlus::Dropdown, [&dropped] { ++dropped; });
    // The list opens modally on the press; pick its second entry as the operator would.
    QTimer::singleShot(0, [button] {
        QMenu *list = button->menu();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->isVisible());
        list->actions().at(1)->trigger();
        list->close();
    });
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(dropped, 1);
    // Nobody fills the list on Dropdown any more: emptied, it is a plain button again.
    QObject::disconnect(dropping);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).toInt(), 2);
    EXPECT_EQ(picked.at(0).at(1).toString(), QStringLiteral("Second"));

    button->clearList();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(clicked.count(), 2);
}

namespace {

using namespace quill::test;

struct ThemeCase {
    int32_t colour; // red + 256 x green + 65536 x blue
    QColor caption; // invalid: the button's own
    bool list;
};

} // namespace

// A theme colour is drawn through the button's palette now, not a style sheet of its own;
// the operator sees the same button as under the sheet of that background colour, in
// every state, with a caption colour, a list's arrow and a bold caption.
TEST(ButtonPlus, AThemeColourLooksAsItsStyleSheetDidInEveryState)
{
    const ThemeCase cases[] = {
        {65280, QColor(), false},
        {255, QColor(), true},
        {0x808080, QColor(Qt::white), false},
        {0x000000, QColor(255, 255, 255), true},
        {0x8000, QColor(Qt::white), false},
        {0xC0C0FF, QColor(Qt::black), false},
    };
    for (const ThemeCase &c : cases) {
        SCOPED_TRACE(c.colour);
        auto window = darkWindow(QSize(300, 140));
        auto *themed = new ButtonPlus(QStringLiteral("Release Fixture"), window.get());
        auto *sheet = new QPushButton(QStringLiteral("Release Fixture"), window.get());
        QFont bold(QStringLiteral("Arial"));
        bold.setPointSizeF(8.25);
        bold.setBold(true);
        themed->setFont(bold);
        sheet->setFont(bold);
        themed->setGeometry(10, 10, 120, 40);
        sheet->setGeometry(10, 70, 120, 40);
        if (c.list) {
            themed->addListItem(QStringLiteral("a"), QStringLiteral("First"));
            sheet->setMenu(new QMenu(sheet));
        }
        themed->setThemeColor(c.colour);
        const QColor back(c.colour & 0xFF, (c.colour >> 8) & 0xFF, (c.colour >> 16) & 0xFF);
        QString style = QStringLiteral("background-color: %1;").arg(rgb(back));
        if (c.caption.isValid()) {
            themed->setThemeTextColor(c.caption);
            style += QStringLiteral(" color: %1;").arg(rgb(c.caption));
        }
        sheet->setStyleSheet(style);
        window->show();
        EXPECT_TRUE(themed->styleSheet().isEmpty()) << "no style sheet of its own";
        EXPECT_EQ(themed->palette().color(QPalette::Button), back);
        for (const ButtonState &s : kButtonStates) {
            SCOPED_TRACE(s.name);
            setState(themed, s);
            setState(sheet, s);
            EXPECT_EQ(shown(window.get(), themed), shown(window.get(), sheet));
        }
    }
}

// The list of a themed button drops down in the theme colour, as it did when it took the
// button's style sheet; a button without a theme colour drops down its own list.
TEST(ButtonPlus, AThemedButtonsListDropsDownInTheThemeColour)
{
    for (const bool themedList : {true, false}) {
        SCOPED_TRACE(themedList);
        QWidget window;
        auto *themed = new ButtonPlus(QStringLiteral("Playback"), &window);
        auto *sheet = new QPushButton(QStringLiteral("Playback"), &window);
        auto *reference = new QMenu(sheet);
        reference->addAction(QStringLiteral("Playback #: 1 : Fade"));
        reference->addAction(QStringLiteral("Playback #: 2"));
        sheet->setMenu(reference);
        if (themedList) {
            themed->setThemeColor(0x4080FF);
            sheet->setStyleSheet(QStringLiteral("background-color: rgb(255, 128, 64);"));
        }
        themed->addListItem(QStringLiteral("1"), QStringLiteral("Playback #: 1 : Fade"));
        themed->addListItem(QStringLiteral("2"), QStringLiteral("Playback #: 2"));
        QMenu *list = themed->menu();
        ASSERT_NE(list, nullptr);
        list->ensurePolished();
        reference->ensurePolished();
        list->adjustSize();
        reference->adjustSize();
        ASSERT_EQ(list->size(), reference->size());
        EXPECT_EQ(list->grab().toImage(), reference->grab().toImage());
    }
}

// A caption colour the window gave the button's palette stays under every theme colour
// and after it, as it did under the style sheet; cleared, the theme leaves the button as
// it was before it.
TEST(ButtonPlus, ACaptionColourInThePaletteOutlivesTheThemeColour)
{
    auto window = darkWindow(QSize(300, 140));
    auto *b = new ButtonPlus(QStringLiteral("Release Fixture"), window.get());
    b->setGeometry(10, 10, 120, 40);
    const QColor before = b->palette().color(QPalette::Button);
    b->setThemeColor(0x404040);
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, Qt::white);
    b->setPalette(p);
    b->setThemeColor(0x800000);
    window->show();
    EXPECT_EQ(b->palette().color(QPalette::ButtonText), QColor(Qt::white));
    EXPECT_EQ(b->palette().color(QPalette::Button), QColor(0, 0, 128));

    // The same steps on a button with the style sheets it had.
    auto *sheet = new QPushButton(QStringLiteral("Release Fixture"), window.get());
    sheet->setGeometry(10, 70, 120, 40);
    sheet->setStyleSheet(QStringLiteral("background-color: rgb(64, 64, 64);"));
    QPalette white = sheet->palette();
    white.setColor(QPalette::ButtonText, Qt::white);
    sheet->setPalette(white);
    sheet->setStyleSheet(QStringLiteral("background-color: rgb(0, 0, 128);"));
    sheet->show();
    EXPECT_EQ(shown(window.get(), b), shown(window.get(), sheet));

    b->clearThemeColor();
    EXPECT_FALSE(b->hasThemeColor());
    EXPECT_EQ(b->palette().color(QPalette::Button), before);
    EXPECT_EQ(b->palette().color(QPalette::ButtonText), QColor(Qt::white));

    // A caption colour of the theme's goes with the next theme colour.
    b->setThemeColor(0x000000);
    b->setThemeTextColor(Qt::yellow);
    EXPECT_EQ(b->palette().color(QPalette::ButtonText), QColor(Qt::yellow));
    b->setThemeColor(0x000000);
    EXPECT_EQ(b->palette().color(QPalette::ButtonText), QColor(Qt::white));
}

// Inside a window whose style sheet styles its buttons, the sheet's rules decide how a
// button looks; the theme colour goes over them as a style sheet, as it always did, also
// when the window gets its sheet after the button got its colour.
TEST(ButtonPlus, UnderAWindowsStyleSheetTheThemeColourWinsAsBefore)
{
    const QString windowSheet = QStringLiteral("QPushButton { color: white; background-color: rgb(48, 48, "
                                               "48); border: 1px solid rgb(96, 96, 96); }");
    for (const bool sheetFirst : {true, false}) {
        SCOPED_TRACE(sheetFirst);
        QWidget window;
        window.resize(300, 140);
        if (sheetFirst)
            window.setStyleSheet(windowSheet);
        auto *themed = new ButtonPlus(QStringLiteral("Beat"), &window);
        auto *sheet = new QPushButton(QStringLiteral("Beat"), &window);
        themed->setGeometry(10, 10, 120, 40);
        sheet->setGeometry(10, 70, 120, 40);
        themed->setThemeColor(65280);
        sheet->setStyleSheet(QStringLiteral("background-color: rgb(0, 255, 0);"));
        if (!sheetFirst)
            window.setStyleSheet(windowSheet);
        window.show();
        EXPECT_EQ(shown(&window, themed), shown(&window, sheet));
        themed->clearThemeColor();
        sheet->setStyleSheet(QString());
        EXPECT_EQ(shown(&window, themed), shown(&window, sheet));
    }
}

namespace {

double heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

} // namespace

// The heap a themed button holds, shown and drawn, over a plain one's. A style sheet of
// its own cost every button a style object, its parsed rules and a cache of them per state
// (about 13 kB a button in Qt 6.4); in the palette a theme colour costs the button a
// palette of its own (about 1.3 kB).
TEST(ButtonPlus, AThemeColourHoldsLittleHeap)
{
    QUILL_SKIP_MEMORY_FIGURES_UNDER_SANITIZER();
    constexpr int kButtons = 200;
    const auto perButton = [](auto colour) {
        QWidget window;
        window.resize(1200, 800);
        std::vector<ButtonPlus *> buttons;
        for (int i = 0; i < kButtons; ++i) {
            auto *b = new ButtonPlus(QStringLiteral("Page %1").arg(i), &window);
            b->setGeometry((i % 20) * 60, (i / 20) * 40, 58, 38);
            buttons.push_back(b);
        }
        window.show();
        // The style, fonts and first drawing made once, outside the figure.
        colour(buttons.front(), 65280);
        window.grab();
        // The style's cache of drawn buttons is the same either way and has a bound of its own.
        QPixmapCache::clear();
        const double before = heapInUse();
        for (int i = 1; i < kButtons; ++i)
            colour(buttons[size_t(i)], i % 2 ? 65280 : 4210752);
        window.grab();
        QPixmapCache::clear();
        return (heapInUse() - before) / (kButtons - 1);
    };
    const double themed = perButton([](ButtonPlus *b, int32_t c) { b->setThemeColor(c); });
    // The style sheet each button had.
    const double sheet = perButton([](ButtonPlus *b, int32_t c) {
        b->setStyleSheet(c == 65280 ? QStringLiteral("background-color: rgb(0, 255, 0);")
                                    : QStringLiteral("background-color: rgb(64, 64, 64);"));
    });
    std::printf("heap per themed button: %.0f bytes, with a style sheet %.0f\n", themed, sheet);
    EXPECT_LT(themed, 2000.0) << "bytes of heap per themed button";
    EXPECT_LT(themed, sheet / 2) << "bytes of heap per themed button, with a style sheet " << sheet;
}

// A button without a list holds no more than a push button: most of the desk's buttons
// never drop one down, and a list made up front cost each of them a menu.
TEST(ButtonPlus, AButtonWithoutAListHoldsNoList)
{
    QUILL_SKIP_MEMORY_FIGURES_UNDER_SANITIZER();
    constexpr int kButtons = 200;
    QWidget window;
    const auto perButton = [](auto make) {
        std::vector<QPushButton *> buttons;
        const double before = heapInUse();
        for (int i = 0; i < kButtons; ++i)
            buttons.push_back(make());
        const double held = (heapInUse() - before) / kButtons;
        for (QPushButton *b : buttons)
            delete b;
        return held;
    };
    delete new ButtonPlus(QStringLiteral("GO"), &window);
    const double plain = perButton([&window] { return new QPushButton(QStringLiteral("GO"), &window); });
    const double plus = perButton([&window] { return new ButtonPlus(QStringLiteral("GO"), &window); });
    auto *b = new ButtonPlus(QStringLiteral("GO"), &window);
    EXPECT_EQ(b->menu(), nullptr);
    EXPECT_LT(plus - plain, 150.0) << "bytes of heap per button over a push button's " << plain;
    std::printf("heap per button: %.0f bytes, a push button %.0f\n", plus, plain);
}
