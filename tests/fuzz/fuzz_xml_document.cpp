// XML documents on any file: loading never fails badly and leaves the tree
// alone when it fails; a loaded document saves and loads back to the same
// text form, and any bytes as attribute values and texts survive a save
// (but NUL, which XML cannot hold, and texts of blanks, tabs and line ends
// only).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Kestrum/Core/XMLDocument.h"
#include "port/testing/Headless.h"

namespace {

using Kestrum::XMLDocument;

void Check(bool condition) {
  if (!condition) std::abort();
}

const std::string& Folder() {
  static const std::string folder = port::testing::MakeTempFolder("fuzz_xml_document");
  return folder;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  Check(file != nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// The parser keeps no text that is all white space. Vertical tabs and form
// feeds are not among it in the file: XML cannot hold them, and they are
// written as characters of their own.
bool Blank(const std::string& text) {
  return text.find_first_not_of(" \t\n\r") == std::string::npos;
}

std::string WithoutNul(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string in = Folder() + "in.xml";
  const std::string out = Folder() + "out.xml";
  WriteFile(in, bytes);

  XMLDocument document("Untouched");
  if (document.Load(in)) {
    Check(document.GetErrorId() == 0);
    const std::string text = document.GetRootElement()->GetString("");
    Check(document.Save(out));
    XMLDocument again("Other");
    Check(again.Load(out));
    Check(again.GetRootElement()->GetString("") == text);
  } else {
    Check(document.GetErrorId() != 0);
    Check(document.GetRootElement()->GetString("") == "<Untouched/>");
  }

  // The input as an attribute value and as element texts, alone and before
  // a child.
  const std::string value = WithoutNul(bytes);
  XMLDocument built("Built");
  auto plain = std::make_shared<XMLDocument::XMLElement>("Plain");
  plain->AddAttribute("Value", value);
  plain->SetText(value);
  auto mixed = std::make_shared<XMLDocument::XMLElement>("Mixed");
  mixed->SetText(value);
  mixed->AddElement(new XMLDocument::XMLElement("Child"));
  built.GetRootElement()->AddElement(plain);
  built.GetRootElement()->AddElement(mixed);
  Check(built.Save(out));
  XMLDocument read("Other");
  Check(read.Load(out));
  const auto& children = read.GetRootElement()->GetElements();
  Check(children.size() == 2);
  Check(children[0]->GetAttribute("Value") != nullptr && children[0]->GetAttribute("Value")->GetValue() == value);
  const std::string text = Blank(value) ? std::string() : value;
  Check(children[0]->GetText() == text);
  Check(children[1]->GetText() == text && children[1]->GetElements().size() == 1);
  return 0;
}
