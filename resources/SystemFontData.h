#pragma once
// The built-in console font: a PNG glyph sheet and its "[HGEFONT]"
// description (made by tools/make-system-font.sh).
extern const unsigned char kSystemFontImage[];
extern const unsigned kSystemFontImageSize;
extern const char kSystemFontDescription[];
extern const unsigned kSystemFontDescriptionSize;
