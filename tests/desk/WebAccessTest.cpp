// Who the web remote lets in, without a server: the Basic credential read from a header,
// hash strings told from codes typed by hand, Origin and Referer against Host, the
// "Listen" setting, the lock-out table on a clock passed in, and the rules that join them,
// whose new codes are checked on the worker thread while the request waits.
#include "desk/model/WebAccess.h"
#include "support/ManualClock.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <sodium.h>

using namespace quill;
using namespace quill::webaccess;

namespace {

// A hash at the smallest limits libsodium has: as valid as the interactive one, and quick.
QString quickHash(const QByteArray &code)
{
    // The buffer has room for the closing zero that crypto_pwhash_str writes, which is where
    // fromLatin1 stops reading.
    char out[crypto_pwhash_STRBYTES];
    // Each call draws a new salt, so two hashes of one code differ as text. A code can be checked
    // against a hash but not compared with a second hash of itself.
    EXPECT_EQ(crypto_pwhash_str(out, code.constData(), static_cast<unsigned long long>(code.size()),
                  crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN),
        0);
    return QString::fromLatin1(out);
}

QByteArray basic(const QByteArray &userAndCode)
{
    // Basic credentials are "user:password" in base64; the callers put the code in the password's
    // place.
    return "Basic " + userAndCode.toBase64();
}

TEST(WebAccessHeaders, TheCodeIsThePasswordOfABasicCredential)
{
    struct Case {
        QByteArray header;
        // An empty code and no code are different answers: "x:" gives an empty one, while a text
        // without a colon gives nullopt.
        std::optional<QByteArray> code;
    };
    const std::vector<Case> cases {
        {basic("operator:1234"), QByteArray("1234")},
        {basic(":1234"), QByteArray("1234")},
        {basic("anyone:12:34"), QByteArray("12:34")}, // only the first colon ends the user
        {"basic " + QByteArray("x:abcd").toBase64(), QByteArray("abcd")},
        {"  Basic   " + QByteArray("x:abcd").toBase64() + "  ", QByteArray("abcd")},
        {basic("x:"), QByteArray("")},
        {basic("nocolon"), std::nullopt},
        {"Basic", std::nullopt},
        {"Basic ", std::nullopt},
        {"Basic !!!not-base64!!!", std::nullopt},
        {"Bearer " + QByteArray("x:1234").toBase64(), std::nullopt},
        {"Digest username=\"x\"", std::nullopt},
        {"", std::nullopt},
    };
    // The scheme is matched in either case and blanks around it and the credential are dropped,
    // but another scheme is refused even when its base64 would decode to a user and a code.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.header.toStdString());
        EXPECT_EQ(basicCode(c.header), c.code);
    }
}

TEST(WebAccessHeaders, AHashStringOfAnyLimitIsACodeHashATypedCodeIsNot)
{
    EXPECT_TRUE(isCodeHash(hashCode(QStringLiteral("1234")))) << "argon2id at the interactive limits";
    EXPECT_TRUE(isCodeHash(quickHash("1234"))) << "another limit";
    char argon2i[crypto_pwhash_STRBYTES];
    // The argon2i variant has minimum limits of its own, hence the separate constants.
    ASSERT_EQ(crypto_pwhash_argon2i_str(
                  argon2i, "1234", 4, crypto_pwhash_argon2i_OPSLIMIT_MIN, crypto_pwhash_argon2i_MEMLIMIT_MIN),
        0);
    EXPECT_TRUE(isCodeHash(QString::fromLatin1(argon2i))) << "libsodium checks argon2i strings too";
    // The prefix alone is not enough: the fourth text has the layout of a real hash, but its salt
    // and hash parts are far too short.
    for (const char *typed : {"1234", "secret code", "$argon2id$", "$argon2id$v=19$m=65536,t=2,p=1$AAAA$BBBB",
             "$2y$10$abcdefghijklmnopqrstuv"}) {
        SCOPED_TRACE(typed);
        EXPECT_FALSE(isCodeHash(QString::fromLatin1(typed)));
    }
    EXPECT_FALSE(isCodeHash(QString()));
    // 200 characters are more than a libsodium hash string can hold, so this one fails by its
    // length as well as its content.
    EXPECT_FALSE(isCodeHash(QString(200, QLatin1Char('$'))));
}

TEST(WebAccessHeaders, ChecksFindTheLevelOfACode)
{
    const QString access = quickHash("operate");
    const QString view = quickHash("look");
    EXPECT_EQ(checkCode("operate", access, view), Level::Operate);
    EXPECT_EQ(checkCode("look", access, view), Level::View);
    EXPECT_EQ(checkCode("other", access, view), Level::None);
    // Without a view hash the code that gave View a moment ago gives nothing; an empty hash does
    // not match.
    EXPECT_EQ(checkCode("look", access, QString()), Level::None);
    EXPECT_EQ(checkCode("operate", QStringLiteral("operate"), view), Level::None)
        << "a code typed in place of its hash matches nothing";
    // The hash here is made from the very same overlong code, so a check would succeed. None shows
    // that the length is tested before any hash is tried.
    EXPECT_EQ(
        checkCode(QByteArray(kMaxCodeBytes + 1, 'x'), quickHash(QByteArray(kMaxCodeBytes + 1, 'x')), view),
        Level::None)
        << "an overlong code is not checked";
}

TEST(WebAccessHeaders, AnOriginOrRefererMustNameTheHostTheRequestWentTo)
{
    struct Case {
        const char *source;
        const char *host;
        bool same;
    };
    // Host names compare without regard to case, and a missing port stands for the scheme's own:
    // http with port 80 equals a Host without a port, while port 3000 does not. A name that merely
    // begins with the host's is another host, and a source or Host that cannot be read never
    // matches.
    const std::vector<Case> cases {
        {"http://192.168.1.5:8080", "192.168.1.5:8080", true},
        {"http://192.168.1.5:8080/", "192.168.1.5:8080", true},
        {"http://192.168.1.5:8080/Index.htm?x=1", "192.168.1.5:8080", true},
        {"HTTP://Desk.Local:8080", "desk.local:8080", true},
        {"http://desk", "desk", true},
        {"https://desk.example.org", "desk.example.org", true}, // a TLS proxy in front
        {"http://desk:80/", "desk", true},
        {"http://[::1]:8080/", "[::1]:8080", true},
        {"http://evil.example:8080", "192.168.1.5:8080", false},
        {"http://192.168.1.5:3000", "192.168.1.5:8080", false},
        {"http://192.168.1.5:3000", "192.168.1.5", false},
        {"http://192.168.1.5", "192.168.1.5:8080", false},
        {"http://192.168.1.50:8080", "192.168.1.5:8080", false},
        {"http://192.168.1.5.evil.example:8080", "192.168.1.5:8080", false},
        {"null", "192.168.1.5:8080", false},
        {"file:///home/x/page.html", "192.168.1.5:8080", false},
        {"not a url", "192.168.1.5:8080", false},
        {"http://192.168.1.5:8080", "", false},
        {"http://192.168.1.5:8080", "192.168.1.5:notaport", false},
        {"http://192.168.1.5:8080", "[::1", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.source) + " -> " + c.host);
        EXPECT_EQ(namesHost(c.source, c.host), c.same);
    }
}

TEST(WebAccessHeaders, ListenIsAllLocalOrAnAddressOfThisComputer)
{
    // The computer's addresses are passed in, so the result does not depend on the network of the
    // machine that runs the test.
    const QStringList mine {QStringLiteral("192.168.1.5"), QStringLiteral("10.0.0.7")};
    using K = ListenChoice::Kind;
    struct Case {
        const char *value;
        K kind;
        const char *address;
        bool understood;
    };
    // A value that is not understood falls back to Local, the narrowest choice, with understood
    // set to false. An empty value is understood and means All. The address is filled in for
    // Kind::Address alone; the loopback address counts as Local.
    const std::vector<Case> cases {
        {"", K::All, "", true},
        {"All", K::All, "", true},
        {"all", K::All, "", true},
        {" Local ", K::Local, "", true},
        {"127.0.0.1", K::Local, "", true},
        {"192.168.1.5", K::Address, "192.168.1.5", true},
        {"10.0.0.7", K::Address, "10.0.0.7", true},
        {"192.168.1.6", K::Local, "", false}, // not this computer's
        {"192.168.001.5", K::Local, "", false},
        {"192.168.1", K::Local, "", false},
        {"300.1.1.1", K::Local, "", false},
        {"::1", K::Local, "", false},
        {"Everywhere", K::Local, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        const ListenChoice choice = parseListen(QString::fromLatin1(c.value), mine);
        EXPECT_EQ(choice.kind, c.kind);
        EXPECT_EQ(choice.address, QString::fromLatin1(c.address));
        EXPECT_EQ(choice.understood, c.understood);
    }
}

TEST(WebAccessLockout, FiveWrongCodesWithinAMinuteLockTheAddressForAMinute)
{
    LockoutTable table;
    const QString a = QStringLiteral("192.168.1.7");
    const QString b = QStringLiteral("192.168.1.8");
    // Four wrong codes at 1000, 11000, 21000 and 31000 ms, then the fifth at 50000: 49 seconds
    // from first to last, inside the window.
    for (int i = 0; i < kWrongCodesToLock - 1; ++i)
        table.recordWrong(a, 1000 + i * 10000);
    EXPECT_FALSE(table.locked(a, 50000));
    table.recordWrong(a, 50000);
    EXPECT_TRUE(table.locked(a, 50000));
    EXPECT_EQ(table.lockedForMs(a, 50000), kLockoutMs);
    EXPECT_FALSE(table.locked(b, 50000)) << "one address only";
    // The lock-out's end is exclusive: it still holds one millisecond before 50000 + kLockoutMs
    // and is gone at that very moment.
    EXPECT_TRUE(table.locked(a, 50000 + kLockoutMs - 1));
    EXPECT_FALSE(table.locked(a, 50000 + kLockoutMs)) << "the lock-out ends";
    // Afresh after it: four more are not enough.
    for (int i = 0; i < kWrongCodesToLock - 1; ++i)
        table.recordWrong(a, 50000 + kLockoutMs + i);
    EXPECT_FALSE(table.locked(a, 50000 + kLockoutMs + 10));

    // Five spread over more than the window never lock.
    for (int i = 0; i < 10; ++i)
        table.recordWrong(b, i * (kWrongCodeWindowMs / 4 + 1));
    EXPECT_FALSE(table.locked(b, 10 * (kWrongCodeWindowMs / 4 + 1)));
}

TEST(WebAccessLockout, AFullTableForgetsTheQuietestUnlockedAddressFirst)
{
    LockoutTable table;
    const QString locked = QStringLiteral("10.0.0.1");
    // These wrong codes are recorded at time 0, which makes the locked address the quietest in the
    // table. By age alone it would be the first to go, so it is the lock that keeps it.
    for (int i = 0; i < kWrongCodesToLock; ++i)
        table.recordWrong(locked, 0);
    // The two last parts of the address come from i, so each round adds a new one. Together with
    // the locked address that is 100 more than the table holds.
    for (int i = 1; i < LockoutTable::kMaxAddresses + 100; ++i)
        table.recordWrong(QStringLiteral("10.1.%1.%2").arg(i / 256).arg(i % 256), i);
    EXPECT_EQ(table.size(), LockoutTable::kMaxAddresses);
    EXPECT_TRUE(table.locked(locked, 1000)) << "a flood of new addresses does not lift a lock-out";
}

// The rules with the manual clock and real checks on the worker thread.
class WebAccessRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto c = std::make_unique<test::ManualClock>();
        // installClock takes over the clock, so a plain pointer is kept for moving the time on
        // during a test.
        clock_ = c.get();
        installClock(std::move(c));
    }
    void TearDown() override { installClock(nullptr); }

    void setCodes(const QString &access, const QString &view)
    {
        rules.setCodes(Codes::fromSettings(access, view));
    }
    static Attempt attempt(
        const QByteArray &authorization, const QString &peer = QStringLiteral("192.168.1.7"))
    {
        Attempt a;
        a.peer = peer;
        a.host = "192.168.1.5:8080";
        a.hostCount = 1;
        // Without a credential the header and its count stay at their defaults, as in a request
        // that sent none.
        if (!authorization.isEmpty()) {
            a.authorization = authorization;
            a.authorizationCount = 1;
        }
        return a;
    }
    // Asks until the verdict is final, waiting for the worker's checks in between.
    Verdict ask(const Attempt &a, Standing &standing)
    {
        Verdict v = rules.decide(a, standing);
        while (v.kind == Verdict::Kind::Wait) {
            // wait() runs the event loop, through which the end of a check is told. A signal may
            // be about some other check, so the loop asks again until the verdict is final.
            QSignalSpy done(&rules, &WebAccess::checksDone);
            // A check that never ends fails the test after 20 seconds instead of hanging it.
            // ADD_FAILURE is used because an ASSERT cannot return a Verdict.
            if (!done.wait(20000)) {
                ADD_FAILURE() << "no check ended";
                return v;
            }
            // The awaited value of the last verdict goes back in, so the same request continues. A
            // wrong code is counted once for it, not again on this second call: otherwise four
            // guesses would already lock the address.
            v = rules.decide(a, standing, v.awaited);
        }
        return v;
    }
    Verdict ask(const Attempt &a)
    {
        // A new Standing is a new connection, one that has not been let in before. Tests that
        // follow a connection over several requests pass their own.
        Standing fresh;
        return ask(a, fresh);
    }
    static Attempt press(Attempt a)
    {
        // The attempt is taken by value, so the caller's own stays a plain request.
        a.press = true;
        return a;
    }

    // The rules are built with the fixture, before SetUp installs the manual clock, so they must
    // ask for the clock when they need the time and not keep the one they started with.
    WebAccess rules;
    test::ManualClock *clock_ = nullptr;
};

TEST_F(WebAccessRulesTest, WithoutCodesEveryoneMayPressButNotFromAnotherSite)
{
    setCodes({}, {});
    EXPECT_TRUE(rules.codes().open());
    Standing standing;
    const Verdict open = rules.decide(press(attempt({})), standing);
    EXPECT_EQ(open.kind, Verdict::Kind::Allow);
    EXPECT_EQ(open.level, Level::Operate);
    Attempt crossSite = press(attempt({}));
    crossSite.sources = {"http://evil.example/"};
    const Verdict refused = rules.decide(crossSite, standing);
    EXPECT_EQ(refused.kind, Verdict::Kind::Refuse);
    EXPECT_EQ(refused.status, 403);
    // The same foreign source passes once the request is no press, and it adds nothing to the
    // count of refusals, which stays at 1.
    crossSite.press = false;
    EXPECT_EQ(rules.decide(crossSite, standing).kind, Verdict::Kind::Allow) << "only a press is held to it";
    EXPECT_EQ(rules.refusedCount(), 1);
    EXPECT_EQ(rules.lastRefusedAddress(), "192.168.1.7");
    EXPECT_EQ(rules.lastRefusedAt(), clock_->now());
}

TEST_F(WebAccessRulesTest, EachCodeGetsItsLevelAndIsCheckedOnce)
{
    setCodes(quickHash("operate"), quickHash("look"));
    struct Case {
        QByteArray authorization;
        bool press;
        Verdict::Kind kind;
        int status;
        Level level;
    };
    // A view code is let in to look but refused a press with 403, since asking for the code again
    // would not help; a missing, wrong or unreadable credential gets 401. The user name plays no
    // part.
    const std::vector<Case> cases {
        {{}, false, Verdict::Kind::Refuse, 401, Level::None},
        {basic("x:wrong"), false, Verdict::Kind::Refuse, 401, Level::None},
        {basic("x:look"), false, Verdict::Kind::Allow, 200, Level::View},
        {basic("x:look"), true, Verdict::Kind::Refuse, 403, Level::None},
        {basic("x:operate"), false, Verdict::Kind::Allow, 200, Level::Operate},
        {basic("someone else:operate"), true, Verdict::Kind::Allow, 200, Level::Operate},
        {"Basic ####", true, Verdict::Kind::Refuse, 401, Level::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.authorization.toStdString());
        const Attempt a = c.press ? press(attempt(c.authorization)) : attempt(c.authorization);
        const Verdict v = ask(a);
        EXPECT_EQ(v.kind, c.kind);
        // A refusal is judged by its status and an admission by its level; the other value in the
        // row is a filler.
        if (c.kind == Verdict::Kind::Refuse)
            EXPECT_EQ(v.status, c.status);
        else
            EXPECT_EQ(v.level, c.level);
    }
    // Known now: answered at once, nothing checked again.
    Standing standing;
    // decide() is called directly, so a Wait would fail the check. The user name is new but the
    // code is not: results are remembered by code, wrong ones included.
    EXPECT_EQ(rules.decide(attempt(basic("y:look")), standing).kind, Verdict::Kind::Allow);
    EXPECT_EQ(rules.decide(attempt(basic("y:wrong")), standing).kind, Verdict::Kind::Refuse);
    EXPECT_EQ(rules.checksInFlight(), 0);

    // Two Authorization headers are no credential at all.
    Attempt twice = attempt(basic("x:operate"));
    twice.authorizationCount = 2;
    EXPECT_EQ(rules.decide(twice, standing).status, 401);

    // New codes: the old one is forgotten at once.
    setCodes(quickHash("new code"), {});
    // The old code was remembered as right, so it must be checked afresh against the new hash;
    // ask() waits for that.
    EXPECT_EQ(ask(attempt(basic("x:operate"))).status, 401);
    EXPECT_EQ(ask(attempt(basic("x:new code"))).level, Level::Operate);
}

TEST_F(WebAccessRulesTest, ACodeTypedIntoTheFileKeepsEverythingClosed)
{
    setCodes(quickHash("operate"), QStringLiteral("look"));
    // One code that is not a hash closes both levels: even the valid access code is refused, and
    // without a check being started.
    EXPECT_TRUE(rules.codes().closed());
    EXPECT_EQ(rules.codes().brokenKey, "View Code");
    for (const QByteArray &authorization : {QByteArray(), basic("x:operate"), basic("x:look")}) {
        SCOPED_TRACE(authorization.toStdString());
        Standing standing;
        const Verdict v = rules.decide(attempt(authorization), standing);
        EXPECT_EQ(v.kind, Verdict::Kind::Refuse);
        EXPECT_EQ(v.status, 401);
    }
    EXPECT_EQ(rules.checksInFlight(), 0);
    EXPECT_EQ(Codes::fromSettings(QStringLiteral("1234"), {}).brokenKey, "Access Code");
    // Two empty settings mean open, which is not the same as a setting that cannot be used.
    EXPECT_TRUE(Codes::fromSettings({}, {}).open());
}

TEST_F(WebAccessRulesTest, WrongCodesLockTheirAddressOutForAMinute)
{
    setCodes(quickHash("operate"), {});
    // The phone is let in before the wrong codes begin, and its Standing is what carries it
    // through the lock-out.
    Standing phone;
    const Attempt right = attempt(basic("x:operate"));
    ASSERT_EQ(ask(right, phone).kind, Verdict::Kind::Allow);

    // Four different guesses, then one repeated: five wrong codes.
    for (int i = 0; i < kWrongCodesToLock - 1; ++i)
        EXPECT_EQ(ask(attempt(basic("x:guess" + QByteArray::number(i)))).status, 401);
    EXPECT_FALSE(rules.locked(QStringLiteral("192.168.1.7")));
    // The repeated guess is already known to be wrong and needs no new check, yet it counts as the
    // fifth.
    EXPECT_EQ(ask(attempt(basic("x:guess0"))).status, 401);
    EXPECT_TRUE(rules.locked(QStringLiteral("192.168.1.7")));

    const Verdict locked = ask(attempt(basic("x:operate")));
    EXPECT_EQ(locked.status, 429) << "even the right code on a new connection";
    // The manual clock stands still while the worker hashes, so the full 60 seconds are left.
    EXPECT_EQ(locked.retryAfterSeconds, 60);
    EXPECT_EQ(ask(attempt({})).status, 429);
    EXPECT_EQ(rules.checksInFlight(), 0) << "nothing is checked for a locked address";
    EXPECT_EQ(ask(right, phone).kind, Verdict::Kind::Allow) << "the phone on its open connection goes on";
    // Standing covers the code the connection was let in with, not whatever else it sends.
    EXPECT_EQ(ask(attempt(basic("x:guess9")), phone).status, 429) << "a guess on that connection does not";
    EXPECT_EQ(ask(attempt(basic("x:operate"), QStringLiteral("192.168.1.8"))).kind, Verdict::Kind::Allow)
        << "another address is not locked";

    clock_->advanceMs(kLockoutMs - 1000);
    // After 59 of the 60 seconds one is left. The attempts refused in the meantime have not
    // prolonged the lock-out.
    EXPECT_EQ(ask(attempt({})).retryAfterSeconds, 1);
    clock_->advanceMs(1000);
    EXPECT_EQ(ask(attempt(basic("x:operate"))).kind, Verdict::Kind::Allow) << "the lock-out is over";
}

TEST_F(WebAccessRulesTest, AGuesserWhoDoesNotWaitForTheAnswerStillPays)
{
    setCodes(quickHash("operate"), {});
    // Each guess starts its check and is never asked about again, as if its connection
    // had closed at once.
    for (int i = 0; i < kWrongCodesToLock; ++i) {
        Standing s;
        // decide() is called once per guess and its verdict dropped, so the wrong code has to be
        // counted when its check ends and not when the answer is fetched.
        const Verdict v = rules.decide(attempt(basic("x:hang-up" + QByteArray::number(i))), s);
        ASSERT_EQ(v.kind, Verdict::Kind::Wait);
        QSignalSpy done(&rules, &WebAccess::checksDone);
        // An address has one check running at a time, so each must end before the next guess can
        // start its own and return Wait.
        ASSERT_TRUE(done.wait(20000));
    }
    EXPECT_TRUE(rules.locked(QStringLiteral("192.168.1.7")));
}

TEST_F(WebAccessRulesTest, OneAddressChecksOneCodeAtATimeAndOverlongCodesAreWrongUnchecked)
{
    setCodes(quickHash("operate"), {});
    Standing s;
    EXPECT_EQ(rules.decide(attempt(basic("x:first")), s).kind, Verdict::Kind::Wait);
    EXPECT_EQ(rules.decide(attempt(basic("x:second")), s).kind, Verdict::Kind::Wait);
    EXPECT_EQ(rules.checksInFlight(), 1) << "the second waits for the first";
    EXPECT_EQ(
        rules.decide(attempt(basic("x:first"), QStringLiteral("10.0.0.9")), s).kind, Verdict::Kind::Wait);
    EXPECT_EQ(rules.checksInFlight(), 1) << "the same code from elsewhere waits for the same check";
    // This code has not been checked yet, so ask() may wait twice: first for the check of the
    // other code, then for its own. Afterwards nothing is left running.
    EXPECT_EQ(ask(attempt(basic("x:second"))).status, 401);

    // One byte over the limit is refused in the first call, with no Wait and no check begun.
    const Verdict overlong = rules.decide(attempt(basic("x:" + QByteArray(kMaxCodeBytes + 1, 'a'))), s);
    EXPECT_EQ(overlong.kind, Verdict::Kind::Refuse);
    EXPECT_EQ(overlong.status, 401);
    EXPECT_EQ(rules.checksInFlight(), 0);
}

TEST_F(WebAccessRulesTest, ACodeIsHashedOnTheWorkerAndTheHashChecksIt)
{
    QString made;
    // Set to the opposite of what is expected, so that false at the end can only have come from
    // the callback.
    bool same = true;
    const QString other = quickHash("the other one");
    rules.hashInBackground(QStringLiteral("n3w c0de"), other, [&](const QString &hash, bool sameAsOther) {
        made = hash;
        same = sameAsOther;
    });
    // Waiting runs the event loop, and a hash that is no longer empty tells that the callback has
    // been called.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !made.isEmpty(); }, 20000));
    // The prefix carries the limits used: 65536 KiB of memory, two passes and one lane, the
    // interactive ones.
    EXPECT_TRUE(made.startsWith(QLatin1String("$argon2id$v=19$m=65536,t=2,p=1$"))) << made.toStdString();
    EXPECT_FALSE(made.contains(QLatin1String("n3w c0de")));
    EXPECT_FALSE(same);
    EXPECT_EQ(checkCode("n3w c0de", made, {}), Level::Operate);

    // Without this the next wait would end at once on the hash from the first round. The flag is
    // false from that round, so true must come from the second.
    made.clear();
    rules.hashInBackground(
        QStringLiteral("the other one"), other, [&](const QString &hash, bool sameAsOther) {
            made = hash;
            same = sameAsOther;
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !made.isEmpty(); }, 20000));
    EXPECT_TRUE(same) << "one code for both levels is told";
}

} // namespace
