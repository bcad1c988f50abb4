#pragma once

#include "desk/model/clsSequence.h"

#include <QString>
#include <memory>
#include <vector>

namespace quill {

// A keyed list of button records as the desk keeps them: keys compare without regard to
// case, entries keep their order of insertion, and a key already present is refused, so
// the first record added under a name stays. Records are shared: the same record may
// stand in two collections (a multi list built from the playing buttons holds the very
// records of shortcutCollection).
class SequenceCollection {
public:
    using Record = std::shared_ptr<clsSequence>;
    struct Entry {
        QString key;
        Record record;
    };

    // False, and nothing changes, when the key is present.
    bool add(const Record &record, const QString &key)
    {
        if (contains(key))
            return false;
        entries_.push_back({key, record});
        return true;
    }
    void append(const Record &record) { entries_.push_back({QString(), record}); }
    bool remove(const QString &key)
    {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (!it->key.isEmpty() && it->key.compare(key, Qt::CaseInsensitive) == 0) {
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }
    Record item(const QString &key) const
    {
        for (const Entry &e : entries_)
            if (!e.key.isEmpty() && e.key.compare(key, Qt::CaseInsensitive) == 0)
                return e.record;
        return nullptr;
    }
    bool contains(const QString &key) const { return item(key) != nullptr; }
    int count() const { return static_cast<int>(entries_.size()); }
    bool isEmpty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    const std::vector<Entry> &entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

} // namespace quill
