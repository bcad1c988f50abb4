// What a desk button's face prints from its state, bindings and timer (names in one or two
// lines, "FADING OUT", the binding label and its size, the timer mark), which wing light
// follows it, the wing's key labels and the scene list of a playing button.
#include "desk/model/ButtonFace.h"

#include <gtest/gtest.h>

using namespace quill;
namespace bf = quill::buttonFace;

namespace {

// Names measured as 80 twips a character: up to 14 characters fit the 1,125-twip button.
bf::Inputs inputs(const QString &name, const QString &state = QStringLiteral("off"))
{
    bf::Inputs in;
    in.name = name;
    in.state = state;
    in.nameWidth = 80.0 * double(name.trimmed().size());
    in.lineHeight = 200;
    return in;
}

QStringList texts(const std::vector<bf::Text> &lines)
{
    QStringList out;
    for (const bf::Text &t : lines)
        out << t.text;
    return out;
}

TEST(ButtonFace, NamesPrintInOneLineOrInTwoHalvesWhenTooWide)
{
    struct Case {
        const char *name;
        double width; // measured width of the whole name
        QStringList lines;
    };
    const Case cases[] = {
        {"Strobes", 700, {"Strobes"}}, {"Intro.part", 900, {"Intro"}}, // fits: the base part
        {"Intro.part", 1200, {"Intro", ".part"}}, // too wide: the whole name, 5 + 5
        {"ABCDEFG", 1125, {"ABCD", "EFG"}}, // as wide as the button: two lines, 4 + 3
        {"ABCDEFGHI", 1300, {"ABCD", "EFGHI"}}, // 9 -> 4 + 5
        {"ABCDEFGHIJK", 1400, {"ABCDEF", "GHIJK"}}, // 11 -> 6 + 5
        {"  Wash  ", 500, {"Wash"}}, // trimmed
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bf::Inputs in = inputs(QLatin1String(c.name));
        in.nameWidth = c.width;
        const bf::Layout l = bf::layOut(in);
        EXPECT_EQ(texts(l.name), c.lines);
        ASSERT_FALSE(l.name.empty());
        EXPECT_DOUBLE_EQ(l.name[0].y, 1125 / 2.7);
        EXPECT_EQ(l.name[0].colour, 0);
        EXPECT_EQ(l.name[0].size, 8);
        if (l.name.size() == 2) {
            EXPECT_DOUBLE_EQ(l.name[1].y, 1125 / 2.7 + 200) << "the second line comes on the next text line";
            for (const bf::Text &line : l.name)
                EXPECT_DOUBLE_EQ(line.x, 562.5 - 42 * double(line.text.size()));
        }
    }
    // A seven-character name that fits starts at 562.5 - 294; a base part is centred by
    // the whole name's length.
    EXPECT_DOUBLE_EQ(bf::layOut(inputs("Strobes")).name[0].x, 562.5 - 294);
    bf::Inputs dotted = inputs("Intro.part");
    EXPECT_DOUBLE_EQ(bf::layOut(dotted).name[0].x, 562.5 - 42 * 10);
    EXPECT_EQ(bf::basePart(".QSQ"), ".QSQ") << "a leading dot does not begin an extension";
    EXPECT_EQ(bf::firstLineLength(7), 4);
    EXPECT_EQ(bf::firstLineLength(9), 4);
    EXPECT_EQ(bf::firstLineLength(11), 6);
}

TEST(ButtonFace, MarksFollowFadingBindingAndTimer)
{
    struct Case {
        const char *what;
        bool fading;
        const char *assignment;
        const char *wingLabel;
        bool timer;
        const char *label; // nullptr: no label printed
        double labelSize;
        double labelX;
    };
    const Case cases[] = {
        {"plain", false, "", "", false, nullptr, 0, 0},
        {"fading", true, "", "", false, nullptr, 0, 0},
        {"key", false, "Q", "", false, "Q", 10, 562.5 - 50},
        {"space bar", false, "spaceBar", "", false, "spaceBar", 7, 562.5 - 30 * 8},
        {"midi note", false, "36,1", "", false, "36,1", 7, 562.5 - 30 * 4},
        {"wing key", false, "11,1", "A::12", false, "A::12", 7, 562.5 - 30 * 5},
        {"wing fader", false, "58,33", "F::3", true, "F::3", 7, 562.5 - 30 * 4},
        {"timer only", false, "", "", true, nullptr, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        bf::Inputs in = inputs("Wash", "on");
        in.fading = c.fading;
        in.assignment = QLatin1String(c.assignment);
        in.wingLabel = QLatin1String(c.wingLabel);
        in.timerActive = c.timer;
        const bf::Layout l = bf::layOut(in);
        ASSERT_EQ(l.fading.has_value(), c.fading);
        if (c.fading) {
            EXPECT_EQ(l.fading->text, "FADING OUT");
            EXPECT_EQ(l.fading->colour, 0x404040);
            EXPECT_DOUBLE_EQ(l.fading->x, 562.5 - 38 * 12);
            EXPECT_DOUBLE_EQ(l.fading->y, 1125 / 11.0);
        }
        ASSERT_EQ(l.label.has_value(), c.label != nullptr);
        if (c.label) {
            EXPECT_EQ(l.label->text, QLatin1String(c.label));
            EXPECT_EQ(l.label->colour, 0x400000);
            EXPECT_EQ(l.label->size, c.labelSize);
            EXPECT_DOUBLE_EQ(l.label->x, c.labelX);
            EXPECT_EQ(l.label->y, 775);
        }
        EXPECT_EQ(l.timerMark, c.timer);
        if (c.timer) {
            EXPECT_EQ(l.timerLeft, 1125 - 255 - 20);
            EXPECT_EQ(l.timerTop, 20);
        }
    }
}

TEST(ButtonFace, WingKeyLabelsNameTheWingsFadersAndKeys)
{
    const std::pair<const char *, const char *> cases[] = {
        {"48,33", "F::1"},
        {"58,33", "F::3"},
        {"83,33", "F::8"},
        {"0,1", "A::1"},
        {"15,1", "A::16"},
        {"0,2", "A::17"},
        {"15,2", "A::32"},
        {"49,33", ""},
        {"16,1", ""},
        {"15,3", ""},
        {"Q", ""},
        {"", ""},
    };
    for (const auto &[key, label] : cases)
        EXPECT_EQ(bf::wingKeyLabel(QLatin1String(key)), QLatin1String(label)) << key;
}

TEST(ButtonFace, TheWingLightFollowsTheMidiBindingOfTheButton)
{
    struct Case {
        const char *assignment;
        const char *state;
        int note; // -1: nothing is sent
        bool on;
    };
    const Case cases[] = {
        {"50,1", "on", 51, true}, // above a fader: the next note
        {"48,33", "multi on", 49, true}, {"84,1", "timeline on", 85, true}, {"5,1", "on", 5, true},
        {"5,2", "auto on", 5, true}, {"5,1", "off", 5, false}, {"50,1", "multi off", 51, false},
        {"30,1", "on", -1, false}, // no light for it on the wing
        {"16,1", "on", -1, false}, {"85,1", "on", -1, false}, {"Q", "on", -1, false}, // a key, not a note
        {"spaceBar", "on", -1, false}, {"", "on", -1, false},
        {"x,1", "on", 0, true}, // a note that is not a number reads as 0
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.assignment) + " " + c.state);
        const auto light = bf::wingLight(QLatin1String(c.assignment), QLatin1String(c.state));
        ASSERT_EQ(light.has_value(), c.note >= 0);
        if (!light)
            continue;
        EXPECT_EQ(light->note, c.note);
        EXPECT_EQ(light->on, c.on);
        EXPECT_EQ(light->velocity, c.on ? 64 : 0);
    }
}

TEST(ButtonFace, TheSceneListNamesEveryStepAndChecksTheCurrentOne)
{
    bf::SceneList l = bf::sceneList({" Intro ", "", "   "}, 2);
    EXPECT_EQ(l.captions, QStringList({"Intro", "Scene 2", "Scene 3", "GO/PAUSE"}));
    EXPECT_EQ(l.checked, 2);
    EXPECT_EQ(bf::sceneList({"A"}, 0).checked, 0) << "nothing checked before the first step";
    EXPECT_EQ(bf::sceneList({"A"}, 5).checked, 0) << "a step past the list checks nothing";
    EXPECT_EQ(bf::sceneList({}, 1).captions, QStringList({"GO/PAUSE"}));
}

} // namespace
