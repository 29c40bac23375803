#pragma once
// Where the windows were when the program last ran: the main window's frame,
// the "Originals" bar's side and width, and the last size of each kind of
// child window, kept in the settings store beside the configuration.

#include "model/config.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace quarnel {

struct MainWindowPlace {
    QRect frame; // the normal (not maximised) geometry
    bool maximized = false;
};

std::optional<MainWindowPlace> ReadMainWindowPlace(const SettingsStore &store);
void WriteMainWindowPlace(const MainWindowPlace &place, SettingsStore &store);

struct OriginalsBarPlace {
    bool left = false; // docked at the left edge, else at the right
    int width = 0;
};

std::optional<OriginalsBarPlace> ReadOriginalsBarPlace(const SettingsStore &store);
void WriteOriginalsBarPlace(const OriginalsBarPlace &place, SettingsStore &store);

// kind names a kind of child window ("Project", a view class).
std::optional<QSize> ReadWindowSize(const SettingsStore &store, const QString &kind);
void WriteWindowSize(const QString &kind, const QSize &size, SettingsStore &store);

} // namespace quarnel
