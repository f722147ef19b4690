#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace velna::sys {

// The user's folders for per-user files, read from the environment at the call.

// $HOME when it is an absolute path, else the user's entry in the password file. nullopt
// when neither names one.
std::optional<std::filesystem::path> UserHomeFolder();

// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config. nullopt when there is no
// home folder to be found.
std::optional<std::filesystem::path> UserConfigFolder();

// $XDG_RUNTIME_DIR when it is an absolute path to a private folder of this user, else
// /tmp/velna-<uid>, which is created private (0700) when missing. nullopt, with the reason
// in `why`, when no private folder can be had.
std::optional<std::filesystem::path> UserRuntimeFolder(std::string& why);

// True when `folder` exists, is a real folder (not a link), belongs to this user and is
// closed to everyone else; creates it with 0700 when it is missing. Otherwise the reason
// goes to `why`.
bool EnsurePrivateFolder(const std::filesystem::path& folder, std::string& why);

}  // namespace velna::sys
