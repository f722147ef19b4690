#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace velna::sys {

// A settings file larger than this is not read: hand-kept settings are a few kilobytes.
inline constexpr uint64_t kMaxSettingsFileBytes = uint64_t{4} << 20;

// A settings file that is there but was not read, and why (for the log).
struct SettingsRefusal {
  std::filesystem::path File;
  std::string Why;
};

// Per-user settings of one application: sections of keys holding texts.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::optional<std::string> Get(const std::string& section, const std::string& key) = 0;
  // False when the value could not be stored.
  virtual bool Set(const std::string& section, const std::string& key, const std::string& value) = 0;
  // True when the key is gone afterwards (also when it was never there); false when the
  // store could not be changed.
  virtual bool Remove(const std::string& section, const std::string& key) = 0;

  // The file as last looked at, when it is there but could not be read: its values read as
  // missing and nothing is written over it.
  virtual std::optional<SettingsRefusal> Refused() { return std::nullopt; }

  std::string GetOr(const std::string& section, const std::string& key, const std::string& fallback) {
    auto v = Get(section, key);
    return v ? *v : fallback;
  }
};

// One INI file per application name under the user's config folder, shared by the editor and
// the runtime: each write replaces it atomically, under a lock that makes concurrent writers
// take turns. A settings file that is a link keeps it: the file the link names is the one
// replaced, in its own folder. The file is read again only when it changed on disk (another writer, a hand
// edit), so many values cost one read; one over kMaxSettingsFileBytes or no regular file is
// refused. Reads never create anything. Sections, keys and values are UTF-8; sections and
// keys must not be empty.
std::unique_ptr<SettingsStore> MakeIniSettingsStore(const std::string& application);
// The same over a given file (tests); `on_read` runs each time the file's bytes are read.
std::unique_ptr<SettingsStore> MakeIniSettingsStoreAt(const std::filesystem::path& file,
                                                      std::function<void()> on_read = {});

// The file name of an application's settings: "Kestrovane Games Velna" gives
// "kestrovane-games-velna.ini".
std::string SettingsFileName(const std::string& application);

}  // namespace velna::sys
