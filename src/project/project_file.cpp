#include "project/project_file.h"

#include "base/file_io.h"
#include "base/temporary_files.h"
#include "model/archive.h"
#include "project/classes.h"

namespace quarnel {

Result<std::unique_ptr<CLibraryDoc>> ReadProject(const std::filesystem::path &path)
{
    auto data = ReadWholeFile(path);
    if (!data) return Fail(data.error());
    return ReadProjectFromBytes(*data);
}

Result<std::unique_ptr<CLibraryDoc>> ReadProjectFromBytes(std::span<const std::uint8_t> data)
{
    RegisterAllClasses();
    try {
        Archive ar(data);
        ar.ReadInt(); // the document's own schema, ignored
        auto project = ar.ReadObjectOf<CLibraryDoc>();
        if (!project) return Fail(kUnexpectedFileFormat);
        return project;
    } catch (const ArchiveError &) {
        return Fail(kUnexpectedFileFormat);
    } catch (const std::bad_alloc &) {
        return Fail(kUnexpectedFileFormat);
    }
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
    Bytes data = WriteProjectToBytes(project);
    if (auto status = WriteFileAtomic(path, data, FileSync::Durable, replace); !status)
        return Fail(status.error().empty() ? "Failed to save document." : status.error());
    return {};
}

std::unique_ptr<CLibraryDoc> NewProject()
{
    auto project = std::make_unique<CLibraryDoc>();
    project->CreateMembers();
    return project;
}

} // namespace quarnel
