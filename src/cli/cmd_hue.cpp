// The hue generator from the command line: load a client hues file into the
// project, list its hues, and change one hue as the hue page's "Save" does.

#include "base/text.h"
#include "blocks/block_hue.h"
#include "cli/command.h"
#include "edit/change_taken_back.h"
#include "items/generators.h"
#include "items/hue_page.h"
#include "project/library_doc.h"
#include "project/project_file.h"
#include "project/project_lock.h"

#include <ostream>
#include <sstream>

namespace quarnel::cli {

namespace {

// Turns a colour that does not parse into a message quoting the text, so start, end and peg
// colours are all refused in the same words.
Result<std::uint32_t> ParseColour(const std::string &text)
{
    auto colour = ParseRgbColour(text);
    if (!colour) return Fail("\"" + text + "\" is not a colour RRGGBB");
    return *colour;
}

// "START,END[,POS=RRGGBB...]": the start and end colours and the pegs.
Status ApplyGradientSpec(const std::string &spec, GradientControl &control)
{
    std::vector<std::string> parts;
    std::stringstream in(spec);
    // "000000,FFFFFF,16=FF0000" gives three parts. A comma at the very end adds no part, but two
    // commas in a row give an empty one, which is then refused as a colour or a peg.
    for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
    if (parts.size() < 2) return Fail("--gradient takes START,END[,POS=RRGGBB...]");
    CGradient &gradient = control.gradient;
    // Pegs already in the control go first, so the new gradient has only those the spec lists. A
    // later error leaves the control half changed, which does no harm because the caller then
    // returns without saving.
    gradient.RemoveAllPegs();
    auto start = ParseColour(parts[0]);
    if (!start) return Fail(start.error());
    auto end = ParseColour(parts[1]);
    if (!end) return Fail(end.error());
    gradient.startColour = *start;
    gradient.endColour = *end;
    for (std::size_t i = 2; i < parts.size(); ++i) {
        const auto at = parts[i].find('=');
        // For "16=FF0000" the sign is at 2, so the position is 16 and the colour FF0000. Without a
        // sign, substr takes the whole part.
        auto position = ParseNumber(parts[i].substr(0, at));
        // The missing sign has to be refused here: npos + 1 wraps to 0, and the colour below would
        // then be read from the start of the part.
        if (at == std::string::npos || !position || *position < 1 || *position > 31)
            return Fail("a peg is POS=RRGGBB with POS from 1 to 31, not \"" + parts[i] + "\"");
        auto colour = ParseColour(parts[i].substr(at + 1));
        if (!colour) return Fail(colour.error());
        gradient.AddPeg(*colour, static_cast<std::int32_t>(*position));
    }
    return {};
}

int RunHueLoad(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    auto parsed = ParseArgs(args, {}, {});
    if (!parsed) return UsageFailure(err, "hue-load", parsed.error());
    if (parsed->positional.size() != 2) return UsageFailure(err, "hue-load", "a project and a hues file are needed");
    const std::string &path = parsed->positional[0];
    auto opened = OpenProjectToEdit(path);
    if (!opened) return Failure(err, opened.error());
    CGeneratorHue &hues = *(*opened)->Project().hueGenerator;
    // The count before the read is what the message subtracts: 10 hues before and 15 after print
    // "loaded 5 hues". This relies on ReadFile only adding to the list, as the difference is
    // unsigned.
    const std::size_t before = hues.hues.size();
    // Made before ReadFile touches the generator, since TakeBack needs the content as it was. A
    // failed read returns before SaveChange, so the project file keeps its old hues.
    ContentBefore content(hues);
    if (auto read = hues.ReadFile(parsed->positional[1]); !read) return Failure(err, read.error());
    if (auto saved = SaveChange(**opened, content.TakeBack("Load hues")); !saved) return Failure(err, saved.error());
    out << "loaded " << hues.hues.size() - before << " hues; the generator holds " << hues.hues.size() << "\n";
    return 0;
}

// Only reads the project and never calls SaveChange. The index in the first column is the position
// in the list, counted from 0, and is the number hue-edit takes.
int RunHueList(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    auto parsed = ParseArgs(args, {}, {});
    if (!parsed) return UsageFailure(err, "hue-list", parsed.error());
    if (parsed->positional.size() != 1) return UsageFailure(err, "hue-list", "one project file is needed");
    auto project = ReadProjectNamed(parsed->positional[0]);
    if (!project) return Failure(err, project.error());
    const CGeneratorHue &hues = *(*project)->hueGenerator;
    for (std::size_t i = 0; i < hues.hues.size(); ++i) {
        const CBlockHue &hue = *hues.hues[i];
        out << i << "\t" << TerminalText(hue.name) << "\t" << hue.start << "\t" << hue.end << "\n";
    }
    return 0;
}

// Copies the hue into a gradient control and a set of text fields, lets the options overwrite
// those, and writes them back at the end. An option that is not given therefore keeps the hue's
// own value, and a bad option returns before the hue is touched.
int RunHueEdit(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    const char *name = "hue-edit";
    auto parsed = ParseArgs(args, {"--name", "--start", "--end", "--gradient"}, {"--reset"});
    if (!parsed) return UsageFailure(err, name, parsed.error());
    if (parsed->positional.size() != 2) return UsageFailure(err, name, "a project and a hue index are needed");
    // Both options replace the colours, so giving the two together would leave it to their order
    // which one counts.
    if (auto exclusive = ExclusiveOptions(*parsed, {"--reset", "--gradient"}); !exclusive)
        return UsageFailure(err, name, exclusive.error());
    auto index = ParseNumber(parsed->positional[1]);
    // A negative index must be stopped here, because the cast to size_t below would turn it into a
    // huge number.
    if (!index || *index < 0) return UsageFailure(err, name, "the hue index is a number from 0");
    const std::string &path = parsed->positional[0];
    auto opened = OpenProjectToEdit(path);
    if (!opened) return Failure(err, opened.error());
    CGeneratorHue &hues = *(*opened)->Project().hueGenerator;
    ContentBefore content(hues);
    // The upper limit is known only once the project is open, hence Failure and not UsageFailure.
    // With 5 hues, 4 is the last index and 5 is refused.
    if (static_cast<std::size_t>(*index) >= hues.hues.size())
        return Failure(err, Format("hue %lld does not exist (the generator holds %zu hues)", *index, hues.hues.size()));
    CBlockHue &hue = *hues.hues[static_cast<std::size_t>(*index)];

    GradientControl control;
    // The number of positions is set before SelectHue and ApplyGradientSpec work on the gradient.
    control.gradient.SetPositionCount(HuePage::kGradientPositions);
    HuePage::HueFields fields = HuePage::SelectHue(control, &hue);
    if (parsed->Has("--name")) {
        // Converted before it is measured, so the limit counts the bytes of the Windows-1252 name:
        // an é is two bytes in UTF-8 but one here.
        fields.name = Utf8ToCp1252(parsed->Option("--name"));
        // The page cuts a longer name; a command line says so instead.
        if (fields.name.size() > CBlockHue::kNameSize)
            return UsageFailure(err, name,
                                Format("--name takes at most %zu characters, and \"%s\" has %zu", CBlockHue::kNameSize,
                                       parsed->Option("--name").c_str(), fields.name.size()));
    }
    // The page reads leading digits; "0x10" or "12x" would silently give 0
    // and 12.
    for (auto [option, field] : {std::pair{"--start", &fields.start}, std::pair{"--end", &fields.end}}) {
        // The field is text, as on the page. It gets the parsed number written out again in
        // decimal digits, so the page's reader sees the whole value however it was typed.
        if (!parsed->Has(option)) continue;
        auto n = ParseNumber(parsed->Option(option));
        if (!n || *n < 0 || *n > 0xFFFF)
            return UsageFailure(
                err, name,
                Format("%s takes a number from 0 to 65535, not \"%s\"", option, parsed->Option(option).c_str()));
        *field = std::to_string(*n);
    }
    // Has to follow SelectHue, which is handed the same control and would otherwise have the last
    // word on it.
    if (parsed->Has("--reset")) HuePage::Reset(control);
    if (parsed->Has("--gradient"))
        if (auto applied = ApplyGradientSpec(parsed->Option("--gradient"), control); !applied)
            return UsageFailure(err, name, applied.error());

    // Without a gradient the colours stay as they are: saving the gradient a
    // hue gives would shift them by half a step.
    if (parsed->Has("--reset") || parsed->Has("--gradient"))
        HuePage::Save(hue, control.gradient, fields);
    else
        HuePage::SaveFields(hue, fields);
    // Saved only after every option has been accepted and applied. The line printed next takes its
    // values from the hue itself, so it shows what was stored, not what was typed.
    if (auto saved = SaveChange(**opened, content.TakeBack("Edit hue")); !saved) return Failure(err, saved.error());
    PrintLine(out, Format("changed hue %lld: name \"%s\", start %d, end %d", *index, Cp1252ToUtf8(hue.name).c_str(),
                          static_cast<int>(hue.start), static_cast<int>(hue.end)));
    return 0;
}

} // namespace

QUARNEL_CLI_COMMAND({"hue-load", "hue-load PROJECT.qnl HUES.mul",
                     "append the hues of a hues file to the project's hue generator", RunHueLoad});
QUARNEL_CLI_COMMAND({"hue-list", "hue-list PROJECT.qnl", "list the hue generator's hues: index, name, start, end",
                     RunHueList});
// The 20 characters and 32 positions in these texts are typed out by hand. They have to follow
// CBlockHue::kNameSize and HuePage::kGradientPositions if those change, as does the peg range in
// ApplyGradientSpec.
QUARNEL_CLI_COMMAND({"hue-edit",
                     "hue-edit PROJECT.qnl INDEX [--name TEXT] [--start N] [--end N] "
                     "[--reset | --gradient START,END[,POS=RRGGBB...]]",
                     "change one hue: its name, start and end, and its 32 colours from a gradient of 32 positions",
                     RunHueEdit, "--name TEXT  at most 20 characters\n"});

} // namespace quarnel::cli
