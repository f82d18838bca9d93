/*
 * Turns a Windows data link file into an ODBC connection string and opens the database with it.
 * The bytes are decoded to UTF-8, the connection line is picked out and split into attributes, and
 * the provider decides how these are rebuilt: SQL Server providers are mapped to the FreeTDS
 * driver, while the ODBC bridge has its attributes passed on. The login comes from the environment
 * or a built-in default and is appended last. A link that cannot be read or translated throws
 * DbError before a connection is tried.
 */
#include "common/db/data_link.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "common/db/wide_text.h"
#include "common/ini/ini_file.h"
#include "common/text/gbk.h"

namespace korvan::db {
namespace {

using ini::EqualsIgnoringAsciiCase;

// One key and value of a connection string. The key is trimmed and keeps its spelling; the value
// has lost its quotes or braces.
struct Attribute {
  std::string key;
  std::string value;
};

std::string Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return std::string(s);
}

// Splits "k=v;k2='v;2';k3={x}" into attributes. ';' ends every attribute
// except inside a quoted or braced value, so a segment without '=' ("x;" or
// ";;") carries nothing and never joins the next key. Keys cannot be quoted
// in an ODBC connection string: one holding a brace is refused.
std::vector<Attribute> SplitAttributes(std::string_view text) {
  std::vector<Attribute> attributes;
  std::size_t i = 0;
  while (i < text.size()) {
    // Whichever of '=' and ';' comes first decides: in "x;a=1" the ';' comes first, so "x" is
    // skipped and the scan resumes at "a".
    std::size_t eq = text.find_first_of("=;", i);
    if (eq == std::string_view::npos || text[eq] == ';') {
      i = eq == std::string_view::npos ? text.size() : eq + 1;
      continue;
    }
    std::string key = Trim(text.substr(i, eq - i));
    if (key.find_first_of("{}") != std::string::npos) {
      throw DbError("the data link holds an attribute name that cannot be passed on: " + key);
    }
    // Blanks are skipped first so that an opening quote is still recognised in "k= 'v'".
    std::size_t j = eq + 1;
    while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
    std::string value;
    if (j < text.size() && (text[j] == '"' || text[j] == '\'' || text[j] == '{')) {
      char close = text[j] == '{' ? '}' : text[j];
      ++j;
      while (j < text.size()) {
        if (text[j] == close) {
          // A doubled closing character stands for itself.
          if (j + 1 < text.size() && text[j + 1] == close) {
            // 'it''s' gives it's. The rule holds for braces as well, where }} stands for one }.
            value += close;
            j += 2;
            continue;
          }
          ++j;
          break;
        }
        // A value whose closing character is missing runs to the end of the text.
        value += text[j++];
      }
      // Anything between the closing character and the next ';' is dropped: k='a'b; gives a.
      std::size_t semi = text.find(';', j);
      i = semi == std::string_view::npos ? text.size() : semi + 1;
    } else {
      std::size_t semi = text.find(';', j);
      std::size_t end = semi == std::string_view::npos ? text.size() : semi;
      // Only ';' ends a plain value, so a '=' may be part of it: k=DSN=x; gives the value "DSN=x".
      value = Trim(text.substr(j, end - j));
      i = semi == std::string_view::npos ? text.size() : semi + 1;
    }
    // A segment such as "=v" has no key and is left out.
    if (!key.empty()) attributes.push_back(Attribute{key, value});
  }
  return attributes;
}

// The first match wins when a key is repeated. The pointer leads into `attributes` and is valid
// only while that vector is unchanged; null means the key is absent, which differs from an empty
// value.
const std::string* FindAttribute(const std::vector<Attribute>& attributes, std::string_view key) {
  for (const Attribute& a : attributes) {
    if (EqualsIgnoringAsciiCase(a.key, key)) return &a.value;
  }
  return nullptr;
}

// ODBC attribute value, braced when it holds characters that would end it.
std::string OdbcValue(const std::string& value) {
  // Blanks at either end need braces too, since they could otherwise be trimmed off when the
  // string is read.
  if (value.find_first_of(";{}=") == std::string::npos &&
      (value.empty() || (value.front() != ' ' && value.back() != ' ')))
    return value;
  std::string braced = "{";
  for (char c : value) {
    braced += c;
    // A closing brace inside is doubled so that it does not end the value: a;b}c becomes {a;b}}c}.
    if (c == '}') braced += '}';
  }
  return braced + "}";
}

std::string ProviderBase(std::string provider) {
  // "SQLOLEDB.1" -> "sqloledb"
  std::size_t dot = provider.find('.');
  // The part after the dot is a version and does not matter for the choice of driver.
  if (dot != std::string::npos) provider.resize(dot);
  for (char& c : provider) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return Trim(provider);
}

// Keys by which a link could name a login of its own; the forced login is
// the only one a connection gets.
bool IsLoginKey(std::string_view key) {
  // Matched without regard to ASCII case, but only as whole keys.
  static const char* const kKeys[] = {
      "UID",           "PWD", "User ID", "Password", "User", "Username", "Trusted_Connection", "Integrated Security",
      "Authentication"};
  for (const char* k : kKeys) {
    if (EqualsIgnoringAsciiCase(key, k)) return true;
  }
  return false;
}

// Attributes of the OLE DB layer that mean nothing to an ODBC driver.
bool IsOleDbOnlyKey(std::string_view key) {
  // Data Source and Extended Properties are listed because OdbcPassThrough reads them itself;
  // copying them as well would send them twice.
  static const char* const kKeys[] = {"Provider",
                                      "Persist Security Info",
                                      "Extended Properties",
                                      "Mode",
                                      "Prompt",
                                      "Connect Timeout",
                                      "Locale Identifier",
                                      "Integrated Security",
                                      "Use Procedure for Prepare",
                                      "Auto Translate",
                                      "Packet Size",
                                      "Workstation ID",
                                      "Use Encryption for Data",
                                      "Tag with column collation when possible",
                                      "Application Name",
                                      "Data Source",
                                      "Initial Catalog"};
  for (const char* k : kKeys) {
    if (EqualsIgnoringAsciiCase(key, k)) return true;
  }
  return false;
}

std::string SqlServerOverFreeTds(const std::vector<Attribute>& attributes) {
  const std::string* source = FindAttribute(attributes, "Data Source");
  if (source == nullptr || source->empty()) throw DbError("the data link names no SQL Server (Data Source)");
  std::string server = *source;
  std::string port;
  // The port is cut off before the instance is looked for. "HOST1\INST,1500" gives server HOST1,
  // instance INST and port 1500; in the other order the instance would be "INST,1500".
  std::size_t comma = server.find(',');
  if (comma != std::string::npos) {
    port = Trim(server.substr(comma + 1));
    server = Trim(server.substr(0, comma));
  }
  std::string instance;
  std::size_t slash = server.find('\\');
  if (slash != std::string::npos) {
    instance = server.substr(slash + 1);
    server.resize(slash);
  }
  // These Windows spellings for the local machine are replaced with the loopback address, as
  // FreeTDS would take "." or "(local)" for a host name.
  if (server == "." || EqualsIgnoringAsciiCase(server, "(local)") || EqualsIgnoringAsciiCase(server, "localhost"))
    server = "127.0.0.1";
  std::string result = "Driver=FreeTDS;Server=" + OdbcValue(server) + ";";
  // An explicit port wins and the instance is then left out, because a port already identifies one
  // server. An instance alone is sent by name, and with neither the standard SQL Server port is
  // used.
  if (!port.empty()) {
    result += "Port=" + OdbcValue(port) + ";";
  } else if (!instance.empty()) {
    result += "Instance=" + OdbcValue(instance) + ";";
  } else {
    result += "Port=1433;";
  }
  // Without a catalog no database is named, and the server uses the login's default one.
  if (const std::string* catalog = FindAttribute(attributes, "Initial Catalog"); catalog && !catalog->empty())
    result += "Database=" + OdbcValue(*catalog) + ";";
  return result;
}

std::string OdbcPassThrough(const std::vector<Attribute>& attributes) {
  std::string result;
  if (const std::string* extended = FindAttribute(attributes, "Extended Properties"); extended && !extended->empty()) {
    // Extended Properties can hold a whole ODBC string as its value, so it goes through the same
    // splitter again. "DSN=x;UID=y" contributes only "DSN=x;". Data Source is used as the DSN only
    // when there are no extended properties.
    for (const Attribute& a : SplitAttributes(*extended)) {
      if (!IsLoginKey(a.key)) result += a.key + "=" + OdbcValue(a.value) + ";";
    }
  } else if (const std::string* source = FindAttribute(attributes, "Data Source"); source && !source->empty()) {
    result += "DSN=" + OdbcValue(*source) + ";";
  }
  for (const Attribute& a : attributes) {
    // Login keys have to go because the forced login is appended at the end, and ODBC takes the
    // first occurrence of a repeated keyword.
    if (IsOleDbOnlyKey(a.key) || IsLoginKey(a.key)) continue;
    result += a.key + "=" + OdbcValue(a.value) + ";";
  }
  // Reached when nothing usable is left, for example when the link holds only a provider and login
  // keys.
  if (result.empty()) throw DbError("the data link names no ODBC driver or data source");
  return result;
}

// Each lead byte announces one to three continuation bytes, which must have the form 10xxxxxx. GBK
// text usually fails this: in D6 D0, D6 announces one continuation byte, but D0 is not one.
bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t extra = 0;
    if (c >= 0x80) {
      if ((c >> 5) == 0x6)
        extra = 1;
      else if ((c >> 4) == 0xE)
        extra = 2;
      else if ((c >> 3) == 0x1E)
        extra = 3;
      else
        return false;
    }
    for (std::size_t k = 1; k <= extra; ++k) {
      // A sequence cut off by the end of the text is invalid too.
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += extra + 1;
  }
  return true;
}

// Decodes the bytes of a data-link file into UTF-8.
std::string DecodeDataLink(const std::string& bytes) {
  // FF FE is the byte order mark of little-endian UTF-16.
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    std::vector<SQLWCHAR> units;
    // Units are put together low byte first, whatever the host's byte order: 41 00 gives 0x0041,
    // "A". An odd last byte is ignored.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      units.push_back(static_cast<SQLWCHAR>(static_cast<unsigned char>(bytes[i]) |
                                            (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    return internal::FromWide(units.data(), units.size());
  }
  std::string_view text = bytes;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // 8-bit files are UTF-8 when they decode as such, else the Windows code page (GBK).
  if (IsValidUtf8(text)) return std::string(text);
  return text::GbkToUtf8Lossy(text);
}

std::string ConnectionLine(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::string trimmed = Trim(line);
    // Skips the "[oledb]" header and comment lines. Trim has also removed the '\r' that getline
    // leaves from Windows line ends.
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') continue;
    return trimmed;
  }
  return {};
}

std::string FromEnvironment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  // A variable that is set but empty counts as not set.
  return (value != nullptr && value[0] != '\0') ? std::string(value) : std::string(fallback);
}

}  // namespace

// Read anew on each call, so a changed environment variable applies to the next connection string
// built.
std::string HotelDatabaseUser() { return FromEnvironment("KORVAN_DB_USER", "kor"); }
std::string HotelDatabasePassword() { return FromEnvironment("KORVAN_DB_PASSWORD", "kor730528"); }

std::string ConnectionStringFromOleDb(const std::string& oledb) {
  std::vector<Attribute> attributes = SplitAttributes(oledb);
  const std::string* provider = FindAttribute(attributes, "Provider");
  if (provider == nullptr || Trim(*provider).empty()) throw DbError("the data link names no provider");
  std::string base = ProviderBase(*provider);
  std::string result;
  // Newer providers carry a version in their name, hence the prefix test: "SQLNCLI11.1" becomes
  // "sqlncli11" and matches.
  if (base == "sqloledb" || base.rfind("sqlncli", 0) == 0 || base.rfind("msoledbsql", 0) == 0) {
    result = SqlServerOverFreeTds(attributes);
  } else if (base == "msdasql") {
    result = OdbcPassThrough(attributes);
  } else {
    throw DbError("the data link's provider is not supported on this system: " + Trim(*provider));
  }
  // Both builders end their result with ';', so the login can follow directly. OdbcValue keeps a
  // password containing ';' or '}' in one piece.
  return result + "UID=" + OdbcValue(HotelDatabaseUser()) + ";PWD=" + OdbcValue(HotelDatabasePassword()) + ";";
}

std::string ConnectionStringFromDataLink(const std::filesystem::path& udl_path) {
  // Opened as raw bytes because the encoding is known only once DecodeDataLink has looked at them.
  std::ifstream in(udl_path, std::ios::binary);
  if (!in) throw DbError("cannot read the data link file " + udl_path.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) throw DbError("cannot read the data link file " + udl_path.string());
  std::string line = ConnectionLine(DecodeDataLink(bytes.str()));
  // An empty file ends up here as well, since it yields no line.
  if (line.empty()) throw DbError("the data link file holds no connection string: " + udl_path.string());
  return ConnectionStringFromOleDb(line);
}

std::unique_ptr<Connection> OpenHotelDatabase(const std::filesystem::path& udl_path) {
  // Uses Open's default login timeout; the caller owns the connection.
  return Connection::Open(ConnectionStringFromDataLink(udl_path));
}

}  // namespace korvan::db
