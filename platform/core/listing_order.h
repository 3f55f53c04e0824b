// Values kept in the order they were first listed, found by key: adding,
// finding and removing one costs the same however many there are, so a
// peer that lists and unlists thousands of things at once costs time in
// proportion to what changed. Not thread-safe: the owner locks.
#pragma once

#include <list>
#include <unordered_map>
#include <utility>

namespace os2 {

template <typename Key, typename Value>
class ListingOrder {
 public:
  // The value of `key`, or null.
  Value* find(const Key& key) {
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &it->second->second;
  }
  // Adds `key` at the end; false (nothing changed) when it is listed.
  bool add(const Key& key, Value value) {
    if (m_index.count(key)) return false;
    m_order.emplace_back(key, std::move(value));
    m_index.emplace(key, std::prev(m_order.end()));
    return true;
  }
  // Removes `key`; false when it was not listed.
  bool remove(const Key& key) {
    auto it = m_index.find(key);
    if (it == m_index.end()) return false;
    m_order.erase(it->second);
    m_index.erase(it);
    return true;
  }
  size_t size() const { return m_order.size(); }
  // (key, value) pairs in listing order.
  auto begin() const { return m_order.begin(); }
  auto end() const { return m_order.end(); }

 private:
  using Order = std::list<std::pair<Key, Value>>;
  Order m_order;
  std::unordered_map<Key, typename Order::iterator> m_index;
};

}  // namespace os2
