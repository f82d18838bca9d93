// The engine's place list loaded from a test's own places for the life of
// the object, and emptied again after: the rules that read the loaded list
// see only the places the test gives.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "recognition/idcard/postprocess/place_list.h"
#include "recognition/idcard/postprocess/tests/place_list_fixture.h"
#include "recognition/shared/file_bytes.h"

namespace mirrit::testing {

class LoadedPlaces {
 public:
  explicit LoadedPlaces(const PlaceListBuilder& places)
      : folder_(::testing::TempDir() + "/loaded_places_" + std::to_string(::getpid())) {
    std::filesystem::create_directories(folder_);
    const std::string path = shared::JoinPath(folder_, idcard::kPlaceListFileName);
    loaded_ = shared::WriteFileBytes(path, places.Bytes()) && idcard::LoadPlaceList(folder_.c_str()) == 0;
  }
  ~LoadedPlaces() {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    idcard::LoadPlaceList(folder_.c_str());  // none there: the list is emptied
    std::filesystem::remove_all(folder_);
  }
  LoadedPlaces(const LoadedPlaces&) = delete;
  LoadedPlaces& operator=(const LoadedPlaces&) = delete;

  bool loaded() const { return loaded_; }

 private:
  std::string folder_;
  bool loaded_ = false;
};

}  // namespace mirrit::testing
