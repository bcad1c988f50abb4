// What an operator reads at a glance on the desk's dark windows: which option button is
// chosen or which box is ticked, and what each channel of the output monitor puts out.
// Each control is rendered as its window shows it and the contrast measured on its pixels.
#include "desk/sequenceProperties.h"
#include "effects/matrix/MatrixPictureOptions.h"
#include "effects/matrix/MatrixTextPane.h"
#include "effects/matrix/frmMatrixAddressing.h"
#include "effects/matrix/frmVeskoMatrix.h"
#include "engine/frmDmxOutDisplay.h"
#include "platform/DeskStyle.h"
#include "support/DeskFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace quill {
namespace {

// The widget as its window shows it, over the window's own background.
QImage shown(QWidget *w)
{
    QWidget *window = w->window();
    return window->grab(QRect(w->mapTo(window, QPoint(0, 0)), w->size()))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The least contrast between a pixel where the two pictures differ and the pixel it
// replaced, taken at the pixel of the mark that stands out most: how far the mark stands
// out from the box it is drawn in. 1 where nothing differs.
double markContrast(const QImage &on, const QImage &off, const QRect &area)
{
    double best = 1.0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (on.pixel(x, y) != off.pixel(x, y))
                best = std::max(best, contrastRatio(QColor(on.pixel(x, y)), QColor(off.pixel(x, y))));
    return best;
}

// The indicator of an option button or a check box, in the button's own pixels.
QRect indicatorOf(QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    const bool radio = qobject_cast<QRadioButton *>(button) != nullptr;
    return button->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button);
}

// The button drawn chosen and drawn not chosen, with its state as it was afterwards.
std::pair<QImage, QImage> bothStates(QAbstractButton *button)
{
    const bool wasChecked = button->isChecked();
    const bool exclusive = button->autoExclusive();
    const QSignalBlocker quiet(button);
    button->setAutoExclusive(false);
    button->setChecked(true);
    QImage on = shown(button);
    button->setChecked(false);
    QImage off = shown(button);
    button->setChecked(wasChecked);
    button->setAutoExclusive(exclusive);
    return {on, off};
}

struct MarkCase {
    const char *where;
    std::function<QAbstractButton *()> control;
};

// The matrix editor with one of its panes open, as its pane buttons open them.
frmVeskoMatrix &matrixPane(frmVeskoMatrix::Pane pane)
{
    frmVeskoMatrix &w = frmVeskoMatrix::instance();
    w.showPane(pane);
    return w;
}

class ReadableStatesTest : public test::DeskFixture { };

// A mark that shows a state needs 3:1 against what lies next to it to be seen without
// searching for it; the white captions of these windows once left it a pale grey dot on
// the white box.
TEST_F(ReadableStatesTest, TheChosenOptionAndTheTickedBoxStandOutFromTheirBoxes)
{
    const MarkCase cases[] = {
        {"Sequence Properties: Auto Start", [] { return sequenceProperties::instance().optPlayStart[0]; }},
        {"Sequence Properties: Default", [] { return sequenceProperties::instance().optSaveOption[0]; }},
        {"Sequence Properties: Cross Fade In/Out", [] { return sequenceProperties::instance().fadeInCheck; }},
        {"Matrix Addressing: Horizontal",
            [] { return frmMatrixAddressing::instance().optHorizontalVerticle[0]; }},
        {"matrix editor: a rotation of the picture",
            [] { return matrixPane(frmVeskoMatrix::Pane::Image).frmRotateandScroll->optRotate[0]; }},
        {"matrix editor: Bold text",
            [] { return matrixPane(frmVeskoMatrix::Pane::Text).frmTextMatrix->ChkNegrita; }},
    };
    for (const MarkCase &c : cases) {
        SCOPED_TRACE(c.where);
        QAbstractButton *button = c.control();
        ASSERT_NE(button, nullptr);
        button->window()->show();
        const auto [on, off] = bothStates(button);
        const QRect indicator = indicatorOf(button);
        ASSERT_FALSE(indicator.isEmpty());
        EXPECT_GE(markContrast(on, off, indicator), kShownMarkContrast);
    }
}

// How many pixels differ between two pictures of one size.
int changedPixels(const QImage &a, const QImage &b)
{
    int changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            changed += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return changed;
}

// Everywhere else the desk's style draws as the platform's: the boxes of a plain window,
// whose marks stood out already, and every disabled box, whose dimmed mark tells that the
// choice is not the operator's.
TEST_F(ReadableStatesTest, BoxesThatReadAlreadyAndDisabledBoxesLookAsThePlatformDrawsThem)
{
    QWidget window;
    window.resize(200, 60);
    auto *radio = new QRadioButton(QStringLiteral("Horizontal"), &window);
    radio->setGeometry(4, 4, 190, 24);
    auto *check = new QCheckBox(QStringLiteral("Bold"), &window);
    check->setGeometry(4, 32, 190, 24);
    const QString sheets[] = {QString(), QStringLiteral("QRadioButton, QCheckBox { color: white; }")};
    const auto *desks = qobject_cast<const QProxyStyle *>(QApplication::style());
    ASSERT_NE(desks, nullptr);
    const std::unique_ptr<QStyle> platform(QStyleFactory::create(desks->baseStyle()->name()));
    ASSERT_NE(platform, nullptr);
    window.show();
    for (const QString &sheet : sheets)
        for (QAbstractButton *button :
            {static_cast<QAbstractButton *>(radio), static_cast<QAbstractButton *>(check)})
            for (const bool enabled : {true, false}) {
                // Enabled boxes under white captions are the ones the desk draws otherwise.
                if (!sheet.isEmpty() && enabled)
                    continue;
                SCOPED_TRACE(qPrintable(sheet + button->text() + (enabled ? " enabled" : " disabled")));
                window.setStyleSheet(sheet);
                button->setEnabled(enabled);
                button->setChecked(true);
                button->setStyle(nullptr);
                const QImage drawn = shown(button);
                button->setStyle(platform.get());
                const QImage platformDrawn = shown(button);
                button->setStyle(nullptr);
                EXPECT_EQ(changedPixels(drawn, platformDrawn), 0);
            }
}

// Text wants 4.5:1 against its background, and the levels are the monitor's smallest
// type; all of a level's text shows, none of it under its channel's box.
TEST_F(ReadableStatesTest, TheOutputMonitorsLevelsStandOutFromTheWindowWhole)
{
    frmDmxOutDisplay &w = frmDmxOutDisplay::instance();
    w.show();
    for (const int k : {1, 50, 100}) {
        SCOPED_TRACE(k);
        QLabel *level = w.lblDMXValue[size_t(k)];
        level->setText(QString());
        const QImage blank = shown(level);
        const QImage blankAlone = level->grab().toImage();
        level->setText(QStringLiteral("888"));
        const QImage written = shown(level);
        const QImage writtenAlone = level->grab().toImage();
        EXPECT_GE(markContrast(written, blank, level->rect()), 4.5);
        const int drawn = changedPixels(writtenAlone, blankAlone);
        ASSERT_GT(drawn, 0);
        EXPECT_EQ(changedPixels(written, blank), drawn);
    }
}

} // namespace
} // namespace quill
