/*
 * Looks up per-user folders, trying an environment variable first and a computed path second.
 * Nothing is cached, so a changed environment shows at the next call. Home and config paths are
 * returned without a look at the disk; the runtime folder must pass an owner and mode check,
 * whichever way it was found.
 */
#include "platform/sys/user_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace velna::sys {
namespace {

// A relative or empty value counts as unset: an empty one has its NUL at v[0], not '/'.
std::optional<std::filesystem::path> AbsoluteEnv(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr || v[0] != '/') return std::nullopt;
  return std::filesystem::path(v);
}

std::optional<std::filesystem::path> HomeFolderOf() {
  if (auto home = AbsoluteEnv("HOME")) return home;
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  // getpwuid_r returns 0 with a null `found` when no entry matches, so both are tested. The
  // entry's strings lie in `buf`, so the path is copied before returning.
  if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr || found->pw_dir[0] != '/') {
    return std::nullopt;
  }
  return std::filesystem::path(found->pw_dir);
}

bool CheckPrivate(const std::filesystem::path& folder, std::string& why) {
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) {
    why = folder.string() + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    why = folder.string() + " is not a folder";
    return false;
  }
  if (st.st_uid != ::geteuid()) {
    why = folder.string() + " belongs to another user";
    return false;
  }
  // Any group or other bit refuses: 0750 & 077 leaves 050, 0700 & 077 leaves 0.
  if ((st.st_mode & 077) != 0) {
    why = folder.string() + " is open to other users";
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::filesystem::path> UserHomeFolder() { return HomeFolderOf(); }

std::optional<std::filesystem::path> UserConfigFolder() {
  if (auto config = AbsoluteEnv("XDG_CONFIG_HOME")) return config;
  if (auto home = HomeFolderOf()) return *home / ".config";
  return std::nullopt;
}

bool EnsurePrivateFolder(const std::filesystem::path& folder, std::string& why) {
  // An existing folder is never loosened or taken over: it must already be ours and private.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    why = folder.string() + ": " + std::strerror(errno);
    return false;
  }
  return CheckPrivate(folder, why);
}

std::optional<std::filesystem::path> UserRuntimeFolder(std::string& why) {
  if (auto runtime = AbsoluteEnv("XDG_RUNTIME_DIR")) {
    // This reason is dropped because the fallback is still to be tried.
    std::string ignored;
    if (CheckPrivate(*runtime, ignored)) return runtime;
  }
  std::filesystem::path fallback = "/tmp/velna-" + std::to_string(::geteuid());
  if (!EnsurePrivateFolder(fallback, why)) return std::nullopt;
  return fallback;
}

}  // namespace velna::sys
