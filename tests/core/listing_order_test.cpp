// ListingOrder against a plain model (a sequence number per listing, kept
// in a std::map) under random runs of adds and removes, some of them
// 100,000 ids long, as a peer listing and unlisting windows makes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "core/listing_order.h"

namespace {

using os2::ListingOrder;

struct Model {
  std::map<uint64_t, uint32_t> by_sequence;  // listing order
  std::map<uint32_t, std::pair<uint64_t, int>> by_key;  // sequence, value
  uint64_t next = 0;

  bool add(uint32_t key, int value) {
    if (by_key.count(key)) return false;
    by_sequence[next] = key;
    by_key[key] = {next++, value};
    return true;
  }
  bool remove(uint32_t key) {
    auto it = by_key.find(key);
    if (it == by_key.end()) return false;
    by_sequence.erase(it->second.first);
    by_key.erase(it);
    return true;
  }
};

void expect_same(ListingOrder<uint32_t, int>& order, const Model& model) {
  ASSERT_EQ(order.size(), model.by_key.size());
  auto m = model.by_sequence.begin();
  for (const auto& [key, value] : order) {
    ASSERT_EQ(key, m->second);
    ASSERT_EQ(value, model.by_key.at(key).second);
    ++m;
  }
}

TEST(ListingOrderTest, RandomAddsAndRemovesKeepTheModelsOrder) {
  std::mt19937 random(24);
  for (int run = 0; run < 6; ++run) {
    // Few keys (many repeats and misses) up to as many as a flood brings.
    uint32_t keys = std::vector<uint32_t>{8, 100, 1000, 30000, 100000, 100000}[run];
    ListingOrder<uint32_t, int> order;
    Model model;
    std::uniform_int_distribution<uint32_t> key(0, keys - 1);
    for (uint32_t step = 0; step < 2 * keys + 50; ++step) {
      uint32_t k = key(random);
      // Mostly adds early on and mostly removes late, so lists grow large
      // and empty again.
      bool add = random() % (2 * keys + 50) > step;
      if (add) {
        int value = static_cast<int>(random());
        ASSERT_EQ(order.add(k, value), model.add(k, value));
      } else {
        ASSERT_EQ(order.remove(k), model.remove(k));
      }
      int* found = order.find(k);
      ASSERT_EQ(found != nullptr, model.by_key.count(k) == 1);
      if (found) {
        ASSERT_EQ(*found, model.by_key.at(k).second);
      }
    }
    expect_same(order, model);
  }
}

TEST(ListingOrderTest, EveryIdAddedThenRemovedInAnotherOrder) {
  constexpr uint32_t kIds = 100000;
  std::vector<uint32_t> ids(kIds);
  for (uint32_t i = 0; i < kIds; ++i) ids[i] = i * 7919u;
  ListingOrder<uint32_t, int> order;
  Model model;
  for (uint32_t id : ids) ASSERT_TRUE(order.add(id, static_cast<int>(id)) && model.add(id, static_cast<int>(id)));
  ASSERT_FALSE(order.add(ids[5], 0)) << "a listed id keeps its place and value";
  std::shuffle(ids.begin(), ids.end(), std::mt19937(7));
  for (size_t i = 0; i < ids.size(); ++i) {
    ASSERT_TRUE(order.remove(ids[i]));
    model.remove(ids[i]);
    if (i % 20000 == 0) expect_same(order, model);
  }
  EXPECT_EQ(order.size(), 0u);
  EXPECT_FALSE(order.remove(ids[0]));
}

}  // namespace
