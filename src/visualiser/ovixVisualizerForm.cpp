/*
 * Runs the 3-D view of the desk's rig in a top-level window, with a row of coordinate boxes for
 * moving what is picked in it. load() builds the scene from the desk state and starts a timer,
 * whose ticks push live values into the scene through push_. A pick in the view comes back as a
 * signal, fills the boxes and sets the edit mode. That mode decides whether a typed value moves
 * fixtures or an object, and the result is written back to the desk. The menu actions use push_,
 * so load() has to run before the window is shown, and unload() has to save the scene before push_
 * is dropped.
 */
#include "visualiser/ovixVisualizerForm.h"

#include "core/DeskState.h"
#include "desk/DeskKeyDispatch.h"
#include "engine/frmPlayBackManager.h"
#include "layout/fixture.h"
#include "layout/frmFixtureList.h"
#include "platform/ButtonPlus.h"
#include "platform/TopLevelPlacement.h"
#include "platform/model/DialogService.h"
#include "platform/model/SettingsStore.h"
#include "platform/model/Twips.h"
#include "platform/model/Visualiser.h"
#include "show/Formontop.h"
#include "show/ToolWindowPlaces.h"
#include "show/WindowRegistry.h"
#include "show/miscGlobalFunctionsWindows.h"
#include "visualiser/SceneView.h"
#include "visualiser/frmInsertObject.h"
#include "visualiser/frmObjectDeleteStatus.h"
#include "visualiser/model/SceneEditing.h"
#include "visualiser/roomSize.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPointer>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace quill {
namespace {

// The order is the box index used throughout: 0 to 2 are positions, 3 to 5 rotations. The widest
// of these texts sets the caption column's width in editorSizesForFont(), so a longer caption also
// raises the width at which the editor folds.
const std::array<QString, ovixVisualizerForm::kBoxes> kCaptions {
    QStringLiteral(" X Pos     (click moves L&R)"), QStringLiteral("Y Pos (click moves Up&Dn)"),
    QStringLiteral("Z Pos  (click + Shift)"), QStringLiteral("X Rot   (L+R click moves Up&Dn)"),
    QStringLiteral("Y Rot (L + R click moves L&R)"), QStringLiteral("Z Rot  ( L+R click + Shiftl)")};

// A virtual-key code as deskKeys::virtualKeyCode() gives it, not a Qt::Key value.
constexpr int kDeleteKey = 46;
constexpr int16_t kLastPatchedPick = 500; // picks at or above are not patched fixtures

// The menu owns the action, so callers may keep the bare pointer. The object name is separate from
// the caption because a caption can change while the window runs, as clkViewMode's does.
QAction *entry(QMenu *menu, const char *name, const QString &caption, bool checkable = false)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setCheckable(checkable);
    return a;
}

} // namespace

ovixVisualizerForm &ovixVisualizerForm::instance()
{
    return singletonWindow<ovixVisualizerForm>();
}

// Turns false as soon as unload() empties the slot, which is before Qt deletes the closed window.
bool ovixVisualizerForm::isLoaded()
{
    return !windowSlot<ovixVisualizerForm>().isNull();
}

// close() delivers the close event before it returns, so a loaded window has already been through
// unload() and left the slot when this comes back. Only the deletion itself waits for the event
// loop.
void ovixVisualizerForm::unloadIfLoaded()
{
    if (QPointer<ovixVisualizerForm> &slot = windowSlot<ovixVisualizerForm>())
        slot->close();
}

// Moves the window only if it is visible and covers a working window, so a place that covers none
// of them is kept when the mode changes.
void ovixVisualizerForm::stepAsideOfTheMode()
{
    QPointer<ovixVisualizerForm> &slot = windowSlot<ovixVisualizerForm>();
    if (slot && slot->isVisible() && overTheDesksWorkingWindows(*slot))
        placeBesideThePalette(*slot);
}

namespace {

// Raises the view once more after the window it watches is first activated (or hidden,
// which ends the watch): a later activation is the operator's click and leaves that window
// in front.
class FrontAfterActivation final : public QObject {
public:
    // The view is the parent, so the watcher goes with it if the watched window is never activated
    // or hidden.
    FrontAfterActivation(QWidget &view, QWidget &watched)
        : QObject(&view)
        , view_(&view)
        , watched_(&watched)
    {
        watched.installEventFilter(this);
    }

private:
    // Returns false in every case, so the watched window still handles its own activation or
    // hiding.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched == watched_ && (type == QEvent::WindowActivate || type == QEvent::Hide)) {
            // Removed here and not left to the deletion, which waits for the event loop: a second
            // activation arriving before then would raise the view again.
            watched_->removeEventFilter(this);
            if (type == QEvent::WindowActivate)
                QMetaObject::invokeMethod(
                    view_,
                    [view = view_] {
                        // The call is queued so that it runs after the activation has been
                        // handled; raised at once, the view could end up behind the window being
                        // activated. By then the view may have been hidden or deleted, hence the
                        // guarded pointer and the test.
                        if (view && view->isVisible())
                            view->raise();
                    },
                    Qt::QueuedConnection);
            // Deferred because this object is still running its own event filter.
            deleteLater();
        }
        return false;
    }

    QPointer<QWidget> view_;
    QPointer<QWidget> watched_;
};

} // namespace

// Raises the view twice: now, and again once the other window has been activated, since that
// activation comes later and may bring the other window forward. Does nothing while the view is
// closed or hidden.
void ovixVisualizerForm::stayInFrontOf(QWidget &other)
{
    QPointer<ovixVisualizerForm> &slot = windowSlot<ovixVisualizerForm>();
    if (!slot || !slot->isVisible())
        return;
    slot->raise();
    new FrontAfterActivation(*slot, other);
}

ovixVisualizerForm &ovixVisualizerForm::openFresh()
{
    // Closing an open window first lets its unload() save its place before that place is looked up
    // below, and empties the slot so that instance() does not hand back the window being closed.
    unloadIfLoaded();
    ovixVisualizerForm &w = instance();
    // The load puts the window where it was closed last. The first time, or where that
    // place would stand over the control palette, the panel or the button desk (the place
    // the window had before it opened beside them, or the other mode's), it stands beside
    // the palette and above the panel, over the fixture layout it shows in 3-D, or in
    // Playback Mode below the button desk: the operator picks, records, plays and watches
    // the view at once. Kept on top over those windows, it would block them.
    const bool placeKept
        = !settingsStore().value(QStringLiteral("Startup"), w.objectName()).trimmed().isEmpty();
    // Loaded while still hidden: the menu actions call through push_, which is null until load()
    // has made it.
    w.load();
    // A place kept from a bigger screen is brought onto this one before it is judged: where
    // it stands then is what it would cover.
    placeTopLevelWindow(w);
    if (!placeKept || overTheDesksWorkingWindows(w))
        placeBesideThePalette(w);
    w.show();
    // Kept above the desk: a click on the desk, a button press or a window the press
    // opens leaves the view in sight.
    Formontop::setFormOnTop(&w, Formontop::kTopmost);
    w.raise();
    w.activateWindow();
    return w;
}

ovixVisualizerForm::ovixVisualizerForm()
    : QWidget(nullptr, Qt::Window)
{
    // Also the key under which openFresh() looks for a stored place, so renaming it would lose the
    // operator's last position.
    setObjectName(QStringLiteral("ovixVisualizerForm"));
    // Closing destroys the window, so state such as the picked fixture and the edit mode starts
    // anew at the next opening.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Quillmora 3D Visualizer"));
    menuBar = new QMenuBar(this);
    buildMenus();
    sceneView = new SceneView(this);
    buildCoordinateEditor();
    // Measures the caption fields, so it must follow buildCoordinateEditor(). It must come before
    // the minimum sizes below and before any layOut(), which both read editorSizes_.
    editorSizes_ = editorSizesForFont();
    // Narrower than this the editor's controls would cover one another, or the menu bar
    // would hide an entry behind its overflow button; lower than heightForWidth, they would
    // cover the view. A wide window, its editor unfolded, is low enough for the room Playback
    // Mode's button desk leaves below it.
    setMinimumWidth(std::max(
        twips::toPixelsCeil(scene::narrowestVisualiserWidth(editorSizes_) - scene::kOuterWidthBeyondClient),
        menuBar->sizeHint().width()));
    // Sized before the minimum height is set, since that height is worked out from the width the
    // window has at that moment.
    resize(1100, 720);
    setMinimumHeight(heightForWidth(width()));

    // Only the interval is set here. The timer is started at the end of load(), when there is a
    // scene to push into.
    HiResTimer1.setInterval(LivePushEngine::kTickMs);
    connect(&HiResTimer1, &QTimer::timeout, this, &ovixVisualizerForm::HiResTimer1_Timer);
    connect(&visualiser(), &Visualiser::fixturePicked, this, &ovixVisualizerForm::fixturePicked);
    connect(&visualiser(), &Visualiser::objectPicked, this, &ovixVisualizerForm::objectPicked);
    // Keys typed into a box stay in the box; the others are the panel's desk keys.
    deskKeys::previewKeysOf(this, deskKeys::Route::Panel);
    // Delete with an object picked deletes the object; it must not also black the show out.
    deskKeys::keepKeyInWindow(this, kDeleteKey, [this] { return pickedObject_ > 0; });
}

// Covers a window deleted without being closed. After a normal close loaded_ is already false and
// this call does nothing.
ovixVisualizerForm::~ovixVisualizerForm()
{
    unload();
}

// The handlers read push_ when an action is triggered, not while the menus are built, so it may
// still be null here. The ticks are kept exclusive by hand in the choose functions, not by a
// QActionGroup.
void ovixVisualizerForm::buildMenus()
{
    mnuRendering = menuBar->addMenu(QStringLiteral("Rendering Properties"));
    QMenu *quality = mnuRendering->addMenu(QStringLiteral("Beam Quality"));
    clkDontShow = entry(quality, "clkDontShow", QStringLiteral("Do Not Show Gobo's"), true);
    clkDontShow->setVisible(false);
    clkBeamQualityLow = entry(
        quality, "clkBeamQualityLow", QStringLiteral("Normal Beam Quality (Low CPU Video Card )"), true);
    // Ticked here because load() chooses a fog density and a shadow setting but no beam quality.
    clkBeamQualityLow->setChecked(true);
    clkMediumBeamQuality = entry(quality, "clkMediumBeamQuality",
        QStringLiteral("Medium Beam Quality (Average CPU Video Card )"), true);
    clkHighBeamQuality = entry(quality, "clkHighBeamQuality",
        QStringLiteral("High Detail Beam Quality ( Fast CPU Video Card  )"), true);
    connect(clkDontShow, &QAction::triggered, this, [this] {
        push_->hideGobos(visualiser());
        for (QAction *a : {clkBeamQualityLow, clkMediumBeamQuality, clkHighBeamQuality})
            a->setChecked(false);
        clkDontShow->setChecked(true);
    });
    connect(
        clkBeamQualityLow, &QAction::triggered, this, [this] { chooseBeamQuality(clkBeamQualityLow, 6); });
    connect(clkMediumBeamQuality, &QAction::triggered, this,
        [this] { chooseBeamQuality(clkMediumBeamQuality, 8); });
    connect(
        clkHighBeamQuality, &QAction::triggered, this, [this] { chooseBeamQuality(clkHighBeamQuality, 18); });

    QMenu *fog = mnuRendering->addMenu(QStringLiteral("Fog Density"));
    clkLowFogDensity = entry(fog, "clkLowFogDensity", QStringLiteral("Low Fog Density"), true);
    clkMediumFogDensity = entry(fog, "clkMediumFogDensity", QStringLiteral("Medium Fog Density"), true);
    clkDenseFog = entry(fog, "clkDenseFog", QStringLiteral("Dense Fog"), true);
    connect(clkLowFogDensity, &QAction::triggered, this,
        [this] { chooseFog(clkLowFogDensity, LivePushEngine::kLowFog); });
    connect(clkMediumFogDensity, &QAction::triggered, this,
        [this] { chooseFog(clkMediumFogDensity, LivePushEngine::kMediumFog); });
    connect(clkDenseFog, &QAction::triggered, this,
        [this] { chooseFog(clkDenseFog, LivePushEngine::kDenseFog); });

    QMenu *shadows = mnuRendering->addMenu(QStringLiteral("Shadows"));
    clkShadowsOn = entry(shadows, "clkShadowsOn", QStringLiteral("Shadows On"), true);
    clkShadowsOff = entry(shadows, "clkShadowsOff", QStringLiteral("Shadows Off"), true);
    connect(clkShadowsOn, &QAction::triggered, this, [this] { chooseShadows(true); });
    connect(clkShadowsOff, &QAction::triggered, this, [this] { chooseShadows(false); });

    mnuRoom = menuBar->addMenu(QStringLiteral("Room View and Fixture Positions"));
    clkEditMode = entry(mnuRoom, "clkEditMode", QStringLiteral("Edit Fixtures and Object Positions"), true);
    // triggered arrives after the tick has changed, so layOut() reads the new state. It has to run
    // because the view gives up height to the editor: 1,825 twips less than the window instead of
    // 825 while the editor is unfolded.
    connect(clkEditMode, &QAction::triggered, this, [this](bool on) {
        frm3DCoordinates->setVisible(on);
        layOut();
    });
    clkViewMode = entry(mnuRoom, "clkViewMode", QStringLiteral("Normal View Mode"), true);
    // toggleNavigation() is given no state, and the tick only picks the caption. A call to it from
    // elsewhere would have to change this tick and caption too, or they would no longer match.
    connect(clkViewMode, &QAction::triggered, this, [this](bool on) {
        // Takes the keyboard focus away from a coordinate box, so that keys go to the view.
        sceneView->setFocus();
        visualiser().toggleNavigation();
        clkViewMode->setText(on ? QStringLiteral("Virtual View Mode") : QStringLiteral("Normal View Mode"));
    });
    mnuViews = mnuRoom->addMenu(QStringLiteral("View Orientation"));
    struct View {
        const char *name;
        const char *caption;
        float ax, ay, az;
    };
    // The angles stand in the order setCameraView() takes them, and the first string becomes the
    // action's object name, not its caption.
    static constexpr View kViews[] {{"frontClick", "Front", 0, 0, 0}, {"backClick", "Back", 0, 180, 0},
        {"leftClick", "Left", 0, 90, 0}, {"rightClick", "Right", 0, -90, 0}, {"TopClick", "Top", 90, 0, 0},
        {"bottomClick", "Bottom", -90, 0, 0}, {"isoTopClick", "Isometric Top", 15, 10, 10},
        {"isoSideClick", "Isometric Side", 5, 25, 5}};
    for (const View &v : kViews) {
        QAction *a = entry(mnuViews, v.name, QString::fromLatin1(v.caption));
        connect(a, &QAction::triggered, this, [this, v] { setCameraView(v.ax, v.ay, v.az); });
    }
    autoRotate = entry(mnuViews, "autoRotate", QStringLiteral("Auto Rotation"));
    connect(autoRotate, &QAction::triggered, this, [this] { push_->startAutoRotation(); });
    roomSizeClick = entry(mnuRoom, "roomSizeClick", QStringLiteral("RoomSize And Walls"));
    connect(roomSizeClick, &QAction::triggered, this, [] { roomSize::open(); });

    mnuInsert = menuBar->addMenu(QStringLiteral("Insert 3DS Object"));
    loadNewObjectClick = entry(mnuInsert, "loadNewObjectClick", QStringLiteral("Load New Object"));
    connect(loadNewObjectClick, &QAction::triggered, this, [this] {
        frmInsertObject &d = frmInsertObject::instance();
        // 500 twips at 15 to the pixel; the integer division gives 33, so the dialog opens 33
        // pixels left of and above this window.
        d.move(pos() - QPoint(500 / 15, 500 / 15));
        d.show();
        d.raise();
    });
}

// coordinateText holds one field more than there are boxes: the last, at index kBoxes, is the
// read-only title. The title, boxes, captions and up-downs start hidden, so until the first pick
// or the first drop of the list an open editor shows just the fixture list button.
void ovixVisualizerForm::buildCoordinateEditor()
{
    // Placed by layOut() as the window is resized, not by a layout of Qt's.
    frm3DCoordinates = new QFrame(this);
    frm3DCoordinates->setObjectName(QStringLiteral("frm3DCoordinates"));
    coordinateText[kBoxes] = new QLineEdit(QStringLiteral("Text1"), frm3DCoordinates);
    coordinateText[kBoxes]->setObjectName(QStringLiteral("coordinateText_6"));
    coordinateText[kBoxes]->setReadOnly(true);
    cmdFixtureList = new ButtonPlus(QStringLiteral("Select Fixture To Move"), frm3DCoordinates);
    cmdFixtureList->setObjectName(QStringLiteral("cmdFixtureList"));
    connect(cmdFixtureList, &ButtonPlus::Dropdown, this, &ovixVisualizerForm::listFixtures);
    // The index serves unchanged as the fixture number, so it must count from 1 as fixtures do.
    // The two mode flags are set as a pair so that one edit never goes to both a fixture and an
    // object, and markPicked() comes last because it reads them and pickedFixture_.
    connect(cmdFixtureList, &ButtonPlus::ItemPicked, this, [this](int index, const QString &text) {
        ShowFixtureCoordinates(index);
        fixtureEditMode_ = true;
        objectEditMode_ = false;
        pickedFixture_ = index;
        selectOnLayout(index, true);
        cmdFixtureList->setText(text);
        markPicked();
    });
    for (int i = 0; i < kBoxes; ++i) {
        LabelText[size_t(i)] = new QLineEdit(kCaptions[size_t(i)], frm3DCoordinates);
        LabelText[size_t(i)]->setReadOnly(true);
        // Keeps the captions out of the Tab order, so Tab goes from one box to the next.
        LabelText[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        LabelText[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter); // beside its box
        LabelText[size_t(i)]->setObjectName(QStringLiteral("LabelText_%1").arg(i));
        auto *box = new QLineEdit(QStringLiteral("1"), frm3DCoordinates);
        box->setObjectName(QStringLiteral("coordinateText_%1").arg(i));
        box->setToolTip(
            QStringLiteral("Enter Coordinates directly to change positons and press enter for the value "
                           "to take effect."));
        // Brings the box's key presses to eventFilter(), where Enter applies the value. The title
        // gets no filter, as it is not edited.
        box->installEventFilter(this);
        coordinateText[size_t(i)] = box;
        auto *ud = new QWidget(frm3DCoordinates);
        ud->setObjectName(QStringLiteral("udCoordiantes_%1").arg(i));
        udCoordiantes[size_t(i)] = ud;
        auto *udLayout = new QVBoxLayout(ud);
        udLayout->setContentsMargins(0, 0, 0, 0);
        udLayout->setSpacing(0);
        udUp[size_t(i)] = new QToolButton(ud);
        udUp[size_t(i)]->setArrowType(Qt::UpArrow);
        udUp[size_t(i)]->setObjectName(QStringLiteral("udCoordiantes_%1_up").arg(i));
        udDown[size_t(i)] = new QToolButton(ud);
        udDown[size_t(i)]->setArrowType(Qt::DownArrow);
        udDown[size_t(i)]->setObjectName(QStringLiteral("udCoordiantes_%1_down").arg(i));
        for (QToolButton *b : {udUp[size_t(i)], udDown[size_t(i)]}) {
            // Without this the buttons' own size hints would set a least height. A row of 315
            // twips is 21 pixels, which leaves each arrow about 10.
            b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
            udLayout->addWidget(b);
        }
        connect(udUp[size_t(i)], &QToolButton::clicked, this, [this, i] { upDown(i, 1); });
        connect(udDown[size_t(i)], &QToolButton::clicked, this, [this, i] { upDown(i, -1); });
        for (QWidget *w : {static_cast<QWidget *>(LabelText[size_t(i)]), static_cast<QWidget *>(box), ud})
            w->hide();
    }
    coordinateText[kBoxes]->hide();
    frm3DCoordinates->hide();
}

// Fits the editor to the font in use: the widest caption sets the column width, and the font's
// height sets the row height within a cap. The sizes not set here keep their defaults from the
// struct.
scene::CoordinateEditorSizes ovixVisualizerForm::editorSizesForFont() const
{
    scene::CoordinateEditorSizes sizes;
    int widest = 0;
    for (const QLineEdit *caption : LabelText)
        widest = std::max(widest, caption->fontMetrics().horizontalAdvance(caption->text()));
    // The box's frame and inner margins on both sides.
    sizes.captionWidth = twips::fromPixels(widest + 14);
    // As tall as the font needs, within what the frame holds.
    const int rowPixels
        = std::max(twips::toPixelsCeil(sizes.rowHeight), coordinateText[0]->fontMetrics().height() + 6);
    // With the default row of 21 pixels, a font 14 pixels high needs 20 and the row stays at 315
    // twips; one of 18 needs 24, or 360 twips, and is cut to 330. The cap holds because three rows
    // of 330, two gaps of 15 and the 60 above them come to exactly the unfolded frame's 1,080.
    sizes.rowHeight = std::min(twips::fromPixels(rowPixels), scene::kTallestEditorRow);
    return sizes;
}

// Turns the lowest outer height in twips into inner pixels, with the menu bar's real height in
// place of the menu counted in the outer size. With the default editor sizes, 1,100 pixels are
// 16,620 twips outside, so the editor is unfolded and needs 2,125 - 690 = 1,435 twips, or 96
// pixels below the menu. At 600 pixels it folds into two columns and needs 3,025 - 690 = 2,335
// twips, or 156 pixels.
int ovixVisualizerForm::heightForWidth(int width) const
{
    const int outerWidth = twips::fromPixels(width) + scene::kOuterWidthBeyondClient;
    return menuBar->sizeHint().height()
        + twips::toPixelsCeil(
            scene::lowestVisualiserHeight(outerWidth, editorSizes_) - scene::kOuterHeightBeyondClient);
}

// A minimum above the present height makes Qt grow the window and so brings another resize event.
// That settles at once, because the minimum depends on the width and the width has not changed.
void ovixVisualizerForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Narrowed so far that the editor folds, the window grows to what the folded editor
    // leaves the view.
    setMinimumHeight(heightForWidth(width()));
    layOut();
}

// Converts the inner size to outer twips, lets layOutVisualiser() place everything, and converts
// the result back to pixels. The view and the frame are moved down by the menu's height; the
// controls are children of the frame and need no such shift.
void ovixVisualizerForm::layOut()
{
    const int menuHeight = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), menuHeight);
    // The window's outer size as its stored place measures it.
    const int outerWidth = twips::fromPixels(width()) + scene::kOuterWidthBeyondClient;
    const int outerHeight = twips::fromPixels(height() - menuHeight) + scene::kOuterHeightBeyondClient;
    // Asks the menu's tick, not the frame's visibility, because isVisible() is also false while
    // the window itself has yet to be shown.
    const scene::VisualiserLayout l
        = scene::layOutVisualiser(outerWidth, outerHeight, clkEditMode->isChecked(), editorSizes_);
    const auto place
        = [](const QRect &t) { return twips::toPixelsRounded(t.left(), t.top(), t.width(), t.height()); };
    // Without a place the view keeps its last geometry, as it does in a window too small to hold
    // it.
    if (l.view)
        sceneView->setGeometry(place(*l.view).translated(0, menuHeight));
    // The frame is as wide as the window; what the outer size has beyond the inner width is
    // the border, where no control can stand.
    QRect frame = place(l.frame).translated(0, menuHeight);
    // An inner width of 1,100 pixels gives a frame of 16,620 twips, or 1,108 pixels; the 8 pixels
    // of border are cut off here.
    frame.setWidth(std::min(frame.width(), width() - frame.left()));
    frm3DCoordinates->setGeometry(frame);
    for (size_t i = 0; i < kBoxes; ++i) {
        coordinateText[i]->setGeometry(place(l.boxes[i]));
        LabelText[i]->setGeometry(place(l.captions[i]));
        udCoordiantes[i]->setGeometry(place(l.upDowns[i]));
    }
    coordinateText[kBoxes]->setGeometry(place(l.title));
    cmdFixtureList->setGeometry(place(l.fixtureList));
}

// Applies a coordinate box on Return or the keypad's Enter. Returning true ends the key press
// there, so neither the box nor the window sees it; other keys go on to the box.
bool ovixVisualizerForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        for (int i = 0; i < kBoxes; ++i) {
            if (watched != coordinateText[size_t(i)])
                continue;
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                applyCoordinateBox(i);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Builds the scene before anything that uses it. A texture or object that fails is reported in a
// message and the load goes on without stopping.
void ovixVisualizerForm::load()
{
    DeskState &d = desk();
    Visualiser &v = visualiser();
    // No tick may run while the scene is cleared and rebuilt, nor while one of the messages below
    // is open.
    HiResTimer1.stop();
    v.clear();
    frmPlayBackManager::instance().visualiserLoaded(true);
    built_ = scene::build(d, v);
    if (!built_.textureError.isEmpty())
        dialogs().messageBox(built_.textureError);
    for (const auto &[id, message] : built_.objectErrors)
        dialogs().messageBox(message);
    push_ = std::make_unique<LivePushEngine>(d, built_);
    miscGlobalFunctions::saveRestoreFormPosition(this, QStringLiteral("GET"));
    // Sets the ticks as well as the values. It must come after push_ is made, because chooseFog()
    // calls through it.
    chooseFog(clkLowFogDensity, LivePushEngine::kLowFog);
    chooseShadows(false);
    // Set last: until then unload() has nothing to undo, and a change of activation reads nothing
    // back from a half-built scene.
    loaded_ = true;
    HiResTimer1.start();
}

// Reached from both the close event and the destructor; clearing loaded_ first makes the second
// call do nothing. The placements are read back while the scene and built_ still belong together,
// so changes made in the view reach the desk before the scene is given up.
void ovixVisualizerForm::unload()
{
    if (!loaded_)
        return;
    loaded_ = false;
    HiResTimer1.stop();
    // Gone from the slot at once: a fresh window may load before this one is deleted.
    if (windowSlot<ovixVisualizerForm>() == this)
        windowSlot<ovixVisualizerForm>() = nullptr;
    readBackRotations();
    readBackPositions();
    miscGlobalFunctions::saveRestoreFormPosition(this, QStringLiteral("SET"));
    frmInsertObject::unloadIfLoaded();
    frmPlayBackManager::instance().visualiserLoaded(false);
    // The push leaves the clock with the scene it pushed into.
    push_.reset();
}

// One tick of the live push. The view is told to redraw only when something was sent, so an idle
// desk costs no drawing.
void ovixVisualizerForm::HiResTimer1_Timer()
{
    if (!loaded_ || !push_)
        return;
    const LivePushEngine::TickResult r = push_->tick(desk(), visualiser());
    if (r.failed) {
        // Stopped before the message, so that no tick runs on a scene that failed.
        HiResTimer1.stop();
        dialogs().messageBox(r.message);
        // close() runs unload(), which drops push_, so nothing after it may go on with the tick.
        close();
        return;
    }
    if (r.sent > 0)
        sceneView->sceneChanged();
}

void ovixVisualizerForm::closeEvent(QCloseEvent *event)
{
    unload();
    QWidget::closeEvent(event);
}

// When the operator turns to another window, what was moved in the view is written to the desk
// first, so that window works with current placements.
void ovixVisualizerForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && loaded_) {
        readBackRotations();
        readBackPositions();
    }
    QWidget::changeEvent(event);
}

// Handles Delete under the same condition, pickedObject_ > 0, with which the constructor keeps
// that key in this window; the two must change together. The key is used up whether the answer is
// yes or no.
void ovixVisualizerForm::keyPressEvent(QKeyEvent *event)
{
    if (deskKeys::virtualKeyCode(*event) == kDeleteKey && pickedObject_ > 0) {
        const DialogAnswer a = dialogs().messageBox(
            QStringLiteral("Are you sure you would like to delete object %1").arg(pickedObject_),
            MsgButtons::YesNo);
        if (a == DialogAnswer::Yes) {
            // Shown before the work starts; refreshObjectCollection() takes it down again when the
            // objects are back in the scene.
            frmObjectDeleteStatus::showOver(*this);
            deletePickedObject();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void ovixVisualizerForm::changeRoomSize(float height, float width, float depth)
{
    scene::changeRoomSize(desk(), visualiser(), height, width, depth);
}

// Paired with readBackPositions() wherever the view's placements are saved: after a fixture pick,
// after a coordinate edit, when the window loses activation, and in unload().
void ovixVisualizerForm::readBackRotations()
{
    scene::readBackRotations(desk(), visualiser(), built_);
}

void ovixVisualizerForm::readBackPositions()
{
    scene::readBackPositions(desk(), visualiser(), built_);
}

// One box stands for the whole set, since they are shown together. isHidden() is asked because
// isVisible() would also be false whenever the frame around the boxes is hidden.
void ovixVisualizerForm::showCoordinateEditors()
{
    if (!coordinateText[1]->isHidden())
        return;
    for (QLineEdit *box : coordinateText)
        box->show();
    for (int i = 0; i < kBoxes; ++i) {
        LabelText[size_t(i)]->show();
        udCoordiantes[size_t(i)]->show();
    }
}

// Takes fewer than six values too: boxes beyond the end of the list keep their text, and an empty
// list changes nothing.
void ovixVisualizerForm::showValues(const std::vector<double> &values)
{
    for (int i = 0; i < kBoxes && i < int(values.size()); ++i)
        coordinateText[size_t(i)]->setText(scene::coordinateText(values[size_t(i)]));
}

// Selects a fixture on the 2-D layout. clearFirst sends the layout a mouse press to drop the old
// selection; without it the fixture is added to what is selected. Numbers below 1 or past the last
// label are ignored, though the clearing still happens.
void ovixVisualizerForm::selectOnLayout(int32_t f, bool clearFirst)
{
    fixture &layout = fixture::instance();
    if (clearFirst)
        layout.Form_MouseDown(1, 0, 0, 0);
    if (f >= 1 && f < static_cast<int32_t>(layout.Flable.size())) {
        layout.Flable[size_t(f)].isSelected(true);
        layout.Flable[size_t(f)].setBackcolor(255);
        layout.update();
    }
}

// Puts the editor into fixture mode and shows the pick. Numbers outside the patched fixtures still
// fill the boxes, but leave the title, the layout selection and pickedFixture_ as they were.
void ovixVisualizerForm::fixturePicked(const ScenePlacement &p, int16_t id)
{
    fixtureEditMode_ = true;
    objectEditMode_ = false;
    // The fixture's fixed X offset is taken off, so the box shows the rotation without it. Objects
    // have no such offset, and objectPicked() shows rotX as it comes.
    showValues({p.x, p.y, p.z, p.rotX - scene::kRotXOffset, p.rotY, p.rotZ});
    if (id < kLastPatchedPick && id >= 1 && id <= desk().fixtureCount) {
        DeskState &d = desk();
        const int start = d.fixtureStartChannel[id];
        // A fixture whose start channel is outside the desk's channels has no label to look up, so
        // the title keeps its old text.
        if (start >= 1 && start <= d.channelCount)
            coordinateText[kBoxes]->setText(
                QStringLiteral("Editing ") + std::as_const(d).channelFixtureLabel[start]);
        d.showChanged = true;
        // Must come before pickedFixture_ is overwritten below. Picking the same fixture again
        // keeps the others selected on the layout, while picking a different one clears them
        // first.
        selectOnLayout(id, id != pickedFixture_);
        pickedFixture_ = id;
    }
    showCoordinateEditors();
    markPicked();
    readBackRotations();
    readBackPositions();
    fixture::instance().setFixturePosition();
}

// Object numbers count from 1 and the list from 0, so object 3 is objectList[2]. The placement is
// copied into that entry here, so the desk holds what the view shows without waiting for an edit.
void ovixVisualizerForm::objectPicked(const ScenePlacement &p, int16_t id)
{
    fixtureEditMode_ = false;
    objectEditMode_ = true;
    showValues({p.x, p.y, p.z, p.rotX, p.rotY, p.rotZ});
    pickedObject_ = id;
    DeskState &d = desk();
    d.showChanged = true;
    showCoordinateEditors();
    markPicked();
    if (id >= 1 && id <= static_cast<int>(d.objectList.size())) {
        clsThreeDObject &o = d.objectList[size_t(id - 1)];
        coordinateText[kBoxes]->setText(
            QStringLiteral("ObjectID = %1  Filename: %2").arg(id).arg(o.fileNamePath));
        o.x = p.x;
        o.Y = p.y;
        o.z = p.z;
        o.xRotation = p.rotX;
        o.yRotation = p.rotY;
        o.zRotation = p.rotZ;
    }
}

void ovixVisualizerForm::markPicked()
{
    // The view marks what the editor edits: the fixture in fixture editing, the object in
    // object editing.
    sceneView->setMarked(fixtureEditMode_ ? static_cast<int16_t>(pickedFixture_) : int16_t(0),
        objectEditMode_ ? pickedObject_ : int16_t(0));
}

// Refilled at each drop, so the names follow the fixture list as it stands; without clearing
// first, each drop would add the names again.
void ovixVisualizerForm::listFixtures()
{
    showCoordinateEditors();
    cmdFixtureList->clearList();
    const FixtureList &list = FixtureList::instance();
    for (int i = 0; i < list.rowCount(); ++i) {
        const QString name = list.rowText(i);
        cmdFixtureList->addListItem(name, name);
    }
}

void ovixVisualizerForm::ShowFixtureCoordinates(int32_t f)
{
    showValues(scene::shownFixture(visualiser(), static_cast<int16_t>(f)));
}

// Rows count from 0 and fixtures from 1: rows 0 and 4 selected give fixtures 1 and 5.
std::vector<int16_t> ovixVisualizerForm::selectedOnList() const
{
    std::vector<int16_t> selected;
    const FixtureList &list = FixtureList::instance();
    for (int i = 0; i < list.rowCount(); ++i)
        if (list.rowSelected(i))
            selected.push_back(static_cast<int16_t>(i + 1));
    return selected;
}

// A fixture edit sends the one changed value, for the picked fixture and those selected in the
// fixture list. An object edit sends a whole placement, so the other five boxes must hold numbers
// as well. Text that is not a number ends the edit with a message, before anything is moved or
// read back.
void ovixVisualizerForm::applyCoordinateBox(int box)
{
    const std::optional<double> value = scene::coordinateValue(coordinateText[size_t(box)]->text());
    if (!value) {
        dialogs().messageBox(QStringLiteral("Error in Coordinate Text Change: Type mismatch"));
        return;
    }
    Visualiser &v = visualiser();
    if (fixtureEditMode_ && pickedFixture_ > 0)
        scene::placeFixtures(v, box, *value, static_cast<int16_t>(pickedFixture_), selectedOnList());
    if (objectEditMode_) {
        std::array<double, kBoxes> values {};
        for (int i = 0; i < kBoxes; ++i) {
            const std::optional<double> vi = scene::coordinateValue(coordinateText[size_t(i)]->text());
            if (!vi) {
                dialogs().messageBox(QStringLiteral("Error in Coordinate Text Change: Type mismatch"));
                return;
            }
            values[size_t(i)] = *vi;
        }
        const ScenePlacement place {float(values[0]), float(values[1]), float(values[2]), float(values[3]),
            float(values[4]), float(values[5])};
        // moveObject() changes the scene; the same six values then go into the object's desk
        // entry, so that a rebuild from the desk puts it in the same place.
        v.moveObject(pickedObject_, place);
        DeskState &d = desk();
        if (pickedObject_ >= 1 && pickedObject_ <= static_cast<int>(d.objectList.size())) {
            clsThreeDObject &o = d.objectList[size_t(pickedObject_ - 1)];
            o.x = place.x;
            o.Y = place.y;
            o.z = place.z;
            o.xRotation = place.rotX;
            o.yRotation = place.rotY;
            o.zRotation = place.rotZ;
        }
    }
    readBackRotations();
    readBackPositions();
    fixture::instance().setFixturePosition();
}

// Steps the number in the box, writes it back as text and then applies it the way Enter does. The
// text is what counts: QString::number keeps six significant digits, so 1234.567 is applied as
// 1234.57.
void ovixVisualizerForm::upDown(int box, int direction)
{
    const std::optional<double> value = scene::coordinateValue(coordinateText[size_t(box)]->text());
    if (!value) {
        dialogs().messageBox(QStringLiteral("Error Setting Coordinates:Type mismatch"));
        return;
    }
    coordinateText[size_t(box)]->setText(QString::number(*value + direction * scene::coordinateStep(box)));
    applyCoordinateBox(box);
}

// Takes the picked object out by rebuilding them all, because an object's number is its place in
// the list. With three objects and the second picked, 1 to 3 leave the scene, the entry is erased,
// and the former third comes back as 2. The removal must run before the erase, while the list's
// length still covers the highest number.
void ovixVisualizerForm::refreshObjectCollection()
{
    DeskState &d = desk();
    Visualiser &v = visualiser();
    for (size_t id = 1; id <= d.objectList.size(); ++id)
        v.removeObject(static_cast<int16_t>(id));
    if (pickedObject_ >= 1 && pickedObject_ <= static_cast<int>(d.objectList.size()))
        d.objectList.erase(d.objectList.begin() + (pickedObject_ - 1));
    // Emptied so that failures recorded by an earlier build are not mixed with those of this one.
    built_.objectErrors.clear();
    scene::addObjects(d, v, built_);
    frmObjectDeleteStatus::unloadIfShown();
}

void ovixVisualizerForm::deletePickedObject()
{
    if (pickedObject_ > 0)
        refreshObjectCollection();
    // Cleared only after the refresh, which needs the number to find the entry, and before
    // markPicked(), which would otherwise mark the object that has moved up into that number.
    pickedObject_ = 0;
    markPicked();
    visualiser().refresh();
}

void ovixVisualizerForm::setCameraView(float ax, float ay, float az)
{
    push_->setCameraView(visualiser(), ax, ay, az);
}

// Qt has already flipped the clicked action's tick. Setting them all here leaves just the chosen
// one ticked, even when it was ticked before and the click had cleared it.
void ovixVisualizerForm::chooseBeamQuality(QAction *chosen, int16_t quality)
{
    for (QAction *a : {clkBeamQualityLow, clkMediumBeamQuality, clkHighBeamQuality, clkDontShow})
        a->setChecked(a == chosen);
    push_->setBeamQuality(visualiser(), quality);
}

// The density goes to two places, the push for the scene and the view for its haze, and both must
// get the same value.
void ovixVisualizerForm::chooseFog(QAction *chosen, float density)
{
    for (QAction *a : {clkLowFogDensity, clkMediumFogDensity, clkDenseFog})
        a->setChecked(a == chosen);
    push_->setFogDensity(density);
    sceneView->setHaze(density);
}

// Both ticks are set from the one flag, so a click on the entry already ticked leaves it ticked.
// load() also comes through here, to start with shadows off.
void ovixVisualizerForm::chooseShadows(bool on)
{
    visualiser().setShadows(on);
    clkShadowsOn->setChecked(on);
    clkShadowsOff->setChecked(!on);
    visualiser().refresh();
}

} // namespace quill
