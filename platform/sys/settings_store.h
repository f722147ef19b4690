#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace velna::sys {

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

  std::string GetOr(const std::string& section, const std::string& key, const std::string& fallback) {
    auto v = Get(section, key);
    return v ? *v : fallback;
  }
};

// One INI file per application name under the user's config folder, shared by the editor and
// the runtime: each write re-reads the file and replaces it atomically, under a lock that
// makes concurrent writers take turns. Reads never create anything. Sections, keys and values
// are UTF-8; sections and keys must not be empty.
std::unique_ptr<SettingsStore> MakeIniSettingsStore(const std::string& application);
// The same over a given file (tests).
std::unique_ptr<SettingsStore> MakeIniSettingsStoreAt(const std::filesystem::path& file);

// The file name of an application's settings: "Kestrovane Games Velna" gives
// "kestrovane-games-velna.ini".
std::string SettingsFileName(const std::string& application);

}  // namespace velna::sys
