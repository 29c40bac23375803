/*
 * Gives each menu command one string that serves as its key. The same constant goes to
 * RegisterCommand when a command is installed and, through QString::fromLatin1, to Action when its
 * menu entry is looked up, so both sides agree as long as they use the constant and its text stays
 * Latin-1. The constants are inline, so every source that includes the header shares one
 * definition.
 */
#pragma once
// Command ids: the object names of the menu's actions. Commands with a
// resource number keep it; the others are named by their command.

namespace quarnel::cmd {

// File
inline constexpr const char *kNew = "57600";
inline constexpr const char *kOpen = "57601";
inline constexpr const char *kSave = "57603";
inline constexpr const char *kSaveAs = "Save As";
inline constexpr const char *kConfiguration = "Configuration";
inline constexpr const char *kRecentFile = "Recent File"; // followed by 1 to 4
inline constexpr const char *kExit = "Exit";
// Edit
inline constexpr const char *kUndo = "57643";
// Numbers and words mix within one group, so an id can't be worked out from its neighbours; use
// the constant.
inline constexpr const char *kRedo = "Redo";
inline constexpr const char *kCut = "57635";
inline constexpr const char *kCopy = "57634";
inline constexpr const char *kPaste = "57637";
// Import
inline constexpr const char *kImportQnl = "Quarnel (*.qnl)";
inline constexpr const char *kImportUop = "UOPatch (*.uop)";
inline constexpr const char *kImportMuo = "ModifyUO (*.muo)";
// "Verdata.mul", "Import Verdata", "Extract Verdata" and plain "Verdata" are four different
// commands. Shortening one to another would give two commands the same key.
inline constexpr const char *kImportVerdataMul = "Verdata.mul";
// Original
inline constexpr const char *kViewFiles = "View files";
inline constexpr const char *kEssentialEmptyVerdata = "Essencial but empty Verdata";
inline constexpr const char *kImportAllEssential = "Import ALL Essencial";
inline constexpr const char *kImportVerdata = "Import Verdata";
inline constexpr const char *kImportTiledata = "Import Tiledata";
inline constexpr const char *kImportRadarCol = "Import RadarCol";
inline constexpr const char *kImportHues = "Import Hues";
inline constexpr const char *kImportAnimation = "Import Animation";
inline constexpr const char *kImportArt = "Import Art";
inline constexpr const char *kImportGump = "Import Gump";
inline constexpr const char *kImportMulti = "Import Multi";
inline constexpr const char *kImportSound = "Impot Sound";
inline constexpr const char *kImportAnimData = "Import AnimData";
inline constexpr const char *kExtractVerdata = "Extract Verdata";
// The extract command table stores these pointers as they are, which holds because string literals
// live as long as the program.
inline constexpr const char *kExtractArt = "Extract Art";
inline constexpr const char *kExtractGump = "Extract Gump";
inline constexpr const char *kExtractAnimation = "Extract Animation";
// Generate
inline constexpr const char *kVersionControl = "Version Control";
inline constexpr const char *kGenerateAll = "All";
inline constexpr const char *kReplacementId = "Remplacement ID";
inline constexpr const char *kGenerateVerdata = "Verdata";
inline constexpr const char *kGenerateTiledata = "Tiledata";
inline constexpr const char *kGenerateRadarCol = "RadarCol";
inline constexpr const char *kGenerateScript = "Script";
inline constexpr const char *kGenerateHue = "Hue";
inline constexpr const char *kGenerateStatic = "Static";
inline constexpr const char *kRunUODeeds = "RunUO Deeds";
inline constexpr const char *kTiledataReport = "Tiledata Report";
// Windows
inline constexpr const char *kCascade = "Cascade";
// "Tile" is also the start of "Tiledata" and "Tiledata Report", so ids have to be matched whole,
// never by prefix.
inline constexpr const char *kTile = "Tile";
inline constexpr const char *kCloseAll = "168";
// Help
inline constexpr const char *kWebSite = "web site";
inline constexpr const char *kForum = "forum";
inline constexpr const char *kAbout = "About";

} // namespace quarnel::cmd
