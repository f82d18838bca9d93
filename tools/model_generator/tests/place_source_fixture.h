// A small copy of the administrative divisions' CSV files, in the package's
// own columns, for tests that make a place list without the installed one.
#pragma once

#include <fstream>
#include <string>

#include "recognition/shared/file_bytes.h"

namespace mirrit::modelgen {

inline void WriteSmallPlaceSource(const std::string& folder) {
  const auto write = [&folder](const char* name, const char* text) {
    std::ofstream(shared::JoinPath(folder, name)) << text;
  };
  write("provinces.csv", "code,name\n11,\"北京市\"\n46,\"海南省\"\n");
  write("cities.csv", "code,name,provinceCode\n1101,\"市辖区\",11\n4602,\"三亚市\",46\n");
  write("areas.csv", "code,name,cityCode,provinceCode\n110101,\"东城区\",1101,11\n460203,\"吉阳区\",4602,46\n");
  write("streets.csv",
        "code,name,areaCode,provinceCode,cityCode\n110101001,\"东华门街道\",110101,11,1101\n"
        "460203001,\"河东街道\",460203,46,4602\n460203100,\"田独镇\",460203,46,4602\n");
  write("villages.csv",
        "code,name,streetCode,provinceCode,cityCode,areaCode\n"
        "110101001001,\"多福巷社区居委会\",110101001,11,1101,110101\n"
        "460203001001,\"红郊社区居民委员会\",460203001,46,4602,460203\n"
        "460203100201,\"王桥村委会\",460203100,46,4602,460203\n"
        "460203100202,\"南田村民委员会\",460203100,46,4602,460203\n");
}

}  // namespace mirrit::modelgen
