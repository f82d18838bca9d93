#include "guestbridge/core/export_group.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/text/gbk.h"
#include "guestbridge/core/package_file.h"
#include "guestbridge/core/package_name.h"

namespace tavik {
namespace {

DepartedGuest GuestOf(const korvan::db::Row& row, const korvan::db::Timestamp& departure) {
  return DepartedGuest{
      .document_number = row["jqzjhm"].AsText(),
      .name = row["jqzhwm"].AsText(),
      .sex = row["jqxibi"].AsText(),
      .room = row["jqfaha"].AsText(),
      .native_place = row["jqjigu"].AsText(),
      .departure = departure,
  };
}

// A departure of the group on its way out.
struct Outgoing {
  const Departure* departure;
  std::string path;       // the package's path, GBK bytes
  std::string bytes;      // the package
  std::string temporary;  // its temporary file; empty when the package was already there
};

// Why a group ends before its last departure.
enum class Stop { kNone, kNoPackage, kSaveFailed, kNameTaken };

std::string BaseName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

void RecordSent(korvan::db::Connection& hotel, std::span<const Outgoing> sent) {
  korvan::db::Transaction transaction(hotel);
  for (const Outgoing& out : sent) {
    hotel.AppendRow("WZTavik", {{"JQDATE", korvan::db::Value(out.departure->time)},
                                {"JQHJID", korvan::db::Value(static_cast<long long>(out.departure->id))}});
  }
  transaction.Commit();
}

}  // namespace

GroupEnd ExportGroup(TickContext& context, DropFolder& folder, const PackageHead& head,
                     std::span<const Departure> departures) {
  std::vector<Outgoing> outgoing;
  outgoing.reserve(departures.size());
  Stop stop = Stop::kNone;
  std::string stopped_at;

  // Every package of the group under a temporary name.
  for (const Departure& departure : departures) {
    Outgoing out{
        .departure = &departure,
        .path = PackageFileName(context.settings.export_prefix, departure.time, departure.row["JQFAHA"].AsText()),
        .bytes = {},
        .temporary = {}};
    std::optional<std::string> bytes = PackageBytes(head, GuestOf(departure.row, departure.time));
    if (!bytes) {
      stop = Stop::kNoPackage;
      break;
    }
    out.bytes = std::move(*bytes);
    if (PackageFileExists(out.path)) {
      // The guest's own package without its marker: an earlier tick stopped
      // between the two. Writing it again would send the guest twice once
      // the police system has taken the first copy.
      if (!PackageFileHolds(out.path, out.bytes)) {
        stop = Stop::kNameTaken;
        stopped_at = out.path;
        break;
      }
    } else {
      std::optional<std::string> temporary = folder.WriteTemporary(out.bytes);
      if (!temporary) {
        stop = Stop::kSaveFailed;
        break;
      }
      out.temporary = std::move(*temporary);
    }
    outgoing.push_back(std::move(out));
  }

  if (!outgoing.empty()) {
    if (!folder.SyncContents()) {
      context.LogStamped(kPackageSaveFailed);
      context.failed = true;
      return GroupEnd::kSaveFailed;
    }
    // Into place, in departure order; a name taken meanwhile stops the group
    // as it would have before the write.
    std::size_t placed = 0;
    for (const Outgoing& out : outgoing) {
      const std::string shown = korvan::text::GbkToUtf8Lossy(out.path);
      if (out.temporary.empty()) {
        // Found whole above; the police system may have collected it since.
        context.LogStamped(shown + kPackageMarkerRestored);
        ++placed;
        continue;
      }
      PackageWrite result = folder.Place(out.temporary, BaseName(out.path));
      if (result == PackageWrite::kWritten) {
        context.LogStamped(shown + kPackageWritten);
      } else if (result == PackageWrite::kAlreadyExists && PackageFileHolds(out.path, out.bytes)) {
        context.LogStamped(shown + kPackageMarkerRestored);
      } else {
        stop = result == PackageWrite::kAlreadyExists ? Stop::kNameTaken : Stop::kSaveFailed;
        stopped_at = out.path;
        break;
      }
      ++placed;
    }
    if (placed > 0) {
      if (!folder.SyncNames()) {
        // The packages are in place but may not last: no marker yet. The
        // next tick finds those still there and records them.
        context.LogStamped(kPackageSaveFailed);
        context.failed = true;
        return GroupEnd::kSaveFailed;
      }
      RecordSent(*context.hotel, std::span<const Outgoing>(outgoing).first(placed));
    }
  }

  switch (stop) {
    case Stop::kNone: return GroupEnd::kWhole;
    case Stop::kNoPackage: throw std::runtime_error("the police package could not be built");
    case Stop::kSaveFailed:
      context.LogStamped(kPackageSaveFailed);
      context.failed = true;
      return GroupEnd::kSaveFailed;
    case Stop::kNameTaken:
      context.LogStamped(korvan::text::GbkToUtf8Lossy(stopped_at) + kPackageNameTaken);
      context.failed = true;
      return GroupEnd::kNameTaken;
  }
  return GroupEnd::kWhole;
}

}  // namespace tavik
