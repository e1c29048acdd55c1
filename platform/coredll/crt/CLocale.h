// Running the host's C library in the "C" locale, whatever the program's own locale is.
#pragma once

#include <locale.h>

namespace coredll {

// Switches this thread to the "C" locale for its lifetime; the global locale is left alone.
class CLocaleScope {
  public:
    CLocaleScope();
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

  private:
    locale_t previous = nullptr;
};

} // namespace coredll
