#include "project/project_file.h"

#include "base/file_io.h"
#include "base/temporary_files.h"
#include "base/write_behind.h"
#include "blocks/block.h"
#include "items/complete_lists.h"
#include "model/archive.h"
#include "project/classes.h"

#include <system_error>

namespace quarnel {

namespace {

// Project files are read through a window of this size and written in pieces
// of it; block data is read on first use a read-ahead window at a time.
constexpr std::size_t kWindow = std::size_t{1} << 20;
constexpr std::size_t kReadAhead = std::size_t{256} << 10;
// Bytes in memory go through a small window, so that the window's moves are
// exercised on small inputs too.
constexpr std::size_t kMemoryWindow = 256;

enum class ReadMode { Whole, Outline, Streamed };

struct ProjectRead {
    ProjectOutline outline;
    std::unique_ptr<ListReader> landTiles;
};

Result<ProjectRead> ReadProjectFrom(std::shared_ptr<const BlockSource> source, std::size_t window, ReadMode mode)
{
    RegisterAllClasses();
    try {
        Archive ar(std::move(source), window);
        ar.outlineOnly = mode == ReadMode::Outline;
        ar.deferLargeLists = mode == ReadMode::Streamed;
        ar.ReadInt(); // the document's own schema, ignored
        auto project = ar.ReadObjectOf<CLibraryDoc>();
        if (!project) return Fail(kUnexpectedFileFormat);
        ProjectRead read{{std::move(project), std::move(ar.listCounts)}, nullptr};
        if (mode == ReadMode::Streamed) {
            CArrayFlashObj &list = *read.outline.project->landTiles;
            auto start = ar.deferredLists.find(&list);
            read.landTiles = std::make_unique<ListReader>(
                ar, list, start != ar.deferredLists.end() ? start->second : ar.MarkList(0));
        }
        return read;
    } catch (const ArchiveReadError &error) {
        return Fail(error.what());
    } catch (const ArchiveError &) {
        return Fail(kUnexpectedFileFormat);
    } catch (const std::bad_alloc &) {
        return Fail(kUnexpectedFileFormat);
    }
}

Result<ProjectRead> ReadProjectFile(const std::filesystem::path &path, ReadMode mode)
{
    RandomAccessFile file;
    if (auto status = file.Open(path); !status) return Fail(status.error());
    // The blocks keep the file open and read their data from it when needed.
    return ReadProjectFrom(std::make_shared<FileBlockSource>(std::move(file), kReadAhead), kWindow, mode);
}

Result<ProjectRead> ReadProjectBytes(std::span<const std::uint8_t> data, ReadMode mode)
{
    return ReadProjectFrom(std::make_shared<MemoryBlockSource>(data), kMemoryWindow, mode);
}

Result<std::unique_ptr<CLibraryDoc>> ProjectOf(Result<ProjectRead> read)
{
    if (!read) return Fail(read.error());
    return std::move(read->outline.project);
}

Result<ProjectOutline> OutlineOf(Result<ProjectRead> read)
{
    if (!read) return Fail(read.error());
    return std::move(read->outline);
}

Result<StreamedProject> StreamedOf(Result<ProjectRead> read)
{
    if (!read) return Fail(read.error());
    return StreamedProject{std::move(read->outline.project), std::move(read->landTiles)};
}

} // namespace

Result<std::unique_ptr<CLibraryDoc>> ReadProject(const std::filesystem::path &path)
{
    return ProjectOf(ReadProjectFile(path, ReadMode::Whole));
}

Result<ProjectOutline> ReadProjectOutline(const std::filesystem::path &path)
{
    return OutlineOf(ReadProjectFile(path, ReadMode::Outline));
}

Result<StreamedProject> ReadProjectStreamed(const std::filesystem::path &path)
{
    return StreamedOf(ReadProjectFile(path, ReadMode::Streamed));
}

Result<std::unique_ptr<CLibraryDoc>> ReadProjectFromBytes(std::span<const std::uint8_t> data)
{
    return ProjectOf(ReadProjectBytes(data, ReadMode::Whole));
}

Result<ProjectOutline> ReadProjectOutlineFromBytes(std::span<const std::uint8_t> data)
{
    return OutlineOf(ReadProjectBytes(data, ReadMode::Outline));
}

Result<StreamedProject> ReadProjectStreamedFromBytes(std::span<const std::uint8_t> data)
{
    return StreamedOf(ReadProjectBytes(data, ReadMode::Streamed));
}

Bytes WriteProjectToBytes(CLibraryDoc &project)
{
    RegisterAllClasses();
    Archive ar;
    ar.WriteInt(0);
    ar.WriteObject(&project);
    return ar.TakeBuffer();
}

Status WriteProject(const std::filesystem::path &path, CLibraryDoc &project, FileReplace replace)
{
    if (auto real = ResolveFileLinks(path)) CleanStaleTemporaries(real->parent_path());
    RegisterAllClasses();
    AtomicFileWriter writer;
    if (auto status = writer.Open(path, replace); !status)
        return Fail(status.error().empty() ? "Failed to save document." : status.error());
    std::vector<std::pair<CFlashObj *, std::uint64_t>> places;
    try {
        // The file is written on a thread of its own while the objects are
        // stored: copying the unchanged stretches costs about as much as
        // storing the rest.
        WriteBehind behind(writer);
        Archive ar([&behind](std::span<const std::uint8_t> piece) { return behind.Write(piece); }, kWindow);
        ar.keepPlaces = true;
        ar.SetFileCopier([&behind](const RandomAccessFile &file, std::uint64_t offset, std::uint64_t count) {
            return behind.Append(file, offset, count);
        });
        ar.WriteInt(0);
        ar.WriteObject(&project);
        ar.Flush();
        if (auto status = behind.Finish(); !status) throw ArchiveReadError(status.error());
        places = ar.TakePlaces();
    } catch (const ArchiveError &error) {
        writer.Abort();
        return Fail(*error.what() ? error.what() : "Failed to save document.");
    } catch (const std::system_error &) {
        // No thread could be started to write behind.
        writer.Abort();
        return Fail("Failed to save document.");
    }
    auto written = writer.OpenWritten();
    if (!written) return Fail(written.error());
    if (auto status = writer.Commit(FileSync::Durable); !status)
        return Fail(status.error().empty() ? "Failed to save document." : status.error());
    // The blocks read from the new file from now on: the one they came from
    // may be replaced or removed once it is no longer the project's.
    auto source = std::make_shared<FileBlockSource>(std::move(*written), kReadAhead);
    for (const auto &[object, offset] : places) static_cast<CBlock *>(object)->MoveStoredSource(source, offset);
    return {};
}

std::unique_ptr<CLibraryDoc> NewProject()
{
    auto project = std::make_unique<CLibraryDoc>();
    project->CreateMembers();
    return project;
}

} // namespace quarnel
