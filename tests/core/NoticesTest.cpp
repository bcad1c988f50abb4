/*
 * Tests how notices reach the user: as a box at once, or, while a Hold exists, gathered until the
 * outermost Hold is released. The status line of the main window follows at once in either case of
 * holding. Answers to boxes are queued before the call that opens them.
 */
#include "core/Notices.h"
#include "engine/frmPlayBackManager.h"
#include "support/DeskFixture.h"

using namespace quill;

class NoticesTest : public test::DeskFixture { };

TEST_F(NoticesTest, ANoticeIsABoxAtOnceUnlessHeldAndAHeldOneComesOnceWhenTheHoldEnds)
{
    dialogs().ok();
    notices::report(QStringLiteral("first"));
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {QStringLiteral("first")});

    dialogs().clearRecord();
    // The status line is the main window's.
    frmPlayBackManager::instance();
    {
        notices::Hold outer;
        {
            notices::Hold inner;
            notices::report(QStringLiteral("a device is missing"));
            notices::report(QStringLiteral("a setting is bad"));
            // Repeats the first notice. It shows again on the status line, but adds no further box
            // when the hold ends.
            notices::report(QStringLiteral("a device is missing"));
            EXPECT_EQ(frmPlayBackManager::instance().windowTitle(), QStringLiteral("a device is missing"))
                << "the status line says it at once";
            // Releasing the inner hold must not open the boxes while outer still exists.
            inner.release();
        }
        EXPECT_TRUE(dialogs().shown().empty()) << "the outer hold still holds";
        // Something else wrote over the status line meanwhile.
        frmPlayBackManager::instance().setStatusCaption(QStringLiteral("Interface found"));
        // Two answers for three reports, because the repeated notice comes once.
        dialogs().ok().ok();
        outer.release();
        EXPECT_EQ(dialogs().messages(),
            (std::vector<QString> {
                QStringLiteral("a device is missing"), QStringLiteral("a setting is bad")}));
        EXPECT_EQ(frmPlayBackManager::instance().windowTitle(),
            QStringLiteral("a device is missing | a setting is bad"))
            << "once the hold ends the status line says every one";
    }

    // A hold given up without its release shows nothing, and holds nothing afterwards.
    dialogs().clearRecord();
    {
        // Leaves its scope without release(), so the destructor must drop the waiting notice and
        // end the hold; otherwise "after" below would wait too.
        notices::Hold abandoned;
        notices::report(QStringLiteral("never shown"));
    }
    EXPECT_TRUE(dialogs().shown().empty());
    dialogs().ok();
    notices::report(QStringLiteral("after"));
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {QStringLiteral("after")});
}
