#pragma once

#include "support/FakeArtNetOutput.h"
#include "support/FakeDmxPort.h"
#include "support/FakeDriveList.h"
#include "support/ManualClock.h"
#include "support/MemorySettingsStore.h"
#include "support/ScriptedDialogService.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quill::test {

// Each test gets a fresh desk: new tables, a temporary program folder with the desk's
// folders, a scripted dialog service, a manual clock and an empty per-user store. At the
// end every scripted answer must have been used. Needs no window: the fixture of the
// tests that run without a GUI, and the base of DeskFixture, which drops the windows too.
class CoreDeskFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ScriptedDialogService &dialogs() { return *dialogs_; }
    ManualClock &clock() { return *clock_; }
    MemorySettingsStore &settings() { return *settings_; }
    // The fakes installed for this test (a USB-DMX bus with no interface attached, a
    // recording Art-Net output); a test that installs its own replaces them.
    FakeDmxPort &fakePort() { return *port_; }
    FakeArtNetOutput &fakeArtNet() { return *artNet_; }
    // The drives the backup windows offer: none until the test adds its own folders.
    FakeDriveList &fakeDrives() { return *drives_; }
    // A path inside the temporary program folder.
    QString programPath(const QString &relative) const;
    QString iniPath() const;

    // Starts the desk over between cases: here its tables and the token scans.
    virtual void startDeskOver();

private:
    QTemporaryDir folder_;
    ScriptedDialogService *dialogs_ = nullptr;
    ManualClock *clock_ = nullptr;
    MemorySettingsStore *settings_ = nullptr;
    FakeDmxPort *port_ = nullptr;
    FakeArtNetOutput *artNet_ = nullptr;
    FakeDriveList *drives_ = nullptr;
};

} // namespace quill::test
