// Playback Mode as an operator works it in the running desk, on the screen the executable
// is given: the control wing found under the names ALSA gives it, its view keys lit from the
// top bar's views and from its own keys, and found again after a re-plug under another
// client number; the bindings of an older keyboardShortcuts.ini pressed from the desk and
// the strobe window; an auto-pilot button's list on the desk's strip, stepped, edited,
// saved and run on beats that nobody taps, and on the beats of a click track the Audio
// Trigger hears from the desk's "Trigger Settings", and a sound-to-matrix step flashing
// two washes to the clicks; a multi of all playbacks whose members are named
// by their playbacks, an earlier look of the name kept on No; twenty views on the top bar,
// a refused rename, and Programming Mode back on the view it left. The USB-DMX interface
// and Art-Net show the levels, the MIDI fake the wing's lights, the files what was saved.
#include "DeskArrangement.h"

#include "core/DeskState.h"
#include "core/IniFile.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/DeskAutoPilotPane.h"
#include "desk/DeskBottomTools.h"
#include "desk/DeskButton.h"
#include "desk/frmMultiWizard.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/ButtonFace.h"
#include "desk/model/DeskPages.h"
#include "desk/model/SequenceListFile.h"
#include "effects/SoundToLight.h"
#include "effects/audio/model/SoundToMatrixSceneString.h"
#include "engine/DeviceArrival.h"
#include "engine/frmDmxTiming.h"
#include "engine/frmPlayBackManager.h"
#include "layout/fixture.h"
#include "masters/frmStrobe.h"
#include "masters/frmTop.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "platform/model/MidiDevices.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "programming/PanelRecorder.h"
#include "support/AudioSignals.h"
#include "support/FakeMidiDevices.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <map>
#include <set>

namespace quill::test {
namespace {

namespace dp = quill::deskPages;

const QString kThrough = QStringLiteral("Midi Through:Midi Through Port-0 14:0");
const QString kWing = QStringLiteral("Quillmora Control Wing:Quillmora Control Wing MIDI 1 20:0");
// The same wing plugged in again: the sequencer gives it another client number.
const QString kWingAgain = QStringLiteral("Quillmora Control Wing:Quillmora Control Wing MIDI 1 24:0");

class PlaybackModeInputs : public DeskRoadFixture {
protected:
    const QString show = QStringLiteral("Gala");
    const QString page = QStringLiteral("Page 1");

    void SetUp() override
    {
        DeskRoadFixture::SetUp();
        auto devices = std::make_unique<FakeMidiDevices>();
        midi_ = devices.get();
        midi_->inputs = {kThrough, kWing};
        midi_->outputs = {kThrough, kWing};
        installMidiDevices(std::move(devices));
        openDesk();
        frmTop::instance().initMidi();
        frmTop::instance().followDeviceArrival();
        // Two washes: dimmer, pan, tilt, red, green, blue at channels 1-6 and 7-12.
        patchWashes(1, 2);
        rig().connectOutputs();
        desk().currentShowName = show;
        desk().showFileName = show + QStringLiteral(".QCF");
        // What the patch and the outputs said is theirs.
        dialogs().clearRecord();
    }
    void TearDown() override
    {
        for (QWidget *popup = QApplication::activePopupWidget(); popup;
             popup = QApplication::activePopupWidget())
            popup->close();
        DeskRoadFixture::TearDown();
        installMidiDevices(nullptr);
    }

    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }

    void writeLook(const QString &onPage, const QString &name, int channel, int level)
    {
        ASSERT_TRUE(writeLookSequence(show, onPage, name, channel, level)) << name.toStdString();
    }

    // The top bar's Playback Mode with the show's pages on the desk, page 1 shown.
    frmSequenceShortcuts &playbackMode()
    {
        click(frmTop::instance().cmdPlaybackMode);
        frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
        d.loadPageButtons();
        settle();
        EXPECT_GT(d.pageTabs->cmdPages.size(), size_t(1)) << "the show's pages are on the desk";
        if (d.pageTabs->cmdPages.size() > 1)
            click(d.pageTabs->cmdPages[1]);
        return d;
    }
    static DeskButton *button(const frmSequenceShortcuts &d, const QString &name)
    {
        for (int i = 1; i <= d.currentPageButtonCount; ++i)
            if (d.buttonName(i) == name)
                return d.cmdSequence[size_t(i)];
        ADD_FAILURE() << name.toStdString() << " is not on the page";
        return nullptr;
    }
    static QString state(const frmSequenceShortcuts &d, const QString &name)
    {
        for (int i = 1; i <= d.currentPageButtonCount; ++i)
            if (d.buttonName(i) == name)
                return d.buttonState(i);
        return QStringLiteral("<not on the page>");
    }
    // A click in the top of the button: the page's other buttons are released first.
    static void press(const frmSequenceShortcuts &d, const QString &name)
    {
        DeskButton *b = button(d, name);
        ASSERT_TRUE(b);
        clickAt(b, QPoint(twips::toPixelsRounded(562), twips::toPixelsRounded(200)));
        settle();
    }
    // The same levels out of both outputs once the fades are through.
    void expectOut(std::initializer_list<int> channels, const std::vector<int> &expected, const char *what)
    {
        RoadRig::runOutput(120);
        EXPECT_EQ(rig().usbLevels(channels), expected) << what << ", the USB-DMX interface";
        EXPECT_EQ(rig().artNetLevels(channels), expected) << what << ", Art-Net";
    }
    QString statusLine() const { return frmPlayBackManager::instance().windowTitle(); }
    QStringList messages()
    {
        QStringList out;
        for (const QString &m : dialogs().messages())
            out << m;
        return out;
    }

    // The wing's view keys (notes 106..111) whose last message on the open output lit them.
    std::set<int> litViewKeys() const
    {
        std::map<int, bool> last;
        if (midi_->openOutputPort)
            for (const auto &m : midi_->openOutputPort->messages)
                if (m[1] >= frmTop::kFirstViewKey && m[1] < frmTop::kFirstViewKey + frmTop::kViewKeys)
                    last[m[1]] = (m[0] & 0xF0) == 0x90 && m[2] > 0;
        std::set<int> lit;
        for (const auto &[note, on] : last)
            if (on)
                lit.insert(note);
        return lit;
    }
    // Every view key got its light from the last selection: one lit, the other five dark.
    bool allViewKeysSent() const
    {
        std::set<int> sent;
        if (midi_->openOutputPort)
            for (const auto &m : midi_->openOutputPort->messages)
                if (m[1] >= frmTop::kFirstViewKey && m[1] < frmTop::kFirstViewKey + frmTop::kViewKeys)
                    sent.insert(m[1]);
        return int(sent.size()) == frmTop::kViewKeys;
    }
    static void wingKey(FakeMidiDevices &midi, const QString &port, int note)
    {
        midi.send(port, 0x90, uint8_t(note), 127);
        midi.send(port, 0x90, uint8_t(note), 0);
        settle();
    }
    static void checkDevices()
    {
        QMetaObject::invokeMethod(&DeviceArrival::instance().tmrCheck, "timeout");
        settle();
    }
    static void rightClickView(int index)
    {
        QPushButton *b = frmTop::instance().cmdLayers[size_t(index)];
        ASSERT_TRUE(b->isVisible()) << "view button " << index;
        clickAt(b, b->rect().center(), Qt::RightButton);
        settle();
    }
    // A line of the desk's step list, clicked where the list shows it.
    static void clickLine(frmSequenceShortcuts &d, int row, Qt::MouseButton mouse = Qt::LeftButton)
    {
        QListWidgetItem *item = d.frmAutoPilot->lstSequences->item(row);
        ASSERT_TRUE(item) << "line " << row;
        clickAt(d.frmAutoPilot->lstSequences->viewport(),
            d.frmAutoPilot->lstSequences->visualItemRect(item).center(), mouse);
        settle();
    }
    static QStringList lines(const frmSequenceShortcuts &d)
    {
        QStringList out;
        for (int i = 0; i < d.frmAutoPilot->lstSequences->count(); ++i)
            out << d.frmAutoPilot->lstSequences->item(i)->text();
        return out;
    }
    static QToolButton *arrow(UpDown *updown, bool up)
    {
        const QList<QToolButton *> arrows = updown->findChildren<QToolButton *>();
        for (QToolButton *a : arrows)
            if (a->arrowType() == (up ? Qt::UpArrow : Qt::DownArrow))
                return a;
        return nullptr;
    }
    // The caption fits its button: nothing of it is cut.
    static void expectCaptionFits(const QPushButton *b)
    {
        const int text = b->fontMetrics().horizontalAdvance(b->text());
        EXPECT_LE(text, b->width() - 4) << b->objectName().toStdString() << " \"" << b->text().toStdString()
                                        << "\" is cut on " << roadScreenName().toStdString();
    }

    FakeMidiDevices *midi_ = nullptr;
};

TEST_F(PlaybackModeInputs, TheWingByItsAlsaNameLightsTheViewKeysAndComesBackAfterARePlug)
{
    frmTop &top = frmTop::instance();
    EXPECT_EQ(top.midiInputName(), kWing);
    ASSERT_NE(midi_->openOutputPort, nullptr);
    EXPECT_EQ(midi_->openOutputPort->name, kWing);
    EXPECT_TRUE(top.QuillmoraControlWing);
    EXPECT_EQ(IniFile::readString(
                  iniPath(), QStringLiteral("Midi Input Device"), QStringLiteral("Device Name"), QString()),
        QStringLiteral("Quillmora Control Wing:Quillmora Control Wing MIDI 1"))
        << "stored without the client number the sequencer gave";

    // Two views made from the view menu; a click on the third lights its key alone.
    click(top.cmdProgramingMode);
    for (int i = 0; i < 2; ++i) {
        rightClickView(0);
        chooseInOpenMenu(top.ClkLayerMenu, top.clkAddLayer);
    }
    ASSERT_TRUE(top.cmdLayers[2]->isVisible());
    midi_->openOutputPort->messages.clear();
    click(top.cmdLayers[2]);
    EXPECT_EQ(litViewKeys(), (std::set<int> {108}));
    EXPECT_TRUE(allViewKeysSent()) << "the other five were put out";
    EXPECT_EQ(fixture::instance().currentFixtureLayer, QStringLiteral("View 3"));

    // The wing's own view key: the second view, its light on, the third's out.
    wingKey(*midi_, kWing, 107);
    EXPECT_EQ(top.currentViewIndex(), 1);
    EXPECT_EQ(fixture::instance().currentFixtureLayer, QStringLiteral("View 2"));
    EXPECT_EQ(litViewKeys(), (std::set<int> {107}));

    // Unplugged: said on the status line, both ports closed.
    midi_->inputs = {kThrough};
    midi_->outputs = {kThrough};
    checkDevices();
    EXPECT_EQ(top.midiInputName(), QString());
    EXPECT_EQ(midi_->openOutputPort, nullptr);
    EXPECT_TRUE(statusLine().contains(QStringLiteral("is gone"))) << statusLine().toStdString();

    // Plugged in again under another client number: open at the next look, said so, and
    // the view keys light on the new port.
    midi_->inputs = {kThrough, kWingAgain};
    midi_->outputs = {kThrough, kWingAgain};
    checkDevices();
    EXPECT_EQ(top.midiInputName(), kWingAgain);
    ASSERT_NE(midi_->openOutputPort, nullptr);
    EXPECT_EQ(midi_->openOutputPort->name, kWingAgain);
    EXPECT_EQ(statusLine(),
        QStringLiteral("The MIDI input \"Quillmora Control Wing:Quillmora Control Wing MIDI 1\" is back and "
                       "open again."));
    wingKey(*midi_, kWingAgain, 106);
    EXPECT_EQ(top.currentViewIndex(), 0);
    EXPECT_EQ(litViewKeys(), (std::set<int> {106}));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PlaybackModeInputs, AnOlderKeyFilesFKeyAndNumberPadWorkFromTheDeskAndTheStrobeWindow)
{
    writeLook(page, QStringLiteral("Wash"), 1, 200);
    writeLook(page, QStringLiteral("Beam"), 7, 150);
    writeLook(QStringLiteral("Page 2"), QStringLiteral("Spot"), 4, 90);
    // As every key was once named: the character of its key code, F1 "p", the pad's 0 "`"
    // and 1 "a".
    writeFile(dp::keyboardShortcutsFile(show),
        "[p]\r\nPage 1=Wash\r\nTriggerWash=1\r\n[Wash]\r\nPage 1=p\r\n"
        "[`]\r\nPage 1=Beam\r\nTriggerBeam=0\r\n[Beam]\r\nPage 1=`\r\n"
        "[a]\r\nPageName=Page 2\r\n[Page 2]\r\nPage 2=a\r\n");
    frmSequenceShortcuts &d = playbackMode();
    const auto label = [&](const QString &name) {
        for (int i = 1; i <= d.currentPageButtonCount; ++i)
            if (d.buttonName(i) == name) {
                const buttonFace::Layout face = buttonFace::layOut(d.buttonFaces->faceInputs(i, false));
                return face.label ? face.label->text : QString();
            }
        return QStringLiteral("<not on the page>");
    };
    EXPECT_EQ(label(QStringLiteral("Wash")), QStringLiteral("Key:F1")) << "the face names the key of today";
    EXPECT_EQ(label(QStringLiteral("Beam")), QStringLiteral("Key:NumPad0"));

    // The letter P is not F1.
    QTest::keyClick(&d, Qt::Key_P);
    settle();
    EXPECT_EQ(state(d, QStringLiteral("Wash")), QStringLiteral("off"));
    QTest::keyClick(&d, Qt::Key_F1);
    settle();
    EXPECT_EQ(state(d, QStringLiteral("Wash")), QStringLiteral("on"));
    expectOut({1}, {200}, "F1 latched Wash");

    // From the strobe window: the pad's 0 bumps Beam while it is held.
    frmStrobe &strobe = frmStrobe::instance();
    frameOf(&strobe)->show();
    strobe.show();
    settle();
    // A key without Shift presses in the release zone: Wash goes.
    QTest::keyPress(&strobe, Qt::Key_0, Qt::KeypadModifier);
    settle();
    EXPECT_EQ(state(d, QStringLiteral("Beam")), QStringLiteral("on"));
    expectOut({1, 7}, {0, 150}, "the pad's 0 held");
    QTest::keyRelease(&strobe, Qt::Key_0, Qt::KeypadModifier);
    settle();
    expectOut({1, 7}, {0, 0}, "the pad's 0 let go");

    // The pad's 1 selects page 2, from the strobe window too.
    QTest::keyClick(&strobe, Qt::Key_1, Qt::KeypadModifier);
    settle();
    EXPECT_EQ(d.currentPage, QStringLiteral("Page 2"));
    EXPECT_EQ(state(d, QStringLiteral("Spot")), QStringLiteral("off"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PlaybackModeInputs, TheAutoPilotStripStepsEditsSavesAndRunsOnBeatsNobodyTaps)
{
    writeLook(page, QStringLiteral("Wash"), 1, 200);
    writeLook(page, QStringLiteral("Beam"), 7, 150);
    writeLook(page, QStringLiteral("Spot"), 4, 90);
    // "Show": Wash for a minute, then Beam for four beats, each releasing the page.
    std::vector<seqlist::SequenceListRecord> steps(2);
    steps[0].name = QStringLiteral("Wash");
    steps[0].timeBool = true;
    steps[0].theTime = 1;
    steps[1].name = QStringLiteral("Beam");
    steps[1].beatBool = true;
    steps[1].theBeat = 4;
    for (auto &s : steps) {
        s.page = page;
        s.releaseActive = true;
    }
    const QString file = QDir(dp::pageFolder(show, page)).filePath(QStringLiteral("Show.QTO"));
    writeFile(file, seqlist::encodeSequenceList(steps));
    frmSequenceShortcuts &d = playbackMode();

    // The strip stands at the desk's bottom edge, whole, beside the size icon.
    ASSERT_TRUE(d.frmAutoPilot->isVisible());
    EXPECT_TRUE(d.rect().contains(d.frmAutoPilot->geometry()));
    EXPECT_FALSE(d.frmAutoPilot->geometry().intersects(d.deskLayout->cmdSizeUpDown->geometry()));
    EXPECT_FALSE(d.frmAutoPilot->geometry().intersects(d.deskLayout->lblNewButton->geometry()));
    expectReachable(d.frmAutoPilot, QStringLiteral("the auto-pilot strip"));
    for (QPushButton *b : {static_cast<QPushButton *>(d.frmAutoPilot->cmdTime),
             static_cast<QPushButton *>(d.frmAutoPilot->cmdBeats)})
        expectCaptionFits(b);

    press(d, QStringLiteral("Show"));
    EXPECT_EQ(state(d, QStringLiteral("Show")), QStringLiteral("auto on"));
    EXPECT_EQ(lines(d), (QStringList {"Wash  Release: True", "Beam  Release: True"}));
    EXPECT_EQ(d.frmAutoPilot->cmdStart->text(), QStringLiteral("Stop"));
    EXPECT_EQ(d.frmAutoPilot->txtTime->text(), QStringLiteral("1")) << "the first step's minute";
    EXPECT_EQ(d.frmAutoPilot->cmdTime->themeColor(), 255);
    expectOut({1, 7}, {200, 0}, "the first step");
    saveWindowShot(&frmPlayBackManager::instance(), roadShotName(QStringLiteral("playback-mode-autopilot")));

    // A click on the second line steps to it at once; the list may now be saved.
    clickLine(d, 1);
    EXPECT_EQ(state(d, QStringLiteral("Beam")), QStringLiteral("on"));
    EXPECT_EQ(d.frmAutoPilot->cmdStart->text(), QStringLiteral("Save Changes"));
    EXPECT_EQ(d.frmAutoPilot->txtBeats->text(), QStringLiteral("4"));
    EXPECT_EQ(d.frmAutoPilot->cmdBeats->themeColor(), 255) << "Beam's beats chose the unit";
    expectOut({1, 7}, {0, 150}, "the clicked line");

    // "Delete Event" on the first line, from the list's menu.
    clickLine(d, 0, Qt::RightButton);
    chooseInOpenMenu(d.frmAutoPilot->clkAutoPilotMenu, d.frmAutoPilot->clkDeleteAutoEvent);
    EXPECT_EQ(lines(d), (QStringList {"Beam  Release: True"}));

    // "Insert Event" after Beam: the next press on the page goes into the list.
    clickLine(d, 0, Qt::RightButton);
    dialogs().ok();
    chooseInOpenMenu(d.frmAutoPilot->clkAutoPilotMenu, d.frmAutoPilot->clkInsertAutoEvent);
    EXPECT_EQ(
        dialogs().messages().back(), QStringLiteral("Press The Button On the Pages Above to Insert NOW"));
    press(d, QStringLiteral("Spot"));
    EXPECT_EQ(lines(d), (QStringList {"Beam  Release: True", "Spot  Release: True"}));
    EXPECT_FALSE(d.frmAutoPilot->autoPilotInsertMode) << "one press inserts one event";
    expectOut({4, 7}, {90, 0}, "the press that was inserted plays too");

    // The beats' up arrow: Beam, the current step, lasts 16 beats more.
    click(arrow(d.frmAutoPilot->UdBeat, true));
    EXPECT_EQ(d.frmAutoPilot->txtBeats->text(), QStringLiteral("20"));
    click(d.frmAutoPilot->cmdStart);
    EXPECT_EQ(d.frmAutoPilot->cmdStart->text(), QStringLiteral("Stop"));
    const std::vector<seqlist::SequenceListRecord> saved = seqlist::decodeSequenceList(readFile(file));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].name.trimmed(), QStringLiteral("Beam"));
    EXPECT_EQ(saved[0].theBeat, 20.0f);
    EXPECT_EQ(saved[1].name.trimmed(), QStringLiteral("Spot"));
    EXPECT_TRUE(saved[1].beatBool);
    EXPECT_EQ(saved[1].theBeat, 4.0f) << "inserted with the beats the box held";
    EXPECT_TRUE(saved[1].releaseActive);

    // Back to Beam by its line (Spot, which the insert played, goes), saved as it is.
    clickLine(d, 0);
    EXPECT_EQ(state(d, QStringLiteral("Beam")), QStringLiteral("on"));
    EXPECT_EQ(d.frmAutoPilot->txtBeats->text(), QStringLiteral("20"));
    click(d.frmAutoPilot->cmdStart);
    expectOut({4, 7}, {0, 150}, "Beam by its line");

    // Nobody taps and no sound comes: five seconds on, the beat emulator gives the beats
    // and the status line says so.
    clock().advanceMs(5001);
    d.frmAutoPilot->tmrLapse_Timer();
    EXPECT_TRUE(BeatDetect::instance().beatsComing());
    EXPECT_TRUE(statusLine().contains(QStringLiteral("beat emulator"))) << statusLine().toStdString();
    // At 120 BPM Beam's 20 beats are through after about eleven seconds; Spot follows.
    // Beam's step began at the Spot press: the count restarts at every step.
    int ticks = 0;
    while (state(d, QStringLiteral("Spot")) != QStringLiteral("on") && ticks < 400) {
        clock().advanceMs(BeatClock::kTickMs);
        BeatDetect::instance().HiTime1_Timer();
        ++ticks;
    }
    EXPECT_EQ(state(d, QStringLiteral("Spot")), QStringLiteral("on"));
    EXPECT_NEAR(ticks * BeatClock::kTickMs, 21 * 500, 500) << "21 beats of 500 ms";
    EXPECT_EQ(d.deskLayout->bottomTools->cmdTap->text(), QStringLiteral("120 BPM"));
    EXPECT_EQ(d.deskLayout->bottomTools->cmdTap->themeColor(), 16711680) << "lit with the beat";

    // Tap Sync: two taps 400 ms apart read 150, the one tempo measured.
    click(d.deskLayout->bottomTools->cmdTap);
    clock().advanceMs(400);
    click(d.deskLayout->bottomTools->cmdTap);
    EXPECT_EQ(d.deskLayout->bottomTools->cmdTap->text(), QStringLiteral("150 BPM"));

    // Stop: the button goes off and the list stays; Start runs the button again.
    click(d.frmAutoPilot->cmdStart);
    EXPECT_EQ(d.frmAutoPilot->cmdStart->text(), QStringLiteral("Start"));
    EXPECT_EQ(state(d, QStringLiteral("Show")), QStringLiteral("auto off"));
    EXPECT_EQ(lines(d).size(), 2);
    click(d.frmAutoPilot->cmdStart);
    EXPECT_EQ(state(d, QStringLiteral("Show")), QStringLiteral("auto on"));
    EXPECT_EQ(d.frmAutoPilot->cmdStart->text(), QStringLiteral("Stop"));
    saveWindowShot(&d, roadShotName(QStringLiteral("desk-autopilot-strip")));
    EXPECT_EQ(messages().join(QLatin1Char('\n')).toStdString(),
        "Press The Button On the Pages Above to Insert NOW");
}

TEST_F(PlaybackModeInputs, InsertEventWhileTheAutoPilotRunsTakesTheOperatorsPressNotTheListsOwnStep)
{
    writeLook(page, QStringLiteral("Wash"), 1, 200);
    writeLook(page, QStringLiteral("Beam"), 7, 150);
    writeLook(page, QStringLiteral("Spot"), 4, 90);
    // "Show": Wash for a minute, then Beam for a minute, each releasing the page.
    std::vector<seqlist::SequenceListRecord> steps(2);
    steps[0].name = QStringLiteral("Wash");
    steps[1].name = QStringLiteral("Beam");
    for (auto &s : steps) {
        s.page = page;
        s.releaseActive = true;
        s.timeBool = true;
        s.theTime = 1;
    }
    writeFile(QDir(dp::pageFolder(show, page)).filePath(QStringLiteral("Show.QTO")),
        seqlist::encodeSequenceList(steps));
    frmSequenceShortcuts &d = playbackMode();
    press(d, QStringLiteral("Show"));
    ASSERT_EQ(lines(d), (QStringList {"Wash  Release: True", "Beam  Release: True"}));

    clickLine(d, 0, Qt::RightButton);
    dialogs().ok();
    chooseInOpenMenu(d.frmAutoPilot->clkAutoPilotMenu, d.frmAutoPilot->clkInsertAutoEvent);
    ASSERT_TRUE(d.frmAutoPilot->autoPilotInsertMode);
    // The minute is over: the list presses its own next step, Beam.
    clock().advanceMs(61000);
    d.frmAutoPilot->tmrLapse_Timer();
    settle();
    EXPECT_EQ(state(d, QStringLiteral("Beam")), QStringLiteral("on")) << "the list did not step";
    EXPECT_EQ(lines(d), (QStringList {"Wash  Release: True", "Beam  Release: True"}))
        << "the list's own step was inserted as an event";
    EXPECT_TRUE(d.frmAutoPilot->autoPilotInsertMode) << "the insert still waits for the operator's press";

    // After the line now selected: the list's step moved the selection to Beam.
    press(d, QStringLiteral("Spot"));
    EXPECT_EQ(lines(d), (QStringList {"Wash  Release: True", "Beam  Release: True", "Spot  Release: True"}));
    EXPECT_FALSE(d.frmAutoPilot->autoPilotInsertMode);
}

TEST_F(PlaybackModeInputs, TheAutoPilotStepsOnTheBeatsOfAClickTrackTheAudioTriggerHears)
{
    writeLook(page, QStringLiteral("Beam"), 7, 150);
    writeLook(page, QStringLiteral("Spot"), 4, 90);
    // "Show": Beam for four beats, then Spot for four, each releasing the page.
    std::vector<seqlist::SequenceListRecord> steps(2);
    steps[0].name = QStringLiteral("Beam");
    steps[1].name = QStringLiteral("Spot");
    for (auto &s : steps) {
        s.page = page;
        s.beatBool = true;
        s.theBeat = 4;
        s.releaseActive = true;
    }
    writeFile(QDir(dp::pageFolder(show, page)).filePath(QStringLiteral("Show.QTO")),
        seqlist::encodeSequenceList(steps));
    // Playback 8, which the page's buttons leave alone, follows the tempo: its fade time on
    // "Audio", set while its window is up.
    frmPlayBackControl &one = *frmPlayBackManager::instance().playbackWithNumber(8);
    click(one.optMode[2]);
    ASSERT_TRUE(one.optMode[2]->isChecked());
    frmSequenceShortcuts &d = playbackMode();

    // "Trigger Settings" beside the tap-tempo frame shows the Audio Trigger at its left edge.
    click(d.deskLayout->bottomTools->cmdSettings);
    BeatDetect &trigger = BeatDetect::instance();
    ASSERT_TRUE(trigger.isShown());
    EXPECT_EQ(d.deskLayout->bottomTools->cmdSettings->text(), QStringLiteral("Press to Hide"));
    EXPECT_EQ(d.deskLayout->bottomTools->cmdSettings->themeColor(), 0xFF);
    EXPECT_EQ(frameOf(&trigger)->mapToGlobal(QPoint(0, 0)).x(),
        d.deskLayout->bottomTools->frmTapSync->mapToGlobal(QPoint(0, 0)).x());
    const QRect screen(QPoint(0, 0), roadScreenSize());
    EXPECT_TRUE(
        screen.contains(QRect(frameOf(&trigger)->mapToGlobal(QPoint(0, 0)), frameOf(&trigger)->size())))
        << "the whole window on the screen";
    EXPECT_FALSE(frameOf(&trigger)->geometry().intersects(frameOf(&d)->geometry()))
        << "clear of the desk, which a click on its buttons raises";
    expectReachable(&trigger, QStringLiteral("the Audio Trigger"));

    // The operator picks the line input from the device box's list and starts listening.
    // (A press on the box opens its list as a modal menu; the road opens it as the press
    // shows it, below the box, and clicks the entry.)
    QMenu *devices = trigger.DevicesBox->menu();
    ASSERT_NE(devices, nullptr);
    devices->popup(trigger.DevicesBox->mapToGlobal(trigger.DevicesBox->rect().bottomLeft()));
    chooseInOpenMenu(devices, devices->actions().at(1));
    EXPECT_EQ(trigger.DevicesBox->text(), QStringLiteral("Fake Line In"));
    fakeAudio().feed(clickTrack(128, 8));
    click(trigger.StartButton);
    ASSERT_EQ(trigger.StartButton->text(), QStringLiteral("Stop Audio In"));
    press(d, QStringLiteral("Show"));
    EXPECT_EQ(state(d, QStringLiteral("Beam")), QStringLiteral("on"));
    expectOut({4, 7}, {0, 150}, "the first step");
    const int32_t fadeAtStart = one.transport->vsliderFadeTime->Value();

    // Eight seconds of clicks, polled as Timer1 polls; the output runs as it does.
    int polls = 0;
    while (state(d, QStringLiteral("Spot")) != QStringLiteral("on") && polls < 1000) {
        clock().advanceMs(trigger.Timer1.interval());
        trigger.Timer1_Timer();
        if (++polls % 4 == 0)
            RoadRig::runOutput(1);
    }
    EXPECT_EQ(state(d, QStringLiteral("Spot")), QStringLiteral("on"));
    EXPECT_NEAR(polls * trigger.Timer1.interval(), 4 * 469, 469) << "Beam's four beats at 128";
    expectOut({4, 7}, {90, 0}, "Spot after Beam's beats");
    EXPECT_TRUE(d.deskLayout->bottomTools->cmdTap->text().endsWith(QStringLiteral(" BPM")));
    EXPECT_NEAR(d.deskLayout->bottomTools->cmdTap->text().section(QLatin1Char(' '), 0, 0).toInt(), 128, 4)
        << "the tempo heard";
    EXPECT_NE(one.transport->vsliderFadeTime->Value(), fadeAtStart)
        << "the tempo reached the playback's fade time";
    EXPECT_NEAR(trigger.getBpm(), 128.0, 4.0);
    saveWindowShot(&frmPlayBackManager::instance(), roadShotName(QStringLiteral("audio-trigger-listening")));
    saveWindowShot(&trigger, roadShotName(QStringLiteral("BeatDetect")));

    // "Press to Hide" puts it away again.
    click(d.deskLayout->bottomTools->cmdSettings);
    EXPECT_FALSE(trigger.isShown());
    EXPECT_EQ(d.deskLayout->bottomTools->cmdSettings->text(), QStringLiteral("Trigger Settings"));
}

TEST_F(PlaybackModeInputs, ASoundToMatrixStepDrawsTheClickTrackOnTheWashesOutOfBothOutputs)
{
    // The two washes are the cells of a 2 x 1 matrix "Wall".
    DeskState &d = desk();
    for (int32_t f = 1; f <= 2; ++f) {
        d.fixtureMatrixFlag[f] = QStringLiteral("YesMatrix");
        d.fixtureLayer[f] = QStringLiteral("Wall");
        d.fixtureMatrixX[f] = f;
        d.fixtureMatrixY[f] = 1;
    }
    // Playback 2's one step starts "Color Flash" in red on "Wall": the step string the
    // matrix editor's Audio pane writes. Its GO plays it.
    frmPlayBackControl &two = makePlayback(2, 1);
    const std::optional<QString> scene = SoundToMatrixSceneString::build(
        *SoundToMatrixSceneString::modeOf(QStringLiteral("Color Flash")), QStringLiteral("Wall"), 255, 0);
    ASSERT_EQ(scene, QStringLiteral(" 14,Wall,255,0"));
    frmPlayBackManager::instance().setSceneStringLong(2, *scene, 1);
    fakeAudio().feed(clickTrack(128, 4));
    click(two.transport->cmdGo);
    RoadRig::runOutput(2);
    ASSERT_TRUE(two.returnAudioToMatrixStatus()) << "the step started the effect";
    BeatDetect &trigger = BeatDetect::instance();
    ASSERT_TRUE(trigger.listening()) << "and the sound input for it";

    // Clicks heard: the washes' red flashes with each, out of the USB-DMX interface and
    // Art-Net; green and blue stay dark.
    int brightest = 0;
    for (int poll = 0; poll < 200; ++poll) {
        clock().advanceMs(trigger.Timer1.interval());
        trigger.Timer1_Timer();
        if (poll % 3 == 0) {
            RoadRig::runOutput(1);
            brightest = std::max(brightest, rig().usbLevels({4}).at(0));
            EXPECT_EQ(rig().usbLevels({5, 6, 11, 12}), (std::vector<int> {0, 0, 0, 0}));
        }
    }
    EXPECT_GT(brightest, 0) << "the red of Color Flash";
    EXPECT_EQ(rig().artNetLevels({4}), rig().usbLevels({4}));
    EXPECT_EQ(rig().usbLevels({4}), rig().usbLevels({10})) << "one flash over the whole matrix";

    // Stopped, the matrix's colours go dark once; the washes' dimmers stay as they were.
    frmPlayBackManager::instance().stopAudioMatrix(2);
    RoadRig::runOutput(2);
    EXPECT_EQ(rig().usbLevels({4, 10}), (std::vector<int> {0, 0}));
    EXPECT_FALSE(two.returnAudioToMatrixStatus());
}

TEST_F(PlaybackModeInputs, SaveMultiNamesTheMembersByPlaybackAndAsksBeforeReplacingALook)
{
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    // Playbacks 1 and 3 hold looks; the others are put away.
    for (int32_t n = 1; n <= 8; ++n)
        if (n != 1 && n != 3)
            manager.hidePlayback(n);
    frmPlayBackControl &one = *manager.playbackWithNumber(1);
    frmPlayBackControl &three = *manager.playbackWithNumber(3);
    one.show();
    three.show();
    for (auto [p, channel, level] : {std::tuple {&one, 1, 200}, std::tuple {&three, 7, 150}}) {
        p->cuelist().setStepCount(1);
        int32_t rows = 2;
        p->reDimForStepCount(0, rows);
        setLevels(*p, 1, {{channel, level}});
        own(*p, channel, channel);
    }
    const QString folder = dp::showFolder(show);
    const auto member = [&](const char *name) { return QDir(folder).filePath(QString::fromLatin1(name)); };
    // An earlier look of the name left its third member.
    const QByteArray earlier = "the look saved last week";
    writeFile(member("3 Finale.QSQ"), earlier);

    Main &panel = Main::instance();
    click(panel.recorder().cmdSaveMulti);
    ASSERT_TRUE(frmMultiWizard::isLoaded());
    frmMultiWizard &wizard = frmMultiWizard::instance();
    wizard.txtFileName->setFocus();
    wizard.txtFileName->selectAll();
    QTest::keyClicks(wizard.txtFileName, QStringLiteral("Finale"));
    dialogs().answer(DialogAnswer::No);
    click(wizard.cmdNext);
    EXPECT_EQ(dialogs().messages().back(),
        QStringLiteral("The show has a sequence named \"3 Finale\" already. Replace it?"));
    EXPECT_EQ(readFile(member("3 Finale.QSQ")), earlier) << "No keeps the old file";
    EXPECT_FALSE(QFileInfo::exists(member("1 Finale.QSQ"))) << "and saves nothing";
    ASSERT_TRUE(frmMultiWizard::isLoaded()) << "the wizard waits for another name or a Yes";

    dialogs().answer(DialogAnswer::Yes);
    click(wizard.cmdNext);
    EXPECT_FALSE(frmMultiWizard::isLoaded());
    for (const auto &[name, channel, level] :
        {std::tuple {"1 Finale.QSQ", 1, 200}, std::tuple {"3 Finale.QSQ", 7, 150}}) {
        SequenceResult<SequenceFile> read = readSequenceFile(member(name));
        ASSERT_TRUE(read) << name;
        ASSERT_FALSE(read.value->steps.empty()) << name;
        EXPECT_EQ(uint8_t(read.value->steps[0].levels[channel - 1]), level) << name;
    }
    const QString multi = QDir(dp::pageFolder(show, page)).filePath(QStringLiteral("Finale.MUL"));
    const std::vector<seqlist::SequenceListRecord> records = seqlist::decodeSequenceList(readFile(multi));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name.trimmed(), QStringLiteral("1 Finale"));
    EXPECT_EQ(records[1].name.trimmed(), QStringLiteral("3 Finale"));

    // The multi button plays both members from the desk.
    frmSequenceShortcuts &d = playbackMode();
    press(d, QStringLiteral("Finale"));
    EXPECT_EQ(state(d, QStringLiteral("Finale")), QStringLiteral("multi on"));
    expectOut({1, 7}, {200, 150}, "the multi's members");
}

TEST_F(PlaybackModeInputs, TwentyViewsStandOnTwoLinesARenameToATakenNameIsRefused)
{
    frmTop &top = frmTop::instance();
    DeskState &d = desk();
    click(top.cmdProgramingMode);
    // Nineteen views added from the view menu, as the operator adds them: all twenty stand
    // on the bar, their names whole.
    for (int i = 1; i < frmTop::kViewButtons; ++i) {
        rightClickView(0);
        chooseInOpenMenu(top.ClkLayerMenu, top.clkAddLayer);
    }
    EXPECT_EQ(d.fixtureSlotName[19], QStringLiteral("View 20"));
    EXPECT_EQ(top.viewLines(), 2);
    for (int i = 0; i < frmTop::kViewButtons; ++i) {
        QPushButton *b = top.cmdLayers[size_t(i)];
        ASSERT_TRUE(b->isVisible()) << "view button " << i;
        EXPECT_TRUE(top.rect().contains(b->geometry())) << "view button " << i << " sticks out";
        expectCaptionFits(b);
    }
    saveWindowShot(&top, roadShotName(QStringLiteral("topbar-twenty-views")));

    // A name another view has, in another case and with blanks, is refused.
    rightClickView(3);
    dialogs().text(QStringLiteral(" view 2 ")).ok();
    chooseInOpenMenu(top.ClkLayerMenu, top.clkRenameLayer);
    EXPECT_EQ(dialogs().messages().back(),
        QStringLiteral("A view named \"view 2\" exists already: a view needs a name of its own."));
    EXPECT_EQ(d.fixtureSlotName[3], QStringLiteral("View 4"));
    EXPECT_EQ(top.cmdLayers[3]->text(), QStringLiteral("View 4"));
    // A name of its own is taken; one too long for the button is whole in its tip.
    rightClickView(3);
    dialogs().text(QStringLiteral("Downstage Centre Truss"));
    chooseInOpenMenu(top.ClkLayerMenu, top.clkRenameLayer);
    EXPECT_EQ(d.fixtureSlotName[3], QStringLiteral("Downstage Centre Truss"));
    EXPECT_EQ(top.cmdLayers[3]->toolTip(), QStringLiteral("Downstage Centre Truss"));

    // A view of the second line selected; Playback Mode and back find it selected again.
    click(top.cmdLayers[15]);
    EXPECT_EQ(fixture::instance().currentFixtureLayer, QStringLiteral("View 16"));
    EXPECT_EQ(litViewKeys(), std::set<int> {}) << "beyond the sixth view no key is lit";
    click(top.cmdPlaybackMode);
    click(top.cmdProgramingMode);
    EXPECT_EQ(top.currentViewIndex(), 15);
    EXPECT_EQ(top.viewButtonColour(15), frmTop::kShownViewColour);
    EXPECT_EQ(fixture::instance().currentFixtureLayer, QStringLiteral("View 16"));
    for (int i = 0; i < frmTop::kViewButtons; ++i) {
        if (i != 15) {
            EXPECT_NE(top.viewButtonColour(i), frmTop::kShownViewColour) << "view button " << i;
        }
    }
}

} // namespace
} // namespace quill::test
