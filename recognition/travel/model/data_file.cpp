/*
 * Opens a file of the data folder and reads it in bounded pieces, each read going on where the
 * last one stopped.
 */
#include "recognition/travel/model/data_file.h"

namespace mirrit::travel {

std::string DataFilePath(const char* folder, const char* name) {
  std::string path = folder != nullptr ? folder : "";
  path += '/';
  path += name;
  return path;
}

DataFile::DataFile(const char* folder, const char* name)
    : file_(korvan::file::FileHandle::Open(DataFilePath(folder, name), "rb")) {}

bool DataFile::ReadExact(void* out, std::size_t size) {
  if (!file_) return false;
  return std::fread(out, 1, size, file_.get()) == size;
}

bool DataFile::ReadAllWithin(void* out, std::size_t room, std::size_t* read) {
  *read = 0;
  if (!file_) return false;
  const std::size_t got = std::fread(out, 1, room, file_.get());
  if (std::ferror(file_.get())) return false;
  *read = got;
  if (got < room) return true;
  // A full buffer may be an exact fit or the start of a longer file; only trying for another byte
  // tells them apart.
  return std::fgetc(file_.get()) == EOF;  // one byte more means too long
}

}  // namespace mirrit::travel
