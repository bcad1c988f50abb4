#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

namespace quill {

class Main;

// The programming panel's fixture layout and patching: the layout's icons built for the
// patched fixtures, each fixture's type classified from its profile, the Groups menu's
// items and the removal of fixtures with the rebuild after it. Each is a thin call into
// the layout's own module. A controller parented to the panel.
class PanelFixtureLayout : public QObject {
public:
    explicit PanelFixtureLayout(Main &panel);

    // How many fixtures the next fixture_layout builds icons for, from its first number.
    int32_t layoutIconCount = 0;
    // Builds (or with hideOnly only hides) the layout's icons of fixtures first ..
    // first + layoutIconCount - 1 and classifies those fixtures.
    void fixture_layout(int16_t first, bool hideOnly);
    // Re-derives start channel, profile slot and role channels of every patched fixture.
    void refreshLoadedFixtureTypes();
    void findlightclass(int16_t fixtureNumber);
    void findPanandTilt(int16_t fixtureNumber);
    void findIfBeamHasShutter(int16_t fixtureNumber);
    void findifcolormixer(int16_t fixtureNumber);
    void getFixtureDimmersandFoggers();
    // Gives group g its item of the panel's Groups menu (selectgroup) captioned caption;
    // an item that exists only takes the caption, so a patch never stops on it.
    void createGroupMenuItem(int g, const QString &caption);
    // "Remove Currently Selected Fixture(s)": removes the fixtures whose layout icons are
    // selected, after its question.
    void removefixture_Click();
    // The same command on the given fixture numbers (the patch list's confirmed row).
    void removefixture_Click(const std::vector<int32_t> &fixtures);
    // The rebuild after removals: layout, profiles, fixture types, save, live mirror.
    void refreshAfterRemoveAFixture();

private:
    Main &panel_;
};

} // namespace quill
