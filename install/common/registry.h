#pragma once
#include <stdint.h>

namespace velna::install {

// Value types as the registry store keeps them.
constexpr uint32_t kRegString = 1;        // REG_SZ
constexpr uint32_t kRegExpandString = 2;  // REG_EXPAND_SZ
// Results of a value query, as the system's registry functions give them.
constexpr int32_t kRegSuccess = 0;
constexpr int32_t kRegMissing = 2;     // ERROR_FILE_NOT_FOUND
constexpr int32_t kRegMoreData = 234;  // ERROR_MORE_DATA

// One open key of the registry store (the installer's store file stands in for the system's
// registry). `query` works as RegQueryValueExA: it fills the type, copies up to *size bytes of
// the value's data into `data` and sets *size to the value's full size; a value larger than the
// room gives kRegMoreData.
struct RegKeyHandle {
  int32_t (*query)(void* self, const char* name, uint32_t* type, unsigned char* data,
                   uint32_t* size);
  void* self;
};

// The text of a string value (an expandable one unexpanded). 1 when the value exists, is a
// string and fits; otherwise empty text and 0. 0 without a buffer.
int RegReadString(const RegKeyHandle* key, const char* name, char* buf, uint32_t size);

}  // namespace velna::install
