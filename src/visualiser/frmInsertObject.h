#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace quill {

// "Insert .3ds Object From File": the models of a folder of the program folder (3dObjects
// when it opens, its sub-folders and the others through the folder list), a red
// preview of the one clicked, its scale and colour, and the insert that adds it to the
// show's objects. A scale that is not a number above 0 and below 1000 is refused with a
// message: it would divide by zero or make no size.
class frmInsertObject : public QWidget {
    Q_OBJECT
public:
    static frmInsertObject &instance();
    static void unloadIfLoaded();
    frmInsertObject();

    // The folders from the program folder down to the chosen one, then its sub-folders; a
    // double click (or Enter) on one chooses it. Each entry's folder is its Qt::UserRole.
    QListWidget *dirList = nullptr;
    QListWidget *fl3dsFilelist = nullptr;
    std::array<QLineEdit *, 3> txtScale {};
    QPushButton *cmdSelectColor = nullptr;
    QPushButton *CmdInsertCurrentModel = nullptr;

    QString currentModelPath() const { return currentModelPath_; }
    int32_t colour() const { return colour_; }

    // The folder the list stands at; the file list shows its models.
    QString dirPath() const { return dirPath_; }
    // Chooses a folder of the program folder (false, and nothing changes, for any other).
    bool setDirPath(const QString &folder);
    void dirList_Change();
    void fl3dsFilelist_Click(const QString &file);
    void cmdSelectColor_Click();
    void CmdInsertCurrentModel_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QString dirPath_;
    QString currentModelPath_;
    int32_t colour_ = 0;
};

} // namespace quill
