#include "install/common/registry.h"

namespace velna::install {

int RegReadString(const RegKeyHandle* key, const char* name, char* buf, uint32_t size) {
  if (buf == nullptr || size == 0) return 0;
  buf[0] = '\0';
  if (key == nullptr || key->query == nullptr) return 0;
  uint32_t type = 0;
  uint32_t got = size;
  const int32_t r = key->query(key->self, name, &type, reinterpret_cast<unsigned char*>(buf), &got);
  if (r != kRegSuccess || (type != kRegString && type != kRegExpandString) || got > size) {
    buf[0] = '\0';
    return 0;
  }
  // The stored data need not end with a terminator; the text ends within what was stored.
  if (got <= 1) {
    buf[0] = '\0';
  } else if (buf[got - 1] == '\0') {
    // terminated already
  } else if (got < size) {
    buf[got] = '\0';
  } else {
    buf[0] = '\0';
    return 0;
  }
  return 1;
}

}  // namespace velna::install
