/*
 * Gives tests temporary folders, whole-file reads and writes, blank client tables and the paths of
 * test files. The readers and writers open their streams in binary mode, so line ends and zero
 * bytes pass unchanged. A file that cannot be opened reads as empty, so a test comparing two files
 * must also rule out emptiness.
 */
#include "support/test_support.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include <unistd.h>

namespace quarnel::test {

TempDir::TempDir()
{
    static std::atomic<int> counter{0};
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id separates test programs running at once, and the atomic counter separates
        // objects within one program.
        auto candidate =
            std::filesystem::temp_directory_path() / ("quarnel-test-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(counter++) + "-" + std::to_string(rd() % 100000));
        // False means the name is already taken, so the loop tries another; other failures throw.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir()
{
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::filesystem::path &path, const std::vector<std::uint8_t> &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteBlankTables(const std::filesystem::path &folder)
{
    std::filesystem::create_directories(folder);
    // 428032 bytes precede the item groups; 512 groups of 1188 bytes bring the file to 1036288.
    WriteFileBytes(folder / "tiledata.mul", std::vector<std::uint8_t>(428032 + 512 * 1188, 0));
    WriteFileBytes(folder / "radarcol.mul", std::vector<std::uint8_t>(65536, 0));
}

void WriteFileText(const std::filesystem::path &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string ReadFileText(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> NamesIn(const std::filesystem::path &folder)
{
    std::set<std::string> names;
    // Lists direct entries only, without descending, and throws if the folder does not exist.
    for (const auto &e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

std::filesystem::path FixturePath(const std::string &relative)
{
    return std::filesystem::path(QUARNEL_FIXTURES_DIR) / relative;
}

std::string MissingFixture(const std::filesystem::path &path) { return "real client file missing: " + path.string(); }

std::filesystem::path TestDataPath(const std::string &relative)
{
    return std::filesystem::path(QUARNEL_TEST_DATA_DIR) / relative;
}

} // namespace quarnel::test
