/*
 * Reads and writes settings through QSettings, turning each key into its grouped form first and
 * giving the caller's fallback when a value cannot be used.
 */
#include "app/qt_settings_store.h"

namespace quarnel {

QtSettingsStore::QtSettingsStore() : settings_(QStringLiteral("Brenholt"), QStringLiteral("Quarnel")) {}

// The slash makes a QSettings group: "Name" becomes "Config/Name".
QString QtSettingsStore::Key(const std::string &key) { return QStringLiteral("Config/") + QString::fromStdString(key); }

bool QtSettingsStore::Contains(const std::string &key) const { return settings_.contains(Key(key)); }

std::string QtSettingsStore::ReadText(const std::string &key, const std::string &fallback) const
{
    QVariant value = settings_.value(Key(key));
    // Only a missing key gives the fallback; a stored empty text is returned as it is.
    return value.isValid() ? value.toString().toStdString() : fallback;
}

int QtSettingsStore::ReadInt(const std::string &key, int fallback) const
{
    bool ok = false;
    // ok stays false for a missing key or text such as "abc".
    int value = settings_.value(Key(key)).toInt(&ok);
    return ok ? value : fallback;
}

void QtSettingsStore::WriteText(const std::string &key, const std::string &value)
{
    settings_.setValue(Key(key), QString::fromStdString(value));
}

void QtSettingsStore::WriteInt(const std::string &key, int value) { settings_.setValue(Key(key), value); }

} // namespace quarnel
