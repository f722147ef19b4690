#pragma once
#include <functional>
#include <utility>

namespace velna::editor {

// Sets `hook` (EditorState::UndoUnfinishedWork) to what work under way leaves undone should the
// editor end from under it, for as long as this lives. The undo reaches the work's own memory:
// however the work ends, the hook is cleared as it goes.
class UnfinishedWork {
 public:
  UnfinishedWork(std::function<void()>& hook, std::function<void()> undo) : hook_(hook) { hook_ = std::move(undo); }
  ~UnfinishedWork() { hook_ = nullptr; }
  UnfinishedWork(const UnfinishedWork&) = delete;
  UnfinishedWork& operator=(const UnfinishedWork&) = delete;

 private:
  std::function<void()>& hook_;
};

}  // namespace velna::editor
