/*
 * Installs its hooks through SetPromptHooks and SetFolderHook when constructed and replaces them
 * with empty ones when destroyed. Each hook first records what it was given, then takes the next
 * prepared answer from the front of a queue, or a fallback once that queue is empty. The hooks
 * capture this, so the object must live for as long as the program may open a dialog.
 */
#pragma once
// Answers the program's message boxes, file dialogs and folder dialog in
// widget tests and remembers what was asked.

#include "ui/shell/folder_dialog.h"
#include "ui/shell/prompts.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

namespace quarnel::test {

class PromptRecorder {
public:
    struct FileRequest {
        FileDialogKind kind;
        QString caption, start, filter;
    };

    PromptRecorder()
    {
        PromptHooks hooks;
        hooks.message = [this](const QString &text, QMessageBox::Icon icon, QMessageBox::StandardButtons buttons) {
            // A box with a Yes button uses up an answer; any other box gets Ok and leaves answers
            // alone.
            if (buttons.testFlag(QMessageBox::Yes)) {
                questions << text;
                return Pop(answers, false) ? QMessageBox::Yes : QMessageBox::No;
            }
            messages << text;
            icons.push_back(icon);
            return QMessageBox::Ok;
        };
        hooks.file = [this](FileDialogKind kind, const QString &caption, const QString &start, const QString &filter) {
            requests.push_back({kind, caption, start, filter});
            return Pop(files, QStringList());
        };
        SetPromptHooks(std::move(hooks));
        SetFolderHook([this](const QString &start) -> std::optional<QString> {
            folderStarts << start;
            // An empty string and a used-up queue look alike from here on: both cancel.
            const QString folder = Pop(folders, QString());
            if (folder.isEmpty()) return std::nullopt;
            return folder;
        });
    }
    ~PromptRecorder()
    {
        SetPromptHooks({});
        SetFolderHook({});
    }
    // The destructor of a copy would clear the hooks while the first object still needed them.
    PromptRecorder(const PromptRecorder &) = delete;
    PromptRecorder &operator=(const PromptRecorder &) = delete;

    // Answers given in order; once used up, questions get No and dialogs Cancel.
    std::deque<bool> answers;
    std::deque<QStringList> files;
    std::deque<QString> folders; // an empty one cancels

    QStringList messages;
    // icons[i] belongs to messages[i]; questions leave no icon here.
    std::vector<QMessageBox::Icon> icons;
    QStringList questions;
    QStringList folderStarts;
    std::vector<FileRequest> requests;

private:
    template <class T> static T Pop(std::deque<T> &queue, T fallback)
    {
        if (queue.empty()) return fallback;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

} // namespace quarnel::test
