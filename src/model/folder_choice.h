#pragma once
// The rule the folder dialog applies when the user presses "Select": which
// folder the typed or browsed path stands for, and whether it must be made.

#include "base/result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace quarnel {

struct FolderChoice {
    enum class Kind {
        Invalid, // two separators in a row (a network path among them)
        Present, // a file or folder of that name exists
        Missing, // nothing of that name: ask before creating it
    };
    Kind kind = Kind::Invalid;
    std::string path; // without its trailing separator (the root stays "/")
};

// typed is the path field; browsed the folder shown when the field is empty.
FolderChoice CheckFolderChoice(std::string_view typed, std::string_view browsed);

// The path as a folder that file names are appended to: it ends with exactly
// one separator.
std::string AsChosenFolder(std::string_view path);

// Creates the folder and every missing parent; fails with the system's reason
// when the folder still does not exist afterwards.
Status CreateFolderTree(const std::filesystem::path &path);

} // namespace quarnel
