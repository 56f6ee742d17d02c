#pragma once
// Checks a font file before the TrueType rasterizer sees it. The rasterizer trusts every offset
// and count in the file, so a damaged or truncated font would make it read outside the file.

#include <cstddef>
#include <string>

namespace engine {

// Whether the bytes are a TrueType font (glyph outlines, not CFF) whose tables, glyph index,
// outlines, character map and kerning data all lie inside the file, with every glyph the
// character map names present and no composite glyph built from itself. On false, problem says
// what is wrong.
bool IsUsableFont(const unsigned char* data, std::size_t size, std::string& problem);

}  // namespace engine
