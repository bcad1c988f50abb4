// The control palette's preset buttons, shared by every page: their arrays, faces, rows,
// printed labels, and the presses and releases that act by the open page.
#include "palettes/PalettePresetButtons.h"

#include "palettes/PaletteWheelStrip.h"
#include "palettes/frmPalettes.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskSelection.h"
#include "core/DeskState.h"
#include "core/Notices.h"
#include "core/PathHelper.h"
#include "core/RecordCodec.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "desk/DeskKeyDispatch.h"
#include "effects/matrix/frmVeskoMatrix.h"
#include "effects/shapes/ShapeGeneratorWin.h"
#include "engine/frmPlayBackManager.h"
#include "layout/LayoutSelection.h"
#include "layout/fixture.h"
#include "layout/frmFixtureList.h"
#include "masters/frmTop.h"
#include "palettes/PaletteAdjustSlider.h"
#include "palettes/PaletteButton.h"
#include "palettes/PaletteCategoryPage.h"
#include "palettes/PaletteEffectPages.h"
#include "palettes/PaletteMenus.h"
#include "palettes/PalettePresetPage.h"
#include "palettes/PaletteWing.h"
#include "palettes/model/PalettePanel.h"
#include "palettes/model/PresetFile.h"
#include "platform/ButtonPlus.h"
#include "platform/VbColour.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "show/Formontop.h"
#include "show/WindowRegistry.h"

#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>

namespace quill {
namespace {

int px(int twips)
{
    return twips::toPixelsRounded(twips);
}

// The word is drawn inside a margin of 2 pixels on each side and wraps at spaces. A text of one
// character, such as "+", gets 28 points so that it fills the tile; a longer one, such as "LIVE
// OFF", gets 8.25 points.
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

QPixmap PalettePresetButtons::imgCreateNew()
{
    // Drawn on the first call and kept from then on. A QPixmap needs the running GUI application,
    // so this must not become a global built before main starts.
    static const QPixmap picture = pictureStore(QStringLiteral("+"), 0x202020, 0x0080FF);
    return picture;
}

QPixmap PalettePresetButtons::imgLiveOn()
{
    static const QPixmap picture = pictureStore(QStringLiteral("LIVE ON"), 0x0000C0, 0xFFFFFF);
    return picture;
}

QPixmap PalettePresetButtons::imgLiveOff()
{
    static const QPixmap picture = pictureStore(QStringLiteral("LIVE OFF"), 0x303030, 0xC0C0C0);
    return picture;
}

// Button i is spread over three parallel arrays: the frame, the caption label and the picture with
// the same index belong together. Index 0 is made here and stays for the life of the palette; the
// higher ones come from loadPresetButton and go with clearButtons.
PalettePresetButtons::PalettePresetButtons(frmPalettes &palette)
    : QObject(&palette)
    , w_(palette)
{
    // Element 0 of the three arrays: the design template at its design place, which every
    // page makes its create-new button.
    auto *frame = new PresetFrame(w_.pagePlane);
    frame->setObjectName(QStringLiteral("shapeHighLight_0"));
    frame->place(presetpage::kFirstFrameLeft, presetpage::kFirstFrameTop, presetpage::kFrameSide,
        presetpage::kFrameSide);
    auto *label = new PresetLabel(w_.pagePlane);
    label->setObjectName(QStringLiteral("imgProperty_0"));
    label->place(presetpage::kFirstLabelLeft, presetpage::kFirstLabelTop, presetpage::kLabelSide,
        presetpage::kLabelSide);
    // Set before the signals are connected, so this first caption does not run applyButtonFace.
    label->setCaption(QStringLiteral("Create New  Preset"));
    auto *picture = new PresetPicture(w_.pagePlane);
    picture->setObjectName(QStringLiteral("Image1_0"));
    picture->place(presetpage::kFirstLabelLeft, presetpage::kFirstLabelTop, presetpage::kLabelSide,
        presetpage::kLabelSide);
    // The arrays must hold the element before connectPresetButton, which reads the label and the
    // picture back from them by index.
    shapeHighLight.push_back(frame);
    imgProperty.push_back(label);
    Image1.push_back(picture);
    connectPresetButton(0);
    presetChannelLabels.assign(1, QString());
    // paintPrintedText opens a painter on the plane, which Qt allows only while the plane is
    // painting itself, so the text is handed over as a callback instead of being drawn directly.
    static_cast<PagePlane *>(w_.pagePlane)->printOver = [this] { paintPrintedText(); };
    // The palette takes the plane's own presses and moves (eventFilter).
    w_.pagePlane->installEventFilter(&w_);
    // Without tracking, Qt reports moves only while a mouse button is held down.
    w_.pagePlane->setMouseTracking(true);
}

// The lambdas hold the index by value, so a button must keep its index for as long as it lives;
// moving entries within the arrays would send presses to the wrong preset. Call this once per
// button, since a second call would run each handler twice. Passing this object as the context is
// what lets clearButtons cut the connections with one disconnect.
void PalettePresetButtons::connectPresetButton(int32_t i)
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

// True when the index lies in the array and its slot is filled. The arrays can have null gaps, so
// a range check alone is not enough. The label answers for the frame and the picture too, because
// the three are stored together.
bool PalettePresetButtons::presetButtonLoaded(int32_t i) const
{
    return i >= 0 && i < int32_t(imgProperty.size()) && imgProperty[size_t(i)];
}

// Counts filled slots, button 0 included, not the array's length: with buttons 0, 1 and 4 loaded
// the result is 3 although the array has 5 entries.
int32_t PalettePresetButtons::presetButtonCount() const
{
    return static_cast<int32_t>(
        std::count_if(imgProperty.begin(), imgProperty.end(), [](auto *l) { return l; }));
}

// Makes button i unless it exists already; an index below 1 is ignored, because element 0 is the
// template. Indexes may be skipped: loading 4 when only 0 exists grows the arrays to 5 entries and
// leaves 1 to 3 null, which is why other methods ask presetButtonLoaded first. The new button lies
// exactly over button 0 until placePresetButton moves it, and it has no caption yet.
void PalettePresetButtons::loadPresetButton(int32_t i)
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
    // The slot may already exist with a text in it, so it is emptied for the new button.
    presetChannelLabels[size_t(i)].clear();
    // Copies of element 0, hidden until the page shows them; the frame first, so that it
    // stands behind its label and picture.
    const PresetFrame *frame0 = shapeHighLight[0];
    auto *frame = new PresetFrame(w_.pagePlane);
    frame->setObjectName(QStringLiteral("shapeHighLight_%1").arg(i));
    frame->place(frame0->Left(), frame0->Top(), frame0->Width(), frame0->Height());
    auto *label = new PresetLabel(w_.pagePlane);
    label->setObjectName(QStringLiteral("imgProperty_%1").arg(i));
    const PresetLabel *label0 = imgProperty[0];
    label->place(label0->Left(), label0->Top(), label0->Width(), label0->Height());
    auto *picture = new PresetPicture(w_.pagePlane);
    picture->setObjectName(QStringLiteral("Image1_%1").arg(i));
    picture->place(label0->Left(), label0->Top(), label0->Width(), label0->Height());
    shapeHighLight[size_t(i)] = frame;
    imgProperty[size_t(i)] = label;
    Image1[size_t(i)] = picture;
    // Only after the three slots are filled, since the connections are made through the arrays.
    connectPresetButton(i);
}

// The position is that of the label and the picture, in twips. The frame goes kFrameInset further
// left and up, so that it shows as a border around them.
void PalettePresetButtons::placePresetButton(int32_t i, int left, int top)
{
    if (!presetButtonLoaded(i))
        return;
    imgProperty[size_t(i)]->moveTo(left, top);
    Image1[size_t(i)]->moveTo(left, top);
    shapeHighLight[size_t(i)]->moveTo(left - presetpage::kFrameInset, top - presetpage::kFrameInset);
}

// The place follows from where the previous loaded button stands now, so buttons have to be placed
// in rising order. With 3 and 4 missing, button 5 is placed after button 2. The current page width
// goes into the sum, so the same button can land elsewhere after a resize.
presetpage::Place PalettePresetButtons::nextButtonPlace(int32_t i) const
{
    // The loaded button before i (the groups page leaves gaps), button 0 for the first.
    int32_t previous = i - 1;
    while (previous > 0 && !presetButtonLoaded(previous))
        --previous;
    const PresetLabel *p = imgProperty[size_t(std::max(previous, 0))];
    return presetpage::nextInRow({p->Left(), p->Top()}, p->Width(), pageWidthTwips());
}

// The caption is shown only when the picture is hidden, as the two share one place. isHidden looks
// at the widget's own flag, so the choice is the same while the whole palette is closed.
void PalettePresetButtons::showPresetButton(int32_t i)
{
    if (!presetButtonLoaded(i))
        return;
    imgProperty[size_t(i)]->setEnabled(true);
    Image1[size_t(i)]->setEnabled(true);
    if (Image1[size_t(i)]->isHidden())
        imgProperty[size_t(i)]->show();
    shapeHighLight[size_t(i)]->show();
}

// The caption has to come first: changing it can run applyButtonFace, which for a plain text
// clears and hides the picture. Setting and showing the picture afterwards makes it the face that
// stays. The label is hidden but keeps the caption, which the press handlers read.
void PalettePresetButtons::setupCreateButton(const QString &caption, const QPixmap &picture)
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

// Removes every button but number 0. The arrays are cut at once, so presetButtonLoaded is false
// for the old indexes as soon as this returns and the next page can load new buttons under them,
// while the old widgets still wait to be deleted.
void PalettePresetButtons::clearButtons()
{
    // A page is often cleared from a press on one of its own buttons (a menu command, a
    // live playback cleared): the buttons go once that press is over.
    for (size_t i = imgProperty.size(); i-- > 1;) {
        for (QWidget *w : {static_cast<QWidget *>(imgProperty[i]), static_cast<QWidget *>(Image1[i]),
                 static_cast<QWidget *>(shapeHighLight[i])}) {
            if (!w)
                continue;
            w->hide();
            // The old widget lives on until the event loop deletes it. Cut off here, it can no
            // longer send a press or release under an index that a new button may hold by then.
            w->disconnect(this);
            w->deleteLater();
        }
    }
    imgProperty.resize(1);
    Image1.resize(1);
    shapeHighLight.resize(1);
    presetChannelLabels.assign(1, QString());
}

// The lowest edge, in twips, of the frames on show plus 300 twips for the printed numbers, or 0
// when no frame is shown. A lowest frame at top 2000 with height 1000 gives 3300.
int PalettePresetButtons::pageBottomTwips() const
{
    // The page buttons with the numbers printed under them.
    int bottomTwips = 0;
    // isVisibleTo answers as if the plane itself were showing, so the result also holds while the
    // palette is closed.
    for (const PresetFrame *frame : shapeHighLight)
        if (frame && frame->isVisibleTo(w_.pagePlane))
            bottomTwips = std::max(bottomTwips, frame->Top() + frame->Height() + 300);
    return bottomTwips;
}

int PalettePresetButtons::pageWidthTwips() const
{
    // The room a vertical scroll bar takes is kept free, so that a page that grows one
    // never has a button under it.
    const int bar = w_.pageArea->verticalScrollBar()->sizeHint().width();
    // The bar's preferred width is taken off whether or not the bar is showing, so the rows do not
    // break differently when it appears. An area 600 pixels wide with a 16 pixel bar leaves 584.
    // An area narrower than the bar gives 0, not a negative width.
    return twips::fromPixels(std::max(0, w_.pageArea->width() - bar));
}

namespace {

// The top bar when the desk has one; none is made (the step changes of a desk without its
// top bar, as tests run it, ask too).
const frmTop *topBar()
{
    // The window is looked up once and remembered. QPointer turns null when the window is
    // destroyed, so the next call searches again instead of using a dead pointer; while there is
    // no top bar, each call searches.
    static QPointer<frmTop> top;
    if (!top) {
        const QList<QWidget *> found = windowsNamed(QStringLiteral("frmTop"));
        top = found.isEmpty() ? nullptr : qobject_cast<frmTop *>(found.front());
    }
    return top;
}

} // namespace

// Without a top bar the answer is no.
bool PalettePresetButtons::inProgrammingMode() const
{
    const frmTop *top = topBar();
    return top && top->programingMode;
}

bool PalettePresetButtons::wingEnabled() const
{
    const frmTop *top = topBar();
    return top && top->QuillmoraControlWing;
}

// ---- the face of a button ----

void PalettePresetButtons::imgProperty_Change(int32_t index)
{
    applyButtonFace(index);
}

// Lets the caption decide what the button looks like: a field of colour, a picture from the images
// folder, or plain text. The label and the picture lie on the same spot, so each case has to
// settle which of them is seen.
void PalettePresetButtons::applyButtonFace(int32_t index)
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
        // Both colours are the same here, so the caption of an icon cannot be read on its field.
        if (face.icon)
            label->setColours(0xFFFFFF, 0xFFFFFF);
        // Hidden first and shown again only after the file has loaded. A missing or unreadable
        // picture therefore stays hidden and the label is not hidden in its favour.
        picture->hide();
        if (face.kind == presetpage::FaceKind::Picture && picture->loadPicture(face.pictureFile)) {
            picture->show();
            picture->raise();
            label->hide();
        }
        return;
    case presetpage::FaceKind::Text:
        // The old picture is dropped as well as hidden, because flowPresetButtons shows any
        // picture element that still has one and would cover the text again.
        picture->clearPicture();
        picture->hide();
        label->setColours(0, 0xFFFFFF);
        return;
    }
}

// ---- rows ----

void PalettePresetButtons::flowPresetButtons()
{
    if (presetButtonUpper() < 1)
        return;
    for (int32_t i = 1; i <= presetButtonUpper(); ++i) {
        if (!presetButtonLoaded(i))
            continue;
        imgProperty[size_t(i)]->hide();
        Image1[size_t(i)]->hide();
        shapeHighLight[size_t(i)]->hide();
        // Reads the place of the button before this one, which the loop has already moved; this is
        // why it runs upwards from 1. Button 0 is not moved and anchors the first row.
        const presetpage::Place at = nextButtonPlace(i);
        placePresetButton(i, at.left, at.top);
        imgProperty[size_t(i)]->show();
        // A picture element without a picture is not shown, so that the caption under it
        // takes the presses of every mouse button (a group's menu comes from its caption).
        if (Image1[size_t(i)]->hasPicture())
            Image1[size_t(i)]->show();
        shapeHighLight[size_t(i)]->show();
    }
    w_.fitPagePlane();
}

// ---- printed text ----

void PalettePresetButtons::clearPrintedText()
{
    // With nothing printed there is nothing to wipe, so no repaint is asked for.
    if (printedText.empty())
        return;
    printedText.clear();
    w_.pagePlane->update();
}

// Builds the list of printed texts anew from the buttons on show; the drawing itself happens
// later, in paintPrintedText. Two kinds go in: the channel texts on the tabs listed below, and the
// key numbers when the wing is enabled. Call it again after buttons are moved, shown or hidden, as
// the list stores positions and not references to the buttons.
void PalettePresetButtons::drawPresetLabels()
{
    clearPrintedText();
    try {
        const int stripTop = w_.wheelStrip->wheelStripTop();
        static ButtonPlus *frmPalettes::*const labelled[]
            = {&frmPalettes::cmdGobo, &frmPalettes::cmdColor, &frmPalettes::cmdShutter, &frmPalettes::cmdBeam,
                &frmPalettes::cmdFunction, &frmPalettes::cmdRotation, &frmPalettes::cmdSpeed};
        bool labelPage = false;
        for (auto member : labelled)
            labelPage = labelPage || w_.tabActive(w_.*member);
        // A button that is loaded but hidden gets no text and, further down, no wing number
        // either.
        const auto shown = [this](int32_t i) {
            return presetButtonLoaded(i) && shapeHighLight[size_t(i)]->FillStyle() == 1
                && shapeHighLight[size_t(i)]->isVisibleTo(w_.pagePlane);
        };
        if (labelPage) {
            for (int32_t i = 1; i <= presetButtonUpper(); ++i) {
                const QString text
                    = size_t(i) < presetChannelLabels.size() ? presetChannelLabels[size_t(i)] : QString();
                if (text.isEmpty() || !shown(i))
                    continue;
                const PresetPicture *picture = Image1[size_t(i)];
                // The text starts 190 twips above the picture's lower edge: top 1000 and height
                // 900 give 1710.
                const int y = picture->Top() + picture->Height() - 190;
                // Text that would start at or below the top of the wheel strip is left out.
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
                // Numbers follow the buttons on show, not their indexes: if 1, 2 and 5 are shown,
                // they are numbered 1, 2 and 3. The count goes up before the strip check below, so
                // a button whose number is not printed still uses one and is included in the total
                // sent to the wing.
                ++n;
                const PresetFrame *frame = shapeHighLight[size_t(i)];
                // Starts 100 twips left of the frame's middle: left 200 and width 1000 give 600.
                const int x = frame->Left() + frame->Width() / 2 - 100;
                const int y = frame->Top() + frame->Height() + 30;
                if (y >= stripTop)
                    continue;
                printedText.push_back({QString::number(n), x, y, true, 9});
            }
            // The wing's keys of the first 16 shown presets lit, the rest dark.
            w_.wing->sendWingPresetKeys(n);
        }
        // Needed even after clearPrintedText, which asks for a repaint only if there was old text
        // to remove.
        w_.pagePlane->update();
    } catch (const std::exception &e) {
        showMessage(QString::fromLocal8Bit(e.what()));
    }
}

void PalettePresetButtons::paintPrintedText()
{
    if (printedText.empty())
        return;
    QPainter p(w_.pagePlane);
    p.setPen(Qt::white);
    for (const PrintedText &t : printedText) {
        p.setFont(paletteFont(t.points, t.bold));
        // Printed from its top left corner, as the window's print does.
        const QFontMetrics m(p.font());
        // Stored heights count from kPagePlaneTopTwips, so that offset is taken off to reach the
        // plane's own coordinates. drawText expects the baseline, and adding the ascent turns the
        // stored top edge into one.
        p.drawText(QPoint(px(t.x), px(t.y - kPagePlaneTopTwips) + m.ascent()), t.text);
    }
}

// ---- the tabs of the preset pages ----

bool PalettePresetButtons::categoryPageOpen() const
{
    return openButtonPage() == presetpage::Page::Preset;
}

// The four tabs with behaviour of their own are tested in turn. Any other tab counts as a Preset
// page, so categoryPageOpen is true for a new tab until it gets a test here.
presetpage::Page PalettePresetButtons::openButtonPage() const
{
    if (w_.tabActive(w_.cmdGroups))
        return presetpage::Page::Groups;
    if (w_.tabActive(w_.cmdMovements))
        return presetpage::Page::MovementFx;
    if (w_.tabActive(w_.cmdRGB))
        return presetpage::Page::RgbFx;
    if (w_.tabActive(w_.cmdMisc4))
        return presetpage::Page::Live;
    return presetpage::Page::Preset;
}

// ---- the presses and releases of the buttons ----

QString PalettePresetButtons::presetFileOfButton(int32_t index)
{
    // An index without a button gives an empty tag rather than an error, and a path is still built
    // from it.
    const QString tag = presetButtonLoaded(index) ? imgProperty[size_t(index)]->Tag : QString();
    const QString show = libParsePath::getPathPart(desk().showFileName, 4);
    // The folder depends on the show's file name and on the current palette type, so the path has
    // to be worked out at the press; it is wrong for the same button once either changes.
    return QDir(programFolder())
        .filePath(QStringLiteral("Palettes/") + show + u'/' + w_.myPaletteCls().currentTypeName + u'/'
            + libParsePath::getPathPart(tag, 4) + QStringLiteral(".USF"));
}

void PalettePresetButtons::imgProperty_MouseDown(int32_t index, const PageMouse &mouse)
{
    try {
        // The index and file are stored before the steps run, so they already belong to this
        // button when a step opens a menu.
        menuButtonIndex = index;
        menuPresetFile = presetFileOfButton(index);
        movingPresetIndex = 0;
        runPressSteps(
            index, presetpage::labelPressSteps(openButtonPage(), index, mouse.button), mouse, false);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error in Preset : ") + describeError(e));
    }
}

void PalettePresetButtons::imgProperty_MouseMove(int32_t, const PageMouse &) { }

// Differs from a press on the label in two ways: on the movements tab the remembered file is a
// shape under Shapes instead of a preset, and the steps run with onPicture set, which makes them
// use the caption where a label press uses the tag or a general name.
void PalettePresetButtons::Image1_MouseDown(int32_t index, const PageMouse &mouse)
{
    try {
        menuButtonIndex = index;
        if (w_.tabActive(w_.cmdMovements)) {
            const QString tag = presetButtonLoaded(index) ? imgProperty[size_t(index)]->Tag : QString();
            menuPresetFile = QDir(programFolder())
                                 .filePath(QStringLiteral("Shapes/") + libParsePath::getPathPart(tag, 4)
                                     + QStringLiteral(".QSH"));
        } else {
            menuPresetFile = presetFileOfButton(index);
        }
        runPressSteps(
            index, presetpage::picturePressSteps(openButtonPage(), index, mouse.button), mouse, true);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error in Preset : ") + describeError(e));
    }
}

// Carries out the steps in the order given; which steps a press means is decided by
// labelPressSteps and picturePressSteps from the open page, the index and the mouse button. An
// exception in one step skips the remaining ones and is reported by the calling handler.
void PalettePresetButtons::runPressSteps(
    int32_t index, const std::vector<presetpage::Step> &steps, const PageMouse &mouse, bool onPicture)
{
    using presetpage::Step;
    auto &manager = frmPlayBackManager::instance();
    DeskState &d = desk();
    PresetFrame *frame = presetButtonLoaded(index) ? shapeHighLight[size_t(index)] : nullptr;
    // Copied before the first step, so the text stays the one that was pressed even if a step
    // changes or clears the buttons.
    const QString caption = presetButtonLoaded(index) ? imgProperty[size_t(index)]->caption() : QString();
    // True if any of the lowest three bits of shift is set: 4 counts, 8 does not.
    const bool modifier = (mouse.shift & 7) != 0;
    for (const Step step : steps) {
        switch (step) {
        case Step::AddPreset:
            w_.menus->clkAddPreset_Click();
            break;
        case Step::CreateGroup:
            w_.menus->clkCreateGroupFromSelectedFixtures_Click();
            break;
        case Step::EditRgbProfile:
            w_.effectPages->clkEditRGBProfile_Click();
            break;
        case Step::ShowShapeGenerator: {
            ShapeGeneratorWin &generator = ShapeGeneratorWin::instance();
            generator.show();
            generator.raise();
            break;
        }
        case Step::SwitchLiveMode: {
            // Read before the mode is switched, so it holds the new state. Leaving live mode also
            // clears the live presets; entering it clears nothing.
            bool mode = !w_.liveMode;
            w_.setLiveMode(mode);
            if (!mode)
                w_.presetPage->clearLivePresets(0, true);
            break;
        }
        case Step::GroupsMenu:
            w_.popUpMenu(w_.menus->clkGroups);
            break;
        case Step::SelectGroup: {
            if (frame)
                frame->setBorderColor(PresetFrame::kPressed);
            palettePanel().selectGroup(index, modifier);
            // The button is looked up again by index after the selection, so the chosen colour
            // goes to whichever button holds that index now, and to none if it has gone.
            if (frame && presetButtonLoaded(index))
                shapeHighLight[size_t(index)]->setBorderColor(PresetFrame::kChosen);
            break;
        }
        case Step::ShapesMenu:
            w_.popUpMenu(w_.effectPages->clkShapes);
            break;
        case Step::ApplyShape: {
            if (frame)
                frame->setBorderColor(PresetFrame::kPressed);
            // A running sequence wizard moves on to its playing page before the shape is laid.
            palettePanel().wizardPlaying();
            w_.effectPages->loadShapeOffsets(index);
            // Read after wizardPlaying, so a change of playback made there is taken into account.
            // The local copy also means the call below cannot alter the desk's own number through
            // its argument.
            int32_t current = d.currentPlayback;
            manager.setPlaybackAlias(
                onPicture ? caption : QStringLiteral("Shapes"), current, QStringLiteral("shape"));
            w_.effectPages->activateShapePreset(index, modifier);
            break;
        }
        case Step::RgbMenu:
            w_.popUpMenu(w_.effectPages->clkRGBMenu);
            break;
        case Step::ApplyRgbProfile: {
            if (frame)
                frame->setBorderColor(PresetFrame::kPressed);
            palettePanel().wizardPlaying();
            int32_t current = d.currentPlayback;
            manager.setPlaybackAlias(
                onPicture ? caption : QStringLiteral("RGB"), current, QStringLiteral("rgb-fx"));
            w_.effectPages->activateRgbProfile(index);
            break;
        }
        case Step::ClearLivePlayback:
            w_.presetPage->clearLivePresets(index, false);
            break;
        case Step::ReleaseHighlights:
            w_.releaseAllHighlight(0);
            fixture::instance().getOutOfHighLightForPresetSave();
            break;
        case Step::ShowAdjustSlider:
            w_.adjustSlider->showPresetAdjustSlider(index);
            break;
        case Step::ApplyPreset:
            if (frame)
                frame->setBorderColor(PresetFrame::kPressed);
            // A picture press names the preset by its caption, a label press by the tag of the
            // label. The label branch reads the array without a check, so the index must be that
            // of a loaded button.
            w_.presetPage->applyPresetOfButton(index, onPicture ? caption : imgProperty[size_t(index)]->Tag);
            break;
        case Step::PresetMenu:
            w_.popUpMenu(w_.menus->clkPresetMenuButton);
            break;
        }
    }
}

// Acts on the left button only, and not on the groups tab, where the frame must keep the chosen
// colour that SelectGroup gave it. Elsewhere the pressed colour ends here, and the printed texts
// and the wheels are brought up to date with what the press did.
void PalettePresetButtons::imgProperty_MouseUp(int32_t index, const PageMouse &mouse)
{
    if (index >= int32_t(shapeHighLight.size()) || w_.tabActive(w_.cmdGroups)
        || mouse.button != presetpage::kLeftButton)
        return;
    try {
        // Tested again because the slot may be a gap, even when the index is within the array.
        if (presetButtonLoaded(index))
            shapeHighLight[size_t(index)]->setBorderColor(PresetFrame::kRest);
        drawPresetLabels();
        w_.wheelStrip->setupWheelsForCategory();
        w_.wheelStrip->updateWheelTags();
        w_.wheelStrip->showWheelStrip(true);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral(" Error in Preset MouseUp ") + describeError(e));
    }
}

// Here only the frame's colour depends on the left button and the tab. The refresh below runs for
// every mouse button and on the groups tab too, unlike the release of a label, and it also updates
// the active preset and the macro display.
void PalettePresetButtons::Image1_MouseUp(int32_t index, const PageMouse &mouse)
{
    try {
        if (!w_.tabActive(w_.cmdGroups) && mouse.button == presetpage::kLeftButton
            && presetButtonLoaded(index))
            shapeHighLight[size_t(index)]->setBorderColor(PresetFrame::kRest);
        w_.presetPage->updateCurrentActivePalettePreset();
        drawPresetLabels();
        w_.updateMacroDisplay();
        w_.wheelStrip->setupWheelsForCategory();
        w_.wheelStrip->updateWheelTags();
        w_.wheelStrip->showWheelStrip(true);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral(" Error in Preset MouseUp ") + describeError(e));
    }
}

} // namespace quill
