/*
 * Turns typed layer and flag names into numbers and writes a set of optional values into a
 * tiledata record. Both lookups fold the typed name and the table's texts the same way before
 * comparing, and a failed lookup returns a message that ends in the wrapped list of valid names.
 * The writing half works under a block lock and ends in one commit.
 */
#include "blocks/tiledata_fields.h"

#include "base/text.h"

#include <cctype>
#include <cstddef>
#include <vector>

namespace quarnel {

namespace {

// Names are compared by their letters and digits alone, so that "no shoot",
// "NoShoot" and "No_Shoot" are one name, as are "helm/hat" and "Helm/Hat".
std::string Folded(std::string_view text)
{
    std::string folded;
    // A slash is kept, so "helmhat" does not match "Helm/Hat". The cast to unsigned char is needed
    // because tolower is undefined for negative char values.
    for (const char c : text)
        if (c != ' ' && c != '-' && c != '_') folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

// The layer menu's text after its "N-".
std::string_view LayerNameAlone(std::string_view text)
{
    const std::size_t dash = text.find('-');
    return dash == std::string_view::npos ? text : text.substr(dash + 1);
}

// names joined by ", " into lines of at most 76 characters, each indented by
// two spaces.
std::string WrappedList(const std::vector<std::string> &names)
{
    std::string text, line;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string piece = names[i] + (i + 1 < names.size() ? "," : "");
        // The 1 is the joining space; the two-space indent is not counted. The test for an empty
        // line lets a name longer than the limit stand on a line of its own.
        if (!line.empty() && line.size() + 1 + piece.size() > 76) {
            text += "\n  " + line;
            line.clear();
        }
        line += (line.empty() ? "" : " ") + piece;
    }
    if (!line.empty()) text += "\n  " + line;
    return text;
}

std::string LayerList()
{
    std::vector<std::string> names(kTileDataLayerNames.begin(), kTileDataLayerNames.end());
    return WrappedList(names);
}

std::string FlagList()
{
    std::vector<std::string> names;
    for (int bit = 0; bit < TileFlag::Count + TileFlag::HighCount; ++bit) names.push_back(TileDataFlagName(bit));
    return WrappedList(names);
}

} // namespace

Result<int> TileDataLayerNamed(std::string_view name)
{
    const std::string wanted = Folded(name);
    std::vector<int> found;
    for (std::size_t i = 0; i < kTileDataLayerNames.size(); ++i) {
        const std::string_view text = kTileDataLayerNames[i];
        // Either form matches, so "22-Torso" is found as "22torso" or "torso". A name of
        // separators alone folds to nothing and is refused. Index 0 is layer 1, hence the + 1.
        if (!wanted.empty() && (Folded(text) == wanted || Folded(LayerNameAlone(text)) == wanted))
            found.push_back(static_cast<int>(i) + 1);
    }
    if (found.size() == 1) return found.front();
    const std::string quoted = "\"" + std::string(name) + "\"";
    if (found.size() > 1)
        return Fail(Format("%s names layers %d and %d; give the number or the whole name, one of:%s", quoted.c_str(),
                           found[0], found[1], LayerList().c_str()));
    return Fail(quoted + " is not a layer; the layers are:" + LayerList());
}

Result<int> TileDataFlagNamed(std::string_view name)
{
    const std::string wanted = Folded(name);
    if (!wanted.empty()) {
        // The box's own text is spelt "Backgound", so the loop below would not find the correct
        // spelling.
        if (wanted == "background") return TileFlag::Background;
        for (int bit = 0; bit < TileFlag::Count + TileFlag::HighCount; ++bit)
            if (Folded(TileDataFlagName(bit)) == wanted) return bit;
    }
    return Fail("\"" + std::string(name) + "\" is not a tiledata flag; the flags (bits 0 to 63) are:" + FlagList());
}

bool TileDataFieldValues::Any() const
{
    // The optionals count by presence, so a given weight of 0 is a value to write; addedFlags has
    // no such state, and 0 means none.
    return name || weight || quality || quantity || animation || hue || value || height || flags || addedFlags != 0;
}

Status SetTileDataFields(CBlockTileData &record, const TileDataFieldValues &values)
{
    BlockLock lock(record);
    if (!lock) return lock.status();
    if (values.name) record.SetName(*values.name);
    auto set = [](auto &field, const auto &given) {
        if (given) field = *given;
    };
    set(record.weight, values.weight);
    set(record.quality, values.quality);
    set(record.quantity, values.quantity);
    set(record.animation, values.animation);
    set(record.hue, values.hue);
    set(record.value, values.value);
    set(record.height, values.height);
    // Commit rebuilds the word from the booleans, which SetFlags sets.
    record.SetFlags((values.flags ? *values.flags : record.FlagsFromSet()) | values.addedFlags);
    return lock.Commit();
}

} // namespace quarnel
