/*
 * Lets the operator edit the current step's command as separate boxes and joins them into one
 * comma-separated string again. Opening the window splits the string that the playback manager
 * returns: the type field selects a list entry, and the other three fields fill the boxes. List
 * position and stored type number differ after "None", so both directions go through typeOfEntry
 * and entryOfType. Choosing an entry relabels the boxes and prepares the request that the "..."
 * button hands to the file dialog. Nothing reaches the step until Save, which writes the string
 * back and closes the window.
 */
#include "cuelist/frmCommandViewer.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "desk/frmSequenceShortcuts.h"
#include "engine/frmPlayBackManager.h"
#include "platform/model/Twips.h"
#include "show/Formontop.h"
#include "show/WindowRegistry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <cmath>

namespace quill {
namespace {

// One line of the command list with the captions it gives to the two parameter boxes.
struct Entry {
    const char *name;
    const char *param1; // nullptr: the label stays as it is
    const char *param2;
};

// The position in this table is the index in the combo box. The entries before "None" stand at
// their own type number, the number clsEventEngine::readAndExecuteEventString tests, so reordering
// them would change what a saved step does. The effects after "None" store their position less
// one. The table, kNoneEntry and the limit in entryOfType have to change together.
constexpr std::array<Entry, frmCommandViewer::kEntryCount> kEntries {{
    {"Stop Sequence", "Not Aplicable", "Playback to Stop"},
    {"Start Sequence", "Not Aplicable", "Playback Number To Start"},
    {"Pause Sequence", "Not Aplicable", "Playback Number To Pause"},
    {"Load/Start Sequence", "Sequence FileName", "Playback To Execute On"},
    {"Go to Step", "Not Aplicable", "Step Number to GO To"},
    {"Start Schedule", "Schedule FileName", "Volume"},
    {"Load Media", "Load Media FileName", "Volume"},
    {"Start Media", "Not Aplicable", "Volume"},
    {"Load and Start Media", "Media FileName", "Volume"},
    {"None", nullptr, nullptr},
    {"Multi Color EQ", "Parameter 1", "Parameter 2"},
    {"Normal EQ", "Parameter 1", "Parameter 2"},
    {"Upside Down EQ", "Parameter 1", "Parameter 2"},
    {"Random Frequency", "Parameter 1", "Parameter 2"},
    {"Color Frequency", "Parameter 1", "Parameter 2"},
    {"Color Flash", "Parameter 1", "Parameter 2"},
    {"Random Color Flash", "Parameter 1", "Parameter 2"},
    {"Level Meter", "Parameter 1", "Parameter 2"},
}};

// Positions in kEntries, not stored types; the two agree here only because these entries stand
// before "None".
constexpr int kLoadStartSequence = 3;
constexpr int kStartSchedule = 5;
constexpr int kLoadMedia = 6;
constexpr int kLoadAndStartMedia = 8;

const QString kMediaFilter
    = QStringLiteral("(*.mp3,*.wav,*.avi,*.mid,*.mpg) Media files|*.mp3;*.mpg;*.avi;*.wav;*.mid|(*.wav) WAVE "
                     "files|*.wav|(*.mp3) MP3 Files|*.mp3|(*.*) All Files|*.*");

// The factor that turns the mouse's screen pixels into twips for a dialog placed at the
// mouse: not the 15 of the window geometry, but kept from the desk's layout, so the dialog
// opens up and to the left of the pointer.
constexpr int kMouseTwipsPerPixel = 12;

// Fields count from 1: type, parameter one, parameter two, notes.
QString field(const QString &text, int32_t n)
{
    return miscGlobalFunctions::getToken(text, n, QStringLiteral(","));
}

} // namespace

frmCommandViewer &frmCommandViewer::instance()
{
    return singletonWindow<frmCommandViewer>();
}

frmCommandViewer::frmCommandViewer()
{
    setObjectName(QStringLiteral("frmCommandViewer"));
    setWindowTitle(QStringLiteral("Command Builder"));
    // Closing destroys the window, and with it the dialog request and the unlisted type it
    // remembers.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Command"), this));
    cmboCommandType = new QComboBox(this);
    cmboCommandType->setObjectName(QStringLiteral("cmboCommandType"));
    // Shows while no entry is selected, as for a step whose stored type is not in the list.
    cmboCommandType->setPlaceholderText(QStringLiteral("Select Event Type"));
    layout->addWidget(cmboCommandType);

    lblParam1 = new QLabel(QStringLiteral("Parameter One"), this);
    lblParam1->setObjectName(QStringLiteral("lblParam1"));
    layout->addWidget(lblParam1);
    auto *paramOneRow = new QHBoxLayout();
    txtParamOne = new QLineEdit(this);
    txtParamOne->setObjectName(QStringLiteral("txtParamOne"));
    cmdOpenFile = new QPushButton(QStringLiteral("..."), this);
    cmdOpenFile->setObjectName(QStringLiteral("cmdOpenFile"));
    paramOneRow->addWidget(txtParamOne);
    paramOneRow->addWidget(cmdOpenFile);
    layout->addLayout(paramOneRow);

    lblParam2 = new QLabel(QStringLiteral("Parameter Two"), this);
    lblParam2->setObjectName(QStringLiteral("lblParam2"));
    layout->addWidget(lblParam2);
    txtParam2 = new QLineEdit(this);
    txtParam2->setObjectName(QStringLiteral("txtParam2"));
    layout->addWidget(txtParam2);

    layout->addWidget(new QLabel(QStringLiteral("Scene Notes"), this));
    txtNotes = new QPlainTextEdit(this);
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    layout->addWidget(txtNotes);

    cmdSave = new QPushButton(QStringLiteral("Save Settings"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    layout->addWidget(cmdSave);

    // The operator's choice in the list; a selection made by Load runs setupForm itself.
    connect(cmboCommandType, qOverload<int>(&QComboBox::activated), this,
        [this](int) { cmboCommandType_Click(); });
    connect(cmdOpenFile, &QPushButton::clicked, this, &frmCommandViewer::cmdOpenFile_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmCommandViewer::cmdSave_Click);

    // Comes last because it fills the list, labels and boxes created above.
    Form_Load();
}

frmCommandViewer &frmCommandViewer::openAt(QPoint screenPos)
{
    frmCommandViewer &w = instance();
    // At 15 twips to the pixel, a pointer at 1000 gives 12000 twips and puts the window at 800.
    w.move(twips::toPixelsTruncated(screenPos.x() * kMouseTwipsPerPixel),
        twips::toPixelsTruncated(screenPos.y() * kMouseTwipsPerPixel));
    // An editor already open reads the (possibly other) current step again.
    w.Form_Load();
    w.show();
    Formontop::setFormOnTop(&w, Formontop::kTopmost);
    return w;
}

// Skips the place "None" takes in the list: entry 8 gives type 8, entry 10 gives type 9 and entry
// 17 gives type 16. An index outside the list gives -1, as "None" does.
int frmCommandViewer::typeOfEntry(int entry)
{
    if (entry < 0 || entry >= kEntryCount || entry == kNoneEntry)
        return -1;
    return entry < kNoneEntry ? entry : entry - 1;
}

// The inverse of typeOfEntry: type 8 gives entry 8, type 9 gives entry 10 and type 16 gives entry
// 17. It never answers kNoneEntry, since no type number stands for "None".
int frmCommandViewer::entryOfType(int type)
{
    if (type < 0 || type > 16)
        return -1;
    return type < kNoneEntry ? type : type + 1;
}

void frmCommandViewer::setupForm()
{
    const int entry = cmboCommandType->currentIndex();
    if (entry < 0 || entry >= kEntryCount)
        return;
    const Entry &e = kEntries[size_t(entry)];
    if (e.param1)
        lblParam1->setText(QLatin1String(e.param1));
    if (e.param2)
        lblParam2->setText(QLatin1String(e.param2));
    // Entries without a case keep the dialog request as the previous choice left it.
    switch (entry) {
    case kLoadStartSequence:
        cdSearchFile.fileName = QStringLiteral("*.QSQ");
        cdSearchFile.filter = QStringLiteral("QSQ");
        break;
    case kStartSchedule:
        cdSearchFile.fileName = QStringLiteral("*.qsc");
        cdSearchFile.filter = QStringLiteral("qsc");
        break;
    case kLoadMedia:
    case kLoadAndStartMedia:
        cdSearchFile.filter = kMediaFilter;
        break;
    case kNoneEntry:
        // The notes box keeps its text, but Save stores an empty string for "None", so the notes
        // are not stored either.
        txtParamOne->clear();
        txtParam2->clear();
        break;
    default:
        break;
    }
}

void frmCommandViewer::cmboCommandType_Click()
{
    setupForm();
}

void frmCommandViewer::Form_Load()
{
    // Form_Load runs again on a window that is already built, so the old entries must go or the
    // list would double.
    cmboCommandType->clear();
    for (const Entry &e : kEntries)
        cmboCommandType->addItem(QLatin1String(e.name));
    // A type remembered from the step shown before must not be saved into this one.
    unlistedType_.clear();

    const QString text = frmPlayBackManager::instance().getSceneStringLong(desk().currentPlayback);
    const QString typeField = field(text, 1);
    int entry = kNoneEntry;
    // A step without a command shows "None": reading it as type 0 would offer "Stop
    // Sequence", and saving that at once would make the step stop its own playback.
    if (!typeField.trimmed().isEmpty()) {
        // Fractions round to the nearest whole type and halves to the even one: 2.5 reads as 2,
        // 3.5 as 4.
        const double value = basic::roundHalfEven(basic::val(typeField));
        // The size is tested before the cast, because converting a double that does not fit an int
        // is undefined. The bound only has to lie well above the highest type; entryOfType does
        // the exact check.
        entry = std::isfinite(value) && std::fabs(value) <= 1e6 ? entryOfType(int(value)) : -1;
        if (entry < 0)
            unlistedType_ = typeField;
    }
    // A type without an entry shows no entry at all; the boxes still show its fields.
    cmboCommandType->setCurrentIndex(entry);
    // Must run before the boxes are filled: for "None" it clears both parameter boxes and would
    // wipe the fields just read.
    setupForm();
    txtParamOne->setText(field(text, 2));
    txtParam2->setText(field(text, 3));
    txtNotes->setPlainText(field(text, 4));
}

void frmCommandViewer::cmdOpenFile_Click()
{
    // Only sequences get a start folder here; for other entries the dialog opens with the request
    // as it stands.
    if (cmboCommandType->currentIndex() == kLoadStartSequence) {
        cdSearchFile.filter = QStringLiteral("*.QSQ");
        QString show = desk().showFileName;
        show.replace(QLatin1Char('/'), QLatin1Char('\\'));
        // The page the button desk shows, where the sequences of its buttons lie.
        cdSearchFile.folder
            = paths::inProgramFolder(QStringLiteral("Sequences\\") + libParsePath::getPathPart(show, 4)
                + QLatin1Char('\\') + frmSequenceShortcuts::instance().currentPage);
    }
    if (const std::optional<QString> chosen = dialogs().openFile(cdSearchFile))
        cdSearchFile.fileName = *chosen;
    // A cancelled dialog leaves its previous file name, the pattern it was preset with.
    txtParamOne->setText(cdSearchFile.fileName);
}

// Joins the boxes in the order Form_Load splits them, keeping the commas of empty fields so that
// later ones stay in place. "Go to Step" with 5 in the second box and nothing else is stored as
// "4,,5,".
void frmCommandViewer::cmdSave_Click()
{
    const int entry = cmboCommandType->currentIndex();
    QString text;
    if (entry == kNoneEntry) {
        // "None" takes the command off the step.
    } else {
        // With no entry selected the type goes back exactly as it was read, so editing the notes
        // of a step with type 20 leaves the 20 in place.
        const QString type = entry < 0 ? unlistedType_ : QString::number(typeOfEntry(entry));
        text = type + QLatin1Char(',') + txtParamOne->text() + QLatin1Char(',') + txtParam2->text()
            + QLatin1Char(',') + txtNotes->toPlainText();
    }
    auto &manager = frmPlayBackManager::instance();
    const int32_t playback = desk().currentPlayback;
    manager.setSceneStringLong(playback, text, 0);
    manager.updateDisplayData(static_cast<int16_t>(playback));
    // Leads through closeEvent to Form_Unload, and the window is deleted afterwards, so this stays
    // the last step.
    close();
}

// Runs on every close, with or without Save; it only redraws what is stored and drops unsaved
// edits.
void frmCommandViewer::Form_Unload()
{
    frmPlayBackManager::instance().updateDisplayData(static_cast<int16_t>(desk().currentPlayback));
}

void frmCommandViewer::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
}

} // namespace quill
