// The control palette's button pages: the preset buttons shared by every page (their
// arrays, faces, rows, printed labels), the category tabs that open the pages, the preset
// pages with their stored places and current-step highlight, the LIVE! page, the presses
// and releases of the buttons, the adjust slider and the pop-up menus of the pages.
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
#include "palettes/PaletteButton.h"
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

// Text of at most one character gets the 28 point face, which is how the plus sign fills its tile;
// longer words get 8.25 points and wrap at blanks inside a margin of 2 pixels on each side.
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
    // Drawn on the first call and kept. The static has to stay inside the function: a QPixmap made
    // at program load would exist before the application object, which Qt does not allow. The same
    // holds for the two LIVE pictures.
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

// Must run before any page is built. loadPresetButton copies sizes from element 0, nextButtonPlace
// falls back to it and setupCreateButton writes to it, none of them testing that it exists. The
// frame is made before the label and the picture because Qt stacks later siblings above earlier
// ones.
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
    // Comes after the three pushes, since connectPresetButton looks its widgets up in the arrays
    // by index.
    connectPresetButton(0);
    presetChannelLabels.assign(1, QString());
    static_cast<PagePlane *>(pagePlane)->printOver = [this] { paintPrintedText(); };
    // Presses and moves on the bare plane reach Form_MouseDown and Form_MouseMove through this
    // filter. Mouse tracking is needed as well: without it Qt sends moves only while a button is
    // held, and a preset being moved would not follow the pointer.
    pagePlane->installEventFilter(this);
    pagePlane->setMouseTracking(true);
}

// Each handler holds the index by value, so a widget has to stay in the slot it was connected for.
// Call this once per new element; a second call would run every handler twice for one press.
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

// The arrays may hold null slots between loaded ones, so a valid index is not enough. With buttons
// 0, 1 and 4 loaded the size is 5, yet 2 and 3 give false, as do -1 and 5. Code that walks up to
// presetButtonUpper relies on this test before it touches a widget.
bool frmPalettes::presetButtonLoaded(int32_t i) const
{
    return i >= 0 && i < int32_t(imgProperty.size()) && imgProperty[size_t(i)];
}

// Counts the slots that hold a label, the create-new button included, so with gaps it is smaller
// than the size of the array: buttons 0, 1 and 4 give 3, not 5.
int32_t frmPalettes::presetButtonCount() const
{
    return static_cast<int32_t>(
        std::count_if(imgProperty.begin(), imgProperty.end(), [](auto *l) { return l; }));
}

// Does nothing for element 0, which is the template, or for a slot already filled, so callers may
// ask for the same index repeatedly. A filled slot keeps its old text, place and connections.
void frmPalettes::loadPresetButton(int32_t i)
{
    if (i < 1 || presetButtonLoaded(i))
        return;
    // The label, picture and frame arrays grow together and share one index. Loading button 7
    // while the size is 3 resizes all three to 8 and leaves slots 3 to 6 null until they are
    // loaded themselves.
    const size_t n = size_t(i) + 1;
    if (imgProperty.size() < n) {
        imgProperty.resize(n, nullptr);
        Image1.resize(n, nullptr);
        shapeHighLight.resize(n, nullptr);
    }
    if (presetChannelLabels.size() < n)
        presetChannelLabels.resize(n);
    // The channel name belongs to the preset and not to the slot, so a newly filled slot starts
    // without one; buildPresetPage fills it when the file has a record.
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

// The place given is that of the label, in twips. The picture lies exactly over it and the frame
// starts kFrameInset further up and left, so the three have to be moved together.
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
    // With buttons 0, 1 and 4 loaded, button 5 follows 4, while button 4 steps back over 3 and 2
    // and follows 1. The search stops at 0 without testing it, as element 0 is there from the
    // start.
    while (previous > 0 && !presetButtonLoaded(previous))
        --previous;
    const PresetLabel *p = imgProperty[size_t(std::max(previous, 0))];
    return presetpage::nextInRow({p->Left(), p->Top()}, p->Width(), pageWidthTwips());
}

// Picture and label share one place, so the label is shown only when the picture is hidden.
// isHidden reads the widget's own flag and not what is on the screen, so the choice is right even
// while the window itself is not shown.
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
    // Setting the caption can run applyButtonFace(0) through the Change signal, and for a text
    // face that clears and hides the picture. The picture is therefore set and shown after the
    // caption; the other way round the button could lose it.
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
    // An area 800 pixels wide with a 17 pixel bar gives the twips of 783 pixels. An area narrower
    // than the bar gives 0 instead of a negative width.
    return twips::fromPixels(std::max(0, pageArea->width() - bar));
}

namespace {

// The top bar when the desk has one; none is made (the step changes of a desk without its
// top bar, as tests run it, ask too).
const frmTop *topBar()
{
    // The pointer turns null by itself when the window is destroyed, and the next call looks for
    // it again. While no top bar exists each call repeats the search, so one that is opened later
    // is still found.
    static QPointer<frmTop> top;
    if (!top) {
        const QList<QWidget *> found = windowsNamed(QStringLiteral("frmTop"));
        top = found.isEmpty() ? nullptr : qobject_cast<frmTop *>(found.front());
    }
    return top;
}

bool inProgrammingMode()
{
    // A desk without its top bar counts as not programming, which makes
    // updateCurrentActivePalettePreset return at once.
    const frmTop *top = topBar();
    return top && top->programingMode;
}

} // namespace

bool frmPalettes::wingEnabled() const
{
    const frmTop *top = topBar();
    return top && top->QuillmoraControlWing;
}

// ---- the face of a button ----

void frmPalettes::imgProperty_Change(int32_t index)
{
    applyButtonFace(index);
}

void frmPalettes::applyButtonFace(int32_t index)
{
    // The face follows from the caption alone: presetpage::faceOf sorts it into colour, picture or
    // text, looking for pictures in the program's images folder. Buttons are therefore redrawn by
    // setting a caption or, when its signal is blocked, by calling this directly.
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
        // Both colours become white for an icon, so its caption cannot be read on the label.
        if (face.icon)
            label->setColours(0xFFFFFF, 0xFFFFFF);
        // The picture is hidden first and comes back only when its file loads. When the file is
        // missing or does not load, the label is not hidden here, and buildPresetPage, finding the
        // picture hidden, shows the label in its place.
        picture->hide();
        if (face.kind == presetpage::FaceKind::Picture && picture->loadPicture(face.pictureFile)) {
            picture->show();
            picture->raise();
            label->hide();
        }
        return;
    case presetpage::FaceKind::Text:
        // Clearing matters as much as hiding: flowPresetButtons shows every picture element that
        // still has a picture, so one left from an earlier face would cover the text.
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
    // Indices have to go upwards, because nextButtonPlace reads the place of the loaded button
    // before this one, which must already have its new place. Button 0 is not moved and anchors
    // the first row.
    for (int32_t i = 1; i <= presetButtonUpper(); ++i) {
        if (!presetButtonLoaded(i))
            continue;
        imgProperty[size_t(i)]->hide();
        Image1[size_t(i)]->hide();
        shapeHighLight[size_t(i)]->hide();
        const presetpage::Place at = nextButtonPlace(i);
        placePresetButton(i, at.left, at.top);
        imgProperty[size_t(i)]->show();
        // A picture element without a picture is not shown, so that the caption under it
        // takes the presses of every mouse button (a group's menu comes from its caption).
        if (Image1[size_t(i)]->hasPicture())
            Image1[size_t(i)]->show();
        shapeHighLight[size_t(i)]->show();
    }
    fitPagePlane();
}

// ---- printed text ----

void frmPalettes::clearPrintedText()
{
    // An empty list means nothing was printed, so no repaint is asked for.
    if (printedText.empty())
        return;
    printedText.clear();
    pagePlane->update();
}

void frmPalettes::drawPresetLabels()
{
    // Collects the texts in printedText and asks for a repaint; paintPrintedText draws them when
    // the plane paints. It has to run after the buttons are placed and shown, because it reads
    // their places, fill style and visibility.
    clearPrintedText();
    try {
        const int stripTop = wheelStripTop();
        static ButtonPlus *frmPalettes::*const labelled[]
            = {&frmPalettes::cmdGobo, &frmPalettes::cmdColor, &frmPalettes::cmdShutter, &frmPalettes::cmdBeam,
                &frmPalettes::cmdFunction, &frmPalettes::cmdRotation, &frmPalettes::cmdSpeed};
        bool labelPage = false;
        for (auto member : labelled)
            labelPage = labelPage || tabActive(this->*member);
        // Fill style 1 marks a preset that applies to the selected fixtures; buildPresetPage gives
        // the others 0. Visibility is asked relative to the plane, so the result does not depend
        // on the window being on the screen.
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
                // The name is printed 190 twips above the lower edge of the picture: top 1000 and
                // height 900 give 1710. Texts that would start at or below the top of the wheel
                // strip are left out.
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
                // The number counts shown presets and not indices: with 1, 3 and 4 shown they read
                // 1, 2 and 3. It is raised before the strip test, so a preset whose number is not
                // printed still counts in the total sent to the wing.
                ++n;
                const PresetFrame *frame = shapeHighLight[size_t(i)];
                // Starts 100 twips left of the frame's middle and 30 below its lower edge. A frame
                // at left 600 and top 900, 1000 wide and high, gets its number at 1000, 1930.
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
        // Stored heights count from the top of the window while the painter counts from the top of
        // the plane, so the distance between the two is taken off. drawText expects the baseline,
        // hence the font's ascent is added to bring the text's top to the stored place.
        p.drawText(QPoint(px(t.x), px(t.y - kPagePlaneTopTwips) + m.ascent()), t.text);
    }
}

bool frmPalettes::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == cmdMisc2 || watched == cmdMisc3 || watched == cmdMisc4)
        && event->type() == QEvent::MouseButtonPress) {
        const auto *m = static_cast<QMouseEvent *>(event);
        // The press itself opens the page, whichever mouse button made it. Returning false lets
        // the tab receive the event too, so it still behaves as a button.
        cmdMisc_MouseDown(static_cast<ButtonPlus *>(watched), deskKeys::mouseButtons(m->button()));
        return false;
    }
    if (watched == pagePlane) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto *m = static_cast<QMouseEvent *>(event);
            // Qt gives pixels on the plane; the form handlers take twips of the window, so the
            // plane's offset is added to y. The plane moves inside its scroll area, which means y
            // also contains any scrolled distance; Form_MouseDown takes that off where it needs
            // the height on the screen.
            Form_MouseDown(deskKeys::mouseButtons(m->button()), deskKeys::shiftBits(m->modifiers()),
                float(twips::fromPixels(m->position().x())),
                float(twips::fromPixels(m->position().y()) + kPagePlaneTopTwips));
            break;
        }
        case QEvent::MouseMove: {
            const auto *m = static_cast<QMouseEvent *>(event);
            // A move has to ask for buttons(), the ones held down; button() names the one that
            // caused an event and is none for a move.
            Form_MouseMove(deskKeys::mouseButtons(m->buttons()), deskKeys::shiftBits(m->modifiers()),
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

// ---- the tabs of the preset pages ----

bool frmPalettes::categoryPageOpen() const
{
    // True for the Matrix page and when no tab is active too, since openButtonPage answers Preset
    // for whatever it does not single out.
    return openButtonPage() == presetpage::Page::Preset;
}

presetpage::Page frmPalettes::openButtonPage() const
{
    // The answer comes from the active tab, so a page opener has to mark its tab before anything
    // that asks here or through tabActive. The press handlers use the answer to choose the steps
    // of a press.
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

QString frmPalettes::showPaletteFolder(const QString &folderText) const
{
    // The folder text is joined to the show's name without a separator, so it must bring its own
    // leading one. An empty text gives the show's palette folder itself, which is the one the
    // Matrix page lists.
    const QString show = libParsePath::getPathPart(desk().showFileName, 4);
    return paths::resolve(
        QDir(programFolder()).filePath(QStringLiteral("Palettes/") + show + paths::toNative(folderText)));
}

void frmPalettes::FileList::refresh()
{
    // The entries change only here. Setting Path or Pattern leaves the old list in place, so
    // buildPresetPage refreshes before it reads them.
    entries = presetpage::presetFiles(Path, Pattern);
}

void frmPalettes::cmdColor_Click()
{
    // The flag marks the one category whose failure handler offers to generate default presets;
    // the other tabs just have their directories made again.
    openCategoryPage(cmdColor, QStringLiteral("Color"), true);
}

void frmPalettes::cmdGobo_Click()
{
    openCategoryPage(cmdGobo, QStringLiteral("Gobo"), false);
}

void frmPalettes::cmdShutter_Click()
{
    openCategoryPage(cmdShutter, QStringLiteral("Shutter"), false);
}

void frmPalettes::cmdBeam_Click()
{
    openCategoryPage(cmdBeam, QStringLiteral("Beam"), false);
}

void frmPalettes::cmdFunction_Click()
{
    openCategoryPage(cmdFunction, QStringLiteral("Function"), false);
}

void frmPalettes::cmdRotation_Click()
{
    openCategoryPage(cmdRotation, QStringLiteral("Rotation"), false);
}

void frmPalettes::cmdSpeed_Click()
{
    openCategoryPage(cmdSpeed, QStringLiteral("Speed"), false);
}

void frmPalettes::cmdPosition_Click()
{
    openCategoryPage(cmdPosition, QStringLiteral("Position"), false);
}

void frmPalettes::cmdMisc3_Click()
{
    openCategoryPage(cmdMisc3, QStringLiteral("Misc3"), false);
}

void frmPalettes::openCategoryPage(ButtonPlus *tab, const QString &category, bool colorPage, bool mayAsk)
{
    // All tabs are reset before this one is marked, because buildPresetPage picks the row layout,
    // the colour picture and the wheels by the active tab.
    resetCategoryButtons();
    tab->setThemeColor(kActiveTab);
    // The page is recorded under three names with separate uses: the engine's category leads to
    // the preset files, paletteCurrentlyActive picks the settings file with the stored button
    // places, and activePageName is handed to the playback's alias when a preset is applied. All
    // three are set before the page is built.
    const QString folderText = myPaletteCls().setFilenameToLoadPresets(category);
    setPaletteCurrentlyActive(category);
    activePageName = category;
    try {
        flbPaleteHolder.Path = showPaletteFolder(folderText);
        flbPaleteHolder.Pattern = QStringLiteral("*.USF");
        // Without a show there is no folder to hold presets: the page offers the create
        // button alone, and nothing is asked. Nor is anything asked while the desk starts:
        // a box then would hold the start-up until someone is at the desk.
        if (mayAsk && !desk().showFileName.isEmpty() && !QFileInfo(flbPaleteHolder.Path).isDir())
            throw DeskError(QStringLiteral("Path not found"));
        // The number sent is 16 plus the tab's index, so index 3 gives 19; a tab without the
        // property counts as 0 and gives 16.
        turnMidiDisplay(16 + tab->property("tabIndex").toInt());
        buildPresetPage();
        fitPagePlane();
    } catch (const std::exception &e) {
        const QString description = describeError(e);
        // The page is not built in this pass. The directories are made and the next press of the
        // tab finds them and builds it.
        if (!colorPage) {
            showMessage(description + QStringLiteral("  Show file not Found, Regenerating Directories"));
            clsPalettePreset::makePalleteDirectories();
            return;
        }
        const DialogAnswer answer = dialogs().messageBox(
            description + QStringLiteral("  Show file not Found, Trying to Create Directories and Presets"),
            MsgButtons::OkCancel);
        // Going on needs both the OK and an open show, since the presets are stored under the
        // show's name.
        if (answer != DialogAnswer::Ok || desk().showFileName.isEmpty())
            return;
        clsPalettePreset::makePalleteDirectories();
        // The page is opened again only when the generator reports success, so a failed attempt
        // ends here instead of asking the same question in a loop.
        if (generateDefaultPresets())
            openCategoryPage(tab, category, colorPage);
    }
}

void frmPalettes::cmdGroups_Click()
{
    myPaletteCls().setFilenameToLoadPresets(QStringLiteral("Groups"));
    // The tab is marked and the folder set before showGroupsPage runs, so that the page's own code
    // and the press handlers already see the Groups page.
    setPaletteCurrentlyActive(QStringLiteral("Groups"));
    activePageName = QStringLiteral("Groups");
    flbPaleteHolder.Path = showPaletteFolder();
    resetCategoryButtons();
    cmdGroups->setThemeColor(kActiveTab);
    turnMidiDisplay(24);
    showGroupsPage();
    showWheelStrip(true);
    fitPagePlane();
}

void frmPalettes::cmdMovements_Click()
{
    // The window takes no input while the page is taken down and rebuilt. Exceptions from the
    // building are caught below, so the line that enables it again is still reached after a
    // failure.
    setEnabled(false);
    resetCategoryButtons();
    cmdMovements->setThemeColor(kActiveTab);
    turnMidiDisplay(25);
    // The shape offset boxes know the M FX page by exactly this name.
    myPaletteCls().setFilenameToLoadPresets(QStringLiteral("ShapeShortCuts"));
    setPaletteCurrentlyActive(QStringLiteral("m-fx"));
    activePageName = QStringLiteral("m-fx");
    try {
        clearPageControls();
        showMovementFxPage();
        setupWheelsForCategory();
        updateWheelTags();
        showWheelStrip(true);
        fitPagePlane();
    } catch (const std::exception &e) {
        showMessage(describeError(e) + QStringLiteral("  Show file not Found"));
    }
    setEnabled(true);
}

void frmPalettes::cmdRGB_Click()
{
    setEnabled(false);
    resetCategoryButtons();
    cmdRGB->setThemeColor(kActiveTab);
    turnMidiDisplay(26);
    // The engine gets the category RGBProfiles while the page itself goes by rgb-fx; the two names
    // are not interchangeable, as each is looked up in a different place.
    myPaletteCls().setFilenameToLoadPresets(QStringLiteral("RGBProfiles"));
    setPaletteCurrentlyActive(QStringLiteral("rgb-fx"));
    activePageName = QStringLiteral("rgb-fx");
    try {
        clearPageControls();
        showRgbFxPage();
        showWheelStrip(true);
        fitPagePlane();
    } catch (const std::exception &e) {
        showMessage(describeError(e) + QStringLiteral("  Show file not Found"));
    }
    setEnabled(true);
}

void frmPalettes::cmdMisc4_Click()
{
    // Also called by clearLivePresets to read the list of live playbacks again, so it has to work
    // when the LIVE! page is already open.
    resetCategoryButtons();
    myPaletteCls().setFilenameToLoadPresets(QStringLiteral("Live"));
    setPaletteCurrentlyActive(QStringLiteral("Live"));
    activePageName = QStringLiteral("Live");
    turnMidiDisplay(31);
    cmdMisc4->setThemeColor(kActiveTab);
    showLivePlaybackButtons();
    showWheelStrip(false);
    fitPagePlane();
}

void frmPalettes::cmdMisc2_Click()
{
    // The Matrix page: the presets of the show's palette folder itself, without the wheel
    // strip, under the pixel-matrix window on the matrix the layout shows. The preset
    // engine keeps the category of the page before.
    setPaletteCurrentlyActive(QStringLiteral("Matrix"));
    activePageName = QStringLiteral("Matrix");
    resetCategoryButtons();
    cmdMisc2->setThemeColor(kActiveTab);
    try {
        flbPaleteHolder.Path = showPaletteFolder();
        flbPaleteHolder.Pattern = QStringLiteral("*.USF");
        // With no show open the missing folder is no error and the page holds the create button
        // alone; with one open it leads to the message and the directories being made.
        if (!desk().showFileName.isEmpty() && !QFileInfo(flbPaleteHolder.Path).isDir())
            throw DeskError(QStringLiteral("Path not found"));
        turnMidiDisplay(29);
        buildPresetPage();
        // buildPresetPage leaves the wheels alone when this tab is active, so the strip still has
        // the state of the page before and is hidden here.
        showWheelStrip(false);
        fitPagePlane();
        frmVeskoMatrix &matrix = frmVeskoMatrix::instance();
        matrix.pickFirstMatrix(fixture::instance().currentFixtureLayer);
        matrix.show();
        Formontop::setFormOnTop(&matrix, Formontop::kTopmost);
    } catch (const std::exception &e) {
        showMessage(describeError(e) + QStringLiteral("  Show file not Found, Regenerating Directories"));
        clsPalettePreset::makePalleteDirectories();
    }
}

void frmPalettes::cmdMisc_MouseDown(ButtonPlus *tab, int button)
{
    if (tab == cmdMisc2)
        cmdMisc2_Click();
    else if (tab == cmdMisc3)
        cmdMisc3_Click();
    else if (tab == cmdMisc4)
        cmdMisc4_Click();
    else
        return;
    // Set after the page is opened and before the menu, whose actions run later and have no other
    // word here of which tab was pressed. The LIVE! tab is recorded too but gets no menu.
    tabToRename = tab->objectName();
    constexpr int kRightButton = 2;
    if (button == kRightButton && (tab == cmdMisc2 || tab == cmdMisc3))
        popUpMenu(clkTabMenu);
}

// ---- the preset page ----

void frmPalettes::buildPresetPage()
{
    DeskState &d = desk();
    setEnabled(false);
    // Each unreadable file's key and its line of the notice; a build that starts again
    // (after an empty file went) leaves the telling to the build that completes.
    std::vector<std::pair<QString, QString>> unreadable;
    try {
        showActiveWheels(QStringLiteral("palettes"));
        flbPaleteHolder.refresh();
        clearPageControls();
        const fixture &layout = fixture::instance();
        presetpage::Selection selection;
        // Element 0 of the layout's icons is not a fixture, hence the one taken off. With 40
        // fixtures on the desk and 31 icons, fixtures 1 to 30 are looked at.
        selection.fixtureCount = std::min<int32_t>(d.fixtureCount, layout.iconCount() - 1);
        selection.isSelected = [](int32_t f) { return deskSelection().isSelected(f); };
        // The upper bound is tested before the element is read, so a fixture beyond the array
        // counts as one that does not mix colour.
        selection.mixesColour
            = [&d](int32_t f) { return f <= d.colorMixChannel.upper() && d.colorMixChannel[f]; };
        const bool colorPage = tabActive(cmdColor);
        const int width = pageWidthTwips();
        // 0 means that no applying preset has been placed yet; the first one is then placed from
        // the create-new button by firstPresetPlace, the later ones by nextInRow.
        int32_t previous = 0;
        std::vector<int32_t> applying;
        const auto skip = [this, &unreadable](const QString &path, const QString &why) {
            // Size and time of change are part of the key, so a file is reported once and again
            // after it has changed. The key is only looked up here; it enters the set when the
            // notice is sent at the end.
            const QFileInfo info(path);
            const QString key = path + u'|' + QString::number(info.size()) + u'|'
                + QString::number(info.lastModified().toMSecsSinceEpoch());
            if (!reportedPresetFiles_.contains(key))
                unreadable.push_back({key, info.fileName() + QStringLiteral(": ") + why});
        };
        for (int32_t i = 1; i <= int32_t(flbPaleteHolder.entries.size()); ++i) {
            const QString path = QDir(flbPaleteHolder.Path).filePath(flbPaleteHolder.entries[size_t(i - 1)]);
            QFile file(path);
            // A preset that recorded nothing is an empty file: it goes, and the page is
            // built again without it (a file that cannot go ends the build here).
            if (file.size() == 0) {
                if (QFile::remove(path)) {
                    // Each such restart has removed one file, so the restarts come to an end. The
                    // inner build enables the window and sends its own notice, which is why this
                    // one can simply return.
                    buildPresetPage();
                    return;
                }
                continue;
            }
            // The button is made before the file is read, so its index stays the file's place in
            // the list, counted from 1. When the file is skipped the new widgets stay hidden, as
            // Qt leaves them until they are shown.
            loadPresetButton(i);
            if (!file.open(QIODevice::ReadOnly)) {
                skip(path, file.errorString());
                continue;
            }
            // The page needs the trailer and the first record: a count past the records
            // the file holds reads what it holds.
            QString why;
            const std::optional<presetfile::PresetFile> preset
                = presetfile::decode(file.readAll(), &why, presetfile::CountRule::RecordsPresent);
            file.close();
            // A damaged file gets no button; the presets after it still do.
            if (!preset) {
                skip(path, why);
                continue;
            }
            if (!preset->records.empty())
                presetChannelLabels[size_t(i)] = trimBlanks(preset->records.front().channelName);
            const QString name = trimBlanks(preset->trailer.presetName);
            const QString visual = trimBlanks(preset->trailer.presetVisual);
            const bool applies
                = presetpage::presetApplies(trimBlanks(preset->trailer.fixtureList), name, selection);
            PresetLabel *label = imgProperty[size_t(i)];
            PresetPicture *picture = Image1[size_t(i)];
            PresetFrame *frame = shapeHighLight[size_t(i)];
            if (!applies) {
                // The fill style is what drawPresetLabels checks later, so a preset that does not
                // apply gets neither a printed name nor a number.
                frame->setFillStyle(0);
                label->hide();
                picture->hide();
                continue;
            }
            label->setToolTip(name);
            picture->setToolTip(name);
            // The Tag is the key of the preset from here on: it names the file for the menus, the
            // entry of the stored place and the preset that executePreset runs. The caption holds
            // the preset's visual instead, which may be a colour or a picture.
            label->Tag = name;
            label->setEnabled(true);
            picture->setEnabled(true);
            frame->setFillStyle(1);
            // The row continues from the last applying preset, so the others leave no gap: with
            // presets 1 to 4 and 2 not applying, 3 stands where 2 would have been.
            const PresetLabel *before = imgProperty[size_t(previous)];
            const presetpage::Place at = previous == 0
                ? presetpage::firstPresetPlace(
                    {before->Left(), before->Top()}, before->Width(), width, colorPage)
                : presetpage::nextInRow({before->Left(), before->Top()}, before->Width(), width);
            placePresetButton(i, at.left, at.top);
            // The caption draws the face once the button stands in its place.
            QSignalBlocker quiet(label);
            label->setCaption(visual);
            previous = i;
            applying.push_back(i);
        }
        // Stored places: a moved button leaves its slot in the row empty.
        for (const int32_t i : applying) {
            // Stored places are applied in a pass of their own, after the whole row is laid.
            // Applied in the loop above, a moved button would drag along all that follow, since
            // each takes its place from the one before.
            float top = 0;
            float left = 0;
            if (!readPresetPosition(imgProperty[size_t(i)]->Tag, top, left))
                continue;
            PresetLabel *label = imgProperty[size_t(i)];
            // Top and left are judged separately, and a value of 0 or less keeps the place from
            // the row. The frame is set back by kStoredFrameInset here and not by the kFrameInset
            // that placePresetButton uses.
            if (top > 0) {
                label->setTop(int(top));
                Image1[size_t(i)]->setTop(int(top));
                shapeHighLight[size_t(i)]->setTop(int(top) - presetpage::kStoredFrameInset);
            }
            if (left > 0) {
                label->setLeft(int(left));
                Image1[size_t(i)]->setLeft(int(left));
                shapeHighLight[size_t(i)]->setLeft(int(left) - presetpage::kStoredFrameInset);
            }
        }
        for (const int32_t i : applying) {
            // The face decides whether the picture is shown, so the label can be shown or left
            // hidden only after it.
            applyButtonFace(i);
            if (Image1[size_t(i)]->isHidden())
                imgProperty[size_t(i)]->show();
            shapeHighLight[size_t(i)]->show();
        }
        setupCreateButton(QStringLiteral("Create New  Preset"), imgCreateNew());
        // The Color page's colour picture stands beside the create-new button.
        if (colorPage)
            drawColorPicker();
        // Both calls need the finished page: the step highlight compares the pictures' tool tips
        // with event names, and the printed labels look for frames that are already visible.
        updateCurrentActivePalettePreset();
        drawPresetLabels();
        if (!tabActive(cmdMisc2)) {
            setupWheelsForCategory();
            updateWheelTags();
            showWheelStrip(true);
        }
        fitPagePlane();
    } catch (const std::exception &) {
        // The buttons built so far stay.
    }
    setEnabled(true);
    if (unreadable.empty())
        return;
    QStringList lines;
    // The keys are recorded only now, when a build has run to its end, so a file that stays
    // damaged is not reported again each time the page is opened.
    for (const auto &[key, line] : unreadable) {
        reportedPresetFiles_.insert(key);
        lines.push_back(line);
    }
    notices::report(QStringLiteral("These preset files could not be read and have no button on the page:\n")
        + lines.join(u'\n'));
}

bool frmPalettes::readPresetPosition(const QString &presetName, float &top, float &left) const
{
    // The settings file depends on paletteCurrentlyActive, so the page openers set that before
    // they build. Within the file the place is found by the preset's name, the same text that
    // savePresetPosition writes under.
    return presetpage::readPresetPosition(
        presetpage::pageSettingsFile(programFolder(), desk().showFileName, paletteCurrentlyActive),
        presetName, top, left);
}

void frmPalettes::savePresetPosition(const QString &presetName)
{
    // Saves the place of the button being moved, so it has to be called before movingPresetIndex
    // goes back to 0; with 0 it would store the place of the create-new button under the preset's
    // name.
    if (!presetButtonLoaded(movingPresetIndex))
        return;
    const PresetLabel *label = imgProperty[size_t(movingPresetIndex)];
    presetpage::savePresetPosition(
        presetpage::pageSettingsFile(programFolder(), desk().showFileName, paletteCurrentlyActive),
        presetName, float(label->Top()), float(label->Left()));
}

void frmPalettes::enablePresetButtons(bool enabled)
{
    // Starts at 1, which leaves the create-new button as it is.
    for (int32_t i = 1; i <= presetButtonUpper(); ++i) {
        if (!presetButtonLoaded(i))
            continue;
        imgProperty[size_t(i)]->setEnabled(enabled);
        Image1[size_t(i)]->setEnabled(enabled);
    }
}

void frmPalettes::snapToPresetGrid(float x, float y, float step)
{
    // The result goes to dragLeft and dragTop, from which Form_MouseMove moves the three widgets
    // of the button.
    dragLeft = float(presetpage::snapToGrid(x, step));
    dragTop = float(presetpage::snapToGrid(y, step));
}

void frmPalettes::updateCurrentActivePalettePreset()
{
    if (!inProgrammingMode())
        return;
    if (!(tabActive(cmdPosition) || tabActive(cmdFunction) || tabActive(cmdBeam) || tabActive(cmdGobo)
            || tabActive(cmdColor)))
        return;
    try {
        for (int32_t i = 1; i <= presetButtonUpper(); ++i) {
            if (!presetButtonLoaded(i))
                continue;
            PresetFrame *frame = shapeHighLight[size_t(i)];
            // Takes back the marks of the previous step and of a press. A chosen frame is left
            // alone here, though a match in the loop below still overrides it.
            if (frame->BorderColor() != PresetFrame::kRest && frame->BorderColor() != PresetFrame::kChosen)
                frame->setBorder(PresetFrame::kRest, 3);
        }
        auto &manager = frmPlayBackManager::instance();
        const int32_t current = desk().currentPlayback;
        const std::shared_ptr<EventCollection> events = manager.getMyEventCollection(current);
        // A playback without events leaves no button marked, as the old marks are already gone by
        // now.
        if (!events)
            return;
        const int32_t step = manager.returnCurrentStep(int16_t(current));
        for (const std::shared_ptr<clsEvent> &e : *events) {
            if (!e || e->eventStepNumber != step)
                continue;
            // Event and preset are matched by name through the picture's tool tip, which
            // buildPresetPage sets for applying presets. All buttons with that name are marked,
            // with a border of 4 instead of the 3 at rest.
            for (int32_t i = 1; i <= presetButtonUpper(); ++i)
                if (presetButtonLoaded(i) && Image1[size_t(i)]->toolTip() == e->eventName)
                    shapeHighLight[size_t(i)]->setBorder(PresetFrame::kInCurrentStep, 4);
        }
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error Updateing Preset Display on Palette: ") + describeError(e));
    }
}

void frmPalettes::showLivePlaybackButtons()
{
    // The old buttons go first, then the live playbacks fill indices 1 upwards without gaps: the
    // first of the list becomes button 1, the create-new place 0 staying the live mode switch.
    clearPageControls();
    std::vector<clsLivePlayback> live;
    frmPlayBackManager::instance().returnLivePlaybacks(live);
    for (size_t k = 0; k < live.size(); ++k) {
        const auto i = static_cast<int32_t>(k + 1);
        loadPresetButton(i);
        const presetpage::Place at = nextButtonPlace(i);
        placePresetButton(i, at.left, at.top);
        Image1[size_t(i)]->setEnabled(true);
        shapeHighLight[size_t(i)]->show();
        PresetLabel *label = imgProperty[size_t(i)];
        // The playback's number is kept as text in the Tag, and clearLivePresets reads it back
        // from there. The caption carries the name, by which altered playbacks are recognised.
        label->Tag = QString::number(live[k].myPlaybackNumber);
        label->setCaption(live[k].myPlaybackName);
        label->setToolTip(live[k].myPlaybackName);
        label->show();
    }
    shapeHighLight[0]->show();
    imgProperty[0]->hide();
    bool mode = liveMode;
    setLiveMode(mode);
    fitPagePlane();
}

void frmPalettes::clearLivePresets(int32_t index, bool all)
{
    auto &manager = frmPlayBackManager::instance();
    try {
        // With all set the index is ignored and every button from 1 up is cleared; otherwise the
        // range is that one index. For index 3 both ends are 3.
        const int32_t first = all ? 1 : index;
        const int32_t last = all ? presetButtonUpper() : index;
        for (int32_t i = first; i <= last; ++i) {
            // Button 0 is loaded but switches the live mode and stands for no playback, so it is
            // passed over.
            if (!presetButtonLoaded(i) || i < 1)
                continue;
            const PresetLabel *label = imgProperty[size_t(i)];
            // An altered playback of the show is sent again and kept; a live one goes.
            if (manager.refreshAlteredPlayback(label->caption()))
                continue;
            const int32_t number = label->Tag.toInt();
            manager.clearSequenceInChaser(int16_t(number));
            manager.hidePlayback(number);
        }
        manager.refreshVisiblePlaybacks();
        // The desk goes back to playback 1, since the current one may be among those just hidden.
        // Opening the page again then rebuilds the buttons from the playbacks that remain live.
        desk().currentPlayback = 1;
        manager.UpdateMainDisplay(1);
        cmdMisc4_Click();
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error Clearing Live Presets:") + describeError(e));
    }
}

// ---- the presses and releases of the buttons ----

QString frmPalettes::presetFileOfButton(int32_t index)
{
    const QString tag = presetButtonLoaded(index) ? imgProperty[size_t(index)]->Tag : QString();
    const QString show = libParsePath::getPathPart(desk().showFileName, 4);
    // The folder comes from the engine's currentTypeName, not from the page's name, so on a page
    // that left the engine's category unchanged the path still leads to the earlier category.
    return QDir(programFolder())
        .filePath(QStringLiteral("Palettes/") + show + u'/' + myPaletteCls().currentTypeName + u'/'
            + libParsePath::getPathPart(tag, 4) + QStringLiteral(".USF"));
}

void frmPalettes::imgProperty_MouseDown(int32_t index, const PageMouse &mouse)
{
    try {
        // Index and file are noted before the steps run, because the actions of a menu opened by a
        // step work on them. Clearing movingPresetIndex ends a move that was still under way.
        menuButtonIndex = index;
        menuPresetFile = presetFileOfButton(index);
        movingPresetIndex = 0;
        // The choice and the doing are kept apart: labelPressSteps decides from page, index and
        // mouse button what a press means, and runPressSteps carries the steps out in that order.
        runPressSteps(
            index, presetpage::labelPressSteps(openButtonPage(), index, mouse.button), mouse, false);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error in Preset : ") + describeError(e));
    }
}

void frmPalettes::imgProperty_MouseMove(int32_t, const PageMouse &) { }

void frmPalettes::Image1_MouseDown(int32_t index, const PageMouse &mouse)
{
    try {
        menuButtonIndex = index;
        // Shapes lie in one folder of the program and not under a show, with their own file
        // ending; the other pages go through presetFileOfButton.
        if (tabActive(cmdMovements)) {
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

void frmPalettes::runPressSteps(
    int32_t index, const std::vector<presetpage::Step> &steps, const PageMouse &mouse, bool onPicture)
{
    using presetpage::Step;
    auto &manager = frmPlayBackManager::instance();
    DeskState &d = desk();
    PresetFrame *frame = presetButtonLoaded(index) ? shapeHighLight[size_t(index)] : nullptr;
    // Copied before the first step, so the text is still at hand if a step changes or rebuilds the
    // buttons.
    const QString caption = presetButtonLoaded(index) ? imgProperty[size_t(index)]->caption() : QString();
    // True when any of the three lowest bits is set: a value of 2 gives true, 0 gives false, and
    // higher bits do not count.
    const bool modifier = (mouse.shift & 7) != 0;
    for (const Step step : steps) {
        switch (step) {
        case Step::AddPreset:
            clkAddPreset_Click();
            break;
        case Step::CreateGroup:
            clkCreateGroupFromSelectedFixtures_Click();
            break;
        case Step::EditRgbProfile:
            clkEditRGBProfile_Click();
            break;
        case Step::ShowShapeGenerator: {
            ShapeGeneratorWin &generator = ShapeGeneratorWin::instance();
            generator.show();
            generator.raise();
            break;
        }
        case Step::SwitchLiveMode: {
            bool mode = !liveMode;
            setLiveMode(mode);
            // Leaving the live mode also clears all live playbacks and rebuilds the page; the 0
            // passed as index is not used then.
            if (!mode)
                clearLivePresets(0, true);
            break;
        }
        case Step::GroupsMenu:
            popUpMenu(clkGroups);
            break;
        case Step::SelectGroup: {
            if (frame)
                frame->setBorderColor(PresetFrame::kPressed);
            palettePanel().selectGroup(index, modifier);
            // The frame is taken from the array again after being checked, not from the pointer
            // fetched at the start, because selecting a group may have replaced the buttons.
            if (frame && presetButtonLoaded(index))
                shapeHighLight[size_t(index)]->setBorderColor(PresetFrame::kChosen);
            break;
        }
        case Step::ShapesMenu:
            popUpMenu(clkShapes);
            break;
        case Step::ApplyShape: {
            if (frame)
                frame->setBorderColor(PresetFrame::kPressed);
            // A running sequence wizard moves on to its playing page before the shape is laid.
            palettePanel().wizardPlaying();
            // The offsets are loaded and the alias is set before the shape is activated. A press
            // on the picture names the playback after the button's caption, one on the label uses
            // the general word Shapes.
            loadShapeOffsets(index);
            int32_t current = d.currentPlayback;
            manager.setPlaybackAlias(
                onPicture ? caption : QStringLiteral("Shapes"), current, QStringLiteral("shape"));
            activateShapePreset(index, modifier);
            break;
        }
        case Step::RgbMenu:
            popUpMenu(clkRGBMenu);
            break;
        case Step::ApplyRgbProfile: {
            if (frame)
                frame->setBorderColor(PresetFrame::kPressed);
            palettePanel().wizardPlaying();
            int32_t current = d.currentPlayback;
            manager.setPlaybackAlias(
                onPicture ? caption : QStringLiteral("RGB"), current, QStringLiteral("rgb-fx"));
            activateRgbProfile(index);
            break;
        }
        case Step::ClearLivePlayback:
            clearLivePresets(index, false);
            break;
        case Step::ReleaseHighlights:
            releaseAllHighlight(0);
            fixture::instance().getOutOfHighLightForPresetSave();
            break;
        case Step::ShowAdjustSlider:
            showPresetAdjustSlider(index);
            break;
        case Step::ApplyPreset:
            if (frame)
                frame->setBorderColor(PresetFrame::kPressed);
            // The alias is the caption when the picture was pressed and the Tag when the label
            // was. The preset that runs is taken from the Tag in both cases.
            applyPresetOfButton(index, onPicture ? caption : imgProperty[size_t(index)]->Tag);
            break;
        case Step::PresetMenu:
            popUpMenu(clkPresetMenuButton);
            break;
        }
    }
}

void frmPalettes::applyPresetOfButton(int32_t index, const QString &aliasName)
{
    if (!presetButtonLoaded(index))
        return;
    auto &manager = frmPlayBackManager::instance();
    int32_t current = desk().currentPlayback;
    // The alias is set before the preset runs, together with the name of the page it came from.
    manager.setPlaybackAlias(aliasName, current, activePageName);
    QString name = imgProperty[size_t(index)]->Tag;
    int32_t noOverride = -1;
    bool noWhiteAmber = false;
    myPaletteCls().executePreset(name, noOverride, noWhiteAmber);
    // The current playback is read from the desk again instead of reusing the copy above, so that
    // a change made while the preset ran is taken into account.
    manager.pressRecordInLiveMode(desk().currentPlayback);
}

void frmPalettes::imgProperty_MouseUp(int32_t index, const PageMouse &mouse)
{
    // The press may have rebuilt the page with fewer buttons, so the index is tested against the
    // array. On the groups page the frame keeps its chosen colour after the release, so nothing is
    // reset there.
    if (index >= int32_t(shapeHighLight.size()) || tabActive(cmdGroups)
        || mouse.button != presetpage::kLeftButton)
        return;
    try {
        if (presetButtonLoaded(index))
            shapeHighLight[size_t(index)]->setBorderColor(PresetFrame::kRest);
        drawPresetLabels();
        setupWheelsForCategory();
        updateWheelTags();
        showWheelStrip(true);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral(" Error in Preset MouseUp ") + describeError(e));
    }
}

void frmPalettes::Image1_MouseUp(int32_t index, const PageMouse &mouse)
{
    try {
        // Only the reset of the border is limited to the left button and to pages other than the
        // groups. The refreshes below follow every release on a picture, so the step highlight and
        // printed texts show what the press changed.
        if (!tabActive(cmdGroups) && mouse.button == presetpage::kLeftButton && presetButtonLoaded(index))
            shapeHighLight[size_t(index)]->setBorderColor(PresetFrame::kRest);
        updateCurrentActivePalettePreset();
        drawPresetLabels();
        updateMacroDisplay();
        setupWheelsForCategory();
        updateWheelTags();
        showWheelStrip(true);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral(" Error in Preset MouseUp ") + describeError(e));
    }
}

// ---- the page background ----

void frmPalettes::Form_MouseDown(int button, int, float x, float y)
{
    constexpr int kRightButton = 2;
    const bool livePage = tabActive(cmdMisc4);
    // A right press opens the groups menu except on the LIVE! page, and then leaves at the next
    // test, since all that follows is for the left button.
    if (button == kRightButton && !livePage)
        layout::openGroupsMenu(QCursor::pos());
    if (button != presetpage::kLeftButton)
        return;
    // One entry per line of the fixture list, each the alias of its fixture.
    const QList<QAction *> old = clkFixtureList->actions();
    for (int k = 1; k < old.size(); ++k)
        delete old[k];
    const FixtureList &list = FixtureList::instance();
    const DeskState &d = desk();
    // Both limits hold: 12 rows with 10 fixtures give 10 entries, so no alias is read past the
    // desk's fixtures.
    for (int k = 1; k <= list.rowCount() && k <= d.fixtureCount; ++k) {
        QAction *item = clkFixtureList->addAction(d.fixtureAlias[k]);
        item->setObjectName(QStringLiteral("clkFixture"));
        connect(item, &QAction::triggered, this, [this, k] { clkFixture_Click(k); });
    }
    // A left press puts down the preset being moved. The place is saved before the index is
    // cleared, because savePresetPosition finds the button by that index, and the return keeps the
    // same press from opening the fixture list.
    if (movingPresetIndex > 0) {
        enablePresetButtons(true);
        if (presetButtonLoaded(movingPresetIndex))
            savePresetPosition(imgProperty[size_t(movingPresetIndex)]->Tag);
        movingPresetIndex = 0;
        return;
    }
    // The window's lowest fifth offers the fixture list (y in twips of the page shown).
    const int shownY = int(y) - twips::fromPixels(pageArea->verticalScrollBar()->value());
    (void)x;
    if (!livePage && shownY > 0.8 * twips::fromPixels(height()))
        popUpMenu(clkFixtureList);
}

void frmPalettes::Form_MouseMove(int, int, float x, float y)
{
    palettePanel().ShowMouse();
    // The button follows the pointer without a mouse button held, its label's upper left corner at
    // the snapped point cut to whole twips. It goes on until a left press on the plane or a press
    // on a label clears movingPresetIndex.
    if (movingPresetIndex > 0 && presetButtonLoaded(movingPresetIndex)) {
        snapToPresetGrid(x, y, 0.05f);
        const auto i = size_t(movingPresetIndex);
        imgProperty[i]->moveTo(int(dragLeft), int(dragTop));
        Image1[i]->moveTo(int(dragLeft), int(dragTop));
        shapeHighLight[i]->moveTo(
            int(dragLeft) - presetpage::kFrameInset, int(dragTop) - presetpage::kFrameInset);
    }
    const QPoint bar = pageArea->verticalScrollBar()->mapTo(this, QPoint(0, 0));
    // Notes the upper left corner of the vertical scroll bar in twips of the window, 1 further in
    // each direction, and does so on every move because scroll area and window may have changed
    // size.
    localX = twips::fromPixels(bar.x()) + 1;
    localY = twips::fromPixels(bar.y()) + 1;
}

} // namespace quill
