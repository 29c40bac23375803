/*
 * Turns JSON documents into single-line text and streams long lists through a buffer: the
 * constructor queues the opened document, Add appends elements and writes the buffer out once it
 * reaches kPiece, and Finish closes the brackets and flushes.
 */
#include "cli/json_output.h"

#include <cctype>
#include <ostream>

namespace quarnel::cli {

std::string JsonText(const Json &document) { return document.dump(-1, ' ', false, Json::error_handler_t::replace); }

void PrintJson(std::ostream &out, const Json &document) { out << JsonText(document) << "\n"; }

JsonListWriter::JsonListWriter(std::ostream &out, const Json &head, std::string_view listKey) : out_(out)
{
    // The head's members, then the list's key, each through the library; the
    // list's brackets and commas are the only text written here.
    std::string text = JsonText(head.is_object() ? head : Json::object());
    text.pop_back(); // the closing brace
    // An empty head leaves just "{", which takes no comma: {} with key "rows" opens as {"rows":[
    // and {"a":1} as {"a":1,"rows":[.
    if (text.size() > 1) text += ',';
    pending_ = text + JsonText(Json(std::string(listKey))) + ":[";
}

JsonListWriter::~JsonListWriter()
{
    // While first_ holds, pending_ has only the head, which is dropped.
    if (!finished_ && !first_) out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
}

void JsonListWriter::Add(const Json &element)
{
    pending_ += first_ ? "\n" : ",\n";
    first_ = false;
    pending_ += JsonText(element);
    if (pending_.size() >= kPiece) {
        out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
        pending_.clear();
    }
}

void JsonListWriter::Finish()
{
    // A second call must not write the closing brackets again.
    if (finished_) return;
    finished_ = true;
    pending_ += first_ ? "]}\n" : "\n]}\n";
    out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    pending_.clear();
    out_.flush();
}

std::string SnakeCase(std::string_view text)
{
    std::string name;
    for (char c : text) {
        // isalnum and tolower are undefined for negative char values, hence the cast.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u)) {
            name += static_cast<char>(std::tolower(u));
        } else if (!name.empty() && name.back() != '_') {
            // A run of other characters gives one underscore, and none at the start.
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

} // namespace quarnel::cli
