#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace quill {

// "Insert .3ds Object From File": the models under the program folder's 3dObjects, a red
// preview of the one clicked, its scale and colour, and the insert that adds it to the
// show's objects. A scale that is not a number above 0 and below 1000 is refused with a
// message: it would divide by zero or make no size.
class frmInsertObject : public QWidget {
    Q_OBJECT
public:
    static frmInsertObject &instance();
    static void unloadIfLoaded();
    frmInsertObject();

    QListWidget *dirList = nullptr; // folders of 3dObjects, "." for the folder itself
    QListWidget *fl3dsFilelist = nullptr;
    std::array<QLineEdit *, 3> txtScale {};
    QPushButton *cmdSelectColor = nullptr;
    QPushButton *CmdInsertCurrentModel = nullptr;

    QString currentModelPath() const { return currentModelPath_; }
    int32_t colour() const { return colour_; }

    void dirList_Change();
    void fl3dsFilelist_Click(const QString &file);
    void cmdSelectColor_Click();
    void CmdInsertCurrentModel_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QString folder() const;

    QString currentModelPath_;
    int32_t colour_ = 0;
};

} // namespace quill
