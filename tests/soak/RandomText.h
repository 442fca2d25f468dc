// Random UTF-16 for the soak's typing and pasting: the letters and digits the program spells,
// the characters it passes through as they are, and the awkward ones (nulls, controls, surrogates).
#pragma once

#include <cstddef>
#include <random>
#include <string>

namespace norvale::test {

// About `units` code units of everything a user or a clipboard can produce: ASCII, accented
// letters, any BMP unit, lone high and low surrogates, proper pairs, nulls, line breaks and
// other control characters. A pair may make the text one unit longer than asked.
std::u16string RandomText(std::mt19937& rng, std::size_t units);

// Exactly `units` units with hardly a letter or digit and no line break or null, so that a
// paste of it keeps its length and a slideshow over it stays short.
std::u16string RandomLongText(std::mt19937& rng, std::size_t units);

}  // namespace norvale::test
