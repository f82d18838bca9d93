// The object browser's tree without widgets: its nodes, the groups each
// object node gets, and the loaders that fill a group on first expansion.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "sqltool/core/session/server_session.h"

namespace lunvar {

// Tree images, in the order of the image list.
enum TreeImage : int {
  kImageServer = 0,
  kImageDatabase = 1,
  kImageGroup = 2,
  kImageGroupSelected = 3,
  kImageTable = 4,
  kImageColumn = 5,
  kImageIndex = 6,
  kImageConstraint = 7,
  kImageDependent = 8,
  kImageDependency = 9,
  kImageTrigger = 10,
  kImageView = 11,
  kImageProcedure = 12,
  kImageParameter = 13,
  kImageFunction = 14,
  kImageUserType = 15,
};
inline constexpr int kTreeImageCount = 16;

// What an object node stands for. Database, table, procedure and function
// nodes are marked (they can be refreshed); views and leaves are not.
enum class ObjectKind { kDatabase, kTable, kView, kProcedure, kFunction, kLeaf };

// The object whose groups a group node belongs to.
enum class GroupOwner { kDatabase, kTable, kView, kProcedure, kFunction };

// A group node's data: what to load when it is first expanded.
struct GroupInfo {
  GroupOwner owner = GroupOwner::kDatabase;
  // Database groups: 1 user tables, 2 system tables, 3 views, 4 stored
  // procedures, 5 functions, 6 user-defined data types. Tables: 1 columns,
  // 2 indexes, 3 constraints, 4 dependencies, 5 triggers. Views: 1 columns,
  // 2 indexes, 3 dependencies, 4 triggers. Procedures and functions:
  // 1 parameters, 2 dependencies.
  int kind = 0;
  std::string database;
  long long object_id = 0;
  std::string object_owner;
  std::string object_name;
};

struct BrowserNode {
  std::string text;
  int image = kImageServer;
  int selected_image = kImageServer;
  ObjectKind kind = ObjectKind::kLeaf;
  // Set on group nodes.
  std::optional<GroupInfo> group;
  // The group nodes an object node is created with.
  std::vector<BrowserNode> children;
};

// A loader's statement failed; what() is the server's text.
class BrowserError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The group nodes of an object node of `owner`.
std::vector<BrowserNode> GroupsOf(GroupOwner owner, const std::string& database, long long object_id,
                                  const std::string& object_owner, const std::string& object_name);

// The databases of the server, each with its six groups. Throws BrowserError.
std::vector<BrowserNode> LoadDatabases(ServerSession& session);

// The children of a group node, in the order of the server's rows. Throws
// BrowserError; needs a dialect with browser texts.
std::vector<BrowserNode> LoadGroup(ServerSession& session, const GroupInfo& group);

}  // namespace lunvar
