/*
 * Builds a small patched show on top of the output fixture and lets a test fill its pages, open
 * the button desk and click on it. Sequences and multi buttons go to disk under the show's pages,
 * while clicks reach the button controls as real mouse events. Opening and clicking both end by
 * letting posted events run, so a test can look at the result straight away.
 */
#include "support/DeskShowFixture.h"

#include "core/DeskState.h"
#include "desk/DeskButton.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/DeskPages.h"
#include "desk/model/MultiButtons.h"
#include "desk/model/clsSequence.h"
#include "platform/model/Twips.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace quill::test {

void DeskShowFixture::SetUp()
{
    // The base set-up runs first, so the show name and the patch go onto the desk it has prepared.
    OutputFixture::SetUp();
    desk().currentShowName = show;
    patchChannels(1, 8);
}

void DeskShowFixture::TearDown()
{
    closePopups();
    OutputFixture::TearDown();
}

void DeskShowFixture::writeSequence(const QString &page, const QString &name, int channel, int level)
{
    ASSERT_TRUE(writeOneLookSequence(show, page, name, channel, level));
}

void DeskShowFixture::writeMulti(const QString &page, const QString &name,
    std::initializer_list<std::pair<const char *, const char *>> members)
{
    // Each member carries just its name and page; everything else stays as a new clsSequence has
    // it.
    SequenceCollection list;
    for (const auto &[member, itsPage] : members) {
        auto m = std::make_shared<clsSequence>();
        m->setTheName(QString::fromLatin1(member));
        m->setMyPage(QString::fromLatin1(itsPage));
        list.append(m);
    }
    QString error;
    ASSERT_TRUE(multiButtons::writeList(
        QDir(deskPages::pageFolder(show, page)).filePath(name + QStringLiteral(".MUL")), list, false, &error))
        << error.toStdString();
}

QString DeskShowFixture::pageFile(const QString &page) const
{
    return QDir(deskPages::pageFolder(show, page)).filePath(QStringLiteral("pageSetting.ini"));
}

frmSequenceShortcuts &DeskShowFixture::openDesk(int widthPixels)
{
    frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
    d.setGeometry(0, 0, widthPixels, 700);
    d.show();
    settle();
    return d;
}

void DeskShowFixture::settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

void DeskShowFixture::closePopups()
{
    // Asks for the active popup again after each close, because closing a submenu can leave its
    // parent menu active.
    for (QWidget *popup = QApplication::activePopupWidget(); popup; popup = QApplication::activePopupWidget())
        popup->close();
}

void DeskShowFixture::clickAt(frmSequenceShortcuts &d, int i, double xTwips, double yTwips)
{
    DeskButton *b = d.cmdSequence[size_t(i)];
    // A failed assertion leaves this helper only; the calling test carries on unless it checks for
    // the failure itself.
    ASSERT_TRUE(b->isVisible()) << "button " << i << " is not on the screen";
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier,
        QPoint(twips::toPixelsRounded(xTwips), twips::toPixelsRounded(yTwips)));
    settle();
}

int DeskShowFixture::buttonIndex(const frmSequenceShortcuts &d, const QString &name)
{
    // Controls count from 1, which leaves 0 free to mean not found. With duplicate names the
    // lowest index wins.
    for (int i = 1; i <= d.currentPageButtonCount; ++i)
        if (d.buttonName(i) == name)
            return i;
    ADD_FAILURE() << "no button " << name.toStdString();
    return 0;
}

} // namespace quill::test
