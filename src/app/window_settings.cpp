/*
 * Turns window places into settings keys and back. Each reader returns nothing when a key it needs
 * is missing or a length or position is out of range, so the caller gets a complete place or none
 * and can fall back to its own default. Readers and writers share only the key names and the
 * "Left" and "Right" words, which must stay the same on both sides.
 */
#include "app/window_settings.h"

#include <initializer_list>
#include <string>

namespace quarnel {

namespace {

// Sizes beyond this come from a damaged store, not from a screen.
constexpr int kLargest = 100000;

bool HasAll(const SettingsStore &store, std::initializer_list<const char *> keys)
{
    for (const char *key : keys)
        if (!store.Contains(key)) return false;
    return true;
}

// Zero is refused, which also catches the 0 that the readers pass as default.
bool Plausible(int length) { return length > 0 && length <= kLargest; }
// Negative positions are valid: a screen left of or above the primary one has them.
bool PlausibleAt(int at) { return at >= -kLargest && at <= kLargest; }

// Kind "Project" with "Width" gives "WindowProjectWidth", so each kind of window keeps its own
// size.
std::string SizeKey(const QString &kind, const char *what) { return "Window" + kind.toStdString() + what; }

} // namespace

std::optional<MainWindowPlace> ReadMainWindowPlace(const SettingsStore &store)
{
    // The maximized key is not required; without it the window counts as not maximized.
    if (!HasAll(store, {"MainWindowLeft", "MainWindowTop", "MainWindowWidth", "MainWindowHeight"})) return std::nullopt;
    MainWindowPlace place;
    place.frame = QRect(store.ReadInt("MainWindowLeft", 0), store.ReadInt("MainWindowTop", 0),
                        store.ReadInt("MainWindowWidth", 0), store.ReadInt("MainWindowHeight", 0));
    place.maximized = store.ReadInt("MainWindowMaximized", 0) != 0;
    // One bad value discards the whole frame rather than mixing stored and default numbers.
    if (!PlausibleAt(place.frame.x()) || !PlausibleAt(place.frame.y()) || !Plausible(place.frame.width()) ||
        !Plausible(place.frame.height()))
        return std::nullopt;
    return place;
}

void WriteMainWindowPlace(const MainWindowPlace &place, SettingsStore &store)
{
    store.WriteInt("MainWindowLeft", place.frame.x());
    store.WriteInt("MainWindowTop", place.frame.y());
    store.WriteInt("MainWindowWidth", place.frame.width());
    store.WriteInt("MainWindowHeight", place.frame.height());
    store.WriteInt("MainWindowMaximized", place.maximized ? 1 : 0);
}

std::optional<OriginalsBarPlace> ReadOriginalsBarPlace(const SettingsStore &store)
{
    if (!HasAll(store, {"OriginalsSide", "OriginalsWidth"})) return std::nullopt;
    OriginalsBarPlace place;
    // Any text other than "Left" means the right side.
    place.left = store.ReadText("OriginalsSide", "Right") == "Left";
    place.width = store.ReadInt("OriginalsWidth", 0);
    if (!Plausible(place.width)) return std::nullopt;
    return place;
}

void WriteOriginalsBarPlace(const OriginalsBarPlace &place, SettingsStore &store)
{
    store.WriteText("OriginalsSide", place.left ? "Left" : "Right");
    store.WriteInt("OriginalsWidth", place.width);
}

std::optional<QSize> ReadWindowSize(const SettingsStore &store, const QString &kind)
{
    const std::string width = SizeKey(kind, "Width"), height = SizeKey(kind, "Height");
    // Both keys must exist, as a width without its height is no size.
    if (!store.Contains(width) || !store.Contains(height)) return std::nullopt;
    const QSize size(store.ReadInt(width, 0), store.ReadInt(height, 0));
    if (!Plausible(size.width()) || !Plausible(size.height())) return std::nullopt;
    return size;
}

void WriteWindowSize(const QString &kind, const QSize &size, SettingsStore &store)
{
    store.WriteInt(SizeKey(kind, "Width"), size.width());
    store.WriteInt(SizeKey(kind, "Height"), size.height());
}

} // namespace quarnel
