#include "icreader/templates/info_file.h"

#include <cstdlib>

#include "common/host/host_folder.h"

namespace ostrel {

namespace {
void Anchor() {}

constexpr const char* kInfoFileName = "info.inf";
constexpr const char* kSystemDataFolder = "/usr/share/ostrel/datfiles";

std::unique_ptr<std::FILE, void (*)(std::FILE*)> OpenForReading(const std::filesystem::path& path) {
  return {std::fopen(path.c_str(), "rb"), [](std::FILE* file) {
            if (file != nullptr) std::fclose(file);
          }};
}

std::optional<std::string> ReadAll(std::FILE* file, std::size_t max_size) {
  if (std::fseek(file, 0, SEEK_SET) != 0) return std::nullopt;
  std::string text;
  char chunk[4096];
  for (;;) {
    std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
    text.append(chunk, got);
    if (text.size() > max_size) return std::nullopt;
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
    if (folder.empty()) continue;
    std::FILE* file = std::fopen((folder / kInfoFileName).c_str(), "rb");
    if (file != nullptr) {
      file_.reset(file);
      return true;
    }
  }
  return false;
}

void InfoFile::Close() { file_.reset(); }

std::optional<std::string> InfoFile::Contents() const {
  if (!file_) return std::nullopt;
  return ReadAll(file_.get(), kMaxInfoFileSize);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t max_size) {
  auto file = OpenForReading(path);
  if (!file) return std::nullopt;
  return ReadAll(file.get(), max_size);
}

}  // namespace ostrel
