#pragma once
// What an item or a patch entry of a project is, as text and as document
// members: its kind, its number, what a compile writes for it, every field as
// named rows, and its pictures. The command line prints and compares these;
// nothing here decides how.

#include "base/file_io.h"
#include "base/result.h"
#include "imaging/picture.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quarnel {

class CFlashObj;

// One field: its name and its value as project text (Windows-1252); scripts
// keep their CR LF line breaks. data holds what the field puts into a
// document: members with snake_case names, numbers as numbers (flags and
// colours too), texts in UTF-8; a line that only continues the field before
// it (a multi's component) puts nothing.
struct ItemField {
    std::string name;
    std::string value;
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    friend bool operator==(const ItemField &, const ItemField &) = default;
};

// "gear", "critterhigh", ..., or the patch entry's content: "art entry",
// "tiledata record entry", ...
std::string ItemKindText(const CFlashObj &object);
// The number the item is known by: the item number (the multi number for a
// multi), a patch entry's block number.
std::optional<std::int64_t> ItemNumberOf(const CFlashObj &object);
// "0x1F03 (7939)".
std::string NumberText(std::int64_t number);
// What a compile writes for the object, as a short text: "art 0x1F03,
// tiledata 0x1F03, gumps 50123 and 60123", "animations 550 to 659 (3 of 110
// slots filled)", "multi 0x12 (1 record)".
std::string ItemWritesText(CFlashObj &object);
// Every field of the object, in the order of its pages.
std::vector<ItemField> DescribeItem(CFlashObj &object);
// The members of every field, in order, as one object.
nlohmann::ordered_json ItemFieldsDocument(const std::vector<ItemField> &fields);

// The object's pictures: its art, its paperdoll gumps, a patch entry's art
// or gump, each with a file name ("art.png", "male-gump.png", ...). A block
// without data gives none; one that does not decode is the failure.
struct NamedPicture {
    std::string fileName;
    Picture picture;
};
Result<std::vector<NamedPicture>> ItemPictures(CFlashObj &object);
// Writes them as PNG files into folder (made when missing); an existing file
// is replaced only with FileReplace::Allow. Returns the files written.
Result<std::vector<std::filesystem::path>> WriteItemPictures(CFlashObj &object, const std::filesystem::path &folder,
                                                             FileReplace replace);

} // namespace quarnel
