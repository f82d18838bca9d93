/*
 * Builds the object browser's nodes from the answers to the dialect's statement templates.
 * LoadDatabases makes the top nodes, and GroupsOf gives object nodes their group nodes, each
 * holding a GroupInfo with what is needed to load it later. LoadGroup takes that GroupInfo back,
 * switches the session to its database and picks a loader by owner, which then picks the statement
 * by kind. Rows become leaves or object nodes with groups of their own, so the tree deepens one
 * expansion at a time. A failed statement surfaces as BrowserError and no partial list is
 * returned.
 */
#include "sqltool/core/browser/object_tree.h"

#include <cstring>

#include "sqltool/core/browser/object_texts.h"
#include "sqltool/core/session/server_query.h"
#include "sqltool/core/session/sql_quoting.h"

namespace lunvar {
namespace {

// The kind is copied into GroupInfo and later switched on by the owner's loader, so the numbers
// here and the case labels there must change together.
struct GroupSpec {
  const char* text;
  int kind;
};

constexpr GroupSpec kDatabaseGroups[] = {{"用户表", 1},   {"系统表", 2}, {"视图", 3},
                                         {"存储过程", 4}, {"函数", 5},   {"用户定义的数据类型", 6}};
constexpr GroupSpec kTableGroups[] = {{"列", 1}, {"索引", 2}, {"约束", 3}, {"相关性", 4}, {"触发器", 5}};
// Views have no constraints group, so the numbers shift against tables: dependencies are 3 here
// and 4 there. A kind means nothing without its owner.
constexpr GroupSpec kViewGroups[] = {{"列", 1}, {"索引", 2}, {"相关性", 3}, {"触发器", 4}};
constexpr GroupSpec kRoutineGroups[] = {{"参数", 1}, {"相关性", 2}};

std::string ErrorText(const CallOutcome& outcome) {
  std::string text;
  for (const ServerRecord& record : outcome.records) {
    if (record.text.empty()) continue;
    if (!text.empty()) text += "\r\n";
    text += record.text;
  }
  // A failure whose records carry no text still needs something to show.
  return text.empty() ? std::string("语句执行失败。") : text;
}

// The check sits here so that loaders can use the texts without testing for them; a dialect that
// has none ends in a BrowserError.
const BrowserTexts& Texts(ServerSession& session) {
  const auto& texts = session.dialect().browser;
  if (!texts) throw BrowserError("此服务器不支持对象浏览器：对象浏览器只能浏览SQL Server。");
  return *texts;
}

// Callers get only successful answers, since a failed one is thrown with the server's text. An
// empty list from a loader therefore does not hide a failed statement.
QueryAnswer Query(ServerSession& session, std::string_view pattern, const TemplateValues& values) {
  QueryAnswer answer = OpenQuery(session, FillTemplate(pattern, values));
  if (!answer.ok()) throw BrowserError(ErrorText(answer.outcome));
  return answer;
}

void UseDatabase(ServerSession& session, const std::string& database) {
  const auto& use = session.dialect().use_database;
  // A dialect without such a statement is no error; the group's statements then run in whatever
  // database the session is in.
  if (!use) return;
  // The switch is not undone after loading, so the session stays in the expanded group's database.
  CallOutcome outcome =
      session.ExecuteNoRecords(FillTemplate(*use, TemplateValues{.db = database, .owner = {}, .name = {}, .id = 0}));
  if (outcome.status != CallStatus::kOk) throw BrowserError(ErrorText(outcome));
}

// Reads columns by name so that the order of a server's answer does not
// matter.
struct Columns {
  // Only a reference, so the answer must outlive this reader.
  const QueryAnswer& answer;
  std::string Text(std::size_t row, const char* name) const {
    int c = answer.ColumnIndex(name);
    return c < 0 ? std::string() : answer.Text(row, c);
  }
  long long Number(std::size_t row, const char* name) const {
    int c = answer.ColumnIndex(name);
    // A missing column reads as 0 instead of failing; without "isnullable", for example, a column
    // would be shown as Not Null.
    return c < 0 ? 0 : answer.Number(row, c);
  }
  std::string OwnerName(std::size_t row) const { return Text(row, "owner") + "." + Text(row, "name"); }
};

// The node keeps the default kind kLeaf and has no group or children; callers making object nodes
// set those afterwards.
BrowserNode Leaf(std::string text, int image) {
  BrowserNode node;
  node.text = std::move(text);
  node.image = node.selected_image = image;
  return node;
}

// Owner-and-name rows (tables, views, procedures, functions, constraints,
// triggers, dependencies) become nodes; object kinds get their groups.
std::vector<BrowserNode> OwnedObjects(const QueryAnswer& answer, int image, ObjectKind kind,
                                      std::optional<GroupOwner> groups, const std::string& database) {
  Columns columns{answer};
  std::vector<BrowserNode> nodes;
  for (std::size_t r = 0; r < answer.rows.row_count(); ++r) {
    BrowserNode node = Leaf(columns.OwnerName(r), image);
    node.kind = kind;
    // Without an owner type the nodes stay childless, as for constraints and triggers. Owner and
    // name are read again as separate columns because the joined "owner.name" cannot be split
    // reliably when a name contains a dot.
    if (groups) {
      node.children =
          GroupsOf(*groups, database, columns.Number(r, "id"), columns.Text(r, "owner"), columns.Text(r, "name"));
    }
    nodes.push_back(std::move(node));
  }
  return nodes;
}

std::vector<BrowserNode> Names(const QueryAnswer& answer, int image) {
  Columns columns{answer};
  std::vector<BrowserNode> nodes;
  for (std::size_t r = 0; r < answer.rows.row_count(); ++r) nodes.push_back(Leaf(columns.Text(r, "name"), image));
  return nodes;
}

// Fills all the template values for any group; for a database group the id is 0 and owner and name
// are empty.
TemplateValues ValuesOf(const GroupInfo& g) {
  return TemplateValues{.db = g.database, .owner = g.object_owner, .name = g.object_name, .id = g.object_id};
}

std::vector<BrowserNode> DatabaseGroup(ServerSession& session, const GroupInfo& g) {
  const BrowserTexts& t = Texts(session);
  const TemplateValues v = ValuesOf(g);
  switch (g.kind) {
    case 1:
      return OwnedObjects(Query(session, t.user_tables, v), kImageTable, ObjectKind::kTable, GroupOwner::kTable,
                          g.database);
    case 2:
      // System tables get the same image, kind and groups as user tables; only the statement
      // differs.
      return OwnedObjects(Query(session, t.system_tables, v), kImageTable, ObjectKind::kTable, GroupOwner::kTable,
                          g.database);
    case 3:
      return OwnedObjects(Query(session, t.views, v), kImageView, ObjectKind::kView, GroupOwner::kView, g.database);
    case 4:
      return OwnedObjects(Query(session, t.procedures, v), kImageProcedure, ObjectKind::kProcedure,
                          GroupOwner::kProcedure, g.database);
    case 5:
      return OwnedObjects(Query(session, t.functions, v), kImageFunction, ObjectKind::kFunction, GroupOwner::kFunction,
                          g.database);
    case 6: return Names(Query(session, t.user_types, v), kImageUserType);
    default: return {};
  }
}

// syscolumns keeps the length in bytes; an n-type holds two per character.
std::vector<BrowserNode> TableColumns(ServerSession& session, const GroupInfo& g) {
  QueryAnswer answer = Query(session, Texts(session).table_columns, ValuesOf(g));
  Columns c{answer};
  std::vector<BrowserNode> nodes;
  for (std::size_t r = 0; r < answer.rows.row_count(); ++r) {
    const std::string type = c.Text(r, "typename");
    long long length = c.Number(r, "length");
    // An nvarchar(50) column arrives as 100 bytes and is shown as 50; a varchar of 100 bytes stays
    // 100.
    if (type == "nchar" || type == "nvarchar") length /= 2;
    nodes.push_back(Leaf(FormatColumn(c.Text(r, "name"), type, c.Number(r, "prec"), c.Number(r, "scale"), length,
                                      c.Number(r, "isnullable") != 0),
                         kImageColumn));
  }
  return nodes;
}

std::vector<BrowserNode> ViewColumns(ServerSession& session, const GroupInfo& g) {
  QueryAnswer answer = Query(session, Texts(session).view_columns, ValuesOf(g));
  std::vector<BrowserNode> nodes;
  // The labels come from the description of the result's columns, not from its rows, so a view
  // that returns no rows still lists its columns.
  for (const ResultColumn& column : answer.columns) nodes.push_back(Leaf(FormatFieldColumn(column), kImageColumn));
  return nodes;
}

// Puts two answers into one list: first the objects from depending_objects, then those from
// dependencies. Only the image tells them apart, so an object found in both appears twice.
std::vector<BrowserNode> Dependencies(ServerSession& session, const GroupInfo& g) {
  const BrowserTexts& t = Texts(session);
  std::vector<BrowserNode> nodes = OwnedObjects(Query(session, t.depending_objects, ValuesOf(g)), kImageDependent,
                                                ObjectKind::kLeaf, std::nullopt, g.database);
  // The loop keeps the returned vector alive, so its nodes can be moved out instead of copied.
  for (BrowserNode& node : OwnedObjects(Query(session, t.dependencies, ValuesOf(g)), kImageDependency,
                                        ObjectKind::kLeaf, std::nullopt, g.database)) {
    nodes.push_back(std::move(node));
  }
  return nodes;
}

std::vector<BrowserNode> Parameters(ServerSession& session, const GroupInfo& g) {
  QueryAnswer answer = Query(session, Texts(session).parameters, ValuesOf(g));
  Columns c{answer};
  std::vector<BrowserNode> nodes;
  for (std::size_t r = 0; r < answer.rows.row_count(); ++r) {
    // COLUMN_TYPE carries the direction; if it is missing it reads as 0 and the label says 未知.
    nodes.push_back(Leaf(FormatParameter(c.Text(r, "COLUMN_NAME"), c.Text(r, "TYPE_NAME"), c.Number(r, "COLUMN_TYPE")),
                         kImageParameter));
  }
  return nodes;
}

// The case numbers follow kTableGroups; a kind not listed there gives an empty list, not an error.
std::vector<BrowserNode> TableGroup(ServerSession& session, const GroupInfo& g) {
  const BrowserTexts& t = Texts(session);
  switch (g.kind) {
    case 1: return TableColumns(session, g);
    case 2: return Names(Query(session, t.table_indexes, ValuesOf(g)), kImageIndex);
    case 3:
      return OwnedObjects(Query(session, t.constraints, ValuesOf(g)), kImageConstraint, ObjectKind::kLeaf, std::nullopt,
                          g.database);
    case 4: return Dependencies(session, g);
    case 5:
      return OwnedObjects(Query(session, t.triggers, ValuesOf(g)), kImageTrigger, ObjectKind::kLeaf, std::nullopt,
                          g.database);
    default: return {};
  }
}

// The case numbers follow kViewGroups, so 3 means dependencies here, not constraints. Triggers use
// the same statement as for tables, told apart by the object's values in the template.
std::vector<BrowserNode> ViewGroup(ServerSession& session, const GroupInfo& g) {
  const BrowserTexts& t = Texts(session);
  switch (g.kind) {
    case 1: return ViewColumns(session, g);
    case 2: return Names(Query(session, t.view_indexes, ValuesOf(g)), kImageIndex);
    case 3: return Dependencies(session, g);
    case 4:
      return OwnedObjects(Query(session, t.triggers, ValuesOf(g)), kImageTrigger, ObjectKind::kLeaf, std::nullopt,
                          g.database);
    default: return {};
  }
}

// Serves procedures and functions alike, as both get their groups from kRoutineGroups.
std::vector<BrowserNode> RoutineGroup(ServerSession& session, const GroupInfo& g) {
  switch (g.kind) {
    case 1: return Parameters(session, g);
    case 2: return Dependencies(session, g);
    default: return {};
  }
}

using GroupLoader = std::vector<BrowserNode> (*)(ServerSession&, const GroupInfo&);

// Ties an owner to the function that understands its kind numbers.
struct LoaderEntry {
  GroupOwner owner;
  GroupLoader load;
};

// A new GroupOwner needs an entry here as well as a case in GroupsOf; without the entry its groups
// expand to nothing.
constexpr LoaderEntry kLoaders[] = {
    {.owner = GroupOwner::kDatabase, .load = DatabaseGroup}, {.owner = GroupOwner::kTable, .load = TableGroup},
    {.owner = GroupOwner::kView, .load = ViewGroup},         {.owner = GroupOwner::kProcedure, .load = RoutineGroup},
    {.owner = GroupOwner::kFunction, .load = RoutineGroup},
};

// N is deduced from the array, so the tables can differ in length and grow without a count to
// maintain.
template <std::size_t N>
std::vector<BrowserNode> MakeGroups(const GroupSpec (&specs)[N], GroupOwner owner, const std::string& database,
                                    long long id, const std::string& object_owner, const std::string& name) {
  std::vector<BrowserNode> groups;
  for (const GroupSpec& spec : specs) {
    BrowserNode node;
    node.text = spec.text;
    node.image = kImageGroup;
    node.selected_image = kImageGroupSelected;
    // The group carries its object's identity itself because a node has no link to its parent;
    // LoadGroup works from this data alone. The children stay empty until then.
    node.group = GroupInfo{.owner = owner,
                           .kind = spec.kind,
                           .database = database,
                           .object_id = id,
                           .object_owner = object_owner,
                           .object_name = name};
    groups.push_back(std::move(node));
  }
  return groups;
}

}  // namespace

std::vector<BrowserNode> GroupsOf(GroupOwner owner, const std::string& database, long long object_id,
                                  const std::string& object_owner, const std::string& object_name) {
  switch (owner) {
    case GroupOwner::kDatabase:
      return MakeGroups(kDatabaseGroups, owner, database, object_id, object_owner, object_name);
    case GroupOwner::kTable: return MakeGroups(kTableGroups, owner, database, object_id, object_owner, object_name);
    case GroupOwner::kView: return MakeGroups(kViewGroups, owner, database, object_id, object_owner, object_name);
    case GroupOwner::kProcedure:
    case GroupOwner::kFunction:
      return MakeGroups(kRoutineGroups, owner, database, object_id, object_owner, object_name);
  }
  return {};
}

std::vector<BrowserNode> LoadDatabases(ServerSession& session) {
  // Runs without a switch of database and with default template values, as no database has been
  // chosen yet.
  QueryAnswer answer = Query(session, Texts(session).databases, TemplateValues{});
  Columns c{answer};
  std::vector<BrowserNode> nodes;
  for (std::size_t r = 0; r < answer.rows.row_count(); ++r) {
    BrowserNode node = Leaf(c.Text(r, "dbname"), kImageDatabase);
    node.kind = ObjectKind::kDatabase;
    // The node's text is the bare database name, so it doubles as the name the groups later switch
    // to. Id, owner and object name stay blank because these groups belong to no object inside the
    // database.
    node.children = GroupsOf(GroupOwner::kDatabase, node.text, 0, "", "");
    nodes.push_back(std::move(node));
  }
  return nodes;
}

std::vector<BrowserNode> LoadGroup(ServerSession& session, const GroupInfo& group) {
  // Must come before the loader, whose statements run in the session's current database; if the
  // switch fails, the exception keeps them from running in the wrong one.
  UseDatabase(session, group.database);
  for (const LoaderEntry& entry : kLoaders) {
    if (entry.owner == group.owner) return entry.load(session, group);
  }
  return {};
}

}  // namespace lunvar
