#pragma once
// What the edit pages share: script texts in multi-line edits, the picture
// file dialogs at the last-used image folder, and failures shown to the user.

#include "base/result.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QPlainTextEdit;
class QWidget;

namespace quarnel::ui {

class CxImageCtrl;

// A filter of the form "Bmp File (*.bmp)|*.bmp|Png File (*.png)|*.png|" as a
// file dialog takes it ("Bmp File (*.bmp);;Png File (*.png)").
QString QtFileFilter(std::string_view pairs);

// Script texts are Windows-1252 with CR LF line ends in the project; the
// edits show them with plain line feeds.
QString ScriptToQString(std::string_view script);
std::string ScriptFromQString(const QString &text);
void SetScript(QPlainTextEdit *edit, std::string_view script);
std::string ScriptOf(const QPlainTextEdit *edit);

// The folder file dialogs of pictures start in; empty without a program
// (tests of a bare page).
QString LastImageFolder();
// The folder of file becomes the last-used image folder.
void RememberImageFolder(const QString &file);

// The "Load" and "Save" picture dialogs of the item pages, filter and
// starting folder included; the chosen folder is remembered. Nothing for
// Cancel.
std::optional<std::filesystem::path> AskPictureToLoad(QWidget *parent);
std::optional<std::filesystem::path> AskPictureToSave(QWidget *parent);
// A picture file dropped on view goes to load as one chosen with "Load"
// does, its folder remembered alike.
void LoadDroppedPictures(CxImageCtrl *view, std::function<void(const std::filesystem::path &)> load);

// A failure in a message box; true when status is a success.
bool Report(QWidget *parent, const Status &status);

} // namespace quarnel::ui
