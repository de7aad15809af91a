/*
 * Computes, writes and verifies the save-file checksum. AppendXmlChecksum stores the checksum of
 * the last root child of the checked name. IsXmlCorrupted recomputes it over that same last child
 * and compares it with the first Checksum Value.
 */
#include "src/Base/GameManager/XmlChecksum.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace Kestrum {

namespace {

const char kChecksum[] = "Checksum";
const char kValue[] = "Value";

}  // namespace

uint32_t ComputeTextChecksum(const std::string& text) {
  uint32_t h = 0;
  for (const char c : text) {
    // Sign extension makes a byte such as 0xE9 count as 0xFFFFFFE9. For the text "A", h becomes
    // 0x41 + 0x9E3779B9 = 0x9E3779FA.
    const uint32_t b = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(c)));
    h ^= b + 0x9E3779B9u + (h << 6) + (h >> 2);
  }
  return h;
}

uint32_t ComputeXmlChecksum(const XMLDocument::XMLElement* element) {
  return element == nullptr ? MISSING_XML_CHECKSUM : ComputeTextChecksum(element->GetString(""));
}

std::string ChecksumToText(uint32_t checksum) { return std::to_string(static_cast<int32_t>(checksum)); }

uint32_t ChecksumFromText(const std::string& text) {
  // Parsed wide, so that a number outside 32 bits does not wrap into a value.
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // Text with no digits also reads as 0, and characters after the number are ignored; "-1" reads
  // back as MISSING_XML_CHECKSUM.
  if (errno != 0 || value < INT32_MIN || value > INT32_MAX) return 0;
  return static_cast<uint32_t>(static_cast<int32_t>(value));
}

const XMLDocument::XMLElement* FindLastRootChild(const XMLDocument& document, const std::string& name) {
  const XMLDocument::XMLElement* found = nullptr;
  for (const auto& child : document.GetRootElement()->GetElements()) {
    // The last match wins, so a later duplicate of the checked child is the one checksummed.
    if (child->GetName() == name) found = child.get();
  }
  return found;
}

void AppendXmlChecksum(XMLDocument& document, const std::string& checkedName) {
  auto checksum = std::make_shared<XMLDocument::XMLElement>(kChecksum);
  checksum->AddAttribute(kValue, ChecksumToText(ComputeXmlChecksum(FindLastRootChild(document, checkedName))));
  document.GetRootElement()->AddElement(checksum);
}

bool IsXmlCorrupted(const XMLDocument& document, const std::string& checkedName) {
  const int error = document.GetErrorId();
  // A file that cannot be opened is not counted as damaged here.
  if (error != 0 && error != XMLDocument::ERROR_OPENING_FILE) return true;
  uint32_t expected = MISSING_XML_CHECKSUM;
  for (const auto& child : document.GetRootElement()->GetElements()) {
    if (child->GetName() != kChecksum) continue;
    if (const XMLDocument::XMLAttribute* value = child->GetAttribute(kValue)) {
      expected = ChecksumFromText(value->GetValue());
      break;
    }
  }
  const XMLDocument::XMLElement* tested = FindLastRootChild(document, checkedName);
  // With neither a Checksum child nor the checked child, both sides are MISSING_XML_CHECKSUM and
  // the document passes.
  if (ComputeXmlChecksum(tested) == expected) return false;
  // A file written before '<' and control characters in values were escaped
  // was checksummed over the form that left them as they were.
  return tested == nullptr ||
         ComputeTextChecksum(tested->GetString("", XMLDocument::EscapingOf::Former)) != expected;
}

}  // namespace Kestrum
