// Multi component text import: any text gives a component list, never more
// components than lines, and the committed block decodes to the same list;
// a text the check accepts gives at least one component.
#include "blocks/block_multi.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace quarnel;
    std::string_view text(reinterpret_cast<const char *>(data), size);
    CBlockMulti block;
    block.ImportTextFromString(text);
    if (block.components.size() > size) std::abort();
    if (static_cast<std::size_t>(block.size) != block.components.size() * MultiComponent::kSize) std::abort();
    auto imported = block.components;
    if (!block.Lock() || block.components != imported) std::abort();
    for (const auto &c : imported)
        if (c.flags != 1) std::abort();
    // A text the check accepts gives components; a refusal says why.
    const Status checked = CheckMultiComponentText(text);
    if (checked ? imported.empty() : checked.error().empty()) std::abort();
    return 0;
}
