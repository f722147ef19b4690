#include "platform/sys/settings_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/fs/bounded_read.h"
#include "platform/fs/files.h"
#include "platform/fs/game_folder.h"
#include "platform/sys/settings_ini.h"
#include "platform/sys/user_folders.h"

namespace velna::sys {
namespace {

bool IsUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    size_t n = 1;
    uint32_t cp = b;
    if (b >= 0x80) {
      if (b >= 0xC2 && b <= 0xDF) {
        n = 2, cp = b & 0x1F;
      } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3, cp = b & 0x0F;
      } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4, cp = b & 0x07;
      } else {
        return false;
      }
      if (i + n > s.size()) return false;
      for (size_t k = 1; k < n; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (c & 0x3F);
      }
      // Overlong forms, surrogates and values past U+10FFFF.
      if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
          (cp >= 0xD800 && cp <= 0xDFFF)) {
        return false;
      }
    }
    i += n;
  }
  return true;
}

// mkdir -p with private folders, as per-user config folders are made.
bool MakeFolders(const std::filesystem::path& folder) {
  std::error_code ec;
  if (folder.empty() || std::filesystem::is_directory(folder, ec)) return true;
  if (folder.has_parent_path() && folder.parent_path() != folder && !MakeFolders(folder.parent_path())) {
    return false;
  }
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// Writers take turns on a lock file beside the settings: the settings file itself is
// replaced by each write, so a lock on it would not hold.
class WriterTurn {
 public:
  explicit WriterTurn(const std::filesystem::path& file) {
    auto lock = file.parent_path() / ("." + file.filename().string() + ".lock");
    fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return;
    int rc;
    do {
      rc = ::flock(fd_, LOCK_EX);  // held only for one read-change-write
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~WriterTurn() {
    if (fd_ >= 0) ::close(fd_);
  }
  WriterTurn(const WriterTurn&) = delete;
  WriterTurn& operator=(const WriterTurn&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// What tells one state of the file from another without reading it: a write by rename gives
// a new inode, an edit in place a new size or time.
struct FileStamp {
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  int64_t ModifiedNs = 0;
  int64_t ChangedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const struct stat& st) {
  auto ns = [](const timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; };
  return {st.st_dev, st.st_ino, st.st_size, ns(st.st_mtim), ns(st.st_ctim)};
}

class IniSettingsStore final : public SettingsStore {
 public:
  IniSettingsStore(std::optional<std::filesystem::path> file, std::function<void()> on_read)
      : file_(std::move(file)), on_read_(std::move(on_read)) {}

  std::optional<std::string> Get(const std::string& section, const std::string& key) override {
    const SettingsIni* ini = Current();
    if (!ini) return std::nullopt;
    return ini->Get(section, key);
  }

  bool Set(const std::string& section, const std::string& key, const std::string& value) override {
    if (section.empty() || key.empty() || !IsUtf8(section) || !IsUtf8(key) || !IsUtf8(value)) {
      return false;
    }
    return Change([&](SettingsIni& ini) {
      if (ini.Get(section, key) == value) return false;
      ini.Set(section, key, value);
      return true;
    });
  }

  bool Remove(const std::string& section, const std::string& key) override {
    // Nothing to remove: leave the disk alone (no folder or lock file made for it).
    if (const SettingsIni* now = Current(); now && !now->Get(section, key)) return true;
    return Change([&](SettingsIni& ini) { return ini.Remove(section, key); });
  }

  std::optional<SettingsRefusal> Refused() override {
    Current();
    return refusal_;
  }

 private:
  // The file as it is now: empty when it does not exist, null when it cannot be read (so a
  // write never replaces a file it could not read). Its bytes are read only when the file
  // changed since the last look.
  const SettingsIni* Current() {
    refusal_.reset();
    if (!file_) return nullptr;
    struct stat st {};
    if (::stat(file_->c_str(), &st) != 0) {
      const int error = errno;
      cache_.reset();
      if (error != ENOENT && error != ENOTDIR) {
        // There but out of reach (a loop of links, no permission): named as a file not read.
        refusal_ = SettingsRefusal{*file_, error == ELOOP ? "its links go round in a loop" : std::strerror(error)};
        return nullptr;
      }
      missing_ = SettingsIni{};
      return &missing_;
    }
    const FileStamp now = StampOf(st);
    if (cache_ && cache_->Stamp == now) {
      if (cache_->Ini) return &*cache_->Ini;
      refusal_ = cache_->Refusal;
      return nullptr;
    }
    cache_.reset();
    if (on_read_) on_read_();
    const fs::FileBytes read = fs::ReadFileAtMost(*file_, kMaxSettingsFileBytes);
    if (read.Status == fs::ReadStatus::Missing) {
      missing_ = SettingsIni{};
      return &missing_;
    }
    Cached c{now, std::nullopt, std::nullopt};
    if (read.Ok()) {
      c.Ini = SettingsIni::Parse(std::string_view(reinterpret_cast<const char*>(read.Bytes.data()), read.Bytes.size()));
    } else {
      c.Refusal = SettingsRefusal{*file_, fs::ReadFailureText(read)};
      refusal_ = c.Refusal;
    }
    cache_ = std::move(c);
    return cache_->Ini ? &*cache_->Ini : nullptr;
  }

  // Applies the change to the file as it is now and replaces the file, all in one writer's
  // turn. `change` returns false when it left the text as it was: nothing is written then.
  template <class F>
  bool Change(F&& change) {
    if (!file_ || !MakeFolders(file_->parent_path())) return false;
    WriterTurn turn(*file_);
    if (!turn.Held()) return false;
    const SettingsIni* now = Current();
    if (!now) return false;
    SettingsIni ini = *now;
    if (!change(ini)) return true;
    cache_.reset();
    // A settings file that is a link (kept elsewhere, as dotfiles are) stays one: the file at
    // the end of its links is replaced. Links that go round in a loop are not written through.
    const std::optional<std::filesystem::path> target = fs::RealPath(*file_);
    if (!target || !fs::WriteFileAtomic(*target, ini.Text())) return false;
    // What was written is what the file now holds: the next look needs no read.
    struct stat st {};
    if (::stat(file_->c_str(), &st) == 0) cache_ = Cached{StampOf(st), std::move(ini), std::nullopt};
    return true;
  }

  struct Cached {
    FileStamp Stamp;
    std::optional<SettingsIni> Ini;            // the file's text, or
    std::optional<SettingsRefusal> Refusal;  // why it was not read
  };

  std::optional<std::filesystem::path> file_;
  std::function<void()> on_read_;
  std::optional<Cached> cache_;
  std::optional<SettingsRefusal> refusal_;
  SettingsIni missing_;
};

}  // namespace

std::string SettingsFileName(const std::string& application) {
  std::string name;
  bool dash = false;
  for (unsigned char c : application) {
    bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c >= 0x80;
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<unsigned char>(c - 'A' + 'a');
      keep = true;
    }
    if (keep) {
      if (dash && !name.empty()) name += '-';
      name += static_cast<char>(c);
      dash = false;
    } else {
      dash = true;
    }
  }
  if (name.empty()) name = "settings";
  return name + ".ini";
}

std::unique_ptr<SettingsStore> MakeIniSettingsStore(const std::string& application) {
  auto folder = UserConfigFolder();
  if (!folder) return std::make_unique<IniSettingsStore>(std::nullopt, nullptr);
  return std::make_unique<IniSettingsStore>(*folder / SettingsFileName(application), nullptr);
}

std::unique_ptr<SettingsStore> MakeIniSettingsStoreAt(const std::filesystem::path& file,
                                                      std::function<void()> on_read) {
  return std::make_unique<IniSettingsStore>(file, std::move(on_read));
}

}  // namespace velna::sys
