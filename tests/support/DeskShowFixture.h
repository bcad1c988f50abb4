#pragma once

#include "support/PlaybackFixture.h"

#include <QString>
#include <initializer_list>
#include <utility>

namespace quill {
class frmSequenceShortcuts;
}

namespace quill::test {

// The button desk's window tests: a show "Show" whose channels 1..8 are patched and whose
// output reaches the fake USB-DMX interface, the desk window opened as a plain window, and
// the operator's click on a button. Pop-up menus a test leaves open are closed after it.
class DeskShowFixture : public OutputFixture {
protected:
    const QString show = QStringLiteral("Show");

    void SetUp() override;
    void TearDown() override;

    // A one-step look: the channel at the level, the sequence owning it.
    void writeSequence(const QString &page, const QString &name, int channel, int level);
    // A multi button "<name>.MUL" of the page playing the members, each a button name and
    // the page it stands on, as the Multi wizard saves them.
    void writeMulti(const QString &page, const QString &name,
        std::initializer_list<std::pair<const char *, const char *>> members);
    // The page's "pageSetting.ini".
    QString pageFile(const QString &page) const;
    // The desk window at the screen's top left, 700 pixels high.
    frmSequenceShortcuts &openDesk(int widthPixels = 14025 / 15);

    static void settle();
    static void closePopups();
    // A left click at a point of the button given in twips from its corner.
    static void clickAt(frmSequenceShortcuts &d, int i, double xTwips, double yTwips);
    // The control index of the page's button of that name; a failure when there is none.
    static int buttonIndex(const frmSequenceShortcuts &d, const QString &name);
};

} // namespace quill::test
