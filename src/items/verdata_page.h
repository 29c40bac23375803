#pragma once
// The fields of a patch entry as its form and its edit page show them: the
// name, and each number in decimal and in hexadecimal. Only the name and the
// block number are written back.

#include <string>
#include <string_view>

namespace quarnel {

class CVerdata;

struct VerdataFields {
    std::string name;
    // "%d" and "%X" of each number.
    std::string blockDecimal, blockHex;
    std::string fileIdDecimal, fileIdHex;
    std::string positionDecimal, positionHex;
    std::string extraDecimal, extraHex;
    std::string sizeDecimal, sizeHex;
};

VerdataFields VerdataFieldsOf(const CVerdata &entry);

// The name, and the block number read from its decimal field (leading
// digits, 0 when none).
void StoreVerdataFields(CVerdata &entry, std::string_view name, std::string_view blockDecimalText);

} // namespace quarnel
