/*
 * Keeps settings in a hash in memory, so each store starts empty and its contents last no longer
 * than the object.
 */
#pragma once

#include "platform/model/SettingsStore.h"

#include <QHash>

namespace quill::test {

class MemorySettingsStore final : public SettingsStore {
public:
    QString value(const QString &section, const QString &key) const override
    {
        // A key that was never set gives an empty string.
        return values_.value(section + u'/' + key);
    }
    void setValue(const QString &section, const QString &key, const QString &value) override
    {
        values_.insert(section + u'/' + key, value);
    }
    const QHash<QString, QString> &all() const { return values_; }

private:
    QHash<QString, QString> values_;
};

} // namespace quill::test
