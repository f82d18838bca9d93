/*
 * Checks the way of a departure package from its file name over its bytes into the drop folder.
 * PackageFileName builds the name and PackageBytes the GBK document, which Outline parses back so
 * that tests compare content rather than raw bytes. DropFolder writes a hidden temporary, and
 * Place gives it its final name. The order is write, SyncContents, Place, SyncNames; temporaries
 * not placed by the time the DropFolder goes are removed.
 */
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/testing/temp_dir.h"
#include "common/text/gbk.h"
#include "guestbridge/core/drop_folder.h"
#include "guestbridge/core/package_name.h"
#include "guestbridge/core/police_package.h"

namespace tavik::testing {
namespace {

namespace fs = std::filesystem;
using korvan::db::Timestamp;

// All date fields and the milliseconds go into the file name as 20140416102030045, while the
// package gives the time only to the minute, 2014-04-16 10:20.
const Timestamp kDeparture{2014, 4, 16, 10, 20, 30, 45};

TEST(PackageFileName, PrefixStampRoomAndExtension) {
  struct Case {
    const char* prefix;
    const char* room;
    const char* expected;
  } cases[] = {
      {"/drop/", "301", "/drop/LGY20140416102030045-301.XML"},
      {"/drop/", "", "/drop/LGY20140416102030045-.XML"},
      {"", "301", "LGY20140416102030045-301.XML"},
      // A room number never names another folder.
      {"/drop/", "../../etc/x", "/drop/LGY20140416102030045-.._.._etc_x.XML"},
      {"/drop/", "..", "/drop/LGY20140416102030045-...XML"},
      {"/drop/", "a\\b", "/drop/LGY20140416102030045-a_b.XML"},
      {"/drop/", "3\n01", "/drop/LGY20140416102030045-3_01.XML"},
  };
  for (const Case& c : cases) {
    std::string name = PackageFileName(c.prefix, kDeparture, c.room);
    EXPECT_EQ(name, c.expected) << c.room;
    // The folder part must come from the prefix alone: slashes in "../../etc/x" become
    // underscores, so the dots that remain are plain characters of the file name.
    EXPECT_EQ(fs::path(name).parent_path(), fs::path(c.prefix).parent_path()) << c.room;
  }
}

TEST(PackageFileName, RoomIsWrittenInGbk) {
  EXPECT_EQ(PackageFileName("/d/", kDeparture, "贵宾1"),
            "/d/LGY20140416102030045-" + korvan::text::Gbk("贵宾1") + ".XML");
}

const PackageHead kHead{"3303020001", "1234567890123456789012"};

// The guest behind the expected outline; the other tests change single fields of it.
DepartedGuest Guest() {
  return DepartedGuest{.document_number = "330302199001011234",
                       .name = "张三",
                       .sex = "男",
                       .room = "301",
                       .native_place = "浙江温州",
                       .departure = kDeparture};
}

// Lets unique_ptr free the document with libxml2's own function on every way out of Outline.
struct DocDeleter {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

// Parses GBK package bytes; the (element, Name, text) of every leaf in
// document order, with the element path of containers.
std::vector<std::string> Outline(const std::string& bytes) {
  // NOBLANKS drops the line breaks between elements. Without it the first child of a container
  // could be white space, and the leaf test below would take the container for a leaf.
  std::unique_ptr<xmlDoc, DocDeleter> doc(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "package.xml",
                                                        nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS));
  // Bytes that do not parse give a single entry, so a comparison fails with a readable text and
  // not with a crash.
  if (!doc) return {"<unparsable>"};
  std::vector<std::string> out;
  // A lambda cannot name itself, so it is handed in as self for the recursion.
  auto walk = [&](auto&& self, xmlNode* node, const std::string& path) -> void {
    for (; node != nullptr; node = node->next) {
      if (node->type != XML_ELEMENT_NODE) continue;
      std::string name = reinterpret_cast<const char*>(node->name);
      // An element without children is a leaf too, so an empty room still appears, with nothing
      // after the equals sign.
      bool leaf = node->children == nullptr || node->children->type == XML_TEXT_NODE;
      if (!leaf) {
        out.push_back(path + name);
        self(self, node->children, path + name + "/");
        continue;
      }
      // Both calls return allocated copies that have to be given back with xmlFree, after the
      // string has taken their text. libxml2 delivers UTF-8 whatever the document's encoding, so
      // the outline can be compared with the literals here.
      xmlChar* label = xmlGetProp(node, reinterpret_cast<const xmlChar*>("Name"));
      xmlChar* content = xmlNodeGetContent(node);
      out.push_back(path + name + "[" + reinterpret_cast<const char*>(label) +
                    "]=" + reinterpret_cast<const char*>(content));
      xmlFree(label);
      xmlFree(content);
    }
  };
  walk(walk, xmlDocGetRootElement(doc.get()), "");
  return out;
}

TEST(PolicePackage, DeclarationOrderLabelsAndValues) {
  std::optional<std::string> bytes = PackageBytes(kHead, Guest());
  ASSERT_TRUE(bytes);
  // rfind with position 0 looks only at the very start, so nothing may stand before the
  // declaration.
  EXPECT_EQ(bytes->rfind("<?xml version=\"1.0\" encoding=\"GBK\"?>\n", 0), 0u) << *bytes;
  // The labels are stored in GBK, not UTF-8.
  EXPECT_NE(bytes->find("<lgyXM Name=\"" + korvan::text::Gbk("姓名") + "\">" + korvan::text::Gbk("张三") + "</lgyXM>"),
            std::string::npos);
  EXPECT_EQ(bytes->find("姓名"), std::string::npos);

  // Four containers and twelve leaves, 16 entries in all; the tests below use this count and the
  // positions 11 (name), 13 (room) and 14 (native place).
  std::vector<std::string> expected = {
      "Package",
      "Package/PackageHead",
      "Package/PackageHead/lgyLGDM[旅馆代码]=3303020001",
      "Package/PackageHead/lgyZKLSH[流水号]=1234567890123456789012",
      "Package/PackageHead/lgyLKSX[旅客属性]=NB",
      "Package/PackageHead/lgyYWLX[业务类型]=L",
      "Package/PackageHead/lgyJLS[记录数]=1",
      "Package/Data",
      "Package/Data/Record",
      "Package/Data/Record/lgyZJLX[证件类型]=11",
      "Package/Data/Record/lgySFZH[身份证号]=330302199001011234",
      "Package/Data/Record/lgyXM[姓名]=张三",
      "Package/Data/Record/lgyXB[性别]=男",
      "Package/Data/Record/lgyFH[房号]=301",
      "Package/Data/Record/lgyJG[籍贯]=浙江温州",
      "Package/Data/Record/lgyLDSJ[离店时间]=2014-04-16 10:20",
  };
  EXPECT_EQ(Outline(*bytes), expected);

  // One element per line.
  std::istringstream lines(*bytes);
  std::string line;
  int leaf_lines = 0;
  while (std::getline(lines, line)) {
    if (line.find("Name=") != std::string::npos) {
      ++leaf_lines;
      // The closing tag must stand on the same line as the Name attribute, so no leaf is spread
      // over two lines.
      EXPECT_NE(line.find("</"), std::string::npos) << line;
    }
  }
  EXPECT_EQ(leaf_lines, 12);
}

TEST(PolicePackage, GuestTextsAreEscapedCharacterData) {
  struct Case {
    const char* name;
  } cases[] = {{"Tom & Jerry"}, {"<b>"}, {"x</lgyXM><lgyXM Name=\"x\">y"}, {"\"quoted\" 'single'"}, {"]]>"}};
  for (const Case& c : cases) {
    DepartedGuest guest = Guest();
    guest.name = c.name;
    guest.room = c.name;
    std::optional<std::string> bytes = PackageBytes(kHead, guest);
    ASSERT_TRUE(bytes) << c.name;
    std::vector<std::string> outline = Outline(*bytes);
    // Still 16 entries: markup inside a name or a room has not become an element of its own, and
    // the parser gives back the text exactly as it was put in.
    ASSERT_EQ(outline.size(), 16u) << *bytes;
    EXPECT_EQ(outline[11], std::string("Package/Data/Record/lgyXM[姓名]=") + c.name);
    EXPECT_EQ(outline[13], std::string("Package/Data/Record/lgyFH[房号]=") + c.name);
  }
}

TEST(PolicePackage, EmptyRoomAndDamagedTexts) {
  DepartedGuest guest = Guest();
  guest.room = "";
  // The literal is split because in "\x01B" the B would be read as another hex digit.
  guest.name = std::string("A\x01") + "B";  // a control character XML cannot carry
  guest.native_place = "\xff\xfe";          // not UTF-8 at all
  std::optional<std::string> bytes = PackageBytes(kHead, guest);
  ASSERT_TRUE(bytes);
  std::vector<std::string> outline = Outline(*bytes);
  ASSERT_EQ(outline.size(), 16u) << *bytes;
  EXPECT_EQ(outline[11], "Package/Data/Record/lgyXM[姓名]=A?B");
  EXPECT_EQ(outline[13], "Package/Data/Record/lgyFH[房号]=");
  // One question mark for each of the two bytes that could not be decoded.
  EXPECT_EQ(outline[14], "Package/Data/Record/lgyJG[籍贯]=??");
}

// Gives each test an empty folder of its own and lets it look at the folder from outside, past
// DropFolder.
class DropFolderTest : public ::testing::Test {
 protected:
  // Lists hidden files as well, so a temporary left behind shows up. The names are sorted because
  // a directory is read in no fixed order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  ::korvan::testing::TempDir host_{"tavik-package"};
  // Initialised from host_ and therefore declared after it.
  const fs::path folder_ = host_.path();
};

// The police system collects "LGY….XML" names, in any letter case.
bool PoliceCollects(std::string name) {
  // toupper is undefined for negative values, which the bytes of a GBK name can be where char is
  // signed.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Either half alone counts as collected, so a temporary has to avoid both the prefix and the
  // extension.
  return name.starts_with("LGY") || name.ends_with(".XML");
}

TEST_F(DropFolderTest, APackageAppearsWholeUnderItsNameOnlyWhenPlaced) {
  const std::string name = "LGY20140416102030045-301.XML";
  DropFolder drop(folder_);
  ASSERT_TRUE(drop);
  std::optional<std::string> temporary = drop.WriteTemporary("<x/>");
  ASSERT_TRUE(temporary);
  EXPECT_TRUE(temporary->starts_with("."));
  EXPECT_FALSE(PoliceCollects(*temporary));
  EXPECT_EQ(Names(), std::vector<std::string>{*temporary});
  EXPECT_EQ(Read(folder_ / *temporary), "<x/>");
  // The contents are synced before the name is given and the folder after it; a power cut in
  // between then cannot leave the final name on an incomplete file.
  EXPECT_TRUE(drop.SyncContents());

  EXPECT_EQ(drop.Place(*temporary, name), PackageWrite::kWritten);
  EXPECT_TRUE(drop.SyncNames());
  EXPECT_EQ(Names(), std::vector<std::string>{name});
  EXPECT_EQ(Read(folder_ / name), "<x/>");
  struct stat info;
  ASSERT_EQ(stat((folder_ / name).c_str(), &info), 0);
  // 0444 is read permission for owner, group and others, so a reader under another account can
  // open the package.
  EXPECT_EQ(info.st_mode & 0444, 0444u);
  EXPECT_EQ(drop.Place(*temporary, "LGY2-302.XML"), PackageWrite::kFailed);  // it is no longer a temporary
}

TEST_F(DropFolderTest, NeverReplacesAnExistingFileNorLeavesItsTemporary) {
  const std::string name = "LGY1-301.XML";
  std::ofstream(folder_ / name) << "theirs";
  {
    DropFolder drop(folder_);
    std::optional<std::string> temporary = drop.WriteTemporary("ours");
    ASSERT_TRUE(temporary);
    // Place reports the existing file instead of replacing it; the temporary is still there and
    // goes when the DropFolder is destroyed at the end of the block.
    EXPECT_EQ(drop.Place(*temporary, name), PackageWrite::kAlreadyExists);
    EXPECT_EQ(Read(folder_ / name), "theirs");
  }
  EXPECT_EQ(Names(), std::vector<std::string>{name});
}

TEST_F(DropFolderTest, TemporariesNeverPlacedGoWithTheFolder) {
  {
    DropFolder drop(folder_);
    std::vector<std::string> temporaries;
    for (const char* bytes : {"a", "b", "c"}) temporaries.push_back(drop.WriteTemporary(bytes).value());
    EXPECT_EQ(Names().size(), 3u);
    // Only the middle one of three is placed. Its content "b" below shows that each temporary kept
    // its own bytes, and "a" and "c" are gone after the block.
    EXPECT_EQ(drop.Place(temporaries[1], "LGY2-302.XML"), PackageWrite::kWritten);
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"LGY2-302.XML"});
  EXPECT_EQ(Read(folder_ / "LGY2-302.XML"), "b");
}

TEST_F(DropFolderTest, MissingFolderFailsCleanly) {
  // The constructor does not throw for a missing folder; the object tests false and each operation
  // reports failure.
  DropFolder drop(folder_ / "missing");
  EXPECT_FALSE(drop);
  EXPECT_FALSE(drop.WriteTemporary("x"));
  EXPECT_FALSE(drop.SyncContents());
  EXPECT_FALSE(drop.SyncNames());
  EXPECT_EQ(drop.Place(".tavik-0.tmp", "LGY1-301.XML"), PackageWrite::kFailed);
  // The missing folder was not created along the way either.
  EXPECT_TRUE(Names().empty());
}

}  // namespace
}  // namespace tavik::testing
