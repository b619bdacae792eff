#pragma once
// The soak test's source of chance: one seeded generator passed by reference,
// so that a seed printed at the start repeats a whole soak run exactly.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace raken::soak {

struct RandomSource {
    std::mt19937_64 engine;
};

// 0..count-1.
inline std::size_t below(RandomSource& random, std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random.engine);
}

// lowest..highest, both included.
inline int between(RandomSource& random, int lowest, int highest) {
    return std::uniform_int_distribution<int>(lowest, highest)(random.engine);
}

inline bool chance(RandomSource& random, double probability) {
    return std::bernoulli_distribution(probability)(random.engine);
}

template <class Item>
const Item& pick(RandomSource& random, const std::vector<Item>& items) {
    return items[below(random, items.size())];
}

// count characters drawn from the alphabet.
inline std::string charactersFrom(RandomSource& random, std::string_view alphabet, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += alphabet[below(random, alphabet.size())];
    return text;
}

}  // namespace raken::soak
