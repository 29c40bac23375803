#pragma once
// The one place where the core's Windows-1252 text and file paths meet
// QString.

#include "base/text.h"

#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

namespace quarnel {

inline QString ToQString(std::string_view cp1252) { return QString::fromStdString(Cp1252ToUtf8(cp1252)); }
inline std::string ToCp1252(const QString &text) { return Utf8ToCp1252(text.toStdString()); }

inline QString PathToQString(const std::filesystem::path &path) { return QString::fromStdString(path.string()); }
inline std::filesystem::path QStringToPath(const QString &path) { return std::filesystem::path(path.toStdString()); }

// Configured folders are kept as UTF-8 path text.
inline QString FolderToQString(const std::string &folder) { return QString::fromStdString(folder); }
inline std::string QStringToFolder(const QString &folder) { return folder.toStdString(); }

} // namespace quarnel
