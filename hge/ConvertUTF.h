#pragma once
// Buffer-to-buffer conversions between UTF-8, UTF-16 and UTF-32 with the
// legality rules of the Unicode standard. Each converter advances both the
// source and the target position as far as it converted; when it stops with
// an error the source position is left at the start of the failing sequence.
#include <cstdint>

typedef uint8_t UTF8;
typedef char16_t UTF16;
typedef char32_t UTF32;

enum ConversionResult {
  conversionOK = 0,
  sourceExhausted = 1,  // the text ends inside a sequence
  targetExhausted = 2,  // no room for the next sequence
  sourceIllegal = 3,
};

enum ConversionFlags { strictConversion = 0, lenientConversion };

// Always strict: illegal UTF-8 and encoded surrogates give sourceIllegal.
ConversionResult ConvertUTF8toUTF16(const UTF8** sourceStart, const UTF8* sourceEnd,
                                    UTF16** targetStart, UTF16* targetEnd);
ConversionResult ConvertUTF8toUTF32(const UTF8** sourceStart, const UTF8* sourceEnd,
                                    UTF32** targetStart, UTF32* targetEnd, ConversionFlags flags);
// Lenient: an unpaired surrogate is encoded as it stands.
ConversionResult ConvertUTF16toUTF8(const UTF16** sourceStart, const UTF16* sourceEnd,
                                    UTF8** targetStart, UTF8* targetEnd, ConversionFlags flags);
// A value above U+10FFFF is written as U+FFFD and makes the result sourceIllegal.
ConversionResult ConvertUTF32toUTF8(const UTF32** sourceStart, const UTF32* sourceEnd,
                                    UTF8** targetStart, UTF8* targetEnd, ConversionFlags flags);

// One sequence of the given length, judged by its lead byte and continuations.
bool IsLegalUTF8(const UTF8* source, int length);
// False when the sequence starting at source runs past sourceEnd.
bool IsLegalUTF8Sequence(const UTF8* source, const UTF8* sourceEnd);
