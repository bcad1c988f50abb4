/*
 * Shows a small fixed window with three kinds of button to make and opens the wizard for the one
 * picked. openTask drops an old window first, so the choice starts at the first option again. The
 * constructor lays out a radio button, picture and explanation for each option, and eventFilter
 * makes a click on a picture pick its radio button. cmdStart_Click turns the choice into a wizard.
 * An option has the same index, 0 to 2, in the arrays and in that handler, so a change of order
 * must be made in all of them.
 */
#include "desk/frmStartWizard.h"

#include "core/DeskError.h"
#include "desk/DeskButton.h"
#include "desk/frmAutoPilotWizard.h"
#include "desk/frmMultiWizard.h"
#include "desk/frmSequenceShortcuts.h"
#include "masters/frmTop.h"
#include "platform/DeskMonitors.h"
#include "platform/model/DialogService.h"
#include "platform/model/Twips.h"
#include "programming/frmSequenceWizard.h"
#include "show/Formontop.h"
#include "show/WindowRegistry.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace quill {
namespace {

// Takes twips, so the layout numbers in the constructor are twips and not pixels.
void place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(twips::toPixelsRounded(left, top, width, height));
}

// The picture of a desk button of that face, as the desk draws its kind.
QPixmap facePicture(frmSequenceShortcuts::Face face, const QString &letter, int side)
{
    QPixmap pixmap(side, side);
    // A new pixmap holds undefined pixels; without this the corners outside the rounded face would
    // show them.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base = DeskButton::faceColour(face);
    QLinearGradient g(0, 0, 0, side);
    g.setColorAt(0, base.lighter(125));
    g.setColorAt(1, base.darker(120));
    p.setPen(QPen(base.darker(170), 1));
    p.setBrush(g);
    // The inset of one pixel keeps the antialiased outline from being cut off at the pixmap's
    // edge.
    p.drawRoundedRect(QRectF(1, 1, side - 2, side - 2), 6, 6);
    if (!letter.isEmpty()) {
        QFont f = p.font();
        f.setBold(true);
        // A picture 75 pixels wide gets a letter 25 pixels high.
        f.setPixelSize(side / 3);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QRect(0, 0, side, side), Qt::AlignCenter, letter);
    }
    return pixmap;
}

// The three bands from the top: caption, picture and what the option makes.
constexpr int kBandTop = 120;
// Band i starts at 120 + i * 1950, that is at 120, 2070 and 4020. The third ends at 5970, and the
// Start button follows below it.
constexpr int kBandHeight = 1950;
constexpr int kPictureSide = 1125;

} // namespace

frmStartWizard &frmStartWizard::instance()
{
    return singletonWindow<frmStartWizard>();
}

bool frmStartWizard::isLoaded()
{
    // Looks at the slot and not at instance(), so that asking does not load the window.
    return !windowSlot<frmStartWizard>().isNull();
}

void frmStartWizard::unload()
{
    QPointer<frmStartWizard> &slot = windowSlot<frmStartWizard>();
    if (!slot)
        return;
    frmStartWizard *w = slot;
    // The slot is emptied at once because deleteLater destroys the window only when control is
    // back in the event loop. An instance() call before then must not get the window that is going
    // away. The delay also lets cmdStart_Click, a method of this window, run on after its own
    // unload.
    slot = nullptr;
    w->hide();
    w->deleteLater();
}

void frmStartWizard::placeWizard(QWidget *window)
{
    const QRect s = primaryWorkArea();
    const QSize size = window->frameGeometry().size();
    // On a work area from 0 to 999, a window 700 high would start at 450 and end below the screen,
    // so it moves up to 1000 - 700 = 300. The + 1 is there because QRect::bottom() is the last row
    // inside. The outer max comes last: a window taller than the screen keeps its top visible.
    int top = s.top() + int(0.45 * s.height());
    // A wizard taller than what is left below that line stays whole on the screen.
    top = std::max(s.top(), std::min(top, s.bottom() + 1 - size.height()));
    window->move(s.left() + (s.width() - size.width()) / 2, top);
}

void frmStartWizard::openTask()
{
    unload();
    frmStartWizard &w = instance();
    // Placed before show(), so the window does not appear elsewhere and then jump.
    placeWizard(&w);
    Formontop::setFormOnTop(&w, Formontop::kTopmost);
    w.show();
    w.raise();
}

frmStartWizard::frmStartWizard()
{
    setObjectName(QStringLiteral("frmStartWizard"));
    setWindowTitle(QStringLiteral("Task"));
    // A fixed tool window that the task bar does not list.
    setWindowFlags(
        Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The close button only hides the window: it stays in its slot, and isLoaded() stays true,
    // until unload() runs.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(twips::toPixelsRounded(kWidth), twips::toPixelsRounded(kHeight));

    // The order sets the option numbers that cmdStart_Click tests: 0 sequence, 1 multi, 2 auto
    // pilot.
    const char *captions[] = {"Sequence Button", "Multi Button", "Auto Pilot Button"};
    const char *explanations[] = {
        "This option will allow the user to create a look or sequence of looks and create a button on the "
        "current page.",
        "This option will allow the user to create a button that activates multiple Sequence buttons at one "
        "time. ",
        "This option will allow the user to create a list of buttons that will automatically be pressed in "
        "order, automatically pressing the buttons every 32 or 64 beats."};
    imgOn = new QLabel(this);
    imgOn->setObjectName(QStringLiteral("imgOn"));
    imgOn->setPixmap(
        facePicture(frmSequenceShortcuts::Face::On, QString(), twips::toPixelsRounded(kPictureSide)));
    imgMulti = new QLabel(this);
    imgMulti->setObjectName(QStringLiteral("imgMulti"));
    imgMulti->setPixmap(facePicture(
        frmSequenceShortcuts::Face::MultiOn, QStringLiteral("M"), twips::toPixelsRounded(kPictureSide)));
    imgAuto = new QLabel(this);
    imgAuto->setObjectName(QStringLiteral("imgAuto"));
    imgAuto->setPixmap(facePicture(
        frmSequenceShortcuts::Face::AutoOn, QStringLiteral("A"), twips::toPixelsRounded(kPictureSide)));
    const std::array<QLabel *, 3> pictures {imgOn, imgMulti, imgAuto};
    for (int i = 0; i < 3; ++i) {
        const int top = kBandTop + i * kBandHeight;
        auto *o = new QRadioButton(QString::fromLatin1(captions[i]), this);
        o->setObjectName(QStringLiteral("optWizardType_%1").arg(i));
        QFont f = o->font();
        f.setBold(true);
        o->setFont(f);
        place(o, 120, top, 4515, 330);
        optWizardType[size_t(i)] = o;
        place(pictures[size_t(i)], 240, top + 420, kPictureSide, kPictureSide);
        // A QLabel has no clicked signal, so its mouse events go through eventFilter.
        pictures[size_t(i)]->installEventFilter(this);
        pictures[size_t(i)]->setCursor(Qt::PointingHandCursor);
        auto *text = new QLabel(QString::fromLatin1(explanations[i]), this);
        text->setObjectName(QStringLiteral("lblExplanation_%1").arg(i));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Ends 1800 below the band's top, which leaves 150 free before the next band.
        place(text, 1560, top + 420, 3045, 1380);
        lblExplanation[size_t(i)] = text;
        if (i > 0) {
            auto *line = new QFrame(this);
            line->setObjectName(QStringLiteral("Line_%1").arg(i));
            line->setFrameShape(QFrame::HLine);
            line->setStyleSheet(QStringLiteral("color: grey; background: grey;"));
            // The line lies in the gap above its band: for band 1 at 1995, between the text's end
            // at 1920 and the caption at 2070.
            place(line, 0, top - 75, kWidth, 15);
        }
    }
    // The radio buttons share one parent, so Qt unchecks the others when one is checked. With one
    // checked from the start, there is always a choice to read.
    optWizardType[0]->setChecked(true);

    cmdStart = new QPushButton(QStringLiteral("Start"), this);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    // Runs from 6030 to 6510, just inside the window height of 6555.
    place(cmdStart, 120, kBandTop + 3 * kBandHeight + 60, kWidth - 240, 480);
    connect(cmdStart, &QPushButton::clicked, this, &frmStartWizard::cmdStart_Click);
}

bool frmStartWizard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const std::array<QLabel *, 3> pictures {imgOn, imgMulti, imgAuto};
        for (size_t i = 0; i < pictures.size(); ++i)
            if (watched == pictures[i])
                optWizardType[i]->setChecked(true);
    }
    // The event is passed on, not swallowed, so the label still gets it.
    return QWidget::eventFilter(watched, event);
}

void frmStartWizard::cmdStart_Click()
{
    // Qt does not support exceptions that leave a slot, so they end here in a message.
    try {
        int option = 0;
        for (size_t i = 0; i < optWizardType.size(); ++i)
            if (optWizardType[i]->isChecked())
                option = int(i);
        // The choice is read before the window goes.
        unload();
        if (option == 0) {
            // This wizard is opened by its own call; the placing and showing below serve the other
            // two.
            frmSequenceWizard::openFromStartWizard();
            return;
        }
        QWidget *wizard = nullptr;
        if (option == 1) {
            // Emptied before the new multi wizard is made, so that nothing left from earlier is
            // there when it loads.
            frmSequenceShortcuts::instance().currentMultiEditing.clear();
            frmMultiWizard::unload();
            wizard = &frmMultiWizard::instance();
        } else {
            frmAutoPilotWizard::unload();
            wizard = &frmAutoPilotWizard::instance();
        }
        placeWizard(wizard);
        Formontop::setFormOnTop(wizard, Formontop::kTopmost);
        wizard->show();
        wizard->raise();
        // The desk is where the operator presses the buttons the wizard collects.
        frmTop::instance().cmdPlaybackMode_Click();
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error in Task: ") + describeError(e));
    }
}

} // namespace quill
