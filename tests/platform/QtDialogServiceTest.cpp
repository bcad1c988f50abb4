// The real dialogs of the program on the offscreen platform: a box belongs to the window the
// operator works in (not to a window that only tells, as the progress of a patch) and stands
// on top while a window of the desk does, so that it never opens under one.
#include "platform/QtDialogService.h"
#include "support/DeskFixture.h"

#include <QApplication>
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

} // namespace
} // namespace quill::test
