// A small place list built in memory for tests: places given as UTF-8
// paths ("海南省/三亚市/吉阳区"), an empty part for a grouping no address
// prints ("北京市//东城区").
#pragma once

#include <map>
#include <string>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/postprocess/place_list.h"

namespace mirrit::testing {

// Keeps the paths as a tree and flattens it level by level into the writer's input. Bytes and List
// then run the real writer and parser on it, so a test's list has been through the file format.
class PlaceListBuilder {
 public:
  PlaceListBuilder& Add(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t slash; (slash = path.find('/', from)) != std::string::npos; from = slash + 1)
      parts.push_back(path.substr(from, slash - from));
    parts.push_back(path.substr(from));
    Node* at = &root_;
    for (const std::string& part : parts) {
      // A part seen before under the same parent is reused: the two 北京市 paths share the province,
      // the empty grouping and 东城区, and divide only at the street.
      auto found = at->index.find(part);
      if (found == at->index.end()) {
        found = at->index.emplace(part, at->children.size()).first;
        at->children.push_back(Node{part, {}, {}});
      }
      // Taken after the push_back, which may move the children; `at` itself lies in its parent's
      // vector, which this step leaves alone.
      at = &at->children[found->second];
    }
    return *this;
  }

  // The input of WritePlaceList; every path must reach the village level.
  idcard::PlaceListInput Input() const {
    idcard::PlaceListInput in;
    std::vector<const Node*> level = {&root_};
    for (int v = 0; v < idcard::kPlaceLevels; ++v) {
      std::vector<const Node*> next;
      for (const Node* parent : level) {
        // Child counts of a level are written while the next one is gathered, in the order of that
        // level's names. The root's count is left out: in.count[0] holds it.
        if (v > 0) in.children.push_back(static_cast<std::uint16_t>(parent->children.size()));
        for (const Node& child : parent->children) next.push_back(&child);
      }
      for (const Node* n : next) {
        in.names.push_back(korvan::text::Gbk(n->name));
        in.unprinted.push_back(n->name.empty());
      }
      in.count[v] = static_cast<std::uint32_t>(next.size());
      level = next;
    }
    // Villages have no next level to write their counts, so zeros bring children up to one entry
    // per name.
    for (std::uint32_t i = 0; i < in.count[idcard::kPlaceLevels - 1]; ++i) in.children.push_back(0);
    return in;
  }
  std::vector<std::uint8_t> Bytes() const { return idcard::WritePlaceList(Input()); }
  idcard::PlaceList List() const {
    idcard::PlaceList list;
    list.Parse(Bytes());
    return list;
  }

 private:
  struct Node {
    std::string name;
    std::vector<Node> children;
    // Part name to position in children; a position stays valid when that vector grows, a pointer
    // might not.
    std::map<std::string, std::size_t> index;
  };
  Node root_;
};

// Places of the tests: real names, a few villages each.
inline PlaceListBuilder SamplePlaces() {
  PlaceListBuilder b;
  b.Add("北京市//东城区/东华门街道/多福巷社区")
      .Add("北京市//东城区/景山街道/吉祥社区")
      .Add("海南省/三亚市/吉阳区/河东街道/红郊社区")
      .Add("海南省/三亚市/吉阳区/田独镇/王桥村")
      .Add("海南省/三亚市/天涯区/天涯镇/文门村")
      .Add("黑龙江省/大庆市/萨尔图区/萨尔图街道/红旗社区")
      .Add("黑龙江省/大庆市/萨尔图区/会战街道/三环社区")
      .Add("新疆维吾尔自治区/喀什地区/喀什市/学府街道/英巴格社区")
      .Add("新疆维吾尔自治区/喀什地区/疏附县/托克扎克镇/托克扎克村")
      .Add("河南省//济源市/沁园街道/苗店村")
      .Add("河南省/周口市/鹿邑县/真源街道/建华村")
      .Add("河南省/周口市/鹿邑县/王桥镇/王桥村")
      .Add("河南省/周口市/鹿邑县/建华街道/建华村");
  return b;
}

}  // namespace mirrit::testing
