#include "platform/model/SettingsWriter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

using namespace quill;
using namespace std::chrono_literals;

namespace {

// A store's file whose writes the test holds and lets go, and can make fail.
class HeldFile final : public SettingsFile {
public:
    struct Record {
        std::mutex lock;
        std::condition_variable changed;
        std::vector<std::map<QString, QString>> batches;
        bool holding = false;
        bool writeHeld = false; // a write is waiting for the test
        int failuresLeft = 0;
    };
    explicit HeldFile(std::shared_ptr<Record> r, std::map<QString, QString> stored = {})
        : r_(std::move(r))
        , stored_(std::move(stored))
    {
    }
    std::map<QString, QString> readAll() override { return stored_; }
    bool write(const std::map<QString, QString> &changes) override
    {
        std::unique_lock lk(r_->lock);
        r_->writeHeld = true;
        r_->changed.notify_all();
        // Never longer than this, so that a fault shows as a failure, not a hung suite.
        r_->changed.wait_for(lk, 10s, [&] { return !r_->holding; });
        r_->writeHeld = false;
        r_->batches.push_back(changes);
        r_->changed.notify_all();
        if (r_->failuresLeft > 0) {
            --r_->failuresLeft;
            return false;
        }
        return true;
    }

private:
    std::shared_ptr<Record> r_;
    std::map<QString, QString> stored_;
};

void hold(HeldFile::Record &r, bool on)
{
    std::lock_guard lk(r.lock);
    r.holding = on;
    r.changed.notify_all();
}

bool waitForHeldWrite(HeldFile::Record &r)
{
    std::unique_lock lk(r.lock);
    return r.changed.wait_for(lk, 10s, [&] { return r.writeHeld; });
}

} // namespace

// The fault this store mends: a write that waits for the disk held the GUI thread (and the
// output ticks with it). Here the desk goes on reading and storing while a write is held.
TEST(SettingsWriterTest, AWriteHeldByTheDiskHoldsNeitherReadsNorChanges)
{
    auto r = std::make_shared<HeldFile::Record>();
    SettingsWriter store(
        std::make_unique<HeldFile>(r, std::map<QString, QString> {{"Main/frmFog", "1 2 3 4"}}));
    EXPECT_EQ(store.value("Main", "frmFog"), "1 2 3 4");

    hold(*r, true);
    store.setValue("Main", "frmFog", "5 6 7 8");
    ASSERT_TRUE(waitForHeldWrite(*r));
    // The disk is still holding that write: everything below runs beside it.
    for (int i = 0; i < 50; ++i)
        store.setValue("Main", QStringLiteral("w%1").arg(i), QString::number(i));
    store.setValue("Main", "frmFog", "9 9 9 9");
    EXPECT_EQ(store.value("Main", "frmFog"), "9 9 9 9");
    EXPECT_EQ(store.value("Main", "w49"), "49");
    {
        std::lock_guard lk(r->lock);
        EXPECT_TRUE(r->writeHeld);
        EXPECT_TRUE(r->batches.empty());
    }
    EXPECT_FALSE(store.allWritten());

    hold(*r, false);
    store.sync();
    EXPECT_TRUE(store.allWritten());
    std::lock_guard lk(r->lock);
    // What came while the first write was held went in one write, the newest value of a
    // key winning.
    ASSERT_EQ(r->batches.size(), 2u);
    EXPECT_EQ(r->batches[0], (std::map<QString, QString> {{"Main/frmFog", "5 6 7 8"}}));
    EXPECT_EQ(r->batches[1].size(), 51u);
    EXPECT_EQ(r->batches[1].at("Main/frmFog"), "9 9 9 9");
    EXPECT_EQ(r->batches[1].at("Main/w7"), "7");
}

TEST(SettingsWriterTest, AnUnchangedValueWritesNothingAndTheEndWritesWhatIsPending)
{
    auto r = std::make_shared<HeldFile::Record>();
    {
        SettingsWriter store(std::make_unique<HeldFile>(r, std::map<QString, QString> {{"Main/a", "1"}}));
        store.setValue("Main", "a", "1");
        store.sync();
        EXPECT_TRUE(r->batches.empty());
        store.setValue("Main", "b", "2");
        // The store ends inside the gathering pause: the value still reaches the file.
    }
    ASSERT_EQ(r->batches.size(), 1u);
    EXPECT_EQ(r->batches[0], (std::map<QString, QString> {{"Main/b", "2"}}));
}

TEST(SettingsWriterTest, AFailedWriteKeepsItsValuesForTheNextOne)
{
    auto r = std::make_shared<HeldFile::Record>();
    r->failuresLeft = 1;
    SettingsWriter store(std::make_unique<HeldFile>(r));
    store.setValue("Main", "a", "1");
    store.setValue("Main", "b", "2");
    // The sync is answered by the attempt, failed or not: the end does not wait on a
    // folder that refuses.
    store.sync();
    EXPECT_FALSE(store.allWritten());
    EXPECT_EQ(store.value("Main", "a"), "1");

    store.setValue("Main", "b", "3");
    store.sync();
    EXPECT_TRUE(store.allWritten());
    ASSERT_EQ(r->batches.size(), 2u);
    EXPECT_EQ(r->batches[1], (std::map<QString, QString> {{"Main/a", "1"}, {"Main/b", "3"}}));
}

// The real file: what one desk stored, the next one reads, under the names QSettings keeps.
TEST(SettingsWriterTest, QSettingsFileKeepsTheValuesForTheNextStart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("quillmora.conf");
    {
        SettingsWriter store(makeQSettingsFile(path));
        store.setValue("Main", "frmFogControl", "120 240 4800 3600");
        store.setValue("Startup", "frmVisualizer", "1");
        store.setValue("Main/", "/odd//name", "x y");
        store.sync();
        EXPECT_TRUE(store.allWritten());
    }
    SettingsWriter again(makeQSettingsFile(path));
    EXPECT_EQ(again.value("Main", "frmFogControl"), "120 240 4800 3600");
    EXPECT_EQ(again.value("Startup", "frmVisualizer"), "1");
    EXPECT_EQ(again.value("Main", "odd/name"), "x y");
    EXPECT_EQ(again.value("Main", "nothing"), QString());
}
