#pragma once
// Helpers shared by the test executables.

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace quarnel::test {

// A fresh, empty folder under the system temporary folder, removed when the
// object goes out of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::filesystem::path &Path() const { return path_; }
    std::filesystem::path operator/(const std::string &name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path &path);
void WriteFileBytes(const std::filesystem::path &path, const std::vector<std::uint8_t> &bytes);
void WriteFileText(const std::filesystem::path &path, const std::string &text);
std::string ReadFileText(const std::filesystem::path &path);
// A client folder that holds only a blank classic tiledata table and radar
// colour table, enough for a compile with --empty-verdata.
void WriteBlankTables(const std::filesystem::path &folder);
// The names of what a folder holds (hidden ones too).
std::set<std::string> NamesIn(const std::filesystem::path &folder);

// Real client files kept beside the project, in ../shared/fixtures or the
// folder QUARNEL_FIXTURES_DIR names; a clone alone has none of them, and the
// tests that need one skip without it:
//   if (!std::filesystem::exists(path)) GTEST_SKIP() << test::MissingFixture(path);
std::filesystem::path FixturePath(const std::string &relative);
// Why a test is skipped: the real client file at path is missing.
std::string MissingFixture(const std::filesystem::path &path);
// Committed test data under tests/data.
std::filesystem::path TestDataPath(const std::string &relative);

} // namespace quarnel::test
