/*
 * Checks how the configuration is written to a settings store and read back, with a store held in
 * memory. WriteConfig puts each setting under its own key, ReadConfig asks for the same keys and
 * gets a fallback where one is absent, and LastFolders then takes its folders from the
 * configuration read.
 */
#include "model/config.h"

#include <gtest/gtest.h>

#include <map>

namespace quarnel {
namespace {

// Texts and numbers are kept in separate maps, while order takes the key of each write of either
// kind, so the sequence across both can be compared.
class MemoryStore : public SettingsStore {
public:
    bool Contains(const std::string &key) const override { return texts.count(key) || ints.count(key); }
    std::string ReadText(const std::string &key, const std::string &fallback) const override
    {
        auto it = texts.find(key);
        return it == texts.end() ? fallback : it->second;
    }
    int ReadInt(const std::string &key, int fallback) const override
    {
        auto it = ints.find(key);
        return it == ints.end() ? fallback : it->second;
    }
    void WriteText(const std::string &key, const std::string &value) override
    {
        texts[key] = value;
        order.push_back(key);
    }
    void WriteInt(const std::string &key, int value) override
    {
        ints[key] = value;
        order.push_back(key);
    }
    std::map<std::string, std::string> texts;
    std::map<std::string, int> ints;
    std::vector<std::string> order;
};

TEST(Config, EmptyStoreGivesTheDefaults)
{
    MemoryStore store;
    Config c = ReadConfig(store);
    EXPECT_TRUE(c.projectFolder.empty() && c.compileFolder.empty() && c.originalFolder.empty() &&
                c.imageFolder.empty());
    EXPECT_TRUE(c.docFullTree && c.listText && c.listImage);
}

TEST(Config, WritesFoldersThenSwitchesAndReadsThemBack)
{
    MemoryStore store;
    Config c;
    c.projectFolder = "/p/";
    c.originalFolder = "/client/";
    c.docFullTree = false;
    c.listImage = false;
    WriteConfig(c, store);
    EXPECT_EQ(store.order, (std::vector<std::string>{"ProjectFolder", "CompileFolder", "OriginalFolder", "ImageFolder",
                                                     "DocFullTree", "ListText", "ListImage"}));
    // Indexing the map gives 0 for a key that was never written too; it is the order check above
    // that proves the key was stored.
    EXPECT_EQ(store.ints["DocFullTree"], 0);
    Config back = ReadConfig(store);
    EXPECT_EQ(back.projectFolder, "/p/");
    EXPECT_EQ(back.originalFolder, "/client/");
    EXPECT_FALSE(back.docFullTree);
    EXPECT_TRUE(back.listText);
    EXPECT_FALSE(back.listImage);

    LastFolders last;
    last.ResetFrom(back);
    EXPECT_EQ(last.originals, "/client/");
}

} // namespace
} // namespace quarnel
