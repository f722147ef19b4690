#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velna::ui {

// What a file dialogue is asked to show.
struct FileDialogRequest {
  std::string Title;
  // Pairs of description and patterns, "|"-separated: "비트맵 (*.bmp)|*.bmp|모든 파일|*.*".
  std::string Filter;
  std::filesystem::path Folder;  // the folder it opens in; empty: the toolkit's choice
  std::string FileName;          // the name proposed
  std::string DefaultExtension;  // Save: added (without the dot) to a name typed without one
  // Save: the toolkit asks before a file of the very name typed is replaced. Off where the
  // caller asks itself, by its own rule of which names are the same file.
  bool ConfirmOverwrite = true;
};

// Modal file and colour dialogues. Every answer is nullopt when the author cancels.
class FileDialogService {
 public:
  virtual ~FileDialogService() = default;
  virtual std::optional<std::filesystem::path> OpenFile(const FileDialogRequest& request) = 0;
  virtual std::optional<std::filesystem::path> SaveFile(const FileDialogRequest& request) = 0;
  // An RGB long (red + 256 * green + 65536 * blue). The sixteen custom colours are shown
  // and take what the author changes among them, also when the dialogue is cancelled.
  virtual std::optional<uint32_t> PickColor(uint32_t initial, std::array<int32_t, 16>& custom) = 0;
  // A folder chosen under the request's title, starting in its Folder.
  virtual std::optional<std::filesystem::path> PickFolder(const FileDialogRequest& request) = 0;
};

class UnexpectedDialog : public std::exception {
 public:
  explicit UnexpectedDialog(std::string what) : what_("unexpected dialogue: " + std::move(what)) {}
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  std::string what_;
};

// Test double: answers from queues and records every request; a dialogue with no queued
// answer throws UnexpectedDialog. File and folder dialogues share one queue.
class ScriptedFileDialogs final : public FileDialogService {
 public:
  void ExpectFile(std::optional<std::filesystem::path> answer) { files_.push_back(std::move(answer)); }
  // `author` plays the author's changes to the custom colours before the answer.
  using CustomColorStep = std::function<void(std::array<int32_t, 16>&)>;
  void ExpectColor(std::optional<uint32_t> answer, CustomColorStep author = {}) {
    colors_.push_back({answer, std::move(author)});
  }
  const std::vector<FileDialogRequest>& Requests() const { return requests_; }
  // The custom colours each colour dialogue was opened with.
  const std::vector<std::array<int32_t, 16>>& ColorRequests() const { return color_requests_; }

  std::optional<std::filesystem::path> OpenFile(const FileDialogRequest& request) override {
    return TakeFile(request);
  }
  std::optional<std::filesystem::path> SaveFile(const FileDialogRequest& request) override {
    return TakeFile(request);
  }
  std::optional<std::filesystem::path> PickFolder(const FileDialogRequest& request) override {
    return TakeFile(request);
  }
  std::optional<uint32_t> PickColor(uint32_t /*initial*/, std::array<int32_t, 16>& custom) override {
    color_requests_.push_back(custom);
    if (colors_.empty()) throw UnexpectedDialog("colour");
    auto answer = std::move(colors_.front());
    colors_.pop_front();
    if (answer.author) answer.author(custom);
    return answer.color;
  }

 private:
  std::optional<std::filesystem::path> TakeFile(const FileDialogRequest& request) {
    requests_.push_back(request);
    if (files_.empty()) throw UnexpectedDialog(request.Title);
    auto answer = std::move(files_.front());
    files_.pop_front();
    return answer;
  }
  std::deque<std::optional<std::filesystem::path>> files_;
  struct ColorAnswer {
    std::optional<uint32_t> color;
    CustomColorStep author;
  };
  std::deque<ColorAnswer> colors_;
  std::vector<std::array<int32_t, 16>> color_requests_;
  std::vector<FileDialogRequest> requests_;
};

}  // namespace velna::ui
