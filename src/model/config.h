#pragma once
// The user's configuration: four folders and three display switches, kept in
// a per-user settings store under the group "Config".

#include <string>

namespace quarnel {

struct Config {
    std::string projectFolder;  // "ProjectFolder"
    std::string compileFolder;  // "CompileFolder"
    std::string originalFolder; // "OriginalFolder"
    std::string imageFolder;    // "ImageFolder"
    bool docFullTree = true;    // "DocFullTree": project trees show every item
    bool listText = true;       // "ListText": list windows start with the report list shown
    bool listImage = true;      // "ListImage": list windows start with the thumbnails shown
};

// A settings store with text and integer keys in one group; the desktop
// program implements it over QSettings.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual bool Contains(const std::string &key) const = 0;
    virtual std::string ReadText(const std::string &key, const std::string &fallback) const = 0;
    virtual int ReadInt(const std::string &key, int fallback) const = 0;
    virtual void WriteText(const std::string &key, const std::string &value) = 0;
    virtual void WriteInt(const std::string &key, int value) = 0;
};

// Missing keys take their defaults.
Config ReadConfig(const SettingsStore &store);
// The four folders first, then the three switches.
void WriteConfig(const Config &config, SettingsStore &store);

// The last-used folder of each kind, for file dialogs; never saved.
struct LastFolders {
    std::string project;
    std::string compile;
    std::string originals;
    std::string images;

    void ResetFrom(const Config &config)
    {
        project = config.projectFolder;
        compile = config.compileFolder;
        originals = config.originalFolder;
        images = config.imageFolder;
    }
};

} // namespace quarnel
