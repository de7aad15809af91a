#pragma once
// The checksum that tells a damaged save file from a good one. It is taken
// over an element's text form (as GetString("") writes it, so indentation and
// line ends in the file do not matter) and stored in the "Value" attribute of
// a root child named Checksum, as a signed decimal number. It detects damage;
// it is no protection against a deliberate edit.
#include <cstdint>
#include <string>

#include "Kestrum/Core/XMLDocument.h"

namespace Kestrum {

// The value of a missing element, and of a document without a checksum.
constexpr uint32_t MISSING_XML_CHECKSUM = 0xFFFFFFFFu;

// Byte by byte, each byte taken as a signed 8-bit value:
// h ^= b + 0x9E3779B9 + (h << 6) + (h >> 2), in unsigned 32-bit arithmetic
// from h = 0. Fixed here rather than borrowed from a hash library, whose
// result would depend on the platform's word size and the library version.
uint32_t ComputeTextChecksum(const std::string& text);
// Of the element's text form; MISSING_XML_CHECKSUM for null.
uint32_t ComputeXmlChecksum(const XMLDocument::XMLElement* element);

// The attribute text: the 32 bits as a signed decimal ("-78555375").
std::string ChecksumToText(uint32_t checksum);
// Read back the way it was written; text that is no 32-bit number reads as 0.
uint32_t ChecksumFromText(const std::string& text);

// The last root child of that name, or null.
const XMLDocument::XMLElement* FindLastRootChild(const XMLDocument& document, const std::string& name);

// Appends <Checksum Value="..."/> to the root, over the named root child.
void AppendXmlChecksum(XMLDocument& document, const std::string& checkedName);

// Whether a loaded document fails its check: any load error other than a
// file that cannot be opened, or a checksum of the last root child of that
// name that differs from the Value of the first Checksum root child that has
// one (MISSING_XML_CHECKSUM when none has). A checksum taken over the text
// form with the former escaping (files written before '<' and control
// characters in values were escaped) passes too.
bool IsXmlCorrupted(const XMLDocument& document, const std::string& checkedName);

}  // namespace Kestrum
