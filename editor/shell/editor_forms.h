#pragma once
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "editor/shell/forms/form.h"
#include "platform/sys/checked.h"

namespace velna::editor {

class EditorContext;

// The editor's windows, each made (hidden, its Form_Load run) the first time the program
// uses it and kept to the end. Form classes are constructed from the editor's context.
class EditorForms {
 public:
  explicit EditorForms(EditorContext& ctx) : ctx_(ctx) {}
  ~EditorForms();
  EditorForms(const EditorForms&) = delete;
  EditorForms& operator=(const EditorForms&) = delete;

  template <class F>
  F& Get() {
    auto it = forms_.find(typeid(F));
    if (it != forms_.end()) return static_cast<F&>(*it->second);
    // A form asked for as the forms go would be made on the state that went before them.
    VELNA_EXPECTS(!stopped_);
    auto form = std::make_unique<F>(ctx_);
    F& f = *form;
    forms_.emplace(typeid(F), std::move(form));
    order_.push_back(&f);
    f.Load();
    return f;
  }
  template <class F>
  bool IsLoaded() const {
    return forms_.count(typeid(F)) != 0;
  }
  // The editor ends: no form is made from now on.
  void StopLoading() { stopped_ = true; }
  // The forms made so far, in the order they were made.
  const std::vector<Form*>& Loaded() const { return order_; }

 private:
  EditorContext& ctx_;
  std::map<std::type_index, std::unique_ptr<Form>> forms_;
  std::vector<Form*> order_;
  bool stopped_ = false;
};

}  // namespace velna::editor
