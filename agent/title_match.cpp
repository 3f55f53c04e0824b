// TitleMatch; see title_match.h. After the drive prefixes and a leading
// "\\" pair are dealt with, each pattern component is matched against the
// title component at the same place. Within a component every token but
// "*" either consumes one title character, consumes none, or fails, fixed
// by the position alone; so one backtracking point (the last "*") is enough
// and no pattern costs more than (pattern x title) steps.
#include "title_match.h"

namespace {

constexpr ULONG kMatch = 0;
constexpr ULONG kNoMatch = 1;

bool is_separator(char c) { return c == '\\' || c == '/'; }
bool is_component_end(char c) { return c == '\0' || is_separator(c); }
bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool has_drive(const char* s) { return is_ascii_letter(s[0]) && s[1] == ':'; }

bool contains_colon(const char* s) {
  for (; *s; ++s)
    if (*s == ':') return true;
  return false;
}

bool component_has_dot(const char* t) {
  for (; !is_component_end(*t); ++t)
    if (*t == '.') return true;
  return false;
}

// A pattern component ends where the title's does: the end of the pattern
// only at the end of the title, a separator at a separator of either kind.
bool ends_alike(char pattern, char title) {
  if (pattern == '\0') return title == '\0';
  return is_separator(title);
}

// One token other than "*" at pattern p and title t: advances them as the
// token consumes; false on a mismatch.
bool step(const char*& p, const char*& t, bool title_has_dot) {
  char token = *p++;
  if (token == '.') {
    if (*t == '.') return ++t, true;
    return !title_has_dot && is_component_end(*t);  // "." at a dotless end matches nothing
  }
  if (token == '?') {
    if (*t != '.' && !is_component_end(*t)) ++t;  // at "." or the end it matches nothing
    return true;
  }
  if (is_component_end(*t) || fold(token) != fold(*t)) return false;
  ++t;
  return true;
}

// Matches the pattern component at p with the title component at t. On
// success both point at their component's terminator.
bool match_component(const char*& p, const char*& t) {
  const bool dot = component_has_dot(t);
  const char* pp = p;
  const char* tt = t;
  const char* star_p = nullptr;  // pattern just after the last "*" run
  const char* star_t = nullptr;  // where that "*" run's match ends now
  for (;;) {
    if (*pp == '*') {
      while (*pp == '*') ++pp;
      star_p = pp;
      star_t = tt;
      continue;
    }
    if (is_component_end(*pp)) {
      if (ends_alike(*pp, *tt)) {
        p = pp;
        t = tt;
        return true;
      }
    } else if (step(pp, tt, dot)) {
      continue;
    }
    // "*" never crosses a separator, but does cross dots.
    if (!star_p || is_component_end(*star_t)) return false;
    pp = star_p;
    tt = ++star_t;
  }
}

ULONG match_components(const char* p, const char* t) {
  for (;;) {
    if (*p == '\0' && *t == '\0') return kMatch;
    if (!match_component(p, t)) return kNoMatch;
    if (*p == '\0') return kMatch;  // ends_alike: the title ended too
    ++p;
    ++t;
  }
}

}  // namespace

ULONG TitleMatch(PCSZ pszPattern, PCSZ pszTitle) {
  const char* p = pszPattern ? pszPattern : "";
  const char* t = pszTitle ? pszTitle : "";
  if (has_drive(p) != has_drive(t)) return kNoMatch;
  if (has_drive(p)) {
    if (fold(p[0]) != fold(t[0])) return kNoMatch;
    p += 2;
    t += 2;
  }
  if (contains_colon(p) || contains_colon(t)) return kNoMatch;
  if (is_separator(t[0]) && is_separator(t[1])) {
    if (!is_separator(p[0]) || !is_separator(p[1])) return kNoMatch;
    p += 2;
    t += 2;
  }
  return match_components(p, t);
}
