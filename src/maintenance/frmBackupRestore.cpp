/*
 * Offers a backup of the current show or a restore of an earlier one, in two windows. The first
 * sets myMode on the drive window and then calls load(), which builds the drive buttons and reads
 * the mode. A change of place goes through setPath, which lists the folders and, in restore mode,
 * arms the OK button when the place is a show's backup. run() hands the copying to a BackupJob,
 * keeps the window disabled meanwhile and passes the outcome to a callback before the window
 * closes.
 */
#include "maintenance/frmBackupRestore.h"

#include "core/DeskState.h"
#include "core/miscGlobalFunctions.h"
#include "engine/ArtNetControl.h"
#include "engine/model/DmxOutputs.h"
#include "maintenance/model/BackupJob.h"
#include "platform/ButtonPlus.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "show/Formontop.h"
#include "show/Progress.h"
#include "show/WindowRegistry.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>

namespace quill {
namespace {

// Theme colours as red + 256 green + 65536 blue.
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kGreen = 0x00FF00;
constexpr int32_t kBlue = 0xFF0000;
const QString kRestoreGuide
    = QStringLiteral("Find the QuillmoraBackup folder and double click on the show Name");
const QString kParentEntry = QStringLiteral("[..]");

void darkWindow(QWidget *w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    pal.setColor(QPalette::WindowText, Qt::white);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void showOnTop(QWidget &w)
{
    w.show();
    Formontop::setFormOnTop(&w, Formontop::kTopmost);
    w.raise();
    w.activateWindow();
}

// Gives roots and chosen paths one form, so that they can be compared as text: "/media/desk/"
// becomes "/media/desk". The root "/" is kept, as it would otherwise become empty.
QString withoutTrailingSlash(QString p)
{
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

} // namespace

frmBackupRestore &frmBackupRestore::instance()
{
    return singletonWindow<frmBackupRestore>();
}

frmBackupRestore::frmBackupRestore()
{
    setObjectName(QStringLiteral("frmBackupRestore"));
    setWindowTitle(QStringLiteral("Backup and Restore"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    darkWindow(this);
    setFixedSize(twips::toPixelsRounded(4920), twips::toPixelsRounded(1800));
    cmdBackup = new ButtonPlus(QStringLiteral("Backup Current Show"), this);
    cmdBackup->setObjectName(QStringLiteral("cmdBackup"));
    cmdBackup->setGeometry(twips::toPixelsRounded(240, 240, 2100, 1320));
    cmdRestore = new ButtonPlus(QStringLiteral("Restore Show"), this);
    cmdRestore->setObjectName(QStringLiteral("cmdRestore"));
    cmdRestore->setGeometry(twips::toPixelsRounded(2580, 240, 2100, 1320));
    for (ButtonPlus *b : {cmdBackup, cmdRestore})
        b->setThemeColor(kGreen);
    connect(cmdBackup, &QAbstractButton::clicked, this, &frmBackupRestore::cmdBackup_Click);
    connect(cmdRestore, &QAbstractButton::clicked, this, &frmBackupRestore::cmdRestore_Click);
}

void frmBackupRestore::open()
{
    showOnTop(instance());
}

void frmBackupRestore::cmdBackup_Click()
{
    // The mode must be set before load(), which picks the texts and locks or frees the folder list
    // by it.
    frmDriveDir &d = frmDriveDir::instance();
    d.myMode = QStringLiteral("Backup");
    d.load();
    showOnTop(d);
    close();
}

void frmBackupRestore::cmdRestore_Click()
{
    frmDriveDir &d = frmDriveDir::instance();
    d.myMode = QStringLiteral("Restore");
    d.load();
    showOnTop(d);
    close();
}

frmDriveDir &frmDriveDir::instance()
{
    return singletonWindow<frmDriveDir>();
}

bool frmDriveDir::isLoaded()
{
    return !windowSlot<frmDriveDir>().isNull();
}

frmDriveDir::frmDriveDir()
{
    setObjectName(QStringLiteral("frmDriveDir"));
    setWindowTitle(QStringLiteral("Select Drive for Backup Files Below"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setAttribute(Qt::WA_DeleteOnClose);
    darkWindow(this);
    setFixedSize(twips::toPixelsRounded(8400), twips::toPixelsRounded(5400));
    auto *heading = new ButtonPlus(QStringLiteral("Select Drive"), this);
    heading->setObjectName(QStringLiteral("cmdDrive"));
    heading->setGeometry(twips::toPixelsRounded(120, 120, 2700, 420));
    heading->setThemeColor(kGreen);
    connect(heading, &QAbstractButton::clicked, this, [this] { cmdDrive_Click(0); });
    // The heading takes index 0, so the button at index k belongs to drives_[k - 1].
    cmdDrive.push_back(heading);

    lblPath = new QLabel(this);
    lblPath->setObjectName(QStringLiteral("lblPath"));
    lblPath->setGeometry(twips::toPixelsRounded(2940, 120, 5340, 420));
    Dir1 = new QListWidget(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setGeometry(twips::toPixelsRounded(2940, 600, 5340, 3660));
    connect(Dir1, &QListWidget::itemDoubleClicked, this, &frmDriveDir::openFolder);

    cmdOK = new ButtonPlus(QString(), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twips::toPixelsRounded(120, 4380, 8160, 900));
    cmdOK->setThemeColor(kGreen);
    connect(cmdOK, &QAbstractButton::clicked, this, &frmDriveDir::cmdOK_Click);
}

frmDriveDir::~frmDriveDir()
{
    // The copy finishes before the window goes: nothing is left half-written.
    if (job_)
        job_->wait();
}

void frmDriveDir::load()
{
    // On a repeated load the old drive buttons go but the heading stays, since the new ones are
    // stacked from it.
    for (size_t i = 1; i < cmdDrive.size(); ++i)
        delete cmdDrive[i];
    cmdDrive.resize(1);
    drives_ = driveList().writableDrives();
    const int height = twips::toPixelsRounded(420);
    for (int k = 1; k <= drives_.size(); ++k) {
        auto *b = new ButtonPlus(QString(), this);
        b->setObjectName(QStringLiteral("cmdDrive"));
        b->setToolTip(drives_[k - 1].caption);
        // One height below the button before it: the third drive, drives_[2], becomes button 3,
        // three heights below the heading.
        b->setGeometry(cmdDrive[size_t(k - 1)]->geometry().translated(0, height));
        // A long mount point keeps its beginning and its end on the button.
        b->setText(b->fontMetrics().elidedText(drives_[k - 1].caption, Qt::ElideMiddle, b->width() - 12));
        b->setThemeColor(kGreen);
        b->show();
        connect(b, &QAbstractButton::clicked, this, [this, k] { cmdDrive_Click(k); });
        cmdDrive.push_back(b);
    }
    if (myMode == QLatin1String("Restore")) {
        cmdOK->setText(kRestoreGuide);
        setWindowTitle(kRestoreGuide);
        Dir1->setEnabled(true);
    } else {
        cmdOK->setText(QStringLiteral("Backup to Selected Drive"));
        // A backup always goes to a drive's root.
        Dir1->setEnabled(false);
    }
    // The drive of the program folder, else the first one offered.
    QString start;
    const QString program = QDir::cleanPath(programFolder());
    // The longest matching root wins. For a program in "/media/desk/quill" with "/" and
    // "/media/desk" offered, the longer one is taken in either order. The slash added before the
    // prefix test keeps "/media/desk" from matching "/media/desk2"; "/" already ends in one.
    for (const DriveEntry &d : drives_) {
        const QString root = withoutTrailingSlash(d.root);
        if ((program == root
                || program.startsWith(root == QLatin1String("/") ? root : root + QLatin1Char('/')))
            && root.size() > withoutTrailingSlash(start).size())
            start = d.root;
    }
    if (start.isEmpty() && !drives_.isEmpty())
        start = drives_.first().root;
    cmdOK->setEnabled(!start.isEmpty());
    if (!start.isEmpty())
        setPath(start);
    else
        lblPath->setText(QStringLiteral("No drive the desk can write to is attached."));
}

// Uses the same longest-prefix rule as load(). The result has no trailing slash, so it can be
// compared with path_, and is empty when no listed drive holds the path.
QString frmDriveDir::driveRootOf(const QString &path) const
{
    QString best;
    for (const DriveEntry &d : drives_) {
        const QString root = withoutTrailingSlash(d.root);
        if ((path == root || path.startsWith(root == QLatin1String("/") ? root : root + QLatin1Char('/')))
            && root.size() > best.size())
            best = root;
    }
    return best;
}

// path_ is set first, since both calls at the end work from it. The tooltip holds the full path
// because the label cuts off the beginning of a long one.
void frmDriveDir::setPath(const QString &path)
{
    path_ = withoutTrailingSlash(QDir::cleanPath(path));
    lblPath->setToolTip(QDir::toNativeSeparators(path_));
    lblPath->setText(
        lblPath->fontMetrics().elidedText(QDir::toNativeSeparators(path_), Qt::ElideLeft, lblPath->width()));
    fillFolders();
    folderChanged();
}

void frmDriveDir::fillFolders()
{
    Dir1->clear();
    // A backup to this folder cut off while its new copy took the old one's place is put
    // under the show's name again, so that it is offered. Renames only: what else it left
    // goes with the next backup, on the worker.
    if (backup::restorableFolderNames().contains(QFileInfo(path_).fileName())
        && QFileInfo(QFileInfo(path_).path()).absoluteFilePath()
            == QFileInfo(driveRootOf(path_)).absoluteFilePath())
        backup::finishInterruptedBackups(path_, false);
    // A drive's root gets no parent entry, so the list cannot lead out of the drive. The folders
    // are read only after the renames above, so that a backup put back is listed under its show's
    // name.
    if (path_ != driveRootOf(path_))
        Dir1->addItem(kParentEntry);
    const QStringList folders
        = QDir(path_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &f : folders)
        Dir1->addItem(f);
}

void frmDriveDir::openFolder(QListWidgetItem *item)
{
    if (!item || busy())
        return;
    if (item->text() == kParentEntry)
        setPath(QFileInfo(path_).path());
    else
        setPath(QDir(path_).filePath(item->text()));
}

void frmDriveDir::folderChanged()
{
    if (myMode != QLatin1String("Restore"))
        return;
    if (backup::isRestorableShowFolder(path_, driveRootOf(path_))) {
        cmdOK->setText(QStringLiteral("Restore: ") + QFileInfo(path_).fileName());
        cmdOK->setThemeColor(kBlue);
        // A show's backup is the end of the way down, so the list is locked against a further
        // double click. A drive button leads out again, through setPath and this method.
        Dir1->setEnabled(false);
    } else {
        cmdOK->setText(kRestoreGuide);
        cmdOK->setThemeColor(kGreen);
        Dir1->setEnabled(true);
    }
}

void frmDriveDir::closeEvent(QCloseEvent *event)
{
    // Closing would destroy the window, and its destructor would block until the copying ends.
    if (busy()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// The button's colour is the state itself: in restore mode folderChanged makes it blue for a
// restorable folder and green for any other. Recolouring it elsewhere would arm or disarm the
// restore.
bool frmDriveDir::armed() const
{
    return cmdOK->themeColor() == kBlue;
}

bool frmDriveDir::busy() const
{
    return job_ && job_->running();
}

void frmDriveDir::markSelectedDrive(int index)
{
    for (ButtonPlus *b : cmdDrive)
        b->setThemeColor(kRed);
    if (index >= 0 && index < int(cmdDrive.size()))
        cmdDrive[size_t(index)]->setThemeColor(kGreen);
}

void frmDriveDir::cmdDrive_Click(int index)
{
    // The heading names the column; it chooses no drive.
    if (index < 1 || index > drives_.size() || busy())
        return;
    const QString root = drives_[index - 1].root;
    // The list dates from load() and a drive may have been removed since, so its root is looked at
    // again.
    if (!QFileInfo(root).isDir()) {
        showMessage(QStringLiteral("The drive %1 is not ready.").arg(drives_[index - 1].caption));
        return;
    }
    setPath(root);
    markSelectedDrive(index);
}

void frmDriveDir::cmdOK_Click()
{
    if (busy())
        return;
    // In backup mode path_ is a drive's root, as the folder list is locked. In restore mode a
    // click does nothing until the button is armed.
    if (myMode == QLatin1String("Backup"))
        newBackUpConfiguration(path_);
    else if (myMode == QLatin1String("Restore") && armed())
        restoreConfiguration();
}

// Returns once the job is started; done gets the outcome when the job signals its end. The signals
// are connected before start(), so that the first step is not missed.
void frmDriveDir::run(std::function<backup::Outcome(const backup::Progress &)> work,
    std::function<void(const backup::Outcome &)> done)
{
    setEnabled(false);
    Progress &progress = Progress::instance();
    progress.start(frmWorkingDialog::kDefaultText, 1);
    job_ = std::make_unique<BackupJob>(std::move(work));
    connect(job_.get(), &BackupJob::step, this,
        [](const QString &text) { Progress::instance().setCaption(text); });
    connect(job_.get(), &BackupJob::files, this, [](int doneFiles, int total) {
        Progress &p = Progress::instance();
        // The scale follows the job's total, but stays at 1 or more, as a range of 0 to 0 would
        // turn it into a busy bar.
        if (p.ProgressBar1->maximum() != total)
            p.ProgressBar1->setRange(0, std::max(total, 1));
        p.setValue(doneFiles);
    });
    connect(job_.get(), &BackupJob::finished, this, [this, done](const backup::Outcome &outcome) {
        // The worker has handed its outcome over and is ending: let it end.
        job_->wait();
        // The order counts: the progress window goes before done() can show a message, and the job
        // has ended before close(), because closeEvent refuses while busy(). Qt deletes the closed
        // window later, from the event loop, so the job is not destroyed inside its own signal.
        Progress::unloadIfShown();
        setEnabled(true);
        done(outcome);
        emit workEnded();
        close();
    });
    job_->start();
}

void frmDriveDir::applyRestoredSettings()
{
    // The restored settings file is applied as the settings window would apply it, without
    // writing it: the output follows the restored Art-Net switch and destination.
    // Read as the start-up reads it.
    const bool wanted = miscGlobalFunctions::readIniString(iniFilePath(), QStringLiteral("ArtNet"),
                            QStringLiteral("Enabled"), QStringLiteral("False"))
        == QStringLiteral("True");
    // Running output is stopped even when it is wanted again, so that it starts anew after the
    // restore instead of carrying on as before.
    if (dmxOutputs().artNetEnabled)
        stopArtNet();
    if (wanted)
        startArtNet(ArtNetNotice::StatusLine);
}

void frmDriveDir::newBackUpConfiguration(const QString &path)
{
    const QString program = programFolder();
    const QString show = desk().currentShowName;
    // Tested before a job exists: on refusal the window stays open and usable, and workEnded is
    // not signalled.
    if (!backup::isUsableShowName(show)) {
        showMessage(QStringLiteral("There is no saved show to back up: save the show under a name first."));
        return;
    }
    // The work holds its own copies of the folder, path and name, as this method returns before
    // the job ends.
    run([program, path, show](
            const backup::Progress &p) { return backup::backupShow(program, path, show, p); },
        [show](const backup::Outcome &outcome) { showMessage(backup::backupResultText(outcome, show)); });
}

void frmDriveDir::restoreConfiguration()
{
    const QString program = programFolder();
    const QString chosen = path_;
    // Shared by both callbacks: the work is given it to fill in the show file, and the second one
    // reads it once the job has ended.
    auto showFile = std::make_shared<QString>();
    run([program, chosen, showFile](
            const backup::Progress &p) { return backup::restoreShow(chosen, program, showFile.get(), p); },
        [this, showFile](const backup::Outcome &outcome) {
            const QString text = backup::restoreResultText(outcome);
            if (!text.isEmpty())
                showMessage(text);
            // A failed restore loads nothing and leaves Art-Net as it is. A successful one that
            // names no show file skips the loading but still applies the settings.
            if (outcome.ok && !showFile->isEmpty())
                Main::instance().loadTheConfiguration(false, *showFile);
            if (outcome.ok)
                applyRestoredSettings();
        });
}

} // namespace quill
