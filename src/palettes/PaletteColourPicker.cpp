// The control palette's colour picker on the Color page: its four pictures and the mode
// button that cycles them, the colour under the pointer applied to the selected fixtures,
// the live playback named after the colour at the release, and the colour dialog.
#include "palettes/PaletteColourPicker.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "engine/frmPlayBackManager.h"
#include "palettes/ColourPickerPictures.h"
#include "palettes/PaletteButton.h"
#include "palettes/PalettePresetButtons.h"
#include "palettes/PictureBox.h"
#include "palettes/PresetButtonControls.h"
#include "palettes/frmPalettes.h"
#include "platform/ButtonPlus.h"
#include "platform/VbColour.h"
#include "platform/model/DialogService.h"
#include "platform/model/Twips.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QCheckBox>
#include <QPainter>
#include <cmath>
#include <exception>

namespace quill {
namespace {

int px(int twips)
{
    return twips::toPixelsRounded(twips);
}

constexpr int kMarkerPixels = 7;
constexpr int kCheckBoxTwips = 195;

} // namespace

PaletteColourPicker::PaletteColourPicker(frmPalettes &palette)
    : QObject(&palette)
    , w_(palette)
{
    pctColorPalette = new PictureBox(w_.pagePlane);
    pctColorPalette->setObjectName(QStringLiteral("pctColorPalette"));
    pctColorPalette->setCursor(Qt::CrossCursor);
    pctColorPalette->hide();
    connect(pctColorPalette, &PictureBox::MouseDown, this,
        [this](int b, int s, double x, double y) { pctColorPalette_MouseDown(b, s, x, y); });
    connect(pctColorPalette, &PictureBox::MouseMove, this,
        [this](int b, int s, double x, double y) { pctColorPalette_MouseMove(b, s, x, y); });
    connect(pctColorPalette, &PictureBox::MouseUp, this,
        [this](int b, int s, double x, double y) { pctColorPalette_MouseUp(b, s, x, y); });
    connect(pctColorPalette, &PictureBox::DblClick, this, [this] { pctColorPalette_DblClick(); });

    chkAdustWhite = new QCheckBox(pctColorPalette);
    chkAdustWhite->setObjectName(QStringLiteral("chkAdustWhite"));
    chkAdustWhite->setToolTip(QStringLiteral("Use White/Amber In Color Mix"));
    chkAdustWhite->setFocusPolicy(Qt::NoFocus);
    chkAdustWhite->setGeometry(0, 0, px(kCheckBoxTwips), px(kCheckBoxTwips));

    // The picked point: a small hollow square the pointer passes through.
    Shape1 = new QWidget(pctColorPalette);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Shape1->resize(kMarkerPixels, kMarkerPixels);
    Shape1->setStyleSheet(QStringLiteral("border: 1px solid white; background: transparent;"));
    // Shown from the first pick on.
    Shape1->hide();

    btnChangeColorMode = makePaletteButton(w_.pagePlane, QStringLiteral("btnChangeColorMode"),
        QStringLiteral("Normal"), 8.25, true, frmPalettes::kTabColour);
    QPalette p = btnChangeColorMode->palette();
    p.setColor(QPalette::ButtonText, Qt::white);
    btnChangeColorMode->setPalette(p);
    btnChangeColorMode->hide();
    connect(btnChangeColorMode, &QPushButton::clicked, this, &PaletteColourPicker::btnChangeColorMode_Click);
}

void PaletteColourPicker::hideColorPicker()
{
    if (pctColorPalette)
        pctColorPalette->hide();
    if (btnChangeColorMode)
        btnChangeColorMode->hide();
}

void PaletteColourPicker::drawColorPicker()
{
    if (!w_.tabActive(w_.cmdColor)) {
        btnChangeColorMode->hide();
        return;
    }
    // The picture: the window's width less 2500 twips, the create-new label's height and
    // 100 more; the box a little larger, just right of that label.
    // The label's design place while the page has not placed it.
    QRect label(203, 1065, 750, 750);
    if (!w_.presetButtons->imgProperty.empty() && w_.presetButtons->imgProperty[0])
        label = QRect(w_.presetButtons->imgProperty[0]->Left(), w_.presetButtons->imgProperty[0]->Top(),
            w_.presetButtons->imgProperty[0]->Width(), w_.presetButtons->imgProperty[0]->Height());
    const int pictureWidth = std::max(15, twips::fromPixels(w_.width()) - 2500);
    const int pictureHeight = label.height() + 100;
    const int top = label.top() - 50;
    const int left = label.left() + label.width() + 100;
    const int boxWidth = pictureWidth + 10;
    const int boxHeight = pictureHeight + 30;
    // The page plane stands under the tabs.
    pctColorPalette->move(px(left), px(top - w_.kPageTopTwips));
    const QSize box(px(boxWidth), px(boxHeight));
    QImage surface(box, QImage::Format_RGB32);
    surface.fill(Qt::black);
    {
        QPainter painter(&surface);
        const QSize shown(pictureWidth / twips::kPerPixel, pictureHeight / twips::kPerPixel);
        painter.drawImage(0, 0, colourpicker::picture(colorPickerMode, shown));
    }
    pctColorPalette->setPicture(surface);
    pctColorPalette->show();
    btnChangeColorMode->setGeometry(
        px(left + boxWidth + 100), px(top - w_.kPageTopTwips), px(800), std::max(1, px(boxHeight)));
    btnChangeColorMode->setText(colourpicker::modeCaption(colorPickerMode));
    btnChangeColorMode->show();
    w_.fitPagePlane();
}

void PaletteColourPicker::btnChangeColorMode_Click()
{
    colorPickerMode = colourpicker::nextMode(colorPickerMode);
    btnChangeColorMode->setText(colourpicker::modeCaption(colorPickerMode));
    drawColorPicker();
}

int32_t PaletteColourPicker::colourAt(int x, int y) const
{
    return pctColorPalette ? pctColorPalette->point(x, y) : -1;
}

void PaletteColourPicker::CheckColor(double &x, double &y)
{
    if (!pctColorPalette)
        return;
    try {
        // Kept inside the picture, 3 pixels short of its right and bottom edges.
        const double right = pctColorPalette->width() - 3;
        const double bottom = pctColorPalette->height() - 3;
        if (x < 1)
            x = 0;
        if (y < 1)
            y = 0;
        if (x > right)
            x = right;
        if (y > bottom)
            y = bottom;
        const int32_t colour = colourAt(static_cast<int>(x), static_cast<int>(y));
        Shape1->move(static_cast<int>(x) - Shape1->width() / 2, static_cast<int>(y) - Shape1->height() / 2);
        Shape1->show();
        if (colour < 0)
            return;
        applyColour(colour, chkAdustWhite->isChecked());
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("error changing Color:") + QString::fromUtf8(e.what()));
    }
}

void PaletteColourPicker::pctColorPalette_MouseDown(int32_t button, int32_t, double x, double y)
{
    if (button == 1)
        CheckColor(x, y);
}

void PaletteColourPicker::pctColorPalette_MouseMove(int32_t button, int32_t, double x, double y)
{
    if (button == 1)
        CheckColor(x, y);
}

void PaletteColourPicker::pctColorPalette_MouseUp(int32_t, int32_t, double x, double y)
{
    // Black, or a point off the picture, names nothing.
    const int32_t colour
        = colourAt(static_cast<int>(basic::roundHalfEven(x)), static_cast<int>(basic::roundHalfEven(y)));
    if (colour <= 0)
        return;
    int32_t playback = desk().currentPlayback;
    frmPlayBackManager::instance().setPlaybackAlias(
        QString::number(colour), playback, QStringLiteral("color"));
}

void PaletteColourPicker::pctColorPalette_DblClick()
{
    const QPoint marker = Shape1 ? Shape1->geometry().center() : QPoint();
    const int32_t initial = std::max(0, colourAt(marker.x(), marker.y()));
    // A cancelled dialog applies nothing.
    const std::optional<int32_t> chosen = dialogs().chooseColor(initial);
    if (!chosen)
        return;
    applyColour(*chosen & 0xFFFFFF, false);
}

void PaletteColourPicker::applyColour(int32_t colour, bool whiteAmber)
{
    // A preset named by a colour number is that colour, mixed into the selected colour
    // mixers.
    QString name = QString::number(colour);
    int32_t noOverride = -1;
    bool addWhiteAmber = whiteAmber;
    w_.myPaletteCls().executePreset(name, noOverride, addWhiteAmber);
}

} // namespace quill
