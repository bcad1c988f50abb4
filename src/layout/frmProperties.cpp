/*
 * Builds a pop-up of clickable cells from the value ranges of one profile channel and sends the
 * picked range to a palette fader. openFor stores the channel and fader numbers, drops the old
 * cells, reads the profile again and shows the window; imgProperty_Click then applies the pick and
 * closes it. A single window is shared and reused, so the stored numbers and cells last until the
 * next openFor. cells_ and placeTwips_ run in parallel by cell index, entry 0 being unused in
 * both.
 */
#include "layout/frmProperties.h"

#include "effects/shapes/ShapeGeneratorWin.h"

#include "core/BasicNumbers.h"
#include "core/ChannelClaims.h"
#include "core/DeskState.h"
#include "core/Notices.h"
#include "core/PathHelper.h"
#include "engine/frmPlayBackManager.h"
#include "layout/Wheel.h"
#include "palettes/PaletteFadersPage.h"
#include "palettes/frmPalettes.h"
#include "platform/VbColour.h"
#include "platform/model/DialogService.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "show/WindowRegistry.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPixmap>
#include <QPointer>
#include <algorithm>
#include <stdexcept>
#include <utility>

namespace quill {
namespace {

// All in twips. Left edges step by 720 + 150 = 870; the first row starts at 135, later rows at
// 200, each 1050 below the one before.
constexpr int kCellTwips = 720;
constexpr int kFirstLeft = 135;
constexpr int kFirstTop = 195;
constexpr int kColumnGap = 150;
constexpr int kRowPitch = 1050;
constexpr int kRowLeft = 200;

// The QPointer turns null when the window is deleted, so instance() then builds a new one rather
// than returning a dangling pointer.
QPointer<frmProperties> &theWindow()
{
    static QPointer<frmProperties> window;
    return window;
}

QString imagePath(const QString &file)
{
    return paths::resolve(paths::inProgramFolder(QStringLiteral("images\\") + file));
}

// The palette's edit marker is put back however the pick ends.
struct RefreshMarker {
    explicit RefreshMarker(int32_t fader) { frmPalettes::instance().refreshTimerActive = fader; }
    ~RefreshMarker() { frmPalettes::instance().refreshTimerActive = 0; }
};

} // namespace

frmProperties &frmProperties::instance()
{
    QPointer<frmProperties> &w = theWindow();
    if (!w) {
        w = new frmProperties();
        registerWindow(w);
    }
    return *w;
}

frmProperties *frmProperties::loaded()
{
    frmProperties *w = theWindow();
    return w && w->isVisible() ? w : nullptr;
}

frmProperties::frmProperties()
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmProperties"));
    setWindowTitle(QStringLiteral("Properties"));
    setColours(this, 0x404040, 0xFFFFFF);
    resize(twips::toPixelsRounded(kDesignWidthTwips), twips::toPixelsRounded(kDesignHeightTwips));
    // myRealChannelNumber is still 0 here, so loadControls returns at once and fitHeight gives the
    // empty height; cells first appear through openFor.
    try {
        loadControls();
        fitHeight();
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("error loading Properties: ") + QString::fromUtf8(e.what()));
    }
}

void frmProperties::unLoadControls()
{
    // Counts down and stops before entry 0: with four entries it frees 3, 2 and 1. The vectors
    // hold plain pointers, so without the deletes the old widgets would stay in the window until
    // it is destroyed.
    for (size_t i = cells_.size(); i-- > 1;) {
        delete cells_[i].highlight;
        delete cells_[i].label;
        delete cells_[i].picture;
    }
    cells_.resize(1);
    placeTwips_.resize(1);
}

void frmProperties::loadControls()
{
    DeskState &d = desk();
    const int32_t slot = d.currentFixtureProfileSlot;
    // Slots and channels count from 1: a new picker, or one whose last load failed, builds
    // nothing.
    if (slot > d.profileSlotCount() || slot < 1 || myRealChannelNumber < 1)
        return;
    try {
        const ClsFixture &profile = d.profile(slot);
        for (int i = 1; i <= ClsFixture::kRanges; ++i) {
            // The ranges of channel c sit one slot up in the range tables.
            const int c = myRealChannelNumber + 1;
            // c is the same on every pass, so a channel number of 31 or more leaves the picker
            // without cells.
            if (c >= 32)
                continue;
            const QString name = profile.properties(i, c);
            // The first blank name ends the ranges: names in 1 to 3 and a blank 4 give three range
            // cells and the FX cell as cell 4.
            if (name.trimmed().isEmpty()) {
                buildCell(i, kFxCreator, kFxCreator);
                break;
            }
            buildCell(i, name,
                QString::number(profile.from(i, c)) + QLatin1Char(',') + QString::number(profile.too(i, c)));
        }
    } catch (const std::exception &e) {
        showMessage(
            QString::fromUtf8(e.what()) + QStringLiteral(" Problem With Fixture Profile, please Check"));
        // With the number at 0, another loadControls stops at its first check until openFor sets a
        // new channel. Cells built before the failure stay.
        myRealChannelNumber = 0;
    }
}

// Cells are built in rising order, since placeCell starts from the place of the cell before. The
// pointers of a cell already at this index are overwritten without being freed, so unLoadControls
// has to run before a rebuild.
void frmProperties::buildCell(int index, const QString &caption, const QString &tag)
{
    Cell cell;
    cell.tag = tag;
    cell.highlight = new QFrame(this);
    cell.highlight->setFrameShape(QFrame::NoFrame);
    cell.highlight->setStyleSheet(QStringLiteral("border: 2px solid rgb(255, 128, 0); border-radius: 6px;"));
    cell.picture = new WheelLabel(this);
    cell.picture->setObjectName(QStringLiteral("Image1_%1").arg(index));
    cell.picture->setScaledContents(true);
    cell.picture->setCursor(Qt::PointingHandCursor);
    cell.picture->hide();
    cell.label = new WheelLabel(caption, this);
    cell.label->setObjectName(QStringLiteral("imgProperty_%1").arg(index));
    cell.label->setAlignment(Qt::AlignCenter);
    cell.label->setWordWrap(true);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    cell.label->setFont(font);
    cell.label->setCursor(Qt::PointingHandCursor);
    cell.label->setToolTip(caption);
    cell.picture->setToolTip(caption);
    setColours(cell.label, 0, 0xFFFFFF);
    // Label and picture share one place and only one of them is shown, so both lead to the same
    // click.
    connect(cell.label, &WheelLabel::clicked, this, [this, index] { imgProperty_Click(index); });
    connect(cell.picture, &WheelLabel::clicked, this, [this, index] { imgProperty_Click(index); });
    if (static_cast<int>(cells_.size()) <= index) {
        cells_.resize(static_cast<size_t>(index) + 1);
        placeTwips_.resize(static_cast<size_t>(index) + 1);
    }
    cells_[static_cast<size_t>(index)] = cell;
    captionChanged(index);
    placeCell(index);
    cell.label->show();
    cell.highlight->show();
    // Needed a second time: only now does the label have its real width for fitting the font, and
    // the show() above has brought back a label that a picture replaces.
    captionChanged(index);
}

void frmProperties::placeCell(int index)
{
    QPoint at(kFirstLeft, kFirstTop);
    if (index > 1) {
        const QPoint previous = placeTwips_[static_cast<size_t>(index) - 1];
        at = QPoint(previous.x() + kCellTwips + kColumnGap, previous.y());
        // At the design width of 7590 a cell may start no further right than 6540. The eighth
        // starts at 135 + 7 * 870 = 6225; the ninth would start at 7095 and goes to (200, 1245)
        // instead.
        if (at.x() > twips::fromPixels(width()) - 1050)
            at = QPoint(kRowLeft, previous.y() + kRowPitch);
    }
    placeTwips_[static_cast<size_t>(index)] = at;
    Cell &cell = cells_[static_cast<size_t>(index)];
    cell.label->setGeometry(twips::toPixelsRounded(at.x(), at.y(), kCellTwips, kCellTwips));
    cell.picture->setGeometry(cell.label->geometry());
    // The frame starts 50 twips outside the cell and lies behind it, so its border shows all round
    // the label or picture.
    cell.highlight->setGeometry(twips::toPixelsRounded(at.x() - 50, at.y() - 50, 825, 825));
    cell.highlight->lower();
}

void frmProperties::captionChanged(int index)
{
    Cell &cell = cells_[static_cast<size_t>(index)];
    const QString caption = cell.label->text();
    cell.kind = Wheel::classifyRangeText(caption);
    switch (cell.kind) {
    case 1: {
        // When the file does not exist the label stays visible with the caption, and the font
        // fitting below is skipped.
        const QString path = imagePath(caption);
        if (!QFileInfo(path).isFile())
            return;
        QPixmap picture;
        if (!picture.load(path)) {
            // The cell falls back to text. The second call from buildCell then classifies this
            // message, no longer the file name.
            cell.label->setText(QStringLiteral("Check Profile, Bad Image"));
            cell.kind = 2;
            cell.picture->clear();
            return;
        }
        cell.picture->hide();
        cell.picture->setPixmap(picture);
        cell.picture->show();
        cell.label->hide();
        break;
    }
    case 3: {
        const auto colour = static_cast<int32_t>(basic::val(caption));
        // Text and background get the same colour, which hides the number and leaves a plain
        // swatch.
        setColours(cell.label, colour, colour);
        cell.label->show();
        cell.picture->hide();
        break;
    }
    case 2:
        cell.label->show();
        cell.picture->hide();
        break;
    default:
        break;
    }
    // A name with a word longer than the cell is drawn smaller rather than cut.
    QFont font = cell.label->font();
    const auto longestWord = [&font, &caption] {
        int widest = 0;
        for (const QString &word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, QFontMetrics(font).horizontalAdvance(word));
        return widest;
    };
    // Words are measured one by one because the label wraps between them. The size is tested
    // before each step, so from 8.25 it can fall through 5.75 to 5.25, but no lower.
    while (font.pointSizeF() > 5.5 && longestWord() > cell.label->width() - 4)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    cell.label->setFont(font);
}

void frmProperties::fitHeight()
{
    // One row ends at 195 + 720 + 650 = 1565, so an empty picker is as tall as one with a single
    // row; two rows give 2615.
    int bottom = 1565;
    if (cellCount() > 0)
        bottom = placeTwips_.back().y() + kCellTwips + 650;
    resize(width(), twips::toPixelsRounded(bottom));
}

void frmProperties::openFor(
    int32_t channelIndexInProfile, int32_t faderIndex, const QString &caption, QPoint topLeftPixels)
{
    myRealChannelNumber = channelIndexInProfile;
    myChannelIndexNumber = faderIndex;
    move(topLeftPixels);
    setWindowTitle(caption);
    unLoadControls();
    loadControls();
    // Sized again for the cells of this channel, not those of the one it last showed.
    fitHeight();
    show();
    raise();
}

void frmProperties::imgProperty_Click(int index)
{
    if (index < 1 || index > cellCount())
        return;
    const QString tag = cells_[static_cast<size_t>(index)].tag;
    try {
        // Lives only inside the try block, so the marker is back at 0 before autoRecord runs or
        // the handler below closes the window.
        RefreshMarker marker(myChannelIndexNumber);
        if (tag == kFxCreator) {
            // The FX tool opened on the fader's channel type for a channel effect.
            const Wheel *wheel = myChannelIndexNumber > 0
                ? frmPalettes::instance().fadersPage->fader(myChannelIndexNumber)
                : nullptr;
            ShapeGeneratorWin &generator = ShapeGeneratorWin::instance();
            generator.show();
            generator.raise();
            generator.setFX(wheel ? wheel->channelName : QString());
            close();
            return;
        }
        frmPalettes &palette = frmPalettes::instance();
        DeskState &d = desk();
        auto &manager = frmPlayBackManager::instance();
        Wheel *fader = myChannelIndexNumber > 0 ? palette.fadersPage->fader(myChannelIndexNumber) : nullptr;
        if (fader) {
            // A tag "0,127" gives 0 and 127; a part that is missing or no number reads as 0.
            const QStringList span = tag.split(QLatin1Char(','));
            const int32_t from = span.value(0).toInt();
            const int32_t too = span.value(1).toInt();
            int32_t channel = fader->myChannelNumber;
            // The bounds are tested first, so a claim is asked only for a channel number the desk
            // has.
            if (channel > 0 && channel <= d.channelCount && channelClaims().claim(d, channel)) {
                // The fader takes the new range before its value, the range's first number. Its
                // channel number is then read and claimed again, so that setByHand writes to the
                // channel the fader holds at that moment.
                fader->updateMinMax(from, too);
                fader->setMyValue(from);
                channel = fader->myChannelNumber;
                if (channelClaims().claim(d, channel)) {
                    channelClaims().setByHand(d, fader->myChannelNumber, from);
                    palette.wheelChange(myChannelIndexNumber);
                }
            }
            // Does not depend on the claim above: with the chaser flag set, each channel that has
            // the fader's attribute and belongs to the current playback is given the fader's
            // present value.
            if (manager.getChaserFlag(d.currentPlayback)) {
                for (int32_t c = 1; c <= d.channelCount; ++c) {
                    if (std::as_const(d).channelAttribute[c] == fader->channelName
                        && d.channelOwnerPlayback[c] == d.currentPlayback)
                        manager.adjustPlayBackValuesInRealTime(d.currentPlayback, c, fader->myValue());
                }
            }
        }
    } catch (const std::exception &) {
        // A pick that fails closes the picker without a word.
        close();
        return;
    }
    // The FX cell and a failed pick have returned before this; a range cell gets here even when
    // there was no fader to set.
    Main::instance().autoRecord();
    close();
}

} // namespace quill
