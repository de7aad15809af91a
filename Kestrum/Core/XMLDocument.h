#pragma once
// A small XML tree for the save files: element names, attributes in their
// order, an element's text and its child elements. Comments, declarations
// and mixed content are not kept. Files are read through TinyXML and written
// in this class's own text form (four-space indentation), escaping what
// would end a value or start markup, and control characters. The tree holds
// code-page text; a file with anything beyond ASCII in it is written in
// UTF-8 with a declaration saying so, and read back into the code page. A
// UTF-8 file naming an element or attribute in characters the code page
// lacks does not load: the tree could not write that name back.
// Everything written reads back the same, except NUL characters, which XML
// cannot hold and are left out, and texts of blanks, tabs and line ends
// only, which the parser drops (the save files hold neither).
//
// Saving never leaves a half-written file: the text goes to a temporary file
// that then replaces the old one, and the old one, when it was readable, is
// kept beside it as BackupPath(path). Readers of a damaged save file fall
// back to that copy.
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace Kestrum {

class XMLDocument {
 public:
  // Which characters the text form escapes: those of the current form, or
  // the fewer that files written before it had escaped (only '&', '"', and a
  // carriage return in values; '&', '<' and white space in texts), so that
  // the checksums taken over such files can still be checked.
  enum class EscapingOf { Current, Former };

  class XMLAttribute {
   public:
    XMLAttribute(const std::string& name, const std::string& value) : mName(name), mValue(value) {}

    const std::string& GetName() const { return mName; }
    const std::string& GetValue() const { return mValue; }
    void SetValue(const std::string& value) { mValue = value; }

    // name="value", the value escaped.
    std::string GetString(EscapingOf form = EscapingOf::Current) const;

   private:
    std::string mName;
    std::string mValue;
  };

  class XMLElement {
   public:
    using Attributes = std::vector<std::shared_ptr<XMLAttribute>>;
    using Elements = std::vector<std::shared_ptr<XMLElement>>;

    explicit XMLElement(const std::string& name) : mName(name) {}

    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }
    const std::string& GetText() const { return mText; }
    void SetText(const std::string& text) { mText = text; }

    void AddElement(const std::shared_ptr<XMLElement>& element) { mChildren.push_back(element); }
    // Takes ownership.
    void AddElement(XMLElement* element) { mChildren.emplace_back(element); }

    void AddAttribute(const std::string& name, const std::string& value);
    void AddAttribute(const std::shared_ptr<XMLAttribute>& attribute) { mAttributes.push_back(attribute); }

    // Several attributes may share a name; look-ups find the first. Names
    // compare exactly.
    const Attributes& GetAttributes() const { return mAttributes; }
    XMLAttribute* GetAttribute(const std::string& name) const;
    std::shared_ptr<XMLAttribute> FindAttribute(const std::string& name) const;
    bool HasAttribute(const std::string& name) const { return GetAttribute(name) != nullptr; }

    const Elements& GetElements() const { return mChildren; }
    Elements& GetChildren() { return mChildren; }

    // The text form of this element and everything below it, each line
    // starting with `indent`; no line break after the closing tag.
    std::string GetString(const std::string& indent, EscapingOf form = EscapingOf::Current) const;

   private:
    // Writes the text form into one buffer: joining each child's own string
    // would copy a deeply nested document once for every level.
    void AppendString(std::string& out, const std::string& indent, EscapingOf form) const;

    std::string mName;
    std::string mText;
    Attributes mAttributes;
    Elements mChildren;
  };

  explicit XMLDocument(const std::string& rootName);
  virtual ~XMLDocument() = default;

  XMLElement* GetRootElement() const { return mRoot.get(); }
  const std::shared_ptr<XMLElement>& GetRoot() const { return mRoot; }

  // Reads the file; on success its first element becomes the root. On
  // failure the tree is unchanged and GetErrorId tells why.
  bool Load(const std::string& path);
  // TinyXML's error number of the last Load: 0 none, 2 the file cannot be
  // opened; TiXmlBase's other codes for a damaged file.
  int GetErrorId() const { return mErrorId; }

  // Writes the tree. A relative path is taken below the application folder
  // and missing folders are made. The file and its backup copy are on the
  // disk when Save returns. False (with an Error row in the game log and
  // errno telling why) when the file could not be written; the old file is
  // then untouched.
  bool Save(const std::string& path) const;

  // Where Save keeps the previous readable copy of a file.
  static std::string BackupPath(const std::string& path) { return path + ".bak"; }

  // TinyXML's number for a file that cannot be opened.
  static const int ERROR_OPENING_FILE;

 private:
  // Texts of a file read as UTF-8 are turned back into the code page. The
  // parser's error number for a name the code page cannot hold, or 0.
  static int ConvertElement(const TiXmlElement* from, XMLElement* to, bool fromUtf8);

  std::shared_ptr<XMLElement> mRoot;
  int mErrorId = 0;
};

}  // namespace Kestrum
