// The project file reader on arbitrary bytes: it must fail cleanly or give a
// project that can be written again. The outline read, which steps over list
// elements without building them, must accept and refuse exactly the same.

#include "project/project_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    auto project = quarnel::ReadProjectFromBytes({data, size});
    auto outline = quarnel::ReadProjectOutlineFromBytes({data, size});
    if (project.ok() != outline.ok() || (!project && project.error() != outline.error())) std::abort();
    if (project) (void)quarnel::WriteProjectToBytes(**project);
    return 0;
}
