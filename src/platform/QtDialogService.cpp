#include "platform/QtDialogService.h"

#include "platform/VbColour.h"
#include "platform/model/FileDialogFilter.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>

namespace quill {
namespace {

QString titleOr(const QString &title)
{
    return title.isEmpty() ? kProgramTitle : title;
}

// Marks the dialogs of this service.
constexpr const char *kAsks = "quillDialogServiceAsks";

// A window that only tells (the progress of a patch, a please-wait box) shows without
// taking the keys: the operator does not work in it, and no box belongs to it.
bool onlyTells(const QWidget *window)
{
    return window->testAttribute(Qt::WA_ShowWithoutActivating)
        || window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

// The window the operator works in: the active one, unless it only tells (a platform may
// still activate such a window when it shows), else the one the keys were in last.
QPointer<QWidget> &lastWorkWindow()
{
    static QPointer<QWidget> window;
    return window;
}

void followTheOperatorsWindow()
{
    static bool following = false;
    if (following || !qApp)
        return;
    following = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget *, QWidget *now) {
        // The service's own dialogs are answered and gone: the next box belongs where the
        // operator works, not to the box before it.
        if (now && !onlyTells(now->window()) && !now->window()->property(kAsks).toBool())
            lastWorkWindow() = now->window();
    });
}

// The window a box belongs to: the modal dialog that waits for the operator, else the
// window the operator works in, else the desk's main window.
QWidget *ownerWindow()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow(); active && !onlyTells(active))
        return active;
    if (QWidget *last = lastWorkWindow(); last && last->isVisible())
        return last;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && qobject_cast<QMainWindow *>(w))
            return w;
    }
    return nullptr;
}

// A box opened while a window of the desk stands always on top (the progress window of a
// patch, a wizard kept over the desk) would open under it, out of the operator's sight,
// with the desk waiting for its answer: it then stays on top as well.
void keepAboveTheDesk(QWidget &box)
{
    for (const QWidget *w : QApplication::topLevelWidgets()) {
        if (w != &box && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
            return;
        }
    }
}

// What every dialog of the service does before it waits for the operator.
int execOver(QDialog &dialog)
{
    dialog.setProperty(kAsks, true);
    keepAboveTheDesk(dialog);
    return dialog.exec();
}

class QtDialogService final : public DialogService {
public:
    DialogAnswer messageBox(
        const QString &text, MsgButtons buttons, const QString &title, MsgIcon icon) override
    {
        QMessageBox box(ownerWindow());
        box.setWindowTitle(titleOr(title));
        box.setText(text);
        switch (icon) {
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MsgIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgIcon::None:
            break;
        }
        switch (buttons) {
        case MsgButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MsgButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case MsgButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case MsgButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case MsgButtons::RetryCancel:
            box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
            break;
        }
        switch (execOver(box)) {
        case QMessageBox::Yes:
            return DialogAnswer::Yes;
        case QMessageBox::No:
            return DialogAnswer::No;
        case QMessageBox::Ok:
            return DialogAnswer::Ok;
        case QMessageBox::Retry:
            return DialogAnswer::Retry;
        default:
            return DialogAnswer::Cancel;
        }
    }

    std::optional<QString> inputBox(
        const QString &prompt, const QString &title, const QString &defaultText, bool password) override
    {
        QInputDialog dlg(ownerWindow());
        dlg.setWindowTitle(titleOr(title));
        dlg.setLabelText(prompt);
        dlg.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
        dlg.setTextValue(defaultText);
        if (execOver(dlg) != QDialog::Accepted)
            return std::nullopt;
        return dlg.textValue();
    }

    std::optional<QString> openFile(const FileDialogRequest &r) override
    {
        QFileDialog dlg(ownerWindow(), r.title, r.folder, qtFileDialogFilter(r.filter));
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
        if (!r.defaultExtension.isEmpty())
            dlg.setDefaultSuffix(r.defaultExtension);
        if (!r.fileName.contains(u'*'))
            dlg.selectFile(r.fileName);
        if (execOver(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return std::nullopt;
        return dlg.selectedFiles().first();
    }

    std::optional<QString> saveFile(const FileDialogRequest &r) override
    {
        QFileDialog dlg(ownerWindow(), r.title, r.folder, qtFileDialogFilter(r.filter));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setOption(QFileDialog::DontConfirmOverwrite, !r.confirmOverwrite);
        if (!r.defaultExtension.isEmpty())
            dlg.setDefaultSuffix(QString(r.defaultExtension).remove(u'*').remove(u'.'));
        if (!r.fileName.isEmpty() && !r.fileName.contains(u'*'))
            dlg.selectFile(r.fileName);
        if (execOver(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return std::nullopt;
        return dlg.selectedFiles().first();
    }

    std::optional<QString> chooseFolder(const QString &title, const QString &startFolder) override
    {
        QFileDialog dlg(ownerWindow(), title, startFolder);
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly, true);
        if (execOver(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return std::nullopt;
        return dlg.selectedFiles().first();
    }

    void beep() override { QApplication::beep(); }

    std::optional<FontRequest> chooseFont(const FontRequest &initial) override
    {
        QFont preset(initial.family);
        if (initial.pointSize > 0)
            preset.setPointSizeF(initial.pointSize);
        preset.setBold(initial.bold);
        preset.setItalic(initial.italic);
        QFontDialog dlg(preset, ownerWindow());
        if (execOver(dlg) != QDialog::Accepted)
            return std::nullopt;
        const QFont f = dlg.selectedFont();
        return FontRequest {f.family(), f.pointSizeF(), f.bold(), f.italic()};
    }

    std::optional<int32_t> chooseColor(int32_t initial) override { return chooseColor(initial, QString()); }

    std::optional<int32_t> chooseColor(int32_t initial, const QString &title) override
    {
        QColorDialog dlg(fromColourNumber(initial), ownerWindow());
        if (!title.isEmpty())
            dlg.setWindowTitle(title);
        if (execOver(dlg) != QDialog::Accepted || !dlg.selectedColor().isValid())
            return std::nullopt;
        return toColourNumber(dlg.selectedColor());
    }
};

} // namespace

std::unique_ptr<DialogService> makeQtDialogService()
{
    followTheOperatorsWindow();
    return std::make_unique<QtDialogService>();
}

} // namespace quill
