/*
 * Builds the test inputs the platform tests read back: zip archives, whole files and checks on
 * HTML text. WriteZip sends plain entries through minizip's normal compressing path. Password
 * entries are instead compressed here by Deflate, encrypted byte by byte with ZipCrypto behind a
 * 12-byte header, and handed to minizip as raw data with their size and CRC given at close.
 * TagsNest and CountOf are plain scans of a string with no shared state.
 */
#include "PlatformFixtures.h"

#include <zip.h>
#include <zlib.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/ZipCrypto.h"

namespace platform_test {

namespace {

std::string Deflate(const std::string& data) {
  z_stream stream{};
  // A negative window size makes a raw deflate stream with no zlib header or trailer, which is the
  // form a zip entry stores.
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // deflateBound sizes the buffer so that the single Z_FINISH call below has room to finish the
  // whole stream at once.
  std::string out(deflateBound(&stream, data.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace

bool WriteZip(const std::string& path, const std::vector<ZipEntry>& entries) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zip) return false;
  bool ok = true;
  for (const ZipEntry& e : entries) {
    zip_fileinfo info{};
    const int method = e.deflate ? Z_DEFLATED : 0;
    // The CRC is always taken over the uncompressed content, for plain and encrypted entries
    // alike.
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(e.content.data()),
                            static_cast<uInt>(e.content.size()));
    if (e.password.empty()) {
      // Once any step fails, ok stays false and the later minizip calls for this and every
      // following entry are skipped, but the loop still runs and zipClose is still reached.
      ok = ok && zipOpenNewFileInZip(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                     method, Z_BEST_COMPRESSION) == ZIP_OK;
      ok = ok && zipWriteInFileInZip(zip, e.content.data(), static_cast<unsigned>(e.content.size())) == ZIP_OK;
      ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
      continue;
    }
    // Encrypted by hand and written raw, flagged as encrypted: the 12-byte
    // header ends with the CRC's high byte, the password check.
    std::string stored = e.deflate ? Deflate(e.content) : e.content;
    std::string header = "0123456789A";
    header += static_cast<char>(crc >> 24);
    std::string data = header + stored;
    ZipCrypto crypto(e.password);
    for (char& c : data) c = static_cast<char>(crypto.Encrypt(static_cast<uint8_t>(c)));
    // Raw mode (the 1 after the level) makes minizip write the bytes as given, and flag base 1
    // sets the encryption bit in the entry's flags.
    ok = ok && zipOpenNewFileInZip4(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                    Z_BEST_COMPRESSION, 1, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr,
                                    0, 0, 1) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK;
    // In raw mode minizip cannot work out the uncompressed size or CRC itself, so both are passed
    // here.
    ok = ok && zipCloseFileInZipRaw(zip, e.content.size(), crc) == ZIP_OK;
  }
  // The archive is closed even after a failed entry, and the result needs both the close and every
  // entry to succeed.
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

bool TagsNest(const std::string& html, std::string* why) {
  std::vector<std::string> open;
  // Each search resumes one past the previous '<', so a '<' inside a tag is read as the start of
  // another tag.
  for (size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
    const size_t end = html.find('>', at);
    if (end == std::string::npos) {
      if (why) *why = "unclosed '<' at " + std::to_string(at);
      return false;
    }
    const bool closing = html[at + 1] == '/';
    size_t p = at + (closing ? 2 : 1);
    std::string name;
    // The name is the run of letters and digits after '<' or '</', upper-cased, so "<b>" and
    // "</B>" match. A tag like "<br/>" is pushed as "BR" and never popped.
    while (p < end && std::isalnum(static_cast<unsigned char>(html[p]))) {
      name += static_cast<char>(std::toupper(static_cast<unsigned char>(html[p++])));
    }
    if (!closing) {
      open.push_back(name);
    } else if (open.empty() || open.back() != name) {
      if (why) *why = "</" + name + "> at " + std::to_string(at) + " closes " + (open.empty() ? "nothing" : open.back());
      return false;
    } else {
      open.pop_back();
    }
  }
  if (!open.empty() && why) *why = "<" + open.back() + "> never closed";
  return open.empty();
}

int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  // Matches do not overlap: counting "aa" in "aaaa" resumes after each match and gives 2.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

}  // namespace platform_test
