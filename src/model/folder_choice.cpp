/*
 * Turns the typed or browsed text into a folder choice, checking the text first and the disk
 * second, and can then build the missing folders.
 */
#include "model/folder_choice.h"

#include <system_error>

namespace quarnel {

namespace {

constexpr char kSeparator = static_cast<char>(std::filesystem::path::preferred_separator);

} // namespace

FolderChoice CheckFolderChoice(std::string_view typed, std::string_view browsed)
{
    std::string path(typed.empty() ? browsed : typed);
    const std::string doubled(2, kSeparator);
    if (path.empty() || path.find(doubled) != std::string::npos) return {FolderChoice::Kind::Invalid, path};
    // /home/ becomes /home, while a lone / has size 1 and is kept.
    if (path.size() > 1 && path.back() == kSeparator) path.pop_back();
    std::error_code ec;
    // A lookup that fails, for want of access for instance, also yields false and counts as
    // Missing.
    const bool exists = std::filesystem::exists(std::filesystem::path(path), ec);
    return {exists ? FolderChoice::Kind::Present : FolderChoice::Kind::Missing, path};
}

std::string AsChosenFolder(std::string_view path)
{
    std::string folder(path);
    if (folder.empty() || folder.back() != kSeparator) folder.push_back(kSeparator);
    return folder;
}

Status CreateFolderTree(const std::filesystem::path &path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // create_directories returns false for a folder that was already there, so the folder itself
    // decides success.
    if (std::filesystem::is_directory(path)) return Status::Ok();
    return Fail(ec ? ec.message() : "not a folder");
}

} // namespace quarnel
