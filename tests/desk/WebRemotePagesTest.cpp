// What the web remote publishes: the data reply joined from the pages and buttons, each
// encoded once until it changes, and texts that can never break out of their quotes.
#include "desk/model/WebRemotePages.h"

#include <gtest/gtest.h>

using namespace quill::webremote;

namespace {

// The frame of the reply is spelled out here, line breaks included, so a change in what browsers
// receive fails the tests. The title is passed with its quotes on; the default is what a fresh
// list publishes.
QString reply(
    const QString &pages, const QString &buttons, const QString &title = QStringLiteral("\"Quillmora\""))
{
    return QStringLiteral("{  bSuccess: true, aPages: [\r\n") + pages
        + QStringLiteral("\r\n], aButtons: [\r\n") + buttons + QStringLiteral("\r\n], sPageTitle: ") + title
        + QStringLiteral(" }");
}

TEST(WebRemotePages, AnEmptyListAndPagesWithoutButtonsGiveNoStraySeparators)
{
    PublishedPages pages;
    // With nothing added, both arrays hold nothing but their line breaks.
    EXPECT_EQ(pages.encodeDataReply(), reply(QString(), QString()));

    pages.AddPage("1").setName("Page 1");
    pages.AddPage("2").setName("Empty");
    clsPageInfo &third = pages.AddPage("3");
    third.setName("Page 3");
    // The references to the page and its buttons are kept and used after more has been added, so
    // adding a button must not move those already there.
    clsButtonInfo &wash = third.AddButton("1");
    wash.setCaption("Wash");
    clsButtonInfo &chase = third.AddButton("2");
    chase.setCaption("Chase");
    chase.setButtonType(2);
    // Added last, yet first in the reply: buttons are joined in the order of their pages. Page 2
    // has none and must not leave a comma behind.
    pages.Pages("1")->AddButton("1").setCaption("Fog");
    pages.setPageTitle("My Show");

    EXPECT_EQ(pages.encodeDataReply(),
        reply(QStringLiteral("{sID: \"1\", sName: \"Page 1\"},\r\n{sID: \"2\", sName: \"Empty\"},\r\n"
                             "{sID: \"3\", sName: \"Page 3\"}"),
            QStringLiteral(
                "{sPageID: \"1\", sButtonID: \"1\", sCaption: \"Fog\", bIsOn: false, bIsLocked: false, "
                "nButtonType: 0},\r\n"
                "{sPageID: \"3\", sButtonID: \"1\", sCaption: \"Wash\", bIsOn: false, bIsLocked: false, "
                "nButtonType: 0},\r\n"
                "{sPageID: \"3\", sButtonID: \"2\", sCaption: \"Chase\", bIsOn: false, bIsLocked: false, "
                "nButtonType: 2}"),
            QStringLiteral("\"My Show\"")));

    // A change re-encodes that button alone.
    wash.setIsOn(true);
    // The reply was already encoded once above, so a text kept from then would still say false for
    // "Wash".
    const QString after = pages.encodeDataReply();
    EXPECT_TRUE(after.contains("sCaption: \"Wash\", bIsOn: true"));
    EXPECT_TRUE(after.contains("sCaption: \"Chase\", bIsOn: false"));
    EXPECT_TRUE(after.contains("sCaption: \"Fog\", bIsOn: false"));
}

TEST(WebRemotePages, AddingAnIdThatExistsStartsItAfreshAtTheEnd)
{
    PublishedPages pages;
    pages.AddPage("1").setName("One");
    pages.Pages("1")->AddButton("1").setCaption("A");
    pages.AddPage("2").setName("Two");
    // Page "1" exists, so the old one goes with its name and its button, and a blank one joins
    // behind "2": the order 1, 2 becomes 2, 1.
    clsPageInfo &again = pages.AddPage("1");
    EXPECT_EQ(pages.pageIds(), (QStringList {"2", "1"}));
    EXPECT_TRUE(again.Name().isEmpty());
    EXPECT_EQ(again.Buttons("1"), nullptr);
    EXPECT_EQ(pages.Pages("7"), nullptr);
    pages.RemovePage("7"); // a missing id is ignored
    // Removing another page must leave the reference to page "1" usable, as the next lines work
    // through it.
    pages.RemovePage("2");
    EXPECT_EQ(pages.pageIds(), (QStringList {"1"}));
    again.RemoveButton("9");
    EXPECT_EQ(again.GetJSButtonArray("1"), QString());
}

TEST(WebRemotePages, TextsAreQuotedSoNothingEndsTheirStringOrTheScript)
{
    const std::vector<std::pair<QString, QString>> cases {
        {QStringLiteral("Wash"), QStringLiteral("\"Wash\"")},
        {QStringLiteral("Say \"Go\""), QStringLiteral("\"Say \\\"Go\\\"\"")},
        {QStringLiteral("C:\\path"), QStringLiteral("\"C:\\\\path\"")},
        {QStringLiteral("</script><b>"), QStringLiteral("\"\\u003c/script\\u003e\\u003cb\\u003e\"")},
        {QStringLiteral("line\r\nbreak\t"), QStringLiteral("\"line\\u000d\\u000abreak\\u0009\"")},
        {QStringLiteral("it's"), QStringLiteral("\"it\\'s\"")},
        {QStringLiteral("Bühne"), QStringLiteral("\"B\\u00fchne\"")},
    };
    for (const auto &[text, quoted] : cases)
        EXPECT_EQ(quoteJS(text), quoted) << text.toStdString();

    // The same rule seen through a whole reply: the title's leading quote comes out escaped, so
    // the rest stays text inside the string.
    PublishedPages pages;
    pages.setPageTitle(QStringLiteral("\"}; alert(1); //"));
    EXPECT_TRUE(pages.encodeDataReply().endsWith(QStringLiteral("sPageTitle: \"\\\"}; alert(1); //\" }")));
}

} // namespace
