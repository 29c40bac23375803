/*
 * Adapts the settings interface to a single QSettings object, with Key() applied on each access so
 * that reads and writes meet in the same group.
 */
#pragma once
// The core's settings store over QSettings("Brenholt", "Quarnel"), group
// "Config".

#include "model/config.h"

#include <QSettings>

namespace quarnel {

class QtSettingsStore : public SettingsStore {
public:
    QtSettingsStore();

    bool Contains(const std::string &key) const override;
    std::string ReadText(const std::string &key, const std::string &fallback) const override;
    // Returns fallback also when the stored value is not an integer.
    int ReadInt(const std::string &key, int fallback) const override;
    void WriteText(const std::string &key, const std::string &value) override;
    void WriteInt(const std::string &key, int value) override;

private:
    static QString Key(const std::string &key);
    mutable QSettings settings_;
};

} // namespace quarnel
