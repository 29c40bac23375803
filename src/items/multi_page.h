#pragma once
// What the multi page does to a multi (the page's working copy): importing
// records from a component text, moving records between its blocks and its
// components, and generating its three server texts. Every operation that
// changes records commits the blocks it touched, so their raw data always
// matches; an operation whose block is missing does nothing.

#include "base/result.h"
#include "items/complete_multi.h"
#include "model/controls.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace quarnel {

// The 272 item numbers that "<< Auto" hands to the server: doors, signs and
// the like.
bool IsAutoComponentId(std::uint16_t id);

namespace MultiPage {

// Columns "ID" and "xyx|f" of the two record lists.
void SetUpRecordColumns(ReportList &list);
// One row per record: "%x" of the item number, "%d,%d,%d|%d" of x, y, z and
// flags.
void FillRecordList(ReportList &list, const CBlockMulti *block);

// "LOAD A TXT": appends the records of a component text (three lines
// skipped, a count, then "id x y z n" lines; flags 1) to blocks and names the
// multi after the file (its name without the last four characters). A file
// that cannot be read changes nothing.
Status LoadText(CCompleteMulti &multi, const std::filesystem::path &path);
// The same with the text in memory; fileName is the name without folder.
void LoadTextFromString(CCompleteMulti &multi, std::string_view text, std::string_view fileName);

// "<< Auto": every record of blocks whose item number is an auto component
// moves to the end of components, scanning from the last record to the
// first (so they arrive in reverse order).
void AutoComponents(CCompleteMulti &multi);
// "<< Sel": the record at row of blocks moves to the end of components; a row
// of -1 (nothing marked) or out of range changes nothing. True when moved.
bool MoveToComponents(CCompleteMulti &multi, int blocksRow);
// ">> Sel": the other way, from components to the end of blocks.
bool MoveToBlocks(CCompleteMulti &multi, int componentsRow);
// "Add 1st": the record (1, 0, 0, 0, flags 0) at the front of blocks.
void AddFirst(CCompleteMulti &multi);

// "Gen. Components", "Generate Multi" and "Generate Deed".
void GenerateComponents(CCompleteMulti &multi);
void GenerateMulti(CCompleteMulti &multi);
void GenerateDeed(CCompleteMulti &multi);

} // namespace MultiPage

} // namespace quarnel
