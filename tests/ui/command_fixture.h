#pragma once
// The started program of the shell tests, with the folder dialog answered
// too, and a way to wait for the workers that commands start.

#include "shell_fixture.h"
#include "ui/shell/folder_dialog.h"
#include "ui/shell/job.h"

#include <QElapsedTimer>
#include <QTest>

#include <optional>

namespace quarnel::test {

class CommandTest : public ShellTest {
public:
    // Waits, with the event loop running, until no worker is left; a loaded
    // machine may take long, so the limit is generous.
    static void WaitForJobs()
    {
        QElapsedTimer waited;
        waited.start();
        while (Job::ActiveCount() > 0 && waited.elapsed() < 300'000) QTest::qWait(5);
        QCoreApplication::processEvents();
        EXPECT_EQ(Job::ActiveCount(), 0);
    }

protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        SetFolderHook([this](const QString &start) -> std::optional<QString> {
            folderStarts << start;
            if (folders.empty()) return std::nullopt;
            return Pop(folders);
        });
    }
    void TearDown() override
    {
        SetFolderHook({});
        ShellTest::TearDown();
    }

    std::deque<QString> folders; // answers to the folder dialog; none left: Cancel
    QStringList folderStarts;    // the folder each folder dialog opened at
};

} // namespace quarnel::test
