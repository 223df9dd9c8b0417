#pragma once
// The tester's display order of settings, results and limits per test function, and the two ways
// an order list is applied to rows.
#include <algorithm>
#include <compare>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace tvk310_exporter::convert {

using OrderList = std::span<const std::string_view>;

struct OrderEntry {
    std::string_view code;
    OrderList keys;
};

// A constant map from a function code to its order list, looked up by exact code.
class OrderTable {
  public:
    constexpr explicit OrderTable(std::span<const OrderEntry> entries) : entries_(entries) {}
    constexpr std::optional<OrderList> find(std::string_view code) const {
        for (const auto& e : entries_)
            if (e.code == code) return e.keys;
        return std::nullopt;
    }
    constexpr std::span<const OrderEntry> entries() const { return entries_; }

  private:
    std::span<const OrderEntry> entries_;
};

struct PrecisionEntry {
    std::string_view code;
    unsigned decimals;
};

class PrecisionTable {
  public:
    constexpr explicit PrecisionTable(std::span<const PrecisionEntry> entries)
        : entries_(entries) {}
    constexpr std::optional<unsigned> find(std::string_view code) const {
        for (const auto& e : entries_)
            if (e.code == code) return e.decimals;
        return std::nullopt;
    }
    constexpr std::span<const PrecisionEntry> entries() const { return entries_; }

  private:
    std::span<const PrecisionEntry> entries_;
};

extern const OrderTable RESULT_ORDER;
extern const OrderTable LIMIT_ORDER;
extern const OrderTable PARAMETER_ORDER;
extern const PrecisionTable DURATION_PRECISION;

inline constexpr std::size_t UNLISTED_RANK = 1000;

// Index of the first entry equal to `key`, or UNLISTED_RANK.
std::size_t order_rank(OrderList order, std::string_view key);

// Stable: listed rows first in list order, unlisted rows after them in their previous order.
template <class T, class KeyFn>
void sort_by_order(OrderList order, std::vector<T>& items, KeyFn key) {
    if (items.size() < 2) return;
    std::vector<std::pair<std::size_t, std::size_t>> ranked;  // (rank, previous index)
    ranked.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        ranked.emplace_back(order_rank(order, std::string_view(key(items[i]))), i);
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (const auto& r : ranked) sorted.push_back(std::move(items[r.second]));
    items = std::move(sorted);
}

// Listed pairs compare by position; any pair involving an unlisted name is logged and compared
// as bytes. Mixed lists therefore get no consistent order: use `insertion_sort` with it.
std::strong_ordering compare_by_order(OrderList order, std::string_view a, std::string_view b);

// Stable insertion sort that only ever asks `compare(item, previous)`. It finishes with a
// permutation of the items whatever the comparator answers, unlike std::sort and
// std::stable_sort, which need a strict weak ordering.
template <class T, class Compare>
void insertion_sort(std::vector<T>& items, Compare compare) {
    for (std::size_t i = 1; i < items.size(); ++i)
        for (std::size_t j = i; j > 0 && compare(items[j], items[j - 1]) < 0; --j)
            std::swap(items[j], items[j - 1]);
}

}  // namespace tvk310_exporter::convert
