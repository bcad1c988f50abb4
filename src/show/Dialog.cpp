/*
 * Does three naming jobs behind a single text entry: renames a fixture, labels the current
 * playback, or renames a sequence file on disk. OK looks at the global dialogMode, which the
 * opener has to set first, and hands over to one of three handlers. A handler checks the entry
 * before it changes anything; a refused entry leaves the dialog open, and a finished job closes
 * it. The fixture and playback handlers edit the shared desk state and mark the show changed,
 * while the sequence handler works on files and then has the playback manager refresh its
 * shortcuts.
 */
#include "show/Dialog.h"

#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "core/RecordCodec.h"
#include "core/miscGlobalFunctions.h"
#include "engine/frmPlayBackManager.h"
#include "fixtures/frmFixtureProperties.h"
#include "layout/fixture.h"
#include "layout/frmFixtureList.h"
#include "platform/model/DialogService.h"
#include "platform/model/Twips.h"
#include "show/Formontop.h"
#include "show/ShowBackup.h"
#include "show/WindowRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace quill {

QString dialogMode;
int32_t editedShortcutIndex = 0;

namespace {

const QString kNameTaken
    = QStringLiteral("Each fixture must have a unique name, Please try different name, name already taken.");
const QString kBlankName = QStringLiteral("Each fixture must have a name, Please enter a name.");
const QString kPlaybackWithoutLabel = QStringLiteral("Only playbacks 1 to 8 can have a label.");
const QString kBlankSequenceName = QStringLiteral("Please enter a name for the sequence.");
const QString kSequenceNameTaken
    = QStringLiteral("A sequence file of that name already exists, Please try different name.");
const QString kSequenceNotRenamed = QStringLiteral("The sequence file could not be renamed: ");

// Whether a fixture's alias or any channel's label already reads name.
bool nameTaken(const DeskState &d, const QString &name)
{
    // The second bound keeps the index inside the alias array should the fixture count run past
    // its end. The comparison respects case, and the fixture being renamed is not left out, so an
    // unchanged name counts as taken.
    for (int j = 1; j <= d.fixtureCount && j <= d.fixtureAlias.upper(); ++j) {
        if (trimBlanks(d.fixtureAlias[j]) == name)
            return true;
    }
    // Channel labels are searched as well because a fixture is found by its label: a name some
    // other channel already carries would lead to both.
    for (int c = 1; c <= d.channelCount; ++c) {
        if (trimBlanks(d.channelFixtureLabel[c]) == name)
            return true;
    }
    return false;
}

// The existing file beside path whose name differs only in case, or path itself.
QString existing(const QString &path)
{
    return paths::resolve(path);
}

} // namespace

Dialog &Dialog::instance()
{
    return singletonWindow<Dialog>();
}

Dialog::Dialog()
    : Label1(new QLabel(QStringLiteral("Please enter new name for fixture"), this))
    , Text1(new QLineEdit(this))
    , OKButton(new QPushButton(QStringLiteral("OK"), this))
    , CancelButton(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("Dialog"));
    setWindowTitle(QStringLiteral("Change Fixture Name"));
    setWindowFlags(
        Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // At 96 dpi a pixel is 15 twips, so 6000 by 1170 twips comes to 400 by 78 pixels.
    setFixedSize(twips::toPixelsTruncated(6000), twips::toPixelsTruncated(1170));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(64, 64, 64));
    setPalette(pal);

    Label1->setObjectName(QStringLiteral("Label1"));
    QPalette labelPalette = Label1->palette();
    labelPalette.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(labelPalette);
    QFont labelFont = Label1->font();
    labelFont.setPointSizeF(12);
    Label1->setFont(labelFont);
    Text1->setObjectName(QStringLiteral("Text1"));
    QFont entryFont = Text1->font();
    entryFont.setPointSizeF(9.75);
    entryFont.setBold(true);
    Text1->setFont(entryFont);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(6, 4, 6, 4);
    rows->addWidget(Label1);
    auto *entryRow = new QHBoxLayout;
    entryRow->addWidget(Text1, 1);
    entryRow->addWidget(OKButton);
    entryRow->addWidget(CancelButton);
    rows->addLayout(entryRow);

    // Enter in the entry is the OK.
    connect(Text1, &QLineEdit::returnPressed, this, &Dialog::OKButton_Click);
    connect(OKButton, &QPushButton::clicked, this, &Dialog::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &Dialog::CancelButton_Click);
}

Dialog::~Dialog() = default;

void Dialog::OKButton_Click()
{
    // The sequence mode has to be tested first: it is a text that is not empty, and the last
    // branch would take it for the name of a fixture. A mode of nothing but blanks counts as empty
    // and labels the playback.
    if (dialogMode == kSequenceRenameMode)
        renameSequence();
    else if (trimBlanks(dialogMode).isEmpty())
        labelPlayback();
    else
        renameFixture();
}

void Dialog::CancelButton_Click()
{
    unload();
}

void Dialog::unload()
{
    // Both buttons and the entry are children of this window and this runs inside their signals,
    // so an immediate delete would destroy the sender while its signal is still being delivered.
    hide();
    deleteLater();
}

void Dialog::renameFixture()
{
    DeskState &d = desk();
    const QString oldName = trimBlanks(dialogMode);
    const QString newName = trimBlanks(Text1->text());
    // An empty label matches every free channel; the fixture would lose its start channel.
    if (newName.isEmpty()) {
        showMessage(kBlankName);
        return;
    }
    if (nameTaken(d, newName)) {
        showMessage(kNameTaken);
        return;
    }
    // Every channel of the fixture carries its name; renaming them all by the old name keeps
    // the fixture whole even when another fixture was picked while the dialog stood open.
    for (int c = 1; c <= d.channelCount; ++c) {
        // Stored labels are trimmed before the comparison, so padding does not hide a channel of
        // the fixture; the new name goes in without padding.
        if (trimBlanks(std::as_const(d).channelFixtureLabel[c]) == oldName)
            d.channelFixtureLabel[c] = newName;
    }
    for (int j = 1; j <= d.fixtureCount && j <= d.fixtureAlias.upper(); ++j) {
        if (trimBlanks(std::as_const(d).fixtureAlias[j]) != oldName)
            continue;
        d.fixtureAlias[j] = newName;
        // Icons are indexed by fixture number but list rows from 0: fixture 3 is icon 3 and row 2.
        // With an iconCount of 3 the last icon is 2, so fixture 3 would have no icon and that step
        // is skipped.
        fixture &layoutWindow = fixture::instance();
        if (j < layoutWindow.iconCount())
            layoutWindow.Flable[static_cast<size_t>(j)].setFixtureName(newName);
        FixtureList::instance().setRowText(j - 1, newName);
        // An open details window of the fixture names it anew; a closed one is not opened.
        for (QWidget *w : windowsNamed(QStringLiteral("frmFixtureProperties"))) {
            auto *details = qobject_cast<frmFixtureProperties *>(w);
            if (details && details->myFixtureNumber == j) {
                details->myFixtureName = QStringLiteral("Fixture Name: ") + newName;
                details->lblFixturealias->setText(details->myFixtureName);
            }
        }
        // nameTaken keeps names unique, so the first alias that matches is the fixture and the
        // search can end.
        break;
    }
    // An empty mode means labelling a playback, so the next opener has to set it again before it
    // can rename a fixture.
    dialogMode.clear();
    d.showChanged = true;
    unload();
}

void Dialog::labelPlayback()
{
    DeskState &d = desk();
    const QString entry = Text1->text();
    // Nothing typed is not taken as a wish to erase the label: the old one stays, and the dialog
    // remains open but gives up its place above other windows.
    if (entry.isEmpty()) {
        Formontop::setFormOnTop(this, Formontop::kNotTopmost);
        return;
    }
    // The show file keeps eight labels, one for each of playbacks 1 to 8.
    if (d.currentPlayback < 1 || d.currentPlayback > d.playbackLabels.upper()) {
        showMessage(kPlaybackWithoutLabel);
        return;
    }
    d.playbackLabels[d.currentPlayback] = entry;
    d.showChanged = true;
    unload();
}

void Dialog::renameSequence()
{
    const QString sequences = paths::inProgramFolder(QStringLiteral("Sequences"));
    const QString confined = showbackup::confinedPath(sequences, originalName);
    // An empty answer from confinedPath is passed on as empty instead of being resolved, and the
    // test below then reports the file as not found. A folder of that name is turned away there
    // too.
    const QString source = confined.isEmpty() ? QString() : existing(confined);
    if (source.isEmpty() || !QFileInfo(source).isFile()) {
        showMessage(kSequenceNotRenamed + QStringLiteral("File not found ") + originalName);
        return;
    }
    // The entry shows the stored path; only its last part names the file, which stays in
    // its folder.
    QString entry = Text1->text();
    // For "Show\Page 1\Chase" the last backslash is at index 11, so the text from 12 on, "Chase",
    // is kept. Without a backslash lastIndexOf gives -1, and the text from 0 on is the whole
    // entry.
    entry = entry.mid(entry.lastIndexOf(u'\\') + 1);
    const QString name = miscGlobalFunctions::makeSafeFileName(entry);
    if (name.isEmpty() || name == u"." || name == u"..") {
        showMessage(kBlankSequenceName);
        return;
    }
    const QFileInfo from(source);
    const QDir folder = from.absoluteDir();
    const QString target = folder.filePath(name + QStringLiteral(".QSQ"));

    // completeBaseName drops the last extension alone: "Chase.v2.QSQ" looks for "Chase.v2.UQF".
    const QString companion = existing(folder.filePath(from.completeBaseName() + QStringLiteral(".UQF")));
    const bool hasCompanion = QFileInfo(companion).isFile();
    const QString companionTarget = folder.filePath(name + QStringLiteral(".UQF"));

    // A name that resolves to the file being renamed is not taken. This lets "chase" become
    // "Chase", where the wanted name finds the source itself.
    auto takenByOther = [](const QString &wanted, const QString &own) {
        const QString found = existing(wanted);
        return QFileInfo::exists(found)
            && QFileInfo(found).canonicalFilePath() != QFileInfo(own).canonicalFilePath();
    };
    // Both targets are checked before either file moves, so a clash over the companion stops the
    // rename while nothing has changed.
    if (takenByOther(target, source) || (hasCompanion && takenByOther(companionTarget, companion))) {
        showMessage(kSequenceNameTaken);
        return;
    }

    if (target != source) {
        QFile file(source);
        // QFile::rename refuses to replace an existing file, which still guards the target if one
        // appeared after the check above.
        if (!file.rename(target)) {
            showMessage(kSequenceNotRenamed + file.errorString());
            return;
        }
        if (hasCompanion && companion != companionTarget) {
            QFile events(companion);
            if (!events.rename(companionTarget)) {
                // Both or neither: a sequence without its events would lose them.
                const QString why = events.errorString();
                QFile::rename(target, source);
                showMessage(kSequenceNotRenamed + why);
                return;
            }
        }
    }
    unload();
    // The dialog object still exists here, since unload has merely queued its deletion. An
    // unchanged name reaches this point too, without any file being touched.
    frmPlayBackManager::instance().refreshShortcuts(1, true);
}

} // namespace quill
