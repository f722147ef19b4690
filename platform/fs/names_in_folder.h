#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/fs/folder_entries.h"
#include "platform/fs/same_name.h"

namespace velna::fs {

// The names a program puts in one folder of what it ships, by the game's rule (SameGameName),
// each with the entry it stands for: a name the game takes for one put before is that same
// file only when it is the very entry (the volume's other name for it, a hard link); another
// file under it would be installed over the first.
class NamesInFolder {
 public:
  enum class Outcome {
    New,        // no name the game takes for it: it is put
    SameEntry,  // the very entry is there under a name the game takes for it: nothing to put
    OtherFile,  // another file is there under a name the game takes for it
  };

  // What `name` (standing for the entry `id`, none when it is no entry of a folder) is to the
  // names put so far; `other`, when given, gets the name put that the game takes for it.
  Outcome Put(std::string_view name, std::optional<EntryId> id, std::string* other = nullptr) {
    auto& same_hash = names_[SameGameNameHash(name)];
    for (const auto& [put, put_id] : same_hash) {
      if (!SameGameName(put, name)) continue;
      if (other) *other = put;
      return id && put_id == id ? Outcome::SameEntry : Outcome::OtherFile;
    }
    same_hash.emplace_back(std::string(name), id);
    return Outcome::New;
  }

 private:
  std::unordered_map<uint32_t, std::vector<std::pair<std::string, std::optional<EntryId>>>> names_;
};

}  // namespace velna::fs
