/*
 * Checks that the global configuration dialog shows a configuration and hands back edits only when
 * it is accepted. The dialog gets a configuration and a save callback; accepting runs the
 * callback, which replaces the fixture's configuration, writes it to an in-memory store and resets
 * the last used folders from it. Cancelling must leave all three as they were. Folder prompts are
 * answered from a list that has to be filled before the browse buttons are clicked.
 */
#include "prompt_recorder.h"
#include "ui/shell/config_dialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <map>

namespace quarnel {
namespace {

using test::PromptRecorder;

// Keeps the settings in memory. The map holds the latest value of each key, while the order list
// gains an entry with every write, so a key written twice would appear twice.
class RecordingStore : public SettingsStore {
public:
    bool Contains(const std::string &key) const override { return values.count(key) > 0; }
    std::string ReadText(const std::string &key, const std::string &fallback) const override
    {
        auto it = values.find(key);
        return it == values.end() ? fallback : it->second;
    }
    int ReadInt(const std::string &key, int fallback) const override
    {
        auto it = values.find(key);
        // The fallback is for a missing key only; std::stoi throws when the stored text does not
        // start with a number.
        return it == values.end() ? fallback : std::stoi(it->second);
    }
    void WriteText(const std::string &key, const std::string &value) override
    {
        values[key] = value;
        order.push_back(key);
    }
    // Going through WriteText records numbers in the same order list and stores them as text, so
    // true ends up as "1".
    void WriteInt(const std::string &key, int value) override { WriteText(key, std::to_string(value)); }
    std::map<std::string, std::string> values;
    std::vector<std::string> order;
};

template <class T> T *Find(QWidget &parent, const char *name)
{
    T *widget = parent.findChild<T *>(QString::fromLatin1(name));
    // EXPECT is used because a failing ASSERT returns without a value, which this function cannot
    // do. The name is added to the message to show which widget was not found.
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

struct ConfigFixture {
    Config config{"/p/", "/c/", "/o/", "/i/", true, true, false};
    LastFolders last{"/lp/", "/lc/", "/lo/", "/li/"};
    RecordingStore store;
    // The callback captures this, so the fixture must neither be moved nor end before the dialog
    // that holds the callback. The configuration is replaced first, because both later steps read
    // the new one.
    CConfigGlobalDialog::Save save = [this](const Config &edited) {
        config = edited;
        WriteConfig(config, store);
        last.ResetFrom(config);
    };
};

TEST(ConfigDialog, ShowsTheConfigurationReadOnlyWithItsTexts)
{
    ConfigFixture f;
    CConfigGlobalDialog dialog(f.config, f.save);
    EXPECT_EQ(dialog.windowTitle(), "Quarnel global configuration");
    const std::pair<const char *, const char *> fields[] = {
        {"1131", "/p/"}, {"1133", "/c/"}, {"1135", "/o/"}, {"1137", "/i/"}};
    for (auto [id, value] : fields) {
        auto *field = Find<QLineEdit>(dialog, id);
        EXPECT_EQ(field->text(), value);
        EXPECT_TRUE(field->isReadOnly());
    }
    EXPECT_EQ(Find<QCheckBox>(dialog, "1156")->text(),
              "Build the full tree in the document view (Should be no if lot of items)");
    EXPECT_TRUE(Find<QCheckBox>(dialog, "1158")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(dialog, "1157")->isChecked());
}

TEST(ConfigDialog, CancelWritesNothingEvenAfterEdits)
{
    ConfigFixture f;
    PromptRecorder prompts;
    // The browse click gets a real answer, so there is a changed folder as well as a changed check
    // box for cancelling to discard.
    prompts.folders = {QStringLiteral("/new/")};
    CConfigGlobalDialog dialog(f.config, f.save);
    dialog.show();
    QTest::mouseClick(Find<QPushButton>(dialog, "1132"), Qt::LeftButton);
    Find<QCheckBox>(dialog, "1156")->setChecked(false);
    QTest::mouseClick(Find<QPushButton>(dialog, "2"), Qt::LeftButton);
    EXPECT_TRUE(f.store.order.empty());
    EXPECT_EQ(f.config.projectFolder, "/p/");
    EXPECT_TRUE(f.config.docFullTree);
    EXPECT_EQ(f.last.project, "/lp/");
}

TEST(ConfigDialog, OkWritesTheSevenKeysInOrderAndResetsTheLastFolders)
{
    ConfigFixture f;
    PromptRecorder prompts;
    // Answers are used in the order of the clicks. The empty string plays a cancelled prompt,
    // after which the image folder keeps "/i/".
    prompts.folders = {QStringLiteral("/chosen/"), QString()};
    CConfigGlobalDialog dialog(f.config, f.save);
    dialog.show();
    QTest::mouseClick(Find<QPushButton>(dialog, "1134"), Qt::LeftButton); // compile folder: chosen
    QTest::mouseClick(Find<QPushButton>(dialog, "1138"), Qt::LeftButton); // image folder: cancelled
    EXPECT_EQ(prompts.folderStarts, QStringList({"/c/", "/i/"}));
    // Box 1157 ends up in ListImage and 1158 in ListText. They start with opposite states and both
    // are flipped, so mixing them up would show in the stored values.
    Find<QCheckBox>(dialog, "1157")->setChecked(true);
    Find<QCheckBox>(dialog, "1158")->setChecked(false);
    QTest::mouseClick(Find<QPushButton>(dialog, "1"), Qt::LeftButton);

    EXPECT_EQ(f.store.order, (std::vector<std::string>{"ProjectFolder", "CompileFolder", "OriginalFolder",
                                                       "ImageFolder", "DocFullTree", "ListText", "ListImage"}));
    EXPECT_EQ(f.store.values["CompileFolder"], "/chosen/");
    EXPECT_EQ(f.store.values["ImageFolder"], "/i/");
    EXPECT_EQ(f.store.values["DocFullTree"], "1");
    EXPECT_EQ(f.store.values["ListText"], "0");
    EXPECT_EQ(f.store.values["ListImage"], "1");
    EXPECT_EQ(f.config.compileFolder, "/chosen/");
    // The project folder was not edited, yet its last folder changes from "/lp/" to "/p/":
    // accepting resets the last folders from the whole configuration, not only from the edited
    // fields.
    EXPECT_EQ(f.last.project, "/p/");
    EXPECT_EQ(f.last.compile, "/chosen/");
}

} // namespace
} // namespace quarnel
