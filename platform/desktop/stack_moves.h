// Which windows moved when a window system restacked them, to report as
// StackChanged (the X11 and KDE window lists). In the header, as the X11
// list is also built into tests and benchmarks without the layer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "desktop/desktop.h"

namespace os2::desktop {

// The windows whose place in the stack moved: those outside the longest
// run that kept its order, plus every newcomer. Raising one window reports
// that window alone. Both lists bottom to top.
inline std::vector<WindowId> moved_windows(const std::vector<WindowId>& before, const std::vector<WindowId>& after) {
  std::map<WindowId, size_t> old_index;
  for (size_t i = 0; i < before.size(); ++i) old_index[before[i]] = i;
  std::vector<size_t> seq;           // old indices of windows still there, in new order
  std::vector<WindowId> seq_window;
  std::vector<WindowId> moved;
  // A new top window was raised (two windows swapping places could be
  // read either way; raising is what users and programs do).
  WindowId raised = 0;
  if (!after.empty() && !before.empty() && after.back() != before.back() && old_index.count(after.back()))
    raised = after.back();
  for (WindowId w : after) {
    if (w == raised) {
      moved.push_back(w);
      continue;
    }
    auto it = old_index.find(w);
    if (it == old_index.end()) {
      moved.push_back(w);
    } else {
      seq.push_back(it->second);
      seq_window.push_back(w);
    }
  }
  // Longest increasing subsequence with back links.
  std::vector<size_t> tails, tail_at, prev(seq.size(), SIZE_MAX);
  for (size_t i = 0; i < seq.size(); ++i) {
    size_t pos = static_cast<size_t>(std::lower_bound(tails.begin(), tails.end(), seq[i]) - tails.begin());
    if (pos == tails.size()) {
      tails.push_back(seq[i]);
      tail_at.push_back(i);
    } else {
      tails[pos] = seq[i];
      tail_at[pos] = i;
    }
    if (pos > 0) prev[i] = tail_at[pos - 1];
  }
  std::vector<bool> kept(seq.size(), false);
  for (size_t i = tail_at.empty() ? SIZE_MAX : tail_at.back(); i != SIZE_MAX; i = prev[i]) kept[i] = true;
  for (size_t i = 0; i < seq.size(); ++i)
    if (!kept[i]) moved.push_back(seq_window[i]);
  return moved;
}

}  // namespace os2::desktop
