// The "Original" menu's load commands and "Tiledata Report": file dialogs
// over the last-used originals folder, the loading itself on a worker, the
// originals tree rebuilt afterwards.

#include "app/app_context.h"
#include "gamefiles/original_tiledata.h"
#include "gamefiles/package_container.h"
#include "model/folder_choice.h"
#include "ui/shell/command_ids.h"
#include "ui/shell/job.h"
#include "ui/shell/original_file_prompt.h"
#include "ui/shell/prompts.h"
#include "ui/shell/text_convert.h"

#include <QFileInfo>

#include <memory>

namespace quarnel {

namespace {

// Loading a big index takes a moment; shorter loads show no window at all.
constexpr int kLoadWindowDelayMs = 300;

// The result is absolute and, except for a root folder, has no trailing separator.
QString FolderOf(const QString &file) { return QFileInfo(file).absolutePath(); }

QString AskOriginalFile(AppContext &ctx, const char *defaultName, const char *filter, bool remember = true)
{
    // The qualified name reaches the shared prompt function instead of this wrapper, which only
    // fills in the last-used folders and the parent window.
    return quarnel::AskOriginalFile(ctx.LastFolders(), ctx.MainWindow(), defaultName, filter, remember);
}

// Runs a load on a worker; afterwards the failure, if any, is shown and the
// tree and the commands follow what the holder now holds (a load that stopped
// half-way keeps what it loaded before).
void RunLoad(AppContext &ctx, std::function<Status(COriginalFiles &)> load)
{
    auto status = std::make_shared<Status>();
    RunWithProgress(
        ctx.MainWindow(), QStringLiteral("Loading files...."), false,
        [&originals = ctx.Originals(), load = std::move(load), status](JobControl &) { *status = load(originals); },
        [&ctx, status](bool) {
            // A set of compile outputs the load found half in place and
            // finished.
            auto &notes = ctx.Originals().notes;
            for (const std::string &note : notes)
                ShowMessage(ctx.MainWindow(), QString::fromStdString(note), QMessageBox::Information);
            notes.clear();
            if (!*status) ShowMessage(ctx.MainWindow(), QString::fromStdString(status->error()), QMessageBox::Critical);
            ctx.NotifyOriginalsChanged();
        },
        kLoadWindowDelayMs);
}

using PairLoader = Status (COriginalFiles::*)(const std::filesystem::path &, const std::filesystem::path &);

// One command for a client file that comes as data plus index. The dialogs ask for the data file
// first, and load receives the two paths in that same order; kind decides when the command is
// available.
struct PairCommand {
    const char *id;
    OriginalKind kind;
    PairLoader load;
    const char *dataName, *dataFilter, *indexName, *indexFilter;
};

// Qt filters: the text shown, then the patterns in the last parentheses.
// The kinds that newer clients ship in a package container offer it too: a
// container chosen as the data file is loaded alone, with no index asked for.
const PairCommand kPairCommands[] = {
    {cmd::kImportArt, OriginalKind::Art, &COriginalFiles::LoadArt, "Art.mul",
     "Art Files (Art.mul artLegacyMUL.uop) (*.mul *.uop)", "ArtIdx.mul", "Art Index mul (*.mul)"},
    {cmd::kImportGump, OriginalKind::GumpArt, &COriginalFiles::LoadGumpArt, "GumpArt.mul",
     "GumpArt Files (GumpArt.mul gumpartLegacyMUL.uop) (*.mul *.uop)", "GumpIdx.mul", "GumpArt Index mul (*.mul)"},
    {cmd::kImportSound, OriginalKind::Sound, &COriginalFiles::LoadSound, "Sound.mul",
     "Sound Files (Sound.mul soundLegacyMUL.uop) (*.mul *.uop)", "SoundIdx.mul", "SoundIdx Index mul (*.mul)"},
    {cmd::kImportMulti, OriginalKind::Multi, &COriginalFiles::LoadMulti, "Multi.mul",
     "Multi Files (Multi.mul MultiCollection.uop) (*.mul *.uop)", "Multi.idx", "Multi Index mul (*.idx)"},
    {cmd::kImportAnimation, OriginalKind::Anim, &COriginalFiles::LoadAnim, "Anim.mul", "Anim Files (Anim.mul) (*.mul)",
     "Anim.Idx", "Anim Index (Anim.idx) (*.idx)"},
};

using SingleLoader = Status (COriginalFiles::*)(const std::filesystem::path &);

// One command for a client file that stands alone. name is what the dialog starts with, and may be
// a pattern such as "*.mul".
struct SingleCommand {
    const char *id;
    OriginalKind kind;
    SingleLoader load;
    const char *name, *filter;
    // False leaves the last-used originals folder untouched by the choice, as for Tiledata.mul.
    bool rememberFolder;
};

// The file lists of the radar colour and hue dialogs show the client's own
// name in either case, since client folders copied from elsewhere often
// carry lowercase names.
const SingleCommand kSingleCommands[] = {
    {cmd::kImportVerdata, OriginalKind::Verdata, &COriginalFiles::LoadVerdata, "Verdata.mul", "Mul Files (*.mul)",
     true},
    {cmd::kImportTiledata, OriginalKind::TileData, &COriginalFiles::LoadTileData, "Tiledata.mul", "Mul Files (*.mul)",
     false},
    {cmd::kImportRadarCol, OriginalKind::RadarCol, &COriginalFiles::LoadRadarCol, "RadarCol.mul",
     "RadarCol Files (RadarCol.mul) (RadarCol.mul radarcol.mul)", true},
    {cmd::kImportHues, OriginalKind::Hue, &COriginalFiles::LoadHue, "*.mul",
     "Hue Files (Hue.mul) (Hue.mul hue.mul hues.mul)", true},
};

// Writes the report directly, without a worker. The command is registered with NoJobRunning alone,
// so it can be called with no tile data loaded and then returns silently. Its dialog starts in the
// last-used compile folder, not the originals folder.
void TiledataReport(AppContext &ctx)
{
    COriginalTileData *tileData = ctx.Originals().tileData.get();
    if (!tileData) return;
    const QString start = FolderToQString(ctx.LastFolders().compile) + QStringLiteral("Report.txt");
    QString chosen =
        AskSaveFile(ctx.MainWindow(), QStringLiteral("Save As"), start, QStringLiteral("Text Files (*.txt)"));
    if (chosen.isEmpty()) return;
    // A name typed without an extension gets one: "tiles" becomes "tiles.txt", while "tiles.csv"
    // stays as it is.
    if (QFileInfo(chosen).suffix().isEmpty()) chosen += QStringLiteral(".txt");
    // The folder is remembered before the report is written, so it changes even when writing
    // fails.
    ctx.LastFolders().compile = AsChosenFolder(QStringToFolder(FolderOf(chosen)));
    if (auto changed = tileData->Report(QStringToPath(chosen)); !changed)
        ShowMessage(ctx.MainWindow(), QString::fromStdString(changed.error()), QMessageBox::Critical);
}

} // namespace

QUARNEL_INSTALL_COMMANDS(InstallOriginalCommands)
{
    auto notLoaded = [&ctx](OriginalKind kind) {
        return [&ctx, kind] { return NoJobRunning() && !ctx.Originals().IsLoaded(kind); };
    };
    for (const PairCommand &command : kPairCommands) {
        ctx.RegisterCommand(
            command.id,
            [&ctx, &command] {
                const QString data = AskOriginalFile(ctx, command.dataName, command.dataFilter);
                if (data.isEmpty()) return;
                if (KindInfo(command.kind).container && PackageContainer::HasMagic(QStringToPath(data))) {
                    RunLoad(ctx, [&command, container = QStringToPath(data)](COriginalFiles &originals) {
                        return originals.LoadContainer(command.kind, container);
                    });
                    return;
                }
                const QString index = AskOriginalFile(ctx, command.indexName, command.indexFilter);
                if (index.isEmpty()) return;
                RunLoad(ctx, [&command, data = QStringToPath(data), index = QStringToPath(index)](
                                 COriginalFiles &originals) { return (originals.*command.load)(data, index); });
            },
            notLoaded(command.kind));
    }
    for (const SingleCommand &command : kSingleCommands) {
        ctx.RegisterCommand(
            command.id,
            [&ctx, &command] {
                const QString path = AskOriginalFile(ctx, command.name, command.filter, command.rememberFolder);
                if (path.isEmpty()) return;
                RunLoad(ctx, [&command, path = QStringToPath(path)](COriginalFiles &originals) {
                    return (originals.*command.load)(path);
                });
            },
            notLoaded(command.kind));
    }
    ctx.RegisterCommand(
        cmd::kImportAnimData,
        [&ctx] {
            const QString path = AskOriginalFile(ctx, "AnimData.mul", "AnimData Files (*.mul)");
            if (path.isEmpty()) return;
            RunLoad(ctx,
                    [path = QStringToPath(path)](COriginalFiles &originals) { return originals.LoadAnimData(path); });
        },
        NoJobRunning);

    auto essentialAllowed = [&ctx] { return NoJobRunning() && ctx.Originals().CanImportEssential(); };
    // Both read the client folder of the configuration.
    const std::pair<const char *, SingleLoader> essentialCommands[] = {
        {cmd::kImportAllEssential, &COriginalFiles::ImportAllEssential},
        {cmd::kEssentialEmptyVerdata, &COriginalFiles::ImportEssentialEmptyVerdata},
    };
    for (const auto &[id, import] : essentialCommands) {
        ctx.RegisterCommand(
            id,
            [&ctx, import = import] {
                RunLoad(ctx, [import, folder = std::filesystem::path(ctx.Config().originalFolder)](
                                 COriginalFiles &originals) { return (originals.*import)(folder); });
            },
            essentialAllowed);
    }
    ctx.RegisterCommand(
        cmd::kTiledataReport, [&ctx] { TiledataReport(ctx); }, NoJobRunning);
}

} // namespace quarnel
