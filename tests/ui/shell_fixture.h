#pragma once
// A started desktop program over settings in a temporary folder, with the
// message boxes and file dialogs answered by the test.

#include "app/application.h"
#include "ui/shell/prompts.h"

#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>

namespace quarnel::test {

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.filePath("settings"));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.filePath("settings"));
        PromptHooks hooks;
        hooks.message = [this](const QString &text, QMessageBox::Icon, QMessageBox::StandardButtons) {
            messages.append(text);
            return answers.empty() ? QMessageBox::Ok : Pop(answers);
        };
        hooks.file = [this](FileDialogKind, const QString &caption, const QString &start, const QString &filter) {
            dialogs.append(caption + "|" + start + "|" + filter);
            return files.empty() ? QStringList() : QStringList{Pop(files)};
        };
        SetPromptHooks(std::move(hooks));
    }
    void TearDown() override
    {
        app_.reset();
        SetPromptHooks({});
    }

    // Starts the program; settings written before this call are read.
    Application &Start(const QString &projectFile = {})
    {
        app_ = std::make_unique<Application>();
        started = app_->Start(projectFile);
        return *app_;
    }
    Application &App() { return *app_; }
    std::filesystem::path Temp(const QString &name) const
    {
        return std::filesystem::path(dir_.filePath(name).toStdString());
    }
    QString TempQ(const QString &name) const { return dir_.filePath(name); }

    template <class T> static T Pop(std::deque<T> &queue)
    {
        T value = queue.front();
        queue.pop_front();
        return value;
    }

    QStringList messages;                            // every message box shown
    QStringList dialogs;                             // every file dialog: caption|start|filter
    std::deque<QMessageBox::StandardButton> answers; // answers to message boxes, in order
    std::deque<QString> files;                       // answers to file dialogs, in order
    bool started = false;

private:
    QTemporaryDir dir_;
    std::unique_ptr<Application> app_;
};

} // namespace quarnel::test
