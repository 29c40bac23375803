#pragma once
// The RunUO server scripts of a project's multis: one house class per multi
// (its area, doors and sign taken from its records) in MultiQN.cs, and the
// matching deed class in DeedQN.cs.

#include "base/result.h"
#include "model/flash_obj.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

inline constexpr const char *kRunUOHouseFileName = "MultiQN.cs";
inline constexpr const char *kRunUODeedFileName = "DeedQN.cs";

struct RunUOScripts {
    std::string house; // MultiQN.cs
    std::string deed;  // DeedQN.cs
};

// A multi's name as a C# class name: a name that is already a valid
// identifier stays as it is; otherwise every character other than an ASCII
// letter, digit or underscore becomes an underscore, and a name that then
// starts with a digit, is empty or is a C# keyword gets a leading underscore.
std::string CSharpIdentifier(std::string_view name);

// The house class name of each multi name, in order: CSharpIdentifier of
// the name, unique among the houses and their deeds (house name + "Deed"),
// and neither of the two a name the generated files use for something else
// (the server's classes such as BaseHouse, HouseDeed, BaseMulti, Item and
// Mobile, their namespaces, and the members and locals of the generated
// classes), which count as taken from the start. A valid identifier that is
// not taken stays as it is; any other name whose identifier is taken gets
// the first free suffix "_2", "_3"...
std::vector<std::string> RunUOClassNames(const std::vector<std::string_view> &names);

// Text that can sit inside a /* */ comment without ending it: every "*/"
// becomes "* /".
std::string CommentSafe(std::string_view text);

// Both files for the multis of the list (elements that are not multis are
// skipped), with CR LF line ends.
RunUOScripts MakeRunUOScripts(const CArrayFlashObj &multis);

// Writes MultiQN.cs, then DeedQN.cs into folder, each through a temporary
// file; a file already written stays when the next one fails.
Status WriteRunUOScripts(const std::filesystem::path &folder, const CArrayFlashObj &multis);

} // namespace quarnel
