// Every memory-chip export, written out by family, is in the built library
// and in the export list: a name dropped from the list fails here.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ostrel::testing {
namespace {

// One row of the table below; the name serves as the trace text that tells which family a failure
// belongs to.
struct Family {
  const char* name;
  std::vector<std::string> exports;
};

// Written out by hand instead of being derived from the export list, since a table made from that
// list would lose a name together with it. A new export needs an entry here and a new total at the
// end of the test.
const Family kFamilies[] = {
    {"AT24C",
     {"srd_24c01a", "swr_24c01a", "chk_24c01a", "srd_24c02",  "swr_24c02",  "chk_24c02",  "srd_24c04",  "swr_24c04",
      "chk_24c04",  "srd_24c08",  "swr_24c08",  "chk_24c08",  "srd_24c16",  "swr_24c16",  "chk_24c16",  "srd_24c32",
      "swr_24c32",  "chk_24c32",  "srd_24c64",  "swr_24c64",  "chk_24c64",  "srd_24c128", "swr_24c128", "chk_24c128",
      "srd_24c256", "swr_24c256", "chk_24c256", "srd_24c512", "swr_24c512", "chk_24c512"}},
    {"AT45",
     {"srd_45d041", "swr_45d041", "srdp_45d041", "swrp_45d041", "ser_45d041", "rdstatus_45d041", "chk_45d041",
      "srd_45db161", "swr_45db161", "ser_45db161", "chk_45db161"}},
    {"AT88SC102",
     {"srd_102", "swr_102", "ser_102", "csc_102", "wsc_102", "rsc_102", "rsct_102", "cesc_102", "wesc_102", "resc_102",
      "resct_102", "fakefus_102", "clrrd_102", "clrpr_102", "psnl_102", "chk_102"}},
    {"AT88SC153",
     {"srd_153",        "swr_153",      "rcfg_153",     "wrcfg_153",     "rfuse_153", "rar_153",     "rdcr_153",
      "rdNc_153",       "wrNc_153",     "rdCi_153",     "wrCi_153",      "wrGc_153",  "rrsc_153",    "rwsc_153",
      "rrsct_153",      "rwsct_153",    "crsc_153",     "cwsc_153",      "wrsc_153",  "wwsc_153",    "wronly_153",
      "wrprotect_153",  "enlock_153",   "pswto_153",    "wrAOW_153",     "wrATE_153", "enrdpsw_153", "enwrpsw_153",
      "setpswnums_153", "setupUAT_153", "setupUCR_153", "setsupmag_153", "psnl_153",  "chk_153"}},
    {"AT88SC1608",
     {"srd_1608",   "swr_1608",   "rcfg_1608",    "wrCfg_1608",   "rfuse_1608", "rar_1608",    "rdNc_1608",
      "wrNc_1608",  "rdCi_1608",  "wrCi_1608",    "wrGc_1608",    "rrsc_1608",  "rwsc_1608",   "rrsct_1608",
      "rwsct_1608", "wrsc_1608",  "wwsc_1608",    "crsc_1608",    "cwsc_1608",  "wronly_1608", "wrprotect_1608",
      "pswto_1608", "wrATE_1608", "enrdpsw_1608", "enwrpsw_1608", "psnl_1608",  "chk_1608"}},
    {"authentication", {"SetInit", "Authenticate", "auth_153", "auth_1608"}},
    {"AT88SC1604/AT88SC1604B",
     {"srd_1604",    "swr_1604",    "ser_1604",   "csc_1604",   "wsc_1604",     "cesc_1604",   "wesc_1604",
      "rsc_1604",    "rsct_1604",   "resc_1604",  "resct_1604", "fakefus_1604", "clrrd_1604",  "clrpr_1604",
      "psnl_1604",   "chk_1604",    "srd_1604b",  "swr_1604b",  "ser_1604b",    "csc_1604b",   "wsc_1604b",
      "cesc_1604b",  "wesc_1604b",  "rsc_1604b",  "rsct_1604b", "resc_1604b",   "resct_1604b", "fakefus_1604b",
      "clrrd_1604b", "clrpr_1604b", "psnl_1604b", "chk_1604b"}},
    {"SLE4404/SLE4406",
     {"srd_4404",  "swr_4404",  "ser_4404",  "csc_4404",   "wsc_4404",   "rsc_4404",   "rsct_4404",
      "cesc_4404", "wesc_4404", "resc_4404", "resct_4404", "clrpr_4404", "clrrd_4404", "fakefus_4404",
      "psnl_4404", "chk_4404",  "srd_4406",  "swr_4406",   "csc_4406",   "rsc_4406",   "rsct_4406",
      "eswc_4406", "wsc_4406",  "psnl_4406", "chk_4406"}},
    {"SLE4428/SLE4442",
     {"srd_4428", "swr_4428", "wrwpb_4428", "pwr_4428", "rdwpb_4428", "csc_4428", "wsc_4428", "rsc_4428", "rsct_4428",
      "chk_4428", "srd_4442", "swr_4442", "pwr_4442", "prd_4442", "csc_4442", "wsc_4442", "rsc_4442", "rsct_4442",
      "chk_4442"}},
    {"probe", {"get_cardtype"}},
};

// Collects the third field of each line of nm output: "0000000000001a20 T chk_102" yields chk_102.
// Lines with fewer than three fields, such as blank ones, leave the name empty and are skipped.
// Fields end at white space, so a suffix attached to a symbol would stay part of its name and the
// comparison would miss it.
std::set<std::string> Lines(FILE* file) {
  std::set<std::string> names;
  char line[512];
  // fgets takes up to 511 characters at a time; a longer line would arrive in pieces, each parsed
  // as a line of its own.
  while (std::fgets(line, sizeof line, file) != nullptr) {
    std::istringstream fields(line);
    std::string address, type, name;
    fields >> address >> type >> name;
    if (!name.empty()) names.insert(name);
  }
  return names;
}

TEST(ChipExportsTest, EveryFamilyExportIsListedAndDefined) {
  std::set<std::string> listed;
  std::ifstream list(OSTREL_EXPORT_NAMES);
  // Whole lines are stored, so an entry has to match a name exactly, without trailing blanks. A
  // list that cannot be opened gives no lines, and then each name fails below instead of the test
  // passing on nothing.
  for (std::string line; std::getline(list, line);) listed.insert(line);
  // -D reads the dynamic symbols, those that other programs can link to, and --defined-only leaves
  // out what the library merely imports. The quotes keep a path with spaces in one piece.
  const std::string command = std::string("nm -D --defined-only '") + OSTREL_LIBRARY + "'";
  // The deleter is pclose, because a stream from popen must not be closed with fclose; it also
  // runs when an assertion leaves the test early. popen starts a shell and so succeeds even if nm
  // cannot be run: the output is then empty and the names fail as undefined.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  ASSERT_TRUE(pipe);
  const std::set<std::string> defined = Lines(pipe.get());
  std::size_t total = 0;
  for (const Family& family : kFamilies) {
    SCOPED_TRACE(family.name);
    for (const std::string& name : family.exports) {
      // A set counts a name as 0 or 1. The test runs one way: it finds names of the table that are
      // missing from the list or the library, but does not report additional ones there.
      EXPECT_EQ(listed.count(name), 1u) << name;
      EXPECT_EQ(defined.count(name), 1u) << name;
    }
    total += family.exports.size();
  }
  // Merging the families into one set drops repeats, so its size falls below the summed sizes as
  // soon as a name occurs twice, even in two different families.
  const std::set<std::string> unique_names = [] {
    std::set<std::string> names;
    for (const Family& family : kFamilies) names.insert(family.exports.begin(), family.exports.end());
    return names;
  }();
  EXPECT_EQ(unique_names.size(), total);  // no name written twice
  // A fixed number, so that an entry lost from the table itself is noticed too; the loop above
  // could not miss it.
  EXPECT_EQ(total, 199u);
}

}  // namespace
}  // namespace ostrel::testing
