#!/usr/bin/env bash
# The main job's sample: the guest-register bridge tavik on an embedded hotel,
# then a newer ID card read through libmirrit.so.
#
#   bash scripts/sample.sh <build dir>
#
# Prepares a temporary host folder with SQLite hotel and police databases
# (reached through the SQLite3 ODBC driver: Provider=MSDASQL in KORVAN.udl),
# a few departed guests and police check-ins, and a Tavik.INF whose drop
# folder lies in the sample; runs tavik for two ticks (TAVIK_TICKS=2,
# offscreen when there is no display); then shows the packages written, one
# of them decoded from GBK, and the rows imported into jqgasj. The folder is
# removed afterwards.
#
# Then the ID-card sample: generates the recognition model into a temporary
# data folder, renders the front of a newer ID card, and has a small host
# program load libmirrit.so by path and call LoadIdcardLibrary and
# RecogNewIdMirrit by export name, with the simulated scanner: the fake
# driver module linked as FS533.so in a driver folder, a prepared USB tree
# showing the FS533, and the rendered card as the scanned page. The record's
# fields are printed decoded from GBK beside what the card shows.
set -euo pipefail

build=${1:?usage: sample.sh <build dir>}
tavik=$(cd "$build" 2>/dev/null && pwd)/guestbridge/tavik
if [[ ! -x "$tavik" ]]; then
  echo "sample: $tavik not found; build the guestbridge folder first" >&2
  exit 1
fi
for tool in sqlite3 iconv; do
  command -v "$tool" >/dev/null || { echo "sample: $tool is needed" >&2; exit 1; }
done

sample=$(mktemp -d /tmp/tavik-sample.XXXXXX)
trap 'rm -rf "$sample"' EXIT
mkdir -p "$sample/drop" "$sample/run"
chmod 700 "$sample/run"
hotel=$sample/hotel.db
police=$sample/police.db

# Times are relative to now, local time, as the front desk writes them.
sqlite3 "$hotel" <<'SQL'
create table JQZDHJ (ID integer, jqtfbz varchar(2), JQLIQI timestamp, JQFAHA varchar(40),
                     jqzjhm varchar(30), jqzhwm varchar(60), jqxibi varchar(4), jqjigu varchar(60));
create table WZTavik (JQDATE timestamp, JQHJID integer);
create table jqgasj (jqname varchar(60), jqzjhm varchar(30), jqdizh varchar(120), jqrzsj varchar(14),
                     jqzkls varchar(30), jqfaha varchar(20), jqzjlb varchar(4), JQJIQM varchar(50));
insert into JQZDHJ values
  (101, '1', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-90 minutes'), '301',
   '330302199001011234', '张三', '男', '浙江温州'),
  (102, '2', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-40 minutes'), '302',
   '330302198512120021', '李四 & <王五>', '女', '浙江瑞安'),
  (103, '0', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-20 minutes'), '303',
   '330302197001010011', '赵六', '男', '浙江乐清'),
  (104, '1', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-5 days'), '304',
   '330302196001010011', '孙七', '男', '浙江永嘉');
SQL

sqlite3 "$police" <<'SQL'
create table jb_tab (fh text, xm text, xm1 text, xm2 text, sfzh text, rzsj timestamp,
                     zklsh text, zz text, zjlx text);
insert into jb_tab values
  ('501', '周八', '', '', '330302199202020202',
   strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-70 minutes'), '0001', '浙江省温州市鹿城区', '11'),
  ('502', '', 'ZHANG', 'SAN', 'E12345678',
   strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-30 minutes'), '0002', 'BEIJING', '13'),
  ('503', '吴九', '', '', '330302199303030303',
   strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '+13 hours'), '0003', '浙江省温州市瓯海区', '11');
SQL

# KORVAN.udl as Windows writes it: UTF-16LE with a byte-order mark.
{
  printf '\xff\xfe'
  printf '[oledb]\r\n; Everything after this line is an OLE DB initstring\r\nProvider=MSDASQL;Driver=SQLite3;Database=%s\r\n' \
    "$hotel" | iconv -f UTF-8 -t UTF-16LE
} >"$sample/KORVAN.udl"
printf '[Tavik]\r\nXMLPATH=%s/\r\nGaxtPath=%s\r\n' "$sample/drop" "$police" >"$sample/Tavik.INF"

echo "== sample folder $sample"
echo "== Tavik.INF"
cat "$sample/Tavik.INF"
echo
echo "== tavik: two ticks, five seconds apart"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  export QT_QPA_PLATFORM=offscreen
fi
# KORVAN.udl is looked up in the current folder, Tavik.INF beside the
# program (KORVAN_HOST_DIR stands for that folder here).
(
  cd "$sample"
  KORVAN_HOST_DIR=$sample TAVIK_TICKS=2 TAVIK_POLICE_DRIVER=SQLite3 \
    XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$sample/run} timeout 120 "$tavik" 2>&1 |
    sed '/does not support propagateSizeHints/d'
)
echo "(guest 103 is still in the house, 104 left five days ago, and police check-in"
echo " 503 is dated 13 hours ahead: none of them is taken; the second tick adds nothing)"

echo
echo "== packages in the drop folder"
ls -l "$sample/drop"
first=$(ls "$sample/drop" | sort | sed -n 2p)
echo
echo "== $first, decoded from GBK"
iconv -f GBK -t UTF-8 "$sample/drop/$first"
echo "-- the name line as stored, in GBK bytes:"
grep -a lgyXM "$sample/drop/$first" | od -An -tx1 | head -n 4
echo
echo "== markers in WZTavik"
sqlite3 -header -column "$hotel" 'select JQDATE, JQHJID from WZTavik order by JQDATE'
echo
echo "== rows imported into jqgasj"
sqlite3 -header -column "$hotel" 'select * from jqgasj order by jqrzsj, jqzkls'

echo
echo "== newer ID card through libmirrit.so"
build_abs=$(cd "$build" && pwd)
generator=$build_abs/tools/model_generator/mirrit_model_generator
renderer=$build_abs/tools/card_renderer/mirrit_card_renderer
host=$build_abs/tools/idcard_bench/mirrit_host_sample
library=$build_abs/recognition/api/libmirrit.so
driver=$build_abs/recognition/scanner/fake_driver/libmirrit_fake_scanner_driver.so
for file in "$generator" "$renderer" "$host" "$library" "$driver"; do
  [[ -e "$file" ]] || { echo "sample: $file not found; build the recognition and tools folders" >&2; exit 1; }
done
card=$(mktemp -d /tmp/mirrit-sample.XXXXXX)
trap 'rm -rf "$sample" "$card"' EXIT
echo "-- generating the recognition model (about half a minute)"
"$generator" "$card/data" --threads 2 2>/dev/null
ls "$card/data"
"$renderer" "$card/render" --face kind2-front --variant straight --seeds 1 --first-seed 3 >/dev/null
image=$card/render/kind2_front_FS533_straight_0003.bmp
# The USB tree a host's machine shows with the FS533 attached, and the
# driver folder with the scanner's driver module.
mkdir -p "$card/usb/1-1/1-1:1.0" "$card/drivers"
echo 0a82 >"$card/usb/1-1/idVendor"
echo 5303 >"$card/usb/1-1/idProduct"
echo 00 >"$card/usb/1-1/bDeviceClass"
echo ff >"$card/usb/1-1/1-1:1.0/bInterfaceClass"
ln -s "$driver" "$card/drivers/FS533.so"
echo "-- the card shows (from the renderer's truth file)"
grep '^slot[1-9]=' "$image.truth" | sed 's/^slot1=/  name    /; s/^slot2=/  sex     /; s/^slot3=/  birth   /;
  s/^slot4=/  nation  /; s/^slot7=/  address /; s/^slot8=/  number  /; /^slot9=/d'
echo "-- the host's record, decoded from GBK"
MIRRIT_DATA_DIR=$card/data MIRRIT_SYSFS_ROOT=$card/usb MIRRIT_DRIVER_DIR=$card/drivers \
  "$host" "$library" "$card/drivers/FS533.so" "$image" "$card/scan.bmp" | iconv -f GBK -t UTF-8 | sed 's/^/  /'
echo "-- the text file written beside the scan, decoded from GBK"
iconv -f GBK -t UTF-8 "$card/scan_result.txt" | sed 's/^/  /'
