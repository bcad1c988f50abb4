#include "platform/WidgetColours.h"
#include "ThemeShots.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace quill::test;

struct LabelCase {
    const char *sheet; // what the caption had
    QColor text, back;
    bool boxed; // a sequence box of the group strips: centred, wrapped, filled
};

// The desk's coloured captions (the shape window's titles, the XY pad's readouts, the group
// strips' sequence boxes) look as they did under their style sheets, enabled or not, on
// their own and under a window's sheet.
TEST(WidgetColours, AColouredCaptionLooksAsItsStyleSheetDid)
{
    const LabelCase cases[] = {
        {"color: rgb(255, 255, 128)", QColor(255, 255, 128), QColor(), false},
        {"color: white; background: transparent;", Qt::white, QColor(), false},
        {"color: white; background: black;", Qt::white, Qt::black, false},
        {"background-color: #404040; color: #ffffff; border: none;", Qt::white, QColor(0x40, 0x40, 0x40),
            true},
        {"background-color: #0000ff; color: #ffffff; border: none;", Qt::white, QColor(0, 0, 255), true},
    };
    for (const bool windowSheet : {false, true})
        for (const LabelCase &c : cases) {
            SCOPED_TRACE(std::string(c.sheet) + (windowSheet ? " under a sheet" : ""));
            auto window = darkWindow(QSize(300, 200));
            if (windowSheet)
                window->setStyleSheet(QStringLiteral("QLabel { font-style: italic; }"));
            auto *coloured = new QLabel(QStringLiteral("Move over Fixture and more"), window.get());
            auto *sheet = new QLabel(coloured->text(), window.get());
            QFont bold(QStringLiteral("Arial"));
            bold.setPointSizeF(9.75);
            bold.setBold(true);
            for (QLabel *l : {coloured, sheet}) {
                l->setFont(bold);
                l->setAlignment(Qt::AlignCenter);
                l->setWordWrap(c.boxed);
                l->setAutoFillBackground(c.boxed);
            }
            coloured->setGeometry(10, 10, 110, 60);
            sheet->setGeometry(10, 100, 110, 60);
            quill::setLabelColours(coloured, c.text, c.back);
            sheet->setStyleSheet(QLatin1String(c.sheet));
            window->show();
            EXPECT_EQ(coloured->styleSheet().isEmpty(), !windowSheet);
            EXPECT_EQ(shown(window.get(), coloured), shown(window.get(), sheet));
            coloured->setEnabled(false);
            sheet->setEnabled(false);
            EXPECT_EQ(shown(window.get(), coloured), shown(window.get(), sheet));
        }
}

// The desk's colour buttons (the top bar's modes, views and blackout) look as they did
// under their style sheets, on their own and under a window's sheet.
TEST(ButtonColours, AColouredButtonLooksAsItsStyleSheetDid)
{
    struct Case {
        QColor back, text;
    };
    const Case cases[] = {{QColor(0, 128, 128), Qt::white}, {QColor(255, 255, 255), Qt::black},
        {QColor(0, 0, 0), Qt::white}, {QColor(255, 128, 0), Qt::black}};
    for (const bool windowSheet : {false, true})
        for (const Case &c : cases) {
            SCOPED_TRACE(c.back.name().toStdString() + (windowSheet ? " under a sheet" : ""));
            auto window = darkWindow(QSize(300, 200));
            if (windowSheet)
                window->setStyleSheet(QStringLiteral("QPushButton { border: 2px solid red; }"));
            auto *coloured = new QPushButton(QStringLiteral("Programming Mode"), window.get());
            auto *sheet = new QPushButton(QStringLiteral("Programming Mode"), window.get());
            coloured->setGeometry(10, 10, 200, 40);
            sheet->setGeometry(10, 70, 200, 40);
            quill::setButtonColours(coloured, c.back, c.text);
            sheet->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; }")
                                     .arg(rgb(c.back), c.text == Qt::white ? "white" : "black"));
            window->show();
            EXPECT_EQ(coloured->styleSheet().isEmpty(), !windowSheet);
            for (const ButtonState &s : kButtonStates) {
                SCOPED_TRACE(s.name);
                setState(coloured, s);
                setState(sheet, s);
                EXPECT_EQ(shown(window.get(), coloured), shown(window.get(), sheet));
            }
        }
}

} // namespace
