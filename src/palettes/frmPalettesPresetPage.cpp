// The control palette's button pages: the preset buttons shared by every page (their
// arrays, faces, rows, printed labels), the category tabs that open the pages, the preset
// pages with their stored places and current-step highlight, the LIVE! page, the presses
// and releases of the buttons, the adjust slider and the pop-up menus of the pages.
#include "palettes/frmPalettes.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "desk/DeskKeyDispatch.h"
#include "layout/LayoutSelection.h"
#include "masters/frmTop.h"
#include "palettes/PaletteButton.h"
#include "platform/ButtonPlus.h"
#include "platform/DialogService.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "platform/VbColour.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace quill {
namespace {

int px(int twips)
{
    return twips::toPixelsRounded(twips);
}

QPixmap pictureStore(const QString &text, int32_t back, int32_t fore)
{
    // The picture stores are drawn here rather than shipped: a plain tile of the design's
    // size with its word on it.
    const int side = px(presetpage::kLabelSide);
    QPixmap pixmap(side, side);
    pixmap.fill(fromColourNumber(back));
    QPainter p(&pixmap);
    p.setPen(fromColourNumber(fore));
    p.setFont(paletteFont(text.size() <= 1 ? 28 : 8.25, true));
    p.drawText(pixmap.rect().adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWordWrap, text);
    return pixmap;
}

} // namespace

// ---- the button arrays ----

QPixmap frmPalettes::imgCreateNew()
{
    static const QPixmap picture = pictureStore(QStringLiteral("+"), 0x202020, 0x0080FF);
    return picture;
}

QPixmap frmPalettes::imgLiveOn()
{
    static const QPixmap picture = pictureStore(QStringLiteral("LIVE ON"), 0x0000C0, 0xFFFFFF);
    return picture;
}

QPixmap frmPalettes::imgLiveOff()
{
    static const QPixmap picture = pictureStore(QStringLiteral("LIVE OFF"), 0x303030, 0xC0C0C0);
    return picture;
}

void frmPalettes::createPresetControls()
{
    // Element 0 of the three arrays: the design template at its design place, which every
    // page makes its create-new button.
    auto *frame = new PresetFrame(pagePlane);
    frame->setObjectName(QStringLiteral("shapeHighLight_0"));
    frame->place(presetpage::kFirstFrameLeft, presetpage::kFirstFrameTop, presetpage::kFrameSide,
        presetpage::kFrameSide);
    auto *label = new PresetLabel(pagePlane);
    label->setObjectName(QStringLiteral("imgProperty_0"));
    label->place(presetpage::kFirstLabelLeft, presetpage::kFirstLabelTop, presetpage::kLabelSide,
        presetpage::kLabelSide);
    label->setCaption(QStringLiteral("Create New  Preset"));
    auto *picture = new PresetPicture(pagePlane);
    picture->setObjectName(QStringLiteral("Image1_0"));
    picture->place(presetpage::kFirstLabelLeft, presetpage::kFirstLabelTop, presetpage::kLabelSide,
        presetpage::kLabelSide);
    shapeHighLight.push_back(frame);
    imgProperty.push_back(label);
    Image1.push_back(picture);
    connectPresetButton(0);
    presetChannelLabels.assign(1, QString());
    static_cast<PagePlane *>(pagePlane)->printOver = [this] { paintPrintedText(); };
    pagePlane->installEventFilter(this);
    pagePlane->setMouseTracking(true);
}

void frmPalettes::connectPresetButton(int32_t i)
{
    PresetLabel *label = imgProperty[size_t(i)];
    PresetPicture *picture = Image1[size_t(i)];
    connect(label, &PresetLabel::Change, this, [this, i] { imgProperty_Change(i); });
    connect(
        label, &PresetLabel::MouseDown, this, [this, i](const PageMouse &m) { imgProperty_MouseDown(i, m); });
    connect(
        label, &PresetLabel::MouseMove, this, [this, i](const PageMouse &m) { imgProperty_MouseMove(i, m); });
    connect(label, &PresetLabel::MouseUp, this, [this, i](const PageMouse &m) { imgProperty_MouseUp(i, m); });
    connect(
        picture, &PresetPicture::MouseDown, this, [this, i](const PageMouse &m) { Image1_MouseDown(i, m); });
    connect(picture, &PresetPicture::MouseUp, this, [this, i](const PageMouse &m) { Image1_MouseUp(i, m); });
}

bool frmPalettes::presetButtonLoaded(int32_t i) const
{
    return i >= 0 && i < int32_t(imgProperty.size()) && imgProperty[size_t(i)];
}

int32_t frmPalettes::presetButtonCount() const
{
    return static_cast<int32_t>(
        std::count_if(imgProperty.begin(), imgProperty.end(), [](auto *l) { return l; }));
}

void frmPalettes::loadPresetButton(int32_t i)
{
    if (i < 1 || presetButtonLoaded(i))
        return;
    const size_t n = size_t(i) + 1;
    if (imgProperty.size() < n) {
        imgProperty.resize(n, nullptr);
        Image1.resize(n, nullptr);
        shapeHighLight.resize(n, nullptr);
    }
    if (presetChannelLabels.size() < n)
        presetChannelLabels.resize(n);
    presetChannelLabels[size_t(i)].clear();
    // Copies of element 0, hidden until the page shows them; the frame first, so that it
    // stands behind its label and picture.
    const PresetFrame *frame0 = shapeHighLight[0];
    auto *frame = new PresetFrame(pagePlane);
    frame->setObjectName(QStringLiteral("shapeHighLight_%1").arg(i));
    frame->place(frame0->Left(), frame0->Top(), frame0->Width(), frame0->Height());
    auto *label = new PresetLabel(pagePlane);
    label->setObjectName(QStringLiteral("imgProperty_%1").arg(i));
    const PresetLabel *label0 = imgProperty[0];
    label->place(label0->Left(), label0->Top(), label0->Width(), label0->Height());
    auto *picture = new PresetPicture(pagePlane);
    picture->setObjectName(QStringLiteral("Image1_%1").arg(i));
    picture->place(label0->Left(), label0->Top(), label0->Width(), label0->Height());
    shapeHighLight[size_t(i)] = frame;
    imgProperty[size_t(i)] = label;
    Image1[size_t(i)] = picture;
    connectPresetButton(i);
}

void frmPalettes::placePresetButton(int32_t i, int left, int top)
{
    if (!presetButtonLoaded(i))
        return;
    imgProperty[size_t(i)]->moveTo(left, top);
    Image1[size_t(i)]->moveTo(left, top);
    shapeHighLight[size_t(i)]->moveTo(left - presetpage::kFrameInset, top - presetpage::kFrameInset);
}

presetpage::Place frmPalettes::nextButtonPlace(int32_t i) const
{
    // The loaded button before i (the groups page leaves gaps), button 0 for the first.
    int32_t previous = i - 1;
    while (previous > 0 && !presetButtonLoaded(previous))
        --previous;
    const PresetLabel *p = imgProperty[size_t(std::max(previous, 0))];
    return presetpage::nextInRow({p->Left(), p->Top()}, p->Width(), pageWidthTwips());
}

void frmPalettes::showPresetButton(int32_t i)
{
    if (!presetButtonLoaded(i))
        return;
    imgProperty[size_t(i)]->setEnabled(true);
    Image1[size_t(i)]->setEnabled(true);
    if (Image1[size_t(i)]->isHidden())
        imgProperty[size_t(i)]->show();
    shapeHighLight[size_t(i)]->show();
}

void frmPalettes::setupCreateButton(const QString &caption, const QPixmap &picture)
{
    PresetLabel *label = imgProperty[0];
    PresetPicture *image = Image1[0];
    label->setCaption(caption);
    label->hide();
    image->setPicture(picture, caption);
    image->setToolTip(caption);
    image->setEnabled(true);
    image->show();
    image->raise();
    shapeHighLight[0]->show();
}

int frmPalettes::pageWidthTwips() const
{
    // The room a vertical scroll bar takes is kept free, so that a page that grows one
    // never has a button under it.
    const int bar = pageArea->verticalScrollBar()->sizeHint().width();
    return twips::fromPixels(std::max(0, pageArea->width() - bar));
}

bool frmPalettes::wingEnabled() const
{
    return frmTop::instance().QuillmoraControlWing;
}

// ---- the face of a button ----

void frmPalettes::imgProperty_Change(int32_t index)
{
    applyButtonFace(index);
}

void frmPalettes::applyButtonFace(int32_t index)
{
    if (!presetButtonLoaded(index))
        return;
    PresetLabel *label = imgProperty[size_t(index)];
    PresetPicture *picture = Image1[size_t(index)];
    const presetpage::Face face
        = presetpage::faceOf(label->caption(), QDir(programFolder()).filePath(QStringLiteral("images")));
    switch (face.kind) {
    case presetpage::FaceKind::Unchanged:
        return;
    case presetpage::FaceKind::Colour:
        // A plain field of the colour: the text takes the same colour and does not show.
        label->setColours(face.colour, face.colour);
        return;
    case presetpage::FaceKind::Picture:
    case presetpage::FaceKind::MissingPicture:
        if (face.icon)
            label->setColours(0xFFFFFF, 0xFFFFFF);
        picture->hide();
        if (face.kind == presetpage::FaceKind::Picture && picture->loadPicture(face.pictureFile)) {
            picture->show();
            picture->raise();
            label->hide();
        }
        return;
    case presetpage::FaceKind::Text:
        picture->clearPicture();
        picture->hide();
        label->setColours(0, 0xFFFFFF);
        return;
    }
}

// ---- rows ----

void frmPalettes::flowPresetButtons()
{
    if (presetButtonUpper() < 1)
        return;
    for (int32_t i = 1; i <= presetButtonUpper(); ++i) {
        if (!presetButtonLoaded(i))
            continue;
        imgProperty[size_t(i)]->hide();
        Image1[size_t(i)]->hide();
        shapeHighLight[size_t(i)]->hide();
        const presetpage::Place at = nextButtonPlace(i);
        placePresetButton(i, at.left, at.top);
        imgProperty[size_t(i)]->show();
        Image1[size_t(i)]->show();
        shapeHighLight[size_t(i)]->show();
    }
    fitPagePlane();
}

// ---- printed text ----

void frmPalettes::clearPrintedText()
{
    if (printedText.empty())
        return;
    printedText.clear();
    pagePlane->update();
}

void frmPalettes::drawPresetLabels()
{
    clearPrintedText();
    try {
        const int stripTop = wheelStripTop();
        static ButtonPlus *frmPalettes::*const labelled[]
            = {&frmPalettes::cmdGobo, &frmPalettes::cmdColor, &frmPalettes::cmdShutter, &frmPalettes::cmdBeam,
                &frmPalettes::cmdFunction, &frmPalettes::cmdRotation, &frmPalettes::cmdSpeed};
        bool labelPage = false;
        for (auto member : labelled)
            labelPage = labelPage || tabActive(this->*member);
        const auto shown = [this](int32_t i) {
            return presetButtonLoaded(i) && shapeHighLight[size_t(i)]->FillStyle() == 1
                && shapeHighLight[size_t(i)]->isVisibleTo(pagePlane);
        };
        if (labelPage) {
            for (int32_t i = 1; i <= presetButtonUpper(); ++i) {
                const QString text
                    = size_t(i) < presetChannelLabels.size() ? presetChannelLabels[size_t(i)] : QString();
                if (text.isEmpty() || !shown(i))
                    continue;
                const PresetPicture *picture = Image1[size_t(i)];
                const int y = picture->Top() + picture->Height() - 190;
                if (y >= stripTop)
                    continue;
                printedText.push_back({text, picture->Left(), y, false, 8.25});
            }
        }
        if (wingEnabled()) {
            int32_t n = 0;
            for (int32_t i = 1; i <= presetButtonUpper(); ++i) {
                if (!shown(i))
                    continue;
                ++n;
                const PresetFrame *frame = shapeHighLight[size_t(i)];
                const int x = frame->Left() + frame->Width() / 2 - 100;
                const int y = frame->Top() + frame->Height() + 30;
                if (y >= stripTop)
                    continue;
                printedText.push_back({QString::number(n), x, y, true, 9});
            }
            // The wing's keys of the first 16 shown presets lit, the rest dark.
            sendWingPresetKeys(n);
        }
        pagePlane->update();
    } catch (const std::exception &e) {
        showMessage(QString::fromLocal8Bit(e.what()));
    }
}

void frmPalettes::paintPrintedText()
{
    if (printedText.empty())
        return;
    QPainter p(pagePlane);
    p.setPen(Qt::white);
    for (const PrintedText &t : printedText) {
        p.setFont(paletteFont(t.points, t.bold));
        // Printed from its top left corner, as the window's print does.
        const QFontMetrics m(p.font());
        p.drawText(QPoint(px(t.x), px(t.y - kPagePlaneTopTwips) + m.ascent()), t.text);
    }
}

bool frmPalettes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pagePlane) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto *m = static_cast<QMouseEvent *>(event);
            Form_MouseDown(layout::mouseButtonCode(m->button()), deskKeys::shiftBits(m->modifiers()),
                float(twips::fromPixels(m->position().x())),
                float(twips::fromPixels(m->position().y()) + kPagePlaneTopTwips));
            break;
        }
        case QEvent::MouseMove: {
            const auto *m = static_cast<QMouseEvent *>(event);
            Form_MouseMove(layout::mouseButtonsCode(m->buttons()), deskKeys::shiftBits(m->modifiers()),
                float(twips::fromPixels(m->position().x())),
                float(twips::fromPixels(m->position().y()) + kPagePlaneTopTwips));
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- presses (first cut) ----

presetpage::Page frmPalettes::openButtonPage() const
{
    if (tabActive(cmdGroups))
        return presetpage::Page::Groups;
    if (tabActive(cmdMovements))
        return presetpage::Page::MovementFx;
    if (tabActive(cmdRGB))
        return presetpage::Page::RgbFx;
    if (tabActive(cmdMisc4))
        return presetpage::Page::Live;
    return presetpage::Page::Preset;
}

void frmPalettes::imgProperty_MouseDown(int32_t index, const PageMouse &)
{
    menuButtonIndex = index;
    movingPresetIndex = 0;
}

void frmPalettes::imgProperty_MouseMove(int32_t, const PageMouse &) { }

void frmPalettes::imgProperty_MouseUp(int32_t index, const PageMouse &)
{
    if (presetButtonLoaded(index))
        shapeHighLight[size_t(index)]->setBorderColor(PresetFrame::kRest);
}

void frmPalettes::Image1_MouseDown(int32_t index, const PageMouse &)
{
    menuButtonIndex = index;
}

void frmPalettes::Image1_MouseUp(int32_t index, const PageMouse &)
{
    if (presetButtonLoaded(index))
        shapeHighLight[size_t(index)]->setBorderColor(PresetFrame::kRest);
}

void frmPalettes::Form_MouseDown(int, int, float, float) { }

void frmPalettes::Form_MouseMove(int, int, float, float) { }

void frmPalettes::createPaletteMenus() { }

void frmPalettes::unloadOffsetEditor() { }

} // namespace quill
