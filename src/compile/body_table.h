#pragma once
// The body table addition: one line per animated gear item telling the
// server's body table that the item's new body falls back to an existing one.

#include "base/result.h"
#include "model/flash_obj.h"

#include <filesystem>
#include <string>

namespace quarnel {

inline constexpr const char *kBodyTableFileName = "CopieAtEndOf_body.def";

// "%d {%d} 0" with CR LF per animated gear item of the list, in list order:
// its body (gumpId - 50000), then the body it replaces (replacementId -
// 50000). Elements that are not animated gear are skipped.
std::string MakeBodyTable(const CArrayFlashObj &gearAnims);

// Writes CopieAtEndOf_body.def into folder through a temporary file.
Status WriteBodyTable(const std::filesystem::path &folder, const CArrayFlashObj &gearAnims);

} // namespace quarnel
