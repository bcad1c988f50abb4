#include "platform/QtDialogService.h"

#include "platform/VbColour.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace quill {
namespace {

QString titleOr(const QString &title)
{
    return title.isEmpty() ? kProgramTitle : title;
}

// "(*.FIX)|*.FIX|" is the desk's filter form: description and pattern pairs separated by
// bars. Qt wants "description (pattern);;...".
QString qtFilter(const QString &filter)
{
    if (!filter.contains(u'|'))
        return filter;
    const QStringList parts = filter.split(u'|', Qt::SkipEmptyParts);
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << QStringLiteral("%1 (%2)").arg(parts[i], parts[i + 1]);
    if (parts.size() % 2)
        out << parts.last();
    return out.join(QStringLiteral(";;"));
}

QWidget *parentWindow()
{
    return QApplication::activeWindow();
}

class QtDialogService final : public DialogService {
public:
    DialogAnswer messageBox(
        const QString &text, MsgButtons buttons, const QString &title, MsgIcon icon) override
    {
        QMessageBox box(parentWindow());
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
        switch (box.exec()) {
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
        bool ok = false;
        const QString text = QInputDialog::getText(parentWindow(), titleOr(title), prompt,
            password ? QLineEdit::Password : QLineEdit::Normal, defaultText, &ok);
        if (!ok)
            return std::nullopt;
        return text;
    }

    std::optional<QString> openFile(const FileDialogRequest &r) override
    {
        QFileDialog dlg(parentWindow(), r.title, r.folder, qtFilter(r.filter));
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
        if (!r.defaultExtension.isEmpty())
            dlg.setDefaultSuffix(r.defaultExtension);
        if (!r.fileName.contains(u'*'))
            dlg.selectFile(r.fileName);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return std::nullopt;
        return dlg.selectedFiles().first();
    }

    std::optional<QString> saveFile(const FileDialogRequest &r) override
    {
        QFileDialog dlg(parentWindow(), r.title, r.folder, qtFilter(r.filter));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setOption(QFileDialog::DontConfirmOverwrite, !r.confirmOverwrite);
        if (!r.defaultExtension.isEmpty())
            dlg.setDefaultSuffix(QString(r.defaultExtension).remove(u'*').remove(u'.'));
        if (!r.fileName.isEmpty() && !r.fileName.contains(u'*'))
            dlg.selectFile(r.fileName);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return std::nullopt;
        return dlg.selectedFiles().first();
    }

    std::optional<QString> chooseFolder(const QString &title, const QString &startFolder) override
    {
        const QString dir = QFileDialog::getExistingDirectory(parentWindow(), title, startFolder);
        if (dir.isEmpty())
            return std::nullopt;
        return dir;
    }

    std::optional<int32_t> chooseColor(int32_t initial) override { return chooseColor(initial, QString()); }

    std::optional<int32_t> chooseColor(int32_t initial, const QString &title) override
    {
        const QColor start = fromColourNumber(initial);
        const QColor c = QColorDialog::getColor(start, parentWindow(), title);
        if (!c.isValid())
            return std::nullopt;
        return toColourNumber(c);
    }
};

} // namespace

std::unique_ptr<DialogService> makeQtDialogService()
{
    return std::make_unique<QtDialogService>();
}

} // namespace quill
