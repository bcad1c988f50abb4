#pragma once

#include <QString>
#include <memory>

namespace quill {

// The per-user settings store (window places and the like), sections of keys with text
// values. The program's is written behind on a thread of its own (SettingsWriter.h); tests
// use one in memory.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The stored text, or an empty text when there is none.
    virtual QString value(const QString &section, const QString &key) const = 0;
    virtual void setValue(const QString &section, const QString &key, const QString &value) = 0;
    // Writes what is kept in memory only to the store's file now (the program's end).
    virtual void sync() { }
};

SettingsStore &settingsStore();
void installSettingsStore(std::unique_ptr<SettingsStore> store);
// Stored under the organisation "Quillmora" and the program's executable name, so each
// program keeps its window places under its own name.
std::unique_ptr<SettingsStore> makeQSettingsStore();

} // namespace quill
