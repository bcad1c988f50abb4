#pragma once

#include "platform/model/SettingsStore.h"

#include <QString>
#include <map>
#include <memory>
#include <thread>

namespace quill {

// The per-user store's file: read whole once, then written a batch of changed keys at a
// time. Keys are "section/key". Its write runs on the store's own thread.
class SettingsFile {
public:
    virtual ~SettingsFile() = default;
    virtual std::map<QString, QString> readAll() = 0;
    // False when the file could not be written (the batch is then tried again).
    virtual bool write(const std::map<QString, QString> &changes) = 0;
};

// The per-user store with its writes off the GUI thread. Window places are stored at every
// mode switch; QSettings writes them on the thread that changed them, and each write waits
// for the disk twice (its lock file and its file, both synced), which on a slow home folder
// (a network home, an SD card) held the output ticks for hundreds of milliseconds at each
// switch: the fades stood still while the frames repeated. Here the values live in memory,
// read on the GUI thread without waiting, and a thread of the store's own writes what
// changed, the changes of a short while gathered into one write.
//
// sync() (the program's end) waits for every change to be written, but only so long
// (kSyncWaitMs): a home folder that does not answer must not keep the desk from ending.
// A write that fails keeps its values for the next write; the first failure in a row is
// reported on the program's error output (window places only: no operator's work is lost).
//
// value, setValue and sync: one thread (the GUI thread).
class SettingsWriter final : public SettingsStore {
public:
    static constexpr int kGatherMs = 200;
    static constexpr int kSyncWaitMs = 5000;

    explicit SettingsWriter(std::unique_ptr<SettingsFile> file);
    ~SettingsWriter() override;
    SettingsWriter(const SettingsWriter &) = delete;
    SettingsWriter &operator=(const SettingsWriter &) = delete;

    QString value(const QString &section, const QString &key) const override;
    void setValue(const QString &section, const QString &key, const QString &value) override;
    void sync() override;

    // Whether every change so far has been written (for tests and the end).
    bool allWritten() const;

private:
    struct Shared;
    static void run(std::shared_ptr<Shared> shared);

    std::map<QString, QString> values_;
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

// The program's file: QSettings under the organisation "Quillmora" and the program's
// executable name; with a path, that INI file (tests).
std::unique_ptr<SettingsFile> makeQSettingsFile(const QString &iniPath = {});

} // namespace quill
