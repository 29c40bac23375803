/*
 * Turns picture files into gear items, land tiles and art or gump patch entries. Candidate files
 * come from a folder listing into a tick list, except for gear, which is given plain paths. Each
 * import first checks that every number it would hand out is in range and creates nothing if one
 * is not. It then builds the objects one by one, decoding each file into the object's block and
 * appending the object to the target. A picture that fails does not stop the run: its object is
 * still added, and the reason goes to the problem list. The tick-list batches finish by dropping
 * the ticked files, and those numbering from a start text advance that text.
 */
#include "items/batch_import.h"

#include "base/file_io.h"
#include "base/text.h"
#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "gamefiles/verdata.h"
#include "gamefiles/verdata_lists.h"
#include "imaging/image_file.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "items/item_pages.h"
#include "items/sphere.h"

#include <algorithm>
#include <system_error>

namespace quarnel {

namespace {

// Characters of a picture file name taken as its extension: ".bmp".
constexpr std::size_t kExtensionLength = 4;
// Digits of the number in a gear picture's name ("robe01234.bmp").
constexpr std::size_t kGearNumberLength = 5;

// Adds as unsigned, because overflow of a signed addition is undefined behaviour; past the largest
// value the number wraps round instead.
std::int32_t Next(std::int32_t a, std::int32_t step)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(step));
}

// Decimal value of the digits the text starts with; 0 when it starts with
// anything else.
std::int32_t LeadingDigitsValue(std::string_view text)
{
    // Keeps a sign or a leading space from reaching the parser, so "-12" gives 0 here.
    if (text.empty() || text.front() < '0' || text.front() > '9') return 0;
    return ParseLeadingInt(text);
}

// Wildcard match with '*' and '?', letters compared without case, as the
// folder listing of the dialogs does. "*.*" takes every file.
bool MatchesPattern(std::string_view name, std::string_view pattern)
{
    // "*.*" needs its own case: the general matching below would demand a dot and so turn away a
    // name such as "readme".
    if (pattern == "*.*" || pattern == "*") return true;
    const std::string n = ToLowerAscii(name);
    const std::string p = ToLowerAscii(pattern);
    // starP is the place of the last '*' met in the pattern and starN the place in the name where
    // its match ends; npos means no star yet.
    std::size_t ni = 0, pi = 0, starP = std::string::npos, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == '?' || p[pi] == n[ni])) {
            ++ni;
            ++pi;
        } else if (pi < p.size() && p[pi] == '*') {
            // A star starts by matching nothing and grows only on a later mismatch. For "a1.bmp"
            // against "*.bmp" it takes "", then "a", then "a1", after which ".bmp" matches letter
            // by letter.
            starP = pi++;
            starN = ni;
        } else if (starP != std::string::npos) {
            // Goes back to just after the last star and lets it take one more character. starN
            // grows on every retry, so the loop ends.
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    // The name is used up, so only stars may remain, as they match nothing too: "a*" takes "a",
    // but "a?" does not.
    return pi == p.size();
}

// Decodes the file as format, reduced to 24 bits, makes it the block's working
// picture and encodes it; the block is left unlocked. A file that does not
// decode, or whose picture the block's format cannot hold, leaves the block
// empty and is noted in problems with the reason.
template <class Block>
void SetBlockPicture(Block &block, const std::filesystem::path &path, ImageFormat format,
                     std::vector<BatchProblem> *problems)
{
    auto note = [&](std::string reason) {
        if (problems) problems->push_back({path, std::move(reason)});
    };
    // A file that does not decode returns before the block is touched, so there is nothing to
    // unlock on that path.
    auto loaded = LoadImageFile(path, format);
    if (!loaded) {
        note(loaded.error());
        return;
    }
    loaded->ConvertTo24Bits();
    // The path is put in front because GivePicture is not given it, and a problem's reason has to
    // name its file.
    if (auto status = GivePicture(block, std::move(*loaded)); !status) note(path.string() + ": " + status.error());
    block.Unlock();
}

// A picture file is read as the format its extension names, as "Load" on
// the pages reads it; files of any other extension are read as BMP, as the
// batches always have.
ImageFormat PictureFormatOf(const std::filesystem::path &path)
{
    return ImageFormatOfExtension(LowerExtension(path)).value_or(ImageFormat::Bmp);
}

} // namespace

// ---------------------------------------------------------------- file list

Result<std::vector<std::filesystem::path>> ListBatchFolder(const std::filesystem::path &folder,
                                                           std::string_view pattern)
{
    // The error_code forms of the directory calls report a missing or unreadable folder through
    // the result rather than by an exception.
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return Fail(FileErrorMessage(folder, ec.value()));
    std::vector<std::filesystem::path> found;
    for (const auto end = std::filesystem::directory_iterator(); it != end; it.increment(ec)) {
        if (ec) return Fail(FileErrorMessage(folder, ec.value()));
        // Has its own error code, so an entry whose type cannot be read is skipped and not
        // mistaken for a failure of the whole listing.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        if (MatchesPattern(it->path().filename().string(), pattern)) found.push_back(it->path());
    }
    // A failed increment turns the iterator into the end iterator, which leaves the loop at once;
    // this check after it is what reports a listing broken off midway.
    if (ec) return Fail(FileErrorMessage(folder, ec.value()));
    // Descending order matters for numbering, since the batches number in list order: with 1.bmp
    // and 2.bmp ticked and a start of 100, 2.bmp becomes 100 and 1.bmp 101.
    std::sort(found.begin(), found.end(),
              [](const auto &a, const auto &b) { return ToLowerAscii(a.string()) > ToLowerAscii(b.string()); });
    return found;
}

// The folder is listed completely before the first file is added, so an error leaves the list as
// it was. Paths are not compared with those already there: a folder added twice is listed twice.
Status BatchFileList::AddFolder(const std::filesystem::path &folder, std::string_view pattern)
{
    auto found = ListBatchFolder(folder, pattern);
    if (!found) return Fail(found.error());
    for (auto &path : *found) Add(std::move(path), false);
    return {};
}

void BatchFileList::TickAll(bool ticked)
{
    for (auto &file : files) file.ticked = ticked;
}

int BatchFileList::TickedCount() const
{
    return static_cast<int>(std::count_if(files.begin(), files.end(), [](const BatchFile &f) { return f.ticked; }));
}

void BatchFileList::RemoveTicked()
{
    // Runs backwards so that an erase shifts only entries already visited. The test comes before
    // the decrement, so an empty list never enters the loop.
    for (std::size_t i = files.size(); i-- > 0;)
        if (files[i].ticked) files.erase(files.begin() + static_cast<std::ptrdiff_t>(i));
}

// ---------------------------------------------------------------- gear pictures

namespace {

// The five characters before the extension ("01234" of robe01234.bmp); a
// shorter name gives what there is (never characters of the folder).
std::string GearNumberText(const std::filesystem::path &path)
{
    const std::string text = path.stem().string();
    // "robe01234" has nine characters, so the text starts at 9 - 5 = 4 and is "01234"; without the
    // length test a short stem would make the subtraction wrap.
    return text.substr(text.size() >= kGearNumberLength ? text.size() - kGearNumberLength : 0);
}

// The digits must open the five-character text: robe1234.bmp yields "e1234" and therefore 0, while
// "12ab3" yields 12.
std::int32_t GearNumberOf(const std::filesystem::path &path) { return LeadingDigitsValue(GearNumberText(path)); }

Status WithFileName(const std::filesystem::path &path, Status status)
{
    if (status) return status;
    return Fail(path.filename().string() + ": " + status.error());
}

} // namespace

Status CheckGearPictureNumbers(const std::vector<std::filesystem::path> &paths)
{
    for (const auto &path : paths)
        if (auto checked = WithFileName(path, kItemNumbers.Check(GearNumberOf(path))); !checked) return checked;
    return {};
}

Status CheckGearPictureNames(const std::vector<std::filesystem::path> &paths)
{
    for (const auto &path : paths) {
        const std::string digits = GearNumberText(path);
        // Both tests are needed: "12" is all digits but too short, and "e1234" is long enough but
        // starts with a letter.
        if (digits.size() != kGearNumberLength ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return Fail(path.filename().string() +
                        ": the item number is the five digits before the extension (robe01234.bmp is item 1234), "
                        "and this name has none");
    }
    return CheckGearPictureNumbers(paths);
}

int ImportGearPictures(CArrayCompleteGear &target, const std::vector<std::filesystem::path> &paths,
                       std::vector<BatchProblem> *problems)
{
    // Checking the whole list first makes the import all or nothing. The 0 returned carries no
    // reason; a caller that wants the message calls the check itself. problems is appended to, not
    // cleared, as it belongs to the caller.
    if (!CheckGearPictureNumbers(paths)) return 0;
    int created = 0;
    for (const auto &path : paths) {
        const std::int32_t number = GearNumberOf(path);

        auto gear = std::make_unique<CCompleteGear>();
        gear->name.clear();
        gear->script = SphereItemDefHeader(number);
        gear->itemId = number;
        if (gear->art) SetBlockPicture(*gear->art, path, PictureFormatOf(path), problems);
        // Added whether or not the picture could be set, so the count returned equals the number
        // of paths.
        target.Add(std::move(gear));
        ++created;
    }
    return created;
}

// ---------------------------------------------------------------- land tiles

LandTileBatch::LandTileBatch() : commonTileData(std::make_unique<CBlockTileData>()) {}

void LandTileBatch::SetCommonName(std::string_view name) { CopyNameToTileData(commonTileData.get(), name); }

void LandTileBatch::SetCommonFlags(std::uint32_t flags)
{
    if (!commonTileData->EnsureLocked()) return;
    commonTileData->SetFlags(flags);
    if (!commonTileData->Commit()) commonTileData->Unlock();
}

bool LandTileBatch::ApplyCommonPreset(std::string_view presetName)
{
    // Names are compared exactly, case included; an unknown one leaves the common record as it is.
    for (const auto &preset : kTileDataPresets) {
        if (presetName == preset.name) {
            SetCommonFlags(preset.flags);
            return true;
        }
    }
    return false;
}

Status LandTileBatch::CheckNumbers(const BatchFileList &files) const
{
    return kLandTileNumbers.Check(ParseLeadingInt(startId), files.TickedCount());
}

int LandTileBatch::CreateAndRemove(BatchFileList &files, CArrayCompleteLandTile &target)
{
    // A refusal here comes before any change, so the list, startId and the problems of the
    // previous run all stay.
    if (!CheckNumbers(files)) return 0;
    BlockLock common(*commonTileData);
    if (!common) return 0;
    problems.clear();
    const std::int32_t a0 = ParseLeadingInt(startId);
    const int ticked = files.TickedCount();
    const std::string dupeItem = SphereDupeItemLine(a0);
    const std::string dupeList = SphereDupeListLine(a0, ticked);

    // Gives the common script the same line ends as the "\r\n" that joins it to the header below.
    const std::string script = ToCrLf(commonScript);
    std::int32_t a = a0;
    int created = 0;
    for (const BatchFile &file : files.files) {
        if (!file.ticked) continue;
        // With a dupe list and three ticked files from 100, tile 100 gets header, script and the
        // list line, while 101 and 102 get the header and the line naming 100. Without it every
        // tile gets header and script.
        std::string text = SphereItemDefHeader(a) + "\r\n";
        if (!createDupeList)
            text += script;
        else if (created == 0)
            text += script + "\r\n" + dupeList;
        else
            text += dupeItem;

        auto tile = std::make_unique<CCompleteLandTile>();
        tile->name = commonTileData->name;
        tile->script = std::move(text);
        tile->itemId = a;
        if (tile->art) SetBlockPicture(*tile->art, file.path, PictureFormatOf(file.path), &problems);
        if (tile->tileData) tile->tileData->CopyFrom(*commonTileData);
        // Keeps the low 24 bits, so the signed value is never negative: 0xFF112233 becomes
        // 0x112233.
        tile->radarColor = static_cast<std::int32_t>(radarColor & 0xFFFFFF);
        target.Add(std::move(tile));
        ++created;
        a = Next(a, 1);
    }
    // Has to wait until the loop is over, since erasing would invalidate its iterators. Files
    // whose picture failed leave the list as well and remain only in problems.
    files.RemoveTicked();
    // Start 100 with three tiles leaves "103", so a next batch carries on without reusing a
    // number.
    startId = Format("%d", Next(a0, created));
    return created;
}

// ---------------------------------------------------------------- art and gumps

std::int32_t PictureBatch::FileId() const { return kind_ == Kind::Art ? VerdataFile::Art : VerdataFile::GumpArt; }

void PictureBatch::CreateEntry(const std::filesystem::path &file, std::int32_t blockId, CArrayVerdata &target)
{
    auto entry = std::make_unique<CVerdata>(FileId());
    entry->blockId = blockId;
    if (kind_ == Kind::Art) {
        // The cast gives null when the content is absent or of another type; the entry is then
        // added with no picture set and no problem noted.
        if (auto *art = dynamic_cast<CBlockArt *>(entry->content.get()))
            SetBlockPicture(*art, file, PictureFormatOf(file), &problems);
    } else {
        if (auto *gump = dynamic_cast<CBlockGumpArt *>(entry->content.get()))
            SetBlockPicture(*gump, file, PictureFormatOf(file), &problems);
    }
    target.Add(std::move(entry));
}

const NumberRange &PictureBatch::Numbers() const { return kind_ == Kind::Art ? kItemNumbers : kGumpNumbers; }

Status PictureBatch::CheckStart(const BatchFileList &files) const
{
    return Numbers().Check(ParseLeadingInt(startAt), files.TickedCount());
}

Status PictureBatch::CheckNames(const BatchFileList &files, bool hex) const
{
    // Stops at the first ticked file whose number is out of range; with nothing ticked the check
    // succeeds.
    for (const BatchFile &file : files.files)
        if (file.ticked)
            if (auto checked = WithFileName(file.path, Numbers().Check(NumberFromFileName(file.path, hex))); !checked)
                return checked;
    return {};
}

Status PictureBatch::CheckNamesGiveNumbers(const BatchFileList &files, bool hex) const
{
    for (const BatchFile &file : files.files) {
        if (!file.ticked) continue;
        const std::string name = file.path.filename().string();
        // A name of four characters or fewer has nothing left once the extension is cut, so it
        // counts as having no digit.
        const char first = name.size() > kExtensionLength ? name.front() : '\0';
        // In hexadecimal a word can be a number: face.bmp passes and gives 0xFACE.
        const bool digit = (first >= '0' && first <= '9') ||
                           (hex && ((first >= 'a' && first <= 'f') || (first >= 'A' && first <= 'F')));
        if (!digit)
            return Fail(name +
                        (hex ? ": the number is the hexadecimal digits the name starts with (1ab.bmp is 0x1AB), "
                             : ": the number is the digits the name starts with (123.bmp is 123), ") +
                        "and this name starts with none");
    }
    return CheckNames(files, hex);
}

int PictureBatch::CreateAndRemove(BatchFileList &files, CArrayVerdata &target)
{
    if (!CheckStart(files)) return 0;
    const std::int32_t a0 = ParseLeadingInt(startAt);
    problems.clear();
    int created = 0;
    for (const BatchFile &file : files.files) {
        if (!file.ticked) continue;
        // Numbers follow the count of entries created, not the list position, so unticked files
        // use none up: ticked, unticked, ticked from 10 gives 10 and 11.
        CreateEntry(file.path, Next(a0, created), target);
        ++created;
    }
    files.RemoveTicked();
    startAt = Format("%d", Next(a0, created));
    return created;
}

int PictureBatch::CreateFromNames(BatchFileList &files, CArrayVerdata &target, bool hex)
{
    // The names are parsed here and again in the loop by the same function, so the numbers checked
    // are the numbers used.
    if (!CheckNames(files, hex)) return 0;
    problems.clear();
    int created = 0;
    for (const BatchFile &file : files.files) {
        if (!file.ticked) continue;
        CreateEntry(file.path, NumberFromFileName(file.path, hex), target);
        ++created;
    }
    files.RemoveTicked();
    return created;
}

int PictureBatch::CreateFromDecimalNames(BatchFileList &files, CArrayVerdata &target)
{
    return CreateFromNames(files, target, false);
}

int PictureBatch::CreateFromHexNames(BatchFileList &files, CArrayVerdata &target)
{
    return CreateFromNames(files, target, true);
}

std::int32_t NumberFromFileName(const std::filesystem::path &path, bool hex)
{
    std::string name = path.filename().string();
    // Cuts a fixed four characters, not the real extension: "123.bmp" leaves "123", "12.jpeg"
    // leaves "12.", which still reads as 12, and a shorter name becomes empty and gives 0.
    name.resize(name.size() >= kExtensionLength ? name.size() - kExtensionLength : 0);
    if (!hex) return LeadingDigitsValue(name);
    // 1AB.bmp is lowered to "1ab" and gives 0x1AB, which is 427.
    return static_cast<std::int32_t>(ParseLeadingHex(ToLowerAscii(name)));
}

} // namespace quarnel
