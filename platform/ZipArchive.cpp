/*
 * Reads zip archives through minizip, either from a file path or from a private copy of bytes
 * served by in-memory callbacks. Locate and EntryNames move minizip's current-entry cursor, and
 * ReadCurrent reads whichever entry that cursor rests on, so Locate must succeed just before it.
 * ReadCurrent takes the entry's raw stored bytes, undoes the traditional encryption with ZipCrypto
 * and inflates them with zlib itself. It accepts the result only when its size and CRC match the
 * entry's.
 */
#include "platform/ZipArchive.h"

#include <unzip.h>
#include <zlib.h>

#include <cstring>

#include "platform/ZipCrypto.h"

namespace {

// Size of the stack buffers in Inflate and ReadCurrent.
const size_t kChunk = 64 * 1024;

// Entry flags of the zip format.
const unsigned long kEncrypted = 0x1;
const unsigned long kDataDescriptor = 0x8;
// Strong encryption is not supported, and such entries are refused.
const unsigned long kStrongEncryption = 0x40;

unzFile Handle(void* handle) { return static_cast<unzFile>(handle); }

// Raw deflate: negative window bits tell zlib there is no zlib header, as zip stores the stream
// bare. Output is collected chunk by chunk, and only a reached stream end counts as success.
bool Inflate(const uint8_t* data, size_t size, uint64_t expected, std::vector<uint8_t>& out) {
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
  stream.next_in = const_cast<Bytef*>(data);
  stream.avail_in = static_cast<uInt>(size);
  uint8_t buffer[kChunk];
  int result = Z_OK;
  while (result == Z_OK) {
    stream.next_out = buffer;
    stream.avail_out = sizeof buffer;
    result = inflate(&stream, Z_NO_FLUSH);
    if (result != Z_OK && result != Z_STREAM_END) break;
    const size_t produced = sizeof buffer - stream.avail_out;
    // More than the entry says it holds: damaged, stop before memory runs out.
    if (out.size() + produced > expected) {
      result = Z_DATA_ERROR;
      break;
    }
    out.insert(out.end(), buffer, buffer + produced);
    // Z_OK with no output and no input left means the stream was cut short. Setting an error here
    // ends the loop instead of letting it spin.
    if (result == Z_OK && produced == 0 && stream.avail_in == 0) result = Z_BUF_ERROR;
  }
  inflateEnd(&stream);
  return result == Z_STREAM_END;
}

}  // namespace

// An archive kept in memory, read through minizip's file functions.
struct ZipArchive::Memory {
  // A private copy, so the caller's buffer need not outlive the archive.
  std::vector<uint8_t> bytes;
  size_t position = 0;

  // The opaque pointer is the Memory object, which minizip then passes as the stream to every
  // other callback. The name argument is ignored.
  static voidpf ZCALLBACK Open(voidpf opaque, const void*, int) { return opaque; }
  static uLong ZCALLBACK Read(voidpf, voidpf stream, void* buffer, uLong size) {
    auto* self = static_cast<Memory*>(stream);
    const size_t left = self->bytes.size() - self->position;
    // Clamped to what is left, so a read at the end returns 0.
    const size_t n = size < left ? size : left;
    if (n) std::memcpy(buffer, self->bytes.data() + self->position, n);
    self->position += n;
    return static_cast<uLong>(n);
  }
  // Writing is refused, since the archive is only read.
  static uLong ZCALLBACK Write(voidpf, voidpf, const void*, uLong) { return 0; }
  static ZPOS64_T ZCALLBACK Tell(voidpf, voidpf stream) { return static_cast<Memory*>(stream)->position; }
  static long ZCALLBACK Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* self = static_cast<Memory*>(stream);
    ZPOS64_T base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = self->position;
    else if (origin == ZLIB_FILEFUNC_SEEK_END) base = self->bytes.size();
    else if (origin != ZLIB_FILEFUNC_SEEK_SET) return -1;
    // Written so that the sum cannot overflow. With 100 bytes, position 90 and a SEEK_CUR offset
    // of 20, 90 > 100 - 20, so the seek fails and the position is unchanged.
    if (offset > self->bytes.size() || base > self->bytes.size() - offset) return -1;
    self->position = static_cast<size_t>(base + offset);
    return 0;
  }
  static int ZCALLBACK Close(voidpf, voidpf) { return 0; }
  static int ZCALLBACK Error(voidpf, voidpf) { return 0; }
};

ZipArchive::ZipArchive(void* handle, std::unique_ptr<Memory> memory)
    : mHandle(handle), mMemory(std::move(memory)) {}

// mMemory is destroyed after this body, so the callbacks still have their bytes while unzClose
// runs.
ZipArchive::~ZipArchive() { unzClose(Handle(mHandle)); }

std::unique_ptr<ZipArchive> ZipArchive::OpenFile(const std::string& nativePath) {
  unzFile handle = unzOpen64(nativePath.c_str());
  if (!handle) return nullptr;
  return std::unique_ptr<ZipArchive>(new ZipArchive(handle, nullptr));
}

// If minizip cannot open the bytes, the unique_ptr frees the copy on return.
std::unique_ptr<ZipArchive> ZipArchive::OpenMemory(const uint8_t* data, size_t size) {
  auto memory = std::make_unique<Memory>();
  memory->bytes.assign(data, data + size);
  zlib_filefunc64_def functions{};
  functions.zopen64_file = &Memory::Open;
  functions.zread_file = &Memory::Read;
  functions.zwrite_file = &Memory::Write;
  functions.ztell64_file = &Memory::Tell;
  functions.zseek64_file = &Memory::Seek;
  functions.zclose_file = &Memory::Close;
  functions.zerror_file = &Memory::Error;
  functions.opaque = memory.get();
  unzFile handle = unzOpen2_64("memory", &functions);
  if (!handle) return nullptr;
  return std::unique_ptr<ZipArchive>(new ZipArchive(handle, std::move(memory)));
}

// Two queries: the first learns the name length, and the second fills a buffer of exactly that
// size.
bool ZipArchive::CurrentName(std::string& name) {
  unz_file_info64 info;
  if (unzGetCurrentFileInfo64(Handle(mHandle), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
    return false;
  }
  name.assign(info.size_filename, '\0');
  if (info.size_filename == 0) return true;
  return unzGetCurrentFileInfo64(Handle(mHandle), &info, &name[0], info.size_filename, nullptr, 0,
                                 nullptr, 0) == UNZ_OK;
}

std::vector<std::string> ZipArchive::EntryNames() {
  std::vector<std::string> names;
  std::string name;
  // Entries whose name cannot be read are left out. Afterwards the cursor is past the last entry,
  // so Locate is needed before ReadCurrent.
  for (int r = unzGoToFirstFile(Handle(mHandle)); r == UNZ_OK; r = unzGoToNextFile(Handle(mHandle))) {
    if (CurrentName(name)) names.push_back(name);
  }
  return names;
}

bool ZipArchive::Locate(const std::string& upperName) {
  std::string name;
  for (int r = unzGoToFirstFile(Handle(mHandle)); r == UNZ_OK; r = unzGoToNextFile(Handle(mHandle))) {
    if (!CurrentName(name)) continue;
    // Only ASCII letters are upper-cased. Other bytes, including UTF-8 sequences, are compared
    // unchanged.
    for (char& c : name) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    // Returns on the first match, leaving that entry current.
    if (name == upperName) return true;
  }
  return false;
}

bool ZipArchive::ReadCurrent(const std::string& password, std::vector<uint8_t>& out) {
  out.clear();
  unz_file_info64 info;
  if (unzGetCurrentFileInfo64(Handle(mHandle), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
    return false;
  }
  // Only stored (method 0) and deflated entries without strong encryption are handled.
  if ((info.flag & kStrongEncryption) ||
      (info.compression_method != 0 && info.compression_method != Z_DEFLATED)) {
    return false;
  }

  // The raw bytes as stored; decryption and inflation are done here.
  int method = 0, level = 0;
  // The final 1 asks minizip for the raw bytes, with no password, so minizip neither decrypts nor
  // inflates them.
  if (unzOpenCurrentFile2(Handle(mHandle), &method, &level, 1) != UNZ_OK) return false;
  std::vector<uint8_t> raw;
  uint8_t buffer[kChunk];
  int n;
  while ((n = unzReadCurrentFile(Handle(mHandle), buffer, sizeof buffer)) > 0) {
    raw.insert(raw.end(), buffer, buffer + n);
  }
  unzCloseCurrentFile(Handle(mHandle));
  // A negative count from the last read is an error; 0 is the normal end.
  if (n < 0) return false;

  size_t offset = 0;
  if (info.flag & kEncrypted) {
    // The encryption header comes first and must be present in full.
    if (raw.size() < ZipCrypto::kHeaderSize) return false;
    ZipCrypto crypto(password);
    crypto.Decrypt(raw.data(), raw.size());
    // With a data descriptor the CRC was not known when the header was written, so bits 8 to 15 of
    // dosDate are the check byte. Otherwise the top byte of the CRC is.
    const uint8_t check = (info.flag & kDataDescriptor) ? static_cast<uint8_t>(info.dosDate >> 8)
                                                        : static_cast<uint8_t>(info.crc >> 24);
    // A one-byte check lets about one wrong password in 256 through; the size and CRC checks below
    // catch those.
    if (raw[ZipCrypto::kHeaderSize - 1] != check) return false;
    offset = ZipCrypto::kHeaderSize;
  }

  if (info.compression_method == 0) {
    // Stored data must be exactly the stated size once the header is skipped.
    if (raw.size() - offset != info.uncompressed_size) return false;
    out.assign(raw.begin() + static_cast<long>(offset), raw.end());
  } else if (!Inflate(raw.data() + offset, raw.size() - offset, info.uncompressed_size, out)) {
    out.clear();
    return false;
  }
  // Covers both methods: the CRC is computed over the plain output.
  if (out.size() != info.uncompressed_size ||
      crc32_z(0L, out.data(), out.size()) != info.crc) {
    out.clear();
    return false;
  }
  return true;
}
