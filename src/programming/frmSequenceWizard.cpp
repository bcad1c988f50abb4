/*
 * Guides the operator through building a new sequence one page at a time, sharing the work with
 * the control palette and the playback manager. Next and Back change wizardPage, and
 * showWizardStep then acts on it: it sets the instruction, opens the matching palette page and
 * clears, records or saves the sequence. The work goes to desk().currentPlayback, which
 * takeFreePlayback chooses when the wizard starts over. The captions of the two buttons are state
 * as well, since "Save" and "Retry" decide what a click does. Form_Unload ends a wizard for good,
 * and the next opening constructs a new one.
 */
#include "programming/frmSequenceWizard.h"

#include "core/DeskError.h"
#include "core/DeskSelection.h"
#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/sequenceProperties.h"
#include "engine/frmPlayBackManager.h"
#include "fixtures/model/ClsFixture.h"
#include "masters/frmTop.h"
#include "palettes/PaletteMotion.h"
#include "palettes/frmPalettes.h"
#include "platform/ButtonPlus.h"
#include "platform/DesignFont.h"
#include "platform/DeskMonitors.h"
#include "platform/Slider.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "programming/model/SequenceWizardSteps.h"
#include "show/Formontop.h"
#include "show/WindowRegistry.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

namespace quill {
namespace {

// Back and Next: 1215 x 375 twips, placed by the window's resize.
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;

constexpr QRgb kTitleBack = qRgb(128, 0, 0); // dark red

// Positions and sizes in this window are written in twips; this turns them into the pixel
// rectangle Qt needs.
QRect at(int left, int top, int width, int height)
{
    return twips::toPixelsRounded(left, top, width, height);
}

frmPlayBackManager &manager()
{
    return frmPlayBackManager::instance();
}

// The manager's calls here take a 16-bit playback number while the desk keeps a wider one, so the
// narrowing is done in this one place.
int16_t current()
{
    return static_cast<int16_t>(desk().currentPlayback);
}

// The control palette's place on the screen: its frame when the main window hosts it.
QRect paletteOnScreen()
{
    QWidget *palette = &frmPalettes::instance();
    QWidget *frame = palette;
    // In the main window's MDI area the palette's parent is the subwindow, whose frame with its
    // title bar is what the operator sees as the palette's edge.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(palette->parentWidget()))
        frame = sub;
    // The geometry of an embedded widget is relative to its parent, so its corner must be mapped
    // to the screen. A top-level window's frameGeometry is in screen coordinates already.
    if (!frame->isWindow())
        return QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size());
    return frame->frameGeometry();
}

} // namespace

frmSequenceWizard &frmSequenceWizard::instance()
{
    return singletonWindow<frmSequenceWizard>();
}

bool frmSequenceWizard::isLoaded()
{
    return !windowSlot<frmSequenceWizard>().isNull();
}

// The isLoaded test comes first because the slot is null without a window. wizardActive is set by
// the first click on Next, so a wizard still on its welcome page does not count as active.
bool frmSequenceWizard::isActive()
{
    return isLoaded() && windowSlot<frmSequenceWizard>()->wizardActive;
}

frmSequenceWizard::frmSequenceWizard()
{
    setObjectName(QStringLiteral("frmSequenceWizard"));
    setWindowTitle(seqwizard::kCaption);
    // A fixed tool window: no minimise or maximise button, no task-bar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twips::toPixelsRounded(kWidthTwips), twips::toPixelsRounded(kHeightTwips));
    setFont(arial(9, false));

    lblTitle = new QLabel(seqwizard::kTitle, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(at(0, 0, kWidthTwips, 480));
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setFont(arial(14, true));
    lblTitle->setAutoFillBackground(true);
    QPalette title = lblTitle->palette();
    title.setColor(QPalette::Window, QColor(kTitleBack));
    title.setColor(QPalette::WindowText, Qt::white);
    lblTitle->setPalette(title);

    lblInstuctions = new QLabel(seqwizard::welcomeText(), this);
    lblInstuctions->setObjectName(QStringLiteral("lblInstuctions"));
    lblInstuctions->setGeometry(at(120, 600, 4290, 2160));
    lblInstuctions->setWordWrap(true);
    lblInstuctions->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblInstuctions->setTextFormat(Qt::PlainText);

    // The fade controls: the fader on its filled rectangle, seconds and tempo below it.
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(at(120, 2820, 4290, 780));
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setAutoFillBackground(true);
    QPalette shape = Shape1->palette();
    shape.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    Shape1->setPalette(shape);
    HSlider1 = new Slider(Qt::Horizontal, this);
    HSlider1->setObjectName(QStringLiteral("HSlider1"));
    HSlider1->setMinMax(seqwizard::kFaderSlowEnd, seqwizard::kFaderFastEnd);
    // Set before the signals are connected further down, so the starting value does not run the
    // fader handlers and write a fade time to whatever playback is current.
    HSlider1->setValueTo(seqwizard::kFaderStart);
    HSlider1->setSingleStep(50);
    HSlider1->setPageStep(250);
    HSlider1->setGeometry(at(240, 2880, 4050, 330));
    lblFadeTime = new QLabel(QStringLiteral("1:00 Seconds"), this);
    lblFadeTime->setObjectName(QStringLiteral("lblFadeTime"));
    lblFadeTime->setGeometry(at(240, 3240, 2040, 285));
    lblBPM = new QLabel(QStringLiteral("120 BPM"), this);
    lblBPM->setObjectName(QStringLiteral("lblBPM"));
    lblBPM->setGeometry(at(2400, 3240, 1890, 285));
    lblBPM->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel *l : {lblFadeTime, lblBPM}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(p);
    }

    cmdAddVideoFile = new QPushButton(QStringLiteral("Add Media File To Sequence"), this);
    cmdAddVideoFile->setObjectName(QStringLiteral("cmdAddVideoFile"));
    cmdAddVideoFile->setGeometry(at(120, 3690, 2655, 375));
    cmdFadeScenes = new ButtonPlus(QStringLiteral("Fade Scenes"), this);
    cmdFadeScenes->setObjectName(QStringLiteral("cmdFadeScenes"));
    cmdFadeScenes->setGeometry(at(2895, 3690, 1515, 375));
    // The button's colour is the only record of its on or off state; cmdFadeScenes_Click reads it
    // back to decide which way to switch.
    cmdFadeScenes->setThemeColor(seqwizard::kFadeScenesOn);
    lblMediaFileName = new QLabel(this);
    lblMediaFileName->setObjectName(QStringLiteral("lblMediaFileName"));
    lblMediaFileName->setGeometry(at(120, 4125, 4290, 435));
    lblMediaFileName->setWordWrap(true);
    // Plain text keeps a file path from being interpreted as rich text.
    lblMediaFileName->setTextFormat(Qt::PlainText);

    cmdBack = new QPushButton(QStringLiteral("Back"), this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdNext = new QPushButton(QStringLiteral("Next"), this);
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    for (QPushButton *b : {cmdBack, cmdNext})
        b->resize(twips::toPixelsRounded(kButtonWidth), twips::toPixelsRounded(kButtonHeight));

    // Child widgets would appear together with the window, so the controls of the later pages are
    // hidden until showWizardStep or cmdAddVideoFile_Click shows them. The casts give the list one
    // common pointer type.
    for (QWidget *w : {static_cast<QWidget *>(Shape1), static_cast<QWidget *>(HSlider1),
             static_cast<QWidget *>(lblFadeTime), static_cast<QWidget *>(lblBPM),
             static_cast<QWidget *>(cmdAddVideoFile), static_cast<QWidget *>(cmdFadeScenes),
             static_cast<QWidget *>(lblMediaFileName)})
        w->hide();

    connect(cmdNext, &QPushButton::clicked, this, &frmSequenceWizard::cmdNext_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmSequenceWizard::cmdBack_Click);
    connect(cmdFadeScenes, &QPushButton::clicked, this, &frmSequenceWizard::cmdFadeScenes_Click);
    connect(cmdAddVideoFile, &QPushButton::clicked, this, &frmSequenceWizard::cmdAddVideoFile_Click);
    connect(HSlider1, &Slider::ValueChanged, this, &frmSequenceWizard::HSlider1_Change);
    connect(HSlider1, &Slider::Scroll, this, &frmSequenceWizard::HSlider1_Scroll);
    connect(HSlider1, &Slider::DragStart, this, &frmSequenceWizard::HSlider1_DragStart);
    connect(HSlider1, &Slider::DragEnd, this, &frmSequenceWizard::HSlider1_DragEnd);

    // Both calls need the finished controls. Qt holds back the resize event of a hidden widget
    // until it is shown, so setFixedSize above has not placed Back and Next yet and Form_Resize is
    // called directly.
    Form_Load();
    Form_Resize();
}

frmSequenceWizard::~frmSequenceWizard()
{
    // A wizard that goes with the desk's reset ends like one that is closed.
    wizardActive = false;
}

void frmSequenceWizard::Form_Load()
{
    frmTop::instance().cmdProgramingMode_Click();
    placeBesidePalette();
    // Only the page number is set; the welcome text has been in the label since construction, and
    // showWizardStep has no case for this page.
    wizardPage = seqwizard::kWelcome;
    // The audio beat detection has no timer of its own running yet, so there is none to
    // switch off while the wizard works.
}

void frmSequenceWizard::placeBesidePalette()
{
    const QRect palette = paletteOnScreen();
    QPoint place(palette.left() + palette.width(), palette.top());
    // Right next to the palette, but never off the screen: beside a palette that reaches
    // the screen's right edge the wizard stands at that edge.
    const QRect room = workAreaOfMonitorUnder(palette);
    // QRect::right() is the last pixel inside, hence the + 1. On a work area from 0 to 1919 a
    // wizard 300 pixels wide can start at 1920 - 300 = 1620 at most, so a palette ending at 1800
    // puts it at 1620. std::max keeps the upper bound from dropping below the lower one, which
    // std::clamp does not allow; a wizard wider than the area starts at its left edge.
    place.setX(std::clamp(place.x(), room.left(), std::max(room.left(), room.right() + 1 - width())));
    place.setY(std::clamp(place.y(), room.top(), std::max(room.top(), room.bottom() + 1 - height())));
    move(place);
}

void frmSequenceWizard::openFromStartWizard()
{
    if (isLoaded()) {
        frmSequenceWizard *earlier = windowSlot<frmSequenceWizard>();
        // unload empties the window slot, which is why the pointer is copied first and why
        // instance() below yields a fresh wizard. Deleting at once is compatible with the
        // deleteLater already requested, because Qt drops pending events of a destroyed object.
        earlier->unload();
        delete earlier;
    }
    frmSequenceWizard &wizard = instance();
    const QRect room = primaryMonitorRect();
    // Replaces the place beside the palette that construction chose: centred across the primary
    // monitor, with the top edge 45 percent down, for example at 486 on a monitor 1080 pixels
    // high.
    wizard.move(room.left() + (room.width() - wizard.width()) / 2,
        room.top() + static_cast<int>(room.height() * 0.45));
    wizard.show();
    Formontop::setFormOnTop(&wizard, Formontop::kTopmost);
}

void frmSequenceWizard::unload()
{
    if (unloaded_)
        return;
    hide();
    Form_Unload();
}

void frmSequenceWizard::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
}

// Reached from both closeEvent and unload; unloaded_ makes a second call do nothing. The slot is
// emptied immediately, but the object itself lives until control returns to the event loop, so a
// click handler that led here can still finish.
void frmSequenceWizard::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    wizardActive = false;
    // The next opening loads a fresh wizard.
    if (windowSlot<frmSequenceWizard>() == this)
        windowSlot<frmSequenceWizard>() = nullptr;
    deleteLater();
}

void frmSequenceWizard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmSequenceWizard::Form_Resize()
{
    const int w = twips::fromPixels(width());
    const int h = twips::fromPixels(height());
    // Leaves 400 twips free below the buttons. Next starts 1350 twips from the right edge and is
    // 1215 wide, which leaves a margin of 135.
    const int top = h - kButtonHeight - 400;
    cmdNext->setGeometry(at(w - 1350, top, kButtonWidth, kButtonHeight));
    cmdBack->setGeometry(at(w - 4500, top, kButtonWidth, kButtonHeight));
}

// Pages follow each other by adding one, so the numeric order of the seqwizard page constants is
// the order of the wizard. Inserting or moving a page means renumbering them.
void frmSequenceWizard::cmdNext_Click()
{
    wizardActive = true;
    ++wizardPage;
    showWizardStep();
}

void frmSequenceWizard::cmdBack_Click()
{
    // The caption tells which job the button has: kPlaying turns it into "Retry" and kStartOver
    // turns it back. The kStartOver step runs on into kGroup, so after a retry pageAfterBack
    // starts from kGroup. The media controls are hidden here because no page step hides them.
    if (cmdBack->text() == u"Retry") {
        recieveStateChange(seqwizard::kStartOver);
        Formontop::setFormOnTop(this, Formontop::kTopmost);
        cmdAddVideoFile->hide();
        cmdFadeScenes->hide();
        hideFadeControls();
        lblMediaFileName->hide();
    }
    wizardPage = seqwizard::pageAfterBack(wizardPage);
    showWizardStep();
}

// Jumps straight to a page and runs its step, without the counting of Next and Back and without
// touching wizardActive.
void frmSequenceWizard::recieveStateChange(int32_t newPage)
{
    wizardPage = newPage;
    showWizardStep();
}

void frmSequenceWizard::turnOnLights(bool forceCenter)
{
    palettemotion::turnOnLights(desk(), palettemotion::deskMotion(), forceCenter);
}

void frmSequenceWizard::setInstruction(const QString &text)
{
    lblInstuctions->setText(text);
}

// Records the current look only while the playback has no steps. A sequence that a shape or RGB
// effect has already put there is kept, and kPlaying can call this after kShapeOrRgb without
// adding a second recording.
void frmSequenceWizard::recordWhenEmpty()
{
    if (manager().getMaxSteps(current()) == 0)
        manager().pressRecord(current(), true);
}

// Carries out the page in wizardPage, side effects included, so calling it again repeats them: a
// second call on kGroup clears the sequence again. A page without a case changes nothing.
void frmSequenceWizard::showWizardStep()
{
    using namespace seqwizard;
    frmPalettes &palette = frmPalettes::instance();
    switch (wizardPage) {
    case kStartOver:
        cmdNext->setText(QStringLiteral("Next"));
        cmdBack->setText(QStringLiteral("Back"));
        // Must come before the kGroup step, which clears the current playback: by then the current
        // playback has to be the one chosen for the new sequence. The nested call goes one level
        // deep, as kGroup does not call on.
        takeFreePlayback();
        wizardPage = kGroup;
        showWizardStep();
        break;
    case kGroup:
        // Every arrival here starts the sequence afresh.
        manager().clearSequenceInChaser(current());
        setInstruction(instructionFor(kGroup));
        palette.cmdGroups_Click();
        break;
    case kShutter:
        turnOnLights(false);
        setInstruction(instructionFor(kShutter));
        palette.cmdUser_Click();
        break;
    case kColour:
        setInstruction(instructionFor(kColour));
        palette.cmdColor_Click();
        break;
    case kGobo:
        // The fade controls belong to the kFadeTime page and can still be showing when the
        // operator steps back to this one.
        hideFadeControls();
        setInstruction(instructionFor(kGobo));
        palette.cmdGobo_Click();
        break;
    case kFadeTime:
        setInstruction(instructionFor(kFadeTime));
        palette.cmdUser_Click();
        showFadeControls();
        // Writes the fader's position as soon as the page opens, so the playback matches the fader
        // even if the operator never moves it.
        manager().setFadeTimeSliderValue(current(), HSlider1->Value());
        break;
    case kShapeOrRgb:
        hideFadeControls();
        // Pan is tested first, so a selection that has both pan and RGB gets the movement shapes.
        if (selectionHasPan()) {
            setInstruction(instructionFor(kShapeOrRgb, false));
            palette.cmdMovements_Click();
        } else if (selectionHasRgb()) {
            setInstruction(instructionFor(kShapeOrRgb, true));
            palette.cmdRGB_Click();
        } else {
            // Nothing to pick: the look as it stands is the sequence, and the next Next
            // shows it playing.
            recordWhenEmpty();
        }
        break;
    case kPlaying:
        recordWhenEmpty();
        setInstruction(instructionFor(kPlaying));
        // These captions are read again: kSave goes ahead only while Next says "Save", and
        // cmdBack_Click starts over only when Back says "Retry".
        cmdNext->setText(QStringLiteral("Save"));
        cmdBack->setText(QStringLiteral("Retry"));
        cmdAddVideoFile->show();
        cmdFadeScenes->show();
        showFadeControls();
        break;
    case kSave: {
        if (cmdNext->text() != u"Save")
            break;
        hideFadeControls();
        wizardPage = kStartOver;
        // The save dialog (modeless, on top) names the sequence and puts it on the desk's
        // page as a button; the wizard's work is done.
        sequenceProperties::openForPlayback(desk().currentPlayback);
        // The new-button area flashes where the saved button will stand.
        frmSequenceShortcuts::instance().setFlashButton();
        // Comes last because it ends this wizard; the deferred deletion keeps the object valid
        // until the click that led here has returned.
        unload();
        break;
    }
    default:
        break;
    }
}

// Makes a playback that is not running the current one and empties it. The loop index counts the
// manager's entries, while the playback's own number may differ from it, so the number is what
// gets tested and stored. The first idle playback is taken whether or not it holds a sequence.
void frmSequenceWizard::takeFreePlayback()
{
    frmPlayBackManager &m = manager();
    DeskState &d = desk();
    for (int32_t i = 1; i <= m.DocumentCount; ++i) {
        const PlaybackSet::Entry *p = m.playbackAt(i);
        if (!p)
            continue;
        const int32_t number = p->number;
        // A running playback is never taken, shown or not: clearing it would stop a
        // sequence on stage.
        if (number <= 0 || m.getChaserFlag(number))
            continue;
        d.currentPlayback = number;
        m.clearSequenceInChaser(static_cast<int16_t>(number));
        return;
    }
    // A new playback under the first number no window has: playback numbers may have gaps,
    // and one above the window count may already belong to a running playback.
    int32_t number = m.DocumentCount + 1;
    // With playbacks 1, 2 and 4 all running, the count of 3 makes the search start at 4; that
    // number is taken, so the new playback becomes 5.
    while (playbackSet().withNumber(number))
        ++number;
    m.clkAddPlaybackControl(number, false, false, false);
    // Whether the playback was opened is checked by looking its number up, and only then does it
    // become current, so the desk is not pointed at a playback that does not exist.
    if (!playbackSet().withNumber(number)) {
        showMessage(QStringLiteral("The sequence wizard could not open a playback for the new sequence."));
        return;
    }
    d.currentPlayback = number;
    m.clearSequenceInChaser(static_cast<int16_t>(number));
}

void frmSequenceWizard::showFadeControls()
{
    for (QWidget *w : {static_cast<QWidget *>(Shape1), static_cast<QWidget *>(HSlider1),
             static_cast<QWidget *>(lblFadeTime), static_cast<QWidget *>(lblBPM)})
        w->show();
    // The filled rectangle shares the area of the fader and labels, so it goes to the bottom of
    // the stacking order; otherwise it could cover them.
    Shape1->lower();
}

void frmSequenceWizard::hideFadeControls()
{
    for (QWidget *w : {static_cast<QWidget *>(Shape1), static_cast<QWidget *>(HSlider1),
             static_cast<QWidget *>(lblFadeTime), static_cast<QWidget *>(lblBPM)})
        w->hide();
}

namespace {

// The profile of fixture f when its icon is selected on the layout.
const ClsFixture *selectedProfile(int32_t f)
{
    const DeskState &d = desk();
    if (!deskSelection().isSelected(f))
        return nullptr;
    // Profile slots count from 1, so 0 or a number beyond the slot count means no profile. The
    // pointer in a valid slot may still be null, which is why the callers test the result.
    const int slot = d.fixtureProfileSlot[f];
    if (slot < 1 || slot > d.profileSlotCount())
        return nullptr;
    return d.fixtureProfiles[static_cast<size_t>(slot)].get();
}

} // namespace

// One selected fixture with a pan channel is enough; a role value above 0 means the profile has
// that channel.
bool frmSequenceWizard::selectionHasPan() const
{
    for (int32_t f = 1; f <= desk().fixtureCount; ++f)
        if (const ClsFixture *p = selectedProfile(f); p && p->role(ClsFixture::Role::panChannel) > 0)
            return true;
    return false;
}

bool frmSequenceWizard::selectionHasRgb() const
{
    for (int32_t f = 1; f <= desk().fixtureCount; ++f)
        if (const ClsFixture *p = selectedProfile(f); p && p->flag(ClsFixture::Flag::rgbFixture))
            return true;
    return false;
}

// During a drag this only passes the fade time on, and HSlider1_Scroll updates the labels and
// shape speed. When the slider is not held down, applyFaderMove is called from here.
void frmSequenceWizard::HSlider1_Change()
{
    const int32_t value = HSlider1->Value();
    manager().setFadeTimeSliderValue(current(), value);
    // A key, the wheel or a click on the groove is the operator's move as much as a drag.
    if (!HSlider1->isSliderDown())
        applyFaderMove(value);
}

void frmSequenceWizard::HSlider1_Scroll()
{
    applyFaderMove(HSlider1->Value());
}

void frmSequenceWizard::applyFaderMove(int32_t value)
{
    manager().setFadeTimeSliderValue(current(), value);
    // While the palette shows the movement shapes, the shape speed follows the fade: the
    // slow end of the fader (5000) is speed 0, the fast end 100.
    frmPalettes &palette = frmPalettes::instance();
    // The palette marks its open page by the tab's colour, so this asks whether the movements page
    // is the one showing. On other pages the shape speed is left alone.
    if (palette.cmdMovements->themeColor() == frmPalettes::kActiveTab)
        palette.setShapeSpeed(seqwizard::shapeSpeedFor(value));
    lblFadeTime->setText(seqwizard::fadeSecondsText(value));
    lblBPM->setText(seqwizard::fadeBpmText(value));
}

void frmSequenceWizard::HSlider1_DragStart()
{
    // The flag lives in Main, outside this window, and stays set until DragEnd clears it, so the
    // two handlers must remain a pair.
    Main::instance().mouseDownOnFade = true;
}

void frmSequenceWizard::HSlider1_DragEnd()
{
    Main::instance().mouseDownOnFade = false;
}

void frmSequenceWizard::cmdFadeScenes_Click()
{
    // Any colour other than the off colour counts as on. The button starts in the on colour, so
    // the first click switches motion fade off for the current playback.
    const bool switchOn = cmdFadeScenes->themeColor() == seqwizard::kFadeScenesOff;
    cmdFadeScenes->setThemeColor(switchOn ? seqwizard::kFadeScenesOn : seqwizard::kFadeScenesOff);
    manager().setUseMotionfade(current(), switchOn);
}

void frmSequenceWizard::cmdAddVideoFile_Click()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Select Media File To Play when Button Is Pressed");
    request.folder = programFolder();
    request.filter
        = QStringLiteral("(*.mp4,*.mp3,*.wav,*.avi,*.mid,*.mpg) Media "
                         "files|*.mp4;*.mp3;*.mpg;*.avi;*.wav;*.mid|(*.wav) WAVE files|*.wav|(*.mp3) MP3 "
                         "Files|*.mp3|(*.*) All Files|*.*");
    // A cancelled dialog becomes an empty path. The label shows whatever came back, before the
    // checks below decide whether it is stored.
    const QString path = dialogs().openFile(request).value_or(QString());
    lblMediaFileName->setText(path);
    lblMediaFileName->show();
    if (path.size() < seqwizard::kShortestMediaPath)
        return;
    // The returned text is the reason for refusing the file; an empty one means it is accepted. A
    // refused file leaves the playback unchanged.
    if (const QString refusal = seqwizard::mediaFileRefusal(path, programFolder()); !refusal.isEmpty()) {
        showMessage(refusal);
        return;
    }
    // The command goes into step 1. A playback without steps then gets a step count of 1 so that
    // this step exists, while a longer sequence keeps its count.
    manager().setSceneStringLong(current(), seqwizard::mediaCommand(path), 1);
    if (manager().getMaxSteps(current()) <= 0)
        manager().setMaxStepsValue(current(), 1);
}

} // namespace quill
