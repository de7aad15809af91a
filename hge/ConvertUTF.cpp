/*
 * Converts text between UTF-8, UTF-16 and UTF-32 in caller buffers, one code point per loop step.
 * Each UTF-8 reader takes the sequence length from TrailingBytes, checks it with IsLegalUTF8, then
 * decodes it with DecodeUTF8. Each UTF-8 writer goes through PutUTF8, which writes nothing unless
 * the whole sequence fits. Each converter works on local copies of both positions and stores them
 * back on exit, so after a stop they mark the first unconverted unit and the room used so far.
 */
#include "hge/ConvertUTF.h"

namespace {

constexpr UTF32 kMaxLegal = 0x10FFFF;
constexpr UTF32 kMaxBmp = 0xFFFF;
constexpr UTF32 kReplacement = 0xFFFD;
constexpr UTF32 kHighFirst = 0xD800, kHighLast = 0xDBFF;
constexpr UTF32 kLowFirst = 0xDC00, kLowLast = 0xDFFF;

bool IsSurrogate(UTF32 c) { return c >= kHighFirst && c <= kLowLast; }

// Bytes that follow the lead byte; lead bytes that can never start a legal
// sequence (continuations, C0, C1, F5..FF) are caught by IsLegalUTF8.
int TrailingBytes(UTF8 lead) {
  // Bytes below 0xC0 (ASCII and stray continuation bytes) and bytes 0xF8..0xFF count as one-byte
  // sequences, which IsLegalUTF8 then rejects unless the byte is below 0x80.
  if (lead < 0xC0) return 0;
  if (lead < 0xE0) return 1;
  if (lead < 0xF0) return 2;
  if (lead < 0xF8) return 3;
  return 0;
}

int EncodedLength(UTF32 c) {
  if (c < 0x80) return 1;
  if (c < 0x800) return 2;
  if (c < 0x10000) return 3;
  return 4;
}

// Keeps the payload bits of the lead byte for this length and appends six bits per continuation
// byte: E2 82 AC gives 0x2, then 0x82, then 0x20AC. The bytes must already have passed
// IsLegalUTF8.
UTF32 DecodeUTF8(const UTF8* source, int length) {
  static const UTF8 kLeadMasks[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  UTF32 c = source[0] & kLeadMasks[length];
  for (int i = 1; i < length; ++i) c = (c << 6) | (source[i] & 0x3F);
  return c;
}

// One scalar value (at most U+10FFFF) to UTF-8 at *target, if it fits.
ConversionResult PutUTF8(UTF32 c, UTF8** target, UTF8* targetEnd) {
  static const UTF8 kLeadMarks[5] = {0, 0x00, 0xC0, 0xE0, 0xF0};
  const int length = EncodedLength(c);
  // Checked before anything is written, so on targetExhausted neither the buffer nor *target
  // changes.
  if (targetEnd - *target < length) return targetExhausted;
  UTF8* out = *target;
  // Fills continuation bytes from the last backwards, six low bits each; for U+20AC this writes
  // AC, then 82, leaves c at 2, and the lead becomes E0 | 2 = E2.
  for (int i = length - 1; i > 0; --i) {
    out[i] = static_cast<UTF8>(0x80 | (c & 0x3F));
    c >>= 6;
  }
  out[0] = static_cast<UTF8>(kLeadMarks[length] | c);
  *target += length;
  return conversionOK;
}

}  // namespace

bool IsLegalUTF8(const UTF8* source, int length) {
  if (length < 1 || length > 4) return false;
  const UTF8 lead = source[0];
  if (length == 1) return lead < 0x80;
  // C0 and C1 could only start overlong two-byte forms, and leads above F4 only values past
  // U+10FFFF, so both are refused; the lead must also announce exactly length bytes.
  if (lead < 0xC2 || lead > 0xF4 || TrailingBytes(lead) + 1 != length) return false;
  for (int i = 1; i < length; ++i) {
    if (source[i] < 0x80 || source[i] > 0xBF) return false;
  }
  const UTF8 second = source[1];
  switch (lead) {
    case 0xE0: return second >= 0xA0;  // no overlong three-byte forms
    case 0xED: return second <= 0x9F;  // no encoded surrogates
    case 0xF0: return second >= 0x90;  // no overlong four-byte forms
    case 0xF4: return second <= 0x8F;  // nothing above U+10FFFF
    default: return true;
  }
}

bool IsLegalUTF8Sequence(const UTF8* source, const UTF8* sourceEnd) {
  const int length = TrailingBytes(*source) + 1;
  if (sourceEnd - source < length) return false;
  return IsLegalUTF8(source, length);
}

ConversionResult ConvertUTF8toUTF16(const UTF8** sourceStart, const UTF8* sourceEnd,
                                    UTF16** targetStart, UTF16* targetEnd) {
  const UTF8* source = *sourceStart;
  UTF16* target = *targetStart;
  ConversionResult result = conversionOK;
  while (source < sourceEnd) {
    const int length = TrailingBytes(*source) + 1;
    if (sourceEnd - source < length) { result = sourceExhausted; break; }
    if (!IsLegalUTF8(source, length)) { result = sourceIllegal; break; }
    const UTF32 c = DecodeUTF8(source, length);
    if (c <= kMaxBmp) {
      if (IsSurrogate(c)) { result = sourceIllegal; break; }
      // Room is checked per unit count (one unit here, two for a pair below), so a pair is never
      // split at the end of a full buffer.
      if (target >= targetEnd) { result = targetExhausted; break; }
      *target++ = static_cast<UTF16>(c);
    } else if (c <= kMaxLegal) {
      if (targetEnd - target < 2) { result = targetExhausted; break; }
      // U+1F600 gives v = 0xF600, a high unit 0xD800 + 0x3D = 0xD83D and a low unit 0xDC00 + 0x200
      // = 0xDE00.
      const UTF32 v = c - 0x10000;
      *target++ = static_cast<UTF16>(kHighFirst + (v >> 10));
      *target++ = static_cast<UTF16>(kLowFirst + (v & 0x3FF));
    } else {
      result = sourceIllegal;
      break;
    }
    source += length;
  }
  *sourceStart = source;
  *targetStart = target;
  return result;
}

ConversionResult ConvertUTF8toUTF32(const UTF8** sourceStart, const UTF8* sourceEnd,
                                    UTF32** targetStart, UTF32* targetEnd, ConversionFlags flags) {
  const UTF8* source = *sourceStart;
  UTF32* target = *targetStart;
  ConversionResult result = conversionOK;
  while (source < sourceEnd) {
    const int length = TrailingBytes(*source) + 1;
    if (sourceEnd - source < length) { result = sourceExhausted; break; }
    if (!IsLegalUTF8(source, length)) { result = sourceIllegal; break; }
    if (target >= targetEnd) { result = targetExhausted; break; }
    UTF32 c = DecodeUTF8(source, length);
    if (IsSurrogate(c) || c > kMaxLegal) {
      if (flags == strictConversion) { result = sourceIllegal; break; }
      c = kReplacement;
    }
    *target++ = c;
    source += length;
  }
  *sourceStart = source;
  *targetStart = target;
  return result;
}

ConversionResult ConvertUTF16toUTF8(const UTF16** sourceStart, const UTF16* sourceEnd,
                                    UTF8** targetStart, UTF8* targetEnd, ConversionFlags flags) {
  const UTF16* source = *sourceStart;
  UTF8* target = *targetStart;
  ConversionResult result = conversionOK;
  while (source < sourceEnd) {
    const UTF16* sequence = source;
    UTF32 c = *source++;
    if (c >= kHighFirst && c <= kHighLast) {
      // A high surrogate as the last unit may be half of a pair cut off by the buffer end, so the
      // source is rewound to it and sourceExhausted asks for more text.
      if (source >= sourceEnd) { source = sequence; result = sourceExhausted; break; }
      const UTF32 low = *source;
      if (low >= kLowFirst && low <= kLowLast) {
        // D83D DE00 gives (0x3D << 10) + 0x200 + 0x10000 = U+1F600.
        c = ((c - kHighFirst) << 10) + (low - kLowFirst) + 0x10000;
        ++source;
      } else if (flags == strictConversion) {
        source = sequence;
        result = sourceIllegal;
        break;
      }
    } else if (c >= kLowFirst && c <= kLowLast && flags == strictConversion) {
      source = sequence;
      result = sourceIllegal;
      break;
    }
    result = PutUTF8(c, &target, targetEnd);
    // On a full target the source is rewound to the start of the sequence, covering both halves of
    // a pair.
    if (result != conversionOK) { source = sequence; break; }
  }
  *sourceStart = source;
  *targetStart = target;
  return result;
}

ConversionResult ConvertUTF32toUTF8(const UTF32** sourceStart, const UTF32* sourceEnd,
                                    UTF8** targetStart, UTF8* targetEnd, ConversionFlags flags) {
  const UTF32* source = *sourceStart;
  UTF8* target = *targetStart;
  ConversionResult result = conversionOK;
  while (source < sourceEnd) {
    UTF32 c = *source;
    if (flags == strictConversion && IsSurrogate(c)) { result = sourceIllegal; break; }
    const bool outOfRange = c > kMaxLegal;
    // The replacement is written and conversion goes on, but the result stays sourceIllegal unless
    // a later full target turns it into targetExhausted.
    if (outOfRange) c = kReplacement;
    const ConversionResult put = PutUTF8(c, &target, targetEnd);
    if (put != conversionOK) { result = put; break; }
    ++source;
    if (outOfRange) result = sourceIllegal;
  }
  *sourceStart = source;
  *targetStart = target;
  return result;
}
