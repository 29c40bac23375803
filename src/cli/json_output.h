#pragma once
// Documents on standard output for scripts (--json). A listing streams: the
// document's members come first, then its list, written element by element
// as they are made, so that a listing of any length holds one element at a
// time.

#include <nlohmann/json.hpp>

#include <iosfwd>
#include <string>
#include <string_view>

namespace quarnel::cli {

using Json = nlohmann::ordered_json;

// The document as one line (texts that are not UTF-8 have their bad bytes
// replaced).
std::string JsonText(const Json &document);
// Prints document and a line break.
void PrintJson(std::ostream &out, const Json &document);

// Writes {head's members..., "listKey": [element, ...]}, one element a line.
// A writer that is not finished (a listing that failed) leaves the document
// open, so that no script takes what it wrote for a whole listing; one that
// had no element writes nothing.
class JsonListWriter {
public:
    JsonListWriter(std::ostream &out, const Json &head, std::string_view listKey);
    ~JsonListWriter();
    JsonListWriter(const JsonListWriter &) = delete;
    JsonListWriter &operator=(const JsonListWriter &) = delete;

    void Add(const Json &element);
    // Closes the list and the document.
    void Finish();

private:
    // Elements are written in pieces of this size: a stream write per element
    // costs more than making it.
    static constexpr std::size_t kPiece = std::size_t{64} << 10;

    std::ostream &out_;
    std::string pending_;
    bool first_ = true;
    bool finished_ = false;
};

// "Block ID" -> "block_id": a column's name as a member name.
std::string SnakeCase(std::string_view text);

} // namespace quarnel::cli
