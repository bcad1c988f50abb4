/*
 * Keeps the row of view buttons in step with the view names and handles their clicks and their
 * menu. The names live in DeskState::fixtureSlotName, where slot n belongs to button n;
 * refreshViewButtons copies them to the captions but leaves button 0 alone. Adding, renaming and
 * deleting change the slots first and then go through cmdLayers_Click, which switches the fixture
 * layer by caption, lights the button and lights the matching wing key. The colour stored on a
 * button doubles as the record of which view is lit, and refreshCurrentLayer reads it back.
 */
#include "core/DeskState.h"
#include "layout/fixture.h"
#include "masters/MIDIEngine.h"
#include "masters/frmTop.h"
#include "platform/DesignFont.h"
#include "platform/WidgetColours.h"
#include "platform/model/DialogService.h"
#include "platform/model/Twips.h"

#include <QMenu>
#include <QPushButton>
#include <utility>

namespace quill {

namespace {
// The colour a view button shows, kept on the button so that it survives a caption change.
constexpr char kColourProperty[] = "viewButtonColour";

// The caption colour follows the sum of the three colour parts, split at 384: red (255) sums to
// 255 and gets white text, yellow (65535) sums to 510 and gets black.
void colourButton(QPushButton *b, uint32_t colour)
{
    // Windows colours are &HBBGGRR.
    // The lit colour is dark: its caption goes white to stay readable.
    const bool dark = (colour & 0xFF) + ((colour >> 8) & 0xFF) + ((colour >> 16) & 0xFF) < 3 * 128;
    setButtonColours(b, QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)),
        dark ? QColor(Qt::white) : QColor(Qt::black));
}
} // namespace

// Falls back to kViewButtonColour for an index out of range, a null button or one not coloured
// yet, so callers can compare the result without checks of their own.
uint32_t frmTop::viewButtonColour(int index) const
{
    if (index < 0 || index >= static_cast<int>(cmdLayers.size()) || !cmdLayers[static_cast<size_t>(index)])
        return kViewButtonColour;
    const QVariant v = cmdLayers[static_cast<size_t>(index)]->property(kColourProperty);
    return v.isValid() ? v.toUInt() : kViewButtonColour;
}

void frmTop::setViewButtonColour(int index, uint32_t colour)
{
    if (index < 0 || index >= static_cast<int>(cmdLayers.size()))
        return;
    QPushButton *b = cmdLayers[static_cast<size_t>(index)];
    // Skipping an unchanged colour lets changeButtonColors reset the whole row while restyling
    // just the buttons that differ.
    if (!b || viewButtonColour(index) == colour)
        return;
    b->setProperty(kColourProperty, colour);
    colourButton(b, colour);
}

void frmTop::refreshViewButtons()
{
    const DeskState &d = desk();
    for (size_t i = 1; i < cmdLayers.size(); ++i) {
        const int slot = static_cast<int>(i);
        // The bound is tested before the lookup, and a name of spaces alone counts as no name.
        const bool named = slot <= d.fixtureSlotName.upper() && !d.fixtureSlotName[slot].trimmed().isEmpty();
        cmdLayers[i]->setText(named ? d.fixtureSlotName[slot] : QString());
        // A long name is cut at the button's edge; the tip shows it whole.
        cmdLayers[i]->setToolTip(named ? d.fixtureSlotName[slot] : QString());
        // In Programming Mode the show's views are on the bar, and only they.
        if (programmingShown_)
            cmdLayers[i]->setVisible(named);
    }
    // A name gained or lost can change the number of lines, so the layout is worked out again
    // after the names.
    layoutViewButtons();
}

void frmTop::layoutViewButtons()
{
    if (viewRow_.isEmpty())
        return;
    const DeskState &d = desk();
    bool secondLine = false;
    // One named slot past the first line is enough to split the row in two.
    for (int slot = kViewsPerLine; slot < kViewButtons && slot <= d.fixtureSlotName.upper(); ++slot)
        secondLine = secondLine || !d.fixtureSlotName[slot].trimmed().isEmpty();
    viewLines_ = secondLine ? 2 : 1;
    constexpr int kWidest = 1400; // twips: a view button never grows wider
    constexpr int kLineGap = 30;
    const int width = std::min(kWidest, viewRow_.width() / kViewsPerLine);
    // A row 630 twips high gives two lines of 300, the second starting 330 below the top; a single
    // line takes all 630.
    const int height = secondLine ? (viewRow_.height() - kLineGap) / 2 : viewRow_.height();
    // Half a line's height takes a smaller caption; places keep the slot's, so a view keeps
    // its place when one before it is not named.
    const QFont font = secondLine ? arial(7.5, true) : arial(8.25, true);
    for (int i = 0; i < kViewButtons; ++i) {
        const int line = i / kViewsPerLine;
        const int column = i % kViewsPerLine;
        QPushButton *b = cmdLayers[size_t(i)];
        b->setFont(font);
        b->setGeometry(twips::toPixelsRounded(
            viewRow_.left() + column * width, viewRow_.top() + line * (height + kLineGap), width, height));
    }
}

// Compares trimmed names without regard to case, against button 0, the other slots and the
// fixtures' layer names. Slot own is left out, so a view may change just the case of its name. A
// blank name is reported as free, so callers test for empty input themselves.
bool frmTop::viewNameTaken(const QString &name, int own) const
{
    const QString wanted = name.trimmed();
    const auto same = [&](const QString &other) {
        return !other.trimmed().isEmpty() && other.trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
    };
    if (same(cmdLayers[0]->text()))
        return true;
    const DeskState &d = desk();
    for (int slot = 1; slot <= d.fixtureSlotName.upper(); ++slot)
        if (slot != own && same(d.fixtureSlotName[slot]))
            return true;
    for (int f = 1; f <= d.fixtureCount && f <= d.fixtureLayer.upper(); ++f)
        if (same(d.fixtureLayer[f]))
            return true;
    return false;
}

// Turns the other view keys off before lighting the one asked for. A note outside the view key
// range leaves them all dark.
void frmTop::lightViewKeys(int note)
{
    for (int key = kFirstViewKey; key < kFirstViewKey + kViewKeys; ++key)
        if (key != note)
            MIDIEngine::sendWingNoteOff(0, key, 0);
    if (note >= kFirstViewKey && note < kFirstViewKey + kViewKeys)
        MIDIEngine::sendWingNoteOn(0, note, 127);
}

// Refreshes the captions first because the match below is made on them. An empty name leaves the
// whole row unlit.
void frmTop::changeButtonColors(const QString &name)
{
    refreshViewButtons();
    for (size_t i = 0; i < cmdLayers.size(); ++i)
        setViewButtonColour(static_cast<int>(i), kViewButtonColour);
    if (name.isEmpty())
        return;
    for (size_t i = 1; i < cmdLayers.size(); ++i) {
        if (cmdLayers[i]->text() == name)
            setViewButtonColour(static_cast<int>(i), kShownViewColour);
    }
}

// Clicks the lit button again so that its view is applied afresh. It stops at the first one, since
// the click itself recolours the row.
void frmTop::refreshCurrentLayer()
{
    refreshViewButtons();
    for (size_t i = 0; i < cmdLayers.size(); ++i) {
        if (viewButtonColour(static_cast<int>(i)) != kViewButtonColour) {
            cmdLayers_Click(static_cast<int>(i));
            return;
        }
    }
}

void frmTop::cmdLayers_Click(int index)
{
    refreshViewButtons();
    if (index < 0 || index >= static_cast<int>(cmdLayers.size()))
        return;
    const QString caption = cmdLayers[static_cast<size_t>(index)]->text();
    // An unnamed slot has no view to show, so the current view and its lights stay as they are.
    if (index > 0 && caption.isEmpty())
        return;
    fixture::instance().changeFixtureLayer(caption);
    // Must run before the button's own lighting below, because it sets the whole row back to the
    // unlit colour.
    changeButtonColors(caption);
    // Lit by its own click, "View 1" too, which no name lights.
    setViewButtonColour(index, kShownViewColour);
    currentView_ = index;
    lightViewKeys(kFirstViewKey + index);
}

void frmTop::cmdLayers_MouseUp(int index, Qt::MouseButton button)
{
    // Any mouse button selects the view first, so the matrix check below looks at the view just
    // clicked.
    cmdLayers_Click(index);
    if (button != Qt::RightButton || index < 0 || index >= kViewButtons)
        return;
    // Stored before the menu opens: popup() returns at once, and the rename and delete actions
    // read the slot later.
    menuView_ = index;
    if (isMatrixView()) {
        showMessage(QStringLiteral("Cannot Delete or Edit Matrix Layers"));
        return;
    }
    const QPushButton *b = cmdLayers[size_t(index)];
    ClkLayerMenu->popup(b->mapToGlobal(QPoint(0, b->height())));
}

// The menu is a child of this window, which deletes it along with its actions.
void frmTop::buildViewMenu()
{
    ClkLayerMenu = new QMenu(QStringLiteral("View Menu"), this);
    ClkLayerMenu->setObjectName(QStringLiteral("ClkLayerMenu"));
    clkAddLayer = ClkLayerMenu->addAction(QStringLiteral("Add View"), this, &frmTop::clkAddLayer_Click);
    clkAddLayer->setObjectName(QStringLiteral("clkAddLayer"));
    clkRenameLayer
        = ClkLayerMenu->addAction(QStringLiteral("Rename View"), this, &frmTop::clkRenameLayer_Click);
    clkRenameLayer->setObjectName(QStringLiteral("clkRenameLayer"));
    clkDeleterLayer
        = ClkLayerMenu->addAction(QStringLiteral("Delete View"), this, &frmTop::clkDeleterLayer_Click);
    clkDeleterLayer->setObjectName(QStringLiteral("clkDeleterLayer"));
}

// Tells whether the current layer name is also a fixture's layer name; the match is exact, case
// included.
bool frmTop::isMatrixView() const
{
    const DeskState &d = desk();
    const QString shown = fixture::instance().currentFixtureLayer;
    for (int f = 1; f <= d.fixtureCount && f <= d.fixtureLayer.upper(); ++f) {
        if (d.fixtureLayer[f] == shown)
            return true;
    }
    return false;
}

void frmTop::clkAddLayer_Click()
{
    DeskState &d = desk();
    // Bounded by both the buttons and the name table; slot 0 is not a candidate because the search
    // starts at 1.
    const int last = std::min(kViewButtons - 1, d.fixtureSlotName.upper());
    int slot = 1;
    while (slot <= last && !std::as_const(d).fixtureSlotName[slot].trimmed().isEmpty())
        ++slot;
    // The row has a button for twenty views; a twenty-first would have none.
    if (slot > last) {
        showMessage(QStringLiteral("All %1 views are in use; delete one to add another.").arg(last));
        return;
    }
    // "View " and the slot's view number, or the next number no view has: a view renamed
    // to "View 4" keeps its name for itself.
    int number = slot + 1;
    // Slot 3 starts at "View 4"; if that name is taken, "View 5" is tried next.
    while (viewNameTaken(QStringLiteral("View ") + QString::number(number), slot))
        ++number;
    const QString name = QStringLiteral("View ") + QString::number(number);
    // The name goes into the slot before the click below, which rewrites the captions from the
    // slots and ignores an unnamed button.
    d.fixtureSlotName[slot] = name;
    cmdLayers[size_t(slot)]->setText(name);
    cmdLayers[size_t(slot)]->show();
    d.showChanged = true;
    cmdLayers_Click(slot);
}

void frmTop::clkRenameLayer_Click()
{
    const int m = menuView_;
    if (m == 0) {
        showMessage(QStringLiteral("Cannot Rename View 1"));
        return;
    }
    DeskState &d = desk();
    if (m <= d.fixtureSlotName.upper()) {
        const QString old = std::as_const(d).fixtureSlotName[m];
        // A cancelled dialog becomes an empty answer, which both branches below treat as no
        // change.
        const QString answer = dialogs()
                                   .inputBox(QStringLiteral("Please Enter New Name"),
                                       QStringLiteral("Rename View"), old, false)
                                   .value_or(QString());
        if (answer != old && !answer.isEmpty() && viewNameTaken(answer, m)) {
            showMessage(QStringLiteral("A view named \"%1\" exists already: a view needs a name of its own.")
                            .arg(answer.trimmed()));
        } else if (answer != old && !answer.isEmpty()) {
            d.fixtureSlotName[m] = answer;
            cmdLayers[size_t(m)]->setText(answer);
            // Fixtures refer to their view by name, so those holding the old name must be moved to
            // the new one or they would lose their view.
            for (int f = 1; f <= d.fixtureCount && f <= d.fixtureView.upper(); ++f) {
                if (std::as_const(d).fixtureView[f] == old)
                    d.fixtureView[f] = answer;
            }
            d.showChanged = true;
        }
    }
    cmdLayers_Click(m);
}

// Moves the view's fixtures to "View 1", then closes the gap in the slots. View 1 itself is not
// deleted; the click at the end just shows it.
void frmTop::clkDeleterLayer_Click()
{
    const int m = menuView_;
    DeskState &d = desk();
    if (m > 0 && m <= d.fixtureSlotName.upper()) {
        // Copied before the slot is overwritten, since the fixtures are matched against this name.
        const QString gone = std::as_const(d).fixtureSlotName[m];
        for (int f = 1; f <= d.fixtureCount && f <= d.fixtureView.upper(); ++f) {
            if (std::as_const(d).fixtureView[f] == gone)
                d.fixtureView[f] = QStringLiteral("View 1");
        }
        d.fixtureSlotName[m] = QString();
        const int last = std::min(kViewButtons, d.fixtureSlotName.upper());
        // Later names move down one slot: deleting slot 2 of A, B, C leaves A, C and an empty
        // third slot. Fixtures of the moved views need no change because they hold names, not slot
        // numbers.
        for (int slot = m; slot < last; ++slot)
            d.fixtureSlotName[slot] = std::as_const(d).fixtureSlotName[slot + 1];
        if (last >= m)
            d.fixtureSlotName[last] = QString();
        d.showChanged = true;
        // The row is built again from the names.
        cmdProgramingMode_Click();
    }
    cmdLayers_Click(0);
}

} // namespace quill
