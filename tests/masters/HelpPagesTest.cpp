// The desk's help on the top bar and the programming panel: the shipped help page, opened in
// the browser through the desktop's opener, and the product web site from the settings.
#include "TopBarDesk.h"

#include "core/miscGlobalFunctions.h"
#include "platform/model/ProgramFolder.h"
#include "programming/Main.h"
#include "programming/PanelMenus.h"
#include "show/model/HelpPages.h"
#include "support/FakeShellOpen.h"
#include "support/RoadRig.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace quill::test {
namespace {

const QString kHelpPage = QStringLiteral("Quillmora Help/help.htm");

// The shipped page as a browser reads it: its ids, its links within the page, its title
// and the text of its body.
struct HelpPage {
    QString error;
    QString title;
    QSet<QString> ids;
    QStringList anchors;
    QString text;
    QString firstStep; // the text of the first step of the first show
};

HelpPage readHelpPage(const QString &path)
{
    HelpPage page;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        page.error = file.errorString();
        return page;
    }
    QXmlStreamReader xml(&file);
    bool inTitle = false;
    int firstShowSteps = -1; // -1: before the first show's list; 0: in it; 1 and on: past its first step
    int depthInStep = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString id = xml.attributes().value(QStringLiteral("id")).toString();
            if (!id.isEmpty())
                page.ids.insert(id);
            const QString href = xml.attributes().value(QStringLiteral("href")).toString();
            if (href.startsWith(QLatin1Char('#')))
                page.anchors << href.mid(1);
            inTitle = xml.name() == QLatin1String("title");
            if (id == QLatin1String("first-show"))
                firstShowSteps = 0;
            if (firstShowSteps == 0 && xml.name() == QLatin1String("li"))
                depthInStep = 1;
            else if (depthInStep > 0)
                ++depthInStep;
        } else if (xml.isEndElement()) {
            inTitle = false;
            if (depthInStep > 0 && --depthInStep == 0)
                firstShowSteps = 1;
        } else if (xml.isCharacters()) {
            if (inTitle)
                page.title += xml.text();
            page.text += xml.text();
            if (depthInStep > 0)
                page.firstStep += xml.text();
        }
    }
    if (xml.hasError())
        page.error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    page.text = page.text.simplified();
    page.firstStep = page.firstStep.simplified();
    return page;
}

class HelpPagesTest : public TopBarDesk {
protected:
    void SetUp() override
    {
        TopBarDesk::SetUp();
        auto opener = std::make_unique<FakeShellOpen>();
        opener_ = opener.get();
        installShellOpen(std::move(opener));
    }

    static QString installedPage() { return QDir(programFolder()).filePath(kHelpPage); }

    void chooseHelp(const QString &item)
    {
        frmTop &top = frmTop::instance();
        click(top.cmdTop[9]);
        chooseFrom(top.clkHelp, item);
    }

    FakeShellOpen *opener_ = nullptr;
};

TEST_F(HelpPagesTest, TheShippedHelpPageIsWholeAndCoversTheDesk)
{
    const HelpPage page = readHelpPage(RoadRig::shippedFile(kHelpPage));
    ASSERT_TRUE(page.error.isEmpty()) << page.error.toStdString();
    EXPECT_EQ(page.title, QStringLiteral("Quillmora Help"));
    for (const char *section :
        {"first-show", "modes", "top-bar", "desk", "groups", "windows", "status-line", "keys", "wing"})
        EXPECT_TRUE(page.ids.contains(QLatin1String(section))) << section;
    for (const QString &anchor : page.anchors)
        EXPECT_TRUE(page.ids.contains(anchor)) << "a link to #" << anchor.toStdString() << " leads nowhere";
    // A show without a name has no page to save a button onto: the first step names the
    // show and makes its pages.
    EXPECT_TRUE(page.firstStep.contains(QStringLiteral("Add New Page"))) << page.firstStep.toStdString();
    // The desk's own keys and the commands of the strip, as the desk names them.
    for (const char *said : {"Release Page", "Master Pause", "Clear All", "Space", "Delete", "Insert",
             "Pause", "Escape", "Product Website (Requires Internet Connection)", "ProductWebsite"})
        EXPECT_TRUE(page.text.contains(QLatin1String(said))) << said;
}

TEST_F(HelpPagesTest, TheTopBarsHelpOpensTheShippedPageInTheBrowser)
{
    RoadRig::installShippedFile(kHelpPage);
    bringUpDesk();
    chooseHelp(QStringLiteral("Help"));
    ASSERT_EQ(opener_->opened.size(), 1);
    EXPECT_EQ(opener_->opened.front(), QUrl::fromLocalFile(installedPage()));
    EXPECT_TRUE(dialogs().messages().empty());
    // What the browser is given is the shipped page itself.
    EXPECT_TRUE(readHelpPage(opener_->opened.front().toLocalFile()).error.isEmpty());
}

TEST_F(HelpPagesTest, TheProgrammingPanelsHelpOpensTheSamePage)
{
    RoadRig::installShippedFile(kHelpPage);
    bringUpDesk();
    frmTop &top = frmTop::instance();
    click(top.cmdProgramingMode);
    // "Tools" pops up the panel's "Advanced" menu.
    click(top.cmdTop[1]);
    chooseFrom(Main::instance().menus().Prefrences, QStringLiteral("Help"));
    ASSERT_EQ(opener_->opened.size(), 1);
    EXPECT_EQ(opener_->opened.front(), QUrl::fromLocalFile(installedPage()));
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(HelpPagesTest, AHelpPageThatIsNotThereIsSaidAndNothingOpens)
{
    bringUpDesk();
    dialogs().ok();
    chooseHelp(QStringLiteral("Help"));
    EXPECT_TRUE(opener_->opened.isEmpty());
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {help::missingHelpText(installedPage())});
}

TEST_F(HelpPagesTest, ADesktopWithoutABrowserIsSaid)
{
    RoadRig::installShippedFile(kHelpPage);
    opener_->refuse = true;
    bringUpDesk();
    dialogs().ok();
    chooseHelp(QStringLiteral("Help"));
    EXPECT_EQ(opener_->opened.size(), 1);
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {help::unopenedText(installedPage())});
}

TEST_F(HelpPagesTest, TheProductWebsiteSaysThatNoneIsSetUntilTheSettingsNameIt)
{
    bringUpDesk();
    dialogs().ok();
    chooseHelp(QStringLiteral("Product Website (Requires Internet Connection)"));
    EXPECT_TRUE(opener_->opened.isEmpty());
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {help::noWebsiteText()});
    EXPECT_TRUE(help::noWebsiteText().contains(QStringLiteral("[Support]")));

    dialogs().clearRecord();
    miscGlobalFunctions::writeIniString(iniFilePath(), QLatin1String(help::kWebsiteSection),
        QLatin1String(help::kWebsiteKey), QStringLiteral(" www.quillmora.example/desk "));
    chooseHelp(QStringLiteral("Product Website (Requires Internet Connection)"));
    ASSERT_EQ(opener_->opened.size(), 1);
    EXPECT_EQ(opener_->opened.front(), QUrl(QStringLiteral("http://www.quillmora.example/desk")));
    EXPECT_TRUE(dialogs().messages().empty());
}

} // namespace
} // namespace quill::test
