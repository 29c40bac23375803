/*
 * Manages the raw bytes of one entry, which may be in memory, still in a patch file, or still in
 * the project file. Lock brings the bytes into memory and Unlock drops those that a patch source
 * can supply again, while project data is read on first use and then kept. Reading, saving and
 * measuring go through one range calculation, so they agree on which bytes belong to the block.
 * Picture blocks add a decoded picture on top, made by Lock, encoded by Commit and discarded by
 * Unlock.
 */
#include "blocks/block.h"

#include "base/text.h"
#include "model/archive.h"

#include <algorithm>

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CBlock, CFlashObj, 0);

namespace {
// Schema 2 added the CFlashObj part after the bytes. Serialize and SkipStored both test for it, so
// a change of layout has to be made in both.
constexpr std::int32_t kBlockSchema = 2;
} // namespace

void CBlock::Serialize(Archive &ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt(kBlockSchema);
        ar.WriteInt(size);
        ar.WriteInt(extra);
        ar.WriteInt(position);
        // Exactly size bytes are written: what the block holds, padded with
        // zeros when that is shorter.
        const std::size_t n = size > 0 ? static_cast<std::size_t>(size) : 0;
        // Notes where the bytes begin, so it has to stay after the four header numbers and before
        // the first byte is written.
        ar.NotePlace(this, ar.Stored());
        std::size_t held = 0;
        // Bytes in memory win over the source. With neither, nothing is held and the whole size is
        // written as zeros; with size 10 and 6 bytes held, 4 zeros follow.
        if (data_ || !source_) {
            if (data_) {
                held = std::min(n, data_->size());
                ar.WriteBytes({data_->data(), held});
            }
        } else {
            const SourceRange range = RangeInSource();
            held = std::min(n, range.length);
            ar.WriteSourceBytes(*source_, range.start, held);
        }
        if (held < n) {
            Bytes pad(n - held, 0);
            ar.WriteBytes(pad);
        }
        CFlashObj::Serialize(ar);
    } else {
        std::int32_t schema = ar.ReadInt();
        size = ar.ReadInt();
        extra = ar.ReadInt();
        position = ar.ReadInt();
        // Caught before the cast below, where -1 would turn into an enormous count.
        if (size < 0) ar.Fail("a block with a negative size");
        auto stored = ar.ReadStoredBytes(static_cast<std::size_t>(size));
        // SetStoredSource takes its length from size, which has been read by now.
        if (stored.source) {
            SetStoredSource(std::move(stored.source), stored.offset);
        } else {
            DropSource();
            data_ = std::move(stored.bytes);
        }
        if (schema >= 2) CFlashObj::Serialize(ar);
        locked_ = false;
    }
}

void CBlock::SkipStored(Archive &ar)
{
    const std::int32_t schema = ar.ReadInt();
    const std::int32_t size = ar.ReadInt();
    ar.ReadInt(); // extra
    ar.ReadInt(); // position
    if (size < 0) ar.Fail("a block with a negative size");
    ar.SkipBytes(static_cast<std::size_t>(size));
    if (schema >= 2) CFlashObj::SkipStored(ar);
}

// Copies the raw data or the link to it, but not the lock state. The source object is shared, so
// no bytes are read here.
void CBlock::CopyFrom(const CFlashObj &other)
{
    const auto &o = static_cast<const CBlock &>(other);
    if (&o == this) return;
    size = o.size;
    extra = o.extra;
    position = o.position;
    data_ = o.data_;
    // The copy reads from the same source when it needs the bytes.
    source_ = o.source_;
    stored_ = o.stored_;
    storedOffset_ = o.storedOffset_;
    storedLength_ = o.storedLength_;
}

void CBlock::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    // The plain block cannot be opened, so it carries no item data.
    CFlashObj *attached = GetRuntimeClass() == &CBlock::kClass ? nullptr : this;
    tree.InsertItem(parent, TreeLabel(), GetImageIndex(), GetImageIndex(), attached);
}

void CBlock::UpdateTreeItem(TreeControl &tree, TreeItem item) { tree.SetItemText(item, TreeLabel()); }

std::string CBlock::GetWindowTitle() const
{
    return entryLabel.empty() ? std::string(TitleName()) : Format("%s %s", TitleName(), entryLabel.c_str());
}

void CBlock::AddTabs(TabControl &tabs)
{
    if (const char *label = TabLabel()) tabs.AddTab(label, GetImageIndex(), this);
}

void CBlock::DrawPreview(DrawSurface &, const Rect &) {}

Status CBlock::LoadData(const RandomAccessFile &file)
{
    data_.reset();
    DropSource();
    // An empty entry reads nothing, wherever its record points.
    if (size == 0) {
        data_ = Bytes{};
        return {};
    }
    // Signs are tested first, because a negative number cast to unsigned becomes huge. The sum is
    // taken in 64 bits so that it cannot overflow: in a file of 100 bytes, 10 bytes at 90 pass and
    // 11 fail.
    if (size < 0 || position < 0 ||
        static_cast<std::uint64_t>(position) + static_cast<std::uint64_t>(size) > file.size())
        return Fail(Format("%s: %d bytes at offset %d do not lie inside the file (%llu bytes)",
                           file.Path().filename().string().c_str(), size, position,
                           static_cast<unsigned long long>(file.size())));
    Bytes buffer;
    if (auto status = file.ReadAt(static_cast<std::uint64_t>(position), static_cast<std::size_t>(size), buffer);
        !status)
        return status;
    data_ = std::move(buffer);
    return {};
}

// The block counts as locked even when fetching fails, so it still needs an Unlock. Locking again
// goes through the virtual Unlock, which also drops a derived class's working form.
Status CBlock::Lock()
{
    if (locked_) Unlock();
    Status fetched = FetchData();
    locked_ = true;
    return fetched;
}

Status CBlock::Commit()
{
    data_.reset();
    DropSource();
    return {};
}

// Bytes without a source may be the sole copy and stay in memory. SetData drops the source, so
// replaced bytes are not lost here.
void CBlock::Unlock()
{
    locked_ = false;
    // Unchanged bytes of a patch entry can be read again from the source.
    if (source_ && !stored_) data_.reset();
}

// Fills the mutable data_ although it is const. A failed read leaves it unset, so the next call
// tries again. Bytes of a patch source are not fetched here: until Lock or FetchData has run, the
// result is empty.
const Bytes &CBlock::Data() const
{
    static const Bytes kEmpty;
    if (!data_ && stored_) {
        Bytes buffer;
        if (ReadSource(buffer)) data_ = std::move(buffer);
    }
    return data_ ? *data_ : kEmpty;
}

std::optional<CBlock::StoredPlace> CBlock::StoredAt() const
{
    if (data_ || !stored_ || !source_) return std::nullopt;
    return StoredPlace{source_.get(), storedOffset_, storedLength_};
}

bool CBlock::DataIsEmpty() const
{
    if (data_ || !stored_) return Data().empty();
    Bytes buffer;
    return !ReadSource(buffer) || buffer.empty();
}

void CBlock::DropSource()
{
    source_.reset();
    stored_ = false;
}

// Project data has a fixed place; a patch entry's range is worked out from position and UsefulSize
// at each call, so changing those moves it. With position 90, a useful size of 20 and a source of
// 100 bytes, the range is 10 bytes from 90.
CBlock::SourceRange CBlock::RangeInSource() const
{
    if (stored_) return {storedOffset_, storedLength_};
    const std::size_t want = UsefulSize();
    if (!source_ || want == 0 || position < 0) return {};
    const auto start = static_cast<std::uint64_t>(position);
    // Must come before the subtraction below, which would wrap round for a start past the end.
    if (start >= source_->size()) return {};
    // Like LoadData: an entry running past the end gives the bytes there are.
    return {start, static_cast<std::size_t>(std::min<std::uint64_t>(want, source_->size() - start))};
}

Status CBlock::ReadSource(Bytes &out) const
{
    out.clear();
    const SourceRange range = RangeInSource();
    // An empty range is a success with no bytes. It also covers a missing source, so source_ is
    // not null below.
    if (range.length == 0) return {};
    return source_->ReadAt(range.start, range.length, out);
}

void CBlock::SetSource(std::shared_ptr<const BlockSource> source)
{
    data_.reset();
    source_ = std::move(source);
    stored_ = false;
}

void CBlock::MoveStoredSource(std::shared_ptr<const BlockSource> source, std::uint64_t offset)
{
    PointAtStored(std::move(source), offset);
}

void CBlock::SetStoredSource(std::shared_ptr<const BlockSource> source, std::uint64_t offset)
{
    data_.reset();
    PointAtStored(std::move(source), offset);
}

// The length is fixed from size at this moment, so size must be right beforehand and later changes
// to it do not alter the stored range.
void CBlock::PointAtStored(std::shared_ptr<const BlockSource> source, std::uint64_t offset)
{
    source_ = std::move(source);
    stored_ = source_ != nullptr;
    storedOffset_ = offset;
    storedLength_ = size > 0 ? static_cast<std::size_t>(size) : 0;
}

Status CBlock::FetchData()
{
    // Having neither data nor a source is not an error, so locking an empty block succeeds.
    if (data_ || !source_) return {};
    Bytes buffer;
    if (auto status = ReadSource(buffer); !status) return status;
    data_ = std::move(buffer);
    return {};
}

void CBlock::Materialize()
{
    // The link is given up only after a successful read, otherwise the bytes would be lost.
    if (FetchData()) DropSource();
}

Result<Bytes> CBlock::ReadBytes() const
{
    if (data_ || !source_) return Data();
    Bytes buffer;
    if (auto status = ReadSource(buffer); !status) return Fail(status.error());
    return buffer;
}

// Can be less than size, when a patch source ends early or UsefulSize is smaller.
std::size_t CBlock::ByteCount() const
{
    if (data_ || !source_) return data_ ? data_->size() : 0;
    return RangeInSource().length;
}

Status CBlock::CopyBytes(std::size_t from, std::span<std::uint8_t> out) const
{
    const std::size_t count = ByteCount();
    // Testing from first keeps the subtraction from wrapping. With 10 bytes, 3 from 8 fail because
    // 2 are left, while none from 10 pass.
    if (from > count || out.size() > count - from) return Fail("the bytes asked for lie beyond the end of the block");
    // With neither data nor source the count is 0 and just an empty request gets this far, so
    // returning here keeps the null source_ from being used below.
    if (out.empty()) return {};
    if (data_) {
        std::copy_n(data_->begin() + static_cast<std::ptrdiff_t>(from), out.size(), out.begin());
        return {};
    }
    return source_->ReadInto(RangeInSource().start + from, out);
}

Bytes CBlock::PaddedBytes(std::size_t n) const
{
    Bytes out(n, 0);
    const Bytes &raw = Data();
    std::copy_n(raw.begin(), std::min(raw.size(), n), out.begin());
    return out;
}

void CBlock::SetData(Bytes bytes)
{
    // Taken before the move, which leaves bytes without its contents.
    size = static_cast<std::int32_t>(bytes.size());
    data_ = std::move(bytes);
    DropSource();
}

void CBlock::ClearData()
{
    data_.reset();
    DropSource();
    size = 0;
}

BlockLock::BlockLock(CBlock &block) : block_(block), unlockAtEnd_(!block.IsLocked())
{
    // A failed Lock still marks the block as locked, and the destructor undoes that too.
    if (unlockAtEnd_) status_ = block.Lock();
}

BlockLock::~BlockLock()
{
    if (unlockAtEnd_) block_.Unlock();
}

Status PictureBlock::Lock()
{
    Status status = CBlock::Lock();
    // Cleared before the status is looked at, so a failed fetch leaves no old picture behind. A
    // block without data succeeds with a null picture, which callers have to check for.
    picture.reset();
    if (!status || !HasData()) return status;
    auto decoded = DecodePicture();
    if (!decoded) return Fail(decoded.error());
    picture = std::make_unique<Picture>(std::move(*decoded));
    return {};
}

Status PictureBlock::Commit()
{
    if (!picture) {
        Unlock();
        return Fail("There is no picture to encode.");
    }
    return EncodePicture(*picture);
}

void PictureBlock::Unlock()
{
    // Discards the working picture along with any edits not yet committed.
    CBlock::Unlock();
    picture.reset();
}

Status GivePicture(PictureBlock &block, Picture picture)
{
    if (block.locked_) block.Unlock();
    // Marked as locked directly instead of through Lock, so the old raw data is not decoded and
    // cannot stop the new picture by being undecodable. After success the block stays locked with
    // the picture.
    block.locked_ = true;
    block.picture = std::make_unique<Picture>(std::move(picture));
    if (auto status = block.Commit(); !status) {
        block.Unlock();
        return status;
    }
    return {};
}

} // namespace quarnel
