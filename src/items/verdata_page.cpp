/*
 * Converts between a patch entry and the texts of its form: one way formats each number twice
 * through Show, the other assigns the name and parses the decimal block number.
 */
#include "items/verdata_page.h"

#include "base/text.h"
#include "gamefiles/verdata.h"

namespace quarnel {

namespace {

void Show(std::int32_t value, std::string &decimal, std::string &hex)
{
    decimal = Format("%d", value);
    // A negative value shows its 32-bit pattern here: -1 gives "-1" and "FFFFFFFF".
    hex = Format("%X", static_cast<unsigned>(value));
}

} // namespace

VerdataFields VerdataFieldsOf(const CVerdata &entry)
{
    VerdataFields fields;
    fields.name = entry.name;
    Show(entry.blockId, fields.blockDecimal, fields.blockHex);
    Show(entry.fileId, fields.fileIdDecimal, fields.fileIdHex);
    Show(entry.position, fields.positionDecimal, fields.positionHex);
    Show(entry.extra, fields.extraDecimal, fields.extraHex);
    Show(entry.size, fields.sizeDecimal, fields.sizeHex);
    return fields;
}

void StoreVerdataFields(CVerdata &entry, std::string_view name, std::string_view blockDecimalText)
{
    entry.name = name;
    entry.blockId = ParseLeadingInt(blockDecimalText);
}

} // namespace quarnel
