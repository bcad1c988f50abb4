/*
 * Runs a window of fader strips, one for each group of the desk's current page, with a grand
 * master and a blackout button. Strip 0 is a hidden template: resizing the window scales it, and
 * layOutStrips takes the measures of strips 1 and up from it. loadNewSubmaster sets up each group
 * in rising order, then showAllSubmasters brings the strips up. Two text boxes in a strip hold its
 * next and current sequence names, and GO, pause and the manual crossfader find their sequences by
 * those names. Presses also record midiAssignTarget, which the MIDI menu reads.
 */
#include "desk/frmPageSubmasters.h"

#include "core/BasicNumbers.h"
#include "cuelist/frmKeyPad.h"
#include "desk/DeskKeyDispatch.h"
#include "desk/cLogo.h"
#include "desk/frmSequenceShortcuts.h"
#include "engine/frmPlayBackManager.h"
#include "masters/MIDIEngine.h"
#include "masters/frmTop.h"
#include "palettes/PictureBox.h"
#include "platform/DeskMonitors.h"
#include "platform/WidgetColours.h"
#include "platform/model/DialogService.h"
#include "programming/Main.h"
#include "programming/PanelTransport.h"
#include "show/WindowRegistry.h"

#include "platform/VbColour.h"
#include "platform/model/Twips.h"

#include <QAction>
#include <QColor>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace quill {
namespace {

constexpr int32_t kWindowBack = 0x404040;
constexpr int32_t kStripTheme = 0x404000;
constexpr int32_t kWhite = 0xFFFFFF;
// Used for both the note-on and the note-off in cmdBlackOut_Click, so that the two messages name
// the same note.
constexpr int32_t kBlackoutNote = 119;
// In twips, like the numbers given to placeInTwips: at 15 to a pixel, 19395 by 3465 is 1293 by 231
// pixels.
constexpr int kDesignWidth = 19395;
constexpr int kDesignHeight = 3465;

QRect twipsOf(const QWidget *w)
{
    const QRect g = w->geometry();
    return {twips::fromPixels(g.x()), twips::fromPixels(g.y()), twips::fromPixels(g.width()),
        twips::fromPixels(g.height())};
}

// Width and height are held at 0 or more, since in a very low window the heights that layOutStrips
// works out by subtraction can fall below 0.
void placeInTwips(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(twips::toPixelsRounded(left, top, std::max(0, width), std::max(0, height)));
}

// A sequence box's colours: the strip's colour behind a white caption.
void colourBox(StripTextBox *box, int32_t back, int32_t fore)
{
    setLabelColours(box, fromColourNumber(fore), fromColourNumber(back));
}

// The crossfade time as the name strip shows it: at least two digits before the point and
// always two after it (2.5 as 02.50).
QString crossFadeText(float seconds)
{
    // The sign is set aside first because it would count as a digit: in -2.50 the point already
    // stands at index 2 and no zero would be added. So 2.5 gives 02.50, -2.5 gives -02.50 and 12.5
    // stays 12.50.
    QString text = QString::number(std::fabs(double(seconds)), 'f', 2);
    while (text.indexOf(QLatin1Char('.')) < 2)
        text.prepend(QLatin1Char('0'));
    if (seconds < 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

} // namespace

// ---------------------------------------------------------------------------------------
// The strip controls
// ---------------------------------------------------------------------------------------

StripButton::StripButton(const QString &caption, QWidget *parent)
    : ButtonPlus(caption, parent)
{
}

void StripButton::mousePressEvent(QMouseEvent *event)
{
    // Sent for every mouse button and ahead of the base class, whereas clicked comes from the left
    // mouse button alone; the right-button menu depends on it.
    emit MouseDown(deskKeys::mouseButtons(event->button()), deskKeys::shiftBits(event->modifiers()));
    ButtonPlus::mousePressEvent(event);
}

void StripButton::mouseReleaseEvent(QMouseEvent *event)
{
    emit MouseUp(deskKeys::mouseButtons(event->button()), deskKeys::shiftBits(event->modifiers()));
    ButtonPlus::mouseReleaseEvent(event);
}

StripTextBox::StripTextBox(QWidget *parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setAutoFillBackground(true);
}

void StripTextBox::mousePressEvent(QMouseEvent *event)
{
    emit MouseDown(deskKeys::mouseButtons(event->button()), deskKeys::shiftBits(event->modifiers()));
}

void StripTextBox::mouseReleaseEvent(QMouseEvent *event)
{
    emit MouseUp(deskKeys::mouseButtons(event->button()), deskKeys::shiftBits(event->modifiers()));
}

// Has to stay empty, as QWidget's version would call mousePressEvent. The second release still
// emits MouseUp, which sets the level saved by the first press once more.
void StripTextBox::mouseDoubleClickEvent(QMouseEvent *)
{
    // A double click on the bump is no second bump: its release ends the first.
}

// ---------------------------------------------------------------------------------------
// The window
// ---------------------------------------------------------------------------------------

frmPageSubmasters &frmPageSubmasters::instance()
{
    return singletonWindow<frmPageSubmasters>();
}

frmPageSubmasters::frmPageSubmasters()
    : groupNameLogo_(std::make_unique<cLogo>())
{
    setObjectName(QStringLiteral("frmPageSubmasters"));
    setWindowTitle(QStringLiteral("Group Submaster"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, fromColourNumber(kWindowBack));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setFont(QFont(QStringLiteral("Arial"), 8));
    resize(twips::toPixelsRounded(kDesignWidth), twips::toPixelsRounded(kDesignHeight));

    sldrGrandMaster = new Slider(Qt::Vertical, this);
    sldrGrandMaster->setObjectName(QStringLiteral("sldrGrandMaster"));
    sldrGrandMaster->setMinMax(0, 100);
    sldrGrandMaster->setValueTo(100);
    sldrGrandMaster->setAutoFillBackground(true);
    sldrGrandMaster->setToolTip(QStringLiteral("Grand Master"));
    sldrGrandMaster->setProperty("Tag", QStringLiteral("Size"));
    placeInTwips(sldrGrandMaster, 120, 660, 945, 2700);
    // Every change, the operator's, MIDI's or the desk's, reaches the playbacks.
    connect(sldrGrandMaster, &Slider::ValueChanged, this, [this] { sldrGrandMaster_Scroll(); });
    // The 100 was set before the connect, so building the window sent nothing to the playbacks,
    // and the first shade has to be set by hand.
    greyWithLevel(sldrGrandMaster, 100);
    sldrGrandMaster->installEventFilter(this);

    cmdBlackOut = new StripButton(QString(), this);
    cmdBlackOut->setObjectName(QStringLiteral("cmdBlackOut"));
    cmdBlackOut->setToolTip(QStringLiteral("Blackout"));
    cmdBlackOut->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    cmdBlackOut->setThemeColor(kWhite);
    cmdBlackOut->setProperty("Tag", QStringLiteral("Size"));
    placeInTwips(cmdBlackOut, 120, 60, 915, 540);
    connect(cmdBlackOut, &QPushButton::clicked, this, [this] { cmdBlackOut_Click(); });
    // A left press takes both ways: MouseDown notes the blackout as the MIDI target, and clicked,
    // on release, switches it. A right press gives MouseDown alone.
    connect(cmdBlackOut, &StripButton::MouseDown, this, [this](int b, int) { cmdBlackOut_MouseDown(b); });

    clkMenu = new QMenu(this);
    clkMenu->setObjectName(QStringLiteral("clkMenu"));
    clkAssignMidiNote = clkMenu->addAction(QStringLiteral("Assign/Delete Midi Note"));
    clkAssignMidiNote->setObjectName(QStringLiteral("clkAssignMidiNote"));
    connect(clkAssignMidiNote, &QAction::triggered, this, [this] { clkAssignMidiNote_Click(); });
    // The menu takes the release of the right button that opened it: a bump held by that
    // press ends when the menu closes, or the group would stay at full.
    connect(clkMenu, &QMenu::aboutToHide, this, [this] {
        if (bumpHeldStrip_ > 0) {
            const int32_t i = bumpHeldStrip_;
            bumpHeldStrip_ = 0;
            sldrGroupSubMaster[size_t(i)]->setValueTo(bumpSavedLevel[size_t(i)]);
        }
    });

    // One place more than there are strips, so that the group number is the index and place 0
    // holds the template. The vectors are sized before makeStrip fills them by index.
    sldrGroupSubMaster.assign(kStrips + 1, nullptr);
    cmdGo.assign(kStrips + 1, nullptr);
    CmdPreviousSequence.assign(kStrips + 1, nullptr);
    cmdNextSequence.assign(kStrips + 1, nullptr);
    pctGroupName.assign(kStrips + 1, nullptr);
    txtSequence.assign(kStrips + 1, nullptr);
    crossFader.assign(kStrips + 1, nullptr);
    txtCurrentSequence.assign(kStrips + 1, nullptr);
    crossFaderTag.assign(kStrips + 1, QString());
    for (int32_t i = 0; i <= kStrips; ++i)
        makeStrip(i);

    // Taken with the controls in place and the window still at its design size, before setGeometry
    // gives it its real one.
    formSizer_.GetLocation(this);
    // Across the screen, a fifth of its height, at its foot until the top bar places it
    // below the desk.
    const QRect s = primaryWorkArea();
    // On a work area of 1920 by 1040 this gives 1910 by 218 pixels, with the top edge at 822.
    setGeometry(s.left(), s.top() + s.height() - int(0.21 * s.height()), int(0.995 * s.width()),
        int(0.21 * s.height()));
    // Keys bound to pages and buttons work while this window has the focus.
    deskKeys::previewKeysOf(this);
}

// Defined here, where cLogo is a complete type, as the unique_ptr has to delete it.
frmPageSubmasters::~frmPageSubmasters() = default;

// Builds the eight controls of one strip at the template's design place. Strips 1 and up are wired
// to their handlers with i captured by value; strip 0 gets no handlers and is there to be
// measured.
void frmPageSubmasters::makeStrip(int32_t i)
{
    const bool templ = i == 0;
    const auto name
        = [i](const char *base) { return QStringLiteral("%1_%2").arg(QLatin1String(base)).arg(i); };
    // Only the template is tagged. The other strips take their places from it in layOutStrips,
    // which would overwrite any scaling of their own.
    const auto sized = [templ](QWidget *w) {
        if (templ)
            w->setProperty("Tag", QStringLiteral("Size"));
    };
    const QFont arrow(QStringLiteral("Arial"), 24, QFont::Bold);

    auto *sub = new Slider(Qt::Vertical, this);
    sub->setObjectName(name("sldrGroupSubMaster"));
    sub->setMinMax(0, 100);
    sub->setValueTo(100);
    sub->setAutoFillBackground(true);
    greyWithLevel(sub, 100);
    placeInTwips(sub, 1260, 1455, 945, 1920);
    sized(sub);
    sldrGroupSubMaster[size_t(i)] = sub;

    auto *go = new StripButton(QString(), this);
    go->setObjectName(name("cmdGo"));
    go->setToolTip(QStringLiteral("Go button"));
    go->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    go->setThemeColor(kStripTheme);
    placeInTwips(go, 1245, 720, 975, 690);
    sized(go);
    cmdGo[size_t(i)] = go;

    auto *prev = new StripButton(QStringLiteral("<"), this);
    prev->setObjectName(name("CmdPreviousSequence"));
    prev->setToolTip(QStringLiteral("Previous Button in group"));
    prev->setFont(arrow);
    prev->setThemeColor(kStripTheme);
    placeInTwips(prev, 1245, 75, 480, 600);
    sized(prev);
    CmdPreviousSequence[size_t(i)] = prev;

    auto *next = new StripButton(QStringLiteral(">"), this);
    next->setObjectName(name("cmdNextSequence"));
    next->setToolTip(QStringLiteral("Next Button in group"));
    next->setFont(arrow);
    next->setThemeColor(kStripTheme);
    placeInTwips(next, 1755, 75, 480, 600);
    sized(next);
    cmdNextSequence[size_t(i)] = next;

    auto *plate = new PictureBox(this);
    plate->setObjectName(name("pctGroupName"));
    plate->setToolTip(QStringLiteral("Click here to Change crossfade Time"));
    plate->setBackColour(kWhite);
    QFont plateFont(QStringLiteral("Arial"));
    plateFont.setPointSizeF(9.75);
    plateFont.setBold(true);
    plate->setFont(plateFont);
    placeInTwips(plate, 2265, 60, 420, 3315);
    pctGroupName[size_t(i)] = plate;

    auto *nextBox = new StripTextBox(this);
    nextBox->setObjectName(name("txtSequence"));
    nextBox->setText(QStringLiteral("Sequence"));
    nextBox->setToolTip(QStringLiteral("Next Sequence Name"));
    colourBox(nextBox, kStripTheme, kWhite);
    placeInTwips(nextBox, 2715, 45, 825, 300);
    sized(nextBox);
    txtSequence[size_t(i)] = nextBox;

    auto *fader = new Slider(Qt::Vertical, this);
    fader->setObjectName(name("crossFader"));
    fader->setMinMax(0, 100);
    fader->setValueTo(0);
    fader->setToolTip(QStringLiteral("Manual Crossfader"));
    fader->setAutoFillBackground(true);
    QPalette fp = fader->palette();
    fp.setColor(QPalette::Window, Qt::black);
    fader->setPalette(fp);
    placeInTwips(fader, 2715, 360, 825, 2625);
    sized(fader);
    crossFader[size_t(i)] = fader;

    auto *current = new StripTextBox(this);
    current->setObjectName(name("txtCurrentSequence"));
    // currentSequence reads this text back, so it counts as the strip's current name until another
    // is set. It differs from the next box's starting text, so the two are not taken for the same
    // sequence.
    current->setText(QStringLiteral("Current\r\n"));
    current->setToolTip(QStringLiteral("Current Sequence Name, Also Used as a Bump Button"));
    colourBox(current, 0x000000, kWhite);
    placeInTwips(current, 2715, 3000, 825, 375);
    sized(current);
    txtCurrentSequence[size_t(i)] = current;

    // Children made before their window is shown would come up with it; hidden here, they wait for
    // showAllSubmasters.
    for (QWidget *w : std::initializer_list<QWidget *> {sub, go, prev, next, plate, nextBox, fader, current})
        w->hide();
    if (templ)
        return;

    // Connected after the starting levels were set, so making a strip sends nothing to the desk.
    connect(sub, &Slider::ValueChanged, this, [this, i] { sldrGroupSubMaster_Change(i); });
    // DragStart is passed on as button 1; the right button, 2, comes through eventFilter instead.
    connect(sub, &Slider::DragStart, this, [this, i] { sldrGroupSubMaster_DragStart(i, 1); });
    sub->installEventFilter(this);
    connect(go, &StripButton::MouseDown, this, [this, i](int b, int) { cmdGo_MouseDown(i, b); });
    connect(go, &StripButton::MouseUp, this, [this, i](int b, int) { cmdGo_MouseUp(i, b); });
    connect(next, &StripButton::MouseDown, this, [this, i](int b, int) { cmdNextSequence_MouseDown(i, b); });
    connect(next, &StripButton::MouseUp, this, [this, i](int b, int) { cmdNextSequence_MouseUp(i, b); });
    connect(
        prev, &StripButton::MouseDown, this, [this, i](int b, int) { CmdPreviousSequence_MouseDown(i, b); });
    connect(prev, &StripButton::MouseUp, this, [this, i](int b, int) { CmdPreviousSequence_MouseUp(i, b); });
    connect(plate, &PictureBox::MouseUp, this,
        [this, i](int b, int, double, double) { pctGroupName_MouseUp(i, b); });
    connect(fader, &Slider::DragStart, this, [this, i] { crossFader_DragStart(i); });
    connect(fader, &Slider::Scroll, this, [this, i] { crossFader_Scroll(i); });
    connect(fader, &Slider::DragEnd, this, [this, i] { crossFader_DragEnd(i); });
    connect(current, &StripTextBox::MouseDown, this,
        [this, i](int b, int) { txtCurrentSequence_MouseDown(i, b); });
    connect(
        current, &StripTextBox::MouseUp, this, [this, i](int b, int) { txtCurrentSequence_MouseUp(i, b); });
}

bool frmPageSubmasters::eventFilter(QObject *watched, QEvent *event)
{
    // The faders tell of a right-button press (the MIDI menu) and of the focus, which a
    // plain fader keeps to itself.
    auto *fader = qobject_cast<Slider *>(watched);
    if (!fader)
        return QWidget::eventFilter(watched, event);
    if (fader == sldrGrandMaster) {
        if (event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            sldrGrandMaster_DragStart(2);
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    for (int32_t i = 1; i <= kStrips; ++i) {
        if (sldrGroupSubMaster[size_t(i)] != fader)
            continue;
        if (event->type() == QEvent::FocusIn)
            midiAssignTarget = QStringLiteral("Sub,%1").arg(i);
        if (event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            sldrGroupSubMaster_DragStart(i, 2);
            // Swallowed, so the fader does not also act on the press that opened the menu.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmPageSubmasters::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The template has to be scaled first, as layOutStrips measures it.
    formSizer_.ResizeControls(this);
    layOutStrips();
}

// Level 100 gives 250, a light grey, 50 gives 125 and 0 gives black. Only the Window role changes,
// so a fader passed in must fill its own background for the shade to show.
void frmPageSubmasters::greyWithLevel(QWidget *fader, int32_t value)
{
    // The fader darkens with its level, so a glance tells how far a group is pulled down.
    const int k = std::clamp(int(basic::roundHalfEven(value * 2.5)), 0, 255);
    QPalette pal = fader->palette();
    pal.setColor(QPalette::Window, QColor(k, k, k));
    fader->setPalette(pal);
}

// ---------------------------------------------------------------------------------------
// Laying the strips out
// ---------------------------------------------------------------------------------------

void frmPageSubmasters::loadNewSubmaster(int32_t index, int32_t colour, const QString &name)
{
    if (!validStrip(index))
        return;
    // The last index loaded becomes the count, so groups have to be loaded in rising order: 1, 2,
    // 3 gives three strips, but 3 followed by 2 would give two.
    pageSubmasterCount = index;
    StripState &s = strips_[size_t(index)];
    s.name = name;
    s.colour = colour;
    // A strip taken over by another group must not keep the old crossfade time; Xtime stands on
    // the plate until a time is set.
    s.crossFadeSeconds = 0.0f;
    s.secondCaption = QStringLiteral("Xtime");
    s.laidOut = true;
    pctGroupName[size_t(index)]->tag = name + QStringLiteral(",0");
    colourBox(txtSequence[size_t(index)], colour, kWhite);
    for (StripButton *b :
        {cmdNextSequence[size_t(index)], CmdPreviousSequence[size_t(index)], cmdGo[size_t(index)]})
        b->setThemeColor(colour);
    layOutStrips();
}

// Measures the template anew each time and places strips 1 to pageSubmasterCount from it, in
// twips: left edges first, then an even squeeze if they overrun, then the heights. At design size
// the fader column of strip 1 is at 2715, so the submaster of strip 2 starts at 2715 + 825 + 200 =
// 3740, and the strips repeat every 2480.
void frmPageSubmasters::layOutStrips()
{
    const int hw = twips::fromPixels(height());
    const int ww = twips::fromPixels(width());
    const QRect tSub = twipsOf(sldrGroupSubMaster[0]);
    const QRect tGo = twipsOf(cmdGo[0]);
    const QRect tPrev = twipsOf(CmdPreviousSequence[0]);
    const QRect tNext = twipsOf(cmdNextSequence[0]);
    const QRect tName = twipsOf(pctGroupName[0]);
    const QRect tBox = twipsOf(txtSequence[0]);
    const QRect tFader = twipsOf(crossFader[0]);
    const QRect tCurrent = twipsOf(txtCurrentSequence[0]);
    const int count = std::min(pageSubmasterCount, kStrips);

    // Side by side from the template's place, each strip 200 twips right of the one before.
    struct Columns {
        int sub, go, prev, next, name, fader;
    };
    std::vector<Columns> cols(size_t(count) + 1);
    for (int i = 1; i <= count; ++i) {
        Columns &c = cols[size_t(i)];
        if (i == 1) {
            c.sub = tSub.left();
            c.go = tGo.left();
            c.prev = tGo.left();
            c.next = tNext.left();
        } else {
            c.sub = cols[size_t(i - 1)].fader + tFader.width() + 200;
            c.go = c.sub - 30;
            c.prev = c.go;
            c.next = c.prev + tPrev.width();
        }
        c.name = c.sub + tSub.width() + 70;
        c.fader = c.name + tName.width() + 20;
    }
    // Ten groups may need more than the window's width: then the strips close up evenly, so
    // that every strip stays on the screen.
    double squeeze = 1.0;
    const int first = std::min(tGo.left(), tSub.left());
    if (count > 0) {
        const int right = cols[size_t(count)].fader + tFader.width();
        // A right margin of 60 twips is kept. At design width seven strips end at 18420 and fit,
        // while ten would end at 25860, so squeeze becomes (19335 - 1245) / (25860 - 1245), about
        // 0.73. The floor of 0.1 keeps the factor above zero in a very narrow window.
        if (right > ww - 60 && right > first)
            squeeze = std::max(0.1, double(ww - 60 - first) / double(right - first));
    }
    // Left edges shrink towards first, which itself does not move, and widths shrink by the same
    // factor, so the strips keep their order and proportions.
    const auto x = [&](int left) { return first + int(std::lround((left - first) * squeeze)); };
    const auto w = [&](int width) { return int(std::lround(width * squeeze)); };

    const int nextTop = 20;
    // The current box hangs from the foot and the crossfader fills what lies between. At a height
    // of 3465 the box starts at 3070 and the fader runs from 345 to 3040.
    const int currentTop = hw - tCurrent.height() - 20;
    const int faderTop = nextTop + tBox.height() + 25;
    for (int i = 1; i <= count; ++i) {
        const Columns &c = cols[size_t(i)];
        placeInTwips(sldrGroupSubMaster[size_t(i)], x(c.sub), tSub.top(), w(tSub.width()),
            hw - (tGo.top() + tGo.height()) - 100);
        placeInTwips(cmdGo[size_t(i)], x(c.go), tGo.top(), w(tGo.width()), tGo.height());
        placeInTwips(
            CmdPreviousSequence[size_t(i)], x(c.prev), tPrev.top(), w(tPrev.width()), tPrev.height());
        placeInTwips(cmdNextSequence[size_t(i)], x(c.next), tNext.top(), w(tNext.width()), tNext.height());
        placeInTwips(pctGroupName[size_t(i)], x(c.name), 20, w(tName.width()), hw - 40);
        placeInTwips(txtSequence[size_t(i)], x(c.fader), nextTop, w(tBox.width()), tBox.height());
        placeInTwips(
            crossFader[size_t(i)], x(c.fader), faderTop, w(tFader.width()), currentTop - 30 - faderTop);
        placeInTwips(
            txtCurrentSequence[size_t(i)], x(c.fader), currentTop, w(tCurrent.width()), tCurrent.height());
        // Closed-up strips keep their arrows whole.
        QFont arrows = cmdNextSequence[0]->font();
        // Reckoned from the template's font, not the strip's own, or each new layout would shrink
        // the arrows further. At a squeeze of 0.73 the design's 24 points become about 17.5; 10 is
        // the least.
        arrows.setPointSizeF(std::max(10.0, arrows.pointSizeF() * std::min(1.0, squeeze)));
        cmdNextSequence[size_t(i)]->setFont(arrows);
        CmdPreviousSequence[size_t(i)]->setFont(arrows);
        // The boxes' fonts grow with the window as their templates' do.
        txtSequence[size_t(i)]->setFont(txtSequence[0]->font());
        txtCurrentSequence[size_t(i)]->setFont(txtCurrentSequence[0]->font());
        drawNameStrip(i);
    }
}

void frmPageSubmasters::drawNameStrip(int32_t index)
{
    const StripState &s = strips_[size_t(index)];
    if (!s.laidOut)
        return;
    // One cLogo serves all the strips, so the captions and colours are given afresh each time. It
    // is detached first, so that they are not set while it still points at the plate drawn last.
    cLogo &logo = *groupNameLogo_;
    logo.setDrawingObject(nullptr);
    logo.setCaption(s.name);
    logo.setSecondCaption(s.secondCaption);
    logo.setStartColor(0x000000);
    logo.setEndColor(s.colour);
    logo.setDrawingObject(pctGroupName[size_t(index)]);
    logo.Draw();
}

// Only hides the controls. The strip's name, colour and place in pageSubmasterCount stay, so a
// later showAllSubmasters brings it back if its index is still within the count.
void frmPageSubmasters::unloadNewSubmaster(int32_t index)
{
    if (!validStrip(index))
        return;
    try {
        for (QWidget *w : std::initializer_list<QWidget *> {sldrGroupSubMaster[size_t(index)],
                 cmdGo[size_t(index)], cmdNextSequence[size_t(index)], CmdPreviousSequence[size_t(index)],
                 txtSequence[size_t(index)], pctGroupName[size_t(index)], crossFader[size_t(index)],
                 txtCurrentSequence[size_t(index)]})
            w->hide();
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("error unloading faders") + describeError(e));
    }
}

void frmPageSubmasters::showAllSubmasters()
{
    layOutStrips();
    for (int32_t i = 1; i <= std::min<int32_t>(pageSubmasterCount, kStrips); ++i) {
        for (QWidget *w : std::initializer_list<QWidget *> {sldrGroupSubMaster[size_t(i)], cmdGo[size_t(i)],
                 cmdNextSequence[size_t(i)], CmdPreviousSequence[size_t(i)], txtSequence[size_t(i)],
                 pctGroupName[size_t(i)], crossFader[size_t(i)], txtCurrentSequence[size_t(i)]})
            w->show();
    }
}

bool frmPageSubmasters::stripShown(int32_t index) const
{
    // isHidden tells whether the button itself was hidden, so a strip counts as shown even while
    // the whole window is not on screen.
    return validStrip(index) && !cmdGo[size_t(index)]->isHidden();
}

// The box's text is the record that nextSequence reads back for comparing names and for the fades,
// so it must hold the bare name and nothing else.
void frmPageSubmasters::updateNextSequence(int32_t group, const QString &sequenceName)
{
    if (validStrip(group))
        txtSequence[size_t(group)]->setText(sequenceName);
}

void frmPageSubmasters::setGroupsCurrrentSequence(int32_t group, const QString &sequenceName)
{
    if (validStrip(group))
        txtCurrentSequence[size_t(group)]->setText(sequenceName);
}

QString frmPageSubmasters::nextSequence(int32_t group) const
{
    return validStrip(group) ? txtSequence[size_t(group)]->text() : QString();
}

QString frmPageSubmasters::currentSequence(int32_t group) const
{
    return validStrip(group) ? txtCurrentSequence[size_t(group)]->text() : QString();
}

QString frmPageSubmasters::groupName(int32_t group) const
{
    return validStrip(group) ? strips_[size_t(group)].name : QString();
}

// ---------------------------------------------------------------------------------------
// GO, next, previous, pause
// ---------------------------------------------------------------------------------------

int32_t frmPageSubmasters::playbackOfCurrentSequence(int32_t index) const
{
    // 0 stands for no playback, and the callers act only on numbers above 0.
    const QString name = currentSequence(index);
    if (name.trimmed().isEmpty())
        return 0;
    return frmSequenceShortcuts::instance().returnPlaybackForButton(name);
}

void frmPageSubmasters::cmdGo_MouseDown(int32_t index, int32_t button)
{
    if (!stripShown(index))
        return;
    midiAssignTarget = QStringLiteral("GO,%1").arg(index);
    Main::instance().changeButtonColor(cmdGo[size_t(index)]);
    if (button == 2) {
        popUpMenu(cmdGo[size_t(index)]);
        return;
    }
    const float t = crossFadeTime(index);
    const int16_t crossFade = t > 0 ? 1 : 0;
    frmSequenceShortcuts &desk = frmSequenceShortcuts::instance();
    // A GO after a GO: the cue list steps on first, so the next GO plays the next button.
    if (currentSequence(index) == nextSequence(index)) {
        // With B in both boxes this puts the following button, say C, in the next box. A group
        // with nothing to step to leaves both names equal, which is why they are compared again
        // below.
        cmdNextSequence_MouseDown(index, 1);
        cmdNextSequence_MouseUp(index, 1);
    }
    if (currentSequence(index) != nextSequence(index)) {
        // This is the playback of the outgoing sequence, so it is given its fade times before GO
        // brings in the next one.
        const int32_t pb = playbackOfCurrentSequence(index);
        auto &manager = frmPlayBackManager::instance();
        if (t > 0 && pb > 0) {
            manager.setFadeInStatus(pb, true);
            manager.setfadeInStatusfadeTimes(t, t, pb);
        }
        // Keeps the outgoing name, since the last line of this method overwrites the current box.
        crossFaderTag[size_t(index)] = currentSequence(index);
    }
    desk.pressGoFromSubmaster(index, crossFade, t, 0);
    // Has to come last: up to here the current box still names the outgoing sequence, which the
    // lookups above need. With A current and B next, A goes into crossFaderTag and B becomes
    // current.
    setGroupsCurrrentSequence(index, nextSequence(index));
}

void frmPageSubmasters::cmdGo_MouseUp(int32_t index, int32_t)
{
    // Asks validStrip and not stripShown, so a strip hidden while its button was down still gets
    // its colour back.
    if (validStrip(index))
        Main::instance().changeButtonColorBack(cmdGo[size_t(index)]);
}

// Also called by cmdGo_MouseDown with button 1 to step the group on. The desk moves its highlight
// and returns the name for the next box; the current box is left alone.
void frmPageSubmasters::cmdNextSequence_MouseDown(int32_t index, int32_t button)
{
    if (!validStrip(index))
        return;
    Main::instance().changeButtonColor(cmdNextSequence[size_t(index)]);
    midiAssignTarget = QStringLiteral("Fwd,%1").arg(index);
    if (button == 2) {
        popUpMenu(cmdNextSequence[size_t(index)]);
        return;
    }
    try {
        const QString name
            = frmSequenceShortcuts::instance().highlightNextButtonInGroup(QString::number(index));
        // A group with nothing to step to keeps naming the button its highlight is on.
        if (!name.isEmpty())
            updateNextSequence(index, name);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("error Moving Place ") + describeError(e));
    }
}

void frmPageSubmasters::cmdNextSequence_MouseUp(int32_t index, int32_t)
{
    if (validStrip(index))
        Main::instance().changeButtonColorBack(cmdNextSequence[size_t(index)]);
}

void frmPageSubmasters::CmdPreviousSequence_MouseDown(int32_t index, int32_t button)
{
    if (!validStrip(index))
        return;
    Main::instance().changeButtonColor(CmdPreviousSequence[size_t(index)]);
    if (button == 2) {
        midiAssignTarget = QStringLiteral("Bwd,%1").arg(index);
        popUpMenu(nullptr);
        return;
    }
    try {
        const QString name
            = frmSequenceShortcuts::instance().highlightPreviousButtonInGroup(QString::number(index));
        if (!name.isEmpty())
            updateNextSequence(index, name);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("error Moving Place") + describeError(e));
    }
}

void frmPageSubmasters::CmdPreviousSequence_MouseUp(int32_t index, int32_t)
{
    if (validStrip(index))
        Main::instance().changeButtonColorBack(CmdPreviousSequence[size_t(index)]);
}

void frmPageSubmasters::pressPause(int32_t index)
{
    if (!validStrip(index))
        return;
    const int32_t pb = playbackOfCurrentSequence(index);
    if (pb > 0)
        frmPlayBackManager::instance().setPause(pb, false);
}

// ---------------------------------------------------------------------------------------
// The manual crossfader
// ---------------------------------------------------------------------------------------

void frmPageSubmasters::crossFader_DragStart(int32_t index)
{
    if (!validStrip(index))
        return;
    crossFaderHeld = true;
    // With the same sequence in both boxes there is nothing to fade between, so no GO is given.
    if (currentSequence(index) == nextSequence(index))
        return;
    const int32_t pb = playbackOfCurrentSequence(index);
    if (pb <= 0)
        return;
    auto &manager = frmPlayBackManager::instance();
    manager.setfadeInStatusfadeTimes(1, 1, pb);
    manager.setLiveCrossFadeFlag(true, crossFaderTag[size_t(index)], 0);
    // The tag takes the outgoing name, and this strip's boxes are not rewritten here until the
    // drag ends, so crossFader_Scroll can reach both sequences: the incoming by the next box, the
    // outgoing by the tag.
    crossFaderTag[size_t(index)] = currentSequence(index);
    frmSequenceShortcuts::instance().pressGoFromSubmaster(index, 1, 0, 0);
    manager.setLiveCrossFadeFlag(true, crossFaderTag[size_t(index)], 0);
}

void frmPageSubmasters::crossFader_Scroll(int32_t index)
{
    // Without the held flag, a Scroll that comes outside a drag would move the fades.
    if (!validStrip(index) || !crossFaderHeld)
        return;
    // Both sequences get the same fraction: a fader at 40 sends 0.4 for the incoming and for the
    // outgoing one.
    const float p = float(crossFader[size_t(index)]->Value()) / 100.0f;
    auto &manager = frmPlayBackManager::instance();
    manager.setCrossFade(p, nextSequence(index));
    manager.setCrossFade(p, crossFaderTag[size_t(index)]);
}

void frmPageSubmasters::crossFader_DragEnd(int32_t index)
{
    if (!validStrip(index))
        return;
    crossFaderHeld = false;
    auto &manager = frmPlayBackManager::instance();
    // Wherever the fader stands, letting go completes both fades.
    manager.setCrossFade(1, nextSequence(index));
    // Let go at 60, both still get 1, the value the fader sends at 100.
    manager.setCrossFade(1, crossFaderTag[size_t(index)]);
    setGroupsCurrrentSequence(index, nextSequence(index));
    manager.setLiveCrossFadeFlag(false, nextSequence(index), 0);
    manager.setLiveCrossFadeFlag(false, crossFaderTag[size_t(index)], 0);
    // Blocked, so the fader's return to 0 is not taken for a new move.
    const QSignalBlocker quiet(crossFader[size_t(index)]);
    crossFader[size_t(index)]->setValueTo(0);
}

// ---------------------------------------------------------------------------------------
// The crossfade time
// ---------------------------------------------------------------------------------------

void frmPageSubmasters::pctGroupName_MouseUp(int32_t index, int32_t)
{
    if (!validStrip(index))
        return;
    const QPoint at = mapToGlobal(QPoint(pctGroupName[size_t(index)]->x(), 0));
    frmKeyPad::instance().openFor(QStringLiteral("crossFade"), index, at);
}

void frmPageSubmasters::updateCrossFadeTime(int32_t index, float theTime)
{
    if (!validStrip(index))
        return;
    StripState &s = strips_[size_t(index)];
    // A time of 2.5 is kept as a number for GO, shown as 02.50 on the plate and put in the tag as
    // the name, a comma and 2.5.
    s.crossFadeSeconds = theTime;
    s.secondCaption = crossFadeText(theTime);
    // The group's name and its time are kept apart: a comma in the name cannot shift them.
    pctGroupName[size_t(index)]->tag = s.name + QLatin1Char(',') + QString::number(double(theTime));
    drawNameStrip(index);
}

float frmPageSubmasters::crossFadeTime(int32_t index) const
{
    return validStrip(index) ? strips_[size_t(index)].crossFadeSeconds : 0.0f;
}

QString frmPageSubmasters::crossFadeTimeText(int32_t index) const
{
    return validStrip(index) ? crossFadeText(strips_[size_t(index)].crossFadeSeconds) : QString();
}

// ---------------------------------------------------------------------------------------
// The group submasters, the bump and the masters
// ---------------------------------------------------------------------------------------

void frmPageSubmasters::sldrGroupSubMaster_Change(int32_t index)
{
    if (!validStrip(index))
        return;
    Slider *fader = sldrGroupSubMaster[size_t(index)];
    const int32_t v = fader->Value();
    // Reached by every change of the fader, so a bump or a restored level goes to the desk by the
    // same way as a drag.
    frmSequenceShortcuts::instance().adjustCurrentPageGroup(QString::number(index), v);
    greyWithLevel(fader, v);
}

void frmPageSubmasters::sldrGroupSubMaster_DragStart(int32_t index, int32_t button)
{
    if (!validStrip(index))
        return;
    midiAssignTarget = QStringLiteral("Sub,%1").arg(index);
    if (button == 2)
        popUpMenu(sldrGroupSubMaster[size_t(index)]);
}

void frmPageSubmasters::txtCurrentSequence_MouseDown(int32_t index, int32_t button)
{
    if (!validStrip(index))
        return;
    // The level has to be saved before the fader jumps: from 40 the bump goes to 100, and the
    // release puts 40 back. Both moves reach the desk through the fader's ValueChanged.
    bumpSavedLevel[size_t(index)] = sldrGroupSubMaster[size_t(index)]->Value();
    sldrGroupSubMaster[size_t(index)]->setValueTo(100);
    midiAssignTarget = QStringLiteral("BumpP,%1").arg(index);
    if (button == 2) {
        // Marked before the menu opens, as popup() returns at once and the closing menu looks at
        // the mark to end the bump.
        bumpHeldStrip_ = index;
        popUpMenu(sldrGroupSubMaster[size_t(index)]);
    }
}

void frmPageSubmasters::txtCurrentSequence_MouseUp(int32_t index, int32_t)
{
    if (!validStrip(index))
        return;
    // A release that does arrive ends the bump here, so the closing menu must not restore the
    // level again.
    if (bumpHeldStrip_ == index)
        bumpHeldStrip_ = 0;
    sldrGroupSubMaster[size_t(index)]->setValueTo(bumpSavedLevel[size_t(index)]);
}

void frmPageSubmasters::setGrandMaster(int32_t value)
{
    // A new value applies itself through the fader's change; the value it already stands at
    // is applied again all the same.
    const int32_t before = sldrGrandMaster->Value();
    // Going from 100 to 80 fires ValueChanged, which applies the level; asking for 100 at 100
    // fires nothing, so the call below does it.
    sldrGrandMaster->setValueTo(value);
    if (sldrGrandMaster->Value() == before)
        sldrGrandMaster_Scroll();
}

void frmPageSubmasters::sldrGrandMaster_Scroll()
{
    greyWithLevel(sldrGrandMaster, sldrGrandMaster->Value());
    frmPlayBackManager::instance().adjustGranmaster();
}

void frmPageSubmasters::sldrGrandMaster_DragStart(int32_t button)
{
    // Bindings are looked up by this text in clkAssignMidiNote_Click, so its odd spelling must
    // stay letter for letter.
    midiAssignTarget = QStringLiteral("GrandMMAASSTTEERR,0");
    if (button == 2)
        popUpMenu(sldrGrandMaster);
}

void frmPageSubmasters::cmdBlackOut_Click()
{
    // One grand blackout for the desk: the panel's label switches it and tells the top bar.
    Main::instance().transport().lblBlackout_Click();
    // Read back after the switch, so button and wing follow the panel's state and no second flag
    // has to be kept in step.
    const bool on = Main::instance().returnGrandBlackoutState();
    showBlackout(on);
    if (frmTop::instance().QuillmoraControlWing) {
        if (on)
            MIDIEngine::sendWingNoteOn(1, kBlackoutNote, 64);
        else
            MIDIEngine::sendWingNoteOff(1, kBlackoutNote, 0);
    }
}

void frmPageSubmasters::cmdBlackOut_MouseDown(int32_t button)
{
    midiAssignTarget = QStringLiteral("BlackOOUUTT,0");
    if (button == 2)
        popUpMenu(sldrGrandMaster);
}

void frmPageSubmasters::showBlackout(bool on)
{
    cmdBlackOut->setThemeColor(on ? 0 : kWhite);
}

// ---------------------------------------------------------------------------------------
// The MIDI menu
// ---------------------------------------------------------------------------------------

void frmPageSubmasters::popUpMenu(QWidget *focusAfter)
{
    // popup() does not wait for a choice, so callers must have set midiAssignTarget before they
    // come here.
    clkMenu->popup(QCursor::pos());
    if (focusAfter)
        focusAfter->setFocus();
}

void frmPageSubmasters::clkAssignMidiNote_Click()
{
    frmSequenceShortcuts &desk = frmSequenceShortcuts::instance();
    midiAssignPage = desk.currentPage;
    DeskButtonMenu::AssignmentRequest r;
    // The target is what the last press or focused fader left in midiAssignTarget, such as GO,3
    // for the GO button of strip 3.
    r.theShortcutName = midiAssignTarget;
    r.theCurrentPage = midiAssignPage;
    r.theCurrentShortcut = desk.getMyKeyboardShortcut(0, midiAssignTarget);
    r.theMyMode = QStringLiteral("midi");
    desk.buttonMenu->openAssignment(r, QString());
}

} // namespace quill
