// Kinds drawn at random by named weights: a table of {kind, weight}, and a draw that picks an
// entry with the chance of its weight among all of them.
#pragma once

#include <array>
#include <cstddef>
#include <random>

namespace norvale::test {

template <typename Kind>
struct Weighted {
  Kind kind;
  double weight;
};

template <typename Kind, std::size_t N>
class WeightedDraw {
public:
  explicit WeightedDraw(const std::array<Weighted<Kind>, N>& table) : m_table(table) {
    std::array<double, N> weights{};
    for (std::size_t i = 0; i < N; ++i) weights[i] = table[i].weight;
    m_draw = std::discrete_distribution<int>(weights.begin(), weights.end());
  }

  Kind operator()(std::mt19937& rng) { return m_table[static_cast<std::size_t>(m_draw(rng))].kind; }

private:
  std::array<Weighted<Kind>, N> m_table;
  std::discrete_distribution<int> m_draw;
};

}  // namespace norvale::test
