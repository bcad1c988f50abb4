// The real dialogs of the program on the offscreen platform: a box belongs to the window the
// operator works in (not to a window that only tells, as the progress of a patch) and stands
// on top while a window of the desk does, so that it never opens under one.
#include "platform/QtDialogService.h"
#include "platform/model/ProgramFolder.h"
#include "support/DeskFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace quill::test {
namespace {

class QtDialogServiceTest : public DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        service_ = makeQtDialogService();
    }
    void TearDown() override
    {
        service_.reset();
        DeskFixture::TearDown();
    }

    // The window the operator works in, shown and made active as a click on it makes it.
    static void workIn(QWidget &window)
    {
        auto *box = new QLineEdit(&window);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; }, 1000);
        // The keys go into its box.
        box->setFocus();
        QCoreApplication::processEvents();
    }
    // A window that only tells and stays on top, shown after the operator's window.
    static void showProgress(QWidget &progress)
    {
        progress.setWindowFlags(Qt::Tool | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint);
        progress.setAttribute(Qt::WA_ShowWithoutActivating);
        progress.resize(300, 80);
        progress.show();
        QCoreApplication::processEvents();
    }

    // What stands when the box comes, looked at from inside its own event loop.
    struct Seen {
        QPointer<QWidget> owner;
        bool staysOnTop = false;
        bool shown = false;
    };

    std::unique_ptr<DialogService> service_;
};

// The box's OK, clicked where it shows.
void clickOk(QDialog &dialog)
{
    auto *box = qobject_cast<QMessageBox *>(&dialog);
    ASSERT_NE(box, nullptr);
    QAbstractButton *ok = box->button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
}

TEST_F(QtDialogServiceTest, ABoxOverTheProgressWindowBelongsToTheOperatorsWindowAndStaysOnTop)
{
    QWidget patchDialog;
    patchDialog.setObjectName(QStringLiteral("NewWhat"));
    patchDialog.resize(400, 300);
    workIn(patchDialog);
    QWidget progress;
    showProgress(progress);

    auto seen = std::make_shared<Seen>();
    QTimer::singleShot(0, [seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr) << "no box came";
        seen->shown = box->isVisible();
        seen->owner = box->parentWidget();
        seen->staysOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        EXPECT_EQ(box->text(), QStringLiteral("2 Wash(s) loaded"));
        clickOk(*box);
    });
    EXPECT_EQ(service_->messageBox(QStringLiteral("2 Wash(s) loaded")), DialogAnswer::Ok);
    EXPECT_TRUE(seen->shown);
    EXPECT_EQ(seen->owner.data(), &patchDialog) << "the box belongs to the window that raised it";
    EXPECT_TRUE(seen->staysOnTop) << "the progress window stays on top: so does the box";
}

TEST_F(QtDialogServiceTest, WithNothingOnTopABoxIsAnOrdinaryWindowOfItsOwner)
{
    QWidget panel;
    panel.resize(400, 300);
    workIn(panel);
    auto seen = std::make_shared<Seen>();
    QTimer::singleShot(0, [seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen->owner = box->parentWidget();
        seen->staysOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        QAbstractButton *no = box->button(QMessageBox::No);
        ASSERT_NE(no, nullptr);
        QTest::mouseClick(no, Qt::LeftButton, Qt::NoModifier, no->rect().center());
    });
    EXPECT_EQ(service_->messageBox(QStringLiteral("Save?"), MsgButtons::YesNo), DialogAnswer::No);
    EXPECT_EQ(seen->owner.data(), &panel);
    EXPECT_FALSE(seen->staysOnTop);
}

TEST_F(QtDialogServiceTest, ABoxFromInsideAModalDialogBelongsToThatDialog)
{
    QWidget panel;
    panel.resize(400, 300);
    workIn(panel);
    QWidget progress;
    showProgress(progress);
    auto owners = std::make_shared<std::vector<QPointer<QWidget>>>();
    auto onTop = std::make_shared<std::vector<bool>>();
    // The input box waits; from inside it a box comes, which is answered first.
    QTimer::singleShot(0, [this, owners, onTop] {
        auto *input = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(input, nullptr) << "no input box came";
        owners->push_back(input->parentWidget());
        onTop->push_back(input->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QTimer::singleShot(0, [owners, input] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            owners->push_back(box->parentWidget());
            EXPECT_NE(box->parentWidget(), nullptr);
            EXPECT_EQ(box->parentWidget(), input);
            clickOk(*box);
        });
        service_->messageBox(QStringLiteral("The name is taken."));
        auto *edit = input->findChild<QLineEdit *>();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Page 2"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    const std::optional<QString> typed = service_->inputBox(QStringLiteral("Please Enter Name for New Page"));
    ASSERT_TRUE(typed);
    EXPECT_EQ(*typed, QStringLiteral("Page 2"));
    ASSERT_EQ(owners->size(), 2u);
    EXPECT_EQ(owners->front().data(), &panel);
    ASSERT_EQ(onTop->size(), 1u);
    EXPECT_TRUE(onTop->front()) << "over the progress window as well";
}

// The desk's load and save dialogs, each with its filter as the desk writes it: the real
// file dialog is given each type once, and its "Files of type" box reads it once.
TEST_F(QtDialogServiceTest, EachLoadAndSaveDialogOffersItsFileTypesOnce)
{
    struct Case {
        const char *dialog;
        const char *filter;
        bool save;
        QStringList offered;
    };
    const Case cases[] = {
        {"Load Show / Configuration", "*.QCF", false, {"*.QCF"}},
        {"Name and Save Show/Configuration File", "(*.QCF)|*.QCF", true, {"(*.QCF)"}},
        {"Load Workspace", "(*.QWS)|*.QWS", false, {"(*.QWS)"}},
        {"Save Workspace", "(*.QWS)|*.QWS", true, {"(*.QWS)"}},
        {"a sequence file", "(*.QSQ)|*.QSQ", false, {"(*.QSQ)"}},
        {"a fixture profile", "(*.FIX)|*.FIX|", true, {"(*.FIX)"}},
        {"a DDL import", "(*.DDL)|*.DDL|", false, {"(*.DDL)"}},
        {"a schedule", "(*.QSC)|*.QSC", true, {"(*.QSC)"}},
        {"the profile's picture", "(*.bmp)|*.bmp|(*.ico)|*.ico|", false, {"(*.bmp)", "(*.ico)"}},
        {"a preset's picture", "Pictures|*.bmp;*.ico|All Files|*.*", false,
            {"Pictures (*.bmp *.ico)", "All Files (*.*)"}},
        {"a named type", "Show files (*.QCF)|*.QCF", true, {"Show files (*.QCF)"}},
        {"a type without its pattern", "Show files|*.QCF", false, {"Show files (*.QCF)"}},
    };
    QWidget panel;
    panel.resize(400, 300);
    workIn(panel);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dialog);
        auto given = std::make_shared<QStringList>();
        auto typeBox = std::make_shared<QStringList>();
        QTimer::singleShot(0, [given, typeBox] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << "no file dialog came";
            *given = dialog->nameFilters();
            if (auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo")))
                for (int i = 0; i < types->count(); ++i)
                    typeBox->push_back(types->itemText(i));
            dialog->reject();
        });
        FileDialogRequest r;
        r.title = QLatin1String(c.dialog);
        r.folder = programFolder();
        r.filter = QLatin1String(c.filter);
        const std::optional<QString> answer = c.save ? service_->saveFile(r) : service_->openFile(r);
        EXPECT_FALSE(answer.has_value());
        const std::string offered = c.offered.join(QStringLiteral(";;")).toStdString();
        EXPECT_EQ(given->join(QStringLiteral(";;")).toStdString(), offered);
        EXPECT_EQ(typeBox->join(QStringLiteral(";;")).toStdString(), offered)
            << "what \"Files of type\" reads";
    }
}

} // namespace
} // namespace quill::test
