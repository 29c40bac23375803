#pragma once
// CBlock: one unit of client content held as the raw bytes of one entry, with
// the position, size and extra word the entry has in the client's index. The
// raw data is the master copy; Lock decodes a working form, Commit encodes it
// back.

#include "base/byte_io.h"
#include "base/file_io.h"
#include "base/result.h"
#include "imaging/picture.h"
#include "model/flash_obj.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quarnel {

class PictureBlock;

class CBlock : public CFlashObj {
    QUARNEL_DECLARE_CLASS(CBlock)
public:
    CBlock() = default;

    void Serialize(Archive &ar) override;
    // Steps over what CBlock::Serialize loads; the skipper of every block
    // class that stores nothing more.
    static void SkipStored(Archive &ar);
    void CopyFrom(const CFlashObj &other) override;
    void InsertTreeItem(TreeControl &tree, TreeItem parent) override;
    void UpdateTreeItem(TreeControl &tree, TreeItem item) override;
    Size GetThumbnailSize() const override { return {32, 32}; }
    const char *GetViewClass() const override { return "CTabFormView"; }
    int GetImageIndex() const override { return Icon::Question; }
    void AddTabs(TabControl &tabs) override;
    void UnlockContent() override { Unlock(); }

    // Operations added by blocks.
    virtual void DrawPreview(DrawSurface &surface, const Rect &rect);
    // Reads size bytes at position from the open data file. A range that does
    // not lie inside the file fails before anything is allocated: a block
    // never holds fewer bytes than its size.
    virtual Status LoadData(const RandomAccessFile &file);
    virtual Status Lock();
    virtual Status Commit();
    virtual void Unlock();
    // Locks the block unless it is locked already: locking again would drop
    // edits of its working form not yet committed.
    Status EnsureLocked() { return locked_ ? Status{} : Lock(); }

    // Told the block number of the patch entry that holds the block; only a
    // tiledata section takes anything from it (its item range).
    virtual void PlaceAtBlock(std::int32_t /*blockId*/) {}

    // "Animation 555 - body 5, Walk, South": TitleName and the entry label.
    std::string GetWindowTitle() const override;

    // Per-class constants.
    virtual const char *TreeLabel() const { return "Block"; }
    // What a window showing the block calls it ("Animation", "Sound").
    virtual const char *TitleName() const { return "Block"; }
    virtual const char *TabLabel() const { return nullptr; }

    bool IsLocked() const { return locked_; }
    // Whether the block holds its raw data (in memory, or stored in the open
    // project file it was read from).
    bool HasData() const { return data_.has_value() || stored_; }
    // Whether the raw data is in memory now.
    bool InMemory() const { return data_.has_value(); }
    // Replaces the raw data and its size.
    void SetData(Bytes bytes);
    void ClearData();
    // The raw data; data left in the project file is read now and kept (empty
    // if it cannot be read: Lock, ReadBytes and saving report why).
    const Bytes &Data() const;
    // The raw data cut or padded with zeros to exactly n bytes, for fixed-size
    // entries whose stored data may be short.
    Bytes PaddedBytes(std::size_t n) const;

    // Leaves the bytes (size bytes at position) in source: Lock reads them
    // and Unlock lets them go again, so that a loaded patch file holds in
    // memory only the entries in use. Any change to the raw data (SetData,
    // Commit, ClearData, loading) ends the link.
    void SetSource(std::shared_ptr<const BlockSource> source);
    // Leaves the block's own stored data (size bytes at offset of source, as
    // a project file holds it) in source: it is read when first needed and
    // then kept. Any change to the raw data ends the link.
    void SetStoredSource(std::shared_ptr<const BlockSource> source, std::uint64_t offset);
    // After a save: the raw data is now also stored at offset of source (the
    // file just written), which the block reads from from now on.
    void MoveStoredSource(std::shared_ptr<const BlockSource> source, std::uint64_t offset);
    const BlockSource *Source() const { return source_.get(); }
    // Where the raw data lies while the block holds it only in the project
    // file it was read from; nothing once the bytes are in memory.
    struct StoredPlace {
        const BlockSource *source = nullptr;
        std::uint64_t offset = 0;
        std::size_t length = 0;
    };
    std::optional<StoredPlace> StoredAt() const;
    // Reads the bytes from the source unless the block holds them already.
    Status FetchData();
    // The bytes as the block would write them: its data, or else what its
    // source holds for it, read without keeping it.
    Result<Bytes> ReadBytes() const;
    // Whether Data() would be empty, told without keeping what it reads:
    // a compile asks this of every item's record.
    bool DataIsEmpty() const;
    // How many bytes ReadBytes gives, without reading them.
    std::size_t ByteCount() const;
    // Fills out with those bytes from from on, without keeping them: writers
    // read a block straight into their output buffers. A range past
    // ByteCount fails.
    Status CopyBytes(std::size_t from, std::span<std::uint8_t> out) const;

    std::int32_t size = 0;
    std::int32_t extra = 0;
    std::int32_t position = 0;
    // How the file that holds the block numbers its entry ("555 - body 5,
    // Walk, South", "0x1F03"), given by that file; empty when the block
    // stands alone. Not stored and not copied.
    std::string entryLabel;

protected:
    // The most bytes this block uses of its entry; a longer entry is read
    // only this far from a source.
    virtual std::size_t UsefulSize() const { return size > 0 ? static_cast<std::size_t>(size) : 0; }
    // Reads the bytes from the source and keeps them as the block's own;
    // bytes that cannot be read now stay with the source, which is asked
    // again when they are needed.
    void Materialize();

private:
    // Where the bytes lie in source_ (nothing without a source).
    struct SourceRange {
        std::uint64_t start = 0;
        std::size_t length = 0;
    };
    SourceRange RangeInSource() const;
    Status ReadSource(Bytes &out) const;
    void DropSource();
    // The link of SetStoredSource, leaving the data the block holds as it is.
    void PointAtStored(std::shared_ptr<const BlockSource> source, std::uint64_t offset);

    friend Status GivePicture(PictureBlock &block, Picture picture);

    bool locked_ = false;
    // Filled on first use from a stored source.
    mutable std::optional<Bytes> data_;
    std::shared_ptr<const BlockSource> source_;
    // Whether source_ holds the block's own stored data, storedLength_ bytes
    // at storedOffset_, rather than an entry at position.
    bool stored_ = false;
    std::uint64_t storedOffset_ = 0;
    std::size_t storedLength_ = 0;
};

// Locks a block for a scope. A block that was not locked is decoded and let
// go again at the end of the scope; a block locked before is used as it is
// (its working form may hold edits not yet committed) and stays locked.
class [[nodiscard]] BlockLock {
public:
    explicit BlockLock(CBlock &block);
    ~BlockLock();
    BlockLock(const BlockLock &) = delete;
    BlockLock &operator=(const BlockLock &) = delete;

    // Whether the working form could be decoded.
    const Status &status() const { return status_; }
    bool ok() const { return status_.ok(); }
    explicit operator bool() const { return ok(); }
    // Encodes the working form back into the raw data.
    [[nodiscard]] Status Commit() { return block_.Commit(); }

private:
    CBlock &block_;
    bool unlockAtEnd_;
    Status status_;
};

// An art or gump block: its working form is a picture.
class PictureBlock : public CBlock {
public:
    // Decodes the raw data into the working picture.
    Status Lock() override;
    // Encodes the working picture; without one, unlocks and fails. On failure
    // the raw data stays as it was.
    Status Commit() override;
    void Unlock() override;
    // Makes the file's picture the working picture and encodes it at once.
    // A refused or undecodable file leaves no working picture and the raw
    // data unchanged.
    Status LoadPicture(const std::filesystem::path &path, std::string_view extension);

    std::unique_ptr<Picture> picture;

protected:
    virtual Result<Picture> DecodePicture() const = 0;
    // Encodes working into the raw data, or fails and leaves it as it was.
    virtual Status EncodePicture(const Picture &working) = 0;
};

// Gives an art or gump block a picture: it becomes the working picture and is
// encoded at once. A picture the block's format cannot hold leaves the block
// unlocked, without a picture and with its raw data unchanged.
Status GivePicture(PictureBlock &block, Picture picture);

} // namespace quarnel
