/*
 * Runs the dialog that saves the current look as a palette preset. The constructor builds the
 * fixed controls once; each opening then goes through Form_Load, which collects the channel names
 * of the loaded profiles, lays out one box per name and fills in the default texts. Pressing the
 * create button turns the ticked boxes into a type list, checks everything that could spoil a
 * file, and hands the writing to a clsPalettePreset. unloadDialog undoes the load, and loaded_
 * tells the two states apart. The opener's fields must be set before showDialog, because loading
 * reads them.
 */
#include "palettes/frmAddPreset.h"

#include "core/DeskSelection.h"
#include "core/DeskState.h"
#include "core/RecordCodec.h"
#include "core/miscGlobalFunctions.h"
#include "palettes/model/PresetFile.h"
#include "palettes/model/clsPalettePreset.h"
#include "platform/DeskMonitors.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "show/Formontop.h"
#include "show/WindowRegistry.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <exception>

namespace quill {
namespace {

// Positions and sizes are given in twips, and each of the four numbers is cut to whole pixels on
// its own.
void place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(twips::toPixelsTruncated(left), twips::toPixelsTruncated(top),
        twips::toPixelsTruncated(width), twips::toPixelsTruncated(height));
}

// The check boxes' template: where the first column starts and how big a box is.
constexpr int kBoxLeft = 165;
constexpr int kBoxWidth = 1590;
constexpr int kBoxHeight = 345;
// Five twips more than a box is high, so boxes in a column do not overlap.
constexpr int kBoxPitch = 350;
constexpr int kColumnGap = 400;
// A column holds the boxes whose tops stay within the loading height less this.
constexpr int kBelowBoxes = 2800;
// Profiles name at most this many channels for the boxes (the 37th slot is left out).
constexpr int kListedChannels = 36;
// Height of the strip at the top that holds the boxes; the long label starts right below it, at
// 2520.
constexpr int kBoxAreaHeight = 2520;

const QString kCreateFailed = QStringLiteral("Error in cmdCreatePreset: ");
const QString kNoName = QStringLiteral("Please enter a name for the preset.");
const QString kNothingTicked
    = QStringLiteral("Please tick the channel types to record in the preset. Nothing was saved.");
const QString kNoChannelOfTypes = QStringLiteral(
    "No patched fixture has a channel of the ticked types, so the preset would hold nothing. Nothing was "
    "saved.");
const QString kTooManyFixtures = QStringLiteral(
    "The preset is for %1 fixtures, more than its file can list. Please save it for fewer fixtures, or as "
    "two presets. Nothing was saved.");
const QString kReplaceQuestion
    = QStringLiteral("A preset named \"%1\" already exists on this page. Replace it with the current look?");

// Red sits in the lowest byte, then green, then blue: 255 is pure red and 65280 (255 * 256) pure
// green.
QColor colourOf(int32_t number)
{
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

} // namespace

frmAddPreset &frmAddPreset::instance()
{
    return singletonWindow<frmAddPreset>();
}

// Looks at the window slot, not at loaded_, so a closed dialog whose object still exists counts as
// loaded here.
bool frmAddPreset::isLoaded()
{
    return !windowSlot<frmAddPreset>().isNull();
}

frmAddPreset::frmAddPreset()
{
    setObjectName(QStringLiteral("frmAddPreset"));
    setWindowTitle(QStringLiteral("Create Preset From Current Look."));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    channelArea = new QScrollArea(this);
    channelArea->setObjectName(QStringLiteral("channelArea"));
    channelArea->setFrameShape(QFrame::NoFrame);
    // Boxes wrap into a new column before they run out of height, so scrolling is needed sideways
    // only.
    channelArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    channelBoxes_ = new QWidget;
    channelBoxes_->setObjectName(QStringLiteral("channelBoxes"));
    channelArea->setWidget(channelBoxes_);

    // Takes index 0 of chkPreset and stays hidden. The loops over the boxes start at 1 to pass it
    // by, and unloadDialog relies on it being there.
    auto *templateBox = new QCheckBox(QStringLiteral("Color Channel"), channelBoxes_);
    templateBox->setObjectName(QStringLiteral("chkPreset"));
    place(templateBox, kBoxLeft, 0, kBoxWidth, kBoxHeight);
    templateBox->hide();
    chkPreset.push_back(templateBox);

    lblEnterPresetName.push_back(new QLabel(
        QStringLiteral(
            "  Please Enter Preset Name Below and Press Create Preset. All Checked Channel type values "
            "will be Recorded in preset."),
        this));
    lblEnterPresetName[0]->setObjectName(QStringLiteral("lblEnterPresetName"));
    lblPresetFilename = new QLabel(QStringLiteral("Preset Filename"), this);
    lblPresetFilename->setObjectName(QStringLiteral("lblPresetFilename"));
    txtPresetName = new QLineEdit(QStringLiteral("Enter preset name here"), this);
    txtPresetName->setObjectName(QStringLiteral("txtPresetName"));
    // Lets eventFilter see the clicks and keys that reach the name box.
    txtPresetName->installEventFilter(this);
    lblRepresentationType = new QLabel(QStringLiteral("Preset Visual Representation Type"), this);
    lblRepresentationType->setObjectName(QStringLiteral("lblRepresentationType"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    txtDisplayRepresentation = new QLineEdit(this);
    txtDisplayRepresentation->setObjectName(QStringLiteral("txtDisplayRepresentation"));
    // Both buttons have the dialog as parent, which makes them exclusive: checking one unchecks
    // the other.
    optSelectionMode.push_back(
        new QRadioButton(QStringLiteral("Save Data for Only Selected Fixtures"), this));
    optSelectionMode.push_back(new QRadioButton(QStringLiteral("Save Data for All Fixtures"), this));
    for (QRadioButton *o : optSelectionMode)
        o->setObjectName(QStringLiteral("optSelectionMode"));
    cmdCreatePreset = new QPushButton(QStringLiteral("Create Preset"), this);
    cmdCreatePreset->setObjectName(QStringLiteral("cmdCreatePreset"));
    const QString blanks(12, u' ');
    lblInstructions = new QLabel(
        QStringLiteral("1. Select the Fixtures you would like to create a preset for.") + blanks
            + QStringLiteral("2. Set the values for this preset from the Fader tab in the Pallettes Window.")
            + blanks
            + QStringLiteral(
                "3. Check the channels to save and name the preset. Press the create preset button."),
        this);
    lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
    lblInstructions->setWordWrap(true);

    lblEnterPresetName[0]->setWordWrap(true);
    place(lblPresetFilename, 165, 2960, 3600, 240);
    place(txtPresetName, 165, 3200, 3600, 315);
    place(lblRepresentationType, 3900, 2960, 3300, 240);
    place(List1, 3900, 3200, 1300, 780);
    place(txtDisplayRepresentation, 5300, 3200, 1700, 315);
    place(optSelectionMode[0], 165, 3560, 3600, 255);
    place(optSelectionMode[1], 165, 3820, 3600, 255);
    place(cmdCreatePreset, 7200, 3200, 1900, 600);
    place(lblInstructions, 165, 4120, 8520, 780);
    // Has to come after the controls are made, since it places channelArea and the long label.
    setDialogWidth(kWidthTwips);

    connect(cmdCreatePreset, &QPushButton::clicked, this, &frmAddPreset::cmdCreatePreset_Click);
    // itemClicked also fires for the entry that is already current, so the operator can pick
    // "color" again to choose another colour.
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
}

frmAddPreset::~frmAddPreset() = default;

// The pointer is kept but not owned, so the engine must outlive its use here. Null is allowed and
// makes cmdCreatePreset_Click use an engine of its own.
void frmAddPreset::setPaletteEngine(clsPalettePreset *engine)
{
    engine_ = engine;
}

void frmAddPreset::setPageOpener(std::function<void(const QString &category)> opener)
{
    pageOpener_ = std::move(opener);
}

void frmAddPreset::setDialogWidth(int widthTwips)
{
    widthTwips_ = widthTwips;
    // A dialog wider than the screen keeps the screen's width; its boxes then scroll.
    int shownTwips = widthTwips;
    // Leaves 300 twips of the work area free beside the dialog. widthTwips_ keeps the width asked
    // for, not the one shown.
    shownTwips = std::min(shownTwips, twips::fromPixels(primaryWorkArea().width()) - 300);
    setFixedSize(twips::toPixelsTruncated(shownTwips), twips::toPixelsTruncated(kHeightTwips));
    place(channelArea, 0, 0, shownTwips, kBoxAreaHeight);
    // The long label is 1,000 twips narrower than the dialog, and stays inside what shows.
    place(lblEnterPresetName[0], 165, 2520, std::min(widthTwips - 1000, shownTwips - 330), 420);
}

void frmAddPreset::openAddPreset(
    const QString &category, bool panAndTilt, const QString &family, int32_t presetCount, int32_t topTwips)
{
    // Unloading first makes showDialog load again, so boxes and ticks come from the present
    // profiles and fields. Unloading an open dialog also clears resavedPreset, so a caller that
    // needs it sets it after this call.
    unloadDialog();
    panAndTiltMode = panAndTilt;
    otherMode = family;
    pagePresetCount = presetCount;
    myPalleteToSave = category;
    showDialog();
    // Must follow showDialog, as Form_Load puts the window back at its stored place. Only the top
    // edge is replaced; the stored left edge stays.
    if (topTwips >= 0)
        move(x(), twips::toPixelsTruncated(topTwips));
    Formontop::setFormOnTop(this, Formontop::kTopmost);
}

void frmAddPreset::showDialog()
{
    // A dialog that is already loaded is merely shown, with its ticks and texts untouched.
    if (!loaded_)
        Form_Load();
    show();
}

void frmAddPreset::Form_Load()
{
    DeskState &d = desk();
    // The distinct channel names of the loaded profiles, as first spelled: a name that
    // differs from an earlier one only in letter case gets no box of its own.
    channelTypeNames_.clear();
    for (int slot = 1; slot <= d.profileSlotCount(); ++slot) {
        const FixtureProfilePtr &profile = d.fixtureProfiles[size_t(slot)];
        if (!profile)
            continue;
        for (int c = 1; c <= kListedChannels; ++c) {
            const QString name = profile->Channel_prop(c);
            // With "Pan" in one profile and "PAN" in a later one there is a single box, "Pan". The
            // channel lookup ignores letter case too, so that box still records the fixtures of
            // both profiles.
            if (name.isEmpty() || channelTypeNames_.contains(name, Qt::CaseInsensitive))
                continue;
            channelTypeNames_.push_back(name);
        }
    }
    layOutChannelBoxes();

    List1->clear();
    List1->addItems({QStringLiteral("color"), QStringLiteral("bitmap"), QStringLiteral("text")});
    txtDisplayRepresentation->setReadOnly(false);
    // Drops the colours an earlier colour pick left behind, which would hide the default text.
    txtDisplayRepresentation->setPalette(QPalette());
    optSelectionMode[0]->setChecked(true);
    lastColour_ = 0;

    miscGlobalFunctions::saveRestoreFormPosition(this, QStringLiteral("GET"));
    const QString defaultName = QStringLiteral("Preset ") + QString::number(pagePresetCount);
    txtPresetName->setText(defaultName);
    txtDisplayRepresentation->setText(defaultName);
    // Set last, once boxes and texts are complete; from here on showDialog no longer loads and
    // unloadDialog has something to drop.
    loaded_ = true;
}

// Fills columns from top to bottom. The limit is 4950 - 2800 = 2150, so tops run 350, 700 and so
// on to 2100, six boxes; the seventh would be at 2450 and starts the next column, 1590 + 400 =
// 1990 further right.
void frmAddPreset::layOutChannelBoxes()
{
    const int columnEnd = kHeightTwips - kBelowBoxes;
    int top = 0;
    int left = kBoxLeft;
    int right = kBoxLeft + kBoxWidth;
    for (const QString &name : channelTypeNames_) {
        top += kBoxPitch;
        if (top > columnEnd) {
            top = kBoxPitch;
            left += kBoxWidth + kColumnGap;
        }
        auto *box = new QCheckBox(name, channelBoxes_);
        box->setObjectName(QStringLiteral("chkPreset"));
        place(box, left, top, kBoxWidth, kBoxHeight);
        box->setChecked(preTicked(name));
        box->show();
        chkPreset.push_back(box);
        right = left + kBoxWidth;
    }
    channelBoxes_->resize(
        twips::toPixelsTruncated(right + kBoxLeft), twips::toPixelsTruncated(kBoxAreaHeight - 20));
    // Five columns end at 165 + 4 * 1990 + 1590 = 9715 and still fit the designed 9720; a sixth
    // ends at 11705 and widens the dialog. With fewer names the next load brings it back to the
    // designed width.
    setDialogWidth(std::max(kWidthTwips, right));
}

// Letter case counts here, unlike in the channel lookup. The pan and tilt names must match whole,
// while a family matches by beginning: "color" ticks "color2" but not "Color2". The two tests are
// independent, so one opening can tick by both.
bool frmAddPreset::preTicked(const QString &caption) const
{
    if (panAndTiltMode) {
        for (const char *t : {"pan", "tilt", "panfine", "tiltfine"})
            if (caption == QLatin1String(t))
                return true;
    }
    struct Family {
        const char *mode;
        std::vector<const char *> beginnings;
    };
    static const Family families[] = {
        {"color", {"color"}},
        {"gobo", {"gobo"}},
        {"beam", {"effect", "focus", "prism", "dimmer"}},
        {"shutter", {"shutter"}},
        {"rotation", {"rotating"}},
    };
    for (const Family &f : families) {
        if (otherMode != QLatin1String(f.mode))
            continue;
        for (const char *b : f.beginnings)
            if (caption.startsWith(QLatin1String(b)))
                return true;
    }
    return false;
}

void frmAddPreset::unloadDialog()
{
    // Nothing was loaded, so there is no place to store and no box to delete. This makes a
    // repeated call harmless, such as the one openAddPreset starts with.
    if (!loaded_) {
        hide();
        return;
    }
    miscGlobalFunctions::saveRestoreFormPosition(this, QStringLiteral("SET"));
    hide();
    // The template at index 0 keeps the size at 1 or more, so size() - 1 cannot wrap around. The
    // resize below then drops the pointers to the deleted boxes.
    for (size_t i = chkPreset.size() - 1; i >= 1; --i)
        delete chkPreset[i];
    chkPreset.resize(1);
    channelTypeNames_.clear();
    resavedPreset.clear();
    loaded_ = false;
}

void frmAddPreset::closeEvent(QCloseEvent *event)
{
    unloadDialog();
    event->accept();
}

// Both events go on to the name box afterwards. The text is copied on key release because the box
// has taken in the typed character by then.
bool frmAddPreset::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtPresetName) {
        // A click starts a new name; each key typed makes the name the text representation.
        if (event->type() == QEvent::MouseButtonPress)
            txtPresetName->clear();
        else if (event->type() == QEvent::KeyRelease)
            txtDisplayRepresentation->setText(txtPresetName->text());
    }
    return QWidget::eventFilter(watched, event);
}

// Only ever ticks: a type without a box changes nothing, and a box already ticked stays so.
void frmAddPreset::checkPresetChkIfFound(const QString &channelType)
{
    const QString wanted = trimBlanks(channelType);
    for (size_t i = 1; i < chkPreset.size(); ++i) {
        if (trimBlanks(chkPreset[i]->text()) == wanted) {
            chkPreset[i]->setChecked(true);
            return;
        }
    }
}

void frmAddPreset::enableChannel(const QString &theChannelName)
{
    for (size_t i = 1; i < chkPreset.size(); ++i)
        if (chkPreset[i]->text() == theChannelName)
            chkPreset[i]->setChecked(true);
}

void frmAddPreset::List1_Click()
{
    const QListWidgetItem *item = List1->currentItem();
    if (!item)
        return;
    const QString kind = item->text();
    if (kind == QLatin1String("color")) {
        // A cancelled colour dialog leaves the representation as it was.
        const std::optional<int32_t> colour = dialogs().chooseColor(lastColour_);
        // The colour is kept as its decimal number in the text, which the preset stores as its
        // visual. Background and text get the same colour, so the box looks like a plain swatch,
        // and read-only keeps the number from being edited.
        if (colour) {
            lastColour_ = *colour;
            txtDisplayRepresentation->setText(QString::number(*colour));
            QPalette pal = txtDisplayRepresentation->palette();
            pal.setColor(QPalette::Base, colourOf(*colour));
            pal.setColor(QPalette::Text, colourOf(*colour));
            txtDisplayRepresentation->setPalette(pal);
            txtDisplayRepresentation->setReadOnly(true);
        }
    } else if (kind == QLatin1String("bitmap")) {
        FileDialogRequest request;
        request.title = QStringLiteral("Set Bitmap");
        request.filter = QStringLiteral("Pictures|*.bmp;*.ico|All Files|*.*");
        request.defaultExtension = QStringLiteral("bmp");
        request.folder = QDir(programFolder()).filePath(QStringLiteral("Images"));
        // The same for the file dialog: cancelled, the representation stays.
        const std::optional<QString> file = dialogs().openFile(request);
        // Only the file name is kept, without its folder. Backslashes are turned first so that the
        // last part is found whichever separator the dialog returned.
        if (file)
            txtDisplayRepresentation->setText(QFileInfo(QString(*file).replace(u'\\', u'/')).fileName());
    } else if (kind == QLatin1String("text")) {
        txtDisplayRepresentation->clear();
        QPalette pal = txtDisplayRepresentation->palette();
        pal.setColor(QPalette::Base, Qt::white);
        txtDisplayRepresentation->setPalette(pal);
    }
    txtDisplayRepresentation->show();
}

// Each check that fails returns with the dialog still open and its ticks and texts kept, so the
// operator can correct the entry and press again. The checks come before the write so that a
// refusal leaves an existing file alone.
void frmAddPreset::cmdCreatePreset_Click()
{
    QStringList types;
    for (size_t i = 1; i < chkPreset.size(); ++i)
        if (chkPreset[i]->isChecked())
            types.push_back(chkPreset[i]->text());
    const bool allFixtures = optSelectionMode[1]->isChecked();
    // The name becomes the file's: characters a file name cannot hold are replaced, and a
    // blank name (a file called ".USF") is refused.
    QString name = txtPresetName->text();
    name = miscGlobalFunctions::makeSafeFileName(name);
    if (name.isEmpty()) {
        showMessage(kNoName);
        return;
    }
    // Declared outside the branch because engine may point to it until the end of the function.
    clsPalettePreset ownEngine;
    clsPalettePreset *engine = engine_;
    if (!engine) {
        ownEngine.currentTypeName = trimBlanks(myPalleteToSave);
        engine = &ownEngine;
    }
    const clsPalettePreset::SelectionTest isSelected
        = [](int32_t n) { return deskSelection().isSelected(n); };
    // An empty preset would be a file of no bytes in place of one of the same name, which
    // its page then drops: the operator's preset would be gone.
    if (types.isEmpty()) {
        showMessage(kNothingTicked);
        return;
    }
    if (!clsPalettePreset::currentLookRecordsAnything(types)) {
        showMessage(kNoChannelOfTypes);
        return;
    }
    // A list cut to fit would leave fixtures out of the preset's page.
    const QString fixtures = clsPalettePreset::currentLookFixtureList(allFixtures, isSelected);
    if (!presetfile::fixtureListFits(fixtures)) {
        // Every number in the list is followed by a comma, so the commas count the fixtures: " 3,
        // 4," gives 2.
        showMessage(kTooManyFixtures.arg(fixtures.count(QLatin1Char(','))));
        return;
    }
    const QString existing = engine->presetFilePath(name);
    // The conditions run from left to right, so the question appears only for a file that exists
    // and is not the preset being re-saved. Any answer but Yes, a dismissed box included, ends the
    // save.
    if (!existing.isEmpty() && QFileInfo(existing).isFile() && name != resavedPreset
        && dialogs().messageBox(kReplaceQuestion.arg(name), MsgButtons::YesNo, {}, MsgIcon::Question)
            != DialogAnswer::Yes)
        return;
    try {
        // Goes in as the bare name and comes back as the full path of the file.
        QString path = name;
        QString error;
        if (!engine->makeCustomPresetFile(
                path, txtDisplayRepresentation->text(), types, allFixtures, isSelected, &error)) {
            showMessage(kCreateFailed + error);
            return;
        }
    } catch (const std::exception &e) {
        showMessage(kCreateFailed + QString::fromLocal8Bit(e.what()));
        return;
    }
    static const QStringList pages = {QStringLiteral("position"), QStringLiteral("color"),
        QStringLiteral("gobo"), QStringLiteral("beam"), QStringLiteral("rotation"), QStringLiteral("shutter"),
        QStringLiteral("function")};
    // Lower case matches the list above, so "Color" opens "color". A category outside the list,
    // such as "User", is saved without opening a page. The page is opened after the write, when
    // the new file is already in place.
    const QString page = trimBlanks(myPalleteToSave).toLower();
    if (pages.contains(page) && pageOpener_)
        pageOpener_(page);
    unloadDialog();
}

} // namespace quill
