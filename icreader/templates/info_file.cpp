/*
 * Finds info.inf in the first folder that has it, keeps it open and reads it through a
 * size-limited loop that ReadWholeFile shares.
 */
#include "icreader/templates/info_file.h"

#include <cstdlib>

#include "common/host/host_folder.h"

namespace ostrel {

namespace {
// Its address tells ModuleFolderOf which module to locate.
void Anchor() {}

constexpr const char* kInfoFileName = "info.inf";
constexpr const char* kSystemDataFolder = "/usr/share/ostrel/datfiles";

std::optional<std::string> ReadAll(std::FILE* file, std::size_t max_size) {
  if (std::fseek(file, 0, SEEK_SET) != 0) return std::nullopt;
  std::string text;
  char chunk[4096];
  for (;;) {
    std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
    text.append(chunk, got);
    // Tested after each chunk, so an oversized file is given up at most one chunk past the limit.
    if (text.size() > max_size) return std::nullopt;
    // A short read means either end of file or an error; ferror() below tells them apart.
    if (got < sizeof chunk) break;
  }
  if (std::ferror(file)) return std::nullopt;
  return text;
}
}  // namespace

std::filesystem::path DataFolder() {
  const char* setting = std::getenv("OSTREL_DATFILES");
  if (setting != nullptr && *setting != '\0') return setting;
  std::filesystem::path folder = korvan::host::ModuleFolderOf(reinterpret_cast<const void*>(&Anchor));
  if (folder.empty()) return {};
  return folder / "datfiles";
}

std::filesystem::path SystemDataFolder() { return kSystemDataFolder; }

bool InfoFile::Open() {
  file_.reset();
  for (const std::filesystem::path& folder : {DataFolder(), SystemDataFolder()}) {
    // An empty folder would turn the path into plain "info.inf", which opens from the working
    // directory.
    if (folder.empty()) continue;
    file_ = korvan::file::FileHandle::Open(folder / kInfoFileName, "rb");
    if (file_) return true;
  }
  return false;
}

void InfoFile::Close() { file_.reset(); }

std::optional<std::string> InfoFile::Contents() const {
  if (!file_) return std::nullopt;
  return ReadAll(file_.get(), kMaxInfoFileSize);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t max_size) {
  korvan::file::FileHandle file = korvan::file::FileHandle::Open(path, "rb");
  if (!file) return std::nullopt;
  return ReadAll(file.get(), max_size);
}

}  // namespace ostrel
