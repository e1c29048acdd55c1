/*
 * One "C" locale object, created on first use and never freed, serves every scope; if creation
 * fails, scopes change nothing.
 */
#include "CLocale.h"

namespace coredll {
namespace {

locale_t cLocale() {
    static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

CLocaleScope::CLocaleScope() {
    if (cLocale() != nullptr) {
        previous = uselocale(cLocale());
    }
}

CLocaleScope::~CLocaleScope() {
    if (previous != nullptr) {
        uselocale(previous);
    }
}

} // namespace coredll
