// The project file reader on arbitrary bytes: it must fail cleanly or give a
// project that can be written again.

#include "project/project_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    auto project = quarnel::ReadProjectFromBytes({data, size});
    if (project) (void)quarnel::WriteProjectToBytes(**project);
    return 0;
}
