#pragma once
// The catalog's first lines under a ruler of the columns the loggers read:
// a name ends by a blank within columns 1-13 (the ZIP logger: 1-12), the
// long text starts in 24, the short text in 34, and a record takes the line
// up to column 79 (the ZIP logger: 73). Each line is shown as the logger
// holds it, cut at column 79, its bytes as code page 437 glyphs.

#include "preview/preview_inputs.h"

#include <string>

namespace raken::preview {

inline constexpr std::size_t rulerLines = 20;

std::string catalogRuler(const PreviewInputs& inputs);

// The two lines of the ruler: the column numbers, each over its mark.
std::string rulerText();

}  // namespace raken::preview
