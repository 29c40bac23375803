/*
 * Copies the configuration key by key between a Config and a settings store; both directions have
 * to use the same key strings, or a saved value is not found again.
 */
#include "model/config.h"

namespace quarnel {

Config ReadConfig(const SettingsStore &store)
{
    Config c;
    c.projectFolder = store.ReadText("ProjectFolder", "");
    c.compileFolder = store.ReadText("CompileFolder", "");
    c.originalFolder = store.ReadText("OriginalFolder", "");
    c.imageFolder = store.ReadText("ImageFolder", "");
    // Any nonzero number counts as on, and the fallback 1 leaves the switch on for a missing key.
    c.docFullTree = store.ReadInt("DocFullTree", 1) != 0;
    c.listText = store.ReadInt("ListText", 1) != 0;
    c.listImage = store.ReadInt("ListImage", 1) != 0;
    return c;
}

void WriteConfig(const Config &config, SettingsStore &store)
{
    store.WriteText("ProjectFolder", config.projectFolder);
    store.WriteText("CompileFolder", config.compileFolder);
    store.WriteText("OriginalFolder", config.originalFolder);
    store.WriteText("ImageFolder", config.imageFolder);
    store.WriteInt("DocFullTree", config.docFullTree ? 1 : 0);
    store.WriteInt("ListText", config.listText ? 1 : 0);
    store.WriteInt("ListImage", config.listImage ? 1 : 0);
}

} // namespace quarnel
