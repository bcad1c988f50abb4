#include "palettes/frmPalettes.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "core/Notices.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "cuelist/model/PlaybackSet.h"
#include "desk/DeskKeyDispatch.h"
#include "effects/matrix/frmVeskoMatrix.h"
#include "engine/frmPlayBackManager.h"
#include "layout/LayoutSelection.h"
#include "layout/Wheel.h"
#include "layout/fixture.h"
#include "layout/frmProperties.h"
#include "layout/modMouseWheel.h"
#include "masters/frmTop.h"
#include "palettes/JoystickPage.h"
#include "palettes/PaletteAdjustSlider.h"
#include "palettes/PaletteButton.h"
#include "palettes/PaletteCategoryPage.h"
#include "palettes/PaletteColourPicker.h"
#include "palettes/PaletteEffectPages.h"
#include "palettes/PaletteFadersPage.h"
#include "palettes/PaletteGroupsPage.h"
#include "palettes/PaletteMenus.h"
#include "palettes/PaletteMotion.h"
#include "palettes/PalettePadShapes.h"
#include "palettes/PalettePresetButtons.h"
#include "palettes/PalettePresetPage.h"
#include "palettes/PaletteWheelStrip.h"
#include "palettes/PaletteWing.h"
#include "palettes/frmAddPreset.h"
#include "palettes/model/HandFader.h"
#include "palettes/model/PalettePanel.h"
#include "platform/ButtonPlus.h"
#include "platform/DeskMonitors.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "show/WindowRegistry.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QCursor>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <utility>

namespace quill {
namespace {

constexpr int kTabTopsTwips[2] = {40, 480};
constexpr int kTabHeightTwips = 420;
// The left edge of each tab column at the design width (the tabs' Tags).
constexpr int kTabTags[8] = {195, 1155, 2085, 3015, 3960, 4905, 5850, 6795};

constexpr int32_t kReleaseReady = 0x400000;

QPointer<frmPalettes> &theWindow()
{
    static QPointer<frmPalettes> window;
    return window;
}

int px(int twips)
{
    return twips::toPixelsRounded(twips);
}

QSize screenTwips()
{
    return primaryMonitorTwips();
}

// A caption too wide for its button at the design's font is drawn smaller, never cut.
void fitCaption(ButtonPlus *button, double points)
{
    QFont font = button->font();
    font.setPointSizeF(points);
    const int room = button->width() - 6;
    while (font.pointSizeF() > 6 && QFontMetrics(font).horizontalAdvance(button->text()) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    button->setFont(font);
}

ButtonPlus *makeButton(QWidget *parent, const char *name, const QString &caption, double points)
{
    ButtonPlus *b
        = makePaletteButton(parent, QLatin1String(name), caption, points, true, frmPalettes::kTabColour);
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, Qt::white);
    b->setPalette(p);
    return b;
}

} // namespace

static_assert(frmPalettes::kPageTopTwips == kPagePlaneTopTwips, "the page plane starts under the tabs");

frmPalettes &frmPalettes::instance()
{
    QPointer<frmPalettes> &w = theWindow();
    if (!w) {
        w = new frmPalettes();
        registerWindow(w);
    }
    return *w;
}

frmPalettes *frmPalettes::loaded()
{
    return theWindow();
}

frmPalettes::frmPalettes()
{
    setObjectName(QStringLiteral("frmPalettes"));
    setWindowTitle(QStringLiteral("Control Palette"));
    setBackColor(this, kTabColour);
    // A click anywhere on the palette gives it the keys, which go on to the desk.
    setFocusPolicy(Qt::ClickFocus);

    categoryPage = new PaletteCategoryPage(*this);
    presetPage = new PalettePresetPage(*this);
    wing = new PaletteWing(*this);

    pageArea = new QScrollArea(this);
    pageArea->setObjectName(QStringLiteral("pageArea"));
    pageArea->setFrameShape(QFrame::NoFrame);
    pageArea->setWidgetResizable(false);
    pageArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Shown only for the pad's page when the palette is narrower than that page.
    pageArea->horizontalScrollBar()->setObjectName(QStringLiteral("HScroll1"));
    // The keys belong to the palette, which hands them to the desk.
    pageArea->setFocusPolicy(Qt::NoFocus);
    pagePlane = new PagePlane;
    pagePlane->setObjectName(QStringLiteral("pagePlane"));
    setBackColor(pagePlane, kTabColour);
    pageArea->setWidget(pagePlane);
    setBackColor(pageArea->viewport(), kTabColour);

    fadersPage = new PaletteFadersPage(*this);
    wheelStrip = new PaletteWheelStrip(*this);

    createTabs();
    createBottomRow();
    // The Color page's picker and the page's scrolling; the wheel strip is built by the load.
    colourPicker = new PaletteColourPicker(*this);
    connectPageScrolling();
    // The bare window keeps the mouse wheel's reference point as the pointer moves.
    setMouseTracking(true);
    presetButtons = new PalettePresetButtons(*this);
    groupsPage = new PaletteGroupsPage(*this);
    adjustSlider = new PaletteAdjustSlider(*this);
    menus = new PaletteMenus(*this);
    effectPages = new PaletteEffectPages(*this);
    padShapes = new PalettePadShapes(*this);
    setJoystickPage(new JoystickPage(desk(), palettemotion::deskMotion(), pagePlane));
    // A release from the pad's page or the control wing refreshes these faders' colours.
    palettemotion::setColorMixerRefresh([this] { fadersPage->updateColorMixerChannels(); });
    deskKeys::previewKeysOf(this);
    Form_Load();
}

frmPalettes::~frmPalettes()
{
    palettemotion::setColorMixerRefresh({});
    modMouseWheel::unhookWindow(this);
}

clsPalettePreset &frmPalettes::myPaletteCls()
{
    if (!paletteCls_)
        paletteCls_ = std::make_unique<clsPalettePreset>();
    return *paletteCls_;
}

void frmPalettes::createTabs()
{
    struct Tab {
        ButtonPlus *frmPalettes::*member;
        const char *name;
        const char *caption;
    };
    static const Tab tabs[16] = {
        {&frmPalettes::cmdColor, "cmdColor", "Color"},
        {&frmPalettes::cmdGobo, "cmdGobo", "Gobo"},
        {&frmPalettes::cmdShutter, "cmdShutter", "Shutter"},
        {&frmPalettes::cmdBeam, "cmdBeam", "Beam..."},
        {&frmPalettes::cmdFunction, "cmdFunction", "Function"},
        {&frmPalettes::cmdRotation, "cmdRotation", "Rotation"},
        {&frmPalettes::cmdSpeed, "cmdSpeed", "Speed"},
        {&frmPalettes::cmdPosition, "cmdPosition", "Position"},
        {&frmPalettes::cmdGroups, "cmdGroups", "Groups"},
        {&frmPalettes::cmdMovements, "cmdMovements", "M FX"},
        {&frmPalettes::cmdRGB, "cmdRGB", "RGB FX"},
        {&frmPalettes::cmdUser, "cmdUser", "Faders"},
        {&frmPalettes::cmdMisc1, "cmdMisc1", "Joystick"},
        {&frmPalettes::cmdMisc2, "cmdMisc2", "Matrix"},
        {&frmPalettes::cmdMisc3, "cmdMisc3", "User 3"},
        {&frmPalettes::cmdMisc4, "cmdMisc4", "LIVE!"},
    };
    for (size_t i = 0; i < 16; ++i) {
        ButtonPlus *b = makeButton(this, tabs[i].name, QLatin1String(tabs[i].caption), 8.25);
        b->setProperty("tabIndex", static_cast<int>(i));
        this->*(tabs[i].member) = b;
        tabs_[i] = b;
        connect(b, &QPushButton::clicked, this, [this, b] { openTab(b); });
    }
    // The Matrix, User 3 and LIVE! tabs open their page on the press already (and the
    // first two offer their Tab Menu to a right press); the click that follows opens it
    // again.
    for (ButtonPlus *b : {cmdMisc2, cmdMisc3, cmdMisc4})
        b->installEventFilter(this);
}

void frmPalettes::createBottomRow()
{
    Init = makeButton(this, "Init", QStringLiteral("Initialize All Selected Fixtures"), 9.75);
    Init->setToolTip(
        QStringLiteral("This will open shutters, Turn Up Dimmers Etc, to start using a fixture."));
    release = makeButton(this, "release", QStringLiteral("Release Fixture"), 9.75);
    release->setToolTip(QStringLiteral("Remove this fixture from current playbacks"));
    btnReleaseToInit = makeButton(this, "btnReleaseToInit", QStringLiteral("Release Fixture to Init"), 9.75);
    LampOn = makeButton(this, "LampOn", QStringLiteral("Lamp On"), 9.75);
    LampOff = makeButton(this, "LampOff", QStringLiteral("Lamp Off"), 9.75);
    for (ButtonPlus *b : {btnReleaseToInit, LampOn, LampOff})
        b->setToolTip(QStringLiteral("Release and then Inititalize fixture"));
    connect(Init, &QPushButton::clicked, this, &frmPalettes::Init_Click);
    connect(release, &QPushButton::clicked, this, &frmPalettes::release_Click);
    connect(btnReleaseToInit, &QPushButton::clicked, this, &frmPalettes::btnReleaseToInit_Click);
    connect(LampOn, &QPushButton::clicked, this, &frmPalettes::LampOn_Click);
    connect(LampOff, &QPushButton::clicked, this, &frmPalettes::LampOff_Click);
    // The pressed look of the buttons, as every push button of the desk shows it.
    for (ButtonPlus *b : {Init, release, btnReleaseToInit}) {
        connect(b, &QPushButton::pressed, this, [b] { palettePanel().changeButtonColor(b); });
        connect(b, &QPushButton::released, this, [b] { palettePanel().changeButtonColorBack(b); });
    }
}

void frmPalettes::hostInMainWindow()
{
    if (parentWidget())
        return;
    QMdiSubWindow *sub = frmPlayBackManager::instance().workspace()->addSubWindow(
        this, Qt::FramelessWindowHint | Qt::SubWindow);
    sub->setObjectName(objectName());
    Form_Load();
}

void frmPalettes::Form_Load()
{
    if (!loaded_) {
        loadTabCaptions();
        modMouseWheel::hookWindow(this, [this](int32_t &keys, int32_t &rotation, int32_t &x, int32_t &y) {
            mouseWheel(keys, rotation, x, y);
        });
    }
    // Under the top bar at the left edge: the main window's work area begins under the bar.
    const QSize screen = screenTwips();
    const int heightTwips = screen.height() - static_cast<int>(screen.height() * 0.5);
    const int widthTwips = screen.width() - static_cast<int>(screen.width() * 0.505);
    QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    frame->setGeometry(0, 0, twips::toPixelsTruncated(widthTwips), twips::toPixelsTruncated(heightTwips));
    layOutBottomRow();
    if (!loaded_) {
        wheelStrip->createWheelStrip();
        wheelStrip->showWheelStrip(true);
        loaded_ = true;
        categoryPage->openCategoryPage(cmdColor, QStringLiteral("Color"), true, false);
        wheelStrip->showWheelStrip(true);
    }
}

void frmPalettes::Form_Unload()
{
    QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    // 45000, 45000 is where a window is put away off the screen: no place worth keeping.
    if (!(twips::fromPixels(frame->x()) == 45000 && twips::fromPixels(frame->y()) == 45000))
        miscGlobalFunctions::saveRestoreFormPosition(frame, QStringLiteral("SET"));
    modMouseWheel::unhookWindow(this);
}

void frmPalettes::loadTabCaptions()
{
    const QString file = presetpage::tabNamesFile(programFolder(), desk().showFileName);
    cmdMisc3->setText(miscGlobalFunctions::readIniString(
        file, QStringLiteral("Presets "), QStringLiteral("cmdMisc3"), QStringLiteral("Misc 3")));
}

void frmPalettes::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutCategoryButtons();
    layOutBottomRow();
}

void frmPalettes::layoutCategoryButtons()
{
    const int widthTwips = twips::fromPixels(width());
    const int w = static_cast<int>(basic::roundHalfEven((widthTwips - 1000) / 8.0));
    for (size_t i = 0; i < tabs_.size(); ++i) {
        const int column = static_cast<int>(i % 8);
        const int left = kTabTags[column] + (w - 900) * column;
        tabs_[i]->setGeometry(px(left), px(kTabTopsTwips[i / 8]), std::max(1, px(w)), px(kTabHeightTwips));
        fitCaption(tabs_[i], 8.25);
    }
}

void frmPalettes::layOutBottomRow()
{
    const int w = twips::fromPixels(width());
    const int h = twips::fromPixels(height());
    const int top = h - kBottomRowHeightTwips;
    const double widths[5] = {w / 2.5, w / 5.0, w / 5.0, w / 10.0, w / 10.0};
    ButtonPlus *row[5] = {Init, release, btnReleaseToInit, LampOn, LampOff};
    int left = 30;
    for (int i = 0; i < 5; ++i) {
        int width = static_cast<int>(widths[i]);
        // The row would end 30 twips past the window's edge: the last button ends at it.
        if (i == 4)
            width = w - left;
        // Each button starts on the pixel where the one before it ends: taken edge by edge,
        // the rounding leaves no gap between them and lays none over its neighbour.
        const int from = px(left);
        const int to = i == 4 ? this->width() : px(left + width);
        row[i]->setGeometry(from, px(top), std::max(1, to - from), px(kBottomRowHeightTwips));
        fitCaption(row[i], 9.75);
        left += width;
    }
    wheelStrip->layOutWheelStrip();
    layOutPageArea();
}

void frmPalettes::layOutPageArea()
{
    const int top = px(kPageTopTwips);
    // The page ends above the wheel strip while it shows.
    const int bottom = wheelStrip->wheelStripShown() ? wheelStrip->shpWheelBackground->y() : Init->y();
    pageArea->setGeometry(0, top, width(), std::max(0, bottom - top));
    // The pad's page follows the area, so that no control of it is ever cut off.
    if (joystickPage_ && joystickPage_->isVisibleTo(this))
        fitJoystickPage();
    fitPagePlane();
}

void frmPalettes::fitJoystickPage()
{
    // The page fills the area; an area smaller than the page needs scrolls it, sideways
    // with HScroll1 and down with VScroll1, so that no control of the page is cut off.
    const QSize least = joystickPage_->minimumPageSize();
    // Inside the area's frame, before either bar takes its share.
    const QSize room = pageArea->contentsRect().size();
    const int bar = pageArea->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, pageArea);
    const bool across = least.width() > room.width();
    const bool down = least.height() > room.height() - (across ? bar : 0);
    const bool acrossToo = across || least.width() > room.width() - (down ? bar : 0);
    const QSize size(std::max(least.width(), room.width() - (down ? bar : 0)),
        std::max(least.height(), room.height() - (acrossToo ? bar : 0)));
    pageArea->setHorizontalScrollBarPolicy(acrossToo ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    pageArea->setVerticalScrollBarPolicy(down ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    if (!down)
        pageArea->verticalScrollBar()->setValue(0);
    if (!acrossToo)
        pageArea->horizontalScrollBar()->setValue(0);
    joystickPage_->setGeometry(0, 0, size.width(), size.height());
    // The pad is centred in the window, under the tabs and above the bottom row.
    joystickPage_->setWindowFrame(twips::fromPixels(width()), twips::fromPixels(height()), kPageTopTwips);
}

void frmPalettes::fitPagePlane()
{
    int bottomTwips = fadersPage->pageBottomTwips();
    if (joystickPage_ && joystickPage_->isVisibleTo(this))
        bottomTwips = std::max(bottomTwips, kPageTopTwips + twips::fromPixels(joystickPage_->height()));
    // The page buttons with the numbers printed under them, and the adjust slider.
    bottomTwips = std::max(bottomTwips, presetButtons->pageBottomTwips());
    if (effectPages->sldrSpeed && effectPages->sldrSpeed->isVisibleTo(pagePlane))
        bottomTwips = std::max(bottomTwips,
            twips::fromPixels(effectPages->sldrSpeed->geometry().bottom()) + kPageTopTwips + 100);
    if (adjustSlider->vsldrAdjust && adjustSlider->vsldrAdjust->isVisibleTo(pagePlane))
        bottomTwips = std::max(bottomTwips,
            twips::fromPixels(adjustSlider->lblPercentage->geometry().bottom()) + kPageTopTwips + 100);
    // The viewport takes its new width only at the area's next layout; the plane follows
    // the area's own width at once, less the vertical bar while it shows.
    const QScrollBar *bar = pageArea->verticalScrollBar();
    const int barWidth = bar->isVisibleTo(pageArea) ? bar->width() : 0;
    int viewportWidth
        = std::max(pageArea->viewport()->width(), pageArea->maximumViewportSize().width() - barWidth);
    // The pad's page may be wider than the area, which then scrolls it sideways.
    if (joystickPage_ && joystickPage_->isVisibleTo(this))
        viewportWidth = std::max(viewportWidth, joystickPage_->width());
    pagePlane->resize(
        viewportWidth, std::max(px(bottomTwips - kPageTopTwips), pageArea->viewport()->height()));
}

void frmPalettes::changeTODualView()
{
    QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    frame->move(0, 0);
    layOutBottomRow();
}

void frmPalettes::setLiveMode(bool &mode)
{
    liveMode = mode;
    PresetPicture *first = presetButtons->Image1[0];
    first->setPicture(mode ? presetButtons->imgLiveOn() : presetButtons->imgLiveOff(),
        mode ? QStringLiteral("imgLiveOn") : QStringLiteral("imgLiveOff"));
    first->setToolTip(QStringLiteral(
        "Turns on live mode to keep track of live changes, and allows to go back to original look"));
    first->setEnabled(true);
    first->show();
    first->raise();
}

void frmPalettes::wheelChange(int32_t index)
{
    fadersPage->wheelChange(index);
}

void frmPalettes::updateDMXValueDisplay(bool firstTime)
{
    fadersPage->updateDMXValueDisplay(firstTime);
}

void frmPalettes::followOutput()
{
    fadersPage->updateDMXValueDisplay(false);
}

void frmPalettes::mouseWheel(int32_t &MouseKeys, int32_t &Rotation, int32_t &, int32_t &)
{
    // A wheel of the strip under the reference point steps and leaves the turn to the rest.
    wheelStrip->routeMouseWheelToStrip(MouseKeys, Rotation);
    if (routeMouseWheelToSliders(Rotation))
        return;
    const bool fadersShown
        = tabActive(cmdUser) && fadersPage->faderCount() > 0 && fadersPage->fader(1)->isVisible();
    if (!fadersShown) {
        setWindowTitle(
            QStringLiteral("Form Scroll ") + (Rotation < 0 ? QStringLiteral("Down") : QStringLiteral("Up")));
        return;
    }
    fadersPage->stepHoveredFader(Rotation);
    palettePanel().autoRecord();
    fadersPage->recordFaderIntoStep();
}

void frmPalettes::setJoystickPage(JoystickPage *page)
{
    if (page == joystickPage_)
        return;
    const bool shown = tabActive(cmdMisc1);
    delete joystickPage_;
    joystickPage_ = page;
    if (!page)
        return;
    page->setParent(pagePlane);
    page->hide();
    padShapes->fillPrecalculatedShapeMenu();
    if (shown)
        cmdMisc1_Click();
}

// ---- tabs ----

bool frmPalettes::tabActive(const ButtonPlus *tab) const
{
    return tab && tab->themeColor() == kActiveTab;
}

void frmPalettes::openTab(ButtonPlus *tab)
{
    PaletteCategoryPage &pages = *categoryPage;
    using Click = void (PaletteCategoryPage::*)();
    const std::pair<ButtonPlus *, Click> clicks[] = {{cmdColor, &PaletteCategoryPage::cmdColor_Click},
        {cmdGobo, &PaletteCategoryPage::cmdGobo_Click}, {cmdShutter, &PaletteCategoryPage::cmdShutter_Click},
        {cmdBeam, &PaletteCategoryPage::cmdBeam_Click},
        {cmdFunction, &PaletteCategoryPage::cmdFunction_Click},
        {cmdRotation, &PaletteCategoryPage::cmdRotation_Click},
        {cmdSpeed, &PaletteCategoryPage::cmdSpeed_Click},
        {cmdPosition, &PaletteCategoryPage::cmdPosition_Click},
        {cmdGroups, &PaletteCategoryPage::cmdGroups_Click},
        {cmdMovements, &PaletteCategoryPage::cmdMovements_Click},
        {cmdRGB, &PaletteCategoryPage::cmdRGB_Click}, {cmdMisc2, &PaletteCategoryPage::cmdMisc2_Click},
        {cmdMisc3, &PaletteCategoryPage::cmdMisc3_Click}, {cmdMisc4, &PaletteCategoryPage::cmdMisc4_Click}};
    if (tab == cmdUser) {
        cmdUser_Click();
        return;
    }
    if (tab == cmdMisc1) {
        cmdMisc1_Click();
        return;
    }
    for (const auto &[button, click] : clicks) {
        if (button == tab) {
            (pages.*click)();
            return;
        }
    }
    unbuiltTab_Click(tab);
}

void frmPalettes::cmdColor_Click()
{
    categoryPage->cmdColor_Click();
}
void frmPalettes::cmdGobo_Click()
{
    categoryPage->cmdGobo_Click();
}
void frmPalettes::cmdGroups_Click()
{
    categoryPage->cmdGroups_Click();
}
void frmPalettes::cmdMovements_Click()
{
    categoryPage->cmdMovements_Click();
}
void frmPalettes::cmdRGB_Click()
{
    categoryPage->cmdRGB_Click();
}
void frmPalettes::setShapeSpeed(int32_t speed)
{
    effectPages->setShapeSpeed(speed);
}

void frmPalettes::updateCurrentActivePalettePreset()
{
    presetPage->updateCurrentActivePalettePreset();
}
bool frmPalettes::recieveMidiNote(const QString &channel, const QString &note, const QString &velocity)
{
    return wing->recieveMidiNote(channel, note, velocity);
}
void frmPalettes::showActiveWheels(QString turnOn)
{
    wing->showActiveWheels(std::move(turnOn));
}
void frmPalettes::sendWheelLights(const QString &turnOn)
{
    PaletteWing::sendWheelLights(turnOn);
}

void frmPalettes::popUpMenu(QMenu *menu)
{
    if (menu)
        layout::runPopupMenu(*menu, QCursor::pos());
}

void frmPalettes::unbuiltTab_Click(ButtonPlus *tab)
{
    notices::notBuiltYet(tab->text(), QStringLiteral("Palette presets"));
}

void frmPalettes::resetCategoryButtons()
{
    for (ButtonPlus *tab : tabs_)
        if (tab->themeColor() != kTabColour)
            tab->setThemeColor(kTabColour);
    if (menus->clkGroups)
        menus->clkGroups->hide();
    pageArea->verticalScrollBar()->setValue(0);
    if (effectPages->sldrSpeed) {
        effectPages->sldrSpeed->hide();
        effectPages->lblSpeed->hide();
    }
    if (adjustSlider->vsldrAdjust && adjustSlider->vsldrAdjust->isVisibleTo(this)) {
        adjustSlider->vsldrAdjust->hide();
        adjustSlider->lblPercentage->hide();
        adjustSlider->lblPropertyName->hide();
    }
    if (adjustSlider->udOffset.size() > 1) {
        adjustSlider->udOffset[1]->hide();
        adjustSlider->txtOffsetValue[1]->hide();
    }
}

void frmPalettes::clearPageControls()
{
    // Every loaded page button and fader but element 0 goes; a page with gaps in its
    // indices (the groups page) is cleared as completely.
    presetButtons->clearButtons();
    fadersPage->clearFaders();
    if (joystickPage_ && joystickPage_->isVisibleTo(this)) {
        joystickPage_->hide();
        adjustSlider->unloadOffsetEditor();
        presetButtons->imgProperty[0]->hide();
        presetButtons->shapeHighLight[0]->hide();
        presetButtons->Image1[0]->hide();
    }
    pageArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Only the pad's page is ever wider than the area.
    pageArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pageArea->horizontalScrollBar()->setValue(0);
    colourPicker->hideColorPicker();
    // The pixel-matrix window belongs to the Matrix page.
    if (frmVeskoMatrix *matrix = frmVeskoMatrix::loaded())
        matrix->hide();
    presetButtons->clearPrintedText();
}

void frmPalettes::setPaletteCurrentlyActive(const QString &name)
{
    paletteCurrentlyActive = name;
    setActivePaletteCategory(name);
}

void frmPalettes::cmdUser_Click()
{
    setPaletteCurrentlyActive(QStringLiteral("Faders"));
    presetButtons->activePageName = QStringLiteral("Faders");
    resetCategoryButtons();
    cmdUser->setThemeColor(kActiveTab);
    // The wing's strips start on the first bank, its key half lit.
    wing->turnMidiDisplay(27);
    MIDIEngine::sendWingNoteOn(1, 114, 64);
    wing->resetFaderBank();
    fadersPage->showFadersPage();
    wing->drawFaderBankNumbers(true);
    fadersPage->updateDMXValueDisplay(true);
    wheelStrip->showWheelStrip(false);
    myPaletteCls();
}

void frmPalettes::cmdMisc1_Click()
{
    if (!joystickPage_) {
        notices::notBuiltYet(cmdMisc1->text(), QStringLiteral("The XY pad page"));
        return;
    }
    // Recording on this page replaces the events of the pad's movement shapes.
    setPaletteCurrentlyActive(QStringLiteral("Joystick Shape"));
    resetCategoryButtons();
    wing->turnMidiDisplay(28);
    clearPageControls();
    wing->showActiveWheels(QStringLiteral("joystick"));
    // The pad's page brings its own create button.
    presetButtons->shapeHighLight[0]->hide();
    presetButtons->imgProperty[0]->hide();
    presetButtons->Image1[0]->hide();
    cmdMisc1->setThemeColor(kActiveTab);
    myPaletteCls();
    wheelStrip->showWheelStrip(false);
    // The page fills the area under the tabs and lays itself out for it; its markers are
    // made for the selection and the centre cross goes to the last selected fixture's
    // movement centre.
    fitJoystickPage();
    joystickPage_->show();
    fitPagePlane();
    joystickPage_->showForSelection();
}

// ---- selection and the bottom row ----

void frmPalettes::releaseAllHighlight(int32_t except)
{
    fixture &layout = fixture::instance();
    const int32_t last = std::min<int32_t>(desk().fixtureCount, layout.iconCount() - 1);
    for (int32_t i = 1; i <= last; ++i) {
        if (i == except)
            continue;
        FixtureIcon &icon = layout.Flable[static_cast<size_t>(i)];
        if (!icon.isSelected())
            continue;
        icon.setHighlightMode(false);
        icon.isWingHighLight(false);
    }
}

void frmPalettes::refreshButtons()
{
    if (!isVisible())
        return;
    pageFixtures = palettemotion::selectedFixtures(desk(), palettemotion::deskMotion());
    ++pageBuilds;
    if (tabActive(cmdGroups)) {
        groupsPage->highlightSelectedGroups();
    } else if (tabActive(cmdMovements)) {
        // The shapes do not depend on the selection.
    } else if (tabActive(cmdUser)) {
        fadersPage->showFadersPage();
    } else if (tabActive(cmdMisc1)) {
        if (joystickPage_)
            joystickPage_->loadAllSelectedFixturePositions(true);
    } else if (tabActive(cmdMisc4)) {
        presetPage->showLivePlaybackButtons();
    } else if (!tabActive(cmdRGB)) {
        presetPage->buildPresetPage();
        presetPage->updateCurrentActivePalettePreset();
    }
    const int32_t colour = pageFixtures.empty() ? kTabColour : kReleaseReady;
    for (ButtonPlus *b : {release, btnReleaseToInit})
        if (b->themeColor() != colour)
            b->setThemeColor(colour);
    fitPagePlane();
    wheelStrip->updateWheelTags();
}

void frmPalettes::release_Click()
{
    releaseSelectedChannels();
}

void frmPalettes::releaseSelectedChannels()
{
    palettemotion::releaseSelectedChannels(desk(), palettemotion::deskMotion());
}

void frmPalettes::Init_Click()
{
    palettemotion::initClick(desk(), palettemotion::deskMotion());
}

void frmPalettes::btnReleaseToInit_Click()
{
    palettemotion::releaseToInit(desk(), palettemotion::deskMotion());
}

void frmPalettes::LampOn_Click()
{
    palettemotion::setLampProperty(desk(), palettemotion::deskMotion(), palettemotion::kLampOn);
}

void frmPalettes::LampOff_Click()
{
    palettemotion::lampOffClick(desk(), palettemotion::deskMotion());
}

bool frmPalettes::routeMouseWheelToSliders(int32_t rotation)
{
    // Strictly inside a shown slider, in twips of the window, where the page shows it now.
    const auto under = [this](const Slider *slider) {
        if (!slider || !slider->isVisibleTo(this))
            return false;
        const QRect at(slider->mapTo(this, QPoint(0, 0)), slider->size());
        const int left = twips::fromPixels(at.x());
        const int top = twips::fromPixels(at.y());
        return localX > left && localX < left + twips::fromPixels(at.width()) && localY > top
            && localY < top + twips::fromPixels(at.height());
    };
    const int32_t step = rotation > 0 ? 1 : -1;
    // The shape sizes of the XY pad's page: one level a notch, handled as a whole drag.
    if (joystickPage_) {
        for (Slider *size : {joystickPage_->sizeX, joystickPage_->sizeY}) {
            if (!under(size))
                continue;
            size->setValue(size->value() + step);
            padShapes->sizeSlider_DragStart();
            padShapes->sizeSlider_Scroll(size);
            padShapes->sizeSlider_DragEnd();
            return true;
        }
    }
    if (!under(adjustSlider->vsldrAdjust))
        return false;
    // As the operator's drag by one: the slider keeps the value within its range.
    adjustSlider->vsldrAdjust->scrollTo(adjustSlider->vsldrAdjust->Value() + step);
    return true;
}

// ---- the page's scrolling ----

void frmPalettes::connectPageScrolling()
{
    QScrollBar *bar = pageArea->verticalScrollBar();
    bar->setObjectName(QStringLiteral("VScroll1"));
    bar->setSingleStep(px(50));
    bar->setPageStep(px(1000));
    // A value set while the thumb is held is the drag (Scroll); any other is a Change, and
    // letting the thumb go ends the drag with one.
    connect(bar, &QScrollBar::valueChanged, this, [this, bar] {
        if (bar->isSliderDown())
            VScroll1_Scroll();
        else
            VScroll1_Change();
    });
    connect(bar, &QScrollBar::sliderPressed, this, &frmPalettes::VScroll1_GotFocus);
    connect(bar, &QScrollBar::sliderReleased, this, &frmPalettes::VScroll1_Change);
}

void frmPalettes::VScroll1_Change()
{
    // The scroll area has moved the page already.
    if (tabActive(cmdUser)) {
        wing->drawFaderBankNumbers(true);
        return;
    }
    presetButtons->drawPresetLabels();
    wheelStrip->setupWheelsForCategory();
    wheelStrip->updateWheelTags();
}

void frmPalettes::VScroll1_Scroll()
{
    // The scroll area moves the page's controls; what is printed waits for the Change.
}

void frmPalettes::VScroll1_GotFocus()
{
    presetButtons->clearPrintedText();
}

void frmPalettes::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    const QScrollBar *bar = pageArea->verticalScrollBar();
    const QPoint corner = bar->mapTo(this, QPoint(0, 0));
    localX = twips::fromPixels(corner.x()) + 1;
    localY = twips::fromPixels(corner.y()) + 1;
}

bool frmPalettes::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == cmdMisc2 || watched == cmdMisc3 || watched == cmdMisc4)
        && event->type() == QEvent::MouseButtonPress) {
        const auto *m = static_cast<QMouseEvent *>(event);
        categoryPage->cmdMisc_MouseDown(
            static_cast<ButtonPlus *>(watched), deskKeys::mouseButtons(m->button()));
        return false;
    }
    if (watched == pagePlane) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto *m = static_cast<QMouseEvent *>(event);
            presetPage->Form_MouseDown(deskKeys::mouseButtons(m->button()),
                deskKeys::shiftBits(m->modifiers()), float(twips::fromPixels(m->position().x())),
                float(twips::fromPixels(m->position().y()) + kPagePlaneTopTwips));
            break;
        }
        case QEvent::MouseMove: {
            const auto *m = static_cast<QMouseEvent *>(event);
            presetPage->Form_MouseMove(deskKeys::mouseButtons(m->buttons()),
                deskKeys::shiftBits(m->modifiers()), float(twips::fromPixels(m->position().x())),
                float(twips::fromPixels(m->position().y()) + kPagePlaneTopTwips));
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quill
