// The output monitor: its scroll range, the layout of the 100 label pairs, the levels each
// refresh shows (text made only for a level that changed) and the channel numbers shown
// after a scroll.
#include "engine/frmDmxOutDisplay.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "support/DeskFixture.h"

#include <QLabel>
#include <QScrollBar>

namespace quill {
namespace {

// Fills one universe with levels that can be told apart: channel c holds c % 256, so 255 holds
// 255, 256 holds 0 and 257 holds 1.
class DmxOutDisplayTest : public test::DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        // The level table is sized before the loop writes it, since the loop runs up to index 512.
        tables::redimForMoreUniverses(desk(), 512);
        for (int c = 1; c <= 512; ++c)
            desk().dmxLevels[c] = c % 256;
    }
    // k counts from 1, as the pairs do; label 0 exists but stays hidden.
    static QString level(frmDmxOutDisplay &w, int k) { return w.lblDMXValue[size_t(k)]->text(); }
    static QString number(frmDmxOutDisplay &w, int k) { return w.lblChannelNumber[size_t(k)]->text(); }
};

TEST_F(DmxOutDisplayTest, OneUniverseScrollsTo412AndShowsTheLast100Channels)
{
    auto &w = frmDmxOutDisplay::instance();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("DMX Output"));
    EXPECT_EQ(w.vscrDmxChannels->minimum(), 0);
    // 512 channels less the 100 shown leaves 412, so at the end of the range the last pair lands
    // exactly on channel 512.
    EXPECT_EQ(w.vscrDmxChannels->maximum(), 412);
    EXPECT_EQ(w.HiResTimer1.interval(), 50);
    EXPECT_TRUE(w.HiResTimer1.isActive());

    w.vscrDmxChannels->setValue(412);
    // The timer's handler is called directly, so the case neither waits 50 ms nor needs an event
    // loop. Pair k shows channel 412 + k: pair 1 is channel 413 with level 157, pair 100 is
    // channel 512 with level 0.
    w.HiResTimer1_Timer();
    EXPECT_EQ(number(w, 1), QStringLiteral("413"));
    EXPECT_EQ(level(w, 1), QString::number(413 % 256));
    EXPECT_EQ(number(w, 100), QStringLiteral("512"));
    EXPECT_EQ(level(w, 100), QString::number(512 % 256));
}

TEST_F(DmxOutDisplayTest, AScrollShowsChannelNumbersUntilTheNextRefresh)
{
    auto &w = frmDmxOutDisplay::instance();
    w.HiResTimer1_Timer();
    EXPECT_EQ(level(w, 5), QStringLiteral("5"));
    // 17 differs from the old level 5 and from the channel number 105, so each text expected below
    // can have come from one source only.
    desk().dmxLevels[105] = 17;
    w.vscrDmxChannels->setValue(100);
    EXPECT_EQ(level(w, 5), QStringLiteral("105"));
    EXPECT_EQ(number(w, 5), QStringLiteral("105"));
    w.HiResTimer1_Timer();
    EXPECT_EQ(level(w, 5), QStringLiteral("17"));
    EXPECT_EQ(number(w, 5), QStringLiteral("105"));
}

// Text put into a label by hand serves as the probe: it survives a refresh that skips the label
// and is lost in one that writes it.
TEST_F(DmxOutDisplayTest, ARefreshMakesTextOnlyForChangedLevelsYetAlwaysAfterAScroll)
{
    auto &w = frmDmxOutDisplay::instance();
    w.HiResTimer1_Timer();
    EXPECT_EQ(level(w, 5), QStringLiteral("5"));
    // A label the refresh leaves alone keeps whatever it shows.
    w.lblDMXValue[5]->setText(QStringLiteral("kept"));
    w.HiResTimer1_Timer();
    EXPECT_EQ(level(w, 5), QStringLiteral("kept")) << "an unchanged level is not written again";
    desk().dmxLevels[5] = 6;
    w.HiResTimer1_Timer();
    EXPECT_EQ(level(w, 5), QStringLiteral("6"));

    // The scroll shows channel numbers; the next refresh shows the level again even where
    // it equals the level that label showed before the scroll.
    desk().dmxLevels[105] = 6;
    // Pair 5 now stands for channel 105, whose level 6 equals the last level written. Comparing
    // levels alone would leave the channel number standing in the level label.
    w.vscrDmxChannels->setValue(100);
    EXPECT_EQ(level(w, 5), QStringLiteral("105"));
    w.HiResTimer1_Timer();
    EXPECT_EQ(level(w, 5), QStringLiteral("6"));
}

TEST_F(DmxOutDisplayTest, PairsLieInRowsOfThirteen)
{
    auto &w = frmDmxOutDisplay::instance();
    struct Case {
        int k, levelLeft, rowBelowFirst, channelLeft;
    };
    // Columns are 625 twips apart and the row is (k - 1) / 13. The first row starts at 155, later
    // rows at 130: pair 15 is row 1, column 1, so 130 + 625 = 755. Channel labels lie 50 to the
    // left of their level, but only 5 in the first column of the later rows.
    const std::vector<Case> cases = {
        {1, 155, 0, 105},
        {2, 780, 0, 730},
        {13, 7655, 0, 7605},
        {14, 130, 1, 125},
        {15, 755, 1, 705},
        {26, 7630, 1, 7580},
        {27, 130, 2, 125},
        {92, 130, 7, 125},
        {100, 5130, 7, 5080},
    };
    const auto check = [&] {
        const int firstTop = w.levelLabelTwips(1).top();
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "pair " << c.k);
            const QRect levelRect = w.levelLabelTwips(c.k);
            const QRect channelRect = w.channelLabelTwips(c.k);
            EXPECT_EQ(levelRect.left(), c.levelLeft);
            EXPECT_EQ(levelRect.top(), firstTop + 400 * c.rowBelowFirst);
            EXPECT_EQ(channelRect.left(), c.channelLeft);
            EXPECT_EQ(channelRect.top(), levelRect.top() + 145);
            EXPECT_EQ(levelRect.size(), QSize(330, 225));
            EXPECT_EQ(channelRect.size(), QSize(420, 255));
        }
        // Pair 100 is in row 99 / 13 = 7, so the height is seven row steps of 400 below the first
        // row plus 800.
        EXPECT_EQ(w.heightTwips(), firstTop + 7 * 400 + 800);
    };
    check();
    w.vscrDmxChannels->setValue(200); // laid out again: the same places
    check();
    // isVisibleTo() answers as if the window were shown, so the case need not open it.
    EXPECT_FALSE(w.lblDMXValue[0]->isVisibleTo(&w));
    EXPECT_TRUE(w.lblDMXValue[100]->isVisibleTo(&w));
}

TEST_F(DmxOutDisplayTest, TheRangeIsTakenAtOpeningAndFewerChannelsReadNothingPast)
{
    auto &w = frmDmxOutDisplay::instance();
    int32_t channels = 1024;
    tables::redimForMoreUniverses(desk(), channels);
    EXPECT_EQ(w.vscrDmxChannels->maximum(), 412) << "a universe added later does not extend the range";
    w.vscrDmxChannels->setValue(412);
    tables::redimForMoreUniverses(desk(), 512);
    // At scroll 412 pair 38 is channel 450, the last in use, with level 194. Pair 39 would be
    // channel 451 and must be blank, although the table still holds a level there.
    desk().channelCount = 450; // fewer channels in use than the monitor shows
    w.HiResTimer1_Timer();
    EXPECT_EQ(level(w, 38), QString::number(450 % 256));
    EXPECT_EQ(level(w, 39), QString()) << "channel 451 is not in use";
}

} // namespace
} // namespace quill
