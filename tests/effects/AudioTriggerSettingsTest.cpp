// The Audio Trigger window's settings in quillmora.ini [Audio Trigger]: the defaults of a
// missing section, the values read back, the fallbacks of a damaged number, and the two
// saves (menu settings only, and everything with "Sound Device" for no device).
#include "effects/audio/model/AudioTriggerSettings.h"
#include "core/IniFile.h"
#include "core/IniWriteBehind.h"
#include "core/SafeFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quill {
namespace {

// Each test has its own folder and ini path. The helpers reach the file through IniFile and not
// through the settings class, so the tests pin the key names and the stored text themselves. A key
// that is not there reads as "?", which keeps "not written" apart from any stored value.
class AudioTriggerSettingsTest : public ::testing::Test {
protected:
    QString read(const char *key) const
    {
        return IniFile::readString(
            ini, QStringLiteral("Audio Trigger"), QString::fromLatin1(key), QStringLiteral("?"));
    }
    void write(const char *key, const QString &value) const
    {
        // A failed ASSERT leaves only this helper; the calling test records the failure and runs
        // on.
        ASSERT_TRUE(
            IniFile::writeString(ini, QStringLiteral("Audio Trigger"), QString::fromLatin1(key), value));
    }

    // Must stay declared before ini: members are initialised in this order, and ini takes its path
    // from dir.
    QTemporaryDir dir;
    QString ini = dir.filePath(QStringLiteral("quillmora.ini"));
};

TEST_F(AudioTriggerSettingsTest, AMissingSectionGivesTheDefaults)
{
    AudioTriggerSettings s;
    // Nothing has written the file yet, and load still returns true: missing keys do not count as
    // damage.
    ASSERT_TRUE(AudioTriggerSettings::load(ini, s));
    EXPECT_EQ(s.response, QStringLiteral("highTimer"));
    EXPECT_EQ(s.pollMs(), 15);
    EXPECT_EQ(s.triggerType, QStringLiteral("stepTrigger"));
    EXPECT_EQ(s.threshold, QStringLiteral("False"));
    EXPECT_EQ(s.musicStyle, QStringLiteral("uniStyle"));
    EXPECT_EQ(s.range, 8);
    EXPECT_EQ(s.frequency, 6);
    EXPECT_EQ(s.thresholdNum, 2500);
    EXPECT_EQ(s.sensitivity, 200);
    EXPECT_TRUE(s.soundCard.isEmpty());
}

TEST_F(AudioTriggerSettingsTest, StoredValuesReadBackAndAnUnknownResponseKeepsTheDesignInterval)
{
    struct Case {
        const char *response;
        int32_t pollMs;
        int index;
    };
    // "turbo" polls at 20 ms just as "medTimer" does, so only the index of -1 shows that no
    // response was recognised.
    for (const Case c : {Case {"lowTimer", 30, 0}, Case {"medTimer", 20, 1}, Case {"xtremeTimer", 3, 3},
             Case {"turbo", 20, -1}}) {
        write("Response", QString::fromLatin1(c.response));
        AudioTriggerSettings s;
        AudioTriggerSettings::load(ini, s);
        EXPECT_EQ(s.pollMs(), c.pollMs) << c.response;
        EXPECT_EQ(s.responseIndex(), c.index) << c.response;
    }
    write("Music Style", QStringLiteral("rStyle"));
    write("SoundCard", QStringLiteral("USB Mic"));
    write("Sensitivity", QStringLiteral("640"));
    AudioTriggerSettings s;
    ASSERT_TRUE(AudioTriggerSettings::load(ini, s));
    EXPECT_EQ(s.styleIndex(), 2);
    EXPECT_EQ(AudioTriggerSettings::kStyles[2].frequency, 4);
    // The skip is a C string, so the characters are compared; EXPECT_EQ would compare the
    // pointers.
    EXPECT_STREQ(AudioTriggerSettings::kStyles[2].skip, "2");
    EXPECT_EQ(s.soundCard, QStringLiteral("USB Mic"));
    EXPECT_EQ(s.sensitivity, 640);

    // A number that is no number: the fallbacks, and the caller is told.
    write("ThresholdNum", QStringLiteral("loud"));
    // One damaged number is enough to change the others: Range and Frequency are not in the file
    // at all, yet they become 15 and 60 here and not the 8 and 6 of a missing section.
    EXPECT_FALSE(AudioTriggerSettings::load(ini, s));
    EXPECT_EQ(s.range, 15);
    EXPECT_EQ(s.frequency, 60);
    EXPECT_EQ(s.thresholdNum, 500);
}

// The window's menu clicks store their settings while the show runs: behind, read back at
// once, and on the disk once the write-behind has written the file.
TEST_F(AudioTriggerSettingsTest, TheMenuSaveStoresFourKeysBehindAndTheFullSaveAllWithSoundDeviceForNone)
{
    AudioTriggerSettings s;
    s.response = QStringLiteral("lowTimer");
    s.musicStyle = QStringLiteral("cStyle");
    s.range = 3;
    s.save(ini, false);
    // Asked before anything flushes the file. The reads that follow already find the new values
    // while the write is still pending.
    EXPECT_TRUE(iniWriteBehind().hasPending(ini)) << "the menu's save waited for the disk";
    EXPECT_EQ(read("Response"), QStringLiteral("lowTimer"));
    EXPECT_EQ(read("Trigger Type"), QStringLiteral("stepTrigger"));
    EXPECT_EQ(read("Threshold"), QStringLiteral("False"));
    EXPECT_EQ(read("Music Style"), QStringLiteral("cStyle"));
    EXPECT_EQ(read("Range"), QStringLiteral("?")) << "numbers only with everything";

    // The range of 3 has been in memory since before the first save; only the full save writes it.
    s.save(ini, true);
    EXPECT_EQ(read("Range"), QStringLiteral("3"));
    EXPECT_EQ(read("Frequency"), QStringLiteral("6"));
    EXPECT_EQ(read("ThresholdNum"), QStringLiteral("2500"));
    EXPECT_EQ(read("Sensitivity"), QStringLiteral("200"));
    // soundCard is still empty here, so the placeholder text is stored in its place.
    EXPECT_EQ(read("SoundCard"), QStringLiteral("Sound Device"));
    s.soundCard = QStringLiteral(" USB Mic ");
    s.save(ini, true);
    EXPECT_EQ(read("SoundCard"), QStringLiteral("USB Mic")) << "the file trims what it reads";

    // The bytes below come straight from the disk, so the pending write has to be out first.
    iniWriteBehind().flushAll();
    EXPECT_FALSE(iniWriteBehind().hasPending(ini));
    QByteArray bytes;
    ASSERT_TRUE(safefile::readAsItStands(ini, bytes));
    for (const char *line : {"Response=lowTimer", "Music Style=cStyle", "Range=3", "Sensitivity=200"})
        EXPECT_TRUE(bytes.contains(line)) << line << " is not in the file:\n" << bytes.constData();
    // A new object, so the values compared can only come from the file and not from s.
    AudioTriggerSettings back;
    ASSERT_TRUE(AudioTriggerSettings::load(ini, back));
    EXPECT_EQ(back.soundCard, QStringLiteral("USB Mic"));
    EXPECT_EQ(back.range, 3);
}

} // namespace
} // namespace quill
