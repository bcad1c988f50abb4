/*
 * Checks how user modes are switched and how their password is stored, by queueing answers for
 * scripted dialogs and then looking at the settings file. A test queues its answers before the
 * call under test, because the prompts use them up in order. The calls work on mode and password
 * variables of the caller, and the tests compare those with the "Status" values in the file to see
 * that both change together or not at all. Mode state outlives a single call, so the fixture
 * resets it around each test.
 */
#include "show/UserModes.h"
#include "core/IniFile.h"
#include "support/DeskFixture.h"

using namespace quill;
namespace pw = userModes::password;

class UserModesTest : public test::DeskFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first here and last in TearDown, so the mode state is reset while
        // the base fixture is still set up.
        DeskFixture::SetUp();
        userModes::resetState();
    }
    void TearDown() override
    {
        userModes::resetState();
        DeskFixture::TearDown();
    }
    QString stored(const char *key) { return IniFile::readString(iniPath(), "Status", key, "<none>"); }
};

TEST_F(UserModesTest, TheStoredFormIsSaltedAndOnlyTheExactPasswordMatches)
{
    const QString a = pw::hash(QStringLiteral("Stage-Left"));
    const QString b = pw::hash(QStringLiteral("Stage-Left"));
    EXPECT_TRUE(pw::isHashed(a));
    EXPECT_NE(a, b) << "each hash has its own salt";
    EXPECT_FALSE(a.contains(QStringLiteral("Stage-Left")));
    for (const QString &s : {a, b}) {
        EXPECT_TRUE(pw::matches(QStringLiteral("Stage-Left"), s));
        EXPECT_FALSE(pw::matches(QStringLiteral("stage-left"), s));
        EXPECT_FALSE(pw::matches(QString(), s));
    }
    // A plain value of an older settings file is compared as text.
    EXPECT_TRUE(pw::matches(QStringLiteral("oldpass"), QStringLiteral("oldpass")));
    EXPECT_FALSE(pw::matches(QStringLiteral("Oldpass"), QStringLiteral("oldpass")));
    EXPECT_TRUE(pw::matches(QStringLiteral("oldpass"), pw::storedForm(QStringLiteral("oldpass"))));
    // A value already in hashed form passes through unchanged; hashing it again would make the
    // real password stop matching.
    EXPECT_EQ(pw::storedForm(a), a);
    // Damaged stored forms never match.
    for (const char *bad :
        {"pbkdf2-sha256$", "pbkdf2-sha256$x$AAAA$BBBB", "pbkdf2-sha256$1000$$", "pbkdf2-sha256$0$QQ==$QQ=="})
        EXPECT_FALSE(pw::matches(QString(), QString::fromLatin1(bad))) << bad;
}

TEST_F(UserModesTest, TheInitialPasswordIsAnInstallationSetting)
{
    EXPECT_EQ(userModes::storedPassword(iniPath()), QStringLiteral("quorbelt"));
    ASSERT_TRUE(IniFile::writeString(iniPath(), "Status", "Initial Password", "venue-7"));
    EXPECT_EQ(userModes::storedPassword(iniPath()), QStringLiteral("venue-7"));
    EXPECT_EQ(userModes::storedMode(iniPath()), userModes::kProgrammerUser);
}

TEST_F(UserModesTest, AModeChangesOnlyUnderTheRightPassword)
{
    struct Case {
        const char *name;
        // std::nullopt cancels the prompt, while a null QString confirms it with nothing typed.
        std::optional<QString> answer;
        bool changes;
    };
    const std::vector<Case> cases {
        {"wrong", QStringLiteral("guess"), false},
        {"other case", QStringLiteral("QUORBELT"), false},
        {"empty", QString(), false},
        {"cancelled", std::nullopt, false},
        {"right", QStringLiteral("quorbelt"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without the file each case starts from the initial password, and the file's existence
        // afterwards tells whether anything was written.
        QFile::remove(iniPath());
        userModes::resetState();
        dialogs().clearRecord();
        QString mode = userModes::kProgrammerUser;
        QString password = userModes::storedPassword(iniPath());
        if (c.answer)
            dialogs().text(*c.answer);
        else
            dialogs().cancelInput();
        // A refused attempt, a cancelled prompt included, shows one more message that has to be
        // answered.
        if (!c.changes)
            dialogs().ok();
        int playbackSwitches = 0;
        EXPECT_EQ(userModes::changeMode(
                      userModes::kPlaybackOnly, mode, password, iniPath(), [&] { ++playbackSwitches; }),
            c.changes);
        ASSERT_GE(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().shown()[0].title, QStringLiteral("Password"));
        EXPECT_EQ(dialogs().shown()[0].text, QStringLiteral("Please Enter Password"));
        if (c.changes) {
            EXPECT_EQ(mode, userModes::kPlaybackOnly);
            EXPECT_EQ(stored("currentMode"), userModes::kPlaybackOnly);
            // On success the plain text gives way to a hash, in the file and in the caller's
            // variable alike. The two must be equal character for character; hashing separately
            // for each would give different salts.
            EXPECT_TRUE(pw::isHashed(stored("theThing")));
            EXPECT_EQ(stored("theThing"), password);
            EXPECT_TRUE(pw::matches(QStringLiteral("quorbelt"), password));
            EXPECT_FALSE(userModes::guardedEnabled());
            EXPECT_FALSE(userModes::programmingModeButtonEnabled());
            EXPECT_EQ(playbackSwitches, 1);
        } else {
            EXPECT_EQ(dialogs().messages(), (std::vector<QString> {"Password Incorrect, Please try again"}));
            EXPECT_EQ(mode, userModes::kProgrammerUser);
            EXPECT_EQ(password, QStringLiteral("quorbelt"));
            EXPECT_FALSE(QFile::exists(iniPath())) << "nothing is written";
            EXPECT_TRUE(userModes::guardedEnabled());
            EXPECT_EQ(playbackSwitches, 0);
        }
    }
}

TEST_F(UserModesTest, APlainLegacyPasswordUnlocksAndIsThenStoredHashed)
{
    // The plain value is accepted as it stands, and the successful mode change rewrites the same
    // key as a hash of it.
    ASSERT_TRUE(IniFile::writeString(iniPath(), "Status", "theThing", "legacy1"));
    QString mode = userModes::kPlaybackOnly;
    QString password = userModes::storedPassword(iniPath());
    dialogs().text(QStringLiteral("legacy1"));
    ASSERT_TRUE(userModes::changeMode(userModes::kProgrammerUser, mode, password, iniPath()));
    EXPECT_TRUE(pw::isHashed(stored("theThing")));
    EXPECT_TRUE(pw::matches(QStringLiteral("legacy1"), stored("theThing")));
    EXPECT_TRUE(userModes::guardedEnabled());
    EXPECT_TRUE(userModes::programmingModeButtonEnabled());
}

TEST_F(UserModesTest, ThePasswordChangesOnlyWhenEveryPromptAgrees)
{
    struct Case {
        const char *name;
        // One answer for each prompt that should appear, so the length of the list is also the
        // expected number of prompts.
        std::vector<std::optional<QString>> answers;
        bool changes;
        bool emptyRefused;
    };
    const std::vector<Case> cases {
        {"wrong current", {QStringLiteral("nope")}, false, false},
        {"cancelled current", {std::nullopt}, false, false},
        {"cancelled new", {QStringLiteral("quorbelt"), std::nullopt}, false, false},
        {"cancelled confirmation", {QStringLiteral("quorbelt"), QStringLiteral("new1"), std::nullopt}, false,
            false},
        {"different confirmation",
            {QStringLiteral("quorbelt"), QStringLiteral("new1"), QStringLiteral("new2")}, false, false},
        {"empty twice", {QStringLiteral("quorbelt"), QString(), QString()}, false, true},
        {"agreed", {QStringLiteral("quorbelt"), QStringLiteral("new1"), QStringLiteral("new1")}, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(iniPath());
        dialogs().clearRecord();
        QString password = QStringLiteral("quorbelt");
        for (const auto &a : c.answers) {
            if (a)
                dialogs().text(*a);
            else
                dialogs().cancelInput();
        }
        // Only the empty new password is refused with a message; a wrong, cancelled or unequal
        // answer ends the change quietly and leaves no message to answer.
        if (c.emptyRefused)
            dialogs().ok();
        EXPECT_EQ(userModes::changePassword(password, iniPath()), c.changes);
        if (c.changes) {
            EXPECT_TRUE(pw::matches(QStringLiteral("new1"), password));
            EXPECT_FALSE(pw::matches(QStringLiteral("quorbelt"), password));
            EXPECT_EQ(stored("theThing"), password);
            EXPECT_TRUE(dialogs().messages().empty());
        } else {
            EXPECT_EQ(password, QStringLiteral("quorbelt")) << "the old password stays valid";
            EXPECT_FALSE(QFile::exists(iniPath()));
            EXPECT_EQ(dialogs().messages(),
                c.emptyRefused ? std::vector<QString> {userModes::kEmptyPasswordRefused}
                               : std::vector<QString> {});
        }
        std::vector<QString> prompts;
        // Message boxes are recorded in the same list, so only the input prompts are picked out.
        for (const auto &s : dialogs().shown())
            if (s.kind == test::ScriptedDialogService::Kind::Input)
                prompts.push_back(s.text);
        const std::vector<QString> all {
            "Please enter current Password", "Please new password", "Please confirm new password"};
        // The prompts must be the first ones of the full sequence: a wrong current password has
        // one answer, so just the first prompt may appear, while an agreed change has three and
        // runs through them all.
        EXPECT_EQ(
            prompts, std::vector<QString>(all.begin(), all.begin() + static_cast<long>(c.answers.size())));
    }
}
